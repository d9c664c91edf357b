#include "RenderFixture.h"
#include "render/TilePicker.h"

#include <gtest/gtest.h>

#include <vector>

namespace korvu::test {
namespace {

constexpr TColor32 kBlack = 0x00000000;
constexpr TColor32 kWhite = 0x00FFFFFF;
constexpr TColor32 kMagenta = 0x00FF00FF;

// 16x16 tile i is solid in a colour of its own among its neighbours: palette i % 8, value i / 8 % 7 + 1.
TColor32 TileColour(int32_t index) {
    return PaletteColour(index % 8, index / 8 % 7 + 1);
}

class TilePickerTest : public testing::Test, public RenderFixture {
protected:
    TilePickerTest() {
        for (int value = 1; value <= 7; ++value) {
            Tile8(room.graphics.sheetSlots[0], value) = SolidTile(uint8_t(value));
        }
        fullTable.resize(size_t(offsets::kTiles16MaxCount));
        for (int32_t i = 0; i < offsets::kTiles16MaxCount; ++i) {
            fullTable[size_t(i)].tileWords.fill(Word(i / 8 % 7 + 1, 0, i % 8));
        }
        romData.tiles16 = fullTable;
    }

    // The picker of a table that holds the first `tile16Count` tiles of the full one.
    void Show(int32_t tile16Count, int32_t page, int32_t selectedTile = -1, GridMode grid = GridMode::None) {
        romData.tiles16.assign(fullTable.begin(), fullTable.begin() + tile16Count);
        picture = RenderTilePicker(romData, room.graphics, PickerChoice{selectedTile, page}, grid);
    }

