// Stamps and flood fill of the room editor, and the edit records that make each of them one undo step:
// quadrant addressing, capture and painting of stamps with clipping, fills of 4-connected regions with a
// tile or a stamp pattern, and undo/redo of recorded edits.
#include "TestImages.h"
#include "gamedata/Brush.h"
#include "session/EditRecord.h"
#include "view/DocumentView.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace korvu {
namespace {

// Fixture that opens the same small image into a new document for every test. The tests draw a
// layer as text, run the brush functions on it and read the result back as text; tile numbers are
// character codes, so 'a' stands for tile 97.
class BrushTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Written once: the image writer compresses every sheet.
        static const std::vector<uint8_t> bytes = ImageFrom(SmallContent())->data;
        // The image gets its own copy of the static bytes, so what one test changes can't reach
        // the next.
        const LoadResult result = view.OpenImage(std::make_unique<TsnesROM>(bytes, "small.sfc"));
        ASSERT_TRUE(result.ok) << result.error;
    }
    // Draws `rows` (one character per quadrant, the character's code is the tile number) into the
    // top-left of `layer`; every other quadrant of the layer gets '.'.
    void DrawLayer(int32_t layer, const std::vector<std::string>& rows) {
        std::vector<QuadrantEdit> edits;
        // kQuadrantColumns bounds the rows as well, because the room is square. Every quadrant
        // gets an edit, so nothing of the opened room's own layout survives in this layer.
        for (int32_t row = 0; row < kQuadrantColumns; ++row) {
            for (int32_t column = 0; column < kQuadrantColumns; ++column) {
                char c = '.';
                // Rows may be missing or short: the column is looked up only once the row is known
                // to exist. An empty `rows` therefore clears the layer to '.'.
                if (size_t(row) < rows.size() && size_t(column) < rows[size_t(row)].size()) {
                    c = rows[size_t(row)][size_t(column)];
                }
                edits.push_back({RefOf({column, row}, layer), int32_t(c)});
            }
        }
        view.ApplyEdits(edits);
    }
    // The top-left `columns` x `rows` quadrants of `layer` as characters.
    std::vector<std::string> LayerText(int32_t layer, int32_t columns, int32_t rows) const {
        std::vector<std::string> text;
        for (int32_t row = 0; row < rows; ++row) {
            std::string line;
            for (int32_t column = 0; column < columns; ++column) {
                // Reads a tile number back as the character it was drawn with, which works for
                // tiles that fit in a char.
                line += char(view.TileAt(RefOf({column, row}, layer)));
            }
            text.push_back(line);
        }
        return text;
    }

    // The document must be declared before the view: members are initialised in this order, and
    // the view is constructed from the document.
    ImageDocument document;
    DocumentView view{document};
};

TEST(QuadrantPos, AgreesWithTheSessionsQuadrantAtEveryPixel) {
    // Both loops start at -1 and may run up to kRoomPixels, so positions off the room are compared
    // too: there the two functions must agree on whether there is a quadrant at all.
    for (int32_t y = -1; y <= kRoomPixels; y += 5) {
        for (int32_t x = -1; x <= kRoomPixels; x += 3) {
            const std::optional<QuadrantRef> expected = QuadrantAt(x, y, kLayerBG2);
            const std::optional<QuadrantPos> pos = QuadrantPosAt(x, y);
            ASSERT_EQ(pos.has_value(), expected.has_value()) << x << "," << y;
            if (pos) {
                ASSERT_EQ(RefOf(*pos, kLayerBG2), *expected) << x << "," << y;
                ASSERT_EQ(PosOf(*expected), *pos) << x << "," << y;
            }
        }
    }
    struct Case {
        int32_t x, y;
        QuadrantRef ref;
    };
    // Pixel (48, 20) is in column 48 / 16 = 3, row 20 / 16 = 1. Cells are two quadrants wide and
    // high, 16 to a row, so that is cell 0 * 16 + 1 = 1 and quadrant 1 * 2 + 1 = 3.
    for (const Case& c : {Case{0, 0, {1, 0, 0}}, Case{511, 511, {1, 255, 3}}, Case{48, 20, {1, 1, 3}}}) {
        EXPECT_EQ(RefOf(*QuadrantPosAt(c.x, c.y), kLayerBG1), c.ref) << c.x << "," << c.y;
    }
}

TEST(QuadrantPos, PixelsOutsideTheRoomRoundDownToColumnsBeyondIt) {
    struct Case {
        int32_t x, y;
        QuadrantPos pos;
    };
    // Plain integer division would round -1 / 16 to 0 and merge the column left of the room with
    // column 0. Rounding down gives -1 for pixel -1 and -2 for pixel -17.
    for (const Case& c : {Case{0, 0, {0, 0}}, Case{-1, -16, {-1, -1}}, Case{-17, 15, {-2, 0}},
                          Case{512, 530, {32, 33}}, Case{48, 20, {3, 1}}}) {
        EXPECT_EQ(QuadrantPosOfPixel(c.x, c.y), c.pos) << c.x << "," << c.y;
    }
}

