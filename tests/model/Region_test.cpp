// Regions of a room's layouts: copy, paste (clipped at every edge), fill (cut, Delete) and move, in one
// layer or both, and the clipboard's text form of a region.
#include "gamedata/Region.h"

#include <gtest/gtest.h>

namespace korvu {
namespace {

// Every place numbered: BG1 (column, row) holds 100 * row + column, BG2 the same plus 5000.
WorkLayout Numbered() {
    // A column stays below 100 and BG1 tops out at 3131, so no two places of the room share a
    // value and a wrong tile in a failure tells where it came from: 5130 is BG2, column 30, row 1.
    WorkLayout layout{};
    for (int32_t row = 0; row < kQuadrantColumns; ++row)
        for (int32_t column = 0; column < kQuadrantColumns; ++column) {
            TileSlot(layout, RefOf({column, row}, kLayerBG1)) = 100 * row + column;
            TileSlot(layout, RefOf({column, row}, kLayerBG2)) = 5000 + 100 * row + column;
        }
    return layout;
}

// The layout is taken by value, so the caller's original stays intact for comparison. Edits apply
// in list order, and a later edit of the same place wins.
WorkLayout With(WorkLayout layout, const std::vector<QuadrantEdit>& edits) {
    for (const QuadrantEdit& edit : edits)
        TileSlot(layout, edit.where) = edit.tile;
    return layout;
}

int32_t At(const WorkLayout& layout, int32_t column, int32_t row, int32_t layer = kLayerBG1) {
    return TileOf(layout, RefOf({column, row}, layer));
}

TEST(Region, BetweenTwoCornersInAnyOrderInsideTheRoom) {
    // Both corners count: columns 2 to 5 make 4, rows 3 to 7 make 5.
    EXPECT_EQ(RegionBetween({5, 7}, {2, 3}), (RegionRect{{2, 3}, 4, 5}));
    EXPECT_EQ(RegionBetween({-4, 30}, {40, 31}), (RegionRect{{0, 30}, 32, 2}));
    // Columns -2 to 2 keep 0 to 2, and rows 30 to 34 keep 30 and 31; the far edge stays put when
    // the near one is clipped.
    EXPECT_EQ(ClippedToRoom({{-2, 30}, 5, 5}), (RegionRect{{0, 30}, 3, 2}));
    EXPECT_TRUE(ClippedToRoom({{32, 0}, 5, 5}).Empty());
}

TEST(Region, CopyTakesOneLayerOrBoth) {
    const WorkLayout layout = Numbered();
    const RegionTiles one = CopyRegion(layout, {{30, 1}, 2, 2}, RegionLayers::BG2);
    EXPECT_EQ(one.layers, std::vector<int32_t>{kLayerBG2});
    // Tiles run row by row, and the first index follows the order of the copied layers, so BG2
    // copied alone sits at 0.
    EXPECT_EQ(one.tiles[0], (std::vector<int32_t>{5130, 5131, 5230, 5231}));
    const RegionTiles both = CopyRegion(layout, {{30, 1}, 5, 1}, RegionLayers::Both);
    EXPECT_EQ(both.columns, 2) << "the part past the right edge is not copied";
    EXPECT_EQ(both.layers, (std::vector<int32_t>{kLayerBG1, kLayerBG2}));
    EXPECT_EQ(both.tiles[0], (std::vector<int32_t>{130, 131}));
    EXPECT_EQ(both.tiles[1], (std::vector<int32_t>{5130, 5131}));
    EXPECT_EQ(both.LargestTile(), 5131);
}

TEST(Region, PasteIsClippedAtEveryEdge) {
    const WorkLayout layout = Numbered();
    const RegionTiles block = CopyRegion(layout, {{10, 10}, 3, 3}, RegionLayers::Both);
    struct Case {
        QuadrantPos at;
        size_t placesInside; // of each layer
    };
    // At (-1, -2) only columns 0 and 1 of row 0 are hit, which gives 2 places; at (-3, 5) the
    // block ends at column -1 and gives none.
    for (const Case& c : {Case{{0, 0}, 9}, Case{{30, 30}, 4}, Case{{-1, -2}, 2}, Case{{31, -1}, 2},
                          Case{{-3, 5}, 0}, Case{{32, 32}, 0}}) {
        const std::vector<QuadrantEdit> edits = PasteEdits(block, c.at);
        EXPECT_EQ(edits.size(), 2 * c.placesInside) << c.at.column << ", " << c.at.row;
        const WorkLayout pasted = With(layout, edits);
        for (int32_t row = 0; row < 3; ++row)
            for (int32_t column = 0; column < 3; ++column) {
                const QuadrantPos pos{c.at.column + column, c.at.row + row};
                if (!IsInside(pos))
                    continue;
                // Clipping must drop source tiles, not shift the block: pasted at (-1, -2), place
                // (0, 0) gets 1211, from column 11, row 12.
                EXPECT_EQ(At(pasted, pos.column, pos.row), 100 * (10 + row) + 10 + column);
                EXPECT_EQ(At(pasted, pos.column, pos.row, kLayerBG2), 5000 + 100 * (10 + row) + 10 + column);
            }
    }
}

TEST(Region, FillAndMoveKeepToTheirLayers) {
    const WorkLayout layout = Numbered();
    const WorkLayout filled = With(layout, FillRegionEdits({{31, 31}, 4, 4}, RegionLayers::BG1, 7));
    EXPECT_EQ(At(filled, 31, 31), 7);
    EXPECT_EQ(At(filled, 30, 31), 3130);
    EXPECT_EQ(At(filled, 31, 31, kLayerBG2), 5000 + 3131) << "BG2 was not in the region";

    // Two places of BG2 moved one right, overlapping where they were: the place left behind takes tile 9.
    const WorkLayout moved =
        With(layout, MoveRegionEdits(layout, {{4, 4}, 2, 1}, RegionLayers::BG2, 1, 0, 9));
    EXPECT_EQ(At(moved, 4, 4, kLayerBG2), 9);
    // This place is both source and target, so the moved tile 5404 must win over the fill tile 9.
    EXPECT_EQ(At(moved, 5, 4, kLayerBG2), 5404);
    EXPECT_EQ(At(moved, 6, 4, kLayerBG2), 5405);
    EXPECT_EQ(At(moved, 4, 4), 404) << "BG1 stays";
    // Moved past the bottom edge: what falls outside is gone, the rest lands.
    const WorkLayout down =
        With(layout, MoveRegionEdits(layout, {{0, 30}, 1, 2}, RegionLayers::Both, 0, 1, 0));
    // Row 30 lands on row 31, while the old row 31 (3100) would go to row 32 and is lost.
    EXPECT_EQ(At(down, 0, 31), 3000);
    EXPECT_EQ(At(down, 0, 30), 0);
    EXPECT_EQ(At(down, 0, 31, kLayerBG2), 8000);
}

TEST(Region, TheClipboardFormReadsBackAndRefusesWhatItIsNot) {
    const RegionClip clip{CopyRegion(Numbered(), {{3, 4}, 3, 2}, RegionLayers::Both), 1311};
    const std::string text = EncodeRegion(clip);
    // The first line is 14 characters long with its newline at index 14, so searching from 15
    // finds the end of the second line.
    EXPECT_EQ(text.substr(0, text.find('\n', 15)), "KORVU region 1\n3 2 1311");
    const std::optional<RegionClip> back = DecodeRegion(text);
    // This must be an ASSERT, because the lines below dereference the optional.
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->tiles, clip.tiles);
    EXPECT_EQ(back->tileCount, 1311);
    // Among the refused texts are two columns with one tile, one column with two tiles, tile
    // 70000, a second line starting with the same 1, and a header with no tile line.
    for (const char* bad :
         {"", "KORVU region 2\n1 1 5\n1 3\n", "KORVU region 1\n1 1 5\n3 3\n", "KORVU region 1\n2 1 5\n1 3\n",
          "KORVU region 1\n1 1 5\n1 3 4\n", "KORVU region 1\n1 1 5\n1 70000\n",
          "KORVU region 1\n1 1 5\n1 3\n1 4\n", "KORVU region 1\n40 1 5\n", "KORVU region 1\n1 1 5\n"})
        EXPECT_FALSE(DecodeRegion(bad).has_value()) << bad;
}

} // namespace
} // namespace korvu
