#include "rom/InPlaceWrite.h"

#include "rom/SNESROM.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace korvu {

namespace {

constexpr int64_t kUnreadable = -1; // the size of a file that exists but cannot be read

// What is under a backup's name: nothing yet, a regular file, or anything else (a link, a folder, a
// device), which a backup never replaces nor writes through.
enum class BackupName { Free, File, Other };

BackupName LookAtBackupName(const std::string& backup, std::string* why) {
    struct stat info {};
    if (::lstat(backup.c_str(), &info) != 0)
        return BackupName::Free; // a name that cannot be looked at: the write says why
    if (S_ISREG(info.st_mode))
        return BackupName::File;
    if (why) {
        const std::string reason = S_ISLNK(info.st_mode)   ? "a symbolic link, not a regular file"
                                   : S_ISDIR(info.st_mode) ? std::strerror(EISDIR)
                                                           : "not a regular file";
        *why = "could not save " + backup + ": " + reason;
    }
    return BackupName::Other;
}

// Whether bytes can be an image by their size: a file another program cut short is no original to keep.
bool CanBeImage(std::span<const uint8_t> bytes) {
    return ImageSizeShortcoming(bytes).empty();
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

// A 64-bit hash of a file's bytes, to see that another program changed the file (not to resist one that
// tries to hide a change). Four independent multiply-xor lanes over 8-byte words keep the processor's
// multipliers busy: 2 MiB hash in about 0.1 ms, where the standard library's byte hash takes 0.35 ms, and a
// Save and the first check after an Open each hash an image.
uint64_t ContentHash(std::span<const uint8_t> bytes) {
    constexpr uint64_t kPrime = 0x100000001B3ull;     // the 64-bit FNV prime
    constexpr uint64_t kSeed = 0x9E3779B97F4A7C15ull; // 2^64 / golden ratio
    constexpr size_t kLanes = 4;
    std::array<uint64_t, kLanes> lane = {kSeed, kSeed * 3, kSeed * 5, kSeed * 7};
    size_t at = 0;
    for (; at + kLanes * sizeof(uint64_t) <= bytes.size(); at += kLanes * sizeof(uint64_t)) {
        for (size_t k = 0; k < kLanes; ++k) {
            uint64_t word = 0;
            std::memcpy(&word, bytes.data() + at + k * sizeof(uint64_t), sizeof word);
            lane[k] = (lane[k] ^ word) * kPrime;
        }
    }
    for (; at < bytes.size(); ++at) {
        lane[0] = (lane[0] ^ bytes[at]) * kPrime;
    }
    uint64_t hash = uint64_t(bytes.size());
    for (const uint64_t value : lane) {
        hash = (hash ^ value ^ (value >> 29)) * kPrime;
    }
    return hash;
}

} // namespace

ContentStamp ContentStamp::Of(std::span<const uint8_t> bytes) {
    return {true, int64_t(bytes.size()), ContentHash(bytes)};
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
    case FileLock::Status::NotAFile:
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

std::string BackupPathOf(const std::string& path, std::string_view suffix) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return NameWithSuffix(path, suffix, LongestNameIn("."));
    return path.substr(0, slash + 1) +
           NameWithSuffix(path.substr(slash + 1), suffix, LongestNameIn(path.substr(0, slash + 1)));
}

bool InPlaceWrite::KeepBackups(std::span<const uint8_t> opened, std::string* error) const {
    const std::string original = BackupPathOf(path, kBackupSuffix);
    const std::string previous = BackupPathOf(path, kPreviousBackupSuffix);
    // Both names are looked at before either is written: a refusal writes nothing.
    const BackupName originalName = LookAtBackupName(original, error);
    if (originalName == BackupName::Other || LookAtBackupName(previous, error) == BackupName::Other)
        return false;
    // NAME.bak is made once, from the file KORVU has not written yet: the file as it is now, or the file
    // as this session opened it when it is gone, could not be read whole or is no image (another program
    // cut it short); with neither an image, it waits for a later save.
    if (originalName == BackupName::Free) {
        const bool nowIsImage = currentRead && CanBeImage(current);
        if (nowIsImage || CanBeImage(opened)) {
            const std::span<const uint8_t> kept = nowIsImage ? std::span<const uint8_t>(current) : opened;
            if (!AtomicWriteFile(original, kept, error, RealFileOps(), FinalLink::Refuse))
                return false;
        }
    }
    return AtomicWriteFile(previous, opened, error, RealFileOps(), FinalLink::Refuse);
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
