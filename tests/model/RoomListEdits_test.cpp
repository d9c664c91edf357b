// Adding and removing objects, doors and sprites: each list at its first and last place and emptied, the
// entries that would end their list refused, and the table written anew through its codec reloading to
// exactly the record edited.
#include "TestImages.h"

#include "gamedata/ContentEdit.h"
#include "gamedata/RoomListEdits.h"
#include "rom/LoRom.h"
#include "rom/RomOffsets.h"

#include <gtest/gtest.h>

#include <functional>

namespace korvu {

namespace {

using namespace offsets;

constexpr int32_t kScratch = 0x17C000; // past the last room layout: nothing of SmallContent's lies there

// Failures are recorded with EXPECT because a function that returns a value cannot use ASSERT. The
// caller therefore gets a GameData even when the load failed, and the test goes on with whatever
// it holds.
std::unique_ptr<GameData> Load(const std::vector<uint8_t>& bytes) {
    auto data = std::make_unique<GameData>();
    std::string error;
    EXPECT_TRUE(data->LoadImage(TsnesROM::FromBytes(bytes, "lists.sfc", error)).ok) << error;
    return data;
}

// `room`'s object and sprite data written anew at kScratch and after it, its pointers set there.
std::vector<uint8_t> WithTablesRewritten(std::vector<uint8_t> bytes, const Troom& room, int32_t number,
                                         const TsnesROM& rom) {
    // Both tables are encoded before any byte of the image changes, from the edited record and the
    // ROM passed beside it.
    const std::vector<uint8_t> objects = ObjectTableBytes(room, rom);
    const std::vector<uint8_t> sprites = SpriteTableBytes(room, rom);
    // std::copy does not grow the vector, so the image must already reach past kScratch plus the
    // table's length.
    std::copy(objects.begin(), objects.end(), bytes.begin() + kScratch);
    // Sprite data must lie in bank $09: just below the sprite pointer table, past SmallContent's short
    // sprite lists, which the writer lays out from the bank's start.
    const int32_t spriteAt = 0x4DB00;
    std::copy(sprites.begin(), sprites.end(), bytes.begin() + spriteAt);
    const LoRomAddress objectAddress = PcToLoRom(kScratch);
    // An object pointer takes three bytes per room, low byte first and bank last, so this table
    // may lie in another bank than the one it replaces.
    bytes[size_t(kObjectPointerTable + 3 * number)] = objectAddress.low;
    bytes[size_t(kObjectPointerTable + 3 * number + 1)] = objectAddress.high;
    bytes[size_t(kObjectPointerTable + 3 * number + 2)] = objectAddress.bank;
    const LoRomAddress spriteAddress = PcToLoRom(spriteAt);
    // A sprite pointer is only two bytes per room and cannot name a bank. 0x4DB00 lies 0x5B00 into
    // the 32 KB bank that starts at 0x48000, so the stored word is 0xDB00.
    bytes[size_t(kSpritePointerTable + 2 * number)] = spriteAddress.low;
    bytes[size_t(kSpritePointerTable + 2 * number + 1)] = spriteAddress.high;
    return bytes;
}

} // namespace

// Every case edits its own copy of the loaded record, checks that copy in memory, then writes both
// tables into a fresh copy of the image and loads it. An edit that changes the record in a way the
// stored form cannot carry shows up as a difference after the reload.
TEST(RoomListEdits, AddAndRemoveInEveryListReloadToTheRecordEdited) {
    std::string error;
    const std::vector<uint8_t> bytes = WriteRomImage(SmallContent(), false, &error);
    ASSERT_FALSE(bytes.empty()) << error;
    const auto original = Load(bytes);
    const Troom& before = original->rooms[size_t(kSmallRoom)];
    // The position is 15 * 128 + 16 = 1936, so the entry is stored as 08 0F 46 02: column 16 / 2,
    // row 15, then the type doubled over two bytes.
    const ObjectEntryBytes entry = ObjectEntryBytes::Of(ObjectPositionAt(64, 120), 0x123);
    const SpriteEntry sprite = SpriteEntry{0x41, 0, 0}.AtStep(3, 7);
    struct Case {
        const char* name;
        std::function<EditResult(Troom&)> edit;
        std::function<bool(const Troom&)> holds;
    };
    // Lists are numbered from 1 while the array starts at 0. The count is taken from the unedited
    // record, so it still gives the old size after a case has run.
    const auto count = [&](int32_t list) { return int32_t(before.objectBytes[size_t(list - 1)].size()); };
    std::vector<Case> cases;
    for (int32_t list = 1; list <= 3; ++list) {
        // The return type is spelled out as a reference, since a deduced one would copy the vector
        // and leave front() and back() pointing into a temporary. The [=] lambdas below copy this
        // lambda, so they stay valid after the loop pass ends.
        const auto& entries = [list](const Troom& r) -> const std::vector<ObjectEntryBytes>& {
            return r.objectBytes[size_t(list - 1)];
        };
        // The decoded list is checked beside the raw bytes, so an insert that updated only one of
        // the two would fail.
        cases.push_back({"object first", [=](Troom& r) { return InsertObject(r, list, 0, entry); },
                         [=](const Troom& r) {
                             return entries(r).front() == entry && r.ObjectList(list)[0] == entry.Position();
                         }});
        // The index equals the number of entries, one past the last, which an insert accepts as
        // the place at the end.
        cases.push_back({"object last", [=](Troom& r) { return InsertObject(r, list, count(list), entry); },
                         [=](const Troom& r) { return entries(r).back() == entry; }});
        // The expected size is one less than before, so each of the three lists must start with at
        // least one entry.
        cases.push_back({"object removed first", [=](Troom& r) { return RemoveObject(r, list, 0); },
                         [=](const Troom& r) { return int32_t(entries(r).size()) == count(list) - 1; }});
        cases.push_back({"object list emptied",
                         [=](Troom& r) {
                             EditResult result;
                             // The index is worked out again on each pass because the list
                             // shrinks. A refusal ends the loop and is returned; without the Ok()
                             // test a refused removal would repeat forever.
                             while (result.Ok() && !entries(r).empty())
                                 result = RemoveObject(r, list, int32_t(entries(r).size()) - 1);
                             return result;
                         },
                         [=](const Troom& r) { return entries(r).empty() && r.ObjectList(list).empty(); }});
    }
    cases.push_back({"door first", [](Troom& r) { return InsertDoor(r, 0, DoorWord{0x0421}); },
                     [](const Troom& r) { return r.doors.front() == 0x0421; }});
    cases.push_back({"door last",
                     [&](Troom& r) { return InsertDoor(r, int32_t(before.doors.size()), DoorWord{0x2E12}); },
                     [](const Troom& r) { return r.doors.back() == 0x2E12; }});
    cases.push_back({"doors emptied",
                     [](Troom& r) {
                         // Doors are taken from the front, where objects were taken from the back,
                         // so removal at both ends is run down to an empty list.
                         EditResult result;
                         while (result.Ok() && !r.doors.empty())
                             result = RemoveDoor(r, 0);
                         return result;
                     },
                     [](const Troom& r) { return r.doors.empty(); }});
    cases.push_back({"sprite first", [&](Troom& r) { return InsertSprite(r, 0, sprite); },
                     [&](const Troom& r) { return r.sprites.front() == sprite; }});
    cases.push_back({"sprite last",
                     [&](Troom& r) { return InsertSprite(r, int32_t(before.sprites.size()), sprite); },
                     [&](const Troom& r) { return r.sprites.back() == sprite; }});
    // Reading sprites[0] after the removal needs a room that starts with at least two sprites.
    cases.push_back(
        {"sprite removed last", [&](Troom& r) { return RemoveSprite(r, int32_t(before.sprites.size()) - 1); },
         [&](const Troom& r) {
             return r.sprites.size() == before.sprites.size() - 1 && r.sprites[0] == before.sprites[0];
         }});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Troom edited = before;
        // The streamed text is evaluated only when the assertion fails, so a passing case is
        // edited exactly once.
        ASSERT_TRUE(c.edit(edited).Ok()) << c.edit(edited).refusal;
        EXPECT_TRUE(c.holds(edited));
        // The image is passed by value, so tables written for one case do not reach the next.
        const auto reloaded = Load(WithTablesRewritten(bytes, edited, kSmallRoom, *original->Rom()));
        const Troom& back = reloaded->rooms[size_t(kSmallRoom)];
        // Raw entries and decoded lists are compared separately: the raw bytes also cover bits
        // that decoding drops.
        EXPECT_EQ(back.objectBytes, edited.objectBytes);
        EXPECT_EQ(back.objects1, edited.objects1);
        EXPECT_EQ(back.objects2, edited.objects2);
        EXPECT_EQ(back.objects3, edited.objects3);
        EXPECT_EQ(back.doors, edited.doors);
        EXPECT_EQ(back.sprites, edited.sprites);
        // The object table begins with the layout byte, so rewriting it for an entry edit must
        // carry the room's layout through unchanged.
        EXPECT_EQ(back.layoutNumber, before.layoutNumber);
    }
}

