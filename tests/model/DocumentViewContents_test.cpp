// Edits of what the room on show holds, through the view: pending in the room on show until Save,
// dropped on leaving the room, undone by the edit each one returns, written by Save with the layout so
// that a reload reads the edited record, and the rooms that share a changed table.
#include "RoomPointers.h"
#include "ScratchFiles.h"
#include "TestImages.h"

#include "view/DocumentView.h"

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
        const LoadResult opened = view.Open(path);
        ASSERT_TRUE(opened.ok) << opened.error;
        view.ShowRoom(kSmallRoom);
    }
    const Troom& Loaded(int32_t room) const { return view.Data().rooms[size_t(room)]; }

    testing::ScratchFolder scratch;
    std::string path;
    ImageDocument document;
    DocumentView view{document};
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
        const Troom before = view.Room().record;
        const ContentEditResult made = view.ApplyContentEdit(edit);
        ASSERT_TRUE(made.Ok()) << made.refusal;
        ASSERT_TRUE(made.undo.has_value());
        EXPECT_NE(Contents(view.Room().record), Contents(before)) << "the room on show holds the edit";
        EXPECT_EQ(Contents(Loaded(kSmallRoom)), Contents(before)) << "the loaded record waits for Save";
        EXPECT_TRUE(view.Document().HasUnsavedEdits());
        EXPECT_EQ(view.Room().graphics.palette,
                  view.Data().ComposeRoomGraphics(view.Room().record, 15).palette);
        EXPECT_EQ(view.Room().graphics.sheetSlots,
                  view.Data().ComposeRoomGraphics(view.Room().record, 15).sheetSlots);

        const ContentEditResult undone = view.ApplyContentEdit(*made.undo);
        ASSERT_TRUE(undone.Ok()) << undone.refusal;
        EXPECT_EQ(Contents(view.Room().record), Contents(before)) << "byte for byte, carry bits too";
        EXPECT_FALSE(view.Document().HasUnsavedEdits());
        ASSERT_TRUE(undone.undo.has_value()) << "and undoing can be redone";
        EXPECT_EQ(view.ApplyContentEdit(*undone.undo).undo.has_value(), true);
        EXPECT_TRUE(view.ApplyContentEdit(*made.undo).Ok());
    }
}

TEST_F(RoomSessionContents, PaletteAndBlocksetComposeTheGraphicsAgain) {
    const RoomGraphics before = view.Room().graphics;
    ASSERT_TRUE(view.ApplyContentEdit(HeaderEdit{HeaderField::Palette, 12}).Ok());
    EXPECT_NE(view.Room().graphics.palette, before.palette);
    ASSERT_TRUE(view.ApplyContentEdit(HeaderEdit{HeaderField::Blockset, 3}).Ok());
    EXPECT_NE(view.Room().graphics.sheetSlots, before.sheetSlots);
    // A new entrance blockset composes with the pending palette and blockset, not the loaded ones.
    view.SetEntranceBlockset(4);
    const RoomGraphics expected = view.Data().ComposeRoomGraphics(view.Room().record, 4);
    EXPECT_EQ(view.Room().graphics.palette, expected.palette);
    EXPECT_EQ(view.Room().graphics.sheetSlots, expected.sheetSlots);
    EXPECT_EQ(view.Header().palette, "12");
    EXPECT_EQ(view.Header().blockset, "3");
}

TEST_F(RoomSessionContents, RefusedAndUnchangingEditsLeaveNothingPending) {
    const Troom before = view.Room().record;
    const struct {
        ContentEdit edit;
        const char* why;
    } refused[] = {
        {HeaderEdit{HeaderField::HW, 256}, "out of range"}, {ObjectMove{2, 0, 3, 0}, "not a multiple of 8"},
        {ObjectTypeEdit{1, 3, 0}, "past object list 1"},    {DoorEdit{0, 4, 0, 0}, "direction 4"},
        {SpriteMove{1, 0, 496}, "ends the sprite list"},    {SpriteNumberEdit{2, 0}, "past the sprite list"}};
    for (const auto& c : refused) {
        const ContentEditResult result = view.ApplyContentEdit(c.edit);
        EXPECT_NE(result.refusal.find(c.why), std::string::npos) << result.refusal;
        EXPECT_FALSE(result.undo.has_value());
    }
    const ContentEditResult same = view.ApplyContentEdit(MessageEdit{before.GetTelepathicMessage()});
    EXPECT_TRUE(same.Ok());
    EXPECT_FALSE(same.undo.has_value()) << "nothing changed, nothing to undo";
    EXPECT_EQ(Contents(view.Room().record), Contents(before));
    EXPECT_FALSE(view.Document().HasUnsavedEdits());
}

