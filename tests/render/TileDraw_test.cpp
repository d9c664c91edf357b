/*
 * Checks, pixel by pixel, where 8x8 tiles, tile words, 16x16 tiles and doors land in a bitmap and
 * in which colours. The fixture picks one tile loop before a test and puts the former choice back
 * afterwards, because the selection outlives the test object. Tests that draw prepare tile data in
 * the fixture, draw through a temporary painter, and read the bitmap only after that statement has
 * ended, when the queued tiles have been drawn. Several compare the result with a copy taken
 * before drawing, so a stray pixel counts as much as a missing one. The last test leaves the
 * painter aside and follows raw pixels through Opaque and a PNG.
 */
#include "RenderFixture.h"
#include "render/TileBlit.h"
#include "render/TileDraw.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace korvu::test {
namespace {

// Non-zero in every byte, so a pixel wrongly overwritten with 0 differs from one left alone.
constexpr TColor32 kOldColour = 0x12345678; // what a test bitmap holds before drawing

// Every case runs with each loop that draws whole tiles (see SelectTileKernel) this processor has.
class TileDrawTest : public testing::TestWithParam<TileKernel>, public RenderFixture {
protected:
    // GTEST_SKIP returns from here and keeps the test body from running, so a loop the processor
    // cannot execute is not selected.
    void SetUp() override {
        if (!TileKernelSupported(GetParam())) {
            GTEST_SKIP() << "this processor lacks the instructions of this loop";
        }
        // The call hands back the loop selected until now, which TearDown needs to undo the
        // change.
        previous = SelectTileKernel(GetParam());
    }
    void TearDown() override { SelectTileKernel(previous); }

    // The painter every drawing of tiles goes through, with the room's graphics; it draws what is queued
    // when the statement that made it ends.
    TilePainter Painter(QImage& bitmap) { return TilePainter(bitmap, romData, room.graphics); }
    // The eight colours of one of the room's palettes (0-7).
    const TColor32* Palette(int palette) const {
        // Points into the fixture's own palette array, at entry palette * kPaletteColours, so
        // nothing is copied and the pointer is good only while the fixture lives.
        return &room.graphics.palette[size_t(palette) * kPaletteColours];
    }

private:
    // TearDown also runs after a skipped SetUp, which has not stored anything here; the initial
    // value then makes it select the plain loop.
    TileKernel previous = TileKernel::Plain;
};

INSTANTIATE_TEST_SUITE_P(Kernels, TileDrawTest, testing::Values(TileKernel::Plain, TileKernel::Avx2),
                         [](const testing::TestParamInfo<TileKernel>& info) {
                             // These names become the test name suffixes and must be unique within
                             // the suite, so a further kernel in the value list needs a name of
                             // its own here.
                             return info.param == TileKernel::Plain ? "Plain" : "Avx2";
                         });

TEST_P(TileDrawTest, NewBitmapIsBlackArgb32OfTheGivenSize) {
    // Width and height differ so that swapping them would show.
    const QImage bitmap = NewBitmap(224, 608);
    EXPECT_EQ(bitmap.format(), QImage::Format_ARGB32);
    EXPECT_EQ(bitmap.size(), QSize(224, 608));
    EXPECT_EQ(CountPixels(bitmap, 0), 224 * 608);
}

TEST_P(TileDrawTest, ValueZeroIsTransparentAndTheSecondPaletteReplacesOnlyDrawnPixels) {
    QImage bitmap = Filled(16, 16, kOldColour);
    // The painter keeps a pointer to the tile until it draws: the tile outlives the statement.
    const Ttile8x8 blank = SolidTile(0);
    Painter(bitmap).Tile8At(blank, Palette(2), false, false, 4, 4);
    // All 16 * 16 pixels keep the old colour: a tile of zeros leaves no trace.
    EXPECT_EQ(CountPixels(bitmap, kOldColour), 256);

    Ttile8x8 pattern; // values 0-7 along the diagonals: every eighth pixel is 0
    for (int i = 0; i < 64; ++i) {
        // Column plus row, modulo 8: column 3 of row 5 gives 0, column 4 of row 5 gives 1.
        pattern.pixels[size_t(i)] = uint8_t((i % 8 + i / 8) % 8);
    }
    Painter(bitmap).Tile8At(pattern, Palette(2), false, false, 4, 4);
    // Same tile at the same place in another palette: non-zero values must now show palette 5,
    // while zeros must show the old colour through both drawings.
    Painter(bitmap).Tile8At(pattern, Palette(5), false, false, 4, 4);
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c) {
            const int value = (c + r) % 8;
            EXPECT_EQ(PixelAt(bitmap, 4 + c, 4 + r), value == 0 ? kOldColour : PaletteColour(5, value))
                << "column " << c << " row " << r;
        }
    }
}

