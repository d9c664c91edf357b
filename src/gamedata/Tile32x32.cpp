/*
 * Moves a block definition between four numbers in memory and eight image bytes, low byte first,
 * so reading and writing back changes nothing.
 */
#include "gamedata/Tile32x32.h"

#include "rom/SNESROM.h"

namespace korvu {

void Ttile32x32::ReadFromRom(const TsnesROM& rom, int32_t offset) {
    for (int32_t k = 0; k < 4; ++k) {
        subTiles[size_t(k)] = rom.ReadWord(offset + 2 * k);
    }
}

void Ttile32x32::WriteToRom(TsnesROM& rom, int32_t offset) const {
    for (int32_t k = 0; k < 4; ++k) {
        // Only the low 16 bits reach the image: 0x12345 is written as 0x45, 0x23.
        const int32_t value = subTiles[size_t(k)];
        rom.WriteByte(offset + 2 * k, uint8_t(value & 0xFF));
        rom.WriteByte(offset + 2 * k + 1, uint8_t((value >> 8) & 0xFF));
    }
}

void Ttile32x32::SetSubTiles(int32_t q0, int32_t q1, int32_t q2, int32_t q3) {
    subTiles = {q0, q1, q2, q3};
    inUse = false;
}

} // namespace korvu
