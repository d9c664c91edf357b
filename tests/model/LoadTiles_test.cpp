// The 16x16 tile table (end marker, limit) and the 32x32 block table.
#include "GameDataImage.h"
#include "session/FreeBlocks.h"

#include <gtest/gtest.h>

namespace korvu {
namespace {

using testing::Container;
using testing::TestImage;

constexpr int32_t kTiles16 = 0x60000;
constexpr int32_t kTiles32 = 0x150000;

// The four bytes that end the 16x16 table, which count only where an entry would start, at a
// multiple of 8 bytes from kTiles16.
void PutMarker(TestImage& image, int32_t at) {
    image.Put(at, {0x64, 0x1D, 0xC2, 0x30});
}

TEST(LoadTiles, Tiles16EndAtTheMarkerAtAnEntryStart) {
    struct Case {
        const char* name;
        int32_t markerAt; // -1: none
        int32_t count;
    };
    // The count is the number of entries before the marker: 5 * 8 = 40 bytes in gives 5. Offset 2
    // falls inside entry 0, so the table runs on to the limit of 1311.
    const Case cases[] = {
        {"marker opens the table", kTiles16, 0},
        {"marker at entry 5", kTiles16 + 5 * 8, 5},
        {"marker bytes inside an entry are tile words", kTiles16 + 2, 1311},
        {"no marker: at most 1311", -1, 1311},
        {"marker after 1311 entries is not looked for", kTiles16 + 1311 * 8, 1311},
    };
    for (const Case& c : cases) {
        TestImage image;
        if (c.markerAt >= 0) {
            PutMarker(image, c.markerAt);
        }
        Container container(image);
        container.data.LoadTiles16();
        EXPECT_EQ(container.data.Tile16Count(), c.count) << c.name;
        EXPECT_EQ(int32_t(container.data.tiles16.size()), c.count) << c.name;
        // The count is also the first number without a tile, for which the lookup gives null, even
        // for an empty table.
        EXPECT_EQ(container.data.Tile16(c.count), nullptr) << c.name;
        EXPECT_TRUE(container.data.warnings.empty()) << c.name;
    }
}

TEST(LoadTiles, EntriesHoldFourLittleEndianWordsInQuadrantOrder) {
    TestImage image;
    const std::initializer_list<uint8_t> entry = {0x34, 0x12, 0x78, 0x56, 0xBC, 0x9A, 0xF0, 0xDE};
    // Placed at entry 1 and, below, at the last definition, 4095, so a wrong entry size or a loop
    // that stops early shows up.
    image.Put(kTiles16 + 8, entry);
    image.Put(kTiles32 + 8 * 4095, entry);
    // Ends the table after entries 0 and 1. Entry 0 was not written and must read as four zero
    // words.
    PutMarker(image, kTiles16 + 16);
    Container container(image);
    container.data.LoadTiles16();
    container.data.LoadTiles32();

    ASSERT_NE(container.data.Tile16(1), nullptr);
    EXPECT_EQ(container.data.Tile16(1)->tileWords, (std::array<int32_t, 4>{0x1234, 0x5678, 0x9ABC, 0xDEF0}));
    EXPECT_EQ(container.data.Tile16(0)->tileWords, (std::array<int32_t, 4>{}));
    ASSERT_EQ(container.data.tiles32.size(), 4096u);
    EXPECT_EQ(container.data.tiles32[4095].subTiles,
              (std::array<int32_t, 4>{0x1234, 0x5678, 0x9ABC, 0xDEF0}));
    EXPECT_EQ(ForecastFreeBlocks(container.data, WorkLayout{}).now,
              4096); // nothing in use before the rooms are read
}

TEST(LoadTiles, TablesCutByTheImageEndWarnAndStayInBounds) {
    // 100 bytes hold 12 whole entries and half of the thirteenth, while the 32x32 table lies
    // wholly past the end.
    TestImage image(kTiles16 + 100);
    Container container(image);
    container.data.LoadTiles16();
    container.data.LoadTiles32();
    EXPECT_EQ(container.data.Tile16Count(), 1311); // reads past the end give 0xFF, never the marker
    // One warning for each table, however many of its entries are cut off.
    ASSERT_EQ(container.data.warnings.size(), 2u);
    EXPECT_EQ(container.data.warnings[0], "16x16 tile table at 0x60000 runs past the end of the image");
    EXPECT_EQ(container.data.warnings[1], "32x32 block table at 0x150000 runs past the end of the image");
    // Two bytes of 0xFF from beyond the image make the word 0xFFFF.
    EXPECT_EQ(container.data.tiles32[0].subTiles[0], 0xFFFF);
}

} // namespace
} // namespace korvu
