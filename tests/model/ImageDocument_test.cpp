// The image document: drafts of many rooms at once, what each edit says it changed, one history across
// rooms, Apply Patch as an edit that can be undone, and one Save of every draft (the same bytes as saving
// the rooms one after another in room order), Save As.
#include "RoomPointers.h"
#include "ScratchFiles.h"
#include "TestImages.h"

#include "rom/Patch.h"
#include "session/EditRecord.h"
#include "session/ImageDocument.h"

#include <gtest/gtest.h>

namespace korvu {
namespace {

// kSmallRoom's image with room 7's header pointer and room 0's object pointer copied from kSmallRoom's:
// rooms 5 and 7 share a header, rooms 0 and 5 their object data.
std::vector<uint8_t> SharingImage(const RomContent& content = SmallContent()) {
    // Every call builds the same bytes anew from the same content, so a test can use it both to
    // write the file and to say what an untouched file still holds.
    std::unique_ptr<TsnesROM> image = ImageFrom(content);
    testing::ShareHeader(*image, kSmallRoom, 7);
    testing::ShareObjectData(*image, kSmallRoom, 0);
    return image->data;
}

// One quadrant of BG1 of `room` set to `tile`, as painting stores it.
LayoutEdit Paint(int32_t room, int32_t cell, int32_t tile) {
    return LayoutEdit{room, {QuadrantEdit{QuadrantRef{kLayerBG1, cell, 0}, tile}}};
}

// Each test starts with its own scratch folder and a document just opened on rom.sfc, which holds
// the sharing image. An edit of room 5's header therefore shows in room 7 too, and one of its
// objects in room 0, and tests must expect those rooms among the edited ones.
class ImageDocumentTest : public ::testing::Test {
protected:
    void SetUp() override {
        path = scratch.File("rom.sfc");
        testing::WriteWholeFile(path, SharingImage());
        Open(document, path);
    }
    // Returns void because ASSERT_TRUE needs it. Static and given the document, so it also serves
    // the documents that tests open afresh from a saved file.
    static void Open(ImageDocument& into, const std::string& file) {
        const LoadResult opened = into.Open(file);
        ASSERT_TRUE(opened.ok) << opened.error;
    }
    // Makes `edit` and keeps it as one step named `name`, as the editor does.
    void Do(const DocumentEdit& edit, const std::string& name = "Edit") {
        // Apply changes the draft but adds nothing to the history; that takes the Record below. An
        // edit that changes nothing has no undo and fails here, so Do() is only for real changes.
        Applied applied = document.Apply(edit);
        ASSERT_TRUE(applied.Ok()) << applied.refusal;
        ASSERT_TRUE(applied.undo.has_value());
        // The first list is what Redo applies, the second what Undo applies.
        document.Record(HistoryStep{name, RoomOf(edit), {edit}, {*applied.undo}});
    }