    std::vector<Ttile16x16> fullTable; // kTiles16MaxCount tiles
    QImage picture;
};

struct PageCase {
    int32_t tile16Count, page;
    int drawnPlaces; // places 0..drawnPlaces-1 hold tiles, the rest stay black
};

TEST_F(TilePickerTest, PagesShowTheirTilesInRowsOfFourteenUpToTheTileCount) {
    const std::vector<PageCase> cases = {
        {1311, 0, 532}, {1311, 1, 532}, {1311, 2, 247}, // 17 full rows and 9 tiles of the 18th
        {1311, 3, 0},   {0, 0, 0},      {600, 1, 68},   {533, 0, 532},
    };
    for (const PageCase& c : cases) {
        Show(c.tile16Count, c.page);
        EXPECT_EQ(picture.size(), QSize(224, 608));
        EXPECT_EQ(picture.format(), QImage::Format_ARGB32);
        for (int place = 0; place < 532; ++place) {
            const int x = place % 14 * 16, y = place / 14 * 16;
            const TColor32 expected = place < c.drawnPlaces ? TileColour(c.page * 532 + place) : kBlack;
            ASSERT_EQ(PixelAt(picture, x, y), expected)
                << "count " << c.tile16Count << " page " << c.page << " place " << place;
            ASSERT_EQ(PixelAt(picture, x + 15, y + 15), expected)
                << "count " << c.tile16Count << " page " << c.page << " place " << place;
        }
    }
}

TEST_F(TilePickerTest, DrawTilePageDrawsNothingForAnEmptyRangeAndStopsAtTheEnd) {
    ASSERT_EQ(romData.Tile16Count(), 1311);
    QImage bitmap = NewBitmap(224, 608);
    DrawTilePage(bitmap, romData, room.graphics, 10, 10);
    DrawTilePage(bitmap, romData, room.graphics, 10, 3);
    EXPECT_EQ(CountPixels(bitmap, kBlack), 224 * 608);
    DrawTilePage(bitmap, romData, room.graphics, 100, 103);
    EXPECT_EQ(CountPixels(bitmap, kBlack), 224 * 608 - 3 * 256);
    EXPECT_EQ(PixelAt(bitmap, 32, 0), TileColour(102));
}

struct FrameCase {
    int32_t selectedTile, page;
    int x, y;  // the frame's top-left corner
    int count; // magenta pixels inside the picture; 0 when the tile is not on the page
};

TEST_F(TilePickerTest, SelectionFrameStandsRoundTheSelectedPlaceWhenItIsOnThePage) {
    const std::vector<FrameCase> cases = {
        {0, 0, 0, 0, 63},       {13, 0, 208, 0, 47}, // right side at x = 224 is outside
        {531, 0, 208, 592, 31},                      // right and bottom sides outside
        {600, 1, 192, 64, 63},  {600, 0, 0, 0, 0},
        {600, 2, 0, 0, 0},      {531, 1, 0, 0, 0}, // 531 would put a side on x = 0 of page 1
        {1600, 3, 64, 0, 63},                      // no tile there, the frame all the same
    };
    for (const FrameCase& c : cases) {
        Show(1311, c.page, c.selectedTile);
        EXPECT_EQ(CountPixels(picture, kMagenta), c.count) << c.selectedTile << " on page " << c.page;
        if (c.count == 0) {
            continue;
        }
        EXPECT_EQ(PixelAt(picture, c.x, c.y), kMagenta);
        EXPECT_EQ(PixelAt(picture, c.x, c.y + 15), kMagenta);
        EXPECT_EQ(PixelAt(picture, c.x + 15, c.y), kMagenta);
        EXPECT_NE(PixelAt(picture, c.x + 1, c.y + 1), kMagenta);
        if (c.y + 16 < 608) {
            EXPECT_EQ(PixelAt(picture, c.x + 15, c.y + 16), kMagenta);
        }
        if (c.x + 16 < 224) {
            EXPECT_EQ(PixelAt(picture, c.x + 16, c.y), kMagenta);
            if (c.y + 16 < 608) {
                EXPECT_NE(PixelAt(picture, c.x + 16, c.y + 16), kMagenta); // the corner left undrawn
            }
        }
    }
    Show(0, 0, 0);
    EXPECT_EQ(CountPixels(picture, kMagenta) + CountPixels(picture, kBlack), 224 * 608);
}

struct GridCase {
    GridMode mode;
    std::vector<std::pair<int, int>> white, notWhite;
    int count;
};

TEST_F(TilePickerTest, GridLinesLieOverTheTilesAndTheFrameOverTheGrid) {
    const std::vector<GridCase> cases = {
        {GridMode::Cells32,
         {{192, 600}, {0, 601}, {100, 576}},
         {{208, 601}, {100, 592}},
         7 * 608 + 19 * 224 - 7 * 19},
        {GridMode::Quadrants16,
         {{208, 601}, {100, 592}, {0, 0}},
         {{209, 601}},
         14 * 608 + 38 * 224 - 14 * 38},
        {GridMode::None, {}, {{0, 0}}, 0},
    };
    for (const GridCase& c : cases) {
        Show(1311, 2, -1, c.mode); // grid lines run over the empty part of the last page too
        EXPECT_EQ(CountPixels(picture, kWhite), c.count) << "mode " << NumberOf(c.mode);
        for (const auto& [x, y] : c.white) {
            EXPECT_EQ(PixelAt(picture, x, y), kWhite)
                << "mode " << NumberOf(c.mode) << " at " << x << "," << y;
        }
        for (const auto& [x, y] : c.notWhite) {
            EXPECT_NE(PixelAt(picture, x, y), kWhite)
                << "mode " << NumberOf(c.mode) << " at " << x << "," << y;
        }
    }
    Show(1311, 0, 0, GridMode::Quadrants16);
    EXPECT_EQ(PixelAt(picture, 0, 0), kMagenta);
    EXPECT_EQ(PixelAt(picture, 16, 5), kMagenta);
    EXPECT_EQ(PixelAt(picture, 5, 16), kMagenta);
    EXPECT_EQ(PixelAt(picture, 32, 5), kWhite);
}

} // namespace
} // namespace korvu::test
