// The room-by-room diff of two images written by the image writer: each kind of change shows as exactly
// the difference it is, renumbered definitions and moved room data are no difference, and the bytes
// outside the room tables are named by their table.
#include "TestImages.h"

#include "gamedata/ImageDiff.h"
#include "gamedata/ImageTables.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <sstream>

namespace korvu {

namespace {

// One line per differing room, e.g. "5: bg1 3/F header 1 2 objects1 doors".
std::string Describe(const RoomDiff& room) {
    std::ostringstream text;
    text << room.room << ":";
    // std::hex stays in force on the stream, so std::dec after each mask keeps the next cell
    // number decimal. Quadrant n is bit n of the mask: 4 is quadrant 2 alone, F all four.
    const auto cells = [&](const char* name, const std::vector<CellDiff>& list) {
        for (const CellDiff& cell : list)
            text << " " << name << " " << cell.cell << "/" << std::hex << std::uppercase
                 << int(cell.quadrants) << std::dec;
    };
    cells("bg1", room.bg1);
    cells("bg2", room.bg2);
    if (!room.headerBytes.empty()) {
        text << " header";
        for (const int32_t byte : room.headerBytes)
            text << " " << byte;
    }
    const std::pair<bool, const char*> flags[] = {{room.layoutNumber, "layoutNumber"},
                                                  {room.telepathicMessage, "telepathicMessage"},
                                                  {room.pitsHurt, "pitsHurt"},
                                                  {room.objects1, "objects1"},
                                                  {room.objects2, "objects2"},
                                                  {room.objects3, "objects3"},
                                                  {room.doors, "doors"},
                                                  {room.sprites, "sprites"}};
    for (const auto& [set, name] : flags)
        if (set)
            text << " " << name;
    return text.str();
}

std::vector<std::string> DescribeRooms(const ImageDiff& diff) {
    std::vector<std::string> lines;
    for (const RoomDiff& room : diff.rooms)
        lines.push_back(Describe(room));
    return lines;
}

// A table with several differing ranges counts once here, so the cases need not say into how many
// ranges a change falls.
std::set<std::string> TableNames(const ImageDiff& diff) {
    std::set<std::string> names;
    for (const ByteRange& range : diff.ranges)
        names.insert(range.table);
    return names;
}

// Writes and loads both contents, each with or without a copier header, and compares the images.
// If either cannot be built, a default diff comes back.
ImageDiff DiffContents(const RomContent& a, const RomContent& b, bool headerA = false, bool headerB = false) {
    const std::unique_ptr<LoadedImage> loadedA = LoadContent(a, headerA);
    const std::unique_ptr<LoadedImage> loadedB = LoadContent(b, headerB);
    if (!loadedA || !loadedB)
        return {};
    // EXPECT, not ASSERT: a fatal assertion returns without a value, which a function returning
    // ImageDiff cannot do.
    EXPECT_TRUE(loadedA->result.ok && loadedB->result.ok);
    return DiffImages(loadedA->romData, loadedB->romData);
}

} // namespace

// Each case makes one kind of change in a copy of the same content, passes it through the writer
// and the loader, and compares it with the unchanged image. Both results are matched whole, so a
// difference too many fails as surely as one missing. Changes of room data give a room line and no
// range; changes of tables that rooms share give a range, and a room line only where a room's own
// cells come out different.
TEST(ImageDiff, EachKindOfChangeShowsAsItself) {
    struct Case {
        const char* name;
        std::function<void(RomContent&)> change;
        std::vector<std::string> rooms; // Describe() of each differing room
        std::set<std::string> tables;   // names of the differing byte ranges ("" for no known table)
    };
    const RomContent base = SmallContent();
    const std::unique_ptr<LoadedImage> loadedBase = LoadContent(base);
    ASSERT_TRUE(loadedBase && loadedBase->result.ok);
    const Case cases[] = {
        {"a BG1 cell names another definition",
         [](RomContent& c) { c.rooms[kSmallLayoutRoom].bg1Layout[5] = 9; },
         {"142: bg1 5/F"},
         {}},
        {"a BG2 cell names a definition that differs in quadrant 2 only",
         // BG2 cell 10 names definition 245, which is all zero; definition 4000 is not named by any room.
         [](RomContent& c) {
             // Against the zeros of definition 245 only index 2 differs, so the mask is 1 << 2 =
             // 4. The definition's own bytes changed too, hence the table name beside the room
             // line.
             c.tiles32[4000] = {0, 0, 9, 0};
             c.rooms[kSmallLayoutRoom].bg2Layout[10] = 4000;
         },
         {"142: bg2 10/4"},
         {"32x32 definitions"}},
        {"a definition renumbered, the layout following it",
         [](RomContent& c) {
             // The cell gets a new number but the same four tiles. Cells are compared by the tiles
             // they resolve to, so no room differs; only the bytes of entry 3000 do.
             c.tiles32[3000] = c.tiles32[12];
             c.rooms[kSmallLayoutRoom].bg1Layout[12] = 3000;
         },
         {},
         {"32x32 definitions"}},
        {"header bytes 2 and 9",
         [](RomContent& c) {
             // XOR makes each byte differ from the base whatever its value there. Describe() lists
             // the index of a header byte, not its value.
             c.rooms[kSmallRoom].header[2] ^= 1;
             c.rooms[kSmallRoom].header[9] ^= 0x80;
         },
         {"5: header 2 9"},
         {}},
        {"the layout number", [](RomContent& c) { c.rooms[7].objectByte0 = 4; }, {"7: layoutNumber"}, {}},
        {"the telepathic message",
         [](RomContent& c) { c.rooms[9].telepathicMessage = 7; },
         {"9: telepathicMessage"},
         {}},
        {"the pits-hurt list",
         [](RomContent& c) {
             // Room 7 leaves the list and room 9 joins it, so both differ; rooms 3 and 142 are
             // members before and after. Each room is judged by its membership, and the list
             // itself is named by no table.
             c.pitsHurtRooms = {3, 142, 9};
         },
         {"7: pitsHurt", "9: pitsHurt"},
         {}},
        {"object list 1", [](RomContent& c) { c.rooms[kSmallRoom].objects1[1] = 17; }, {"5: objects1"}, {}},
        {"object list 2 grows, moving the data of later rooms",
         [](RomContent& c) {
             c.rooms[kSmallRoom].objects2.insert(c.rooms[kSmallRoom].objects2.end(), {4, 5});
         },
         {"5: objects2"},
         {}},
        {"object list 3", [](RomContent& c) { c.rooms[kSmallRoom].objects3.clear(); }, {"5: objects3"}, {}},
        {"the doors", [](RomContent& c) { c.rooms[0].doors = {0x0421}; }, {"0: doors"}, {}},
        {"the sprites", [](RomContent& c) { c.rooms[kSmallRoom].sprites[0].column = 4; }, {"5: sprites"}, {}},
        {"a 16x16 tile", [](RomContent& c) { c.tiles16[3][1] = 0x0101; }, {}, {"16x16 tiles"}},
        {"a dungeon palette colour",
         [](RomContent& c) { c.dungeonPalettes[4][2][7] ^= 0x7FFF; },
         {},
         {"dungeon palette 4"}},
        {"a room blockset", [](RomContent& c) { c.roomBlocksets[3][1] = 2; }, {}, {"room blocksets"}},
        {"an entrance blockset",
         [](RomContent& c) { c.entranceBlocksets[31][7] = 0; },
         {},
         {"entrance blocksets"}},
        {"a palette set", [](RomContent& c) { c.paletteSets[0][3] ^= 1; }, {}, {"palette set 0"}},
        {"a door graphic",
         [](RomContent& c) {
             SetDoorGraphic(c, 3, 95, {7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7});
         },
         {},
         {"door graphic 3:95"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new copy for each case, so that one change cannot show up in the next.
        RomContent changed = base;
        c.change(changed);
        const std::unique_ptr<LoadedImage> loaded = LoadContent(changed);
        ASSERT_TRUE(loaded && loaded->result.ok);
        const ImageDiff diff = DiffImages(loadedBase->romData, loaded->romData);
        EXPECT_EQ(DescribeRooms(diff), c.rooms);
        EXPECT_EQ(TableNames(diff), c.tables);
    }
}

TEST(ImageDiff, AGraphicsSheetChangeIsNamedAndChangesNoRoom) {
    RomContent changed = SmallContent();
    changed.sheets[7][10][33] = 0; // was (7 + 10 + 4) mod 8 = 5
    // Both sides start from their own SmallContent(), which must return equal content at each call
    // for the sheet to be the only change.
    const ImageDiff diff = DiffContents(SmallContent(), changed);
    EXPECT_TRUE(diff.rooms.empty());
    // The block is packed anew, so the later sheets may move and their pointers with them.
    const std::set<std::string> names = TableNames(diff);
    EXPECT_TRUE(names.contains("graphics sheet 7"));
    for (const std::string& name : names)
        EXPECT_TRUE(name.starts_with("graphics sheet ")) << name;
}

TEST(ImageDiff, IdenticalImagesDifferInNothingWhateverTheirCopierHeaders) {
    const RomContent content = SmallContent();
    // The first pair is spelled out so that the list's element type can be deduced from it. A
    // copier header on one side must neither shift the comparison nor count in the sizes.
    for (const auto& [headerA, headerB] : {std::pair{false, false}, {true, false}, {false, true}}) {
        const ImageDiff diff = DiffContents(content, content, headerA, headerB);
        EXPECT_TRUE(diff.Same());
        EXPECT_EQ(diff.sizeA, kDemoImageSize);
        EXPECT_EQ(diff.sizeB, kDemoImageSize);
    }
}

TEST(ImageDiff, RangesAreMergedAndBytesPastTheShorterImageDiffer) {
    const RomContent content = SmallContent();
    std::unique_ptr<TsnesROM> imageA = ImageFrom(content);
    std::unique_ptr<TsnesROM> imageB = ImageFrom(content);
    ASSERT_TRUE(imageA && imageB);
    // Three bytes in a row and one apart, in a stretch no table claims, and 16 more bytes at B's end.
    constexpr int32_t kFree = 0x1F0000;
    // XOR with 0x40 is sure to change each byte. Offset kFree + 3 stays equal, which splits the
    // differences into two ranges.
    for (const int32_t at : {kFree, kFree + 1, kFree + 2, kFree + 4})
        imageB->WriteByte(at, uint8_t(imageB->ReadByte(at) ^ 0x40));
    imageB->data.insert(imageB->data.end(), 16, 0xEE);
    LoadedImage a, b;
    ASSERT_TRUE(a.romData.LoadImage(std::move(imageA)).ok);
    ASSERT_TRUE(b.romData.LoadImage(std::move(imageB)).ok);
    // Spans are half-open, so one overlaps the bytes kFree to kFree + 4 if it starts at or before
    // the last and ends after the first. Such a table would give the ranges a name, and the empty
    // names expected below would be wrong.
    for (const TableSpan& span : ImageTables(a.romData))
        ASSERT_FALSE(span.start <= kFree + 4 && kFree < span.end)
            << span.Name() << " lies in the free stretch";
    const ImageDiff diff = DiffImages(a.romData, b.romData);
    EXPECT_TRUE(diff.rooms.empty());
    // A range ends one past its last differing byte: offsets 0x1F0000 to 0x1F0002 give 0x1F0000 to
    // 0x1F0003.
    const std::vector<ByteRange> expected = {
        {kFree, kFree + 3, ""}, {kFree + 4, kFree + 5, ""}, {kDemoImageSize, kDemoImageSize + 16, ""}};
    EXPECT_EQ(diff.ranges, expected);
    EXPECT_EQ(diff.sizeB, kDemoImageSize + 16);
}

TEST(ImageDiff, OneRoomOnlyWhenAsked) {
    RomContent changed = SmallContent();
    changed.rooms[3].header[4] = 99;
    changed.rooms[4].header[4] = 99;
    const std::unique_ptr<LoadedImage> a = LoadContent(SmallContent());
    const std::unique_ptr<LoadedImage> b = LoadContent(changed);
    ASSERT_TRUE(a && b);
    // Rooms 3 and 4 both differ, but the third argument limits the comparison to room 4. In the
    // text expected, the first 4 is the room and the second the header byte.
    const ImageDiff diff = DiffImages(a->romData, b->romData, 4);
    EXPECT_EQ(DescribeRooms(diff), std::vector<std::string>{"4: header 4"});
}

} // namespace korvu
