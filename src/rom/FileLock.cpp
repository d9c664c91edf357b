#include "rom/FileLock.h"

#include "rom/AtomicFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace korvu {

namespace {

constexpr const char* kLockSuffix = ".korvu-lock";     // FILE.korvu-lock: the lock of FILE's writers
constexpr mode_t kLockFileMode = 0666;                 // less the umask, as any new file
constexpr std::chrono::milliseconds kPollInterval{10}; // between two tries while another writer holds it

bool LockFileExists(const std::string& lockPath) {
    struct stat info {};
    return ::lstat(lockPath.c_str(), &info) == 0;
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Errors that make the lock file impossible to create where every write of the file would fail as well.
bool FolderRefuses(int error) {
    return error == EACCES || error == EPERM || error == EROFS || error == ENOENT || error == ENOTDIR;
}

// Errors of opening an existing file for writing that still let it be opened for reading: a flock needs
// no more than that.
bool WriteRefused(int error) {
    return error == EACCES || error == EPERM || error == EROFS;
}

// The lock file's name for messages: beside `path` as the user gave it, or in full where `path` is a
// symbolic link (the lock lies beside the file the link names).
std::string ShownLockPath(const std::string& path, const std::string& lockPath) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode))
        return lockPath;
    const size_t slash = path.rfind('/');
    const size_t lockSlash = lockPath.rfind('/');
    const std::string lockName = lockSlash == std::string::npos ? lockPath : lockPath.substr(lockSlash + 1);
    return slash == std::string::npos ? lockName : path.substr(0, slash + 1) + lockName;
}

} // namespace

std::string BusyMessage(const std::string& path) {
    return path + " is being changed by another program";
}

FileLock::FileLock(FileLock&& other) noexcept
    : fd(other.fd), state(other.state), file(std::move(other.file)), lockPath(std::move(other.lockPath)),
      reason(std::move(other.reason)) {
    other.fd = -1;
    other.state = Status::Failed;
}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    if (this != &other) {
        Release();
        fd = other.fd;
        state = other.state;
        file = std::move(other.file);
        lockPath = std::move(other.lockPath);
        reason = std::move(other.reason);
        other.fd = -1;
        other.state = Status::Failed;
    }
    return *this;
}

FileLock::~FileLock() {
    Release();
}

std::string FileLock::LockFileName(const std::string& fileName, size_t nameMax) {
    return NameWithSuffix(fileName, kLockSuffix, nameMax);
}

FileLock FileLock::Acquire(const std::string& path, std::chrono::milliseconds patience) {
    FileLock lock;
    lock.file = WriteTargetOf(path);
    // A device or a folder gets no lock file beside it: reading it as an image says what is wrong.
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        lock.state = Status::NotAFile;
        lock.reason = "could not lock " + path + ": not a regular file";
        return lock;
    }
    const size_t slash = lock.file.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : lock.file.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? lock.file : lock.file.substr(slash + 1);
    lock.lockPath =
        (slash == std::string::npos ? std::string() : folder) + LockFileName(name, LongestNameIn(folder));
    const auto refuse = [&](int error) {
        lock.state = Status::Failed;
        lock.reason = "could not lock " + path + ": " + ShownLockPath(path, lock.lockPath) + ": " +
                      std::strerror(error);
        return std::move(lock);
    };
    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (;;) {
        // O_NOFOLLOW: a link planted under the lock's name must not make us create or lock another file.
        int fd = ::open(lock.lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, kLockFileMode);
        if (fd < 0 && WriteRefused(errno)) {
            // A lock file of another user, or a read-only one, that a killed run left: taken over through
            // a descriptor for reading. When there is none, it is the folder that refused to make one.
            const int writeError = errno;
            fd = ::open(lock.lockPath.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
            if (fd < 0 && errno == ENOENT) {
                lock.state = Status::NoFolder;
                lock.reason = "could not lock " + path + ": " + std::strerror(writeError);
                return lock;
            }
        }
        if (fd < 0) {
            const int error = errno;
            if (error == ENOENT || error == ENOTDIR ||
                (FolderRefuses(error) && !LockFileExists(lock.lockPath))) {
                lock.state = Status::NoFolder;
                lock.reason = "could not lock " + path + ": " + std::strerror(error);
                return lock;
            }
            return refuse(error);
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            if (error == EINTR)
                continue;
            if (error != EWOULDBLOCK)
                return refuse(error);
            if (std::chrono::steady_clock::now() >= deadline) {
                lock.state = Status::Busy;
                lock.reason = BusyMessage(path);
                return lock;
            }
            std::this_thread::sleep_for(kPollInterval);
            continue;
        }
        // The holder before us removes the lock file before it lets go: a lock on the removed (or since
        // replaced) file guards nothing, and the next try opens the file that is there now.
        struct stat locked {};
        struct stat named {};
        if (::fstat(fd, &locked) == 0 && ::lstat(lock.lockPath.c_str(), &named) == 0 &&
            SameFile(locked, named)) {
            lock.fd = fd;
            lock.state = Status::Locked;
            return lock;
        }
        ::close(fd);
    }
}

void FileLock::Release() {
    if (fd < 0)
        return;
    // Removed while still locked, so that a writer waiting on this file finds it gone and starts again.
    ::unlink(lockPath.c_str());
    ::close(fd);
    fd = -1;
    state = Status::Failed;
}

} // namespace korvu
