// korvu-cli in scripts: `-o -` (the PNG on stdout), `info --pretty`, and `--paint-cell`, which paints a
// quadrant of a cell as `--paint` does at a pixel of it.
#include "CliImages.h"
#include "CliRunner.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <unistd.h>

namespace korvu::clitest {
namespace {

// Runs each command twice with the same arguments, first to a file and then to standard output,
// and takes the file's bytes as the expected ones.
TEST(CliScript, PngOnStandardOutputIsTheFilesBytes) {
    Scratch scratch;
    const QString rom = scratch.Write("demo.sfc", DemoImage());
    const std::vector<QStringList> cases = {
        {"render", rom, "--room", "97", "--grid", "16"},
        {"render", rom, "--room", "40", "--paint-cell", "1:3:4:1:7"},
        {"picker", rom, "--room", "3", "--selected", "40"},
    };
    for (const QStringList& arguments : cases) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        // The same name is used in every round; the assertion on the status below is what shows
        // that this round's run wrote it.
        const QString file = scratch.Path("file.png");
        ASSERT_EQ(RunCli(arguments + QStringList{"-o", file}).status, 0);
        const CliRun run = RunCli(arguments + QStringList{"-o", "-"});
        ASSERT_EQ(run.status, 0) << run.err.toStdString();
        EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
        EXPECT_EQ(run.outBytes, Scratch::Read(file)) << "the same PNG, and nothing else on stdout";
        // A relative name, looked up in the test's own working folder, which the child process
        // shares. A command that took "-" for a file name would leave the file there.
        EXPECT_FALSE(QFileInfo::exists("-")) << "no file named '-'";
    }
}

TEST(CliScript, PngOnStandardOutputFailsAloud) {
    Scratch scratch;
    const QString rom = scratch.Write("demo.sfc", DemoImage());
    // A thousand zero bytes: the file opens and reads normally, so the command has to refuse it
    // for its content.
    const QString damaged = scratch.Write("damaged.sfc", std::vector<uint8_t>(1000, 0));
    struct Case {
        const char* why;
        QStringList arguments;
        // Empty when the output is captured as usual. /dev/full opens like any file, but each
        // write to it fails as on a full disk.
        QString stdoutFile;
        const char* reason;
    };
    // The two runs on a full output look for different parts of the message: one for the system's
    // reason, the other for the name of the stream that failed.
    const std::vector<Case> cases = {
        {"the image cannot be used", {"render", damaged, "--room", "1", "-o", "-"}, {}, "damaged.sfc"},
        {"stdout is full", {"picker", rom, "--room", "1", "-o", "-"}, "/dev/full", "No space left on device"},
        {"stdout is full", {"render", rom, "--room", "1", "-o", "-"}, "/dev/full", "standard output"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const CliRun run = RunCli(c.arguments, c.stdoutFile);
        // 1 is a run that failed, as opposed to 2, which these tests expect for a usage error.
        EXPECT_EQ(run.status, 1);
        // This matters for the damaged image, where it shows that no part of a PNG came out before
        // the error. With /dev/full there is nothing captured to look at.
        EXPECT_TRUE(run.outBytes.isEmpty());
        EXPECT_EQ(LineCount(run.err), 1) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(c.reason)) << run.err.toStdString();
    }
}

// `-o -` is standard output wherever the output is one stream (a PNG, a patch, an image), and a usage error
// where it is a folder or an image written into a file (export, diff -o, edit): no file or folder named
// "-" is ever made. (patch create, patch apply and make-demo used to write a file named "-", and diff -o -
// a folder.)
TEST(CliScript, StandardOutputIsForOneStreamAndRefusedForFoldersAndEdits) {
    Scratch scratch;
    const QString rom = scratch.Write("demo.sfc", DemoImage());
    const QString edited = scratch.Path("edited.sfc");
    ASSERT_EQ(RunCli({"edit", rom, "--room", "97", "--set", "palette=4", "-o", edited}).status, 0);
    // Needed as input for the "patch apply" case below. No --format is given here because the
    // name's extension tells it.
    const QString patch = scratch.Path("p.ips");
    ASSERT_EQ(RunCli({"patch", "create", rom, edited, "-o", patch}).status, 0);
    const QByteArray before = Scratch::Read(rom);
    // Each run to a file and to standard output: the same bytes.
    struct Streamed {
        // A command line is put together as before + output + after, so the output can sit in the
        // middle, whether it is an option or a positional argument.
        QStringList before; // the arguments before the output
        bool positional;    // make-demo: OUT is the positional argument, not -o
        QStringList after;
    };
    // The options in each row serve both runs, which is why "patch create" gives its format
    // outright: the run to standard output has no extension to go by.
    const Streamed streamed[] = {
        {{"patch", "create", rom, edited}, false, {"--format", "ips"}},
        {{"patch", "apply", rom, patch}, false, {}},
        {{"make-demo"}, true, {}},
        {{"make-demo"}, true, {"--copier-header"}},
        {{"map", rom}, false, {"--scale", "8"}},
    };
    for (const Streamed& c : streamed) {
        SCOPED_TRACE((c.before + c.after).join(' ').toStdString());
        const QString file = scratch.Path("file.out");
        const QStringList toFile = c.positional ? QStringList{file} : QStringList{"-o", file};
        const QStringList toStdout = c.positional ? QStringList{"-"} : QStringList{"-o", "-"};
        ASSERT_EQ(RunCli(c.before + toFile + c.after).status, 0);
        const CliRun run = RunCli(c.before + toStdout + c.after);
        ASSERT_EQ(run.status, 0) << run.err.toStdString();
        EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
        EXPECT_EQ(run.outBytes, Scratch::Read(file)) << "the same bytes, and nothing else on stdout";
        EXPECT_FALSE(QFileInfo::exists("-")) << "no file named '-'";
        // Checked in each round, so that the trace names the command that touched the ROM.
        EXPECT_EQ(Scratch::Read(rom), before) << "ROM untouched";
    }
    // A patch to standard output has no name to tell its format by.
    const CliRun unnamed = RunCli({"patch", "create", rom, edited, "-o", "-"});
    // Refused as a usage error, with nothing on standard output: a caller that pipes the output
    // does not receive a patch in a format it did not ask for.
    EXPECT_EQ(unnamed.status, 2);
    EXPECT_TRUE(unnamed.out.isEmpty());
    EXPECT_TRUE(unnamed.err.startsWith("korvu-cli: -o - (standard output) has no extension to tell the "
                                       "format by: give --format ips|bps\n"))
        << unnamed.err.toStdString();

    struct Refused {
        QStringList arguments;
        // Only the part of the message that differs from command to command; the text around it is
        // put together in the check.
        QString what;
    };
    const Refused refused[] = {
        {{"export", rom, "-o", "-"}, "export writes a folder of PNG files"},
        {{"diff", rom, edited, "-o", "-"}, "diff writes a folder of PNG files"},
        {{"edit", rom, "--room", "1", "--paint", "1:0:0:3", "-o", "-"}, "edit writes an image file"},
    };
    for (const Refused& c : refused) {
        SCOPED_TRACE(c.arguments.front().toStdString());
        const CliRun run = RunCli(c.arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_TRUE(
            run.err.startsWith("korvu-cli: -o - (standard output) takes what is written as one stream "
                               "(a PNG, a patch, an image); " +
                               c.what + ": give a path\n"))
            << run.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists("-"));
    }
    // The edit above has a real paint to make, so this also shows that its refusal did not end in
    // a write to the ROM itself.
    EXPECT_EQ(Scratch::Read(rom), before);
}

// Every command's help says what -o - does for it, so the manual page made from the help does too.
TEST(CliScript, EachHelpSaysWhatStandardOutputDoes) {
    const struct {
        // The words after the program's name, one or two of them. "patch" alone has a help of its
        // own besides those of its two subcommands, so it has its own row.
        QStringList command;
        const char* says;
    } cases[] = {
        {{"render"}, "- writes it to standard output"},
        {{"picker"}, "- writes it to standard output"},
        {{"map"}, "- writes it to standard output"},
        {{"make-demo"}, "- writes the image to standard output"},
        {{"patch", "create"}, "- writes the patch to standard output"},
        {{"patch", "apply"}, "- writes it to standard output"},
        {{"patch"}, "- writes either to standard output"},
        {{"export"}, "not -: a folder cannot go to standard output"},
        {{"diff"}, "Not -: a folder cannot go to standard output"},
        {{"edit"}, "a file: not -"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command.join(' ').toStdString());
        const CliRun run = RunCli(c.command + QStringList{"--help"});
        EXPECT_EQ(run.status, 0);
        // simplified() turns each run of whitespace, line breaks included, into one space, so the
        // phrase is found wherever the help happens to wrap its lines.
        EXPECT_TRUE(run.out.simplified().contains(QString::fromUtf8(c.says))) << run.out.toStdString();
    }
}

// An output that is one of the command's inputs (the same path, a link to it, a hard link) is a usage
// error before anything is read or written: the input stays whole. (`patch create a.sfc b.sfc -o a.sfc`
// used to replace a.sfc with the patch.)
TEST(CliScript, AnOutputThatIsAnInputIsAUsageErrorForEveryCommand) {
    Scratch scratch;
    const QString rom = scratch.Write("demo.sfc", DemoImage());
    const QString other = scratch.Path("other.sfc");
    ASSERT_EQ(RunCli({"edit", rom, "--room", "97", "--set", "palette=4", "-o", other}).status, 0);
    const QString patch = scratch.Path("p.ips");
    ASSERT_EQ(RunCli({"patch", "create", rom, other, "-o", patch}).status, 0);
    // The target is relative and is resolved from the link's own folder, where it names the ROM.
    // The patch's link below holds the full path instead, so both kinds of symbolic link are
    // covered.
    ASSERT_TRUE(QFile::link("demo.sfc", scratch.Path("link.sfc")));
    ASSERT_TRUE(QFile::link(patch, scratch.Path("link.ips")));
    // A hard link is a second name for the same file and does not lead back to the first, so
    // comparing paths, even resolved ones, would not find it. Only the file's identity in the file
    // system shows that the two are one.
    ASSERT_EQ(
        ::link(QFile::encodeName(rom).constData(), QFile::encodeName(scratch.Path("hard.sfc")).constData()),
        0);
    const QByteArray romBytes = Scratch::Read(rom), otherBytes = Scratch::Read(other),
                     patchBytes = Scratch::Read(patch);
    struct Case {
        // The output has to stay last, because the check takes it from arguments.back() to build
        // the expected message.
        QStringList arguments; // the output last
        // The path is the one the input was given by, not the output's: with link.sfc as the ROM
        // and demo.sfc as the output, the message names link.sfc as the input.
        QString input;         // "NAME (path)" of the input it names
    };
    const QString link = scratch.Path("link.sfc"), hard = scratch.Path("hard.sfc");
    const Case cases[] = {
        {{"patch", "create", rom, other, "-o", rom}, "ORIGINAL (" + rom + ")"},
        {{"patch", "create", rom, other, "-o", other}, "MODIFIED (" + other + ")"},
        {{"patch", "apply", rom, patch, "-o", patch}, "PATCH (" + patch + ")"},
        {{"patch", "apply", rom, patch, "-o", scratch.Path("link.ips")}, "PATCH (" + patch + ")"},
        {{"patch", "apply", rom, patch, "-o", link}, "ROM (" + rom + ")"},
        {{"edit", rom, "--room", "97", "--set", "palette=5", "-o", rom}, "ROM (" + rom + ")"},
        {{"edit", rom, "--room", "97", "--set", "palette=5", "-o", hard}, "ROM (" + rom + ")"},
        {{"edit", link, "--room", "97", "--set", "palette=5", "-o", rom}, "ROM (" + link + ")"},
        {{"render", rom, "--room", "97", "-o", rom}, "ROM (" + rom + ")"},
        {{"picker", rom, "--room", "97", "-o", link}, "ROM (" + rom + ")"},
        {{"map", rom, "-o", rom}, "ROM (" + rom + ")"},
        {{"export", rom, "-o", rom}, "ROM (" + rom + ")"},
        {{"diff", rom, other, "-o", other}, "B (" + other + ")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const CliRun run = RunCli(c.arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_TRUE(run.err.startsWith("korvu-cli: -o " + c.arguments.back() + " is the same file as " +
                                       c.input + ": the output would destroy it; write to another file\n"))
            << run.err.toStdString();
        // All three files are compared after every run, not once at the end, so that the trace
        // names the case that changed one of them.
        EXPECT_EQ(Scratch::Read(rom), romBytes);
        EXPECT_EQ(Scratch::Read(other), otherBytes);
        EXPECT_EQ(Scratch::Read(patch), patchBytes);
        // The refusal has to come before the command leaves a lock file beside the ROM.
        EXPECT_FALSE(Scratch::Exists(rom + ".korvu-lock"));
    }
}

