// The per-room tables: layouts and in-use marking, pits-hurt list, telepathic messages, headers with
// palette sets, object data and sprite lists found through their pointer tables.
#include "GameDataImage.h"
#include "session/FreeBlocks.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace korvu {
namespace {

using testing::Container;
using testing::LoRomAddress;
using testing::TestImage;

// Each room has 0x400 bytes here: 256 words for BG2, then 256 words for BG1 from byte 512 on.
constexpr int32_t kLayouts = 0x158000;

// Room records as the load sequence leaves them before the room tables: definitions read, layouts read
// (all naming definition 0, which is fine), no warnings so far.
void ReadRoomRecords(Container& container) {
    // The 16x16 tiles and the definitions come first because reading the layouts checks the tile
    // numbers in the definitions that rooms name, and marks those definitions in use.
    container.data.LoadTiles16();
    container.data.LoadTiles32();
    container.data.LoadRoomLayouts();
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // list. A failure returns from this helper, not from the test that called it.
    ASSERT_TRUE(container.data.warnings.empty()) << container.data.warnings.front();
}

// Matches a whole warning, not a part of one, for tests where other warnings are expected beside
// it.
bool Contains(const std::vector<std::string>& warnings, const std::string& text) {
    return std::ranges::find(warnings, text) != warnings.end();
}

TEST(LoadRooms, LayoutsMarkExactlyTheNamedDefinitionsInUse) {
    TestImage image;
    // Every room names definition 0 on both layers, except: room 4 BG1 cell 9 -> 77, room 142 BG2 cell 255
    // -> 4095, room 10 BG1 cell 0 -> 4096 (names nothing).
    image.PutWord(kLayouts + 4 * 0x400 + 512 + 2 * 9, 77);
    // BG2 is the first half of a room's record, so no 512 is added here, unlike for the BG1 cells.
    image.PutWord(kLayouts + 142 * 0x400 + 2 * 255, 4095);
    image.PutWord(kLayouts + 10 * 0x400 + 512, 4096);
    image.PutWord(0x60000, 0);
    // The marker at entry 1 leaves the table with tile 0 alone. That is enough for the definitions
    // named here, which are all zero, so no warning about missing tiles joins the one expected.
    image.Put(0x60008, {0x64, 0x1D, 0xC2, 0x30}); // one 16x16 tile
    Container container(image);
    container.data.LoadTiles16();
    container.data.LoadTiles32();
    container.data.LoadRoomLayouts();

    ASSERT_EQ(container.data.rooms.size(), 143u);
    EXPECT_EQ(container.data.rooms[4].GetLayout(1, 9), 77);
    EXPECT_EQ(container.data.rooms[142].GetLayout(2, 255), 4095);
    std::vector<int32_t> inUse;
    for (int32_t j = 0; j < 4096; ++j) {
        if (container.data.tiles32[size_t(j)].inUse) {
            inUse.push_back(j);
        }
    }
    EXPECT_EQ(inUse, (std::vector<int32_t>{0, 77, 4095}));
    // Three of the 4096 definitions are in use. An empty WorkLayout is enough because only the
    // present count is looked at.
    EXPECT_EQ(ForecastFreeBlocks(container.data, WorkLayout{}).now, 4093);
    const std::vector<std::string> expected = {
        "room 10: layout at 0x15A800: cell 0 of BG1 names 32x32 definition 4096 (only 0-4095 exist)"};
    EXPECT_EQ(container.data.warnings, expected);
}

TEST(LoadRooms, DefinitionNamingAMissing16x16TileWarns) {
    TestImage image;
    image.Put(0x60000, {0x64, 0x1D, 0xC2, 0x30}); // no 16x16 tiles at all
    // Room 3 now names two definitions with missing tiles, 5 and 0. It still gives a single
    // warning, about definition 0, which keeps the total at one for each of the 143 rooms.
    image.PutWord(kLayouts + 3 * 0x400, 5);       // room 3 BG2 cell 0 names definition 5
    image.PutWord(0x150000 + 5 * 8 + 6, 0x20);
    Container container(image);
    container.data.LoadTiles16();
    container.data.LoadTiles32();
    container.data.LoadRoomLayouts();
    EXPECT_EQ(container.data.warnings.size(), 143u); // every room names definition 0, i.e. tile 0
    EXPECT_TRUE(
        Contains(container.data.warnings,
                 "room 3: layout at 0x158C00: 32x32 definition 0 names 16x16 tile 0, beyond the 0 tiles "
                 "of the table"));
}

TEST(LoadRooms, PitsHurtListHoldsCDiv2Plus1Rooms) {
    // `length` is the word C stored in the ROM, `list` the room numbers placed at the list's
    // address, and `flagged` the rooms that must end up set, in ascending order.
    struct Case {
        const char* name;
        uint16_t length;
        std::vector<uint16_t> list;
        std::vector<int32_t> flagged;
        bool warns;
    };
    // The division drops the remainder: C = 5 gives 5 / 2 + 1 = 3 rooms, as C = 4 does. Where a
    // list holds more numbers than C allows, the extra ones must stay unflagged.
    const std::vector<Case> cases = {
        {"C = 4 reads three rooms", 4, {5, 7, 9, 11}, {5, 7, 9}, false},
        {"C = 0 reads one", 0, {5, 7}, {5}, false},
        {"C = 5 reads three", 5, {1, 2, 3, 4}, {1, 2, 3}, false},
        {"both bytes form C", 0x0100, std::vector<uint16_t>(129, 142), {142}, false},
        {"numbers of 143 and up set nothing", 2, {143, 0xFFFF}, {}, true},
    };
    for (const Case& c : cases) {
        TestImage image;
        image.PutWord(0x394EC, c.length);
        image.PutLongPointer(0x394F1, 0x40000);
        for (size_t i = 0; i < c.list.size(); ++i) {
            image.PutWord(0x40000 + 2 * int32_t(i), c.list[i]);
        }
        // Follows the list directly, so reading one entry too many in the cases whose list has
        // exactly C / 2 + 1 numbers would flag room 100.
        image.PutWord(0x40000 + 2 * int32_t(c.list.size()), 100); // never read
        Container container(image);
        // A flag left from an earlier load. Room 100 is in none of the lists, so it may be set
        // afterwards only if the loader failed to clear it.
        container.data.pitsHurt[100] = true; // cleared first
        container.data.LoadPitsHurt();
        std::vector<int32_t> flagged;
        for (int32_t r = 0; r < 143; ++r) {
            if (container.data.pitsHurt[size_t(r)]) {
                flagged.push_back(r);
            }
        }
        EXPECT_EQ(flagged, c.flagged) << c.name;
        EXPECT_EQ(!container.data.warnings.empty(), c.warns) << c.name;
    }
}

TEST(LoadRooms, TelepathicTableIsFoundThroughTheFirstBFByte) {
    TestImage image;
    // 0xAF must be passed over. The three bytes right after the 0xBF at offset 11 are the table's
    // address, hence the pointer at offset 12.
    image.Put(0x3B4FA + 10, {0xAF, 0xBF});
    image.PutLongPointer(0x3B4FA + 12, 0x41000);
    image.Put(0x3B4FA + 20, {0xBF, 0x00, 0x00, 0x00}); // a later 0xBF is not used
    for (int32_t r = 0; r < 143; ++r) {
        image.PutWord(0x41000 + 2 * r, uint32_t(1000 + r));
    }
    Container container(image);
    // Creates the room records that the messages are stored in, so it has to come before
    // LoadTelepathicMessages.
    ReadRoomRecords(container);
    container.data.LoadTelepathicMessages();
    EXPECT_EQ(container.data.rooms[0].GetTelepathicMessage(), 1000);
    EXPECT_EQ(container.data.rooms[142].GetTelepathicMessage(), 1142);
    EXPECT_TRUE(container.data.warnings.empty());
}

TEST(LoadRooms, MissingBFByteWarnsAndLeavesMessagesZero) {
    TestImage image;
    // Offsets 0-65535 are searched, so this is the first byte that must no longer count.
    image.Put(0x3B4FA + 65536, {0xBF}); // just beyond the bytes examined
    Container container(image);
    ReadRoomRecords(container);
    container.data.LoadTelepathicMessages();
    EXPECT_EQ(container.data.rooms[7].GetTelepathicMessage(), 0);
    const std::vector<std::string> expected = {
        "telepathic message table: no 0xBF byte found within 65536 bytes from 0x3B4FA"};
    EXPECT_EQ(container.data.warnings, expected);
}

TEST(LoadRooms, HeadersComeFromBank9FAndSelectPaletteSets) {
    TestImage image;
    // 0xB680 holds the address of the table of header pointers, and 0xB6C9 that of the palette
    // sets, which are 4 bytes each.
    image.PutLongPointer(0xB680, 0x30000);
    image.PutLongPointer(0xB6C9, 0x31000);
    for (int32_t r = 0; r < 143; ++r) {
        const int32_t header = 0xFC000 + 16 * r;
        const auto address = LoRomAddress(header);
        // Only the low 16 bits are stored, so the loader has to supply bank 0x9F itself. The last
        // header, at 0xFC000 + 16 * 142 = 0xFC8E0, still lies in that bank.
        image.Put(0x30000 + 2 * r, {address[0], address[1]});
        std::vector<uint8_t> bytes(14);
        for (int32_t i = 0; i < 14; ++i) {
            // The value depends on both room and position, so a header read from the wrong place
            // shows. The largest, 142 + 13 = 155, fits a byte.
            bytes[size_t(i)] = uint8_t(r + i);
        }
        bytes[1] = uint8_t(r % 4); // palette-set entry
        // A fixed blockset within 0-31. With r + 2 left here, rooms from 30 on would name
        // blocksets that do not exist, and warn.
        bytes[2] = 3;
        image.Put(header, bytes);
    }
    for (int32_t set = 0; set < 4; ++set) {
        // The first byte shifted right by one is the dungeon palette, so 1, 3, 5, 7 select
        // palettes 0-3, all within 0-20.
        image.Put(0x31000 + 4 * set, {uint8_t(2 * set + 1), uint8_t(10 + set), 0, 7});
    }
    Container container(image);
    ReadRoomRecords(container);
    container.data.LoadRoomHeaders();
    // Room 6 names set 6 % 4 = 2, whose bytes are 2 * 2 + 1 = 5, 10 + 2 = 12, 0 and 7.
    const Troom& room = container.data.rooms[6];
    EXPECT_EQ(room.header[0], 6);
    EXPECT_EQ(room.GetPalette(), 2);
    // Byte 12 is the last one taken from the ROM here: 6 + 12 = 18.
    EXPECT_EQ(room.header[12], 18);
    EXPECT_EQ(room.header[13], 0xFF); // the ROM holds 19 there
    EXPECT_EQ(room.paletteSet, (std::array<int32_t, 4>{5, 12, 0, 7}));
    EXPECT_EQ(container.data.rooms[142].header[0], 142);
    EXPECT_TRUE(container.data.warnings.empty());
}

TEST(LoadRooms, OutOfRangeHeaderValuesWarnPerRoom) {
    TestImage image;
    image.PutLongPointer(0xB680, 0x30000);
    image.PutLongPointer(0xB6C9, 0x31000);
    const auto address = LoRomAddress(0xFC000);
    for (int32_t r = 0; r < 143; ++r) {
        // All rooms share one zero header, which is valid, so that room 9, redirected below, is
        // the only one to warn.
        image.Put(0x30000 + 2 * r, {address[0], address[1]});
    }
    const auto bad = LoRomAddress(0xFC010);
    image.Put(0x30000 + 2 * 9, {bad[0], bad[1]});
    image.Put(0xFC010, {0, 1, 32}); // room 9: palette set 1, blockset 32
    // 42 >> 1 = 21 is the first palette number past the last. Set 1 starts 4 bytes into the table,
    // at the 0x31004 which the warning names.
    image.Put(0x31000 + 4, {42});   // palette set 1 selects dungeon palette 21
    Container container(image);
    ReadRoomRecords(container);
    container.data.LoadRoomHeaders();
    const std::vector<std::string> expected = {
        "room 9: header at 0xFC010 names room blockset 32 (blocksets 0-31)",
        "room 9: palette set at 0x31004 selects dungeon palette 21 (palettes 0-20)"};
    EXPECT_EQ(container.data.warnings, expected);
}

TEST(LoadRooms, ObjectAndSpriteDataAreFoundThroughTheirPointers) {
    TestImage image;
    // The shortest object data: one leading byte, FF FF closing each of the first two lists, F0 FF
    // closing the third and opening the doors, and FF FF closing the doors.
    const std::initializer_list<uint8_t> empty = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xF0, 0xFF, 0xFF, 0xFF};
    image.Put(0x42000, empty);
    // The leading 0x1C carries layout number 7 in its bits from 2 up. One 4-byte entry follows in
    // list 1, then two empty lists, and after F0 FF the door word 0xC421, low byte first.
    image.Put(0x42100,
              {0x1C, 0x10, 0x02, 0x21, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xF0, 0xFF, 0x21, 0xC4, 0xFF, 0xFF});
    image.Put(0x49000, {0x00, 0xFF});
    // After a leading byte, each sprite takes three bytes and FF ends the list. The bytes 05 03 41
    // come out in reverse as {0x41, 3, 5}.
    image.Put(0x49100, {0x00, 0x05, 0x03, 0x41, 0xFF});
    const auto spriteEmpty = LoRomAddress(0x49000);
    const auto sprites = LoRomAddress(0x49100);
    for (int32_t r = 0; r < 143; ++r) {
        image.PutLongPointer(0xF8021 + 3 * r, r == 20 ? 0x42100 : 0x42000);
        const auto& at = r == 21 ? sprites : spriteEmpty;
        // Sprite pointers are two bytes without a bank, whereas the object pointers above take
        // three bytes with it.
        image.Put(0x4DC18 + 2 * r, {at[0], at[1]});
    }
    Container container(image);
    ReadRoomRecords(container);
    container.data.LoadRoomObjects();
    container.data.LoadRoomSprites();
    const Troom& room = container.data.rooms[20];
    EXPECT_EQ(room.GetLayoutNumber(), 7);
    EXPECT_EQ(room.objects1, (std::vector<int32_t>{288, 16}));
    EXPECT_EQ(room.doors, (std::vector<int32_t>{0xC421}));
    EXPECT_EQ(container.data.rooms[21].sprites, (std::vector<SpriteEntry>{{0x41, 3, 5}}));
    EXPECT_TRUE(container.data.rooms[20].sprites.empty());
    // Door type 0xC421 >> 9 = 98 has no graphics.
    const std::vector<std::string> expected = {
        "room 20: door list in object data at 0x42100 names door type 98 (graphics exist for 0-95)"};
    EXPECT_EQ(container.data.warnings, expected);
}

