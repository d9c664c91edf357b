// Reading tile words: tile, sheet slot, palette and flips; bits 9 and 13 are ignored.
#include "gamedata/TileWord.h"

#include <gtest/gtest.h>

namespace korvu {
namespace {

TEST(TileWord, SplitsIntoItsFields) {
    struct Case {
        uint32_t word;
        int32_t tile, slot, palette;
        bool hFlip, vFlip;
    };
    const Case cases[] = {
        {0xC085, 5, 2, 0, true, true},    {0xE285, 5, 2, 0, true, true}, // bits 9 and 13 change nothing
        {0x1DFF, 63, 7, 7, false, false}, {0x4000, 0, 0, 0, true, false}, {0x8040, 0, 1, 0, false, true},
    };
    for (const Case& c : cases) {
        const TileWord word{c.word};
        EXPECT_EQ(word.Tile(), c.tile) << std::hex << c.word;
        EXPECT_EQ(word.Slot(), c.slot) << std::hex << c.word;
        EXPECT_EQ(word.Palette(), c.palette) << std::hex << c.word;
        EXPECT_EQ(word.HFlip() != 0, c.hFlip) << std::hex << c.word;
        EXPECT_EQ(word.VFlip() != 0, c.vFlip) << std::hex << c.word;
    }
}

} // namespace
} // namespace korvu