struct FlipCase {
    uint32_t hFlip, vFlip;
    int column, row; // the tile's only non-zero pixel
    int expectedX, expectedY;
};

TEST_P(TileDrawTest, FlipsMirrorColumnsRowsOrBoth) {
    // The callers pass the masked tile-word bits as they are, so any non-zero value flips.
    const std::vector<FlipCase> cases = {
        {0, 0, 0, 0, 10, 20},           {0x4000, 0, 0, 0, 17, 20},      {0, 0x8000, 0, 0, 10, 27},
        {0x4000, 0x8000, 0, 0, 17, 27}, {0, 0, 1, 2, 11, 22},           {1, 0, 1, 2, 16, 22},
        {0, 1, 1, 2, 11, 25},           {0x4000, 0x8000, 1, 2, 16, 25},
    };
    for (const FlipCase& c : cases) {
        const QImage before = NewBitmap(32, 32);
        QImage bitmap = before;
        const Ttile8x8 tile = SinglePixelTile(c.column, c.row, 3);
        // Worked case: pixel (1, 2) with both flips, drawn at (10, 20), lands at x = 10 + 7 - 1 =
        // 16 and y = 20 + 7 - 2 = 25.
        Painter(bitmap).Tile8At(tile, Palette(6), c.hFlip != 0, c.vFlip != 0, 10, 20);
        const Changes changes = ChangesBetween(before, bitmap);
        EXPECT_EQ(changes.count, 1) << "flips " << c.hFlip << "," << c.vFlip;
        EXPECT_EQ(PixelAt(bitmap, c.expectedX, c.expectedY), PaletteColour(6, 3))
            << "flips " << c.hFlip << "," << c.vFlip << " source " << c.column << "," << c.row;
    }
}

struct ClipCase {
    const char* edge;
    int x, y;
    QRect expected; // empty when the tile lies wholly outside
};

TEST_P(TileDrawTest, PixelsOutsideTheBitmapAreDiscardedAtEveryEdgeNeverWrapped) {
    // The bitmap is 24 wide and 16 high. At x = 20 columns 20-23 remain, 4 of 8; at x = -5 the
    // first five columns are lost and 3 remain.
    const std::vector<ClipCase> cases = {
        {"right", 20, 4, QRect(20, 4, 4, 8)},
        {"left", -5, 4, QRect(0, 4, 3, 8)},
        {"bottom", 4, 14, QRect(4, 14, 8, 2)},
        {"top", 4, -6, QRect(4, 0, 8, 2)},
        {"top-left", -3, -3, QRect(0, 0, 5, 5)},
        {"bottom-right", 22, 14, QRect(22, 14, 2, 2)},
        {"beyond right", 24, 4, QRect()},
        {"beyond left", -8, 4, QRect()},
        {"below", 4, 16, QRect()},
        {"above", 4, -8, QRect()},
        {"far away", -100000, 100000, QRect()},
    };
    for (const ClipCase& c : cases) {
        const QImage before = Filled(24, 16, kOldColour);
        QImage bitmap = before;
        const Ttile8x8 solid = SolidTile(1);
        Painter(bitmap).Tile8At(solid, Palette(1), false, false, c.x, c.y);
        const Changes changes = ChangesBetween(before, bitmap);
        EXPECT_EQ(changes.bounds, c.expected) << c.edge;
        // An empty QRect has width and height 0, so the cases wholly outside expect no changed
        // pixel at all.
        EXPECT_EQ(changes.count, c.expected.width() * c.expected.height()) << c.edge;
    }
}

TEST_P(TileDrawTest, ClippedFlippedTileKeepsTheMirroredColumns) {
    // Mirrored at x = -4: picture columns 0-3 show tile places 4-7, that is source columns 3-0.
    Ttile8x8 columns;
    for (int i = 0; i < 64; ++i) {
        // Each row holds 0-7, so a pixel's value names its source column.
        columns.pixels[size_t(i)] = uint8_t(i % 8);
    }
    QImage bitmap = NewBitmap(8, 8);
    Painter(bitmap).Tile8At(columns, Palette(1), true, false, -4, 0);
    for (int x = 0; x < 4; ++x) {
        const int value = 3 - x;
        // At x = 3 the source column is 0, which is transparent, so the black background stays.
        EXPECT_EQ(PixelAt(bitmap, x, 5), value == 0 ? 0 : PaletteColour(1, value)) << x;
    }
    // Picture column 4 would be tile place 8, one past the tile's last column.
    EXPECT_EQ(PixelAt(bitmap, 4, 5), 0u);
}