// A refusal must give its exact reason and leave the record as it was.
TEST(RoomListEdits, EntriesThatWouldEndTheirListAndBadPlacesAreRefused) {
    std::string error;
    const auto loaded = Load(WriteRomImage(SmallContent(), false, &error));
    const Troom& room = loaded->rooms[size_t(kSmallRoom)];
    Troom incomplete = room;
    // The flags are cleared by hand on a copy, so the entries themselves stay good and only the
    // incomplete mark can cause the refusal.
    incomplete.places.objectDataComplete = false;
    incomplete.places.spriteDataComplete = false;
    struct Case {
        const char* name;
        std::function<EditResult(Troom&)> edit;
        std::string refusal;
    };
    // The two index messages differ on purpose: an insert may use the place after the last entry,
    // so doors allow 0 to size, while a removal needs an existing entry, so sprites allow 0 to
    // size - 1.
    const Case cases[] = {
        {"FF FF in list 1",
         [](Troom& r) {
             return InsertObject(r, 1, 0, ObjectEntryBytes{0xFF, 0xFF, 0, 0});
         },
         "the entry's first bytes FF FF would end object list 1"},
        {"F0 FF in list 3",
         [](Troom& r) {
             return InsertObject(r, 3, 0, ObjectEntryBytes{0xF0, 0xFF, 0, 0});
         },
         "the entry's first bytes F0 FF would end object list 3"},
        {"FF FF door", [](Troom& r) { return InsertDoor(r, 0, DoorWord{0xFFFF}); },
         "the door word would be FF FF, which ends the door list"},
        {"row 0xFF sprite",
         [](Troom& r) {
             // The row is the first stored byte of a sprite entry, so 0xFF there would read as the
             // end of the list.
             return InsertSprite(r, 0, SpriteEntry{1, 2, 0xFF});
         },
         "the row byte would be 0xFF, which ends the sprite list"},
        {"list 4", [](Troom& r) { return RemoveObject(r, 4, 0); },
         "object list 4 does not exist (lists 1-3)"},
        {"past the doors", [](Troom& r) { return InsertDoor(r, 99, DoorWord{1}); },
         "index 99 is past the door list (places 0-" + std::to_string(room.doors.size()) + ")"},
        {"remove past the sprites", [](Troom& r) { return RemoveSprite(r, 99); },
         "index 99 is past the sprite list (entries 0-" + std::to_string(room.sprites.size() - 1) + ")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Troom edited = room;
        EXPECT_EQ(c.edit(edited).refusal, c.refusal);
        EXPECT_TRUE(SameContents(edited, room));
    }
    // In list 3 only F0 FF ends the list: FF FF starts an ordinary entry there.
    Troom third = room;
    EXPECT_TRUE(InsertObject(third, 3, 0, ObjectEntryBytes{0xFF, 0xFF, 0, 0}).Ok());
    // An all-zero entry ends no list and place 0 exists, so nothing but the incomplete data stands
    // in the way.
    EXPECT_NE(
        InsertObject(incomplete, 1, 0, ObjectEntryBytes{}).refusal.find("so its entries are not edited"),
        std::string::npos);
    EXPECT_NE(RemoveSprite(incomplete, 0).refusal.find("so its entries are not edited"), std::string::npos);
    std::string why;
    // The New functions give an empty result and put the reason in why when a value is outside its
    // grid or range.
    EXPECT_FALSE(NewObject(4, 0, 1, why));
    EXPECT_EQ(why, "X 4 is not a multiple of 8");
    EXPECT_FALSE(NewDoor(0, 16, 1, why));
    EXPECT_EQ(why, "slot 16 is out of range (0-15)");
    EXPECT_FALSE(NewSprite(0, 0, 256, why));
    EXPECT_EQ(why, "sprite number 256 is out of range (0-255)");
    // The check comes before the dereference below. Pixels become 16-pixel steps: 32 / 16 = 2 and
    // 48 / 16 = 3.
    ASSERT_TRUE(NewSprite(32, 48, 7, why));
    EXPECT_EQ(*NewSprite(32, 48, 7, why), (SpriteEntry{7, 2, 3}));
}

} // namespace korvu
