#include "rom/AtomicFile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace korvu {

namespace {

constexpr mode_t kNewFileMode = 0666;          // a new file: read and write for all, less the umask
constexpr mode_t kPermissionBits = 07777;      // the mode bits fchmod sets (permissions, setuid/gid, sticky)
constexpr const char* kTempSuffix = ".XXXXXX"; // mkstemp replaces the X's with a unique name
constexpr size_t kMaxWriteChunk = size_t(1) << 20; // bytes handed to one write call at most

int SyncDirectory(const std::string& directory) {
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    const int result = ::fsync(fd);
    const int savedErrno = errno;
    ::close(fd);
    errno = savedErrno;
    return result;
}

// umask can only be read by setting it; the editor is single-threaded, so setting it back at once is safe.
mode_t CurrentUmask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

std::string Failure(const std::string& path, const std::string& reason) {
    return "could not save " + path + ": " + reason;
}

// Where the bytes really go: the file a symbolic link names, or the path itself for a new file.
struct Target {
    std::string path;      // the file to replace
    std::string directory; // its folder, flushed after the rename
    mode_t mode = 0;       // permission bits the new file gets
    bool exists = false;
    uid_t owner = 0;
    gid_t group = 0;
};

// Fills `target`, or returns false with errno set (or `reason` filled for a non-file target).
bool ResolveTarget(const std::string& path, const FileOps& ops, Target& target, std::string& reason) {
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode)) {
            errno = EISDIR;
            return false;
        }
        if (!S_ISREG(info.st_mode)) {
            reason = "not a regular file";
            return false;
        }
        char resolved[PATH_MAX];
        if (::realpath(path.c_str(), resolved) == nullptr)
            return false;
        if (ops.checkWritable(resolved) != 0)
            return false;
        target.path = resolved;
        target.mode = info.st_mode & kPermissionBits;
        target.exists = true;
        target.owner = info.st_uid;
        target.group = info.st_gid;
    } else if (errno == ENOENT) {
        target.path = path;
        target.mode = kNewFileMode & ~CurrentUmask();
    } else {
        return false;
    }
    const size_t slash = target.path.rfind('/');
    if (slash == std::string::npos)
        target.directory = ".";
    else if (slash == 0)
        target.directory = "/";
    else
        target.directory = target.path.substr(0, slash);
    return true;
}

bool WriteAll(int fd, std::span<const uint8_t> bytes, const FileOps& ops) {
    size_t done = 0;
    while (done < bytes.size()) {
        const size_t chunk = std::min(bytes.size() - done, kMaxWriteChunk);
        const ssize_t written = ops.write(fd, bytes.data() + done, chunk);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (written == 0) { // no progress: the device takes no more
            errno = ENOSPC;
            return false;
        }
        done += size_t(written);
    }
    return true;
}

} // namespace

const FileOps& RealFileOps() {
    static const FileOps ops{
        .checkWritable = [](const char* path) { return ::access(path, W_OK); },
        .makeTemp = [](char* pathTemplate) { return ::mkostemp(pathTemplate, O_CLOEXEC); },
        .write = [](int fd, const void* bytes, size_t count) { return ::write(fd, bytes, count); },
        .setMode = [](int fd, mode_t mode) { return ::fchmod(fd, mode); },
        .sync = [](int fd) { return ::fsync(fd); },
        .close = [](int fd) { return ::close(fd); },
        .rename = [](const char* from, const char* to) { return ::rename(from, to); },
        .remove = [](const char* path) { return ::unlink(path); },
        .syncDirectory = SyncDirectory,
    };
    return ops;
}

bool AtomicWriteFile(const std::string& path, std::span<const uint8_t> bytes, std::string* error,
                     const FileOps& ops) {
    auto fail = [&](const std::string& reason) {
        if (error)
            *error = Failure(path, reason);
        return false;
    };
    if (path.empty())
        return fail(std::strerror(ENOENT));

    Target target;
    std::string reason;
    if (!ResolveTarget(path, ops, target, reason))
        return fail(reason.empty() ? std::strerror(errno) : reason);

    // mkstemp rewrites its argument in place, so it gets a writable, NUL-terminated buffer.
    const std::string templateText = target.path + kTempSuffix;
    std::vector<char> tempName(templateText.begin(), templateText.end());
    tempName.push_back('\0');
    int fd = ops.makeTemp(tempName.data());
    if (fd < 0)
        return fail(std::strerror(errno));

    // From here on a failure must take the temporary file away again.
    auto abandon = [&]() {
        const int savedErrno = errno;
        if (fd >= 0)
            ops.close(fd);
        ops.remove(tempName.data());
        return fail(std::strerror(savedErrno));
    };

    if (!WriteAll(fd, bytes, ops))
        return abandon();
    if (target.exists) {
        // Keeping the owner matters when root saves a user's file; an ordinary user cannot change it,
        // and then the file simply becomes theirs, as any new file would.
        [[maybe_unused]] const int ignored = ::fchown(fd, target.owner, target.group);
    }
    if (ops.setMode(fd, target.mode) != 0)
        return abandon();
    if (ops.sync(fd) != 0)
        return abandon();
    const int closed = ops.close(fd);
    fd = -1; // closed even when close reports an error
    if (closed != 0)
        return abandon();
    if (ops.rename(tempName.data(), target.path.c_str()) != 0)
        return abandon();

    // The new content is in place and complete. Flushing the folder makes the rename itself survive a
    // power cut; some file systems cannot flush a folder, and the save has succeeded either way.
    ops.syncDirectory(target.directory);
    return true;
}

} // namespace korvu
