// Door graphics: door-table entries are added to 0x1CE5 without any address conversion.
#include "GameDataImage.h"

#include <gtest/gtest.h>

namespace korvu {
namespace {

using testing::Container;
using testing::TestImage;

std::array<int32_t, 12> WordsFrom(int32_t first) {
    std::array<int32_t, 12> words{};
    for (int32_t k = 0; k < 12; ++k) {
        words[size_t(k)] = first + k;
    }
    return words;
}

TEST(LoadDoors, EntriesPointAt0x1CE5PlusTheirValue) {
    TestImage image;
    // The three runs lie where the entries 0, 0xFFFF and 0x40 lead, and start at different values
    // so that a wrong target shows in the comparison.
    for (int32_t k = 0; k < 12; ++k) {
        image.PutWord(0x1CE5 + 2 * k, uint32_t(0x100 + k));
        image.PutWord(0x11CE4 + 2 * k, uint32_t(0x200 + k));
        image.PutWord(0x1CE5 + 0x40 + 2 * k, uint32_t(0x300 + k));
    }
    // The entry counts as unsigned and the sum keeps its 17th bit: 0x1CE5 + 0xFFFF = 0x11CE4, the
    // second run, where sixteen bits would wrap to 0x1CE4.
    image.PutWord(0x4FA1, 0xFFFF);        // direction 1 type 0; the same bytes are direction 0 type 52
    image.PutWord(0x5061 + 2 * 95, 0x40); // direction 3 type 95
    Container container(image);
    container.data.LoadDoorGraphics();

    struct Case {
        int32_t direction, type, first;
    };
    for (const Case c :
         {Case{0, 0, 0x100}, Case{2, 17, 0x100}, Case{1, 0, 0x200}, Case{0, 52, 0x200}, Case{3, 95, 0x300}}) {
        EXPECT_EQ(container.data.doorGfx[size_t(c.direction)][size_t(c.type)].tileWords, WordsFrom(c.first))
            << c.direction << "/" << c.type;
    }
    // TileWord counts from 1, so 12 is the last word, 0x100 + 11.
    EXPECT_EQ(container.data.doorGfx[0][0].TileWord(1), 0x100);
    EXPECT_EQ(container.data.doorGfx[0][0].TileWord(12), 0x10B);
    EXPECT_TRUE(container.data.warnings.empty());
}

TEST(LoadDoors, TileWordsPastTheImageEndWarnPerDirection) {
    // The image ends at 0x11000, short of the 0x11CE4 an entry of 0xFFFF leads to, so all twelve
    // words lie outside it.
    TestImage image(0x11000);
    image.PutWord(0x5061 + 2 * 95, 0xFFFF); // direction 3 type 95 (in no other table) points past the end
    Container container(image);
    container.data.LoadDoorGraphics();
    const std::vector<std::string> expected = {
        "door graphics of direction 3 (table at 0x5061) run past the end of the image"};
    // Twelve unreadable words still give a single warning, and each of them does not add its own.
    EXPECT_EQ(container.data.warnings, expected);
    EXPECT_EQ(container.data.doorGfx[3][95].TileWord(1), 0xFFFF);
}

} // namespace
} // namespace korvu
