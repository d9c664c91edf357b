// Edits of a room's header, message, objects, doors and sprites: each edit's bytes (kept bits included),
// the refusals that leave the record as it was, the write-back that a reload reads as the edited record,
// and the rooms that share a table.
#include "RoomPointers.h"
#include "TestImages.h"

#include "gamedata/ImageTables.h"
#include "gamedata/RoomContentEdits.h"
#include "rom/RomOffsets.h"

#include <gtest/gtest.h>

#include <functional>
#include <tuple>

namespace korvu {
namespace {

// Ties references instead of copies, so both rooms must outlive the comparison made on the result.
// The stored object bytes and the places are compared beside the decoded lists, so a lost kept bit
// or a table that moved shows up even when positions and types still agree.
auto Fields(const Troom& room) {
    return std::tie(room.bg1Layout, room.bg2Layout, room.header, room.layoutNumber, room.telepathicMessage,
                    room.paletteSet, room.objects1, room.objects2, room.objects3, room.doors, room.sprites,
                    room.objectBytes, room.places);
}

// The first object of list 1 in kSmallRoom gets b2's low bit set, which the read drops.
std::vector<uint8_t> SmallImageBytes() {
    // The object data starts with the layout byte, so the first entry begins one byte later and
    // its b2 lies two bytes after that. The bit is set in the image itself, which lets the tests
    // see whether an edit or a write-back carries it through.
    std::unique_ptr<TsnesROM> image = ImageFrom(SmallContent());
    const int32_t firstObject = RoomObjectDataOffset(*image, kSmallRoom) + 1;
    image->WriteByte(firstObject + 2, uint8_t(image->ReadByte(firstObject + 2) | 1));
    return image->data;
}

// The result owns the loaded data, so references to its rooms hold only while the returned pointer
// lives. The load is checked with EXPECT because ASSERT needs a function that returns void; a
// failed load is therefore reported but does not stop the caller.
std::unique_ptr<LoadedImage> Load(std::vector<uint8_t> bytes) {
    auto loaded = std::make_unique<LoadedImage>();
    loaded->result = loaded->romData.LoadImage(std::make_unique<TsnesROM>(std::move(bytes), "edited.sfc"));
    EXPECT_TRUE(loaded->result.ok);
    return loaded;
}

// One edit with its own check. The check looks at exact bytes, which the reload comparison alone
// could not settle: a wrong edit that is written and read back consistently would still match
// itself.
struct EditCase {
    const char* name;
    std::function<EditResult(Troom&, const TsnesROM&)> edit;
    std::function<void(const Troom&)> check; // the edited record's stored bytes
};

TEST(RoomContentEdits, EachEditWritesBytesThatReloadAsTheEditedRecord) {
    const std::vector<uint8_t> bytes = SmallImageBytes();
    const std::unique_ptr<LoadedImage> loaded = Load(bytes);
    const Troom& original = loaded->romData.rooms[size_t(kSmallRoom)];
    // These three assertions pin the starting bytes that the expected values below build on. A
    // position is 2 x b0 + 128 x b1, here 32 + 256 = 288, and a type is the word b2, b3 shifted
    // right by one, here 0x21 >> 1 = 16.
    ASSERT_EQ(original.objectBytes[0][0], (ObjectEntryBytes{0x10, 0x02, 0x21, 0x00})); // P 288, T 16
    // The column takes the low six bits of b0, and the two bits above it add rows to b1. F0 gives
    // column 48 and carry 3, so the row is 255 + 3 = 258 and the position 258 x 128 + 96 = 33120.
    ASSERT_EQ(original.objectBytes[0][1].Carry(), 3); // P 33120 stored F0 FF: three rows carried
    // In a door word the direction is bits 0-1, the slot bits 4-7 and the type bits 9-15. This
    // word has bits 2, 3 and 8 set, which an edit must keep: with all three fields zero, 0x010C
    // remains.
    ASSERT_EQ(original.doors[2], 0xBFFE);

    const std::vector<EditCase> cases{
        {"palette reads its palette set again",
         [](Troom& r, const TsnesROM& rom) { return SetHeaderField(r, HeaderField::Palette, 3, rom); },
         [](const Troom& r) {
             EXPECT_EQ(r.header[1], 3);
             // The set depends on the palette number, so changing header byte 1 alone would leave
             // the old colours' entries in the record. This is why the header edit is given the
             // image to read from.
             EXPECT_EQ(r.paletteSet, (std::array<int32_t, 4>{6, 4, 252, 3 ^ 0x5A}));
         }},
        {"blockset",
         [](Troom& r, const TsnesROM& rom) { return SetHeaderField(r, HeaderField::Blockset, 31, rom); },
         [](const Troom& r) { EXPECT_EQ(r.GetBlockset(), 31); }},
        {"tag1", [](Troom& r, const TsnesROM& rom) { return SetHeaderField(r, HeaderField::Tag1, 255, rom); },
         [](const Troom& r) { EXPECT_EQ(r.header[5], 255); }},
        {"tag2", [](Troom& r, const TsnesROM& rom) { return SetHeaderField(r, HeaderField::Tag2, 0, rom); },
         [](const Troom& r) { EXPECT_EQ(r.header[6], 0); }},
        {"h/w, stairs, st3 dl",
         [](Troom& r, const TsnesROM& rom) {
             // Four edits run on the same record and stop at the first refusal, so a refused field
             // is reported by the outer check instead of being hidden by a later success.
             for (const auto& [field, value] : {std::pair{HeaderField::HW, 1},
                                                {HeaderField::Stair1, 2},
                                                {HeaderField::Stair2, 3},
                                                {HeaderField::ST3DL, 4}}) {
                 if (EditResult result = SetHeaderField(r, field, value, rom); !result.Ok())
                     return result;
             }
             return EditResult{};
         },
         [](const Troom& r) {
             // The tail is header bytes 9 to 13. The four edits fill the first four, and the last
             // stays 0xFF because it does not come from the image.
             EXPECT_EQ(r.GetHeaderTail(), (std::array<uint8_t, 5>{1, 2, 3, 4, 0xFF}));
         }},
        {"telepathic message", [](Troom& r, const TsnesROM&) { return SetTelepathicMessage(r, 65535); },
         [](const Troom& r) { EXPECT_EQ(r.GetTelepathicMessage(), 65535); }},
        {"object moved, nothing carried",
         [](Troom& r, const TsnesROM&) { return MoveObject(r, 1, 0, 8, 16); },
         [](const Troom& r) {
             // X 8 is column 1 and Y 16 is row 2, as object cells are 8 apart. The type bytes must
             // stay as they were, including the low bit set in b2.
             EXPECT_EQ(r.objectBytes[0][0], (ObjectEntryBytes{1, 2, 0x21, 0x00}));
             EXPECT_EQ(r.objects1[0], 2 * 128 + 2);
         }},
        {"object moved, carried rows kept",
         [](Troom& r, const TsnesROM&) { return MoveObject(r, 1, 1, 504, 504); },
         [](const Troom& r) {
             // Column 63 with carry 3 gives 63 + 3 x 64 = 0xFF. The carry already supplies three
             // of the 63 rows, so b1 stores only 60; both spellings of the row give the same
             // position, but only this one keeps the original bits.
             EXPECT_EQ(r.objectBytes[0][1].b0, 0xFF); // column 63 and the three carried rows
             EXPECT_EQ(r.objectBytes[0][1].b1, 60);
             EXPECT_EQ(r.objects1[2], 63 * 128 + 126);
         }},
        {"object moved above its carried rows",
         [](Troom& r, const TsnesROM&) { return MoveObject(r, 1, 1, 0, 8); },
         [](const Troom& r) {
             // Row 1 is smaller than the carry of 3, and b1 cannot hold -2. The carry is therefore
             // dropped and b1 holds the whole row.
             EXPECT_EQ(r.objectBytes[0][1].b0, 0);
             EXPECT_EQ(r.objectBytes[0][1].b1, 1);
         }},
        {"object of list 3 moved", [](Troom& r, const TsnesROM&) { return MoveObject(r, 3, 1, 256, 0); },
         [](const Troom& r) { EXPECT_EQ(r.objects3[2], 64); }},
        {"object type keeps b2's low bit",
         [](Troom& r, const TsnesROM&) { return SetObjectType(r, 1, 0, 12345); },
         [](const Troom& r) {
             // The type sits one bit up in the word, so the low bit has to be put back by hand.
             // The decoded type is the same with or without it, hence the check on the raw bytes.
             EXPECT_EQ(r.objectBytes[0][0].b2, 0x73); // 2 x 12345 + 1 = 0x6073
             EXPECT_EQ(r.objectBytes[0][0].b3, 0x60);
             EXPECT_EQ(r.objects1[1], 12345);
         }},
        {"object type in list 2", [](Troom& r, const TsnesROM&) { return SetObjectType(r, 2, 1, 32767); },
         [](const Troom& r) { EXPECT_EQ(r.objects2[3], 32767); }},
        {"door keeps bits 2-3 and 8", [](Troom& r, const TsnesROM&) { return SetDoor(r, 2, 0, 0, 0); },
         [](const Troom& r) { EXPECT_EQ(r.doors[2], 0x010C); }},
        {"door direction, slot and type", [](Troom& r, const TsnesROM&) { return SetDoor(r, 0, 3, 15, 127); },
         [](const Troom& r) { EXPECT_EQ(r.doors[0], 0xFEF3); }},
        {"sprite keeps the top bits", [](Troom& r, const TsnesROM&) { return MoveSprite(r, 1, 0, 0); },
         [](const Troom& r) {
             // Sprite coordinates use the low five bits of their bytes. Moving to 0, 0 clears
             // those and leaves the top three bits, 0xE0, in both.
             EXPECT_EQ(r.sprites[1], (SpriteEntry{0xFF, 0xE0, 0xE0}));
         }},
        {"sprite moved", [](Troom& r, const TsnesROM&) { return MoveSprite(r, 0, 496, 48); },
         [](const Troom& r) {
             // Sprite cells are 16 apart: 496 / 16 = 31 and 48 / 16 = 3. The entry lists number,
             // column, row, the reverse of the order in the image.
             EXPECT_EQ(r.sprites[0], (SpriteEntry{0x41, 31, 3}));
         }},
        {"sprite number", [](Troom& r, const TsnesROM&) { return SetSpriteNumber(r, 0, 0xFF); },
         [](const Troom& r) { EXPECT_EQ(r.sprites[0].number, 0xFF); }},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case edits a fresh copy, so cases do not build on one another and the loaded
        // original stays available for comparison.
        Troom edited = original;
        const EditResult result = c.edit(edited, *loaded->romData.Rom());
        ASSERT_TRUE(result.Ok()) << result.refusal;
        c.check(edited);

        // Writing goes into a new image made from the unedited bytes. Any difference after the
        // reload then comes from this one edit, and the reload must rebuild the record from the
        // image alone.
        TsnesROM image(bytes, "edited.sfc");
        WriteRoomTables(edited, image);
        const std::unique_ptr<LoadedImage> reloaded = Load(image.data);
        EXPECT_TRUE(Fields(reloaded->romData.rooms[size_t(kSmallRoom)]) == Fields(edited));
        for (int32_t r = 0; r < offsets::kRoomCount; ++r) { // no other room's tables moved
            if (r != kSmallRoom) {
                EXPECT_TRUE(Fields(reloaded->romData.rooms[size_t(r)]) ==
                            Fields(loaded->romData.rooms[size_t(r)]))
                    << "room " << r;
            }
        }
    }
}

TEST(RoomContentEdits, RefusalsSayWhyAndChangeNothing) {
    const std::unique_ptr<LoadedImage> loaded = Load(SmallImageBytes());
    const Troom& original = loaded->romData.rooms[size_t(kSmallRoom)];
    const TsnesROM& rom = *loaded->romData.Rom();
    // Each edit is paired with its complete message. The limits are tried just past their ends,
    // such as 256 for a byte, and the last two kinds of refusal concern values that are in range
    // one by one but would together form an end marker.
    const std::vector<std::pair<std::function<EditResult(Troom&)>, std::string>> cases{
        {[&](Troom& r) { return SetHeaderField(r, HeaderField::Palette, 256, rom); },
         "palette 256 is out of range (0-255)"},
        {[&](Troom& r) { return SetHeaderField(r, HeaderField::ST3DL, -1, rom); },
         "st3dl -1 is out of range (0-255)"},
        {[](Troom& r) { return SetTelepathicMessage(r, 65536); }, "message 65536 is out of range (0-65535)"},
        {[](Troom& r) { return MoveObject(r, 1, 0, 12, 0); }, "X 12 is not a multiple of 8"},
        {[](Troom& r) { return MoveObject(r, 1, 0, 0, 512); }, "Y 512 is out of range (0-504)"},
        {[](Troom& r) { return MoveObject(r, 2, 2, 0, 0); }, "index 2 is past object list 2 (entries 0-1)"},
        {[](Troom& r) { return MoveObject(r, 4, 0, 0, 0); }, "object list 4 does not exist (lists 1-3)"},
        {[](Troom& r) { return SetObjectType(r, 3, -1, 0); }, "index -1 is past object list 3 (entries 0-1)"},
        {[](Troom& r) { return SetObjectType(r, 1, 0, 32768); }, "type 32768 is out of range (0-32767)"},
        {[](Troom& r) { return SetDoor(r, 3, 0, 0, 0); }, "index 3 is past the door list (entries 0-2)"},
        {[](Troom& r) { return SetDoor(r, 0, 4, 0, 0); }, "direction 4 is out of range (0-3)"},
        {[](Troom& r) { return SetDoor(r, 0, 0, 16, 0); }, "slot 16 is out of range (0-15)"},
        {[](Troom& r) { return SetDoor(r, 0, 0, 0, 128); }, "door type 128 is out of range (0-127)"},
        {[](Troom& r) { return SetDoor(r, 2, 3, 15, 127); },
         "the door word would be FF FF, which ends the door list"},
        {[](Troom& r) { return MoveSprite(r, 1, 16, 496); },
         "the row byte would be 0xFF, which ends the sprite list"},
        {[](Troom& r) { return MoveSprite(r, 0, 8, 0); }, "X 8 is not a multiple of 16"},
        {[](Troom& r) { return MoveSprite(r, 2, 0, 0); }, "index 2 is past the sprite list (entries 0-1)"},
        {[](Troom& r) { return SetSpriteNumber(r, 0, 256); }, "sprite number 256 is out of range (0-255)"},
    };
    for (const auto& [edit, why] : cases) {
        Troom room = original;
        // For door 2 the kept bits complete direction 3, slot 15 and type 127 to FF FF. For sprite
        // 1, row 31 joined with the kept 0xE0 gives 0xFF. Writing either would cut the list short
        // at the next read.
        EXPECT_EQ(edit(room).refusal, why);
        EXPECT_TRUE(Fields(room) == Fields(original)) << why;
    }

    // A room whose lists lost their end markers, or an image without a message table: nothing is edited.
    Troom broken = original;
    // Only the places are altered, while the lists keep their entries, so the indices used below
    // are valid and the refusals must come from the places. The object flag has to stop door edits
    // too.
    broken.places.objectDataComplete = false;
    broken.places.spriteDataComplete = false;
    broken.places.telepathicMessage = -1;
    for (const EditResult& result : {MoveObject(broken, 1, 0, 0, 0), SetDoor(broken, 0, 0, 0, 0),
                                     SetSpriteNumber(broken, 0, 1), SetTelepathicMessage(broken, 1)})
        EXPECT_FALSE(result.Ok());
    // Position 0 means that the message starts with this text. The rest is left open because it
    // continues with an offset that depends on the image.
    EXPECT_EQ(SetSpriteNumber(broken, 0, 1).refusal.find("the room's sprite data at 0x"), 0u);
    EXPECT_EQ(SetTelepathicMessage(broken, 1).refusal, "the image has no telepathic message table");
    // The places were changed by the test itself, so they are restored first; what is then
    // compared is whether the refused edits touched anything else.
    broken.places = original.places;
    EXPECT_TRUE(Fields(broken) == Fields(original));
}

TEST(RoomContentEdits, UneditedRecordsWriteBackTheImageUnchanged) {
    const std::vector<uint8_t> bytes = SmallImageBytes();
    const std::unique_ptr<LoadedImage> loaded = Load(bytes);
    TsnesROM image(bytes, "same.sfc");
    // All rooms are written into the same image in turn, so a single byte placed wrongly by one of
    // them breaks the equality below. The extra low bit in b2 would be lost if the bytes were
    // rebuilt from the decoded type.
    for (const Troom& room : loaded->romData.rooms)
        WriteRoomTables(room, image);
    EXPECT_TRUE(image.data == bytes);
    const Troom& room = loaded->romData.rooms[size_t(kSmallRoom)];
    // The stored places are checked against offsets worked out anew from the image. Message
    // numbers are two bytes per room, hence the factor of 2.
    EXPECT_EQ(room.places.header, RoomHeaderOffset(image, kSmallRoom));
    EXPECT_EQ(room.places.objectData, RoomObjectDataOffset(image, kSmallRoom));
    EXPECT_EQ(room.places.spriteData, RoomSpriteDataOffset(image, kSmallRoom));
    EXPECT_EQ(room.places.telepathicMessage, TelepathicTableOffset(image) + 2 * kSmallRoom);
    EXPECT_TRUE(room.places.headerComplete && room.places.objectDataComplete &&
                room.places.spriteDataComplete && room.places.telepathicMessageComplete);
}

TEST(RoomContentEdits, RoomsWithEqualPointersShareTheTable) {
    std::vector<uint8_t> bytes = SmallImageBytes();
    {
        TsnesROM image(bytes, "shared.sfc");
        // The sharing is set up in the image before loading, since it is found from equal
        // pointers. Room 142 is joined before room 0, so the expected order below shows that
        // results come by room number.
        testing::ShareHeader(image, kSmallRoom, 7);
        testing::ShareObjectData(image, kSmallRoom, 142);
        testing::ShareObjectData(image, kSmallRoom, 0);
        bytes = image.data;
    }
    const std::unique_ptr<LoadedImage> loaded = Load(bytes);
    const GameData& data = loaded->romData;
    EXPECT_EQ(RoomsSharing(data, kSmallRoom, SharedTable::Header), (std::vector<int32_t>{7}));
    // Sharing works from either side, and the room that is asked about is left out of its own
    // answer. With no partner the answer is empty, as for the sprites.
    EXPECT_EQ(RoomsSharing(data, 7, SharedTable::Header), (std::vector<int32_t>{kSmallRoom}));
    EXPECT_EQ(RoomsSharing(data, kSmallRoom, SharedTable::Objects), (std::vector<int32_t>{0, 142}));
    EXPECT_EQ(RoomsSharing(data, kSmallRoom, SharedTable::Sprites), std::vector<int32_t>{});

    EXPECT_EQ(SharedTableQuestion(5, SharedTable::Header, {7, 9}),
              "Room 5 shares its header with rooms 7, 9. Change it for all of them?");
    EXPECT_EQ(SharedTableNote(5, SharedTable::Objects, {0, 142}),
              "room 5 shares its objects with rooms 0, 142");
    EXPECT_EQ(SharedTableNote(12, SharedTable::Sprites, {3}), "room 12 shares its sprites with room 3");
}

TEST(RoomContentEdits, HeaderFieldsByName) {
    // Pairs each name with its index in the header. The name must lead to the field and the field
    // back to the same name and byte, so the lookups cannot drift apart.
    for (const auto& [name, byte] : {std::pair{"palette", 1},
                                     {"blockset", 2},
                                     {"tag1", 5},
                                     {"tag2", 6},
                                     {"hw", 9},
                                     {"stair1", 10},
                                     {"stair2", 11},
                                     {"st3dl", 12}}) {
        const std::optional<HeaderField> field = HeaderFieldNamed(name);
        ASSERT_TRUE(field) << name;
        EXPECT_EQ(HeaderFieldByte(*field), byte);
        EXPECT_EQ(HeaderFieldName(*field), name);
    }
    EXPECT_FALSE(HeaderFieldNamed("st4dr")); // byte 13 is never read from the image
}

} // namespace
} // namespace korvu
