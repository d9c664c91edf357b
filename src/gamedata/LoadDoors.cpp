// Door graphics: for each wall direction a table of 96 16-bit entries; entry e points at the twelve
// tile words found at ROM offset e + 0x1CE5. The four tables overlap (each runs on into the next) and
// every direction still reads all 96 of its entries.
#include "gamedata/GameData.h"
#include "gamedata/ImageTables.h"
#include "gamedata/LoadWarnings.h"

namespace korvu {

namespace {
using namespace offsets;
constexpr int32_t kDoorDirections = 4;
} // namespace

void GameData::LoadDoorGraphics() {
    if (!image) {
        return;
    }
    for (int32_t direction = 0; direction < kDoorDirections; ++direction) {
        const OutOfRangeWatch watch(*image);
        const int32_t table = kDoorTables[direction];
        for (int32_t type = 0; type < kDoorTypeCount; ++type) {
            LoadDoor(table + 2 * type, direction, type);
        }
        if (watch.RanPastEnd()) {
            warnings.push_back("door graphics of direction " + std::to_string(direction) + " (table at " +
                               HexOffset(table) + ") run past the end of the image");
        }
    }
}

void GameData::LoadDoor(int32_t entryOffset, int32_t direction, int32_t doorType) {
    if (!image || direction < 0 || direction >= kDoorDirections || doorType < 0 ||
        doorType >= kDoorTypeCount) {
        return;
    }
    const TsnesROM& rom = *image;
    const int32_t base = DoorGraphicOffset(rom, entryOffset);
    // Written in place. Opening reads 384 doors: when the twelve words lie inside the image, straight from
    // its bytes.
    std::array<int32_t, kDoorTileWords>& words = doorGfx[size_t(direction)][size_t(doorType)].tileWords;
    const std::span<const uint8_t> bytes = rom.Bytes(base, 2 * kDoorTileWords);
    if (bytes.empty()) {
        for (size_t k = 0; k < words.size(); ++k) {
            words[k] = rom.ReadWord(base + 2 * int32_t(k));
        }
        return;
    }
    for (size_t k = 0; k < words.size(); ++k) {
        words[k] = bytes[2 * k] | bytes[2 * k + 1] << 8;
    }
}

} // namespace korvu
