// A room as a Tiled map and back: the text written reads back as the same layout, a change made in the
// map's CSV arrives in the layout, and every map that does not fit the room is refused naming the layer,
// place and what is wrong.
#include "RenderFixture.h"

#include "render/TiledMap.h"

#include <gtest/gtest.h>

namespace korvu::test {
namespace {

// The tileset name written into the map is built from this number as room-007, and the refusal
// cases below rely on that text.
constexpr int32_t kRoom = 7;
// Tile ids run 0 to 49, and a map stores each as id + 1, so the valid CSV values are 1 to 50.
constexpr int32_t kTiles = 50;

struct MapFixture : RenderFixture {
    MapFixture() {
        romData.tiles16.resize(kTiles);
        room.number = kRoom;
        // The layer term shifts the pattern, so a reader that mixed up the layers or places would
        // give a different layout; the modulo keeps every id inside the table.
        for (int32_t layer : {kLayerBG1, kLayerBG2})
            for (int32_t cell = 0; cell < kRoomCells; ++cell)
                for (int32_t q = 0; q < 4; ++q)
                    TileSlot(room.layout, {layer, cell, q}) = (cell * 4 + q + layer * 7) % kTiles;
    }
    // Built afresh from the room on each call, so a test must change the room before asking for
    // the text.
    QByteArray Text() const { return TiledMapText(romData, room, {224, 64}); }
    TiledMapRead Read(const QByteArray& text) const { return ReadTiledMap(text, "room.tmx", romData, kRoom); }
};

// The text with the CSV value of `layer` at (column, row) replaced by `gid`.
QByteArray WithGid(QByteArray text, const char* layer, QuadrantPos pos, const QByteArray& gid) {
    // The search for the data starts at the layer's name, since both layers have a data element.
    const qsizetype data = text.indexOf("<data", text.indexOf(QByteArray("name=\"") + layer + "\""));
    qsizetype at = text.indexOf('\n', data) + 1;
    // Values are counted by commas, row by row: column 5, row 9 skips 9 * 32 + 5 = 293 of them.
    for (int32_t i = 0; i < pos.row * 32 + pos.column; ++i)
        at = text.indexOf(',', at) + 1;
    // The first value of a row follows the line break that comes after the previous row's last
    // comma.
    while (text[at] == '\n')
        ++at;
    qsizetype end = at;
    // The layer's last value has no comma after it and ends at the line break.
    while (end < text.size() && text[end] != ',' && text[end] != '\n')
        ++end;
    return text.replace(at, end - at, gid);
}

TEST(TiledMap, ReadsBackWhatItWrites) {
    MapFixture f;
    const TiledMapRead read = f.Read(f.Text());
    ASSERT_TRUE(read.layout.has_value()) << read.error;
    EXPECT_EQ(*read.layout, f.room.layout);
    // Checked before the order below, because a missing BG2 would give index -1 and pass that
    // comparison.
    EXPECT_TRUE(f.Text().contains("name=\"BG2\"")) << "the layers are named";
    EXPECT_LT(f.Text().indexOf("name=\"BG2\""), f.Text().indexOf("name=\"BG1\"")) << "BG2 under BG1";
}

TEST(TiledMap, TheItemsLayerNamesEachItemWithItsStoredBytes) {
    MapFixture f;
    f.room.record.sprites = {SpriteEntry{0x1A, 3, 5}}; // number 0x1A at column 3, row 5 (16-pixel steps)
    const QByteArray text = f.Text();
    EXPECT_TRUE(text.contains("<objectgroup id=\"3\" name=\"Items\">")) << text.toStdString();
    // Positions are in pixels: column 3 * 16 = 48, row 5 * 16 = 80.
    EXPECT_TRUE(text.contains("name=\"sprite 0\" type=\"sprite\" x=\"48\" y=\"80\"")) << text.toStdString();
    EXPECT_TRUE(text.contains("<property name=\"type\" type=\"int\" value=\"26\"/>"));
    EXPECT_TRUE(text.contains("<property name=\"bytes\" value=\"05 03 1A\"/>")) << "row, column, number";
    ASSERT_TRUE(f.Read(text).layout.has_value()) << "the items layer is not read back";
}

TEST(TiledMap, AChangeOfALayersCsvArrivesInTheLayout) {
    MapFixture f;
    const TiledMapRead read = f.Read(WithGid(f.Text(), "BG1", {5, 9}, "43"));
    ASSERT_TRUE(read.layout.has_value()) << read.error;
    WorkLayout expected = f.room.layout;
    // CSV value 43 stands for tile 42, as 0 is kept for an empty place.
    TileSlot(expected, RefOf({5, 9}, kLayerBG1)) = 42;
    EXPECT_EQ(*read.layout, expected);
}

TEST(TiledMap, RefusesAMapThatDoesNotFitTheRoom) {
    MapFixture f;
    const QByteArray text = f.Text();
    QByteArray otherTileset = text;
    otherTileset.replace("name=\"room-007\"", "name=\"room-008\"");
    QByteArray base64 = text;
    // Replaces the encoding of both layers; the error names BG2 because it comes first in the
    // text.
    base64.replace("encoding=\"csv\"", "encoding=\"base64\"");
    QByteArray wide = text;
    // Including tilewidth in the pattern limits the change to the map element and leaves the
    // layers' own sizes alone.
    wide.replace("width=\"32\" height=\"32\" tilewidth", "width=\"40\" height=\"32\" tilewidth");
    QByteArray noBG2 = text;
    noBG2.replace("name=\"BG2\"", "name=\"Floor\"");
    struct Case {
        QByteArray text;
        const char* error;
    };
    // 2147483654 is 2^31 + 6: the top bit is Tiled's horizontal flip flag, above an otherwise
    // valid value 6.
    const std::vector<Case> cases = {
        {WithGid(text, "BG2", {3, 4}, "2147483654"),
         "layer BG2, place (3, 4): the tile is flipped or rotated"},
        {WithGid(text, "BG1", {31, 31}, "0"), "layer BG1, place (31, 31): the place is empty"},
        {WithGid(text, "BG1", {0, 0}, "51"), "layer BG1, place (0, 0): tile 50 is not in the table (0-49)"},
        {WithGid(text, "BG1", {1, 0}, "x"), "layer BG1, place (1, 0): 'x' is not a tile id"},
        {otherTileset, "the tileset is 'room-008' of 50 tiles, not room 7's"},
        {base64, "layer BG2: its data is stored as 'base64'"},
        {wide, "the map is 40 x 32 tiles"},
        {noBG2, "tile layer 'Floor'"},
        {"<html/>", "not a Tiled map"},
    };
    for (const Case& c : cases) {
        const TiledMapRead read = f.Read(c.text);
        EXPECT_FALSE(read.layout.has_value()) << c.error;
        EXPECT_NE(read.error.find(c.error), std::string::npos) << read.error;
        EXPECT_EQ(read.error.rfind("room.tmx: ", 0), 0u) << "the file is named first";
    }
}

} // namespace
} // namespace korvu::test
