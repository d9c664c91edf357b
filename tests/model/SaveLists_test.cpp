// Lists that change length, through the document: each add or remove is one edit that undoes exactly, and
// Save lays out every table whose length changed (in place when it fits, else in free space of its kind),
// points every room that uses it at the new place, and refuses with the exact message, writing nothing,
// when space is short. A written image reloads to exactly the records the document held, and every byte
// outside the spans that changed is as it was.
#include "ScratchFiles.h"
#include "TestImages.h"

#include "gamedata/ImageTables.h"
#include "rom/LoRom.h"
#include "rom/RomOffsets.h"
#include "session/ImageDocument.h"

#include <gtest/gtest.h>

namespace korvu {

namespace {

using namespace offsets;
using testing::ReadWholeFile;
using testing::ScratchFolder;
using testing::WriteWholeFile;

constexpr ByteSpan kSpriteBankFree{0x4DB00, 0x4DC00}; // bank $09, below the sprite pointers: unused
constexpr ByteSpan kObjectFree{0x17C000, 0x17D000};   // past the last room layout: unused

struct SaveLists : ::testing::Test {
    SaveLists() {
        std::string error;
        bytes = WriteRomImage(SmallContent(), false, &error);
        EXPECT_FALSE(bytes.empty()) << error;
        path = folder.File("lists.sfc");
    }
    // Opens `image` at `path`, with `declared` free.
    void Open(ImageDocument& document, const std::vector<uint8_t>& image,
              const std::vector<ByteSpan>& declared = {kSpriteBankFree, kObjectFree}) {
        WriteWholeFile(path, image);
        ASSERT_TRUE(document.Open(path).ok);
        document.SetSpaceFile(SpaceFile{declared, {}, 0});
    }
    Applied Edit(ImageDocument& document, int32_t room, ContentEdit edit) {
        return document.Apply(RoomContentEdit{room, std::move(edit)});
    }
    // Every room of the saved file reads as the document held it before the Save.
    void ExpectReloadsAs(const std::vector<Troom>& held) {
        GameData reloaded;
        ASSERT_TRUE(reloaded.Load(path).ok);
        for (int32_t r = 0; r < kRoomCount; ++r) {
            const Troom& back = reloaded.rooms[size_t(r)];
            EXPECT_EQ(back.objectBytes, held[size_t(r)].objectBytes) << "room " << r;
            EXPECT_EQ(back.doors, held[size_t(r)].doors) << "room " << r;
            EXPECT_EQ(back.sprites, held[size_t(r)].sprites) << "room " << r;
            EXPECT_EQ(back.header, held[size_t(r)].header) << "room " << r;
        }
    }
    std::vector<Troom> Held(const ImageDocument& document) {
        std::vector<Troom> held;
        for (int32_t r = 0; r < kRoomCount; ++r)
            held.push_back(document.RecordOf(r));
        return held;
    }
    // The offsets at which the file differs from `before`, none outside `allowed`.
    void ExpectChangesOnlyIn(const std::vector<uint8_t>& before, const std::vector<ByteSpan>& allowed) {
        const std::vector<uint8_t> after = ReadWholeFile(path);
        ASSERT_EQ(after.size(), before.size());
        for (size_t at = 0; at < after.size(); ++at) {
            if (after[at] == before[at])
                continue;
            const bool inside = std::ranges::any_of(allowed, [at](const ByteSpan& span) {
                return int32_t(at) >= span.start && int32_t(at) < span.end;
            });
            ASSERT_TRUE(inside) << "byte " << std::hex << at << " changed";
        }
    }

