#include "rom/InPlaceWrite.h"

#include "rom/SNESROM.h"

#include <cerrno>
#include <functional>
#include <string_view>
#include <sys/stat.h>

namespace korvu {

namespace {

constexpr int64_t kUnreadable = -1; // the size of a file that exists but cannot be read

// NAME.bak is made once: a regular file there (or a link to one) is the original and stays as it is.
// Anything else of that name (a folder) is left to the write, which then fails and says why.
bool BackupExists(const std::string& backup) {
    struct stat info {};
    return ::stat(backup.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The stamp of what ReadImageFile gave for `path`.
ContentStamp StampOfRead(const std::string& path, bool read, std::span<const uint8_t> bytes,
                         int64_t fileSize) {
    if (!read) {
        struct stat info {};
        if (::stat(path.c_str(), &info) != 0 && errno == ENOENT)
            return {};
        return {true, kUnreadable, 0};
    }
    ContentStamp stamp = ContentStamp::Of(bytes);
    stamp.size = fileSize; // a file too large to be read whole differs by its length
    return stamp;
}

} // namespace

ContentStamp ContentStamp::Of(std::span<const uint8_t> bytes) {
    const std::string_view view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return {true, int64_t(bytes.size()), uint64_t(std::hash<std::string_view>{}(view))};
}

ContentStamp ContentStamp::OfFile(const std::string& path) {
    std::vector<uint8_t> bytes;
    int64_t fileSize = 0;
    std::string reason;
    const bool read = ReadImageFile(path, bytes, fileSize, reason);
    return StampOfRead(path, read, bytes, fileSize);
}

InPlaceWrite::InPlaceWrite(std::string path, const ContentStamp& expected, const FileLock* held,
                           std::chrono::milliseconds patience)
    : path(std::move(path)) {
    if (held == nullptr) {
        ownLock = FileLock::Acquire(this->path, patience);
        held = &ownLock;
    }
    switch (held->status()) {
    case FileLock::Status::Locked:
    case FileLock::Status::NoFolder: // no write can succeed there: the write says why
        break;
    case FileLock::Status::Busy:
    case FileLock::Status::Failed:
        error_ = held->error();
        return;
    }
    int64_t fileSize = 0;
    std::string reason;
    const bool read = ReadImageFile(this->path, current, fileSize, reason);
    currentRead = read && int64_t(current.size()) == fileSize;
    const ContentStamp now = StampOfRead(this->path, read, current, fileSize);
    if (now.exists && now != expected)
        error_ = BusyMessage(this->path);
}

bool InPlaceWrite::KeepBackups(std::span<const uint8_t> opened, std::string* error) const {
    // The file as it is now is the one KORVU has not written yet; when it is gone (or could not be read
    // whole), the file as this session opened it is the last known.
    const std::string original = path + kBackupSuffix;
    if (!BackupExists(original) && !AtomicWriteFile(original, currentRead ? current : opened, error))
        return false;
    return AtomicWriteFile(path + kPreviousBackupSuffix, opened, error);
}

bool InPlaceWrite::Write(std::span<const uint8_t> bytes, std::string* error, const FileOps& ops) const {
    if (!Ready()) {
        if (error)
            *error = error_;
        return false;
    }
    return AtomicWriteFile(path, bytes, error, ops);
}

bool WriteInPlace(const std::string& path, std::span<const uint8_t> opened, std::span<const uint8_t> bytes,
                  bool keepBackups, const FileLock* held, std::string* error) {
    const InPlaceWrite write(path, ContentStamp::Of(opened), held);
    if (!write.Ready()) {
        if (error)
            *error = write.error();
        return false;
    }
    if (keepBackups && !write.KeepBackups(opened, error))
        return false;
    return write.Write(bytes, error);
}

} // namespace korvu
