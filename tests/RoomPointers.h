#pragma once
// Test images whose rooms point at each other's tables: the room pointer tables rewritten in place, as a
// ROM hacker's tool would, so that rooms share (or overlap) a header or object data.
#include "rom/LoRom.h"
#include "rom/RomOffsets.h"
#include "rom/SNESROM.h"

#include <cstdint>

namespace korvu::testing {

inline constexpr int32_t kHeaderPointerBytes = 2; // a room's entry in the header pointer table
inline constexpr int32_t kObjectPointerBytes = 3; // a room's entry in the object data pointer table

// Where the header pointer table lies: the long pointer at kHeaderPointerAddr names it.
inline int32_t HeaderPointerTable(const TsnesROM& image) {
    return LoRomToPc(image.ReadByte(offsets::kHeaderPointerAddr),
                     image.ReadByte(offsets::kHeaderPointerAddr + 1),
                     image.ReadByte(offsets::kHeaderPointerAddr + 2));
}

// Room `to`'s entry of a pointer table (entries of `size` bytes from `table`) becomes room `from`'s.
inline void CopyPointer(TsnesROM& image, int32_t table, int32_t size, int32_t from, int32_t to) {
    for (int32_t i = 0; i < size; ++i)
        image.WriteByte(table + size * to + i, image.ReadByte(table + size * from + i));
}

// Room `to` shares room `from`'s header, or its object data (objects and doors).
inline void ShareHeader(TsnesROM& image, int32_t from, int32_t to) {
    CopyPointer(image, HeaderPointerTable(image), kHeaderPointerBytes, from, to);
}
inline void ShareObjectData(TsnesROM& image, int32_t from, int32_t to) {
    CopyPointer(image, offsets::kObjectPointerTable, kObjectPointerBytes, from, to);
}

// Room `to`'s header starts one byte into room `from`'s: its byte n is `from`'s byte n + 1, without a
// shared pointer (so room `to`'s palette is room `from`'s blockset byte).
inline void OverlapHeader(TsnesROM& image, int32_t from, int32_t to) {
    const int32_t headers = HeaderPointerTable(image);
    const int32_t pointer = image.ReadWord(headers + kHeaderPointerBytes * from) + 1;
    image.WriteByte(headers + kHeaderPointerBytes * to, uint8_t(pointer & 0xFF));
    image.WriteByte(headers + kHeaderPointerBytes * to + 1, uint8_t(pointer >> 8));
}

} // namespace korvu::testing