    ScratchFolder folder;
    std::string path;
    std::vector<uint8_t> bytes;
};

} // namespace

TEST_F(SaveLists, EachAddAndRemoveIsOneEditThatUndoesExactly) {
    ImageDocument document;
    Open(document, bytes);
    const Troom before = document.RecordOf(kSmallRoom);
    const ContentEdit edits[] = {
        ObjectAdd{1, 64, 120, 0x123},
        ObjectRemove{3, 0},
        ObjectInsert{2, 0, ObjectEntryBytes::Of(130, 4)},
        DoorAdd{1, 2, 3},
        DoorRemove{1},
        DoorInsert{0, 0x0421},
        SpriteAdd{32, 48, 7},
        SpriteRemove{0},
        SpriteInsert{2, SpriteEntry{1, 2, 3}},
    };
    for (const ContentEdit& edit : edits) {
        SCOPED_TRACE(edit.index());
        const Applied made = Edit(document, kSmallRoom, edit);
        ASSERT_TRUE(made.Ok()) << made.refusal;
        ASSERT_TRUE(made.undo);
        EXPECT_FALSE(SameContents(document.RecordOf(kSmallRoom), before));
        ASSERT_TRUE(document.Apply(*made.undo).Ok());
        EXPECT_TRUE(SameContents(document.RecordOf(kSmallRoom), before));
    }
    // An entry that would end its list is refused, naming why.
    EXPECT_EQ(Edit(document, kSmallRoom, ObjectInsert{1, 0, ObjectEntryBytes{0xFF, 0xFF, 1, 2}}).refusal,
              "the entry's first bytes FF FF would end object list 1");
    EXPECT_EQ(Edit(document, kSmallRoom, SpriteAdd{8, 0, 1}).refusal, "X 8 is not a multiple of 16");
}

// Growing lists move to declared free space of their kind, shrinking ones stay; the image reloads as the
// document held it, and only the tables' old and new bytes and the pointers changed.
TEST_F(SaveLists, SaveLaysOutEveryListWhoseLengthChanged) {
    ImageDocument document;
    Open(document, bytes);
    const Troom small = document.RecordOf(kSmallRoom);
    const int32_t oldSprites = small.places.spriteData;
    const int32_t oldObjects = small.places.objectData;
    ASSERT_TRUE(Edit(document, kSmallRoom, SpriteAdd{32, 48, 7}).Ok());
    ASSERT_TRUE(Edit(document, kSmallRoom, ObjectAdd{3, 0, 0, 9}).Ok());
    ASSERT_TRUE(Edit(document, kSmallRoom, DoorRemove{0}).Ok());
    const std::vector<Troom> held = Held(document);
    EXPECT_EQ(document.SpaceShortage(), "");
    const SaveResult saved = document.Save();
    ASSERT_TRUE(saved.written) << saved.error;
    EXPECT_EQ(saved.spaceFileError, "");
    ExpectReloadsAs(held);

    const Troom& moved = document.RecordOf(kSmallRoom);
    EXPECT_EQ(moved.places.spriteData, kSpriteBankFree.start);
    EXPECT_EQ(moved.places.objectData, kObjectFree.start);
    const int32_t oldObjectSize = ObjectDataBytes(small.ObjectEntryCounts(), small.doors.size());
    ExpectChangesOnlyIn(bytes,
                        {{kSpriteBankFree.start, kSpriteBankFree.start + 16},
                         {kObjectFree.start, kObjectFree.start + oldObjectSize + 8},
                         {kObjectPointerTable + 3 * kSmallRoom, kObjectPointerTable + 3 * kSmallRoom + 3},
                         {kSpritePointerTable + 2 * kSmallRoom, kSpritePointerTable + 2 * kSmallRoom + 2}});
    // The old places are free now, and recorded so beside the file.
    const ImageSpace space = document.MapSpace();
    EXPECT_GT(FreeBytesIn(space, oldSprites, oldSprites + 1), 0);
    EXPECT_GT(FreeBytesIn(space, oldObjects, oldObjects + 1), 0);
    std::string error;
    const std::optional<SpaceFile> recorded = ReadSpaceFile(path, error);
    ASSERT_TRUE(recorded) << error;
    EXPECT_FALSE(recorded->freed.empty());
}

TEST_F(SaveLists, AListThatShrinksStaysAndATableSharedMovesForEveryRoom) {
    std::vector<uint8_t> shared = bytes;
    {
        GameData loaded;
        std::string error;
        ASSERT_TRUE(loaded.LoadImage(TsnesROM::FromBytes(bytes, "x.sfc", error)).ok);
        const LoRomAddress to = PcToLoRom(loaded.rooms[size_t(kSmallRoom)].places.spriteData);
        for (const int32_t room : {1, 2}) {
            shared[size_t(kSpritePointerTable + 2 * room)] = to.low;
            shared[size_t(kSpritePointerTable + 2 * room + 1)] = to.high;
        }
    }
    ImageDocument document;
    Open(document, shared);
    const int32_t place = document.RecordOf(kSmallRoom).places.objectData;
    ASSERT_TRUE(Edit(document, kSmallRoom, ObjectRemove{1, 0}).Ok());
    ASSERT_TRUE(Edit(document, 2, SpriteAdd{0, 0, 0x41}).Ok());
    for (const int32_t room : {1, 2, kSmallRoom})
        EXPECT_EQ(document.RecordOf(room).sprites.size(), 3u) << room;
    const std::vector<Troom> held = Held(document);
    ASSERT_TRUE(document.Save().written);
    ExpectReloadsAs(held);
    EXPECT_EQ(document.RecordOf(kSmallRoom).places.objectData, place);
    for (const int32_t room : {1, 2})
        EXPECT_EQ(document.RecordOf(room).places.spriteData, kSpriteBankFree.start) << room;
}

TEST_F(SaveLists, OnlyThisRoomGivesTheRoomItsOwnCopyOfEachTable) {
    // Rooms 1, 2 and the small room share each of the three tables.
    std::vector<uint8_t> shared = bytes;
    GameData loaded;
    {
        std::string error;
        ASSERT_TRUE(loaded.LoadImage(TsnesROM::FromBytes(bytes, "x.sfc", error)).ok);
    }
    const RoomTablePlaces places = loaded.rooms[size_t(kSmallRoom)].places;
    const int32_t headerPointers =
        LoRomToPc(bytes[kHeaderPointerAddr], bytes[kHeaderPointerAddr + 1], bytes[kHeaderPointerAddr + 2]);
    const auto pointerAt = [&](SharedTable table, int32_t room) {
        return table == SharedTable::Header
                   ? ByteSpan{headerPointers + 2 * room, headerPointers + 2 * room + 2}
               : table == SharedTable::Objects
                   ? ByteSpan{kObjectPointerTable + 3 * room, kObjectPointerTable + 3 * room + 3}
                   : ByteSpan{kSpritePointerTable + 2 * room, kSpritePointerTable + 2 * room + 2};
    };
    for (const int32_t room : {1, 2}) {
        for (const auto& [table, at] : {std::pair{SharedTable::Header, places.header},
                                        std::pair{SharedTable::Objects, places.objectData},
                                        std::pair{SharedTable::Sprites, places.spriteData}}) {
            const LoRomAddress to = PcToLoRom(at);
            const ByteSpan entry = pointerAt(table, room);
            shared[size_t(entry.start)] = to.low;
            shared[size_t(entry.start + 1)] = to.high;
            if (entry.Size() == 3)
                shared[size_t(entry.start + 2)] = to.bank;
        }
    }
    constexpr ByteSpan kHeaderFree{0xFF000, 0xFF100}; // bank $1F, unused by the small image
    struct Case {
        SharedTable table;
        ContentEdit edit;
        int32_t RoomTablePlaces::*place;
        std::vector<int32_t> withoutRoom1; // the rooms sharing it once room 1 has its own
    };
    const Case cases[] = {
        {SharedTable::Header, HeaderEdit{HeaderField::Tag1, 5}, &RoomTablePlaces::header, {2, kSmallRoom}},
        {SharedTable::Objects, ObjectAdd{1, 8, 8, 3}, &RoomTablePlaces::objectData, {2, kSmallRoom}},
        {SharedTable::Sprites, SpriteAdd{16, 16, 4}, &RoomTablePlaces::spriteData, {2, kSmallRoom}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.table));
        ImageDocument document;
        Open(document, shared, {kSpriteBankFree, kObjectFree, kHeaderFree});
        const Troom before = document.RecordOf(kSmallRoom), before2 = document.RecordOf(2);
        ASSERT_EQ(document.RoomsSharingEdit(1, c.edit), c.withoutRoom1);
        // A room that shares nothing has nothing to take.
        EXPECT_FALSE(document.Apply(OwnTableEdit{3, c.table}).Ok());
        const Applied owned = document.Apply(OwnTableEdit{1, c.table});
        ASSERT_TRUE(owned.Ok()) << owned.refusal;
        ASSERT_TRUE(owned.undo.has_value());
        EXPECT_TRUE(document.OwnsCopy(1, c.table));
        EXPECT_TRUE(document.RoomsSharingEdit(1, c.edit).empty());
        std::vector<int32_t> others = c.withoutRoom1;
        std::erase(others, kSmallRoom);
        EXPECT_EQ(document.RoomsSharingEdit(kSmallRoom, c.edit), others);
        // Undone, the room shares the table again.
        ASSERT_TRUE(document.Apply(*owned.undo).Ok());
        EXPECT_EQ(document.RoomsSharingEdit(1, c.edit), c.withoutRoom1);
        EXPECT_FALSE(document.HasUnsavedEdits());
        ASSERT_TRUE(document.Apply(OwnTableEdit{1, c.table}).Ok());

        // The room's edit changes its copy alone.
        ASSERT_TRUE(Edit(document, 1, c.edit).Ok());
        EXPECT_TRUE(SameContents(document.RecordOf(kSmallRoom), before));
        EXPECT_TRUE(SameContents(document.RecordOf(2), before2));
        const std::vector<Troom> held = Held(document);
        ASSERT_TRUE(document.Save().written);
        ExpectReloadsAs(held);
        EXPECT_FALSE(document.OwnsCopy(1, c.table));
        // The copy lies in new space; the others keep the shared table where it was, byte for byte.
        const int32_t copy = document.RecordOf(1).places.*c.place;
        EXPECT_NE(copy, places.*c.place);
        EXPECT_EQ(document.RecordOf(2).places.*c.place, places.*c.place);
        EXPECT_EQ(document.RecordOf(kSmallRoom).places.*c.place, places.*c.place);
        ExpectChangesOnlyIn(shared, {kHeaderFree, kSpriteBankFree, kObjectFree, pointerAt(c.table, 1)});
        EXPECT_TRUE(document.RoomsSharingEdit(1, c.edit).empty());
    }
}