struct WordCase {
    // As the cases show, bits 0-5 give the tile, 6-8 the slot, 10-12 the palette, 14 the
    // left-right flip and 15 the upside-down flip. 0x4D28 has 0x28 in the low six bits, 4 in the
    // next three, 3 as palette, and bit 14 set.
    int32_t word;
    int slot, tile, palette;
    int expectedX, expectedY; // where the tile's pixel (0, 0) lands, drawn at (8, 8)
};

TEST_P(TileDrawTest, TileWordGoesThroughItsSheetSlotWithPaletteAndFlips) {
    // Slots from 2 up hold a sheet number other than their own index, so using the slot itself as
    // the sheet would miss the marked tile: slot 4 must lead to sheet 14.
    room.graphics.sheetSlots = {0, 1, 16, 7, 14, 35, 28, 15};
    const std::vector<WordCase> cases = {
        {0x4D28, 4, 0x28, 3, 15, 8}, // mirrored left to right
        {0x887D, 1, 0x3D, 2, 8, 15}, // upside down
        {0x6F28, 4, 0x28, 3, 15, 8}, // bits 9 and 13 are ignored
        {0xC1FF, 7, 0x3F, 0, 15, 15}, {0x1C40, 1, 0x00, 7, 8, 8},
    };
    for (const WordCase& c : cases) {
        // Every tile marks its pixel (0, 0) with value 2; only the named one with 6.
        romData.tiles8.assign(size_t(kTiles8Count), SinglePixelTile(0, 0, 2));
        // Must follow the refill above, which also wipes the mark left by the case before.
        Tile8(room.graphics.sheetSlots[size_t(c.slot)], c.tile) = SinglePixelTile(0, 0, 6);
        const QImage before = NewBitmap(24, 24);
        QImage bitmap = before;
        Painter(bitmap).TileWordAt(uint32_t(c.word), 8, 8);
        EXPECT_EQ(ChangesBetween(before, bitmap).count, 1) << std::hex << c.word;
        EXPECT_EQ(PixelAt(bitmap, c.expectedX, c.expectedY), PaletteColour(c.palette, 6))
            << std::hex << c.word;
    }
}

TEST_P(TileDrawTest, TileWordOfASheetThatIsNotLoadedDrawsNothing) {
    // With every tile solid, reading any tile by mistake would colour the bitmap.
    FillAllTiles(1);
    for (const uint8_t sheet : {uint8_t(44), uint8_t(92), uint8_t(255)}) {
        room.graphics.sheetSlots[3] = sheet;
        QImage bitmap = NewBitmap(16, 16);
        Painter(bitmap).TileWordAt(uint32_t(Word(5, 3, 1)), 0, 0);
        EXPECT_EQ(CountPixels(bitmap, 0), 256) << int(sheet);
    }
    romData.tiles8.clear(); // nothing loaded at all
    // Sheet 0 is the lowest number there is, so here only the empty tile table can stop the
    // drawing.
    room.graphics.sheetSlots[3] = 0;
    QImage bitmap = NewBitmap(16, 16);
    Painter(bitmap).TileWordAt(uint32_t(Word(5, 3, 1)), 0, 0);
    EXPECT_EQ(CountPixels(bitmap, 0), 256);
}

TEST_P(TileDrawTest, Tile16PlacesItsFourWordsInQuadrantOrder) {
    // One solid tile serves all four quadrants, so the palette alone tells which word was drawn
    // where.
    Tile8(room.graphics.sheetSlots[0], 1) = SolidTile(7);
    const Ttile16x16 tile(Word(1, 0, 1), Word(1, 0, 2), Word(1, 0, 3), Word(1, 0, 4));
    const QImage before = NewBitmap(64, 64);
    QImage bitmap = before;
    Painter(bitmap).Tile16At(tile, 16, 32);
    const Changes changes = ChangesBetween(before, bitmap);
    EXPECT_EQ(changes.bounds, QRect(16, 32, 16, 16));
    EXPECT_EQ(changes.count, 256);
    EXPECT_EQ(PixelAt(bitmap, 16, 32), PaletteColour(1, 7));
    EXPECT_EQ(PixelAt(bitmap, 24, 32), PaletteColour(2, 7));
    EXPECT_EQ(PixelAt(bitmap, 16, 40), PaletteColour(3, 7));
    // The last pixel of the fourth quadrant, which also pins the far corner of the 16x16 area.
    EXPECT_EQ(PixelAt(bitmap, 31, 47), PaletteColour(4, 7));
}

