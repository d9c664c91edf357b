#include "rom/FileLock.h"

#include "rom/AtomicFile.h"

#include <cerrno>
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

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Errors that make the lock file impossible to create where every write of the file would fail as well.
bool FolderRefuses(int error) {
    return error == EACCES || error == EPERM || error == EROFS || error == ENOENT || error == ENOTDIR;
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

FileLock FileLock::Acquire(const std::string& path, std::chrono::milliseconds patience) {
    FileLock lock;
    lock.file = WriteTargetOf(path);
    lock.lockPath = lock.file + kLockSuffix;
    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (;;) {
        // O_NOFOLLOW: a link planted under the lock's name must not make us create or lock another file.
        const int fd =
            ::open(lock.lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, kLockFileMode);
        if (fd < 0) {
            const int error = errno;
            lock.state = FolderRefuses(error) ? Status::NoFolder : Status::Failed;
            lock.reason = "could not lock " + path + ": " + std::strerror(error);
            return lock;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            if (error == EINTR)
                continue;
            if (error != EWOULDBLOCK) {
                lock.state = Status::Failed;
                lock.reason = "could not lock " + path + ": " + std::strerror(error);
                return lock;
            }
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
