// korvu-cli render, picker and export: the pictures are those the drawing library makes for the same
// shown, pixel for pixel, written as opaque RGB PNGs.
#include "CliImages.h"
#include "CliRunner.h"

#include "render/ExportRooms.h"
#include "render/RoomView.h"
#include "render/TilePicker.h"
#include "rom/RomOffsets.h"

#include <QDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace korvu::clitest {
namespace {

// One --paint option, with the fields in the option's own order: {1, 100, 100, 3} is
// "1:100:100:3", tile 3 on layer 1 at pixel (100, 100) of the room view.
struct Paint {
    int32_t layer, x, y, tile;
};

// What the editor does for these options, done in-process with DocumentView.
struct View {
    // The defaults have to agree with what the command does when the option is left out: the first
    // room view case passes no options and is compared with a View that keeps them.
    int32_t room = 0;
    int32_t entranceBlockset = kDefaultEntranceBlockset;
    uint32_t showFlags = kShowAll;
    GridMode gridMode = GridMode::None;
    // Empty means no copy. Room 0 is a real room, so no number could stand for "none".
    std::optional<int32_t> copyFrom;
    std::vector<Paint> paints;
};

// Leaves copyFrom and paints empty; a view that needs them fills them in afterwards, as
// CopiedAndPainted does.
View Of(int32_t room, int32_t entranceBlockset = kDefaultEntranceBlockset, uint32_t showFlags = kShowAll,
        GridMode gridMode = GridMode::None) {
    View view;
    view.room = room;
    view.entranceBlockset = entranceBlockset;
    view.showFlags = showFlags;
    view.gridMode = gridMode;
    return view;
}

// The same steps as the options of the last room view case, so the two have to be changed
// together. Layer 1 is painted twice at (100, 100), tile 3 and then 7: a command that applied its
// paints in another order would leave the 3 showing in that layer. (511, 511) is the far corner of
// the 512x512 view.
View CopiedAndPainted() {
    View view = Of(40);
    view.copyFrom = 97;
    view.paints = {{1, 100, 100, 3}, {2, 100, 100, 5}, {1, 100, 100, 7}, {2, 511, 511, 9}};
    return view;
}

// Sets every view option on each call, so one session can show several views in turn. The room is
// shown before the copy, which takes only its source and so goes into the shown room, and the
// paints come last so that they land on the copied content.
void Show(DocumentView& shown, const View& view) {
    shown.SetEntranceBlockset(view.entranceBlockset);
    shown.ShowRoom(view.room);
    shown.SetShowFlags(view.showFlags);
    shown.SetGridMode(view.gridMode);
    if (view.copyFrom)
        shown.CopyRoom(*view.copyFrom);
    // PaintAt takes only a pixel. The layer and the tile are state of the session, so both are set
    // again before each paint.
    for (const Paint& paint : view.paints) {
        shown.SetEditLayer(paint.layer);
        shown.SelectTile(paint.tile);
        shown.PaintAt(paint.x, paint.y);
    }
}

// The PNG holds the bitmap's red, green and blue, opaque.
void ExpectSamePicture(const QImage& png, const QImage& bitmap) {
    // A fatal failure in here leaves only this helper, not the test that called it, so a caller's
    // loop still goes on to its next case.
    ASSERT_FALSE(png.isNull());
    EXPECT_FALSE(png.hasAlphaChannel());
    ASSERT_EQ(png.size(), bitmap.size());
    // Both pictures go to one 32-bit format so that their pixel values compare directly, however
    // the PNG stores its colours. That format has no alpha of its own, which is why the alpha
    // channel is checked separately above.
    const QImage expected = Opaque(bitmap).convertToFormat(QImage::Format_RGB32);
    const QImage actual = png.convertToFormat(QImage::Format_RGB32);
    // Counted instead of expected pixel by pixel: a wrong picture then gives one failure with a
    // number, not up to 512 * 512 = 262144 of them.
    int differing = 0;
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            differing += expected.pixel(x, y) != actual.pixel(x, y) ? 1 : 0;
    EXPECT_EQ(differing, 0);
}

// Draws each case twice, once through the command and once in a session in this process, and
// compares the two. No picture is stored, so what is pinned here is the way from the options to
// the picture, not the look of the drawing itself.
TEST(CliRender, RoomViewIsTheDrawingLibrarysPixelForPixel) {
    Scratch scratch;
    const QString rom = scratch.Write("demo.sfc", DemoImage());
    struct Case {
        const char* why;
        // The view and the options say the same thing twice, once for the session and once for the
        // command line; a change to one needs the same change in the other.
        View view;
        QStringList options;
    };
    const std::vector<Case> cases = {
        {"the first room, everything shown", Of(97), {}},
        {"some layers, 16 grid, another entrance blockset",
         Of(5, 3, kShowBG1 | kShowDoors, GridMode::Quadrants16),
         {"--entrance-blockset", "3", "--show", "bg1,doors", "--grid", "16"}},
        {"nothing shown, 32 grid",
         Of(12, kDefaultEntranceBlockset, 0, GridMode::Cells32),
         {"--show", "none", "--grid", "32"}},
        {"sprites and objects over BG2",
         Of(40, kDefaultEntranceBlockset, kShowBG2 | kShowObjects | kShowSprites),
         {"--show", "sprites,objects,bg2"}},
        {"copy, then paints in order (the last one in the view's last pixel)",
         CopiedAndPainted(),
         {"--copy-from", "97", "--paint", "1:100:100:3", "--paint", "2:100:100:5", "--paint", "1:100:100:7",
          "--paint", "2:511:511:9"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The loop variable is a reference into the vector, so the subtraction gives the case's
        // index: room-0.png, room-1.png and so on. With a file for each case, no case can be
        // compared with a picture left by an earlier one.
        const QString out = scratch.Path(QStringLiteral("room-%1.png").arg(&c - cases.data()));
        const CliRun run =
            RunCli(QStringList{"render", rom, "--room", QString::number(c.view.room), "-o", out} + c.options);
        ASSERT_EQ(run.status, 0) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
        // A new session for each case, so that the copy and paints of one cannot show up in
        // another.
        auto shown = OpenSession(DemoImage(), rom.toStdString());
        Show(*shown, c.view);
        ExpectSamePicture(ReadPng(out), RenderRoomView(shown->Data(), shown->Room(), shown->Options()));
    }
}

// Compares the command with itself, with and without paints, at places whose content is known, so
// it would notice paints being ignored without any help from the drawing library.
TEST(CliRender, PaintsAndCopyChangeThePicture) {
    Scratch scratch;
    const QString rom = scratch.Write("demo.sfc", DemoImage());
    const QString plain = scratch.Path("plain.png"), painted = scratch.Path("painted.png");
    // Only the layers, so nothing but the paints can change the quadrant under (200, 200).
    ASSERT_EQ(RunCli({"render", rom, "--room", "40", "-o", plain, "--show", "bg1,bg2"}).status, 0);
    ASSERT_EQ(RunCli({"render", rom, "--room", "40", "-o", painted, "--show", "bg1,bg2", "--paint",
                      "1:200:200:0", "--paint", "2:200:200:0"})
                  .status,
              0);
    const QImage before = ReadPng(plain), after = ReadPng(painted);
    ASSERT_FALSE(before.isNull());
    EXPECT_NE(before, after);
    // Tile 0 is blank: the quadrant under (200, 200) is black once both layers are cleared.
    EXPECT_EQ(after.pixel(200, 200) & 0xFFFFFF, 0u);
    // (200, 200) lies in the quadrant that begins at 192, since 200 / 16 = 12 and 12 * 16 = 192.
    // Columns 0 to 191 are left of it and must come out unchanged.
    EXPECT_EQ(after.copy(0, 0, 192, 512), before.copy(0, 0, 192, 512));
}

TEST(CliRender, PickerIsTheDrawingLibrarysPixelForPixel) {
    Scratch scratch;
    const QString rom = scratch.Write("demo.sfc", DemoImage());
    // The fields drive the session and the options drive the command, so each row has to say the
    // same in both.
    struct Case {
        int32_t room, page, selected;
        GridMode grid;
        QStringList options;
    };
    const std::vector<Case> cases = {
        {97, 0, 0, GridMode::None, {}},
        {3, 0, 40, GridMode::Quadrants16, {"--selected", "40", "--grid", "16"}},
        {3,
         1,
         600,
         GridMode::Cells32,
         {"--page", "1", "--selected", "600", "--grid", "32", "--entrance-blockset", "7"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options.join(' ').toStdString());
        const QString out = scratch.Path(QStringLiteral("picker-%1.png").arg(&c - cases.data()));
        const CliRun run =
            RunCli(QStringList{"picker", rom, "--room", QString::number(c.room), "-o", out} + c.options);
        ASSERT_EQ(run.status, 0) << run.err.toStdString();
        EXPECT_TRUE(run.err.isEmpty());
        auto shown = OpenSession(DemoImage(), rom.toStdString());
        // Case has no field for the entrance blockset: the 7 repeats the value in the third row's
        // options and has to change along with it.
        shown->SetEntranceBlockset(c.options.contains("--entrance-blockset") ? 7 : kDefaultEntranceBlockset);
        shown->ShowRoom(c.room);
        shown->SetPickerPage(c.page);
        shown->SelectTile(c.selected);
        shown->SetGridMode(c.grid);
        const QImage png = ReadPng(out);
        // ExpectSamePicture only holds the two pictures against each other; this holds the
        // command's picture to the library's fixed size as well.
        EXPECT_EQ(png.size(), QSize(kPickerWidth, kPickerHeight));
        ExpectSamePicture(png, RenderTilePicker(shown->Data(), shown->Room().graphics, shown->Picker(),
                                                shown->Options().grid));
    }
}

TEST(CliRender, UnwritableOutputFailsNamingTheFile) {
    Scratch scratch;
    const QString rom = scratch.Write("demo.sfc", DemoImage());
    // A missing parent folder makes the write fail for root too, which a folder without write
    // permission would not. The command is expected to report it, not to create the folder.
    const QString out = scratch.Path("no-such-folder/room.png");
    for (const QString& command : {QStringLiteral("render"), QStringLiteral("picker")}) {
        const CliRun run = RunCli({command, rom, "--room", "1", "-o", out});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(LineCount(run.err), 1);
        EXPECT_TRUE(run.err.contains(out)) << run.err.toStdString();
        EXPECT_FALSE(Scratch::Exists(out));
    }
}

TEST(CliExport, EveryRoomAsTheRoomViewDrawsIt) {
    Scratch scratch;
    const QString rom = scratch.Write("demo.sfc", DemoImage());
    // Neither "rooms" nor "rooms/all" exists yet, so the export has to make both levels.
    const QString dir = scratch.Path("rooms/all");
    const CliRun run = RunCli(
        {"export", rom, "-o", dir, "--show", "bg2,bg1,doors", "--grid", "32", "--entrance-blockset", "4"});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_TRUE(run.err.isEmpty()) << "no progress bar when stderr is not a terminal";
    // Sorted by name, which is also the order of the rooms because their numbers are padded to
    // three digits; the first and last entries are therefore rooms 0 and 142.
    const QStringList files = QDir(dir).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(files.size(), offsets::kRoomCount);
    EXPECT_EQ(files.front(), "room-000.png");
    EXPECT_EQ(files.back(), "room-142.png");
    auto shown = OpenSession(DemoImage(), rom.toStdString());
    // The first room, one in between and the last are compared by pixel; the others are covered
    // only by the file count.
    for (int32_t room : {0, 97, 142}) {
        SCOPED_TRACE(room);
        Show(*shown, Of(room, 4, kShowBG2 | kShowBG1 | kShowDoors, GridMode::Cells32));
        ExpectSamePicture(ReadPng(QDir(dir).filePath(QString::fromStdString(RoomPngName(room)))),
                          RenderRoomView(shown->Data(), shown->Room(), shown->Options()));
    }
}

TEST(CliExport, ARoomThatCannotBeWrittenFailsNamingIt) {
    Scratch scratch;
    const QString rom = scratch.Write("demo.sfc", DemoImage());
    const QString dir = scratch.Path("rooms");
    // A folder cannot be opened for writing as a file even by root, so the failure does not depend
    // on who runs the tests.
    ASSERT_TRUE(QDir().mkpath(QDir(dir).filePath("room-005.png"))); // a folder where a file should go
    const CliRun run = RunCli({"export", rom, "-o", dir});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(LineCount(run.err), 1);
    EXPECT_TRUE(run.err.contains("room-005.png")) << run.err.toStdString();
}

// korvu-cli with files limited to `limit` bytes: a write past it fails with EFBIG ("File too large"), as
// a full disk fails with ENOSPC, part-way through a file.
CliRun RunCliWithFileSizeLimit(const QStringList& arguments, rlim_t limit) {
    // A child process inherits both the limit and an ignored signal, so they are set on this
    // process around the run and put back afterwards.
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // Only the soft limit is lowered. An ordinary process cannot raise its hard limit again, so
    // lowering that one would make the old value impossible to restore.
    small.rlim_cur = limit;
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN); // write reports the error instead of a kill
    // EXPECT goes on after a failure, so the limit and the handler are still put back below.
    EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The limit holds for the test process too until it is restored, so nothing in between may
    // write a larger file from here.
    CliRun run = RunCli(arguments);
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    return run;
}

// A picture that cannot be written whole is not written at all: the file it would replace keeps its
// bytes, no temporary file is left, and one line names the file and the system's reason (an export also
// says how many rooms it wrote), with nothing from the PNG library.
TEST(CliPictures, AWriteThatFailsKeepsTheOldFileAndSaysWhy) {
    Scratch scratch;
    const QString rom = scratch.Write("demo.sfc", DemoImage());
    const QString folder = scratch.Path("out");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString png = folder + "/p.png";
    // 10240 bytes of one value, which cannot be mistaken for the start of a PNG. It is larger than
    // the limit, so it has to be written before the limit is lowered.
    const std::vector<uint8_t> old(10 * 1024, 0x42);
    constexpr rlim_t kLimit = 256; // every picture is larger, even a 512x512 one of a single colour
    struct Case {
        const char* why;
        QStringList arguments;
        // For the export this is only the beginning of a path, which is enough because the message
        // is compared with startsWith.
        QString named; // the file the message names
    };
    const std::vector<Case> cases = {
        {"picker", {"picker", rom, "--room", "97", "-o", png}, png},
        {"render", {"render", rom, "--room", "97", "--show", "none", "-o", png}, png},
        {"export", {"export", rom, "-o", folder}, folder + "/room-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Written again for each case, so that a file damaged by one command does not also fail
        // the next.
        scratch.Write("out/p.png", old);
        const CliRun run = RunCliWithFileSizeLimit(c.arguments, kLimit);
        EXPECT_FALSE(run.crashed);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(LineCount(run.err), 1) << run.err.toStdString();
        EXPECT_TRUE(run.err.startsWith("korvu-cli: could not save " + c.named)) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(": File too large")) << run.err.toStdString();
        // No picture fits in 256 bytes, so the export already fails on the first room it writes
        // and its count stays at 0.
        if (c.arguments.front() == "export") {
            EXPECT_TRUE(run.err.trimmed().endsWith("(0 of 143 rooms written)")) << run.err.toStdString();
        }
        // The export has no p.png among its own files; in that case this shows that other files in
        // the folder are left alone.
        EXPECT_EQ(Scratch::Read(png), QByteArray(old.size(), 0x42));
        // Hidden files are listed too, so a temporary file whose name begins with a dot would be
        // noticed.
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"p.png"});
    }
}

} // namespace
} // namespace korvu::clitest