TEST(CliScript, PrettyInfoIsTheSameJsonIndented) {
    Scratch scratch;
    const QString rom = scratch.Write("known.sfc", Write(KnownContent()));
    const QStringList arguments = {"info", rom, "--room", QString::number(kKnownRoom)};
    const CliRun compact = RunCli(arguments);
    const CliRun pretty = RunCli(arguments + QStringList{"--pretty"});
    ASSERT_EQ(compact.status, 0);
    ASSERT_EQ(pretty.status, 0) << pretty.err.toStdString();
    EXPECT_TRUE(pretty.err.isEmpty());
    // Parsed and then written again by Qt as the expected text for both forms. This ties the
    // command to Qt's own layout, in which the keys of an object come out sorted.
    const QJsonDocument document = QJsonDocument::fromJson(compact.outBytes);
    ASSERT_TRUE(document.isObject());
    // Qt's compact form has no newline at its end and its indented form has one, so a newline is
    // added here and not in the check of the pretty output.
    EXPECT_EQ(compact.outBytes, document.toJson(QJsonDocument::Compact) + '\n') << "one line, as before";
    EXPECT_EQ(LineCount(compact.out), 1);
    EXPECT_EQ(pretty.outBytes, document.toJson(QJsonDocument::Indented));
    // Four spaces are one level of Qt's indentation, so "rooms" has to be a key of the outermost
    // object.
    EXPECT_TRUE(pretty.out.contains("\n    \"rooms\": [\n")) << pretty.out.left(200).toStdString();
    EXPECT_TRUE(pretty.out.endsWith("}\n") && !pretty.out.endsWith("\n\n"));
}