// The pits-hurt list: a room put on it grows the list (moved into free space, its length word and pointer
// rewritten), one taken off shrinks it in place; each is one edit that undoes exactly, and the list is never
// emptied.
TEST_F(SaveLists, PitsHurtListGrowsAndShrinks) {
    ImageDocument document;
    Open(document, bytes);
    const std::array<bool, kRoomCount> before = document.Data().pitsHurt;
    const auto off = std::ranges::find(before, false);
    ASSERT_NE(off, before.end());
    const int32_t room = int32_t(off - before.begin());
    const Applied on = document.Apply(PitsHurtEdit{room, true});
    ASSERT_TRUE(on.Ok()) << on.refusal;
    ASSERT_TRUE(on.undo.has_value());
    EXPECT_TRUE(document.PitsHurtOf(room));
    EXPECT_EQ(document.RoomsWithEdits(), (std::vector<int32_t>{room}));
    ASSERT_TRUE(document.Apply(*on.undo).Ok());
    EXPECT_FALSE(document.PitsHurtOf(room));
    EXPECT_FALSE(document.HasUnsavedEdits());
    ASSERT_TRUE(document.Apply(PitsHurtEdit{room, true}).Ok());

    const int32_t oldList = PitsHurtListOffset(*document.Image());
    const int32_t oldCount = document.Image()->ReadWord(kPitsHurtLength) / 2 + 1;
    ASSERT_TRUE(document.Save().written);
    GameData reloaded;
    ASSERT_TRUE(reloaded.Load(path).ok);
    std::array<bool, kRoomCount> expected = before;
    expected[size_t(room)] = true;
    EXPECT_EQ(reloaded.pitsHurt, expected);
    EXPECT_EQ(reloaded.Rom()->ReadWord(kPitsHurtLength), 2 * oldCount);
    ExpectChangesOnlyIn(bytes, {kObjectFree,
                                {oldList, oldList + 2 * oldCount},
                                {kPitsHurtLength, kPitsHurtLength + 2},
                                {kPitsHurtPointer, kPitsHurtPointer + 3}});

    // Every room taken off but the last, which the list cannot lose.
    const int32_t place = PitsHurtListOffset(*document.Image());
    std::vector<int32_t> listed;
    for (int32_t r = 0; r < kRoomCount; ++r)
        if (document.PitsHurtOf(r))
            listed.push_back(r);
    for (size_t i = 0; i + 1 < listed.size(); ++i)
        ASSERT_TRUE(document.Apply(PitsHurtEdit{listed[i], false}).Ok()) << listed[i];
    const Applied last = document.Apply(PitsHurtEdit{listed.back(), false});
    EXPECT_EQ(last.refusal, "room " + std::to_string(listed.back()) +
                                " is the only room on the pits-hurt list, which cannot be empty");
    ASSERT_TRUE(document.Save().written);
    ASSERT_TRUE(reloaded.Load(path).ok);
    for (int32_t r = 0; r < kRoomCount; ++r)
        EXPECT_EQ(reloaded.pitsHurt[size_t(r)], r == listed.back()) << r;
    EXPECT_EQ(PitsHurtListOffset(*reloaded.Rom()), place); // shrunk in place
}

TEST_F(SaveLists, OutOfSpaceIsRefusedWithNothingWritten) {
    ImageDocument document;
    Open(document, bytes, {});
    ASSERT_TRUE(Edit(document, kSmallRoom, SpriteAdd{32, 48, 7}).Ok());
    ASSERT_TRUE(Edit(document, kSmallRoom, SpriteAdd{64, 48, 8}).Ok());
    ASSERT_TRUE(Edit(document, 12, SpriteAdd{0, 0, 1}).Ok());
    const std::string message =
        "Not saved: sprite data needs 9 more bytes in bank $09 (rooms 5, 12). Free some "
        "(remove sprites, or declare free space) and save again.";
    EXPECT_EQ(document.SpaceShortage(), message);
    const SaveResult saved = document.Save();
    EXPECT_FALSE(saved.written);
    EXPECT_EQ(saved.error, message);
    EXPECT_EQ(ReadWholeFile(path), bytes);
    EXPECT_TRUE(document.HasUnsavedEdits());
    EXPECT_EQ(document.SaveCopy(folder.File("copy.sfc")).error, message);
    EXPECT_TRUE(ReadWholeFile(folder.File("copy.sfc")).empty());
}

} // namespace korvu