struct DoorShapeCase {
    int direction, x, y;
    QRect expected;
    std::array<std::pair<int, int>, 12> cells; // (column, row) of tile words 1-12
};

TEST_P(TileDrawTest, DoorWordsFillColumnByColumnInTheShapeOfTheirWall) {
    // Word k names tile k, solid ((k - 1) % 7) + 1, in palette k % 8: twelve different colours.
    Tdoor door;
    for (int k = 1; k <= 12; ++k) {
        // Words 1 and 9 share palette 1 but get values 1 and 2, which keeps their colours apart.
        Tile8(room.graphics.sheetSlots[0], k) = SolidTile(uint8_t((k - 1) % 7 + 1));
        door.tileWords[size_t(k - 1)] = Word(k, 0, k % 8);
    }
    // Doors in directions 0 and 1 are four columns of three tiles, so word 4 starts the second
    // column.
    const std::array<std::pair<int, int>, 12> across = {
        {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}, {2, 0}, {2, 1}, {2, 2}, {3, 0}, {3, 1}, {3, 2}}};
    // Directions 2 and 3 have three columns of four tiles, so here word 5 starts the second
    // column.
    const std::array<std::pair<int, int>, 12> along = {
        {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 0}, {1, 1}, {1, 2}, {1, 3}, {2, 0}, {2, 1}, {2, 2}, {2, 3}}};
    const std::vector<DoorShapeCase> cases = {
        {0, 112, 32, QRect(112, 32, 32, 24), across},
        {1, 112, 216, QRect(112, 216, 32, 24), across},
        {2, 16, 124, QRect(16, 124, 24, 32), along},
        {3, 472, 124, QRect(472, 124, 24, 32), along},
    };
    for (const DoorShapeCase& c : cases) {
        const QImage before = NewBitmap(512, 512);
        QImage bitmap = before;
        Painter(bitmap).DoorAt(door, c.direction, c.x, c.y);
        const Changes changes = ChangesBetween(before, bitmap);
        EXPECT_EQ(changes.bounds, c.expected) << "direction " << c.direction;
        // Both shapes cover 768 pixels, which is 12 tiles of 64: a missing or overlapping tile
        // would lower the count.
        EXPECT_EQ(changes.count, c.expected.width() * c.expected.height()) << "direction " << c.direction;
        for (int k = 1; k <= 12; ++k) {
            const auto [column, row] = c.cells[size_t(k - 1)];
            // Probes inside each cell, away from its borders. Word 5 is expected at (123, 43) for
            // direction 0, in cell (1, 1), but at (27, 127) for direction 2, in cell (1, 0).
            EXPECT_EQ(PixelAt(bitmap, c.x + 8 * column + 3, c.y + 8 * row + 3),
                      PaletteColour(k % 8, (k - 1) % 7 + 1))
                << "direction " << c.direction << " word " << k;
        }
    }
}

TEST_P(TileDrawTest, OpaqueKeepsEveryColourAndIgnoresTheAlphaByte) {
    // The grid, frames and background carry alpha 0; shown or saved, they must keep their colour rather
    // than be blended to black.
    QImage bitmap = NewBitmap(4, 1);
    const std::array<TColor32, 4> stored = {0x00FFFFFF, 0x0000FFFF, 0xFF123456, 0x00000000};
    for (int x = 0; x < 4; ++x) {
        // Writes whole 32-bit pixels into the row, so each alpha byte is stored exactly as listed.
        reinterpret_cast<uint32_t*>(bitmap.scanLine(0))[x] = stored[size_t(x)];
    }
    const QImage shown = Opaque(bitmap);
    EXPECT_EQ(shown.format(), QImage::Format_RGB32);

    QBuffer png;
    png.open(QIODevice::WriteOnly);
    // An assertion, since the reload below means nothing if no PNG was written.
    ASSERT_TRUE(shown.save(&png, "PNG"));
    // The format after loading depends on the decoder, so it is converted to the format of the
    // picture that was saved before comparing.
    const QImage reloaded = QImage::fromData(png.data(), "PNG").convertToFormat(QImage::Format_RGB32);
    for (int x = 0; x < 4; ++x) {
        // Colour bits are unchanged and alpha reads as 0xFF: 0x0000FFFF comes back as 0xFF00FFFF.
        EXPECT_EQ(shown.pixel(x, 0), stored[size_t(x)] | 0xFF000000u) << x;
        EXPECT_EQ(reloaded.pixel(x, 0), stored[size_t(x)] | 0xFF000000u) << x;
    }
}

} // namespace
} // namespace korvu::test