// A stroke's line between two mouse events: gap-free (each step one column, row or both), both ends
// included, the same places whichever way it is drawn.
TEST(QuadrantLine, StepsOneQuadrantAtATimeFromEndToEnd) {
    struct Case {
        QuadrantPos from, to;
        std::vector<QuadrantPos> line; // empty: only the properties are checked
    };
    // From {0, 0} to {4, 2} the row rises by half a quadrant per column, and halves go up: column
    // 1 is at 0.5 and takes row 1, column 3 is at 1.5 and takes row 2.
    const std::vector<Case> cases = {
        {{4, 4}, {4, 4}, {{4, 4}}},
        {{2, 5}, {6, 5}, {{2, 5}, {3, 5}, {4, 5}, {5, 5}, {6, 5}}},
        {{1, 7}, {1, 4}, {{1, 7}, {1, 6}, {1, 5}, {1, 4}}},
        {{0, 0}, {3, 3}, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        {{0, 0}, {4, 2}, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
        {{-3, 2}, {2, -1}, {}},
        {{31, 0}, {0, 31}, {}},
        {{5, 30}, {40, 2}, {}},
    };
    for (const Case& c : cases) {
        const std::vector<QuadrantPos> line = QuadrantLine(c.from, c.to);
        if (!c.line.empty()) {
            EXPECT_EQ(line, c.line);
        }
        // Stops the test here on an empty line, since front() and back() below need an element.
        ASSERT_FALSE(line.empty());
        EXPECT_EQ(line.front(), c.from);
        EXPECT_EQ(line.back(), c.to);
        // The longer of the two distances sets the length: {0, 0} to {4, 2} gives max(4, 2) + 1 =
        // 5 places.
        EXPECT_EQ(
            line.size(),
            size_t(std::max(std::abs(c.to.column - c.from.column), std::abs(c.to.row - c.from.row)) + 1));
        // Together with the exact length this also rules out repeated places: covering n - 1
        // columns or rows in n - 1 steps of at most one leaves no step to spare.
        for (size_t i = 1; i < line.size(); ++i) {
            EXPECT_LE(std::abs(line[i].column - line[i - 1].column), 1);
            EXPECT_LE(std::abs(line[i].row - line[i - 1].row), 1);
        }
        std::vector<QuadrantPos> back = QuadrantLine(c.to, c.from);
        std::reverse(back.begin(), back.end());
        EXPECT_EQ(back.size(), line.size());
    }
}

TEST(Stamp, TileAtRepeatsTheStampInBothDirections) {
    // Tiles are stored row by row, so column 2, row 1 is index 1 * 3 + 2 = 5, tile 6. Column -1
    // has to wrap to column 2, which the % operator alone doesn't do, as -1 % 3 is -1 in C++.
    const Stamp stamp{3, 2, {1, 2, 3, 4, 5, 6}};
    EXPECT_EQ(stamp.TileAt(0, 0), 1);
    EXPECT_EQ(stamp.TileAt(2, 1), 6);
    EXPECT_EQ(stamp.TileAt(3, 0), 1);
    EXPECT_EQ(stamp.TileAt(-1, 0), 3);
    EXPECT_EQ(stamp.TileAt(-1, -1), 6);
    EXPECT_EQ(Stamp::OneTile(9).TileAt(-5, 7), 9);
    EXPECT_EQ(Stamp{}.TileAt(0, 0), 0); // an empty stamp has nothing to give
}

TEST_F(BrushTest, CaptureTakesTheRectangleRowByRowWhicheverCornersAreGiven) {
    DrawLayer(kLayerBG2, {"abcd", "efgh", "ijkl"});
    // Fills the other layer with 'z', so a capture from the wrong layer can't match.
    DrawLayer(kLayerBG1, {"zzzz", "zzzz", "zzzz"});
    const Stamp expected{3, 2, {'f', 'g', 'h', 'j', 'k', 'l'}};
    EXPECT_EQ(CaptureStamp(view.Room().layout, kLayerBG2, {1, 1}, {3, 2}), expected);
    EXPECT_EQ(CaptureStamp(view.Room().layout, kLayerBG2, {3, 2}, {1, 1}), expected);
    EXPECT_EQ(CaptureStamp(view.Room().layout, kLayerBG2, {1, 2}, {3, 1}), expected);
    EXPECT_EQ(CaptureStamp(view.Room().layout, kLayerBG2, {2, 2}, {2, 2}), Stamp::OneTile('k'));
    // Corners past the room are brought to its edge.
    const Stamp whole = CaptureStamp(view.Room().layout, kLayerBG2, {-4, -9}, {40, 99});
    // {-4, -9} becomes {0, 0} and {40, 99} becomes {31, 31}, which makes the stamp the whole room,
    // 32 by 32.
    EXPECT_EQ(whole.columns, kQuadrantColumns);
    EXPECT_EQ(whole.rows, kQuadrantColumns);
    EXPECT_EQ(whole.tiles.front(), 'a');
    EXPECT_EQ(whole.tiles.back(), '.');
}

TEST_F(BrushTest, StampPaintsFromItsTopLeftAndIsClippedAtTheRoomsEdges) {
    const Stamp stamp{2, 2, {'1', '2', '3', '4'}};
    struct Case {
        QuadrantPos topLeft;
        size_t edits;
    };
    // At column 31 only the stamp's left column is inside the room, which leaves two of the four
    // edits; in the corner {31, 31} just the '1' is left.
    for (const Case& c : {Case{{0, 0}, 4}, Case{{31, 5}, 2}, Case{{4, 31}, 2}, Case{{31, 31}, 1}}) {
        const std::vector<QuadrantEdit> edits = StampEdits(stamp, kLayerBG1, c.topLeft);
        ASSERT_EQ(edits.size(), c.edits) << c.topLeft.column << "," << c.topLeft.row;
        EXPECT_EQ(edits.front(), (QuadrantEdit{RefOf(c.topLeft, kLayerBG1), '1'}));
    }
    DrawLayer(kLayerBG1, {});
    view.ApplyEdits(StampEdits(stamp, kLayerBG1, {1, 1}));
    EXPECT_EQ(LayerText(kLayerBG1, 4, 4), (std::vector<std::string>{"....", ".12.", ".34.", "...."}));
    // Capturing the painted rectangle must give the same stamp back, which ties the tile order of
    // CaptureStamp to that of StampEdits.
    EXPECT_EQ(CaptureStamp(view.Room().layout, kLayerBG1, {1, 1}, {2, 2}), stamp);
}

struct FillCase {
    // Becomes part of the test's name, so it has to be unique in the suite and made of letters and
    // digits.
    const char* name;
    std::vector<std::string> before;
    QuadrantPos start;
    Stamp brush;
    // May cover a larger or smaller area than `before`; the comparison uses this drawing's own
    // width and height.
    std::vector<std::string> after;
};

class FillTest : public BrushTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FillTest, ReplacesTheConnectedRegionOfEqualTiles) {
    const FillCase& c = GetParam();
    // The rest of the layer holds 'x', unconnected to the drawn area only where the drawing walls it off.
    std::vector<std::string> rows = c.before;
    // Padding to the full 32 by 32 room controls what lies around the drawing. A region of 'x'
    // runs on into the padding, as in RegionReachesTheRoomEdges, while a region of 'a' ends there.
    for (std::string& row : rows) {
        row.resize(size_t(kQuadrantColumns), 'x');
    }
    rows.resize(size_t(kQuadrantColumns), std::string(size_t(kQuadrantColumns), 'x'));
    DrawLayer(kLayerBG2, rows);
    DrawLayer(kLayerBG1, {}); // the other layer is never looked at
    const WorkLayout before = view.Room().layout;
    const std::vector<QuadrantEdit> edits = FillEdits(view.Room().layout, kLayerBG2, c.start, c.brush);
    std::set<std::tuple<int32_t, int32_t, int32_t>> distinct;
    for (const QuadrantEdit& edit : edits) {
        // insert() reports false in `second` when the quadrant is already in the set, so a fill
        // that visits a quadrant twice fails here.
        EXPECT_TRUE(distinct.insert({edit.where.layer, edit.where.cell, edit.where.quadrant}).second)
            << "a quadrant is edited twice";
        // Has to run before ApplyEdits below, while the view still holds the old tiles.
        EXPECT_NE(view.TileAt(edit.where), edit.tile) << "an edit that changes nothing";
    }
    view.ApplyEdits(edits);
    const int32_t width = int32_t(c.after.front().size());
    EXPECT_EQ(LayerText(kLayerBG2, width, int32_t(c.after.size())), c.after);
    // layout[0] is kLayerBG1, whose layer number is 1; a fill of BG2 must leave it as it was.
    EXPECT_EQ(view.Room().layout[0], before[0]);
}

// In the aligned pattern the fill starts at column 2, which takes '1'; column 1 is offset -1 and
// wraps to '2', so the row reads 2121. In the last case the pattern gives a, b, a over three 'a'
// tiles: just the middle one needs an edit, yet the fill must pass through the unchanged ones to
// cover the region.
INSTANTIATE_TEST_SUITE_P(
    Brush, FillTest,
    ::testing::Values(
        FillCase{"EnclosedRegion",
                 {"#####", "#aa##", "#a#a#", "#####"},
                 {1, 1},
                 Stamp::OneTile('o'),
                 {"#####", "#oo##", "#o#a#", "#####"}},
        FillCase{"DiagonalIsNotConnected", {"a#", "#a"}, {0, 0}, Stamp::OneTile('o'), {"o#", "#a"}},
        FillCase{"RegionReachesTheRoomEdges", {"x#"}, {0, 0}, Stamp::OneTile('o'), {"o#", "oo"}},
        FillCase{"SameTileChangesNothing", {"##", "#a"}, {1, 1}, Stamp::OneTile('a'), {"##", "#a"}},
        FillCase{"StampPatternIsAlignedToTheStart",
                 {"######", "#aaaa#", "#aaaa#", "######"},
                 {2, 1},
                 Stamp{2, 1, {'1', '2'}},
                 {"######", "#2121#", "#2121#", "######"}},
        FillCase{"PatternTileEqualToTheRegionStaysAndTheRegionIsStillWhole",
                 {"#####", "#aaa#", "#####"},
                 {1, 1},
                 Stamp{2, 1, {'a', 'b'}},
                 {"#####", "#aba#", "#####"}}),
    [](const ::testing::TestParamInfo<FillCase>& info) { return std::string(info.param.name); });

TEST_F(BrushTest, FillOutsideTheRoomDoesNothing) {
    // Column 32 is the first one past the right edge, and row -1 in the next check is the one just
    // above the room.
    EXPECT_TRUE(FillEdits(view.Room().layout, kLayerBG1, {32, 0}, Stamp::OneTile(1)).empty());
    EXPECT_TRUE(FillEdits(view.Room().layout, kLayerBG1, {0, -1}, Stamp::OneTile(1)).empty());
}

TEST_F(BrushTest, RecordedEditsUndoAndRedoAsOneStep) {
    DrawLayer(kLayerBG1, {"abc"});
    const WorkLayout original = view.Room().layout;

    // A stroke: three changes, the second one painting over the first quadrant again, one a no-op.
    EditRecord stroke;
    const std::vector<QuadrantEdit> first = {{RefOf({0, 0}, 1), 'X'}, {RefOf({1, 0}, 1), 'Y'}};
    const std::vector<QuadrantEdit> second = {{RefOf({0, 0}, 1), 'Z'}};
    const std::vector<QuadrantEdit> unchanged = {{RefOf({2, 0}, 1), 'c'}};
    // ApplyRecorded changes the room and returns the record of it, so the second call sees the 'X'
    // left by the first.
    stroke.Append(ApplyRecorded(view.Document(), view.RoomNumber(), first));
    stroke.Append(ApplyRecorded(view.Document(), view.RoomNumber(), second));
    stroke.Append(ApplyRecorded(view.Document(), view.RoomNumber(), unchanged));
    const WorkLayout painted = view.Room().layout;
    EXPECT_EQ(LayerText(kLayerBG1, 3, 1), (std::vector<std::string>{"ZYc"}));
    // Two entries come from `first` and one from `second`; the no-op adds none. Painting over a
    // quadrant keeps both of its entries, so redo has to end on 'Z', not 'X'.
    EXPECT_EQ(stroke.redo.size(), 3u);

    // Quadrant {0, 0} was recorded twice, as 'a' to 'X' and 'X' to 'Z'. Undo must end on 'a', the
    // tile before the whole stroke. The second undo below shows that a record can be used again.
    view.ApplyEdits(stroke.undo);
    EXPECT_EQ(view.Room().layout, original);
    view.ApplyEdits(stroke.redo);
    EXPECT_EQ(view.Room().layout, painted);
    view.ApplyEdits(stroke.undo);
    EXPECT_EQ(view.Room().layout, original);

    EXPECT_TRUE(ApplyRecorded(view.Document(), view.RoomNumber(), unchanged).Empty());
}

TEST_F(BrushTest, RecordOfACopyRoomUndoesAndRedoesIt) {
    const WorkLayout original = view.Room().layout;
    // CopyRoom has already changed the room when the record is made, so RecordOfApplied builds
    // undo and redo from the returned change instead of applying anything.
    const EditRecord copy =
        RecordOfApplied(view.Document(), view.RoomNumber(), *view.CopyRoom(kSmallLayoutRoom));
    const WorkLayout copied = view.Room().layout;
    // If both rooms had the same layout, the undo and redo checks below would pass without testing
    // anything.
    ASSERT_NE(copied, original);
    EXPECT_EQ(copied, view.Data().ExpandLayout(kSmallLayoutRoom));
    view.ApplyEdits(copy.undo);
    EXPECT_EQ(view.Room().layout, original);
    view.ApplyEdits(copy.redo);
    EXPECT_EQ(view.Room().layout, copied);
}

} // namespace
} // namespace korvu