// The tile the saved image holds in `layer`, cell (column, row), quadrant q of `room`.
int32_t SavedTile(const QString& path, int32_t room, int32_t layer, int32_t column, int32_t row, int32_t q) {
    // The saved bytes are opened in a session of their own, so the answer is what the file holds
    // when it is loaded again.
    const QByteArray bytes = Scratch::Read(path);
    auto view = OpenSession(std::vector<uint8_t>(bytes.begin(), bytes.end()), path.toStdString());
    view->ShowRoom(room);
    // Cells are numbered row by row. With 16 columns, column 3 of row 4 is cell 4 * 16 + 3 = 67.
    return view->TileAt(QuadrantRef{layer, row * kRoomColumns + column, q});
}

TEST(CliScript, PaintCellPaintsThatQuadrantAsPaintDoesAtAnyPixelOfIt) {
    Scratch scratch;
    const QString rom = scratch.Write("demo.sfc", DemoImage());
    struct Case {
        int32_t layer, column, row, quadrant, tile;
    };
    // The first and the last quadrant of a room, then two from the middle. For {1, 3, 4, 1, 9} the
    // pixel used below is x = 3 * 32 + 16 + 15 = 127 and y = 4 * 32 + 0 + 15 = 143; for column 15,
    // row 15, quadrant 3 both come to 480 + 16 + 15 = 511, the view's last pixel.
    const std::vector<Case> cases = {{1, 0, 0, 0, 5}, {2, 15, 15, 3, 7}, {1, 3, 4, 1, 9}, {2, 7, 9, 2, 0}};
    for (const Case& c : cases) {
        const QString cell = QStringLiteral("%1:%2:%3:%4:%5")
                                 .arg(c.layer)
                                 .arg(c.column)
                                 .arg(c.row)
                                 .arg(c.quadrant)
                                 .arg(c.tile);
        SCOPED_TRACE(cell.toStdString());
        // The quadrant's bottom-right pixel: quadrants run 0 1 / 2 3 inside a 32x32 cell.
        const int32_t x = c.column * 32 + (c.quadrant % 2) * 16 + 15,
                      y = c.row * 32 + (c.quadrant / 2) * 16 + 15;
        const QString byCell = scratch.Path("cell.sfc"), byPixel = scratch.Path("pixel.sfc");
        const CliRun run = RunCli({"edit", rom, "--room", "97", "--paint-cell", cell, "-o", byCell});
        ASSERT_EQ(run.status, 0) << run.err.toStdString();
        ASSERT_EQ(
            RunCli({"edit", rom, "--room", "97", "--paint",
                    QStringLiteral("%1:%2:%3:%4").arg(c.layer).arg(x).arg(y).arg(c.tile), "-o", byPixel})
                .status,
            0);
        // Whole images are compared, so a byte changed anywhere else by only one of the options
        // would show.
        EXPECT_EQ(Scratch::Read(byCell), Scratch::Read(byPixel));
        // Equal files alone would also result if neither option painted anything, so the tile is
        // read back too.
        EXPECT_EQ(SavedTile(byCell, 97, c.layer, c.column, c.row, c.quadrant), c.tile);
    }
    // --paint and --paint-cell on one quadrant: the last one given wins.
    for (const auto& [order, expected] :
         {std::pair{QStringList{"--paint-cell", "1:2:2:0:5", "--paint", "1:64:64:6"}, 6},
          std::pair{QStringList{"--paint", "1:64:64:6", "--paint-cell", "1:2:2:0:5"}, 5}}) {
        // Both options mean the same quadrant: pixel 64 is 2 * 32 + 0, so (64, 64) lies in column
        // 2, row 2, quadrant 0. Each order expects the tile of its second option.
        const QString out = scratch.Path("order.sfc");
        ASSERT_EQ(RunCli(QStringList{"edit", rom, "--room", "97", "-o", out} + order).status, 0);
        EXPECT_EQ(SavedTile(out, 97, 1, 2, 2, 0), expected) << order.join(' ').toStdString();
    }
}

