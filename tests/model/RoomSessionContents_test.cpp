// Edits of what the room on show holds, through the session: pending in the room on show until Save,
// dropped on leaving the room, undone by the edit each one returns, written by Save with the layout so
// that a reload reads the edited record, and the rooms that share a changed table.
#include "RoomPointers.h"
#include "ScratchFiles.h"
#include "TestImages.h"

#include "session/RoomSession.h"

#include <gtest/gtest.h>

#include <tuple>

namespace korvu {
namespace {

// What a room holds, as the load reads it (the layout and table places aside).
auto Contents(const Troom& room) {
    return std::tie(room.header, room.telepathicMessage, room.paletteSet, room.objects1, room.objects2,
                    room.objects3, room.doors, room.sprites, room.objectBytes);
}

// kSmallRoom's image, with room 7's header pointer and room 0's object pointer copied from kSmallRoom's:
// rooms 5 and 7 share a header, rooms 0 and 5 their object data.
std::vector<uint8_t> SharingImage() {
    std::unique_ptr<TsnesROM> image = ImageFrom(SmallContent());
    testing::ShareHeader(*image, kSmallRoom, 7);
    testing::ShareObjectData(*image, kSmallRoom, 0);
    return image->data;
}

class RoomSessionContents : public ::testing::Test {
protected:
    void SetUp() override {
        path = scratch.File("rom.sfc");
        testing::WriteWholeFile(path, SharingImage());
        const LoadResult opened = session.Open(path);
        ASSERT_TRUE(opened.ok) << opened.error;
        session.ShowRoom(kSmallRoom);
    }
    const Troom& Loaded(int32_t room) const { return session.Data().rooms[size_t(room)]; }