    testing::ScratchFolder scratch;
    std::string path;
    ImageDocument document;
};

TEST_F(ImageDocumentTest, EachEditSaysWhatItChanged) {
    std::vector<ChangeSet> heard;
    // The listener holds a reference to heard, which must outlive every later Apply. The count of
    // 2 further down is the paint and the palette; the repeated paint adds none.
    document.AddListener([&heard](const ChangeSet& changed) { heard.push_back(changed); });

    const Applied painted = document.Apply(Paint(3, 17, 9));
    ASSERT_TRUE(painted.Ok());
    ASSERT_EQ(painted.changed.rooms.size(), 1u);
    EXPECT_EQ(painted.changed.rooms[0].room, 3);
    EXPECT_EQ(painted.changed.rooms[0].parts, kLayoutPart);
    EXPECT_EQ(painted.changed.rooms[0].quadrants, (std::vector<QuadrantRef>{{kLayerBG1, 17, 0}}));

    // A palette composes the graphics again; the header is shared with room 7, which changes too.
    const Applied palette = document.Apply(RoomContentEdit{kSmallRoom, HeaderEdit{HeaderField::Palette, 12}});
    ASSERT_TRUE(palette.Ok()) << palette.refusal;
    ASSERT_NE(palette.changed.Room(kSmallRoom), nullptr);
    EXPECT_EQ(palette.changed.Room(kSmallRoom)->parts, kHeaderPart | kGraphicsPart);
    ASSERT_NE(palette.changed.Room(7), nullptr);
    EXPECT_EQ(document.RecordOf(7).GetPalette(), 12);
    EXPECT_EQ(document.RoomsWithEdits(), (std::vector<int32_t>{3, kSmallRoom, 7}));

    // Already so: nothing changed, nothing heard, nothing to undo.
    const Applied again = document.Apply(Paint(3, 17, 9));
    EXPECT_TRUE(again.Ok());
    EXPECT_FALSE(again.undo.has_value());
    EXPECT_TRUE(again.changed.Empty());
    EXPECT_EQ(heard.size(), 2u);

    // Refused with the reason, nothing changed.
    const Applied refused =
        document.Apply(RoomContentEdit{kSmallRoom, HeaderEdit{HeaderField::Blockset, 999}});
    EXPECT_FALSE(refused.Ok());
    EXPECT_TRUE(refused.changed.Empty());
    EXPECT_EQ(document.Apply(Paint(143, 0, 1)).refusal, "room 143 is not a room number (0-142)");

    // Undone, the drafts that hold nothing new go away.
    document.Apply(*painted.undo);
    // This one undo, made from room 5's edit, must restore the header for room 7 as well, or room
    // 7 would stay in the list checked next. The undos are applied directly because nothing here
    // was recorded.
    document.Apply(*palette.undo);
    EXPECT_TRUE(document.RoomsWithEdits().empty());
    EXPECT_FALSE(document.HasUnwrittenChanges());
}

TEST_F(ImageDocumentTest, EditsInSeveralRoomsSavedInOneWriteReloadAsEachRoom) {
    const WorkLayout stored3 = document.LayoutOf(3);
    Do(Paint(3, 0, 9));
    Do(Paint(97, 5, 11));
    Do(RoomContentEdit{kSmallRoom, SpriteNumberEdit{0, 9}});
    Do(RoomContentEdit{kSmallRoom, MessageEdit{4321}});
    const WorkLayout room3 = document.LayoutOf(3), room97 = document.LayoutOf(97);
    const Troom room5 = document.RecordOf(kSmallRoom);
    // Four edits but three rooms, in ascending order. Neither the sprite nor the message lies in
    // the tables that room 5 shares, so rooms 0 and 7 are not listed.
    EXPECT_EQ(document.RoomsWithEdits(), (std::vector<int32_t>{3, kSmallRoom, 97}));

    const SaveResult saved = document.Save();
    ASSERT_TRUE(saved.written) << saved.error;
    EXPECT_FALSE(document.HasUnwrittenChanges());
    EXPECT_EQ(document.Steps().Steps().size(), 4u) << "the history outlives the save";

    ImageDocument reloaded;
    Open(reloaded, path);
    EXPECT_EQ(reloaded.LayoutOf(3), room3);
    EXPECT_EQ(reloaded.LayoutOf(97), room97);
    EXPECT_EQ(reloaded.RecordOf(kSmallRoom).sprites, room5.sprites);
    EXPECT_EQ(reloaded.RecordOf(kSmallRoom).GetTelepathicMessage(), 4321);

    // Undone after the save, the first paint is a draft again: the file is what the save wrote.
    EXPECT_FALSE(document.Undo().Empty());
    EXPECT_FALSE(document.Undo().Empty());
    EXPECT_FALSE(document.Undo().Empty());
    // The fourth undo reaches the first step, the paint in room 3; the three before it took back
    // the message, the sprite and the paint in room 97.
    const ChangeSet undone = document.Undo();
    ASSERT_NE(undone.Room(3), nullptr);
    EXPECT_EQ(document.LayoutOf(3), stored3);
    // All three rooms count as edited again, since drafts are compared with what the save wrote,
    // not with the image first opened.
    EXPECT_EQ(document.RoomsWithEdits(), (std::vector<int32_t>{3, kSmallRoom, 97}));
}

TEST_F(ImageDocumentTest, UndoAndRedoGoAcrossRoomsInTheOrderMade) {
    const WorkLayout stored3 = document.LayoutOf(3), stored97 = document.LayoutOf(97);
    Do(Paint(3, 0, 9), "Paint");
    Do(Paint(97, 0, 10), "Paint");
    Do(Paint(3, 1, 11), "Fill");
    const WorkLayout painted3 = document.LayoutOf(3), painted97 = document.LayoutOf(97);

    ASSERT_TRUE(document.Steps().CanUndo());
    EXPECT_EQ(document.Steps().NextUndo().room, 3);
    EXPECT_EQ(document.Steps().NextUndo().name, "Fill");
    document.Undo();
    EXPECT_EQ(document.Steps().NextUndo().room, 97);
    // Steps of room 3 lie on both sides of this one, so the undo must go by the order made, not by
    // room, and touch room 97 alone.
    const ChangeSet second = document.Undo();
    ASSERT_NE(second.Room(97), nullptr);
    EXPECT_EQ(second.Room(3), nullptr);
    EXPECT_EQ(document.LayoutOf(97), stored97);
    document.Undo();
    EXPECT_EQ(document.LayoutOf(3), stored3);
    EXPECT_FALSE(document.Steps().CanUndo());
    // Undo past the first step, like Redo past the last one below, does nothing and returns an
    // empty change set.
    EXPECT_TRUE(document.Undo().Empty());

    document.Redo();
    document.Redo();
    document.Redo();
    EXPECT_EQ(document.LayoutOf(3), painted3);
    EXPECT_EQ(document.LayoutOf(97), painted97);
    EXPECT_TRUE(document.Redo().Empty());

    // A new step after an undo drops the steps undone.
    document.Undo();
    Do(Paint(12, 0, 1));
    EXPECT_FALSE(document.Steps().CanRedo());
    // Three steps, less the one undone and dropped, plus the new one: 3 - 1 + 1 = 3.
    EXPECT_EQ(document.Steps().Steps().size(), 3u);
}

TEST_F(ImageDocumentTest, AStrokeRecordedInPiecesIsOneStep) {
    // Quadrant 0 is painted 5 and then 6, quadrant 1 is painted 7. As one step, a single Undo has
    // to bring back the tile from before the 5, not the 5 itself, and Redo has to end with 6 and
    // 7, so the order of the pieces matters.
    EditRecord stroke;
    stroke.Append(ApplyRecorded(document, 3, std::vector<QuadrantEdit>{{{kLayerBG1, 0, 0}, 5}}));
    stroke.Append(ApplyRecorded(document, 3, std::vector<QuadrantEdit>{{{kLayerBG1, 0, 0}, 6}}));
    stroke.Append(ApplyRecorded(document, 3, std::vector<QuadrantEdit>{{{kLayerBG1, 0, 1}, 7}}));
    document.Record(StepOf(stroke, 3, "Paint"));
    const WorkLayout painted = document.LayoutOf(3);
    document.Undo();
    // Data() holds the image without the drafts, so ExpandLayout(3) gives the stored layout to
    // return to.
    EXPECT_EQ(document.LayoutOf(3), document.Data().ExpandLayout(3));
    EXPECT_TRUE(document.RoomsWithEdits().empty());
    document.Redo();
    EXPECT_EQ(document.LayoutOf(3), painted);
}

TEST_F(ImageDocumentTest, ASharedTableChangesInEveryRoomThatPointsAtIt) {
    // Object 0 of list 1 gets type 77, which the checks below read as byte 1 of that list.
    Do(RoomContentEdit{kSmallRoom, ObjectTypeEdit{1, 0, 77}});
    EXPECT_EQ(document.RecordOf(0).objectBytes, document.RecordOf(kSmallRoom).objectBytes);
    EXPECT_EQ(document.RoomsWithEdits(), (std::vector<int32_t>{0, kSmallRoom}));
    // An edit made in the other room undoes as well in both.
    Do(RoomContentEdit{0, ObjectTypeEdit{1, 0, 78}});
    EXPECT_EQ(document.RecordOf(kSmallRoom).ObjectList(1)[1], 78);
    // The step was made through room 0, yet room 5 goes back to 77 with it. The first step stays
    // in force and is what the save writes.
    document.Undo();
    EXPECT_EQ(document.RecordOf(kSmallRoom).ObjectList(1)[1], 77);
    ASSERT_TRUE(document.Save().written);
    ImageDocument reloaded;
    Open(reloaded, path);
    EXPECT_EQ(reloaded.RecordOf(0).ObjectList(1)[1], 77);
    EXPECT_EQ(reloaded.RecordOf(kSmallRoom).ObjectList(1)[1], 77);
}

// Room 9's header starts one byte into kSmallRoom's, so room 9's palette is kSmallRoom's blockset byte.
// Both edited before one save, each keeps its own change.
TEST_F(ImageDocumentTest, RoomsWhoseTablesOverlapKeepBothEditsInOneSave) {
    constexpr int32_t kOverlapping = 9;
    std::unique_ptr<TsnesROM> image = ImageFrom(SmallContent());
    testing::OverlapHeader(*image, kSmallRoom, kOverlapping);
    // Replaces the file under the fixture's document, which still holds the old bytes, hence a
    // second document opened on the new file.
    testing::WriteWholeFile(path, image->data);
    ImageDocument overlapping;
    Open(overlapping, path);
    ASSERT_EQ(overlapping.RecordOf(kOverlapping).GetPalette(),
              overlapping.RecordOf(kSmallRoom).GetBlockset());

    // The blockset byte of room 5 is also the palette byte of room 9, while Tag1 is another byte
    // of room 9's header. If the save wrote each header whole from a stale copy, room 9's could
    // put the old blockset back over the 3.
    ASSERT_TRUE(overlapping.Apply(RoomContentEdit{kSmallRoom, HeaderEdit{HeaderField::Blockset, 3}}).Ok());
    ASSERT_TRUE(overlapping.Apply(RoomContentEdit{kOverlapping, HeaderEdit{HeaderField::Tag1, 44}}).Ok());
    ASSERT_TRUE(overlapping.Save().written);
    ImageDocument reloaded;
    Open(reloaded, path);
    EXPECT_EQ(reloaded.RecordOf(kSmallRoom).GetBlockset(), 3);
    EXPECT_EQ(reloaded.RecordOf(kOverlapping).GetTag1(), 44);
}

// One Save of drafts in several rooms writes the bytes that saving them one room at a time, in room
// order, writes.
TEST_F(ImageDocumentTest, ASaveOfSeveralRoomsEqualsSavingThemOneAfterAnotherInRoomOrder) {
    // Room 97's edits come before room 3's, so the order of applying differs from room order and
    // the save has to put the rooms in order itself.
    const std::vector<DocumentEdit> edits = {Paint(97, 0, 9),
                                             Paint(97, 200, 12),
                                             Paint(3, 0, 9),
                                             Paint(3, 1, 13),
                                             Paint(140, 255, 14),
                                             RoomContentEdit{kSmallRoom, SpriteMove{0, 16, 32}},
                                             RoomContentEdit{3, MessageEdit{77}}};
    for (const DocumentEdit& edit : edits) {
        ASSERT_TRUE(document.Apply(edit).Ok());
    }
    ASSERT_TRUE(document.Save().written);
    const std::vector<uint8_t> together = testing::ReadWholeFile(path);

    const std::string oneByOne = scratch.File("one-by-one.sfc");
    testing::WriteWholeFile(oneByOne, SharingImage());
    // Each round opens the file as the round before saved it, so each save builds on the last. The
    // inner loop keeps the edits of one room in the order they have in the list, as the joint save
    // received them.
    for (const int32_t room : {3, kSmallRoom, 97, 140}) {
        ImageDocument single;
        Open(single, oneByOne);
        for (const DocumentEdit& edit : edits) {
            if (RoomOf(edit) == room) {
                ASSERT_TRUE(single.Apply(edit).Ok());
            }
        }
        ASSERT_TRUE(single.Save().written);
    }
    EXPECT_EQ(together, testing::ReadWholeFile(oneByOne));
}

TEST_F(ImageDocumentTest, ApplyPatchIsAnEditThatUndoesToTheImagesBytes) {
    const std::vector<uint8_t> original = document.Image()->data;
    RomContent content = SmallContent();
    content.rooms[97].header[5] = 3; // another tag
    // Built with the same sharing as the opened image, so that the patch carries the changed tag
    // and leaves the shared pointers alone.
    const std::vector<uint8_t> other = SharingImage(content);
    const PatchBuild patch = CreatePatch(PatchFormat::Ips, original, other);
    ASSERT_TRUE(patch.error.empty()) << patch.error;
    // A paint still pending when the patch comes: its draft must outlive the patch and the patch's
    // undo, though the image beneath it is exchanged.
    Do(Paint(3, 0, 9));

    // ApplyPatch takes effect at once but leaves recording the step to the caller, as Apply does.
    // The step's name keeps the file name without its folder, and its room is -1 because it
    // belongs to no single room.
    PatchResult patched = document.ApplyPatch(patch.patch, "dir/fix.ips");
    ASSERT_TRUE(patched.load.ok) << patched.load.error;
    EXPECT_TRUE(patched.changed.imageReplaced);
    ASSERT_TRUE(patched.step.has_value());
    EXPECT_EQ(patched.step->name, "Apply Patch fix.ips");
    EXPECT_EQ(patched.step->room, -1);
    document.Record(std::move(*patched.step));
    EXPECT_EQ(document.Image()->data, other);
    EXPECT_EQ(document.RoomsWithEdits(), std::vector<int32_t>{3}) << "the drafts stay";
    EXPECT_TRUE(document.Image()->IsModified());

    document.Undo();
    EXPECT_EQ(document.Image()->data, original);
    EXPECT_FALSE(document.Image()->IsModified()) << "the image is the file's again";
    EXPECT_EQ(document.RoomsWithEdits(), std::vector<int32_t>{3});
    document.Redo();
    EXPECT_EQ(document.Image()->data, other);

    // A bad patch changes nothing.
    const std::vector<uint8_t> notAPatch = {'h', 'e', 'l', 'l', 'o'};
    const PatchResult refused = document.ApplyPatch(notAPatch, "bad.ips");
    EXPECT_FALSE(refused.load.ok);
    EXPECT_FALSE(refused.step.has_value());
    EXPECT_EQ(document.Image()->data, other);
}

TEST_F(ImageDocumentTest, APatchThatMovesTheTablesOfAPendingContentEditIsRefused) {
    // Unlike the paint in the test before, this content edit is bound to where the room's tables
    // lie, so a patch that moves them cannot be applied beneath it.
    ASSERT_TRUE(document.Apply(RoomContentEdit{3, MessageEdit{77}}).Ok());
    std::unique_ptr<TsnesROM> moved = ImageFrom(SmallContent());
    // These two calls repeat the sharing of the opened image, so that room 3's header pointer is
    // all the patch changes.
    testing::ShareHeader(*moved, kSmallRoom, 7);
    testing::ShareObjectData(*moved, kSmallRoom, 0);
    testing::ShareHeader(*moved, 4, 3); // room 3 now reads room 4's header
    const std::vector<uint8_t> before = document.Image()->data;
    const PatchBuild patch = CreatePatch(PatchFormat::Ips, before, moved->data);
    ASSERT_TRUE(patch.error.empty());
    const PatchResult refused = document.ApplyPatch(patch.patch, "move.ips");
    EXPECT_FALSE(refused.load.ok);
    EXPECT_EQ(refused.load.error, "cannot apply move.ips: it moves the tables of room 3, which has unsaved "
                                  "changes of its contents: save or undo them first");
    // A refusal leaves nothing half done: the image bytes, the pending message and the places of
    // room 3 still belong together.
    EXPECT_EQ(document.Image()->data, before);
    EXPECT_EQ(document.RecordOf(3).GetTelepathicMessage(), 77);
    EXPECT_EQ(document.RecordOf(3).places, document.Data().rooms[3].places);
}

TEST_F(ImageDocumentTest, SaveAsWritesANewFileAndGoesOnWithIt) {
    Do(Paint(3, 0, 9));
    const std::string other = scratch.File("copy.sfc");
    // keepBackups is on, but copy.sfc did not exist before, so there is nothing to back up and the
    // folder holds just the two images.
    const SaveResult saved = document.SaveAs(other, {.keepBackups = true});
    ASSERT_TRUE(saved.written) << saved.error;
    EXPECT_EQ(document.FileName(), other);
    EXPECT_FALSE(document.HasUnwrittenChanges());
    EXPECT_EQ(testing::ReadWholeFile(path), SharingImage()) << "the file opened is left as it was";
    EXPECT_EQ(scratch.Entries(), (std::vector<std::string>{"copy.sfc", "rom.sfc"}))
        << "a new file: no backup";

    // The next Save writes into the new file.
    Do(Paint(97, 0, 10));
    ASSERT_TRUE(document.Save().written);
    ImageDocument reloaded;
    Open(reloaded, other);
    EXPECT_EQ(reloaded.LayoutOf(3), document.LayoutOf(3));
    EXPECT_EQ(reloaded.LayoutOf(97), document.LayoutOf(97));
    EXPECT_EQ(testing::ReadWholeFile(path), SharingImage());
}

TEST(History, KeepsTheNewestStepsWithinItsBounds) {
    History history;
    for (size_t i = 0; i < kMaxHistorySteps + 5; ++i) {
        // The tile number is the index of the push, which tells the steps apart: the five too many
        // push out tiles 0 to 4, and the oldest step left has tile 5.
        history.Push(HistoryStep{"Paint", 3, {Paint(3, 0, int32_t(i))}, {Paint(3, 0, 0)}});
    }
    EXPECT_EQ(history.Steps().size(), kMaxHistorySteps);
    EXPECT_EQ(history.Index(), kMaxHistorySteps);
    EXPECT_EQ(std::get<LayoutEdit>(history.Steps().front().redo[0]).quadrants[0].tile, 5);

    // A step as large as the bound pushes out all but itself.
    auto image = std::make_shared<const std::vector<uint8_t>>(kMaxHistoryBytes, uint8_t(0));
    // Push returns how many steps it dropped, here all the earlier ones. The undo list is empty,
    // so the image bytes in the redo list reach the bound by themselves.
    const size_t forgotten = history.Push(HistoryStep{"Apply Patch", -1, {ImageBytesEdit{image}}, {}});
    EXPECT_EQ(forgotten, kMaxHistorySteps);
    EXPECT_EQ(history.Steps().size(), 1u);
    EXPECT_TRUE(history.CanUndo());
}

} // namespace
} // namespace korvu
