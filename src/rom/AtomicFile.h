#pragma once
// Replacing a file's content so that a crash, a full disk or a refused rename never leaves it damaged:
// the new bytes go to a temporary file in the same folder, are flushed to disk, and only then is the
// temporary file renamed over the target, which the system does in one step.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace korvu {

// The system calls a save makes, one hook each, so that a test can make any single step fail the way a
// full disk, a failing flush or a refused rename would. Every hook keeps the POSIX convention: -1 with
// errno set on failure.
struct FileOps {
    std::function<int(const char* path)> checkWritable;                    // access(path, W_OK)
    std::function<int(char* pathTemplate)> makeTemp;                       // mkstemp
    std::function<ssize_t(int fd, const void* bytes, size_t count)> write; // write
    std::function<int(int fd, mode_t mode)> setMode;                       // fchmod
    std::function<int(int fd)> sync;                                       // fsync
    std::function<int(int fd)> close;                                      // close
    std::function<int(const char* from, const char* to)> rename;           // rename
    std::function<int(const char* path)> remove;                           // unlink
    std::function<int(const std::string& directory)> syncDirectory;        // open, fsync, close a folder
};

// The hooks bound to the real system calls.
const FileOps& RealFileOps();

// The file a write of `path` replaces: the file a symbolic link names (also when it does not exist yet),
// as an absolute path where it exists; `path` itself when the link chain cannot be followed.
std::string WriteTargetOf(const std::string& path);

// Whether a write of a path follows a symbolic link at that path's own name. Links in the folders on the
// way are followed either way.
enum class FinalLink {
    Follow, // the file the link names is written, the link stays (a user's link to their ROM)
    Refuse, // the write is refused, naming the link (backups: a link planted under a backup's name must
            // not make a save replace or create another file)
};

// The longest name, in bytes, a file in `directory` may have (NAME_MAX of its file system; 255 when the
// system does not say).
size_t LongestNameIn(const std::string& directory);
// The name of a file that goes with the file named `fileName` (no folder): `fileName` + `suffix` (its lock,
// its backups), or, when that would be longer than `nameMax` bytes, `fileName` cut short with "-", a
// 16-digit hex hash of the whole name and `suffix`, so that any name a folder holds has one of its own
// ("aaa...aaa-0123456789abcdef.prev.bak").
std::string NameWithSuffix(const std::string& fileName, std::string_view suffix, size_t nameMax);

// Writes `bytes` as the whole new content of `path`. A symbolic link is followed to the file it names
// (the link stays, also when that file does not exist yet); an existing file keeps its permission bits
// (and, where allowed, its owner); a new file gets 0666 less the umask. A file this process may not write
// is refused, as writing it in place would be, although the rename alone could replace it. On failure the
// target is untouched, no temporary file is left, and `error` (when given) reads
// "could not save PATH: <reason>". The temporary file is FILE.korvu-XXXXXX beside the target, locked (flock)
// by the save until it is renamed; one left by a save that was killed (whose lock died with it) is removed
// by the next save of the same file before it writes its own, and one a running save holds is left alone.
// With FinalLink::Refuse a link at `path` is refused ("could not save PATH: a symbolic link, not a regular
// file"), and a new file is made at `path` itself: the rename that puts the new content in place replaces
// whatever is then under that name, never the file a link there names.
bool AtomicWriteFile(const std::string& path, std::span<const uint8_t> bytes, std::string* error,
                     const FileOps& ops = RealFileOps(), FinalLink finalLink = FinalLink::Follow);

} // namespace korvu