    testing::ScratchFolder scratch;
    std::string path;
    RoomSession session;
};

// One of each kind, among them a move that clears b0's carry bits (object 1 of list 1 lies at P = 33120,
// past what b1 alone holds) and a palette that composes other graphics.
const std::vector<ContentEdit>& OneOfEach() {
    static const std::vector<ContentEdit> edits = {HeaderEdit{HeaderField::Palette, 12},
                                                   HeaderEdit{HeaderField::Blockset, 3},
                                                   HeaderEdit{HeaderField::Tag2, 44},
                                                   HeaderEdit{HeaderField::ST3DL, 255},
                                                   MessageEdit{65535},
                                                   ObjectMove{1, 1, 0, 0},
                                                   ObjectMove{3, 0, 504, 8},
                                                   ObjectTypeEdit{1, 0, 32767},
                                                   DoorEdit{1, 3, 15, 127},
                                                   SpriteMove{0, 496, 16},
                                                   SpriteNumberEdit{1, 0}};
    return edits;
}

TEST_F(RoomSessionContents, EachEditIsPendingAndUndoneByWhatItReturns) {
    for (const ContentEdit& edit : OneOfEach()) {
        SCOPED_TRACE(::testing::Message() << "edit kind " << edit.index());
        const Troom before = session.Room().record;
        const ContentEditResult made = session.ApplyContentEdit(edit);
        ASSERT_TRUE(made.Ok()) << made.refusal;
        ASSERT_TRUE(made.undo.has_value());
        EXPECT_NE(Contents(session.Room().record), Contents(before)) << "the room on show holds the edit";
        EXPECT_EQ(Contents(Loaded(kSmallRoom)), Contents(before)) << "the loaded record waits for Save";
        EXPECT_TRUE(session.HasUnsavedEdits());
        EXPECT_EQ(session.Room().graphics.palette,
                  session.Data().ComposeRoomGraphics(session.Room().record, 15).palette);
        EXPECT_EQ(session.Room().graphics.sheetSlots,
                  session.Data().ComposeRoomGraphics(session.Room().record, 15).sheetSlots);

        const ContentEditResult undone = session.ApplyContentEdit(*made.undo);
        ASSERT_TRUE(undone.Ok()) << undone.refusal;
        EXPECT_EQ(Contents(session.Room().record), Contents(before)) << "byte for byte, carry bits too";
        EXPECT_FALSE(session.HasUnsavedEdits());
        ASSERT_TRUE(undone.undo.has_value()) << "and undoing can be redone";
        EXPECT_EQ(session.ApplyContentEdit(*undone.undo).undo.has_value(), true);
        EXPECT_TRUE(session.ApplyContentEdit(*made.undo).Ok());
    }
}

TEST_F(RoomSessionContents, PaletteAndBlocksetComposeTheGraphicsAgain) {
    const RoomGraphics before = session.Room().graphics;
    ASSERT_TRUE(session.ApplyContentEdit(HeaderEdit{HeaderField::Palette, 12}).Ok());
    EXPECT_NE(session.Room().graphics.palette, before.palette);
    ASSERT_TRUE(session.ApplyContentEdit(HeaderEdit{HeaderField::Blockset, 3}).Ok());
    EXPECT_NE(session.Room().graphics.sheetSlots, before.sheetSlots);
    // A new entrance blockset composes with the pending palette and blockset, not the loaded ones.
    session.SetEntranceBlockset(4);
    const RoomGraphics expected = session.Data().ComposeRoomGraphics(session.Room().record, 4);
    EXPECT_EQ(session.Room().graphics.palette, expected.palette);
    EXPECT_EQ(session.Room().graphics.sheetSlots, expected.sheetSlots);
    EXPECT_EQ(session.Header().palette, "12");
    EXPECT_EQ(session.Header().blockset, "3");
}

TEST_F(RoomSessionContents, RefusedAndUnchangingEditsLeaveNothingPending) {
    const Troom before = session.Room().record;
    const struct {
        ContentEdit edit;
        const char* why;
    } refused[] = {
        {HeaderEdit{HeaderField::HW, 256}, "out of range"}, {ObjectMove{2, 0, 3, 0}, "not a multiple of 8"},
        {ObjectTypeEdit{1, 3, 0}, "past object list 1"},    {DoorEdit{0, 4, 0, 0}, "direction 4"},
        {SpriteMove{1, 0, 496}, "ends the sprite list"},    {SpriteNumberEdit{2, 0}, "past the sprite list"}};
    for (const auto& c : refused) {
        const ContentEditResult result = session.ApplyContentEdit(c.edit);
        EXPECT_NE(result.refusal.find(c.why), std::string::npos) << result.refusal;
        EXPECT_FALSE(result.undo.has_value());
    }
    const ContentEditResult same = session.ApplyContentEdit(MessageEdit{before.GetTelepathicMessage()});
    EXPECT_TRUE(same.Ok());
    EXPECT_FALSE(same.undo.has_value()) << "nothing changed, nothing to undo";
    EXPECT_EQ(Contents(session.Room().record), Contents(before));
    EXPECT_FALSE(session.HasUnsavedEdits());
}

TEST_F(RoomSessionContents, LeavingTheRoomDropsItsEdits) {
    ASSERT_TRUE(session.ApplyContentEdit(SpriteNumberEdit{0, 9}).Ok());
    ASSERT_TRUE(session.HasUnwrittenChanges());
    session.StepRoom(1);
    session.StepRoom(-1);
    EXPECT_EQ(Contents(session.Room().record), Contents(Loaded(kSmallRoom)));
    EXPECT_FALSE(session.HasUnwrittenChanges());
}

TEST_F(RoomSessionContents, SaveWritesTheEditsWithTheLayoutAndAReloadReadsThem) {
    for (const ContentEdit& edit : OneOfEach())
        ASSERT_TRUE(session.ApplyContentEdit(edit).Ok());
    session.SelectTile(3);
    ASSERT_FALSE(session.PaintAt(100, 100).empty());
    const Troom edited = session.Room().record;
    const WorkLayout layout = session.Room().layout;

    const std::string copy = scratch.File("copy.sfc");
    const SaveResult savedAs = session.SaveAs(copy);
    ASSERT_TRUE(savedAs.written) << savedAs.error;
    const SaveResult saved = session.Save();
    ASSERT_TRUE(saved.written) << saved.error;
    EXPECT_FALSE(session.HasUnsavedEdits());
    EXPECT_EQ(Contents(session.Room().record), Contents(edited));

    for (const std::string& file : {copy, path}) {
        RoomSession reloaded;
        ASSERT_TRUE(reloaded.Open(file).ok) << file;
        reloaded.ShowRoom(kSmallRoom);
        EXPECT_EQ(Contents(reloaded.Room().record), Contents(edited)) << file;
        EXPECT_EQ(reloaded.Room().layout, layout) << file;
    }
}

TEST_F(RoomSessionContents, RoomsSharingAChangedTableFollowItAtSave) {
    EXPECT_EQ(session.RoomsSharingEdit(HeaderEdit{HeaderField::Tag1, 1}), (std::vector<int32_t>{7}));
    EXPECT_EQ(session.RoomsSharingEdit(DoorEdit{0, 0, 0, 0}), (std::vector<int32_t>{0}));
    EXPECT_EQ(session.RoomsSharingEdit(ObjectMove{1, 0, 0, 0}), (std::vector<int32_t>{0}));
    EXPECT_EQ(session.RoomsSharingEdit(SpriteMove{0, 0, 0}), std::vector<int32_t>{});
    EXPECT_EQ(session.RoomsSharingEdit(MessageEdit{1}), std::vector<int32_t>{}) << "each room has its own";

    const int32_t message7 = Loaded(7).GetTelepathicMessage();
    ASSERT_TRUE(session.ApplyContentEdit(HeaderEdit{HeaderField::Tag1, 33}).Ok());
    ASSERT_TRUE(session.ApplyContentEdit(ObjectTypeEdit{2, 1, 77}).Ok());
    ASSERT_TRUE(session.ApplyContentEdit(MessageEdit{5}).Ok());
    const Troom edited = session.Room().record;
    ASSERT_TRUE(session.Save().written);
    // Without a reload, the sharing rooms show what was written.
    session.ShowRoom(7);
    EXPECT_EQ(session.Room().record.header, edited.header);
    EXPECT_EQ(session.Room().record.GetTelepathicMessage(), message7);
    session.ShowRoom(0);
    EXPECT_EQ(session.Room().record.objectBytes, edited.objectBytes);
    EXPECT_FALSE(session.HasUnsavedEdits());

    RoomSession reloaded;
    ASSERT_TRUE(reloaded.Open(path).ok);
    EXPECT_EQ(reloaded.Data().rooms[7].header, edited.header);
    EXPECT_EQ(reloaded.Data().rooms[0].objectBytes, edited.objectBytes);
    EXPECT_EQ(reloaded.Data().rooms[7].GetTelepathicMessage(), message7);
}

// Room 9's header starts one byte into kSmallRoom's (its pointer is one more), so room 9's palette is
// kSmallRoom's blockset byte. After a save of kSmallRoom's blockset room 9 reads the new byte, and a save
// of room 9's own edit keeps kSmallRoom's blockset.
TEST_F(RoomSessionContents, ARoomWhoseTableOverlapsAnEditedOneReadsWhatWasWritten) {
    constexpr int32_t kOverlapping = 9;
    std::unique_ptr<TsnesROM> image = ImageFrom(SmallContent());
    const int32_t headers = testing::HeaderPointerTable(*image);
    const int32_t pointer = image->ReadWord(headers + 2 * kSmallRoom) + 1;
    image->WriteByte(headers + 2 * kOverlapping, uint8_t(pointer & 0xFF));
    image->WriteByte(headers + 2 * kOverlapping + 1, uint8_t(pointer >> 8));
    testing::WriteWholeFile(path, image->data);
    ASSERT_TRUE(session.Open(path).ok);
    session.ShowRoom(kSmallRoom);
    ASSERT_EQ(Loaded(kOverlapping).header[1], Loaded(kSmallRoom).header[2]);

    ASSERT_TRUE(session.ApplyContentEdit(HeaderEdit{HeaderField::Blockset, 4}).Ok());
    ASSERT_TRUE(session.Save().written);
    session.ShowRoom(kOverlapping);
    EXPECT_EQ(session.Room().record.header[1], 4);
    ASSERT_TRUE(session.ApplyContentEdit(HeaderEdit{HeaderField::HW, 77}).Ok());
    ASSERT_TRUE(session.Save().written);

    RoomSession reloaded;
    ASSERT_TRUE(reloaded.Open(path).ok);
    EXPECT_EQ(reloaded.Data().rooms[kSmallRoom].GetBlockset(), 4);
    EXPECT_EQ(reloaded.Data().rooms[kOverlapping].header[9], 77);
}

} // namespace
} // namespace korvu