TEST(LoadRooms, ListsWithoutEndsWarnOncePerRoom) {
    TestImage image(0x100000);
    image.Put(0x42000, {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xF0, 0xFF, 0xFF, 0xFF});
    image.Put(0x49000, {0x00, 0xFF});
    // Room 0: list 3 runs on to the image end (zeros are entries). Room 1: the sprite list meets no FF.
    image.Put(0xFFFF0, {0x00, 0xFF, 0xFF, 0xFF, 0xFF});
    const auto spriteEmpty = LoRomAddress(0x49000);
    // From here zeros run on as entries. The sprite pointer table at 0x4DC18 lies in the same bank
    // but holds no 0xFF, so nothing there ends the list early either.
    const auto endless = LoRomAddress(0x49100);
    for (int32_t r = 0; r < 143; ++r) {
        image.PutLongPointer(0xF8021 + 3 * r, r == 0 ? 0xFFFF0 : 0x42000);
        const auto& at = r == 1 ? endless : spriteEmpty;
        image.Put(0x4DC18 + 2 * r, {at[0], at[1]});
    }
    Container container(image);
    container.data.LoadRoomLayouts(); // the image ends before the layouts: only the records matter
    // Drops what the missing layouts reported, so the list below holds just the warnings of the
    // two loaders under test.
    container.data.warnings.clear();
    container.data.LoadRoomObjects();
    container.data.LoadRoomSprites();
    const std::vector<std::string> expected = {
        "room 0: object data at 0xFFFF0 runs past the end of the image",
        "room 1: sprite list at 0x49100 has no end marker within its bank"};
    EXPECT_EQ(container.data.warnings, expected);
    // Entries are 4 bytes and start at 0xFFFF5, 0xFFFF9 and 0xFFFFD. The last has one byte past
    // the end and is still kept. Each entry is stored as two numbers, hence 3 * 2.
    EXPECT_EQ(container.data.rooms[0].objects3.size(), 3u * 2); // the three entries that start in the image
}

} // namespace
} // namespace korvu
