/*
 * Fills the door graphics with tile words for each direction and type. Only half of a door is
 * drawn: DoorArt takes the frame and leaf tiles for one half and mirrors them for the other, and
 * it flips the top art for the bottom wall and the left art for the right one. BuildDemoDoors
 * first works out whose entry an offset is, since the direction tables may share entries.
 */
#include "demo/DemoRomDoors.h"

#include "demo/DemoRomLayout.h"
#include "demo/DemoRomTiles.h"
#include "rom/RomOffsets.h"

namespace korvu::demo {

namespace {

constexpr int kDirections = 4;
constexpr int kDirectionTop = 0, kDirectionBottom = 1, kDirectionLeft = 2;
constexpr int kTopColumns = 4, kTopRows = 3;   // top and bottom walls: 4 x 3 tiles, column by column
constexpr int kSideColumns = 3, kSideRows = 4; // left and right walls: 3 x 4 tiles

int LeafPalette(int style) {
    constexpr int kWoodenStyles[] = {1, 2};
    for (int s : kWoodenStyles)
        if (s == style)
            return kPaletteWood;
    return kPaletteWall;
}

std::array<uint16_t, offsets::kDoorTileWords> DoorArt(int direction, int style) {
    std::array<uint16_t, offsets::kDoorTileWords> words{};
    if (direction == kDirectionTop || direction == kDirectionBottom) {
        const bool flipV = direction == kDirectionBottom;
        for (int column = 0; column < kTopColumns; ++column) {
            // Columns 0-1 are the left half (frame, leaf); 2-3 mirror them.
            const bool mirrored = column >= 2;
            // Columns 0, 1, 2, 3 give halves 0, 1, 1, 0, so the frame stays outermost on both
            // sides.
            const int half = mirrored ? kTopColumns - 1 - column : column;
            for (int row = 0; row < kTopRows; ++row) {
                const int artRow = flipV ? kTopRows - 1 - row : row;
                const int art = DoorArtTile(style, half * kTopRows + artRow);
                const int palette = half == 0 ? kPaletteWall : LeafPalette(style);
                words[size_t(column * kTopRows + row)] = MakeWord(kSlotLights, art, palette, mirrored, flipV);
            }
        }
    } else {
        const bool flipH = direction != kDirectionLeft;
        for (int column = 0; column < kSideColumns; ++column) {
            const int artColumn = flipH ? kSideColumns - 1 - column : column;
            for (int row = 0; row < kSideRows; ++row) {
                // Rows 0-1 are the upper half (frame, leaf); 2-3 mirror them.
                const bool mirrored = row >= 2;
                const int half = mirrored ? kSideRows - 1 - row : row;
                // Art tiles 0-5 of a style belong to the top and bottom walls, so the side art
                // starts at 2 * 3 = 6 and ends at 6 + 1 * 3 + 2 = 11.
                const int art = DoorArtTile(style, 2 * kTopRows + half * kSideColumns + artColumn);
                const int palette = half == 0 ? kPaletteWall : LeafPalette(style);
                words[size_t(column * kSideRows + row)] =
                    MakeWord(kSlotLights, art, palette, flipH, mirrored);
            }
        }
    }
    return words;
}

} // namespace

void BuildDemoDoors(RomContent& content) {
    for (int d = 0; d < kDirections; ++d) {
        for (int t = 0; t < offsets::kDoorTypeCount; ++t) {
            const int32_t offset = DoorEntryOffset(d, t);
            // The entry belongs to the last table that starts at or before it.
            int owner = 0;
            // The last match wins, which is the nearest start only if the tables' offsets rise
            // with the direction.
            for (int o = 0; o < kDirections; ++o)
                if (DoorEntryOffset(o, 0) <= offset)
                    owner = o;
            // An entry takes two bytes, so an offset 48 bytes past the owner's start is its type
            // 24. The art must be that type's, because both pairs of direction and type lead to
            // the same entry.
            const int ownType = (offset - DoorEntryOffset(owner, 0)) / 2;
            content.doorGfx[size_t(d)][size_t(t)] = DoorArt(owner, ownType % kDoorStyles);
        }
    }
}

} // namespace korvu::demo
