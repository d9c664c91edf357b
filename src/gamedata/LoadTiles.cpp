// The 16x16 tile table and the 32x32 block table.
#include "gamedata/GameData.h"
#include "gamedata/LoadWarnings.h"

#include <bit>
#include <cstring>

namespace korvu {

namespace {
using namespace offsets;
constexpr int32_t kTableEntryBytes = 8; // four 16-bit values per 16x16 tile and per 32x32 definition
} // namespace

// The 16x16 table has no count: it ends at the first entry that starts with the marker bytes, and the
// editor reads at most 1311 entries (the marker is not looked for after that).
void GameData::LoadTiles16() {
    tiles16.clear();
    if (!image) {
        return;
    }
    const TsnesROM& rom = *image;
    const OutOfRangeWatch watch(rom);
    tiles16.reserve(size_t(kTiles16MaxCount));
    for (int32_t position = kTiles16Table; int32_t(tiles16.size()) < kTiles16MaxCount;
         position += kTableEntryBytes) {
        // A plain loop: clang 14 (the fuzz build) cannot use libstdc++ 12's iota_view.
        bool marker = true;
        for (int32_t i = 0; i < 4 && marker; ++i) {
            marker = rom.ReadByte(position + i) == kTiles16EndMarker[size_t(i)];
        }
        if (marker) {
            break;
        }
        tiles16.emplace_back(rom.ReadWord(position), rom.ReadWord(position + 2), rom.ReadWord(position + 4),
                             rom.ReadWord(position + 6));
    }
    if (watch.RanPastEnd()) {
        warnings.push_back("16x16 tile table at " + HexOffset(kTiles16Table) +
                           " runs past the end of the image");
    }
}

void GameData::LoadTiles32() {
    tiles32.assign(size_t(kTiles32Count), Ttile32x32{});
    if (!image) {
        return;
    }
    const TsnesROM& rom = *image;
    const OutOfRangeWatch watch(rom);
    // The whole table inside the image (as in every image that loads): straight from its bytes.
    const std::span<const uint8_t> table = rom.Bytes(kTiles32Table, kTableEntryBytes * kTiles32Count);
    if (!table.empty()) {
        for (size_t i = 0; i < size_t(kTiles32Count); ++i) {
            for (size_t k = 0; k < 4; ++k) {
                const size_t at = kTableEntryBytes * i + 2 * k;
                if constexpr (std::endian::native == std::endian::little) {
                    uint16_t word = 0; // one 16-bit load rather than two byte loads
                    std::memcpy(&word, table.data() + at, sizeof word);
                    tiles32[i].subTiles[k] = word;
                } else {
                    tiles32[i].subTiles[k] = int32_t(table[at] | table[at + 1] << 8);
                }
            }
        }
        return;
    }
    for (int32_t i = 0; i < kTiles32Count; ++i) {
        tiles32[size_t(i)].ReadFromRom(rom, kTiles32Table + kTableEntryBytes * i);
    }
    if (watch.RanPastEnd()) {
        warnings.push_back("32x32 block table at " + HexOffset(kTiles32Table) +
                           " runs past the end of the image");
    }
}

} // namespace korvu
