// Door words of a room's door list, and door graphics' tile-word numbering.
#include "gamedata/door.h"

#include <gtest/gtest.h>

namespace korvu {
namespace {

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

TEST(Door, TileWordsAreNumberedFromOne) {
    std::array<int32_t, 12> words{};
    for (int32_t k = 0; k < 12; ++k) {
        words[size_t(k)] = 100 + k;
    }
    const Tdoor door(words);
    EXPECT_EQ(door.TileWord(1), 100);
    EXPECT_EQ(door.TileWord(12), 111);
}

} // namespace
} // namespace korvu
