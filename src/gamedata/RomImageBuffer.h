#pragma once
// A ROM image under construction, for the image writer: bytes addressed by ROM offset, the little-endian
// and LoROM pointer forms the tables use, and free regions from which variable-sized data is placed.
// Every byte may be written once: a second write means two tables overlap, which the buffer records
// instead of letting one table silently corrupt another.
#include "rom/LoRom.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace korvu {

class RomImageBuffer {
public:
    explicit RomImageBuffer(int32_t size);

    void Byte(int32_t offset, uint8_t value);
    void Word(int32_t offset, uint16_t value); // little-endian
    void Bytes(int32_t offset, std::span<const uint8_t> bytes);
    // Three bytes low, high, bank of the LoROM address of `target`.
    void LoRomPointer(int32_t at, int32_t target);

    // The first overlapping or out-of-range write, described; empty when there was none.
    const std::string& Fault() const { return fault; }
    std::vector<uint8_t> Take() { return std::move(bytes); }

private:
    std::vector<uint8_t> bytes;
    std::vector<bool> written;
    std::string fault;
};

// A free stretch [begin, end) of the image from which data is placed one piece after another.
class RomRegion {
public:
    RomRegion(std::string name, int32_t begin, int32_t end)
        : name(std::move(name)), begin(begin), next(begin), end(end) {}

    // Offset for `size` more bytes, or nothing when they do not fit (then `Overflow` says so). With a
    // `window` (a power of two), the bytes never cross a multiple of it: they start at the next one when
    // they would.
    std::optional<int32_t> Take(int32_t size, int32_t window = 0);
    // "too much <name>: ..." once a Take failed, else empty.
    const std::string& Overflow() const { return overflow; }

private:
    std::string name;
    int32_t begin;
    int32_t next;
    int32_t end;
    std::string overflow;
};

} // namespace korvu
