#include "rom/InPlaceWrite.h"

#include "rom/SNESROM.h"

#include <array>
#include <cerrno>
#include <cstring>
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
