#pragma once
// A 32x32 block definition: four 16x16 tile numbers (top-left, top-right, bottom-left, bottom-right)
// and whether it is in use: some room's layout names it, or another table's bytes lie in its 8 bytes (only
// free definitions may be redefined when saving).
#include <array>
#include <cstddef>
#include <cstdint>

namespace korvu {

class TsnesROM;

class Ttile32x32 {
public:
    // Four little-endian 16-bit 16x16 tile numbers at offset, offset + 2, + 4, + 6.
    void ReadFromRom(const TsnesROM& rom, int32_t offset);
    // The inverse of ReadFromRom, through WriteByte.
    void WriteToRom(TsnesROM& rom, int32_t offset) const;
    int32_t GetSubTile(int32_t k) const { return subTiles[size_t(k & 3)]; }
    // Stores the four numbers and clears inUse (the caller sets it again).
    void SetSubTiles(int32_t q0, int32_t q1, int32_t q2, int32_t q3);

    std::array<int32_t, 4> subTiles{}; // 0-0xFFFF as read
    bool inUse = false;
};

} // namespace korvu
