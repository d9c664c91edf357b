#include "RenderFixture.h"
#include "render/ObjectTiles.h"
#include "render/RoomOverlay.h"
#include "render/RoomView.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

namespace korvu::test {
namespace {

constexpr TColor32 kBlack = 0x00000000;
constexpr TColor32 kCyan = 0x0000FFFF;
constexpr TColor32 kWhite = 0x00FFFFFF;
constexpr TColor32 kRed = 0xFFFF0000;
constexpr TColor32 kOutline = 0xFF000000; // round the sprite names' glyphs
constexpr TColor32 kYellow = 0x00FFFF00;
constexpr TColor32 kOldColour = 0x12345678;

int32_t DoorWordOf(int type, int slot, int direction) {
    return type << 9 | slot << 4 | direction;
}

class RoomViewTest : public testing::Test, public RenderFixture {
protected:
    RoomViewTest() {
        romData.rooms.resize(2);
        room.number = 0;
    }
    Troom& Room() { return room.record; } // what the room on show holds

    // One object list, and the room's doors, drawn by the functions the room view's parts call.
    void DrawObjects(QImage& bitmap, const std::vector<int32_t>& objects) {
        TilePainter painter(bitmap, romData, room.graphics);
        DrawObjectList(painter, objects);
    }
    void DrawDoors(QImage& bitmap) {
        TilePainter painter(bitmap, romData, room.graphics);
        DrawDoorList(painter, room.record.doors);
    }
};

// --- Layers, objects and the order of drawing --------------------------------------------------------

// Each probe pixel lists what may show there, bottom to top, with the flags each needs; the picture must
// show the topmost one whose flags are all set (black when none is).
struct Layer {
    uint32_t needs;
    TColor32 colour;
};
struct Probe {
    const char* what;
    int x, y;
    std::vector<Layer> stack;
};

TEST_F(RoomViewTest, DrawRoomStacksLayersObjectsDoorsAndSpritesByTheFlags) {
    // Every 8x8 tile is solid 7, except tile 0 of the sheet in slot 0, which is empty: tile word 0 draws
    // nothing. What shows is then told by the palette.
    FillAllTiles(7);
    Tile8(room.graphics.sheetSlots[0], 0) = SolidTile(0);
    romData.tiles16 = {Ttile16x16(), Ttile16x16(0x1401, 0x1401, 0x1401, 0x1401), // 1: BG2, palette 5
                       Ttile16x16(0x1001, 0, 0x1001, 0)}; // 2: BG1, palette 4, left half only
    for (int cell = 0; cell < kRoomCells; ++cell) {
        room.layout[1][size_t(cell)] = {1, 1, 1, 1};
        room.layout[0][size_t(cell)] = {2, 2, 2, 2};
    }
    Room().objects2 = {16, 0, 35, 0};         // type 0 (palette 3) at (64, 0) and at (140, 0)
    Room().objects1 = {34, 1};                // type 1 (palette 6) at (136, 0)
    Room().objects3 = {48, 6, 36, 6, 540, 6}; // type 6 (palette 2) at (192, 0), (144, 0), (112, 32)
    Room().doors = {DoorWordOf(5, 0, 0)};     // top wall, slot 0: (112, 32)
    romData.doorGfx[0][5].tileWords.fill(Word(1, 0, 7));
    Room().sprites = {{0x02, 7, 2}}; // frame at (112, 32), name "02" from (128, 32)

    const Layer bg2{kShowBG2, PaletteColour(5, 7)};
    const Layer bg1{kShowBG1, PaletteColour(4, 7)};
    const Layer objects2{kShowBG2 | kShowObjects, PaletteColour(3, 7)};
    const Layer objects1{kShowBG1 | kShowObjects, PaletteColour(6, 7)};
    const Layer objects3{kShowObjects, PaletteColour(2, 7)};
    const Layer door{kShowDoors, PaletteColour(7, 7)};
    const Layer frame{kShowSprites, kCyan};
    const std::vector<Probe> probes = {
        {"BG1 over BG2", 4, 4, {bg2, bg1}},
        {"BG2 through empty BG1", 12, 4, {bg2}},
        {"objects2 over BG2", 76, 4, {bg2, objects2}},
        {"BG1 over objects2", 66, 4, {bg2, objects2, bg1}},
        {"objects1 over BG2", 138, 4, {bg2, objects1}},
        {"objects1 over objects2", 141, 4, {bg2, objects2, objects1}},
        {"objects3 over objects1 and BG1", 146, 4, {bg2, objects2, bg1, objects1, objects3}},
        {"objects3 over BG2", 200, 20, {bg2, objects3}},
        {"door over objects3", 113, 33, {bg2, bg1, objects3, door}},
        {"sprite frame over door", 112, 40, {bg2, bg1, objects3, door, frame}},
    };
    // All 32 combinations of the five flags, and bits above them, which have no effect.
    for (uint32_t flags = 0; flags < 64; ++flags) {
        QImage bitmap = NewBitmap(512, 512);
        DrawRoom(bitmap, romData, room, flags | 0xFFFFFF00u * (flags >> 5));
        for (const Probe& probe : probes) {
            TColor32 expected = kBlack;
            for (const Layer& layer : probe.stack) {
                if ((flags & layer.needs) == layer.needs) {
                    expected = layer.colour;
                }
            }
            EXPECT_EQ(PixelAt(bitmap, probe.x, probe.y), expected)
                << probe.what << ", flags " << (flags & 31);
        }
    }
}

TEST_F(RoomViewTest, NoFlagsAndNoGridGiveABlackPicture) {
    FillAllTiles(7);
    romData.tiles16 = {Ttile16x16(1, 1, 1, 1)};
    Room().objects3 = {0, 6};
    Room().doors = {DoorWordOf(5, 0, 0)};
    Room().sprites = {{0, 0, 0}};
    const QImage picture = RenderRoomView(romData, room, ViewOptions{0, kLayerBG1, GridMode::None});
    EXPECT_EQ(picture.format(), QImage::Format_ARGB32);
    EXPECT_EQ(picture.size(), QSize(512, 512));
    EXPECT_EQ(CountPixels(picture, kBlack), 512 * 512);
}

TEST_F(RoomViewTest, LayerQuadrantsNamingNoTileDrawNothing) {
    FillAllTiles(7);
    romData.tiles16 = {Ttile16x16(1, 1, 1, 1), Ttile16x16(1, 1, 1, 1)};
    room.layout[0][0] = {1, 2, -1, 70000};
    QImage bitmap = NewBitmap(512, 512);
    DrawRoom(bitmap, romData, room, kShowBG1);
    EXPECT_EQ(PixelAt(bitmap, 0, 0), PaletteColour(0, 7));  // quadrant 0: tile 1
    EXPECT_EQ(PixelAt(bitmap, 16, 0), kBlack);              // tile 2 is past the table
    EXPECT_EQ(PixelAt(bitmap, 0, 16), kBlack);              // negative
    EXPECT_EQ(PixelAt(bitmap, 16, 16), kBlack);             // far beyond the table
    EXPECT_EQ(PixelAt(bitmap, 32, 0), PaletteColour(0, 7)); // cell 1 holds tile 0
}

TEST_F(RoomViewTest, LayersComeFromTheWorkLayoutInQuadrantOrder) {
    Tile8(room.graphics.sheetSlots[0], 1) = SolidTile(7);
    romData.tiles16.resize(5);
    for (int i = 1; i < 5; ++i) {
        romData.tiles16[size_t(i)].tileWords.fill(Word(1, 0, i));
    }
    room.layout[1][size_t(3 * 16 + 5)] = {1, 2, 3, 4}; // BG2, row 3, column 5
    QImage bitmap = NewBitmap(512, 512);
    DrawRoom(bitmap, romData, room, kShowBG2);
    EXPECT_EQ(PixelAt(bitmap, 160, 96), PaletteColour(1, 7));
    EXPECT_EQ(PixelAt(bitmap, 176, 96), PaletteColour(2, 7));
    EXPECT_EQ(PixelAt(bitmap, 160, 112), PaletteColour(3, 7));
    EXPECT_EQ(PixelAt(bitmap, 191, 127), PaletteColour(4, 7));
}

// --- Objects ----------------------------------------------------------------------------------------

struct ObjectCase {
    const char* what;
    int32_t type, position;
    QRect expected;
};

TEST_F(RoomViewTest, ObjectsArePlacedByPositionAndDrawTheirEntryUpToItsEnd) {
    FillAllTiles(1);
    const std::vector<ObjectCase> cases = {
        {"position 0", 0, 0, QRect(0, 0, 16, 16)},
        {"position 130", 0, 130, QRect(8, 8, 16, 16)},
        {"cut at the right edge", 0, 126, QRect(504, 0, 8, 16)},
        {"cut at the bottom edge", 0, 63 * 128, QRect(0, 504, 16, 8)},
        {"below the picture", 0, 8192, QRect()},
        {"ends at word 4", 13, 0, QRect(0, 0, 16, 16)},
        {"words 1 and 3 empty", 9, 0, QRect(0, 0, 8, 16)},
        {"words 10, 11, 14, 15 empty", 2, 0, QRect(0, 0, 32, 24)},
        {"16 words", 23, 130, QRect(8, 8, 32, 32)},
    };
    for (const ObjectCase& c : cases) {
        const QImage before = NewBitmap(512, 512);
        QImage bitmap = before;
        DrawObjects(bitmap, {c.position, c.type});
        const Changes changes = ChangesBetween(before, bitmap);
        EXPECT_EQ(changes.bounds, c.expected) << c.what;
        EXPECT_EQ(changes.count, c.expected.width() * c.expected.height()) << c.what;
    }
}

TEST_F(RoomViewTest, ObjectsDrawInListOrderWithTheirEntrysTileWords) {
    FillAllTiles(1);
    QImage bitmap = NewBitmap(64, 64);
    // Type 0 words are palette 3, type 1 palette 6.
    DrawObjects(bitmap, {0, 0, 0, 1});
    EXPECT_EQ(PixelAt(bitmap, 5, 5), PaletteColour(6, 1));
    DrawObjects(bitmap, {0, 1, 0, 0});
    EXPECT_EQ(PixelAt(bitmap, 5, 5), PaletteColour(3, 1));

    // Type 7's word 0 is 0x887D: tile 0x3D of slot 1, palette 2, upside down.
    Tile8(room.graphics.sheetSlots[1], 0x3D) = SinglePixelTile(0, 0, 5);
    QImage single = NewBitmap(64, 64);
    DrawObjects(single, {0, 7});
    EXPECT_EQ(PixelAt(single, 0, 7), PaletteColour(2, 5));
    EXPECT_EQ(PixelAt(single, 0, 0), kBlack);
}

TEST_F(RoomViewTest, ObjectsKeepListOrderAcrossThePicturesEdgeAndPlaceholders) {
    // Tiles inside the picture are drawn in batches, cut tiles and placeholders at once: the list order
    // must hold all the same. Type 0 draws palette 3, type 1 palette 6; (504, 4) lies under all of them.
    FillAllTiles(1);
    const TColor32 type0 = PaletteColour(3, 1), type1 = PaletteColour(6, 1);
    const std::vector<std::pair<std::vector<int32_t>, TColor32>> cases = {
        {{126, 0, 124, 1}, type1},    // cut at the right edge, then whole
        {{124, 1, 126, 0}, type0},    // whole, then cut
        {{124, 1, 126, 24}, kYellow}, // whole, then a placeholder whose outline passes there
        {{126, 24, 124, 1}, type1},
    };
    for (const auto& [objects, expected] : cases) {
        QImage bitmap = NewBitmap(512, 512);
        DrawObjects(bitmap, objects);
        EXPECT_EQ(PixelAt(bitmap, 504, 4), expected) << objects[0] << "," << objects[1];
    }
}

TEST_F(RoomViewTest, ObjectTableEntriesEndWhereTheGameSaysTheyDo) {
    const std::set<int32_t> endAtWord4 = {0, 1, 9, 10, 13, 14, 15, 16, 17, 18, 20, 21, 22};
    for (int32_t type = 0; type < kObjectTypeCount; ++type) {
        const ObjectEntry& entry = objectTiles[size_t(type)];
        EXPECT_EQ(entry[4] == kObjectEntryEnd, endAtWord4.count(type) == 1) << "type " << type;
        for (int j = 0; j < 4; ++j) {
            EXPECT_NE(entry[size_t(j)], kObjectEntryEnd) << "type " << type;
        }
    }
}

TEST_F(RoomViewTest, UnknownObjectTypesShowAYellowOutlineAtTheirPlace) {
    FillAllTiles(1);
    for (const int32_t type : {24, 0x7FFF, -1}) {
        QImage bitmap = Filled(64, 64, kOldColour);
        DrawObjects(bitmap, {130, type});
        EXPECT_EQ(CountPixels(bitmap, kYellow), 60) << type;
        for (const auto& [x, y] :
             std::vector<std::pair<int, int>>{{8, 8}, {23, 8}, {8, 23}, {23, 23}, {15, 8}}) {
            EXPECT_EQ(PixelAt(bitmap, x, y), kYellow) << type << " at " << x << "," << y;
        }
        EXPECT_EQ(PixelAt(bitmap, 12, 12), kOldColour) << type;
        EXPECT_EQ(PixelAt(bitmap, 24, 8), kOldColour) << type;
    }
}

// --- Doors ------------------------------------------------------------------------------------------

// Top-left corners of the door slots 0-15, by direction 0-3.
const std::array<std::array<std::pair<int, int>, 4>, 16> kDoorPlaces = {{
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

QRect DoorRect(int direction, int slot) {
    const auto [x, y] = kDoorPlaces[size_t(slot)][size_t(direction)];
    return direction < 2 ? QRect(x, y, 32, 24) : QRect(x, y, 24, 32);
}

TEST_F(RoomViewTest, EveryDoorSlotOfEveryWallAndTheSecondDoorOfTheFarHalves) {
    // Door graphics of direction d are solid palette d + 1, so a pixel tells which wall's graphic it is.
    Tile8(room.graphics.sheetSlots[0], 1) = SolidTile(7);
    for (int d = 0; d < 4; ++d) {
        romData.doorGfx[size_t(d)][5].tileWords.fill(Word(1, 0, d + 1));
    }
    for (int direction = 0; direction < 4; ++direction) {
        for (int slot = 0; slot < 16; ++slot) {
            Room().doors = {DoorWordOf(5, slot, direction)};
            std::vector<std::pair<QRect, int>> expected = {{DoorRect(direction, slot), direction}};
            if ((direction == 0 || direction == 2) && slot >= 6) {
                expected.push_back({DoorRect(direction + 1, slot % 6), direction + 1});
            }
            const QImage before = NewBitmap(512, 512);
            QImage bitmap = before;
            DrawDoors(bitmap);
            int area = 0;
            for (const auto& [rect, wall] : expected) {
                area += rect.width() * rect.height();
                EXPECT_EQ(PixelAt(bitmap, rect.left(), rect.top()), PaletteColour(wall + 1, 7))
                    << "direction " << direction << " slot " << slot;
                EXPECT_EQ(PixelAt(bitmap, rect.right(), rect.bottom()), PaletteColour(wall + 1, 7))
                    << "direction " << direction << " slot " << slot;
            }
            EXPECT_EQ(ChangesBetween(before, bitmap).count, area)
                << "direction " << direction << " slot " << slot;
        }
    }
}

struct DoorTypeCase {
    int type;
    int graphic; // -1: nothing drawn
};

TEST_F(RoomViewTest, DoorTypesNineAndWithoutGraphicsDrawNothingAndTwentyThreeShowsFortyOne) {
    // Graphic g of every direction has a colour of its own, so a read of the wrong graphic shows.
    for (int g = 1; g <= 7; ++g) {
        Tile8(room.graphics.sheetSlots[0], g) = SolidTile(uint8_t(g));
    }
    auto colourOf = [](int g) { return PaletteColour(g % 8, g / 8 % 7 + 1); };
    for (auto& wall : romData.doorGfx) {
        for (int g = 0; g < 96; ++g) {
            wall[size_t(g)].tileWords.fill(Word(g / 8 % 7 + 1, 0, g % 8));
        }
    }
    const std::vector<DoorTypeCase> cases = {{9, -1},  {23, 41}, {41, 41}, {22, 22},
                                             {95, 95}, {96, -1}, {127, -1}};
    for (const DoorTypeCase& c : cases) {
        // Top wall, slot 7: also draws the second door in the bottom wall, slot 1.
        Room().doors = {DoorWordOf(c.type, 7, 0)};
        QImage bitmap = NewBitmap(512, 512);
        DrawDoors(bitmap);
        if (c.graphic < 0) {
            EXPECT_EQ(CountPixels(bitmap, kBlack), 512 * 512) << "type " << c.type;
        } else {
            EXPECT_EQ(PixelAt(bitmap, 240, 288), colourOf(c.graphic)) << "type " << c.type;
            EXPECT_EQ(PixelAt(bitmap, 240, 216), colourOf(c.graphic)) << "type " << c.type;
        }
    }
}

// --- Sprites ----------------------------------------------------------------------------------------

struct FrameCase {
    int column, row;
    int x, y;
    int leftPartCount; // cyan pixels of the top, left and bottom sides inside the picture
};

TEST_F(RoomViewTest, SpriteFramesAreSeventeenPixelOutlinesCutAtThePicturesEdges) {
    // The name starts on the frame's right side and may cover it there; the other sides are the frame's.
    const std::vector<FrameCase> cases = {
        {0x00, 0x00, 0, 0, 47},
        {0xE5, 0x43, 80, 48, 47}, // only the low five bits count
        {0x3F, 0x20, 496, 0, 47}, // the right side at x = 512 is outside
        {0x1F, 0x1F, 496, 496, 31},
    };
    for (const FrameCase& c : cases) {
        QImage bitmap = NewBitmap(512, 512);
        DrawSpriteMarker(Canvas::Of(bitmap), 0xFF, c.column, c.row); // "FF"
        int leftPart = 0;
        for (int y = 0; y < 512; ++y) {
            for (int x = 0; x < c.x + 16 && x < 512; ++x) {
                leftPart += PixelAt(bitmap, x, y) == kCyan ? 1 : 0;
            }
        }
        EXPECT_EQ(leftPart, c.leftPartCount) << c.column << "," << c.row;
        EXPECT_EQ(PixelAt(bitmap, c.x, c.y), kCyan);
        EXPECT_EQ(PixelAt(bitmap, c.x + 15, c.y), kCyan);
        EXPECT_EQ(PixelAt(bitmap, c.x + 1, c.y + 1), kBlack);
        if (c.y + 16 < 512) {
            EXPECT_EQ(PixelAt(bitmap, c.x + 15, c.y + 16), kCyan);
        }
        if (c.x + 16 < 512) {
            for (int i = 0; i < 16; ++i) {
                const TColor32 right = PixelAt(bitmap, c.x + 16, c.y + i);
                EXPECT_TRUE(right == kCyan || right == kRed || right == kOutline)
                    << c.column << "," << c.row << " right side " << i;
            }
            if (c.y + 16 < 512) {
                EXPECT_NE(PixelAt(bitmap, c.x + 16, c.y + 16), kCyan); // the corner left undrawn
            }
        }
    }
    // Frame at (496, 0): the name would start at x = 512, wholly outside.
    QImage outside = NewBitmap(512, 512);
    DrawSpriteMarker(Canvas::Of(outside), 0, 0x3F, 0x20);
    EXPECT_EQ(CountPixels(outside, kCyan), 47);
    EXPECT_EQ(CountPixels(outside, kBlack), 512 * 512 - 47);
}

// Whether a pixel of `colour` lies next to (x, y), sideways or corner to corner.
bool Beside(const QImage& bitmap, int x, int y, TColor32 colour) {
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            if ((dx != 0 || dy != 0) && bitmap.rect().contains(x + dx, y + dy) &&
                PixelAt(bitmap, x + dx, y + dy) == colour) {
                return true;
            }
        }
    }
    return false;
}

TEST_F(RoomViewTest, SpriteNamesAreStoredInPureRedWithADarkOutlineInTheirOwnPlace) {
    const QImage before = Filled(512, 512, kOldColour);
    QImage bitmap = before;
    DrawSpriteMarker(Canvas::Of(bitmap), 0, 2, 3); // "Raven": frame at (32, 48), name from (48, 48)
    // The name's place: from the frame's left side plus 16 to the right edge, 24 rows from the frame's top.
    const QRect place(48, 48, 512 - 48, 24);
    int red = 0;
    int outline = 0;
    for (int y = 0; y < 512; ++y) {
        for (int x = 0; x < 512; ++x) {
            const TColor32 pixel = PixelAt(bitmap, x, y);
            if (pixel == kRed || pixel == kOutline) {
                ++(pixel == kRed ? red : outline);
                ASSERT_TRUE(place.contains(x, y)) << "name pixel outside its place at " << x << "," << y;
                // The outline rings the glyphs and nothing else; each glyph pixel's neighbours inside the
                // place are glyph or outline.
                if (pixel == kOutline) {
                    EXPECT_TRUE(Beside(bitmap, x, y, kRed)) << x << "," << y;
                } else {
                    EXPECT_FALSE(place.contains(x - 1, y) && PixelAt(bitmap, x - 1, y) == kOldColour)
                        << x << "," << y;
                    EXPECT_FALSE(place.contains(x, y + 1) && PixelAt(bitmap, x, y + 1) == kOldColour)
                        << x << "," << y;
                }
            } else if (pixel != kCyan) {
                ASSERT_EQ(pixel, kOldColour) << "blended or stray pixel at " << x << "," << y;
            }
        }
    }
    EXPECT_GT(red, 10);
    EXPECT_GT(outline, red / 2);
    // A later sprite's frame covers an earlier sprite's name where they meet.
    DrawSpriteMarker(Canvas::Of(bitmap), 1, 3, 3);
    EXPECT_EQ(PixelAt(bitmap, 48, 50), kCyan);
}

TEST_F(RoomViewTest, SpriteNamesAreCutAtTheEdgesNotWrapped) {
    for (const auto& [column, row] :
         std::vector<std::pair<int, int>>{{0x1E, 0x05}, {0x05, 0x1F}, {0x1E, 0x1F}}) {
        const QImage before = NewBitmap(512, 512);
        QImage bitmap = before;
        DrawSpriteMarker(Canvas::Of(bitmap), 0x33, column, row); // "PullForRupees", wider than the space left
        const Changes changes = ChangesBetween(before, bitmap);
        EXPECT_EQ(changes.bounds.left(), column * 16) << column << "," << row;
        EXPECT_EQ(changes.bounds.top(), row * 16) << column << "," << row;
        EXPECT_GT(CountPixels(bitmap, kRed), 0) << column << "," << row;
    }
}

// --- Grid -------------------------------------------------------------------------------------------

struct GridCase {
    GridMode mode;
    std::vector<std::pair<int, int>> white, notWhite;
    int count;
};

TEST_F(RoomViewTest, GridLinesEvery32Or16PixelsFromZero) {
    const std::vector<GridCase> cases = {
        {GridMode::Quadrants16,
         {{16, 100}, {100, 16}, {0, 5}, {496, 511}},
         {{17, 100}},
         32 * 512 * 2 - 32 * 32},
        {GridMode::Cells32, {{32, 100}, {0, 5}, {480, 511}}, {{16, 100}, {100, 16}}, 16 * 512 * 2 - 16 * 16},
        {GridMode::None, {}, {{0, 0}}, 0},
        {GridMode(3), {}, {{0, 0}}, 0}, // no mode of its own
        {GridMode(-1), {}, {{0, 0}}, 0},
    };
    for (const GridCase& c : cases) {
        QImage bitmap = NewBitmap(512, 512);
        DrawRoomGrid(bitmap, c.mode);
        EXPECT_EQ(CountPixels(bitmap, kWhite), c.count) << "mode " << NumberOf(c.mode);
        for (const auto& [x, y] : c.white) {
            EXPECT_EQ(PixelAt(bitmap, x, y), kWhite)
                << "mode " << NumberOf(c.mode) << " at " << x << "," << y;
        }
        for (const auto& [x, y] : c.notWhite) {
            EXPECT_NE(PixelAt(bitmap, x, y), kWhite)
                << "mode " << NumberOf(c.mode) << " at " << x << "," << y;
        }
    }
}

// In a whole room picture, sprites (names with their outlines) change nothing outside their frames and
// the names' places, and the grid still lies over the names.
TEST_F(RoomViewTest, SpriteNameOutlinesStayInTheNamesPlacesUnderTheGrid) {
    GameData data;
    data.rooms.resize(1);
    data.rooms[0].sprites = {{0x33, 4, 6}, {0x00, 25, 31}, {0x41, 0x1F, 2}, {0x02, 5, 7}};
    RoomOnShow shown = ShownRoom(data, 0, kDefaultEntranceBlockset);
    for (int cell = 0; cell < kRoomCells; ++cell) {
        shown.layout[0][size_t(cell)] = {0, 0, 0, 0};
    }
    ViewOptions view{kShowAll, kLayerBG1, GridMode::Quadrants16};
    const QImage with = RenderRoomView(data, shown, view);
    view.showFlags = kShowAll & ~kShowSprites;
    const QImage without = RenderRoomView(data, shown, view);
    QRegion places;
    for (const SpriteEntry& sprite : data.rooms[0].sprites) {
        const int x = (sprite.column & 0x1F) * 16;
        const int y = (sprite.row & 0x1F) * 16;
        places += QRect(x, y, 17, 17); // the frame
        places += QRect(x + 16, y, 512, 24);
    }
    int outline = 0;
    for (int y = 0; y < 512; ++y) {
        for (int x = 0; x < 512; ++x) {
            if (!places.contains(QPoint(x, y))) {
                ASSERT_EQ(PixelAt(with, x, y), PixelAt(without, x, y)) << x << "," << y;
            }
            outline += PixelAt(with, x, y) == kOutline ? 1 : 0;
            if (x % 16 == 0 || y % 16 == 0) {
                ASSERT_EQ(PixelAt(with, x, y), kWhite) << "grid at " << x << "," << y;
            }
        }
    }
    EXPECT_GT(outline, 0);
}

TEST_F(RoomViewTest, RenderRoomViewDrawsTheRoomOnShowWithTheGridOnTop) {
    GameData data;
    data.rooms.resize(3);
    data.rooms[2].sprites = {{0, 0, 0}};
    RoomOnShow shown = ShownRoom(data, 2, kDefaultEntranceBlockset);
    const ViewOptions view{kShowAll, kLayerBG1, GridMode::Cells32};
    const QImage picture = RenderRoomView(data, shown, view);
    EXPECT_EQ(PixelAt(picture, 0, 5), kWhite); // grid over the frame's left side
    EXPECT_EQ(PixelAt(picture, 5, 16), kCyan); // the frame's bottom side, off the grid
    EXPECT_GT(CountPixels(picture, kRed), 0);

    shown = ShownRoom(data, 1, kDefaultEntranceBlockset); // no sprites there
    EXPECT_EQ(CountPixels(RenderRoomView(data, shown, view), kCyan), 0);
    shown = ShownRoom(data, 143, kDefaultEntranceBlockset); // no such room: only what the work layout holds
    EXPECT_EQ(CountPixels(RenderRoomView(data, shown, view), kCyan), 0);
}

} // namespace
} // namespace korvu::test