TEST(CliScript, PaintCellRefusesWhatItCannotPaint) {
    Scratch scratch;
    const QString rom = scratch.Write("demo.sfc", DemoImage());
    const QByteArray before = Scratch::Read(rom);
    const QString out = scratch.Path("out.png");
    // Most of these values fail on their form or on a fixed range: layers 1 and 2, columns and
    // rows 0 to 15, quadrants 0 to 3. The last one is well formed and fits the range of a tile
    // number, but an image with 164 tiles ends at tile 163, so refusing it takes knowledge of the
    // image.
    const std::vector<std::pair<const char*, QString>> cases = {
        {"layer 3", "3:0:0:0:1"},          {"column 16", "1:16:0:0:1"},
        {"negative row", "1:0:-1:0:1"},    {"quadrant 4", "1:0:0:4:1"},
        {"tile too big", "1:0:0:0:65536"}, {"four fields", "1:0:0:0"},
        {"not a number", "1:a:0:0:1"},     {"tile past the image's 164", "2:0:0:0:164"},
    };
    for (const auto& [why, value] : cases) {
        SCOPED_TRACE(why);
        // A command that draws and one that saves, since both take the option and have to refuse
        // the same values.
        for (const QStringList& arguments : {QStringList{"render", rom, "--room", "97", "-o", out},
                                             QStringList{"edit", rom, "--room", "97"}}) {
            const CliRun run = RunCli(arguments + QStringList{"--paint-cell", value});
            EXPECT_EQ(run.status, 2);
            EXPECT_TRUE(run.err.startsWith("korvu-cli: --paint-cell")) << run.err.toStdString();
            // The message has to repeat the value as it was typed, so that a user who gave several
            // --paint-cell options can tell which one was refused.
            EXPECT_TRUE(run.err.contains(value)) << run.err.toStdString();
            EXPECT_FALSE(Scratch::Exists(out));
        }
    }
    // The edit runs give no output file, so a paint that got through could only show up in the ROM
    // they were given.
    EXPECT_EQ(Scratch::Read(rom), before);
}

} // namespace
} // namespace korvu::clitest