TEST_F(RoomSessionContents, LeavingTheRoomKeepsItsEdits) {
    ASSERT_TRUE(view.ApplyContentEdit(SpriteNumberEdit{0, 9}).Ok());
    const auto edited = Contents(view.Room().record);
    view.StepRoom(1);
    EXPECT_EQ(Contents(view.Room().record), Contents(Loaded(view.RoomNumber())));
    view.StepRoom(-1);
    EXPECT_EQ(Contents(view.Room().record), edited);
    EXPECT_EQ(view.Document().RoomsWithEdits(), std::vector<int32_t>{kSmallRoom});
}

TEST_F(RoomSessionContents, SaveWritesTheEditsWithTheLayoutAndAReloadReadsThem) {
    for (const ContentEdit& edit : OneOfEach())
        ASSERT_TRUE(view.ApplyContentEdit(edit).Ok());
    view.SelectTile(3);
    ASSERT_FALSE(view.PaintAt(100, 100).empty());
    const Troom edited = view.Room().record;
    const WorkLayout layout = view.Room().layout;

    const std::string copy = scratch.File("copy.sfc");
    const SaveResult savedAs = view.Document().SaveCopy(copy);
    ASSERT_TRUE(savedAs.written) << savedAs.error;
    const SaveResult saved = view.Document().Save();
    ASSERT_TRUE(saved.written) << saved.error;
    EXPECT_FALSE(view.Document().HasUnsavedEdits());
    EXPECT_EQ(Contents(view.Room().record), Contents(edited));

    for (const std::string& file : {copy, path}) {
        ImageDocument reloadedDocument;
        DocumentView reloaded{reloadedDocument};
        ASSERT_TRUE(reloaded.Open(file).ok) << file;
        reloaded.ShowRoom(kSmallRoom);
        EXPECT_EQ(Contents(reloaded.Room().record), Contents(edited)) << file;
        EXPECT_EQ(reloaded.Room().layout, layout) << file;
    }
}

TEST_F(RoomSessionContents, RoomsSharingAChangedTableFollowItAtSave) {
    EXPECT_EQ(view.RoomsSharingEdit(HeaderEdit{HeaderField::Tag1, 1}), (std::vector<int32_t>{7}));
    EXPECT_EQ(view.RoomsSharingEdit(DoorEdit{0, 0, 0, 0}), (std::vector<int32_t>{0}));
    EXPECT_EQ(view.RoomsSharingEdit(ObjectMove{1, 0, 0, 0}), (std::vector<int32_t>{0}));
    EXPECT_EQ(view.RoomsSharingEdit(SpriteMove{0, 0, 0}), std::vector<int32_t>{});
    EXPECT_EQ(view.RoomsSharingEdit(MessageEdit{1}), std::vector<int32_t>{}) << "each room has its own";

    const int32_t message7 = Loaded(7).GetTelepathicMessage();
    ASSERT_TRUE(view.ApplyContentEdit(HeaderEdit{HeaderField::Tag1, 33}).Ok());
    ASSERT_TRUE(view.ApplyContentEdit(ObjectTypeEdit{2, 1, 77}).Ok());
    ASSERT_TRUE(view.ApplyContentEdit(MessageEdit{5}).Ok());
    const Troom edited = view.Room().record;
    ASSERT_TRUE(view.Document().Save().written);
    // Without a reload, the sharing rooms show what was written.
    view.ShowRoom(7);
    EXPECT_EQ(view.Room().record.header, edited.header);
    EXPECT_EQ(view.Room().record.GetTelepathicMessage(), message7);
    view.ShowRoom(0);
    EXPECT_EQ(view.Room().record.objectBytes, edited.objectBytes);
    EXPECT_FALSE(view.Document().HasUnsavedEdits());

    ImageDocument reloadedDocument;
    DocumentView reloaded{reloadedDocument};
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
    testing::OverlapHeader(*image, kSmallRoom, kOverlapping);
    testing::WriteWholeFile(path, image->data);
    ASSERT_TRUE(view.Open(path).ok);
    view.ShowRoom(kSmallRoom);
    ASSERT_EQ(Loaded(kOverlapping).header[1], Loaded(kSmallRoom).header[2]);

    ASSERT_TRUE(view.ApplyContentEdit(HeaderEdit{HeaderField::Blockset, 4}).Ok());
    ASSERT_TRUE(view.Document().Save().written);
    view.ShowRoom(kOverlapping);
    EXPECT_EQ(view.Room().record.header[1], 4);
    ASSERT_TRUE(view.ApplyContentEdit(HeaderEdit{HeaderField::HW, 77}).Ok());
    ASSERT_TRUE(view.Document().Save().written);

    ImageDocument reloadedDocument;
    DocumentView reloaded{reloadedDocument};
    ASSERT_TRUE(reloaded.Open(path).ok);
    EXPECT_EQ(reloaded.Data().rooms[kSmallRoom].GetBlockset(), 4);
    EXPECT_EQ(reloaded.Data().rooms[kOverlapping].header[9], 77);
}

} // namespace
} // namespace korvu
