#include "rom/SNESROM.h"

#include "rom/AtomicFile.h"
#include "rom/RomOffsets.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korvu {

namespace {

constexpr size_t kReadChunk = 64 * 1024; // bytes asked of one read call
// No file longer than this can be an image (8 MiB of ROM plus a copier header); reading stops past it.
constexpr int64_t kLargestFile = kMaxImageSize + kCopierHeaderSize;

// The copier-header rule: the game's code starts with SEI (0x78), so any other first byte is taken
// to be the first byte of a 512-byte header. Only content decides, never the file length.
bool StartsWithCopierHeader(std::span<const uint8_t> bytes) {
    return !bytes.empty() && bytes.front() != kHeaderlessFirstByte;
}

// What keeps a file of `size` bytes (with or without a copier header) from being an image ("empty",
// "too short for a ROM image (...)"), or "".
std::string SizeShortcoming(int64_t size, bool copierHeader) {
    const int64_t header = copierHeader ? kCopierHeaderSize : 0;
    // The loaders read fixed tables up to the end of the room layouts; a shorter file cannot hold them.
    const int64_t smallest = offsets::kRoomLayoutsEnd + header;
    const int64_t largest = kMaxImageSize + header;
    if (size == 0)
        return "empty";
    if (size < smallest)
        return "too short for a ROM image (" + std::to_string(size) + " bytes; at least " +
               std::to_string(smallest) + " needed)";
    if (size > largest)
        return "too large for a ROM image (" + std::to_string(size) + " bytes; at most " +
               std::to_string(largest) + " allowed)";
    return "";
}

// Why a file of `size` bytes cannot be an image ("file is empty"), or "".
std::string SizeProblem(int64_t size, bool copierHeader) {
    const std::string shortcoming = SizeShortcoming(size, copierHeader);
    return shortcoming.empty() ? shortcoming : "file is " + shortcoming;
}

} // namespace

bool ReadWholeFile(const std::string& fileName, int64_t limit, std::vector<uint8_t>& bytes, int64_t& fileSize,
                   std::string& reason) {
    // O_NONBLOCK keeps a FIFO from blocking the open; it has no effect on a regular file.
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        reason = std::string("cannot read the file (") + std::strerror(errno) + ")";
        return false;
    }
    struct stat info {};
    std::string problem;
    if (::fstat(fd, &info) != 0)
        problem = std::strerror(errno);
    else if (S_ISDIR(info.st_mode))
        problem = std::strerror(EISDIR);
    else if (!S_ISREG(info.st_mode))
        problem = "not a regular file";
    if (!problem.empty()) {
        reason = "cannot read the file (" + problem + ")";
        ::close(fd);
        return false;
    }
    // read() retried when interrupted; -1 with `reason` set on failure, 0 at the end of the file.
    const auto readSome = [&](uint8_t* into, size_t count) -> ssize_t {
        ssize_t got = 0;
        do {
            got = ::read(fd, into, count);
        } while (got < 0 && errno == EINTR);
        if (got < 0)
            reason = std::string("cannot read the file (") + std::strerror(errno) + ")";
        return got;
    };
    // Straight into the image's own buffer, in as few calls as the system allows: the bytes are copied
    // once, not through a buffer of our own.
    const size_t expected = size_t(std::min<int64_t>(std::max<int64_t>(info.st_size, 0), limit + 1));
    // Memory `bytes` held already is not cleared: the read overwrites it, and the resize below cuts the rest.
    bytes.resize(expected);
    size_t filled = 0;
    ssize_t got = 1;
    while (filled < expected && (got = readSome(bytes.data() + filled, expected - filled)) > 0)
        filled += size_t(got);
    bytes.resize(filled);
    // A file that grew since fstat: the rest in chunks, never more than one byte past the limit.
    uint8_t buffer[kReadChunk];
    while (got > 0 && filled == expected && int64_t(bytes.size()) <= limit &&
           (got = readSome(buffer, sizeof buffer)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + got);
    if (got < 0) {
        ::close(fd);
        return false;
    }
    ::close(fd);
    fileSize = std::max<int64_t>(info.st_size, int64_t(bytes.size()));
    return true;
}

bool ReadImageFile(const std::string& fileName, std::vector<uint8_t>& bytes, int64_t& fileSize,
                   std::string& reason) {
    return ReadWholeFile(fileName, kLargestFile, bytes, fileSize, reason);
}

int32_t CopierHeaderSize(std::span<const uint8_t> file) {
    return StartsWithCopierHeader(file) ? int32_t(std::min<size_t>(file.size(), kCopierHeaderSize)) : 0;
}

std::string ImageSizeShortcoming(std::span<const uint8_t> file) {
    return SizeShortcoming(int64_t(file.size()), StartsWithCopierHeader(file));
}

std::string TsnesROM::CheckImageSize(const std::vector<uint8_t>& bytes) {
    return SizeProblem(int64_t(bytes.size()), StartsWithCopierHeader(bytes));
}

std::unique_ptr<TsnesROM> TsnesROM::Open(const std::string& fileName, std::string& error,
                                         std::vector<uint8_t> memory) {
    std::vector<uint8_t> bytes = std::move(memory);
    int64_t fileSize = 0;
    std::string reason;
    if (!ReadImageFile(fileName, bytes, fileSize, reason)) {
        error = fileName + ": " + reason;
        return nullptr;
    }
    if (fileSize != int64_t(bytes.size())) { // read only in part: too large (or grew while read)
        error = fileName + ": " + SizeProblem(fileSize, StartsWithCopierHeader(bytes));
        return nullptr;
    }
    return FromBytes(std::move(bytes), fileName, error);
}

std::unique_ptr<TsnesROM> TsnesROM::FromBytes(std::vector<uint8_t> bytes, const std::string& fileName,
                                              std::string& error) {
    const std::string problem = CheckImageSize(bytes);
    if (!problem.empty()) {
        error = fileName + ": " + problem;
        return nullptr;
    }
    return std::make_unique<TsnesROM>(std::move(bytes), fileName);
}

TsnesROM::TsnesROM(std::vector<uint8_t> bytes, std::string fileName)
    : data(std::move(bytes)), fileName(std::move(fileName)) {
    headerOffset = HasCopierHeader() ? kCopierHeaderSize : 0;
    modified = false;
}

void TsnesROM::WriteByte(int32_t offset, uint8_t value) {
    const int64_t at = int64_t(offset) + headerOffset;
    if (offset < 0 || at >= int64_t(data.size()))
        return;
    data[size_t(at)] = value;
    modified = true;
}

bool TsnesROM::HasCopierHeader() const {
    return StartsWithCopierHeader(data);
}

bool TsnesROM::SaveToFile(const std::string& fileName, std::string* error) {
    return SaveToFile(fileName, error, RealFileOps());
}

bool TsnesROM::SaveToFile(const std::string& fileName, std::string* error, const FileOps& ops) {
    if (!AtomicWriteFile(fileName, data, error, ops))
        return false; // the file keeps its old content, so the edits are still unsaved
    modified = false;
    return true;
}

} // namespace korvu
