/*
 * Fills a ROM image through one checked byte write and hands out offsets for variable-sized data.
 * A bad write does not stop the caller: the first problem is kept as text, to be read through
 * Fault() once writing is done. RomRegion only advances its own position, so a piece is taken
 * first and then written at the returned offset.
 */
#include "gamedata/RomImageBuffer.h"

#include "gamedata/LoadWarnings.h"

namespace korvu {

RomImageBuffer::RomImageBuffer(int32_t size) : bytes(size_t(size), 0), written(size_t(size), false) {}

void RomImageBuffer::Byte(int32_t offset, uint8_t value) {
    if (offset < 0 || size_t(offset) >= bytes.size()) {
        if (fault.empty())
            fault = "write at " + HexOffset(offset) + " lies outside the image";
        return;
    }
    // Marks rather than values are tested, so rewriting the same value still counts as an overlap.
    if (written[size_t(offset)] && fault.empty())
        fault = "two tables overlap at " + HexOffset(offset);
    written[size_t(offset)] = true;
    bytes[size_t(offset)] = value;
}

void RomImageBuffer::Word(int32_t offset, uint16_t value) {
    Byte(offset, uint8_t(value & 0xFF));
    Byte(offset + 1, uint8_t(value >> 8));
}

void RomImageBuffer::Bytes(int32_t offset, std::span<const uint8_t> data) {
    for (size_t i = 0; i < data.size(); ++i)
        Byte(offset + int32_t(i), data[i]);
}

void RomImageBuffer::LoRomPointer(int32_t at, int32_t target) {
    if (target < 0 || target >= kLoRomLimit) {
        if (fault.empty())
            fault = "pointer target " + HexOffset(target) + " has no LoROM address";
        return;
    }
    const LoRomAddress address = PcToLoRom(target);
    Byte(at, address.low);
    Byte(at + 1, address.high);
    Byte(at + 2, address.bank);
}

std::optional<int32_t> RomRegion::Take(int32_t size, int32_t window) {
    // Subtracting 1 lets a piece end exactly on a boundary. With window 0x8000, 0x20 bytes at
    // 0x107FF0 would end at 0x10800F, so they start at 0x108000.
    if (window > 0 && size > 0 && next / window != (next + size - 1) / window)
        next = (next / window + 1) * window;
    // After that skip next may lie past end; the difference is then negative and even size 0 is
    // refused.
    if (size < 0 || size > end - next || (window > 0 && size > window)) {
        if (overflow.empty())
            overflow = "too much " + name + " for its " + std::to_string(end - begin) + " bytes at " +
                       HexOffset(begin) + "-" + HexOffset(end - 1);
        return std::nullopt;
    }
    const int32_t at = next;
    next += size;
    return at;
}

} // namespace korvu
