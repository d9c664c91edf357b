// Door words of a room's door list, door graphics' tile-word numbering, and where each door slot lies.
#include "gamedata/RoomGeometry.h"
#include "gamedata/door.h"

#include <gtest/gtest.h>

namespace korvu {
namespace {

// Direction is read from bits 0-1, slot from bits 4-7 and type from bits 9-15. For 0x0421 the low
// two bits give 1, the next nibble gives 2, and 0x0421 >> 9 is 2. 0x010C sets only bits that are
// not read, so all three fields come out 0.
TEST(Door, DoorWordSplitsIntoDirectionSlotAndType) {
    struct Case {
        uint32_t word;
        int32_t direction, slot, type;
    };
    const Case cases[] = {
        {0x0421, 1, 2, 2},
        {0xFFFF, 3, 15, 127}, // bits 2-3 and 8 are not read
        {0xC00E, 2, 0, 96},   // a type without graphics
        {0x010C, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const DoorWord word{c.word};
        EXPECT_EQ(word.Direction(), c.direction) << std::hex << c.word;
        EXPECT_EQ(word.Slot(), c.slot) << std::hex << c.word;
        EXPECT_EQ(word.Type(), c.type) << std::hex << c.word;
    }
}

// Number k reads element k - 1, so 1 gives 100 and 12 gives 111, the two ends of the array. The
// values all differ, so a shift by one shows.
TEST(Door, TileWordsAreNumberedFromOne) {
    std::array<int32_t, 12> words{};
    for (int32_t k = 0; k < 12; ++k) {
        words[size_t(k)] = 100 + k;
    }
    const Tdoor door(words);
    EXPECT_EQ(door.TileWord(1), 100);
    EXPECT_EQ(door.TileWord(12), 111);
}

TEST(Door, DoorPositionCoversEverySlotOfEveryWall) {
    // (x, y) by slot, for directions 0 (top), 1 (bottom), 2 (left), 3 (right).
    using Point = std::pair<int32_t, int32_t>;
    // Slots 3-5 stand 24 pixels further in from the wall than 0-2, slots 6-11 are slots 0-5 with
    // 256 added to the coordinate across the wall, and 12-15 repeat 6-9. For the right wall, slot
    // 10 is x = 216 - 24 + 256 = 448, at the same height 248 as slot 1.
    const std::array<std::array<Point, 4>, 16> table = {{
        {{{112, 32}, {112, 216}, {16, 124}, {216, 124}}},
        {{{240, 32}, {240, 216}, {16, 248}, {216, 248}}},
        {{{368, 32}, {368, 216}, {16, 372}, {216, 372}}},
        {{{112, 56}, {112, 192}, {40, 124}, {192, 124}}},
        {{{240, 56}, {240, 192}, {40, 248}, {192, 248}}},
        {{{368, 56}, {368, 192}, {40, 372}, {192, 372}}},
        {{{112, 288}, {112, 472}, {272, 124}, {472, 124}}},
        {{{240, 288}, {240, 472}, {272, 248}, {472, 248}}},
        {{{368, 288}, {368, 472}, {272, 372}, {472, 372}}},
        {{{112, 312}, {112, 448}, {296, 124}, {448, 124}}},
        {{{240, 312}, {240, 448}, {296, 248}, {448, 248}}},
        {{{368, 312}, {368, 448}, {296, 372}, {448, 372}}},
        {{{112, 288}, {112, 472}, {272, 124}, {472, 124}}},
        {{{240, 288}, {240, 472}, {272, 248}, {472, 248}}},
        {{{368, 288}, {368, 472}, {272, 372}, {472, 372}}},
        {{{112, 312}, {112, 448}, {296, 124}, {448, 124}}},
    }};
    for (int32_t slot = 0; slot < 16; ++slot)
        for (int32_t direction = 0; direction < 4; ++direction)
            EXPECT_EQ(DoorPosition(direction, slot), table[size_t(slot)][size_t(direction)])
                << "direction " << direction << ", slot " << slot;
}

} // namespace
} // namespace korvu
