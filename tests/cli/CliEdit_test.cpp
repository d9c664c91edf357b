// korvu-cli edit (the copy and paints, then exactly File > Save) and make-demo.
#include "CliImages.h"
#include "CliRunner.h"

#include "gamedata/DemoRom.h"

#include <QFile>

#include <gtest/gtest.h>

namespace korvu::clitest {
namespace {

QByteArray Bytes(const std::vector<uint8_t>& bytes) {
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

// The image File > Save writes after the same copy and paints, made in-process.
QByteArray SavedInProcess(const std::vector<uint8_t>& bytes, const Scratch& scratch, int32_t room,
                          std::optional<int32_t> copyFrom, const std::vector<std::array<int32_t, 4>>& paints,
                          size_t* outOfSpace = nullptr) {
    auto session = OpenSession(bytes, "in-process.sfc");
    session->globals.currentRoom = room;
    session->ShowRoom();
    if (copyFrom)
        session->CopyRoom(*copyFrom);
    for (const auto& [layer, x, y, tile] : paints) {
        session->state.editLayer = layer;
        session->state.selectedTile = tile;
        session->PaintAt(x, y);
    }
    const QString path = scratch.Path("in-process.sfc");
    const SaveResult saved = session->SaveAs(path.toStdString());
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

TEST(CliEdit, AnImageThatCannotBeWrittenFails) {
    Scratch scratch;
    const QString rom = scratch.Write("known.sfc", Write(KnownContent()));
    const QString out = scratch.Path("missing-folder/out.sfc");
    const CliRun run = RunCli({"edit", rom, "--room", "7", "-o", out});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(LineCount(run.err), 1);
    EXPECT_TRUE(run.err.contains(out)) << run.err.toStdString();
    EXPECT_FALSE(Scratch::Exists(out));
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
