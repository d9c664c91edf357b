#pragma once
// KORVU's writers of one file take turns. A writer that replaces a file it has read (korvu-cli's `edit`
// without -o, the editor's Save) holds an advisory lock (flock) from before it reads the file, or before it
// checks that the file is still what it read, until the new content is in place. The lock is taken on
// FILE.korvu-lock beside the file, not on the file itself: a save replaces the file by renaming a new one
// over it, and a lock on the old inode would not stop a writer that opens the new one. The lock file is
// removed again by the holder, and a writer that finds it removed or replaced after locking it locks anew,
// so two writers never both believe they hold the lock. Only KORVU's writers take it: other programs can
// still change the file, which is why the writers also compare the file with what they read.
#include <chrono>
#include <string>

namespace korvu {

// How long a writer waits for another KORVU writer of the same file before it gives up: longer than any
// one edit and save takes, short enough that a stuck process is reported rather than waited for.
inline constexpr std::chrono::milliseconds kLockPatience{10000};

// The message a writer gives when the file is locked by another writer, or changed under its lock.
std::string BusyMessage(const std::string& path);

class FileLock {
public:
    enum class Status {
        Locked,   // this object holds the lock
        Busy,     // another process held it all the time the writer waited
        NoFolder, // the lock file could not be made (a folder this process may not write, a read-only file
                  // system, a missing folder): no write of the file can succeed there either
        Failed,   // the lock could not be taken for another reason (see error()), among them a lock file
                  // that exists but cannot be opened, or a link under the lock file's name
        NotAFile, // the path names something other than a regular file (a device, a folder): no lock file
                  // is made beside it, and reading or writing it says what is wrong
    };

    FileLock() = default;
    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    ~FileLock();

    // Locks `path` (the file a symbolic link names), waiting up to `patience` while another process holds
    // the lock. A lock file that no process holds (left by a killed run, or read-only) is taken over when
    // it can be opened for reading, which is all a lock needs; one that cannot be opened is a refusal
    // naming it ("could not lock PATH: LOCKFILE: Permission denied"), never a write without the lock.
    static FileLock Acquire(const std::string& path, std::chrono::milliseconds patience = kLockPatience);

    Status status() const { return state; }
    bool Held() const { return state == Status::Locked; }
    // Why the lock could not be taken, with status Failed ("could not lock PATH: LOCKFILE: <reason>").
    const std::string& error() const { return reason; }
    // The file the lock is for (where a write of the path lands).
    const std::string& target() const { return file; }

    // Removes the lock file and lets the next writer in.
    void Release();

    // The name of the lock file of the file named `fileName` (no folder): FILE.korvu-lock, or, when that
    // would be longer than `nameMax` bytes, FILE cut short with a hash of the whole name, so that any
    // name a folder holds has a lock of its own that every writer finds.
    static std::string LockFileName(const std::string& fileName, size_t nameMax);

private:
    int fd = -1;
    Status state = Status::Failed;
    std::string file;
    std::string lockPath;
    std::string reason;
};

} // namespace korvu
