// The codecs of a room's three tables: each entry's bytes both ways, the bits the read ignores (kept by a
// change of an entry, zero in a new one), the whole tables' bytes, and that the loader, the image writer
// and the edits meet in them.
#include "RoomPointers.h"
#include "TestImages.h"

#include "gamedata/ImageTables.h"
#include "gamedata/RoomContentEdits.h"
#include "gamedata/RoomTableCodecs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace korvu {
namespace {

// A new entry's position bytes written out longhand: row P / 128 capped at 255, the rest of P carried
// into the column byte.
ObjectEntryBytes NewEntryLonghand(int32_t position, int32_t type) {
    // Past row 255 the remainder goes into the column byte. For P = 33120, P / 128 is 258, the row
    // is capped at 255, and (33120 - 32640) / 2 = 240 gives the bytes F0 FF.
    const int32_t row = std::min(position / 128, 255);
    const int32_t column = (position - row * 128) / 2;
    // The type is stored doubled: its low seven bits fill b2 above a zero bit 0, and the rest go
    // to b3. Type 255 becomes FE 01.
    return ObjectEntryBytes{uint8_t(column), uint8_t(row), uint8_t((type << 1) & 0xFF), uint8_t(type >> 7)};
}

TEST(ObjectEntryCodec, ANewEntryReadsBackAsItsPositionAndTypeWithNoUnreadBitSet) {
    // The column byte counts in twos, so an odd position has no stored form and the loop steps by
    // 2.
    for (int32_t position = 0; position <= ObjectEntryBytes::kMaxPosition; position += 2) {
        // 127 and 128 lie on either side of the byte border: 127 is stored as FE 00, 128 as 00 01.
        for (const int32_t type : {0, 1, 23, 127, 128, 255, 256, 32767}) {
            const ObjectEntryBytes entry = ObjectEntryBytes::Of(position, type);
            ASSERT_EQ(entry, NewEntryLonghand(position, type)) << "P " << position << ", T " << type;
            ASSERT_EQ(entry.Position(), position);
            ASSERT_EQ(entry.Type(), type);
            ASSERT_EQ(entry.b2 & ObjectEntryBytes::kTypeLowBit, 0);
            // The carry is the number of rows beyond 255 held in the top two bits of b0. P = 32768
            // is row 256, so the carry is 1; below that it is 0.
            ASSERT_EQ(entry.Carry(), std::max(0, position / 128 - 255)) << "P " << position;
        }
    }
}

TEST(ObjectEntryCodec, BytesDecodeAndEncodeInStoredOrder) {
    const uint8_t stored[] = {0xC5, 0x12, 0x31, 0x02};
    const ObjectEntryBytes entry = ObjectEntryBytes::Decode(stored);
    EXPECT_EQ(entry, (ObjectEntryBytes{0xC5, 0x12, 0x31, 0x02}));
    EXPECT_EQ(entry.Encode(), (std::array<uint8_t, 4>{0xC5, 0x12, 0x31, 0x02}));
    // The column byte is used whole, top bits included: 2 * 197 + 128 * 18 = 2698.
    EXPECT_EQ(entry.Position(), 2 * 0xC5 + 128 * 0x12);
    // The shift drops bit 0 of b2, so 0x31 and 0x30 would read as the same type.
    EXPECT_EQ(entry.Type(), 0x0231 >> 1);
    EXPECT_EQ(entry.Carry(), 3);
}

// Lists 1 and 2 end at FF FF and list 3 at F0 FF. The last two cases match a marker in b0 alone,
// which must not end a list.
TEST(ObjectEntryCodec, EndMarkersAreTheListsOwn) {
    struct Case {
        uint8_t b0;
        uint8_t b1;
        bool ends1;
        bool ends3;
    };
    for (const Case& c : {Case{0xFF, 0xFF, true, false}, Case{0xF0, 0xFF, false, true},
                          Case{0xFF, 0xFE, false, false}, Case{0xF0, 0x00, false, false}}) {
        const ObjectEntryBytes entry{c.b0, c.b1, 0, 0};
        EXPECT_EQ(entry.EndsList(1), c.ends1) << int(c.b0) << " " << int(c.b1);
        EXPECT_EQ(entry.EndsList(2), c.ends1) << int(c.b0) << " " << int(c.b1);
        EXPECT_EQ(entry.EndsList(3), c.ends3) << int(c.b0) << " " << int(c.b1);
    }
    // The one position of each kind a new entry cannot take.
    EXPECT_TRUE(ObjectEntryBytes::Of(33150, 0).EndsList(1));
    // 255 * 128 + 2 * 240 = 33120, which encodes as F0 FF.
    EXPECT_TRUE(ObjectEntryBytes::Of(33120, 0).EndsList(3));
}

// One position can have several byte pairs, since a carried row in b0 counts the same as a row in
// b1. A move keeps the entry's own carry when the new row is at least that large.
TEST(ObjectEntryCodec, AMovedEntryKeepsItsCarriedRowsWhereTheNewRowHasThem) {
    struct Case {
        const char* what;
        ObjectEntryBytes before;
        int32_t position;
        ObjectEntryBytes after;
    };
    // In the second case 0x45 carries one row. The target is row 3, column 7, so b1 becomes 3 - 1
    // = 2 and b0 becomes 0x40 + 7 = 0x47. In the last case row 256 needs a carry of only 1, but
    // the 3 already there stays and b1 becomes 253.
    const std::vector<Case> cases{
        {"no carry stays none", {0x05, 0x02, 0x20, 0x01}, 2 * (3 * 64 + 7), {0x07, 0x03, 0x20, 0x01}},
        {"one carried row kept", {0x45, 0x01, 0x21, 0x00}, 2 * (3 * 64 + 7), {0x47, 0x02, 0x21, 0x00}},
        {"three kept, row byte 0", {0xC0, 0x00, 0x00, 0x00}, 2 * (3 * 64 + 1), {0xC1, 0x00, 0x00, 0x00}},
        {"fewer rows than carried: none",
         {0xC0, 0x05, 0x00, 0x00},
         2 * (2 * 64 + 9),
         {0x09, 0x02, 0x00, 0x00}},
        {"to the top-left", {0x80, 0x10, 0x03, 0x04}, 0, {0x00, 0x00, 0x03, 0x04}},
        {"past row 255 the least carry", {0x00, 0x00, 0x00, 0x00}, 33150, {0xFF, 0xFF, 0x00, 0x00}},
        {"past row 255 a larger carry kept",
         {0xC0, 0x00, 0x00, 0x00},
         2 * 256 * 64,
         {0xC0, 0xFD, 0x00, 0x00}},
    };
    for (const Case& c : cases) {
        // AtPosition returns a changed copy, which leaves c.before usable for the type comparison.
        const ObjectEntryBytes moved = c.before.AtPosition(c.position);
        EXPECT_EQ(moved, c.after) << c.what;
        EXPECT_EQ(moved.Position(), c.position) << c.what;
        EXPECT_EQ(moved.Type(), c.before.Type()) << c.what;
    }
}

// What a move in the room (x, y multiples of 8 in 0-504) stored before there was a codec: the carried
// rows kept when the new row has as many, else cleared.
ObjectEntryBytes MovedLonghand(ObjectEntryBytes bytes, int32_t x, int32_t y) {
    // Halving the position gives a tile index with 64 tiles to a row. For x = y = 504 it is (63 *
    // 128 + 126) / 2 = 4095: row 63, column 63.
    const int32_t tile = ((y / 8) * 128 + x / 4) / 2;
    const int32_t rows = tile / 64;
    // Rows inside the room end at 63, so b1 never overflows here and no carry has to be forced. An
    // entry with carry 3 moved to row 1 loses its carry, as 1 - 3 would wrap in the byte.
    const int32_t carry = rows >= bytes.Carry() ? bytes.Carry() : 0;
    bytes.b0 = uint8_t((tile & 0x3F) + (carry << 6));
    bytes.b1 = uint8_t(rows - carry);
    return bytes;
}

TEST(ObjectEntryCodec, EveryMoveInTheRoomStoresWhatTheEditAlwaysStored) {
    // The five values cover every carry from 0 to 3, with low bits both clear and set, so stale
    // column bits would show.
    for (const uint8_t b0 : {0x00, 0x3F, 0x41, 0x80, 0xFF}) {
        const ObjectEntryBytes before{b0, 0x07, 0x55, 0x01};
        for (int32_t y = 0; y <= 504; y += 8) {
            for (int32_t x = 0; x <= 504; x += 8) {
                ASSERT_EQ(before.AtPosition((y / 8) * 128 + x / 4), MovedLonghand(before, x, y))
                    << "b0 " << int(b0) << " to " << x << ", " << y;
            }
        }
    }
}

TEST(ObjectEntryCodec, ANewTypeKeepsTheBitTheReadDrops) {
    for (const uint8_t b2 : {0x00, 0x01, 0xFE, 0xFF}) {
        for (const int32_t type : {0, 1, 200, 32767}) {
            // Type 200 on b2 = 0x01 gives 200 * 2 = 0x190, stored as 0x91 and 0x01: the old bit 0
            // stays beside the new type.
            const ObjectEntryBytes typed = ObjectEntryBytes{0x12, 0x34, b2, 0x56}.WithType(type);
            EXPECT_EQ(typed.Type(), type);
            EXPECT_EQ(typed.b2 & 1, b2 & 1) << int(b2) << " " << type;
            EXPECT_EQ(typed.b0, 0x12);
            EXPECT_EQ(typed.b1, 0x34);
        }
    }
}

// Door words are stored low byte first, so 5E BF reads as 0xBF5E.
TEST(DoorWordCodec, ANewPlaceAndTypeKeepTheBitsNothingReads) {
    const uint8_t stored[] = {0x5E, 0xBF};
    const DoorWord door = DecodeDoorWord(stored);
    EXPECT_EQ(door.value, 0xBF5Eu);
    EXPECT_EQ(EncodeDoorWord(door), (std::array<uint8_t, 2>{0x5E, 0xBF}));
    for (const uint32_t kept : {0x0000u, 0x0004u, 0x0008u, 0x0100u, 0x010Cu}) {
        // 0xFEF3 sets each bit outside 0x010C, so With has to clear old direction, slot and type
        // bits as well as set new ones. The kept bits are tried all clear, one at a time and all
        // set.
        const DoorWord changed = DoorWord{kept | 0xFEF3u}.With(2, 9, 44);
        EXPECT_EQ(changed.Direction(), 2);
        EXPECT_EQ(changed.Slot(), 9);
        EXPECT_EQ(changed.Type(), 44);
        EXPECT_EQ(changed.value & DoorWord::kKeptMask, kept);
    }
}

// Stored order is row, column, number. Only the low five bits are steps: 0xE3 gives 3 and 0x25
// gives 5. Moving to step 31, 0 keeps the top three bits, so the bytes become 0xE0 + 31 = 0xFF and
// 0x20.
TEST(SpriteEntryCodec, EntriesAreStoredReversedAndAMoveKeepsTheTopBits) {
    const uint8_t stored[] = {0x25, 0xE3, 0x91};
    const SpriteEntry sprite = SpriteEntry::Decode(stored);
    EXPECT_EQ(sprite, (SpriteEntry{0x91, 0xE3, 0x25}));
    EXPECT_EQ(sprite.Encode(), (std::array<uint8_t, 3>{0x25, 0xE3, 0x91}));
    EXPECT_EQ(sprite.StepColumn(), 3);
    EXPECT_EQ(sprite.StepRow(), 5);
    const SpriteEntry moved = sprite.AtStep(31, 0);
    EXPECT_EQ(moved, (SpriteEntry{0x91, 0xFF, 0x20}));
}

// The record has 14 bytes but only 13 are stored, so the last one is filled with 0xFF and dropped
// again on encoding. A header cut short after four bytes gets the same filling from the fifth on.
TEST(HeaderCodec, TheRecordHoldsTheStoredBytesAndFFForTheRest) {
    const std::vector<uint8_t> stored{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
    const HeldHeader whole = DecodeHeader(stored);
    EXPECT_EQ(whole, (HeldHeader{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 0xFF}));
    EXPECT_EQ(EncodeHeader(whole), (StoredHeader{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
    const HeldHeader cut = DecodeHeader(std::span(stored).first(4));
    EXPECT_EQ(cut, (HeldHeader{1, 2, 3, 4, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
}

// List 2 is left empty and still writes its end marker. List 3 opens with an FF FF entry, which is
// ordinary data there, so three FF FF pairs stand in a row with different meanings.
TEST(ObjectDataCodec, TheTableIsTheLayoutByteTheListsAndTheDoorsEachWithItsEnd) {
    ObjectData data;
    data.layoutByte = 0x1D;
    data.lists[0] = {ObjectEntryBytes{1, 2, 3, 4}};
    data.lists[2] = {ObjectEntryBytes{0xFF, 0xFF, 5, 6}, ObjectEntryBytes{7, 8, 9, 10}};
    data.doors = {DoorWord{0x1234}};
    const std::vector<uint8_t> expected{0x1D, 1, 2, 3, 4,  0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 5,
                                        6,    7, 8, 9, 10, 0xF0, 0xFF, 0x34, 0x12, 0xFF, 0xFF};
    const std::vector<uint8_t> bytes = EncodeObjectData(data);
    EXPECT_EQ(bytes, expected);
    const std::array<size_t, kObjectLists> counts{1, 0, 2};
    EXPECT_EQ(ObjectDataBytes(counts, 1), int32_t(bytes.size()));
    // List 2 starts at 1 + 4 + 2 = 7, list 3 at 7 + 0 + 2 = 9, and number 4 stands for the doors,
    // at 9 + 8 + 2 = 19.
    for (const auto& [list, start] : {std::pair{1, 1}, std::pair{2, 7}, std::pair{3, 9}, std::pair{4, 19}}) {
        EXPECT_EQ(ObjectListStart(counts, list), start) << "list " << list;
    }
}

// The size is 1 + 2 * 3 + 1 = 8 bytes, and entry 1 starts after the first byte and one entry, at
// 4.
TEST(SpriteDataCodec, TheTableIsTheKeptByteTheEntriesAndTheEndByte) {
    const SpriteData data{0x07, {SpriteEntry{0x91, 0xE3, 0x25}, SpriteEntry{1, 2, 3}}};
    const std::vector<uint8_t> bytes = EncodeSpriteData(data);
    EXPECT_EQ(bytes, (std::vector<uint8_t>{0x07, 0x25, 0xE3, 0x91, 3, 2, 1, 0xFF}));
    EXPECT_EQ(SpriteDataBytes(data.sprites.size()), int32_t(bytes.size()));
    EXPECT_EQ(SpriteEntryStart(1), 4);
}

// The image writer's tables, read by the loader, re-encode from the record to the very bytes written: the
// three users of the codecs agree, carried rows (the largest positions) included.
TEST(RoomTableCodecs, TheLoadedRecordEncodesToTheBytesTheWriterWrote) {
    const RomContent content = SmallContent();
    // The image is built twice from the same content: one is handed over to the loader, the other
    // stays here to compare against.
    const std::unique_ptr<TsnesROM> image = ImageFrom(content);
    GameData romData;
    ASSERT_TRUE(romData.LoadImage(ImageFrom(content)).ok);
    for (int32_t r = 0; r < offsets::kRoomCount; ++r) {
        const Troom& room = romData.rooms[size_t(r)];
        const RoomContent& written = content.rooms[size_t(r)];
        // The first byte comes from the written content, the entries from the loaded record, so a
        // loader that changed an entry cannot hide it.
        ObjectData objects{written.objectByte0, room.objectBytes, {}};
        for (const int32_t word : room.doors) {
            objects.doors.push_back(DoorWord{uint32_t(word)});
        }
        const std::vector<uint8_t> objectBytes = EncodeObjectData(objects);
        // The length comes from the encoded table. Had the loader lost an entry, the end marker
        // would be compared with that entry's bytes and fail.
        ASSERT_TRUE(std::ranges::equal(image->Bytes(room.places.objectData, int32_t(objectBytes.size())),
                                       objectBytes))
            << "room " << r << " object data";
        // The zero requires the writer to have stored 0 as the first byte of each room's sprite
        // data.
        const std::vector<uint8_t> spriteBytes = EncodeSpriteData(SpriteData{0, room.sprites});
        const std::span<const uint8_t> storedSprites =
            image->Bytes(room.places.spriteData, int32_t(spriteBytes.size()));
        ASSERT_TRUE(std::ranges::equal(storedSprites, spriteBytes)) << "room " << r << " sprite data";
        const StoredHeader header = EncodeHeader(room.header);
        ASSERT_TRUE(std::ranges::equal(image->Bytes(room.places.header, kHeaderStoredBytes), header))
            << "room " << r << " header";
        // Comparing with the content as well ties the header to its source, not just to what the
        // image holds at the place the loader noted.
        ASSERT_EQ(header, written.header) << "room " << r;
    }
}

} // namespace
} // namespace korvu
