#pragma once
// Loading never stops at a broken table: each loader reads on with whatever values the bytes give and
// notes what it found wrong as one short line naming the table, the room where there is one, and the ROM
// offset. These helpers word those lines and keep a badly broken image from flooding the user.
#include "rom/SNESROM.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace korvu {

inline constexpr size_t kMaxLoadWarnings = 200; // lines kept; the rest are summed up in one last line

// "0x4C123": how warnings write a ROM offset.
std::string HexOffset(int32_t offset);

// "room 12: " before a room's warning.
std::string RoomPrefix(int32_t room);

// Tells whether any read since its creation fell outside the image (the image counts those reads).
class OutOfRangeWatch {
public:
    explicit OutOfRangeWatch(const TsnesROM& rom) : rom(rom), start(rom.outOfRangeReads) {}
    bool RanPastEnd() const { return rom.outOfRangeReads != start; }

private:
    const TsnesROM& rom;
    uint64_t start;
};

// Keeps the first kMaxLoadWarnings lines and replaces the rest by "... and N more".
void CapWarnings(std::vector<std::string>& warnings);

} // namespace korvu
