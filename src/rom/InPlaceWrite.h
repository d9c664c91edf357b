#pragma once
// Writing back into the file a writer read: korvu-cli's `edit` without -o, the editor's Save. Such a
// write must not lose a change another program made since the read, so it runs under the file's lock
// (rom/FileLock.h), compares the file as it is now with what the writer read (or last wrote), and writes
// only when they are equal: two writers never both succeed with one's edit gone. Before a session's
// first write it can keep the backups:
//   NAME.bak       the file as it was before KORVU first wrote it (an image, not a file another program cut
//                  short); made once, never overwritten;
//   NAME.prev.bak  the file as this session opened it; replaced at each session's first write.
// The new content itself goes through AtomicWriteFile (crash-safe).
#include "rom/AtomicFile.h"
#include "rom/FileLock.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace korvu {

inline constexpr const char* kBackupSuffix = ".bak";              // rom.sfc.bak
inline constexpr const char* kPreviousBackupSuffix = ".prev.bak"; // rom.sfc.prev.bak

// Where the backup of `path` with `suffix` goes: NAME + suffix beside it, or, for a name too long for
// that, NAME cut short with a hash of it (NameWithSuffix: "aaa...aaa-0123456789abcdef.prev.bak").
std::string BackupPathOf(const std::string& path, std::string_view suffix);

// What a writer knows of a file's content: whether there is a file, its length and a 64-bit hash of its
// bytes. Contents of different lengths always differ; equal lengths with different bytes collide with a
// chance of 2^-64. A file that exists but cannot be read has size -1 and equals no content.
struct ContentStamp {
    bool exists = false;
    int64_t size = 0;
    uint64_t hash = 0;
    bool operator==(const ContentStamp&) const = default;

    static ContentStamp Of(std::span<const uint8_t> bytes);
    // The file's content now.
    static ContentStamp OfFile(const std::string& path);
};

class InPlaceWrite {
public:
    // Takes the lock of `path`, unless `held` is this process's lock of it already (korvu-cli takes it
    // before it reads the file), then reads the file and compares it with `expected`.
    InPlaceWrite(std::string path, const ContentStamp& expected, const FileLock* held = nullptr,
                 std::chrono::milliseconds patience = kLockPatience);

    // False, with error() filled, when the file must not be written now: another writer held its lock
    // for longer than the patience, or it is no longer what the writer read. Both read
    // "PATH is being changed by another program". A file that is gone loses nothing by being written.
    bool Ready() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    // NAME.bak (when there is none yet) gets the file as it is now, or `opened` when the file is gone or
    // is no image (cut short by another program); neither an image, it is left for a later save.
    // NAME.prev.bak gets `opened`. Each is written as the lock file is opened: never through a link under
    // its name, whose file stays untouched. False, with `error` naming the backup and the reason, when
    // either cannot be written or its name holds something other than a regular file (a link, a folder);
    // then neither is written.
    bool KeepBackups(std::span<const uint8_t> opened, std::string* error) const;
    // Replaces the file's content with `bytes` (crash-safe). Only when Ready().
    bool Write(std::span<const uint8_t> bytes, std::string* error, const FileOps& ops = RealFileOps()) const;

private:
    std::string path;
    FileLock ownLock;             // when the writer held none
    std::vector<uint8_t> current; // the file as it is under the lock
    bool currentRead = false;     // ... read whole
    std::string error_;
};

// The whole of one write back for a writer that has the new bytes at hand (as `korvu-cli patch apply`):
// under the lock (`held`, or one taken here), checked against `opened`, the file as the writer read it,
// with the backups first when `keepBackups`. False with `error` ("PATH is being changed by another
// program", a backup's or the write's failure).
bool WriteInPlace(const std::string& path, std::span<const uint8_t> opened, std::span<const uint8_t> bytes,
                  bool keepBackups, const FileLock* held, std::string* error);

} // namespace korvu
