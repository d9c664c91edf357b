#include "rom/AtomicFile.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace korvu {

namespace {

constexpr mode_t kNewFileMode = 0666;          // a new file: read and write for all, less the umask
constexpr mode_t kPermissionBits = 07777;      // the mode bits fchmod sets (permissions, setuid/gid, sticky)
constexpr const char* kTempMarker = ".korvu-"; // FILE.korvu-XXXXXX: a temporary file of a save of FILE
constexpr const char* kTempUnique = "XXXXXX";  // mkstemp replaces the X's with a unique name
constexpr size_t kTempUniqueLength = 6;
constexpr int kMaxLinkHops = 40; // symbolic links followed at most, as the system does (ELOOP)
constexpr size_t kMaxWriteChunk = size_t(1) << 20; // bytes handed to one write call at most
constexpr int kMaxTempAttempts = 8;     // temporary files made at most when clean-ups keep removing them
constexpr size_t kDefaultNameMax = 255; // the longest file name of the usual file systems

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

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

// The path a new file named `path` gets: `path` itself, or, when `path` is a symbolic link to a file that
// does not exist, the end of the link chain. Writing there keeps the link, as writing through it would;
// replacing the link by a file of its own would cut the user's link. False with errno set on a broken
// chain (a loop, an unreadable link).
bool FollowDanglingLink(const std::string& path, std::string& resolved) {
    resolved = path;
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat info {};
        if (::lstat(resolved.c_str(), &info) != 0)
            return errno == ENOENT; // the end of the chain does not exist: it is the new file
        if (!S_ISLNK(info.st_mode))
            return true;
        std::vector<char> link(size_t(info.st_size > 0 ? info.st_size : PATH_MAX) + 1);
        const ssize_t length = ::readlink(resolved.c_str(), link.data(), link.size());
        if (length < 0)
            return false;
        if (size_t(length) >= link.size()) { // the link changed while it was read
            errno = ENAMETOOLONG;
            return false;
        }
        const std::string next(link.data(), size_t(length));
        resolved = !next.empty() && next.front() == '/' ? next : FolderOf(resolved) + "/" + next;
    }
    errno = ELOOP;
    return false;
}

// Fills `target`, or returns false with errno set (or `reason` filled for a non-file target).
bool ResolveTarget(const std::string& path, const FileOps& ops, FinalLink finalLink, Target& target,
                   std::string& reason) {
    // Refusing a link, the name itself is looked at (never what a link there names) and is what the
    // rename replaces.
    const bool refuseLink = finalLink == FinalLink::Refuse;
    struct stat info {};
    if ((refuseLink ? ::lstat(path.c_str(), &info) : ::stat(path.c_str(), &info)) == 0) {
        if (S_ISLNK(info.st_mode)) {
            reason = "a symbolic link, not a regular file";
            return false;
        }
        if (S_ISDIR(info.st_mode)) {
            errno = EISDIR;
            return false;
        }
        if (!S_ISREG(info.st_mode)) {
            reason = "not a regular file";
            return false;
        }
        char resolved[PATH_MAX];
        if (refuseLink)
            target.path = path;
        else if (::realpath(path.c_str(), resolved) != nullptr)
            target.path = resolved;
        else
            return false;
        if (ops.checkWritable(target.path.c_str()) != 0)
            return false;
        target.mode = info.st_mode & kPermissionBits;
        target.exists = true;
        target.owner = info.st_uid;
        target.group = info.st_gid;
    } else if (errno == ENOENT) {
        // A new file, possibly named through a symbolic link whose file does not exist (yet).
        if (refuseLink)
            target.path = path;
        else if (!FollowDanglingLink(path, target.path))
            return false;
        target.mode = kNewFileMode & ~CurrentUmask();
    } else {
        return false;
    }
    target.directory = FolderOf(target.path);
    return true;
}

// True for a name mkstemp made from `prefix` (the file's name and the temporary marker).
bool IsTempName(const std::string& name, const std::string& prefix) {
    if (name.size() != prefix.size() + kTempUniqueLength || name.compare(0, prefix.size(), prefix) != 0)
        return false;
    return std::all_of(name.begin() + std::ptrdiff_t(prefix.size()), name.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The start of the names of a save's temporary files (FILE.korvu-), without the folder. A file whose
// name leaves no room for the 13 bytes after it still has to be saved: its temporary files are then
// named .korvu-XXXXXX, shared by every such file of the folder (the clean-up below tells a running
// save's file from a killed one's by its lock, not by its name).
std::string TempPrefix(const Target& target) {
    const size_t slash = target.path.rfind('/');
    const std::string base = slash == std::string::npos ? target.path : target.path.substr(slash + 1);
    if (base.size() + std::strlen(kTempMarker) + kTempUniqueLength > LongestNameIn(target.directory))
        return kTempMarker;
    return base + kTempMarker;
}

// A save that was killed (power cut, SIGKILL) between creating its temporary file and renaming it leaves
// that file behind, partly written or never renamed; the target itself is whole. Each save removes such
// leftovers before it makes its own, so a folder never holds more than the one temporary file of the save
// that is running or was the last killed. Only regular files in the target's folder named exactly
// FILE.korvu-XXXXXX are removed; links and folders of that pattern, and every other name, are left alone.
// A running save holds a lock on its temporary file until it has renamed it, and the lock of a killed
// save died with it: a file that is locked belongs to a save running at this moment, in this process or
// another, and stays. One that cannot be opened to try its lock stays as well.
void RemoveStaleTempFiles(const Target& target, const FileOps& ops) {
    const std::string prefix = TempPrefix(target);
    DIR* folder = ::opendir(target.directory.c_str());
    if (folder == nullptr)
        return;
    std::vector<std::string> stale;
    while (const dirent* entry = ::readdir(folder)) {
        const std::string name = entry->d_name;
        if (!IsTempName(name, prefix))
            continue;
        const std::string full = target.directory + "/" + name;
        struct stat info {};
        if (::lstat(full.c_str(), &info) == 0 && S_ISREG(info.st_mode))
            stale.push_back(full);
    }
    ::closedir(folder);
    for (const std::string& file : stale) {
        const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        // Removed while this lock is held, and only if the name still is the file that was locked: a save
        // that creates its file and is about to lock it waits for this lock, then finds its file gone and
        // makes another.
        struct stat locked {};
        struct stat named {};
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &locked) == 0 &&
            ::lstat(file.c_str(), &named) == 0 && SameFile(locked, named))
            ops.remove(file.c_str());
        ::close(fd);
    }
}

