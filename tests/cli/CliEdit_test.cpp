// korvu-cli edit (the copy and paints, then exactly File > Save) and make-demo.
#include "CliImages.h"
#include "CliRunner.h"

#include "demo/DemoRom.h"

#include <QFile>

#include <gtest/gtest.h>

namespace korvu::clitest {
namespace {

QByteArray Bytes(const std::vector<uint8_t>& bytes) {
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

std::vector<uint8_t> ToBytes(const QByteArray& bytes) {
    return {bytes.begin(), bytes.end()};
}

// The image File > Save writes after the same copy and paints, made in-process.
QByteArray SavedInProcess(const std::vector<uint8_t>& bytes, const Scratch& scratch, int32_t room,
                          std::optional<int32_t> copyFrom, const std::vector<std::array<int32_t, 4>>& paints,
                          size_t* outOfSpace = nullptr) {
    auto view = OpenSession(bytes, "in-process.sfc");
    view->ShowRoom(room);
    if (copyFrom)
        view->CopyRoom(*copyFrom);
    for (const auto& [layer, x, y, tile] : paints) {
        view->SetEditLayer(layer);
        view->SelectTile(tile);
        view->PaintAt(x, y);
    }
    const QString path = scratch.Path("in-process.sfc");
    const SaveResult saved = view->Document().SaveCopy(path.toStdString());
    EXPECT_TRUE(saved.written) << saved.error;
    if (outOfSpace != nullptr)
        *outOfSpace = saved.outOfSpace.size();
    return Scratch::Read(path);
}

TEST(CliEdit, WritesWhatSaveWritesToOutputOrBackToTheImage) {
    Scratch scratch;
    const std::vector<uint8_t>& demo = DemoImage();
    const QByteArray expected =
        SavedInProcess(demo, scratch, 20, 97, {{1, 40, 40, 30}, {2, 300, 300, 31}, {1, 40, 40, 32}});
    ASSERT_NE(expected, Bytes(demo)) << "the edit changes the image";
    const QStringList edits = {"--room",     "20",      "--copy-from",  "97",      "--paint",
                               "1:40:40:30", "--paint", "2:300:300:31", "--paint", "1:40:40:32"};

    const QString rom = scratch.Write("demo.sfc", demo);
    const QString out = scratch.Path("edited.sfc");
    CliRun run = RunCli(QStringList{"edit", rom, "-o", out} + edits);
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_TRUE(run.err.isEmpty());
    EXPECT_EQ(Scratch::Read(out), expected);
    EXPECT_EQ(Scratch::Read(rom), Bytes(demo)) << "with -o the image is left untouched";

    run = RunCli(QStringList{"edit", rom} + edits);
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(Scratch::Read(rom), expected);
}

// Several --room groups are one run and one save: the same image as the rooms edited one run after another
// in room order; each room's options follow its --room, and a room named again takes both groups in turn.
TEST(CliEdit, SeveralRoomGroupsAreWrittenInOneSave) {
    Scratch scratch;
    const QString rom = scratch.Write("demo.sfc", DemoImage());
    const auto edit = [&](const QString& in, const QString& out, const QStringList& groups) {
        const CliRun run = RunCli(QStringList{"edit", in, "-o", out} + groups);
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        return Scratch::Read(out);
    };
    const QStringList room3{"--room", "3", "--paint-cell", "1:3:4:0:12", "--set", "palette=5"};
    const QStringList room97{"--room", "97", "--copy-from", "3", "--paint-cell", "2:1:1:1:7"};
    edit(rom, scratch.Path("step1.sfc"), room3);
    const QByteArray oneAfterAnother = edit(scratch.Path("step1.sfc"), scratch.Path("step2.sfc"), room97);
    const QByteArray together = edit(rom, scratch.Path("together.sfc"), room3 + room97);
    EXPECT_EQ(together, oneAfterAnother);
    // Room 97 copied room 3 as it showed in this run: with the first group's paint.
    auto edited = OpenSession(ToBytes(together), "together.sfc");
    edited->ShowRoom(97);
    EXPECT_EQ(edited->TileAt(QuadrantRef{kLayerBG1, 4 * 16 + 3, 0}), 12);

    const QByteArray twice =
        edit(rom, scratch.Path("twice.sfc"),
             {"--room", "3", "--paint-cell", "1:3:4:0:12", "--room", "3", "--paint-cell", "1:3:4:1:13"});
    EXPECT_EQ(twice, edit(rom, scratch.Path("once.sfc"),
                          {"--room", "3", "--paint-cell", "1:3:4:0:12", "--paint-cell", "1:3:4:1:13"}));
}

TEST(CliEdit, RoomGroupsRefuseMisplacedOptionsBeforeWritingAnything) {
    Scratch scratch;
    const QString rom = scratch.Write("demo.sfc", DemoImage());
    const struct {
        QStringList arguments;
        QString message;
    } cases[] = {
        {{"--paint-cell", "1:3:4:0:12", "--room", "3", "--room", "97"},
         "--paint-cell 1:3:4:0:12 comes before the first --room: each room's options follow its --room"},
        {{"--room", "3", "--copy-from", "5", "--room", "97", "--copy-from", "6", "--copy-from", "7"},
         "option --copy-from given more than once"},
        {{"--room", "3", "--paint-cell", "1:3:4:0:12", "--room", "97", "--set", "palette=999"},
         "--set palette=999"},
    };
    for (const auto& c : cases) {
        const CliRun run = RunCli(QStringList{"edit", rom} + c.arguments);
        EXPECT_EQ(run.status, 2) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
        EXPECT_EQ(Scratch::Read(rom), Bytes(DemoImage())) << "nothing written";
    }
    // One --room takes its options wherever they stand, as it always has.
    const CliRun one = RunCli({"edit", rom, "--paint-cell", "1:3:4:0:12", "--room", "97"});
    EXPECT_EQ(one.status, 0) << one.err.toStdString();
}

TEST(CliEdit, CellsWithoutAFreeDefinitionPrintTheMessageAndExit3) {
    Scratch scratch;
    const std::vector<uint8_t> full = Write(FullContent());
    const QString rom = scratch.Write("full.sfc", full);
    const QString out = scratch.Path("out.sfc");
    // Tile 9 makes combinations no definition holds in cells 0 and 3 of BG1 and cell 0 of BG2; the last
    // paint gives cell 0 of BG1 its stored tile back, so two cells stay without a definition.
    const std::vector<std::array<int32_t, 4>> paints = {
        {1, 0, 0, 9}, {1, 100, 0, 9}, {2, 0, 0, 9}, {1, 1, 1, 0}};
    size_t outOfSpace = 0;
    const QByteArray expected = SavedInProcess(full, scratch, 3, std::nullopt, paints, &outOfSpace);
    ASSERT_EQ(outOfSpace, 2u);
    const CliRun run = RunCli({"edit", rom, "--room", "3", "-o", out, "--paint", "1:0:0:9", "--paint",
                               "1:100:0:9", "--paint", "2:0:0:9", "--paint", "1:1:1:0"});
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.err, QString("Out of space for 32x32 tiles!\n").repeated(2));
    EXPECT_EQ(Scratch::Read(out), expected) << "the image is still written";
}

// A save that fails reports only its failure: the cells that would have kept their old definition belong
// to a save that happened (exit 3), not to one that wrote nothing (exit 1).
TEST(CliEdit, AnImageThatCannotBeWrittenFails) {
    Scratch scratch;
    struct Case {
        const char* why;
        std::vector<uint8_t> image;
        QStringList edits;
    };
    const std::vector<Case> cases = {
        {"no edit", Write(KnownContent()), {"--room", "7"}},
        {"cells without a free definition",
         Write(FullContent()),
         {"--room", "3", "--paint", "1:0:0:9", "--paint", "1:100:0:9", "--paint", "2:0:0:9"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const QString rom = scratch.Write("rom.sfc", c.image);
        const QString out = scratch.Path("missing-folder/out.sfc");
        const CliRun run = RunCli(QStringList{"edit", rom, "-o", out} + c.edits);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(LineCount(run.err), 1) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(out)) << run.err.toStdString();
        EXPECT_FALSE(run.err.contains("Out of space")) << run.err.toStdString();
        EXPECT_FALSE(Scratch::Exists(out));
    }
}

// --paint takes only what can be painted: a point of the 512x512 view and one of the image's 16x16 tiles
// (12 in the known content). Anything else is a usage error naming the option, and nothing is written.
TEST(CliEdit, PaintsThatCannotBePaintedAreUsageErrors) {
    Scratch scratch;
    const std::vector<uint8_t> image = Write(KnownContent());
    const QString rom = scratch.Write("known.sfc", image);
    const QString out = scratch.Path("out.sfc");
    struct Case {
        const char* paint;
        int status;
        const char* named; // in the message, for a usage error
    };
    const Case cases[] = {
        {"1:0:0:11", 0, ""}, // the last tile, in the first pixel
        {"2:511:511:11", 0, ""},
        {"1:0:0:12", 2, "--paint 1:0:0:12"},
        {"1:0:0:65535", 2, "--paint 1:0:0:65535"},
        {"1:600:40:3", 2, "--paint"},
        {"2:40:512:3", 2, "--paint"},
        {"1:-1:0:3", 2, "--paint"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paint);
        QFile::remove(out);
        const CliRun run = RunCli({"edit", rom, "--room", "7", "-o", out, "--paint", c.paint});
        EXPECT_EQ(run.status, c.status) << run.err.toStdString();
        EXPECT_EQ(Scratch::Exists(out), c.status == 0);
        if (c.status != 0) {
            EXPECT_TRUE(run.err.startsWith(QStringLiteral("korvu-cli: ") + c.named)) << run.err.toStdString();
            EXPECT_TRUE(run.err.contains("Usage: korvu-cli edit")) << run.err.toStdString();
        }
    }
    EXPECT_EQ(Scratch::Read(rom), Bytes(image));
}

TEST(CliMakeDemo, WritesTheDemoImageWithOrWithoutCopierHeader) {
    Scratch scratch;
    const QString plain = scratch.Path("demo.sfc"), headed = scratch.Path("demo-headed.smc");
    CliRun run = RunCli({"make-demo", plain});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty() && run.err.isEmpty());
    EXPECT_EQ(Scratch::Read(plain), Bytes(DemoImage()));
    run = RunCli({"make-demo", headed, "--copier-header"});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QByteArray withHeader = Scratch::Read(headed);
    EXPECT_EQ(withHeader.size(), kDemoImageSize + kCopierHeaderSize);
    EXPECT_EQ(withHeader.mid(kCopierHeaderSize), Bytes(DemoImage()));
    // Both open as File > Open opens them.
    EXPECT_EQ(RunCli({"info", headed, "--room", "0"}).status, 0);

    run = RunCli({"make-demo", scratch.Path("missing-folder/demo.sfc")});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(LineCount(run.err), 1);
    EXPECT_TRUE(run.err.contains("missing-folder/demo.sfc")) << run.err.toStdString();
}

} // namespace
} // namespace korvu::clitest
