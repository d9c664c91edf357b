#pragma once
// The ROM image: one file, whole, in memory, addressed by ROM offset (a byte position counted from the
// first byte after an optional 512-byte copier header). The header is hidden from every caller but kept,
// so that saving writes back a file of exactly the shape that was opened.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace korvu {

struct FileOps;

inline constexpr int32_t kCopierHeaderSize = 512;         // bytes a copier put in front of the image
inline constexpr uint8_t kHeaderlessFirstByte = 0x78;     // an image without copier header starts with SEI
inline constexpr int64_t kMaxImageSize = 8 * 1024 * 1024; // no SNES image is larger (header not counted)
inline constexpr uint8_t kReadPastEnd = 0xFF;             // what a read outside the image returns

// Reads a file whole, but never more than one byte past `limit` bytes, so that a huge file is refused
// without being loaded: `fileSize` is then the file's real length, larger than `bytes`. On failure
// `reason` says why ("cannot read the file (No such file or directory)"), without the file's name. The
// memory `bytes` already holds is read into (what it held is overwritten or cut off, never kept).
bool ReadWholeFile(const std::string& fileName, int64_t limit, std::vector<uint8_t>& bytes, int64_t& fileSize,
                   std::string& reason);

// Bytes of copier header in front of the image in `file`: 512 (or the whole of a shorter file) when the
// first byte is not 0x78, else 0. The rule TsnesROM opens by.
int32_t CopierHeaderSize(std::span<const uint8_t> file);

// ReadWholeFile with the limit of an image file: the largest image plus a copier header.
bool ReadImageFile(const std::string& fileName, std::vector<uint8_t>& bytes, int64_t& fileSize,
                   std::string& reason);

// What keeps the bytes of a whole file from being an image by their size alone, in words that fit after
// any subject: "empty", "too short for a ROM image (N bytes; at least M needed)", "too large for a ROM
// image (...)"; "" when they can be one. (TsnesROM's messages put "file is" in front.)
std::string ImageSizeShortcoming(std::span<const uint8_t> file);

class TsnesROM {
public:
    // Reads a whole file and checks that it can be a complete image. On failure returns null and sets
    // `error` to one line naming the file and the reason ("rom.sfc: file is empty"). `memory`, when given,
    // is read into (an earlier image's bytes: no fresh pages to fault in and clear).
    static std::unique_ptr<TsnesROM> Open(const std::string& fileName, std::string& error,
                                          std::vector<uint8_t> memory = {});
    // The same checks for bytes already in memory (fileName is where Save writes).
    static std::unique_ptr<TsnesROM> FromBytes(std::vector<uint8_t> bytes, const std::string& fileName,
                                               std::string& error);
    // Why these bytes cannot be an image, or "" when they can.
    static std::string CheckImageSize(const std::vector<uint8_t>& bytes);

    // Takes the bytes as they are, without the size checks (tests and tools).
    TsnesROM(std::vector<uint8_t> bytes, std::string fileName);

    // Never touches memory outside `data`: a read outside the image returns 0xFF and is counted,
    // a write outside changes nothing. A negative offset is outside the image too (it never reaches
    // the copier header).
    uint8_t ReadByte(int32_t offset) const {
        const int64_t at = int64_t(offset) + headerOffset;
        if (offset < 0 || at >= int64_t(data.size())) {
            ++outOfRangeReads;
            return kReadPastEnd;
        }
        return data[size_t(at)];
    }
    void WriteByte(int32_t offset, uint8_t value);
    // Little-endian 16-bit value at offset, offset + 1 (the second byte of offset INT32_MAX lies past
    // the end, so the step is taken without overflow).
    uint16_t ReadWord(int32_t offset) const {
        const int32_t second = offset == INT32_MAX ? offset : offset + 1;
        return uint16_t(ReadByte(offset) | (ReadByte(second) << 8));
    }

    // The `count` bytes from `offset` on when every one of them lies inside the image, else an empty span:
    // the caller then reads byte by byte, so that the reads past the end are counted. Lets the loaders
    // read their fixed-size tables without a bounds check per byte.
    std::span<const uint8_t> Bytes(int32_t offset, int32_t count) const {
        const int64_t at = int64_t(offset) + headerOffset;
        if (offset < 0 || count <= 0 || at + count > int64_t(data.size())) {
            return {};
        }
        return {data.data() + at, size_t(count)};
    }

    // True when the first byte of the file is not 0x78 (an empty file has no header).
    bool HasCopierHeader() const;
    // Number of bytes addressable by ROM offset (file size minus copier header, never negative).
    int32_t Size() const { return std::max(int32_t(data.size()) - headerOffset, int32_t(0)); }

    // Writes every byte to `fileName` crash-safely: a temporary file in the same folder, flushed, then
    // renamed over the target (through a symbolic link to the file it names), keeping its permissions.
    // On failure the target is untouched, `error` names the file and the reason, and `modified` stays.
    bool SaveToFile(const std::string& fileName, std::string* error = nullptr);
    // The same through chosen file operations (see rom/AtomicFile.h), so tests can make a step fail.
    bool SaveToFile(const std::string& fileName, std::string* error, const FileOps& ops);
    bool Save(std::string* error = nullptr) { return SaveToFile(fileName, error); }

    // Where the image was read from and where Save writes; Save As names another file.
    const std::string& FileName() const { return fileName; }
    void SetFileName(std::string name) { fileName = std::move(name); }
    // A byte was written since the file was read or last saved (WriteByte sets it, a save clears it).
    bool IsModified() const { return modified; }
    // The bytes were changed without WriteByte (`true`), or are what the file holds (`false`).
    void SetModified(bool changed) { modified = changed; }

    std::vector<uint8_t> data; // every byte of the file, copier header included; its size never changes
    int32_t headerOffset = 0;  // 512 with a copier header, else 0; added to every ROM offset
    mutable uint64_t outOfRangeReads = 0; // reads that fell outside the image

private:
    bool modified = false;
    std::string fileName;
};

} // namespace korvu