// Locks a new temporary file so that the clean-up of another save leaves it alone, through a descriptor of
// its own that the caller keeps until the file is renamed (the write descriptor is closed before the
// rename, to see the error a close can report, and must not take the lock with it). Returns that
// descriptor, or -1 when the file cannot be locked (a file system without locks: the save goes on
// unguarded, as it would have before). `lost` is set when a clean-up removed the file between its creation
// and the lock; the caller then makes another.
int LockTempFile(int fd, const char* name, bool& lost) {
    lost = false;
    const int holder = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (holder < 0)
        return -1;
    int locked = 0;
    do {
        locked = ::flock(holder, LOCK_EX);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        ::close(holder);
        return -1;
    }
    struct stat mine {};
    struct stat named {};
    if (::fstat(holder, &mine) != 0 || ::lstat(name, &named) != 0 || !SameFile(mine, named)) {
        lost = true;
        ::close(holder);
        return -1;
    }
    return holder;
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

namespace {

constexpr size_t kHashDigits = 16; // hex digits of a long name's hash in a name made from it

// The 64-bit FNV-1a hash of a name, which tells apart two long names cut to the same start.
uint64_t NameHash(const std::string& name) {
    uint64_t hash = 0xCBF29CE484222325ull;
    for (const char c : name)
        hash = (hash ^ uint8_t(c)) * 0x100000001B3ull;
    return hash;
}

} // namespace

std::string NameWithSuffix(const std::string& fileName, std::string_view suffix, size_t nameMax) {
    std::string whole = fileName + std::string(suffix);
    if (whole.size() <= nameMax)
        return whole;
    char hash[kHashDigits + 2];
    std::snprintf(hash, sizeof hash, "-%016llx", static_cast<unsigned long long>(NameHash(fileName)));
    if (nameMax < suffix.size() + std::strlen(hash))
        return whole; // no file system is that strict; the open then says the name is too long
    const size_t room = nameMax - suffix.size() - std::strlen(hash);
    size_t cut = std::min(room, fileName.size());
    // Not inside a UTF-8 sequence, so that the name still reads as the file's in a listing.
    while (cut > 0 && (uint8_t(fileName[cut]) & 0xC0) == 0x80)
        --cut;
    return fileName.substr(0, cut) + hash + std::string(suffix);
}

size_t LongestNameIn(const std::string& directory) {
    errno = 0;
    const long longest = ::pathconf(directory.empty() ? "." : directory.c_str(), _PC_NAME_MAX);
    return longest > 0 ? size_t(longest) : kDefaultNameMax;
}

std::string WriteTargetOf(const std::string& path) {
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) != nullptr)
        return resolved;
    std::string end;
    return FollowDanglingLink(path, end) ? end : path;
}

bool AtomicWriteFile(const std::string& path, std::span<const uint8_t> bytes, std::string* error,
                     const FileOps& ops, FinalLink finalLink) {
    auto fail = [&](const std::string& reason) {
        if (error)
            *error = Failure(path, reason);
        return false;
    };
    if (path.empty())
        return fail(std::strerror(ENOENT));

    Target target;
    std::string reason;
    if (!ResolveTarget(path, ops, finalLink, target, reason))
        return fail(reason.empty() ? std::strerror(errno) : reason);

    RemoveStaleTempFiles(target, ops);
    // mkstemp rewrites its argument in place, so it gets a writable, NUL-terminated buffer.
    const std::string templateText =
        target.path.substr(0, target.path.rfind('/') + 1) + TempPrefix(target) + kTempUnique;
    std::vector<char> tempName;
    int fd = -1;
    int holder = -1; // the temporary file's lock, held until the rename
    for (int attempt = 0;; ++attempt) {
        tempName.assign(templateText.begin(), templateText.end());
        tempName.push_back('\0');
        fd = ops.makeTemp(tempName.data());
        if (fd < 0)
            return fail(std::strerror(errno));
        bool lost = false;
        holder = LockTempFile(fd, tempName.data(), lost);
        if (!lost)
            break;
        ops.close(fd); // the name is no longer this save's file: it is not removed
        fd = -1;
        if (attempt + 1 == kMaxTempAttempts)
            return fail(std::strerror(ENOENT));
    }

    // From here on a failure must take the temporary file away again.
    auto abandon = [&]() {
        const int savedErrno = errno;
        if (fd >= 0)
            ops.close(fd);
        ops.remove(tempName.data());
        if (holder >= 0)
            ::close(holder);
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
    if (holder >= 0)
        ::close(holder);

    // The new content is in place and complete. Flushing the folder makes the rename itself survive a
    // power cut; some file systems cannot flush a folder, and the save has succeeded either way.
    ops.syncDirectory(target.directory);
    return true;
}

} // namespace korvu
