// The editing view on images from the image writer: open, room stepping, header texts, painting,
// picking, paging, Copy Room, and saving with its failures.
#include "gamedata/RomWriter.h"
#include "rom/AtomicFile.h"
#include "rom/Patch.h"
#include "view/DocumentView.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/resource.h>

namespace korvu {
namespace {

namespace fs = std::filesystem;

// An image whose rooms are told apart: room r's cells name definition r + 1 on BG1 and definition 200 + r
// on BG2; definition d holds 16x16 tiles 4d .. 4d + 3 (tile numbers up to 1311 exist).
RomContent DistinctRooms() {
    // Tiles 0 to 1310 exist. The picker and paging tests depend on exactly this count.
    RomContent content = RomContent::Empty();
    content.tiles16.assign(1311, {0, 0, 0, 0});
    for (int32_t d = 0; d < 400; ++d) {
        for (int32_t q = 0; q < 4; ++q) {
            // The modulo keeps each number below 1311. It changes nothing up to definition 326;
            // from 327 on numbers wrap, as 4 * 327 + 3 = 1311 becomes 0. BG2 of rooms 127 and up
            // names such definitions, so the formula 4d + q holds there only after the modulo.
            content.tiles32[size_t(d)][size_t(q)] = uint16_t((4 * d + q) % 1311);
        }
    }
    for (int32_t r = 0; r < 143; ++r) {
        RoomContent& room = content.rooms[size_t(r)];
        room.bg1Layout.fill(uint16_t(r + 1));
        room.bg2Layout.fill(uint16_t(200 + r));
        // HeaderTexts relies on these three bytes. Room 142 gets 142 % 64 = 14 here, a tag with a
        // name, but 142 in the next byte, which has none; its byte 9 is 145, so each value still
        // fits in eight bits.
        room.header[5] = uint8_t(r % 64);
        room.header[6] = uint8_t(r); // room 64 and up show "unknown - N" in Tag2
        room.header[9] = uint8_t(r + 3);
    }
    return content;
}

// gtest builds a new fixture for each test, so each starts with its own freshly written file, an
// empty document and a view on it. The document is declared before the view because the view is
// constructed from it and must be destroyed first.
class RoomSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's folder.
        // Tests within one process reuse the name, so TearDown has to empty it: one test counts
        // the files in this folder.
        dir = fs::temp_directory_path() / ("korvu-view-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        path = (dir / "rom.sfc").string();
        Write(path, DistinctRooms());
    }
    void TearDown() override { fs::remove_all(dir); }

