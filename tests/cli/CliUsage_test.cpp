// korvu-cli's command line: usage errors (status 2, usage on stderr, nothing written), --help on the
// tool and each command, --version.
#include "CliImages.h"
#include "CliRunner.h"

#include <gtest/gtest.h>

namespace korvu::clitest {
namespace {

// Runs korvu-cli with malformed lines, help flags and version flags and checks the status, which
// stream gets the text and that no output file appears. Two tests send tables of cases through
// RunCli: one with a readable image, where each line has to end in status 2, and one with a
// missing image, where the status tells whether the line or the image was judged first. The help
// test walks the list below, so a command has its help text checked in full only when its name
// stands here.
const QStringList kCommands = {"info", "render", "picker", "edit", "export", "diff", "map", "make-demo"};

TEST(CliUsage, MalformedCommandLinesPrintTheUsageAndExit2) {
    Scratch scratch;
    // The image is a readable one, so a refusal comes from the command line and not from a ROM
    // that fails to open.
    const QString rom = scratch.Write("rom.sfc", Write(KnownContent()));
    const QByteArray before = Scratch::Read(rom);
    // Only named here, not created: if the file exists after a case, the refused command wrote it.
    const QString out = scratch.Path("out.png");
    struct Case {
        // Names the case in a failure message, since the arguments alone do not tell which of them
        // is wrong.
        const char* why;
        QStringList arguments;
    };
    // Many cases sit just past a limit: rooms run from 0 to 142, so 143 is refused, and 512 is the
    // first column right of the view. In a --paint L:X:Y:T, tile 65536 no longer fits 16 bits,
    // while 65535 does and is refused because this image has fewer tiles; for edit, 12 is the
    // first number past them. --output is the long form of -o, so giving both is giving one option
    // twice. With -o the ROM itself stays untouched, which is why edit refuses --backup there.
    const std::vector<Case> cases = {
        {"no command", {}},
        {"unknown command", {"frobnicate", rom}},
        {"unknown tool option", {"--frob"}},
        {"room out of range", {"render", rom, "--room", "143", "-o", out}},
        {"negative room", {"render", rom, "--room", "-1", "-o", out}},
        {"room not a number", {"render", rom, "--room", "1x", "-o", out}},
        {"room missing", {"render", rom, "-o", out}},
        {"output missing", {"render", rom, "--room", "1"}},
        {"option without value", {"render", rom, "-o", out, "--room"}},
        {"unknown show name", {"render", rom, "--room", "1", "-o", out, "--show", "bg1,walls"}},
        {"empty show item", {"render", rom, "--room", "1", "-o", out, "--show", "bg1,,doors"}},
        {"all mixed in", {"render", rom, "--room", "1", "-o", out, "--show", "all,bg1"}},
        {"grid 8", {"render", rom, "--room", "1", "-o", out, "--grid", "8"}},
        {"paint layer 3", {"render", rom, "--room", "1", "-o", out, "--paint", "3:0:0:1"}},
        {"paint short", {"render", rom, "--room", "1", "-o", out, "--paint", "1:0:0"}},
        {"paint tile too big", {"render", rom, "--room", "1", "-o", out, "--paint", "1:0:0:65536"}},
        {"paint not numbers", {"render", rom, "--room", "1", "-o", out, "--paint", "1:a:0:1"}},
        {"paint left of the view", {"render", rom, "--room", "1", "-o", out, "--paint", "1:-1:0:1"}},
        {"paint right of the view", {"render", rom, "--room", "1", "-o", out, "--paint", "1:512:0:1"}},
        {"paint below the view", {"render", rom, "--room", "1", "-o", out, "--paint", "2:0:600:1"}},
        {"paint past the image's tiles", {"render", rom, "--room", "1", "-o", out, "--paint", "1:0:0:65535"}},
        {"copy-from out of range", {"render", rom, "--room", "1", "-o", out, "--copy-from", "143"}},
        {"entrance blockset 32", {"render", rom, "--room", "1", "-o", out, "--entrance-blockset", "32"}},
        {"option of another command", {"info", rom, "--grid", "16"}},
        {"unknown option", {"render", rom, "--room", "1", "-o", out, "--zoom", "2"}},
        {"room given twice", {"render", rom, "--room", "1", "--room", "2", "-o", out}},
        {"output given twice", {"render", rom, "--room", "1", "-o", out, "--output", out}},
        {"ROM missing", {"info"}},
        {"two ROMs", {"info", rom, rom}},
        {"picker page not a number", {"picker", rom, "--room", "1", "-o", out, "--page", "two"}},
        {"picker selected too big", {"picker", rom, "--room", "1", "-o", out, "--selected", "70000"}},
        {"edit room missing", {"edit", rom, "--paint", "1:0:0:1"}},
        {"edit paint outside the room", {"edit", rom, "--room", "7", "--paint", "1:600:40:3"}},
        {"edit paint at the tile count", {"edit", rom, "--room", "7", "--paint", "1:0:0:12"}},
        {"edit show is not its option", {"edit", rom, "--room", "1", "--show", "bg1"}},
        {"edit backup of an untouched ROM", {"edit", rom, "--room", "1", "-o", out, "--backup"}},
        {"export output missing", {"export", rom}},
        {"make-demo output missing", {"make-demo"}},
        {"patch action missing", {"patch"}},
        {"patch action unknown", {"patch", "diff", rom, rom}},
        {"patch create output missing", {"patch", "create", rom, rom}},
        {"patch create one image", {"patch", "create", rom, "-o", out + ".ips"}},
        {"patch create format unknown", {"patch", "create", rom, rom, "-o", out, "--format", "ups"}},
        {"patch create format not told", {"patch", "create", rom, rom, "-o", out}},
        {"patch apply PATCH missing", {"patch", "apply", rom}},
        {"patch apply three files", {"patch", "apply", rom, rom, rom}},
        {"diff second image missing", {"diff", rom}},
        {"diff three images", {"diff", rom, rom, rom}},
        {"diff room out of range", {"diff", rom, rom, "--room", "143"}},
        {"map output missing", {"map", rom}},
        {"map scale 3", {"map", rom, "-o", out, "--scale", "3"}},
        {"map scale 16", {"map", rom, "-o", out, "--scale", "16"}},
        {"map grid is not its option", {"map", rom, "-o", out, "--grid", "16"}},
    };
    for (const Case& c : cases) {
        // The checks below do not stop the loop, so a failure needs the name of its case and the
        // later cases still run.
        SCOPED_TRACE(c.why);
        const CliRun run = RunCli(c.arguments);
        EXPECT_FALSE(run.crashed);
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
        // The reason comes first and the usage after it, both on stderr; stdout stays empty, so a
        // program reading it gets nothing.
        EXPECT_TRUE(run.err.startsWith("korvu-cli: ")) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains("Usage: korvu-cli ")) << run.err.toStdString();
        EXPECT_FALSE(Scratch::Exists(out));
    }
    // Compared once after the loop: a change by any case shows here, though not which case made
    // it.
    EXPECT_EQ(Scratch::Read(rom), before);
}

// The drawing commands read their whole command line before they open the image: a malformed line is a
// usage error even when the ROM is missing too. Whether a --paint's tile is in the image can only be told
// once it is open, so there the missing ROM is what is reported.
TEST(CliUsage, DrawingCommandsReadTheCommandLineBeforeTheImage) {
    Scratch scratch;
    // Scratch only gives the path; the file has to stay absent for the order of the checks to
    // show.
    const QString missing = scratch.Path("missing.sfc");
    const QString out = scratch.Path("out.png");
    struct Case {
        const char* why;
        QStringList arguments;
        int status;
    };
    // The first seven lines have two faults, a malformed line and a missing image, and status 2
    // shows that the line was judged first. The last is well formed, as 65535 is a possible tile
    // number that only the image's own table can rule out, so the run gets as far as opening the
    // image and ends in status 1.
    const std::vector<Case> cases = {
        {"render, bad grid", {"render", missing, "--room", "1", "-o", out, "--grid", "8"}, 2},
        {"render, output missing", {"render", missing, "--room", "1"}, 2},
        {"picker, bad page", {"picker", missing, "--room", "1", "-o", out, "--page", "two"}, 2},
        {"picker, room missing", {"picker", missing, "-o", out}, 2},
        {"export, to standard output", {"export", missing, "-o", "-"}, 2},
        {"export, bad show", {"export", missing, "-o", out, "--show", "walls"}, 2},
        {"map, scale 3", {"map", missing, "-o", out, "--scale", "3"}, 2},
        {"render, tile past the table",
         {"render", missing, "--room", "1", "-o", out, "--paint", "1:0:0:65535"},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const CliRun run = RunCli(c.arguments);
        EXPECT_FALSE(run.crashed);
        EXPECT_EQ(run.status, c.status);
        // Both comparisons work in two directions: a usage error has more than one line and does
        // not name the image, while a missing image is reported by its path on a single line
        // without the usage.
        EXPECT_EQ(LineCount(run.err) > 1, c.status == 2) << run.err.toStdString(); // the usage follows
        EXPECT_EQ(run.err.contains(missing), c.status == 1) << run.err.toStdString();
        EXPECT_FALSE(Scratch::Exists(out));
    }
}

TEST(CliUsage, HelpOnTheToolAndEveryCommand) {
    const CliRun tool = RunCli({"--help"});
    EXPECT_EQ(tool.status, 0);
    EXPECT_TRUE(tool.err.isEmpty());
    // The spaces around the name make it match as a whole word in the indented list, not as part
    // of a longer word or in running text.
    for (const QString& command : kCommands)
        EXPECT_TRUE(tool.out.contains("  " + command + " ")) << command.toStdString();
    for (const QString& command : kCommands) {
        SCOPED_TRACE(command.toStdString());
        for (const QString& flag : {QStringLiteral("--help"), QStringLiteral("-h")}) {
            // No ROM is given, which for info alone is a usage error; the help flag has to win
            // over the missing arguments.
            const CliRun run = RunCli({command, flag});
            EXPECT_EQ(run.status, 0);
            EXPECT_TRUE(run.out.startsWith("Usage: korvu-cli " + command + " ")) << run.out.toStdString();
            EXPECT_TRUE(run.out.contains("Options:"));
            EXPECT_TRUE(run.err.isEmpty());
        }
    }
    // Each command lists its own options only.
    EXPECT_TRUE(RunCli({"render", "--help"}).out.contains("--paint <L:X:Y:T>"));
    // The counterpart to render above: an option that info does not take must not show up in its
    // help.
    EXPECT_FALSE(RunCli({"info", "--help"}).out.contains("--paint"));
    EXPECT_TRUE(RunCli({"picker", "--help"}).out.contains("--selected <T>"));
}

TEST(CliUsage, Version) {
    for (const QString& flag : {QStringLiteral("--version"), QStringLiteral("-v")}) {
        const CliRun run = RunCli({flag});
        EXPECT_EQ(run.status, 0);
        // KORVU_VERSION has to be a string literal, because it is joined to its neighbours at
        // compile time. The comparison is exact, so any extra line or space in the output fails.
        EXPECT_EQ(run.out, QStringLiteral("korvu-cli " KORVU_VERSION "\n"));
        EXPECT_TRUE(run.err.isEmpty());
    }
}

} // namespace
} // namespace korvu::clitest