    // A failing ASSERT leaves only this function, not the test that called it. The ofstream is a
    // temporary, so the file is flushed and closed at the end of the statement and can be read
    // straight after.
    static void Write(const std::string& file, const RomContent& content) {
        std::string error;
        const std::vector<uint8_t> bytes = WriteRomImage(content, false, &error);
        ASSERT_FALSE(bytes.empty()) << error;
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    // A file that cannot be opened gives an empty vector, so comparing the result with a nonempty
    // image also proves that the file exists.
    static std::vector<uint8_t> ReadFile(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Warnings count as failures here, since the images written by this fixture should load
    // without one. As in Write, a failed ASSERT returns from the helper and the test carries on.
    void OpenOk() {
        const LoadResult result = view.Open(path);
        ASSERT_TRUE(result.ok) << result.error;
        ASSERT_TRUE(result.warnings.empty()) << result.warnings.front();
    }

    fs::path dir;
    std::string path;
    ImageDocument document;
    DocumentView view{document};
};

// No fixture is needed, because nothing is opened and no file is touched. The palette is all zeros
// until an image supplies colours, while the sheet slots already have their start-up values.
TEST(DocumentView, StartsOnRoom97WithTheDefaultGraphicsAndNoImage) {
    ImageDocument document;
    const DocumentView view(document);
    EXPECT_FALSE(view.IsOpen());
    EXPECT_EQ(view.Image(), nullptr);
    EXPECT_EQ(view.RoomNumber(), 97);
    EXPECT_EQ(view.Data().Tile16Count(), 0);
    EXPECT_EQ(view.Room().graphics.sheetSlots, (std::array<uint8_t, 8>{0, 1, 16, 7, 14, 35, 28, 15}));
    EXPECT_EQ(view.Room().graphics.palette, (std::array<TColor32, 64>{}));
    EXPECT_EQ(FixedColours(), (std::array<TColor32, 8>{0x00000000, 0xFF282828, 0xFF305030, 0xFF407048,
                                                       0xFF80A870, 0xFFC8D0A0, 0xFF606080, 0xFF484868}));
}

TEST_F(RoomSessionTest, OpenShowsRoom97AndResetsTheEditingState) {
    // The state is changed before Open so that the checks below show what Open does to it:
    // selection, layer, flags and grid go back to their defaults, and the picker page stays at 2.
    view.SelectTile(600);
    view.SetPickerPage(2);
    view.SetEditLayer(2);
    view.SetShowFlags(3);
    view.SetGridMode(GridMode::Quadrants16);
    OpenOk();
    EXPECT_EQ(view.RoomNumber(), 97);
    EXPECT_EQ(view.Picker().selectedTile, 0);
    EXPECT_EQ(view.Picker().page, 2); // kept
    EXPECT_EQ(view.Options().editLayer, 1);
    EXPECT_EQ(view.Options().showFlags, kShowAll);
    EXPECT_EQ(view.Options().grid, GridMode::None);
    // Room 97 names definition 97 + 1 on BG1, so quadrant 1 is tile 393. On BG2 it names 200 + 97
    // = 297, whose quadrant 3 is tile 1191, still below the wrap at 1311.
    EXPECT_EQ(view.Room().layout[0][0][1], 4 * 98 + 1); // BG1 names definition 98
    EXPECT_EQ(view.Room().layout[1][255][3], 4 * 297 + 3);
    EXPECT_FALSE(view.Document().HasUnsavedEdits());
    EXPECT_EQ(view.Header().room, "97");
}

TEST_F(RoomSessionTest, FailedOpenKeepsTheOpenImage) {
    OpenOk();
    // Moving off room 97 first lets the test tell a kept room from one reset by Open, which would
    // be 97 again.
    view.StepRoom(1);
    const LoadResult missing = view.Open((dir / "missing.sfc").string());
    EXPECT_FALSE(missing.ok);
    EXPECT_NE(missing.error.find("missing.sfc"), std::string::npos) << missing.error;
    EXPECT_TRUE(view.IsOpen());
    EXPECT_EQ(view.Image()->FileName(), path);
    EXPECT_EQ(view.RoomNumber(), 98);
    // Room 98 names definition 99 on BG1, so the layout on show is still that of the first image.
    EXPECT_EQ(view.Room().layout[0][0][0], 4 * 99);
}

TEST_F(RoomSessionTest, StepsWrapOverAllRooms) {
    OpenOk();
    const struct {
        // Room numbers wrap modulo 143: 130 + 16 = 146 becomes 3, and 5 - 16 = -11 becomes 132.
        // 126 + 16 lands exactly on the last room, 142, and must not wrap.
        int32_t from, delta, to;
    } cases[] = {{142, 1, 0}, {0, -1, 142}, {130, 16, 3}, {5, -16, 132}, {126, 16, 142}, {97, -16, 81}};
    for (const auto& c : cases) {
        view.ShowRoom(c.from);
        view.StepRoom(c.delta);
        EXPECT_EQ(view.RoomNumber(), c.to) << c.from << " " << c.delta;
        // DistinctRooms fills a whole layer with one definition, so a single cell is enough to
        // identify the room; after a step to room 142 it must read 4 * 143 = 572.
        EXPECT_EQ(view.Room().layout[0][17][0], 4 * (c.to + 1));
    }
}

TEST_F(RoomSessionTest, HeaderTexts) {
    OpenOk();
    const struct {
        // Tag1 comes from r % 64 and Tag2 from r itself, so room 64 shows tag 0 in the first and
        // the number 64, which has no name, in the second. Tags 30 and 31 are two numbers with the
        // same text.
        int32_t room;
        const char* tag1;
        const char* tag2;
    } cases[] = {{0, "Nothing", "Nothing"},
                 {30, "Crash", "Crash"},
                 {31, "Crash", "Crash"},
                 {64, "Nothing", "unknown - 64"},
                 {142, "SE move block to open", "unknown - 142"}};
    for (const auto& c : cases) {
        view.ShowRoom(c.room);
        const HeaderTexts texts = view.Header();
        EXPECT_EQ(texts.tag1, c.tag1) << c.room;
        EXPECT_EQ(texts.tag2, c.tag2) << c.room;
        // The tail begins at header byte 9, which DistinctRooms sets to r + 3; tail[4] is
        // therefore byte 13.
        EXPECT_EQ(texts.tail[0], std::to_string(c.room + 3));
        EXPECT_EQ(texts.tail[4], "255"); // header byte 13 is never read
    }
}

TEST_F(RoomSessionTest, PaintStoresTheSelectedTileInTheEditLayerAndUndoes) {
    OpenOk();
    const struct {
        // A cell is 32 pixels wide and a quadrant 16. Point (48, 20) lies in column 1, row 0, so
        // cell 1, and in the right and lower half of that cell, so quadrant 1 + 2 = 3. Point (511,
        // 511) is the last pixel: cell 15 * 16 + 15 = 255, quadrant 3.
        int32_t x, y, layer, cell, quadrant;
    } cases[] = {{0, 0, 1, 0, 0}, {511, 511, 1, 255, 3}, {48, 20, 2, 1, 3}, {15, 16, 2, 0, 2}};
    for (const auto& c : cases) {
        const WorkLayout before = view.Room().layout;
        // Layers are numbered from 1 in the view and from 0 in the layout, hence the c.layer - 1
        // below.
        view.SetEditLayer(c.layer);
        view.SelectTile(777);
        const std::vector<QuadrantEdit> undo = view.PaintAt(c.x, c.y);
        ASSERT_EQ(undo.size(), 1u);
        EXPECT_EQ(view.Room().layout[size_t(c.layer - 1)][size_t(c.cell)][size_t(c.quadrant)], 777);
        EXPECT_TRUE(view.Document().HasUnsavedEdits());
        // Applying the returned edits puts the old tile back, so every case starts from the same
        // layout.
        view.ApplyEdits(undo);
        EXPECT_EQ(view.Room().layout, before);
    }
    // Each point is one pixel beyond one side of the 512 by 512 room. Nothing is painted there and
    // the list of undo edits is empty.
    for (const auto& outside : {std::pair{-1, 0}, {0, -1}, {512, 3}, {3, 512}}) {
        EXPECT_TRUE(view.PaintAt(outside.first, outside.second).empty());
    }
    // Holds only because each paint above was undone: going back to the loaded layout clears the
    // unsaved state that the paint had set.
    EXPECT_FALSE(view.Document().HasUnsavedEdits());
}

TEST_F(RoomSessionTest, PickingTurnsThePickerAndPagesWrap) {
    OpenOk();
    view.SelectTile(600);
    // The tile is painted first so that PickAt has a known one to find. A picker page holds 14
    // columns by 38 rows, 532 tiles, so tile 600 is on page 1 and picking it must turn the picker
    // there.
    view.PaintAt(100, 100);
    EXPECT_TRUE(view.PickAt(100, 100));
    EXPECT_EQ(view.Picker().selectedTile, 600);
    EXPECT_EQ(view.Picker().page, 1);

    // Column 223 / 16 = 13 and row 607 / 16 = 37 give place 37 * 14 + 13 = 531, the last on the
    // page; on page 1 that is tile 532 + 531 = 1063.
    EXPECT_TRUE(view.SelectPickerTileAt(223, 607));
    EXPECT_EQ(view.Picker().selectedTile, 1063);
    view.NextPage();
    EXPECT_TRUE(view.SelectPickerTileAt(16 * 8, 16 * 17)); // page 2, place 246 = tile 1310
    EXPECT_EQ(view.Picker().selectedTile, 1310);
    // A click on an empty place returns false and leaves the selection as it was.
    EXPECT_FALSE(view.SelectPickerTileAt(16 * 9, 16 * 17)); // tile 1311 does not exist
    EXPECT_EQ(view.Picker().selectedTile, 1310);
    // 1311 tiles fill two pages and part of a third, so the step after page 2 goes to page 0 and
    // the step before page 0 goes to page 2.
    view.NextPage();
    EXPECT_EQ(view.Picker().page, 0);
    view.PreviousPage();
    EXPECT_EQ(view.Picker().page, 2);
}

TEST_F(RoomSessionTest, CopyRoomTakesOnlyRoomNumbersInRange) {
    OpenOk();
    const WorkLayout shown = view.Room().layout;
    // 143 is the first number past the last room. A refused copy returns no value and must leave
    // the layout on show untouched.
    for (int32_t bad : {-1, 143, 255}) {
        EXPECT_FALSE(view.CopyRoom(bad).has_value()) << bad;
        EXPECT_EQ(view.Room().layout, shown) << bad;
    }
    // The order matters: 142 comes last, so its layout is the draft that the copy of room 97 into
    // itself has to keep. The copy goes into the room on show, and the room number does not
    // change.
    for (int32_t from : {0, 142}) {
        ASSERT_TRUE(view.CopyRoom(from).has_value());
        EXPECT_EQ(view.Room().layout, view.Data().ExpandLayout(from));
        EXPECT_EQ(view.RoomNumber(), 97);
    }
    // A room copies as it shows now: into itself, its draft (room 142's layout) stays.
    ASSERT_TRUE(view.CopyRoom(97).has_value());
    EXPECT_EQ(view.Room().layout, view.Data().ExpandLayout(142));
    EXPECT_EQ(view.Document().RoomsWithEdits(), std::vector<int32_t>{97});
}

TEST_F(RoomSessionTest, SaveStoresACopiedRoomInTheRoomOnShow) {
    OpenOk();
    ASSERT_TRUE(view.CopyRoom(12).has_value());
    const SaveResult saved = view.Document().Save();
    ASSERT_TRUE(saved.written) << saved.error;
    EXPECT_TRUE(saved.outOfSpace.empty());
    EXPECT_FALSE(view.Document().HasUnwrittenChanges());

    // A second document reads the file afresh, so the comparison tests what was written and not
    // what the first view still has in memory.
    ImageDocument reopenedDocument;
    DocumentView reopened{reopenedDocument};
    ASSERT_TRUE(reopened.Open(path).ok);
    EXPECT_EQ(reopened.Data().ExpandLayout(97), reopened.Data().ExpandLayout(12));
    // The source room must name the same definitions in the file as in the saving view; storing
    // the copy may not renumber it.
    EXPECT_EQ(reopened.Data().rooms[12].bg1Layout, view.Data().rooms[12].bg1Layout);
}

TEST_F(RoomSessionTest, FailedSaveKeepsTheChangesToWriteLater) {
    OpenOk();
    view.SelectTile(5);
    view.PaintAt(0, 0);
    // Painting changes memory only, so the file read here is still the one that was opened.
    const std::vector<uint8_t> original = ReadFile(path);
    // The target folder does not exist, so the write fails for any user. The changes must survive
    // it, which the Save to the original path below proves.
    const SaveResult failed = view.Document().SaveCopy((dir / "no-such-folder" / "rom.sfc").string());
    EXPECT_FALSE(failed.written);
    EXPECT_FALSE(failed.error.empty());
    EXPECT_TRUE(view.Document().HasUnwrittenChanges());
    EXPECT_EQ(ReadFile(path), original);

    const SaveResult later = view.Document().Save();
    ASSERT_TRUE(later.written) << later.error;
    ImageDocument reopenedDocument;
    DocumentView reopened{reopenedDocument};
    ASSERT_TRUE(reopened.Open(path).ok);
    // A new view opens on room 97, the room that was painted, so no ShowRoom is needed.
    EXPECT_EQ(reopened.Room().layout[0][0][0], 5);
}

// A save that fails part-way: the file keeps every byte, the edits stay in memory, and the next save
// writes them. The full disk is real (a file-size limit makes write fail after part of the image); the
// folder that takes no new file and the refused rename are seams, since root may write anywhere.
TEST_F(RoomSessionTest, ASaveFailingPartWayKeepsTheFileAndTheEdits) {
    // The save function receives the view and the path of the open file; reason is the system's
    // text for the errno, expected at the end of the error message.
    struct Case {
        std::string name;
        std::function<SaveResult(DocumentView&, const std::string&)> save;
        std::string reason;
    };
    // Turns a change to the file operations into a save function. The change is captured by value
    // because the returned lambda outlives this call.
    const auto failing = [](std::function<void(FileOps&)> change) {
        return [change](DocumentView& s, const std::string& file) {
            // Starting from the real operations means that only the replaced one fails and the
            // rest of the save runs as usual.
            FileOps ops = RealFileOps();
            change(ops);
            return s.Document().SaveCopy(file, {}, ops);
        };
    };
    const Case cases[] = {
        {"disk full",
         [](DocumentView& s, const std::string& file) {
             constexpr rlim_t kLimit = 1 << 20; // half the image
             // The old limit is read first so that it can be put back. Only the soft limit is
             // lowered below, which a process may raise again without special rights.
             rlimit old{};
             ::getrlimit(RLIMIT_FSIZE, &old);
             rlimit small = old;
             small.rlim_cur = kLimit;
             // By default this signal ends the process, which would take the whole test run with
             // it.
             const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN); // write reports EFBIG instead
             EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
             // The limit applies to the whole process, so it covers this one call and is lifted at
             // once. The signal handler goes back only after that, so no write can meet the limit
             // with the default handler in place.
             SaveResult result = s.Document().SaveCopy(file);
             ::setrlimit(RLIMIT_FSIZE, &old);
             std::signal(SIGXFSZ, oldHandler);
             return result;
         },
         "File too large"},
        {"folder not writable", failing([](FileOps& ops) {
             // Fails the way the real call does, with -1 and errno set, since the reason in the
             // message comes from errno. The save stops before it has a file to write into.
             ops.makeTemp = [](char*) {
                 errno = EACCES;
                 return -1;
             };
         }),
         "Permission denied"},
        {"rename refused", failing([](FileOps& ops) {
             // By the time of the rename the new bytes are already in a temporary file, so this
             // case also tests that it is removed.
             ops.rename = [](const char*, const char*) {
                 errno = EPERM;
                 return -1;
             };
         }),
         "Operation not permitted"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case ended with a successful save, so the file is written and opened anew
        // for each case.
        Write(path, DistinctRooms());
        OpenOk();
        view.SelectTile(5);
        view.PaintAt(0, 0);
        const std::vector<uint8_t> original = ReadFile(path);

        const SaveResult failed = c.save(view, path);
        EXPECT_FALSE(failed.written);
        EXPECT_EQ(failed.error, "could not save " + path + ": " + c.reason);
        EXPECT_EQ(ReadFile(path), original);
        EXPECT_EQ(fs::directory_iterator(dir)->path().filename(), "rom.sfc"); // and nothing beside it
        // A temporary file left behind would make the count 2. The folder is not emptied between
        // cases, so the count also shows that the plain Save() ending the case before left nothing
        // beside the image.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
        // The failed save must not roll back or drop the paint in memory.
        EXPECT_EQ(view.Room().layout[0][0][0], 5);
        EXPECT_TRUE(view.Document().HasUnwrittenChanges());

        const SaveResult later = view.Document().Save();
        ASSERT_TRUE(later.written) << later.error;
        EXPECT_FALSE(view.Document().HasUnwrittenChanges());
        ImageDocument reopenedDocument;
        DocumentView reopened{reopenedDocument};
        ASSERT_TRUE(reopened.Open(path).ok);
        EXPECT_EQ(reopened.Room().layout[0][0][0], 5);
    }
}

TEST_F(RoomSessionTest, EntranceBlocksetChangeKeepsEditsAndClamps) {
    OpenOk();
    view.SelectTile(9);
    view.PaintAt(40, 40);
    // Values are clamped to 0..31: 40 becomes 31 and -3 becomes 0, while 7 passes unchanged. The
    // painted tile must stay pending each time, although the graphics are composed for another
    // blockset.
    for (const auto& [given, kept] : {std::pair{40, 31}, {-3, 0}, {7, 7}}) {
        view.SetEntranceBlockset(given);
        EXPECT_EQ(view.EntranceBlockset(), kept);
        EXPECT_TRUE(view.Document().HasUnsavedEdits());
    }
}

// NAME.bak is the file before the first save ever and stays; NAME.prev.bak is the file as each view
// opened it, written at that view's first save only. Sessions that keep no backups leave both alone.
TEST_F(RoomSessionTest, BackupsKeepTheOriginalAndTheFileAsEachSessionOpenedIt) {
    const std::vector<uint8_t> original = ReadFile(path);
    const std::string backup = path + ".bak";
    const std::string previous = path + ".prev.bak";
    struct Step {
        std::string name;
        bool reopen;    // a new view
        bool keep;      // keepBackups
        int32_t tile;   // painted at (0, 0) before the save
        int prevBackup; // NAME.prev.bak afterwards: the file as it was after save number N (0: original)
    };
    const Step steps[] = {
        {"first view, first save", true, true, 5, 0},
        {"first view, second save", false, true, 6, 0},
        {"second view", true, true, 7, 2},
        {"third view without backups", true, false, 8, 2},
        {"fourth view", true, true, 9, 4},
    };
    // Index N is the file after save N and index 0 the original, which is how prevBackup picks its
    // entry. The second view opens the file after save 2 and expects entry 2; the fourth opens it
    // after save 4, the one made without backups, and expects entry 4.
    std::vector<std::vector<uint8_t>> afterSave = {original};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // The same view object opens the file again. It is the Open that starts a new round, so
        // the next save that keeps backups writes NAME.prev.bak anew.
        if (step.reopen) {
            OpenOk();
        }
        // Every step paints a different tile, so no two saved files are alike and a backup taken
        // at the wrong moment cannot match.
        view.SelectTile(step.tile);
        view.PaintAt(0, 0);
        const SaveResult saved = view.Document().Save({.keepBackups = step.keep});
        ASSERT_TRUE(saved.written) << saved.error;
        afterSave.push_back(ReadFile(path));
        EXPECT_EQ(ReadFile(backup), original);
        EXPECT_EQ(ReadFile(previous), afterSave[size_t(step.prevBackup)]);
    }
}

// The file as opened (the backup's content, Create Patch's "before") stays that file through a Save As
// elsewhere, a patch applied in memory and a Save, until another file is opened.
TEST_F(RoomSessionTest, TheBytesAsOpenedStayThoseOfTheFileUntilTheNextOpen) {
    const std::vector<uint8_t> original = ReadFile(path);
    OpenOk();
    EXPECT_EQ(view.Document().OpenedBytes(), original);
    view.SelectTile(5);
    view.PaintAt(0, 0);
    ASSERT_TRUE(view.Document().SaveCopy((dir / "copy.sfc").string()).written);
    EXPECT_EQ(view.Document().OpenedBytes(), original);

    std::vector<uint8_t> patched = original;
    // Flipping all bits of one byte guarantees a difference from the original, so the patch is
    // never empty.
    patched[0x100] ^= 0xff;
    const PatchBuild patch = CreatePatch(PatchFormat::Ips, original, patched);
    ASSERT_TRUE(patch.error.empty()) << patch.error;
    // The patch changes the image in memory only; the file changes at the Save below, and even
    // then the opened bytes must stay the original.
    ASSERT_TRUE(view.Document().ApplyPatch(patch.patch, "p.ips").load.ok);
    EXPECT_EQ(view.Document().OpenedBytes(), original);
    ASSERT_TRUE(view.Document().Save().written);
    EXPECT_EQ(view.Document().OpenedBytes(), original);

    const std::vector<uint8_t> saved = ReadFile(path);
    // Without this difference the last check could not tell new opened bytes from the old ones.
    ASSERT_NE(saved, original);
    OpenOk();
    EXPECT_EQ(view.Document().OpenedBytes(), saved);
}

// Each Open reads into the memory of the image before it: a shorter file after a longer one (and the
// other way round) is read whole, and nothing of the earlier file is left behind.
TEST_F(RoomSessionTest, OpeningFilesOfOtherSizesReadsEachWhole) {
    const std::string headered = (dir / "headered.smc").string();
    std::string error;
    // The second argument asks for a copier header, which makes this file longer than the one from
    // SetUp.
    const std::vector<uint8_t> longer = WriteRomImage(DistinctRooms(), true, &error);
    ASSERT_FALSE(longer.empty()) << error;
    std::ofstream(headered, std::ios::binary)
        .write(reinterpret_cast<const char*>(longer.data()), std::streamsize(longer.size()));
    const std::vector<uint8_t> shorter = ReadFile(path);
    ASSERT_LT(shorter.size(), longer.size());
    // The order covers a shorter file after a longer one, a longer after a shorter, and two of
    // equal size in a row.
    for (const auto& [file, bytes] : {std::pair{headered, longer},
                                      {path, shorter},
                                      {headered, longer},
                                      {headered, longer},
                                      {path, shorter}}) {
        SCOPED_TRACE(file);
        ASSERT_TRUE(view.Open(file).ok);
        // The data includes the copier header, since it must equal the whole file byte for byte.
        EXPECT_EQ(view.Image()->data, bytes);
        EXPECT_EQ(view.Document().OpenedBytes(), bytes);
    }
}

TEST_F(RoomSessionTest, ABackupThatCannotBeWrittenStopsTheSave) {
    OpenOk();
    // A folder under the backup's name makes the backup fail for every user, whatever the
    // permissions are.
    fs::create_directory(path + ".bak"); // a folder where the backup would go
    view.SelectTile(5);
    view.PaintAt(0, 0);
    const std::vector<uint8_t> original = ReadFile(path);
    const SaveResult failed = view.Document().Save({.keepBackups = true});
    EXPECT_FALSE(failed.written);
    // This flag separates a failed backup from a failed write of the image itself. The backup
    // comes first, so the image file must still hold its old bytes.
    EXPECT_TRUE(failed.backupFailed);
    EXPECT_EQ(failed.error, "could not save " + path + ".bak: Is a directory");
    EXPECT_EQ(ReadFile(path), original);
    EXPECT_TRUE(view.Document().HasUnsavedEdits()) << "nothing packed";
}

// Another program wrote the file after this view opened it: Save writes nothing until the user
// accepts that change, and a further change after that stops it again.
TEST_F(RoomSessionTest, SaveDoesNotWriteOverAChangeMadeOnDisk) {
    OpenOk();
    view.SelectTile(5);
    view.PaintAt(0, 0);
    EXPECT_FALSE(view.Document().ChangeOnDisk().has_value());
    RomContent changed = DistinctRooms();
    // This byte is 3 + 3 = 6 in the file that was opened, so the new file has the same size and
    // differs in content.
    changed.rooms[3].header[9] = 0x55;
    Write(path, changed);
    const std::vector<uint8_t> theirs = ReadFile(path);

    // The stamp stands for the content found on disk at this moment, and accepting it accepts that
    // content only.
    const std::optional<ContentStamp> change = view.Document().ChangeOnDisk();
    ASSERT_TRUE(change.has_value());
    const SaveResult refused = view.Document().Save();
    EXPECT_FALSE(refused.written);
    EXPECT_EQ(refused.error, path + " is being changed by another program");
    EXPECT_EQ(ReadFile(path), theirs);
    EXPECT_TRUE(view.Document().HasUnsavedEdits());

    view.Document().AcceptFileOnDisk(*change);
    // The file no longer matches the accepted stamp, so the next Save is refused again even though
    // the user accepted a change before.
    changed.rooms[3].header[9] = 0x66; // and once more, after the user looked
    Write(path, changed);
    EXPECT_FALSE(view.Document().Save().written);

    // A fresh stamp is taken of the file as it is now. ChangeOnDisk has a value here because the
    // second change has not been accepted yet.
    view.Document().AcceptFileOnDisk(*view.Document().ChangeOnDisk());
    const SaveResult saved = view.Document().Save();
    ASSERT_TRUE(saved.written) << saved.error;
    // After its own save the document takes the file it wrote as the known one and reports no
    // change.
    EXPECT_FALSE(view.Document().ChangeOnDisk().has_value());
    ImageDocument reopenedDocument;
    DocumentView reopened{reopenedDocument};
    ASSERT_TRUE(reopened.Open(path).ok);
    EXPECT_EQ(reopened.Room().layout[0][0][0], 5);
}

// korvu-cli's open for a write back holds the file's lock until the view ends: its own Save works,
// another writer is kept out meanwhile.
TEST_F(RoomSessionTest, OpenLockedHoldsTheLockUntilTheSessionEnds) {
    // With no waiting time a held lock is reported at once as Busy, so the test does not sit out a
    // timeout.
    constexpr std::chrono::milliseconds kNoWait{0};
    {
        // The inner block ends the life of both documents and views before the last check, because
        // nothing else in this test releases the lock.
        ImageDocument lockedDocument;
        DocumentView locked{lockedDocument};
        ASSERT_TRUE(locked.OpenLocked(path).ok);
        // The lock must also turn away a second taker within the same process, as all of them are
        // here.
        EXPECT_EQ(FileLock::Acquire(path, kNoWait).status(), FileLock::Status::Busy);
        ImageDocument otherDocument;
        DocumentView other{otherDocument};
        const LoadResult refused = other.OpenLocked(path, kNoWait);
        EXPECT_FALSE(refused.ok);
        EXPECT_EQ(refused.error, path + " is being changed by another program");
        locked.SelectTile(5);
        locked.PaintAt(0, 0);
        const SaveResult saved = locked.Document().Save();
        ASSERT_TRUE(saved.written) << saved.error;
        // Saving must not give the lock up: it is still held after the file has been written.
        EXPECT_EQ(FileLock::Acquire(path, kNoWait).status(), FileLock::Status::Busy);
    }
    EXPECT_TRUE(FileLock::Acquire(path, kNoWait).Held());
}

} // namespace
} // namespace korvu
