// korvu-cli edit writing back into its ROM: two runs at once on one file both keep their edit (or one
// says the file is busy and writes nothing), --backup keeps the original and the file as the run read it,
// and an image that loaded with warnings is written into only with --force.
#include "CliImages.h"
#include "CliRunner.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace korvu::clitest {
namespace {

QByteArray Bytes(const std::vector<uint8_t>& bytes) {
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

std::vector<uint8_t> Vector(const QByteArray& bytes) {
    return {bytes.begin(), bytes.end()};
}

// The BG1 tiles of `room` at quadrant 0 of `cells` in the image `bytes`.
std::vector<int32_t> TilesIn(const QByteArray& bytes, int32_t room, const std::vector<int32_t>& cells) {
    auto view = OpenSession(Vector(bytes), "check.sfc");
    view->ShowRoom(room);
    std::vector<int32_t> tiles;
    for (const int32_t cell : cells)
        tiles.push_back(view->TileAt({1, cell, 0}));
    return tiles;
}

// Two edits of different cells of one room, started together, many times over: each either succeeds and
// its tile is in the file, or fails saying the file is busy and its tile is not; never both succeed
// with one edit gone. (They used to: the second run wrote its edit over the image it had read before
// the first run saved.)
TEST(CliInPlace, TwoEditsOfOneFileAtOnceNeverLoseOne) {
    constexpr int kPairs = 6;
    constexpr int32_t kRoom = 20;
    struct Edit {
        const char* paint;
        int32_t cell; // where the paint lands (quadrant 0)
        int32_t tile;
    };
    const Edit edits[2] = {{"1:0:0:30", 0, 30}, {"1:100:100:31", 51, 31}};
    const std::vector<int32_t> cells = {edits[0].cell, edits[1].cell};
    const std::vector<int32_t> before = TilesIn(Bytes(DemoImage()), kRoom, cells);
    ASSERT_TRUE(before[0] != edits[0].tile && before[1] != edits[1].tile) << "the edits change the room";
    Scratch scratch;
    int bothWritten = 0;
    for (int pair = 0; pair < kPairs; ++pair) {
        SCOPED_TRACE(pair);
        const QString rom = scratch.Write("demo.sfc", DemoImage());
        std::vector<QStringList> runs;
        for (const Edit& edit : edits)
            runs.push_back({"edit", rom, "--room", QString::number(kRoom), "--paint", edit.paint});
        const std::vector<CliRun> done = RunCliTogether(runs);
        const std::vector<int32_t> now = TilesIn(Scratch::Read(rom), kRoom, cells);
        int written = 0;
        for (size_t i = 0; i < 2; ++i) {
            SCOPED_TRACE(edits[i].paint);
            if (done[i].status == 0) {
                EXPECT_EQ(now[i], edits[i].tile) << "reported written, but lost";
                ++written;
            } else {
                EXPECT_EQ(done[i].status, 1);
                EXPECT_EQ(done[i].err, "korvu-cli: " + rom + " is being changed by another program\n");
                EXPECT_EQ(now[i], before[i]);
            }
        }
        bothWritten += written == 2 ? 1 : 0;
    }
    // The second run waits for the first (well within the patience of the lock): both are written.
    EXPECT_EQ(bothWritten, kPairs);
}

// The lock file of a killed run (here root's, as an ordinary user edits) never lets two edits run
// unlocked: one that can be read is taken over and the runs take turns, both edits kept; one that cannot
// be opened, or a link under its name, is a refusal naming it, and nothing is written. (Such a lock file
// used to turn the lock off without a word, and one of two edits was lost about every other time.)
TEST(CliInPlace, ALockFileLeftBehindNeverLetsTwoEditsRunUnlocked) {
    const QString why = CanRunAsOrdinaryUser();
    if (!why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    constexpr int32_t kRoom = 97;
    const char* const paints[2] = {"1:3:4:0:12", "1:10:12:0:7"};
    const std::vector<int32_t> cells = {4 * 16 + 3, 12 * 16 + 10};
    const std::vector<int32_t> tiles = {12, 7};
    const std::vector<int32_t> before = TilesIn(Bytes(DemoImage()), kRoom, cells);
    ASSERT_TRUE(before[0] != tiles[0] && before[1] != tiles[1]) << "the edits change the room";
    struct Case {
        const char* name;
        std::function<void(const QString& lockPath)> leave;
        bool asOrdinaryUser;
        int pairs;
        QString refusal; // empty: both edits are written; "@" stands for ROM
    };
    const auto leftByRoot = [](mode_t mode) {
        return [mode](const QString& lockPath) {
            QFile file(lockPath);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.close();
            ASSERT_EQ(::chmod(QFile::encodeName(lockPath).constData(), mode), 0);
        };
    };
    const Case cases[] = {
        {"a lock file of root's that can be read is taken over", leftByRoot(0644), true, 8, {}},
        {"a lock file of root's that cannot be opened", leftByRoot(0600), true, 1,
         "could not lock @: @.korvu-lock: Permission denied"},
        {"a link under the lock file's name",
         [](const QString& lockPath) { ASSERT_TRUE(QFile::link("elsewhere", lockPath)); }, false, 1,
         "could not lock @: @.korvu-lock: Too many levels of symbolic links"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int pair = 0; pair < c.pairs; ++pair) {
            SCOPED_TRACE(pair);
            Scratch scratch;
            const QString rom = scratch.Write("rom.sfc", DemoImage());
            if (c.asOrdinaryUser) {
                ASSERT_TRUE(GiveToOrdinaryUser(scratch.Folder()));
            }
            c.leave(rom + ".korvu-lock");
            std::vector<QStringList> runs;
            for (const char* paint : paints)
                runs.push_back({"edit", rom, "--room", QString::number(kRoom), "--paint-cell", paint});
            const std::vector<CliRun> done = RunCliTogether(runs, c.asOrdinaryUser);
            const std::vector<int32_t> now = TilesIn(Scratch::Read(rom), kRoom, cells);
            for (size_t i = 0; i < 2; ++i) {
                SCOPED_TRACE(paints[i]);
                if (c.refusal.isEmpty()) {
                    EXPECT_EQ(done[i].status, 0) << done[i].err.toStdString();
                    EXPECT_EQ(done[i].err, "");
                    EXPECT_EQ(now[i], tiles[i]) << "an edit was lost";
                } else {
                    EXPECT_EQ(done[i].status, 1);
                    EXPECT_EQ(done[i].err, "korvu-cli: " + QString(c.refusal).replace("@", rom) + "\n");
                    EXPECT_EQ(now[i], before[i]);
                }
            }
        }
    }
}

// --backup: ROM.bak is the file before KORVU first wrote it and is never overwritten; ROM.prev.bak is
// the file as each run with --backup read it. Runs without it leave both alone.
TEST(CliInPlace, BackupKeepsTheOriginalAndTheFileAsTheRunReadIt) {
    Scratch scratch;
    const QString rom = scratch.Write("demo.sfc", DemoImage());
    struct Run {
        const char* paint;
        bool backup;
        int prevBackup; // ROM.prev.bak afterwards: the file after run N (0: the original)
    };
    const Run runs[] = {
        {"1:0:0:30", true, 0},
        {"1:0:0:31", true, 1},
        {"1:0:0:32", false, 1},
        {"1:0:0:33", true, 3},
    };
    std::vector<QByteArray> after = {Bytes(DemoImage())};
    for (const Run& run : runs) {
        SCOPED_TRACE(run.paint);
        QStringList arguments = {"edit", rom, "--room", "20", "--paint", run.paint};
        if (run.backup)
            arguments << "--backup";
        const CliRun done = RunCli(arguments);
        ASSERT_EQ(done.status, 0) << done.err.toStdString();
        after.push_back(Scratch::Read(rom));
        EXPECT_NE(after.back(), after[after.size() - 2]);
        EXPECT_EQ(Scratch::Read(rom + ".bak"), Bytes(DemoImage()));
        EXPECT_EQ(Scratch::Read(rom + ".prev.bak"), after[size_t(run.prevBackup)]);
    }
}

// A 2 MiB file of zeros opens with warnings (and would open as an editable black room): written back into
// only with --force; to another file always.
TEST(CliInPlace, AnImageThatLoadedWithWarningsIsWrittenIntoOnlyWithForce) {
    const std::vector<uint8_t> zeros(2 * 1024 * 1024, 0);
    struct Case {
        const char* why;
        QStringList options;
        int status;
        bool romWritten;
        bool outWritten;
    };
    const Case cases[] = {
        {"in place", {}, 1, false, false},
        {"in place with --force", {"--force"}, 0, true, false},
        {"to another file", {"-o", "OUT"}, 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Scratch scratch;
        const QString rom = scratch.Write("zeros.sfc", zeros);
        const QString out = scratch.Path("out.sfc");
        QStringList arguments = {"edit", rom, "--room", "1", "--paint", "1:0:0:1"};
        for (const QString& option : c.options)
            arguments << (option == "OUT" ? out : option);
        const CliRun done = RunCli(arguments);
        EXPECT_EQ(done.status, c.status) << done.err.toStdString();
        EXPECT_TRUE(done.err.contains(rom + ": warning: ")) << "the warnings are shown";
        const QString refusal = "korvu-cli: " + rom + " loaded with ";
        EXPECT_EQ(done.err.contains(refusal), c.status == 1) << done.err.toStdString();
        if (c.status == 1) {
            EXPECT_TRUE(done.err.endsWith(" warnings: parts of it could not be read. Not written into it "
                                          "without --force (-o writes the result to another file).\n"))
                << done.err.toStdString();
        }
        EXPECT_EQ(Scratch::Read(rom) != Bytes(zeros), c.romWritten);
        EXPECT_EQ(Scratch::Exists(out), c.outWritten);
        EXPECT_EQ(Scratch::Exists(rom + ".korvu-lock"), false);
    }
}

// As editors do for a file its owner made read-only (no owner write bit), writing back into it needs
// --force, also for root, who could write it anyway; the mode stays. -o leaves ROM alone and needs
// nothing. (Root used to replace a 0444 ROM without a word.)
TEST(CliInPlace, AReadOnlyRomIsWrittenIntoOnlyWithForce) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "not running as root, who alone may write a 0444 file with --force";
    Scratch scratch;
    const QString edited = scratch.Path("edited.sfc");
    const QString source = scratch.Write("source.sfc", DemoImage());
    ASSERT_EQ(RunCli({"edit", source, "--room", "97", "--set", "palette=4", "-o", edited}).status, 0);
    const QString patch = scratch.Path("p.ips");
    ASSERT_EQ(RunCli({"patch", "create", source, edited, "-o", patch}).status, 0);
    struct Case {
        const char* why;
        QStringList arguments; // ROM stands for the file
        int status;
        bool written;
    };
    const Case cases[] = {
        {"edit", {"edit", "ROM", "--room", "97", "--set", "palette=4"}, 1, false},
        {"edit --force", {"edit", "ROM", "--room", "97", "--set", "palette=4", "--force"}, 0, true},
        {"edit -o", {"edit", "ROM", "--room", "97", "--set", "palette=4", "-o", "OUT"}, 0, false},
        {"patch apply", {"patch", "apply", "ROM", patch}, 1, false},
        {"patch apply --force", {"patch", "apply", "ROM", patch, "--force"}, 0, true},
        {"patch apply -o", {"patch", "apply", "ROM", patch, "-o", "OUT"}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const QString rom = scratch.Write(QString("rom-%1.sfc").arg(&c - cases), DemoImage());
        ASSERT_EQ(::chmod(QFile::encodeName(rom).constData(), 0444), 0);
        QStringList arguments = c.arguments;
        arguments.replaceInStrings(QRegularExpression("^ROM$"), rom);
        arguments.replaceInStrings(QRegularExpression("^OUT$"), scratch.Path("out.sfc"));
        const CliRun run = RunCli(arguments);
        EXPECT_EQ(run.status, c.status) << run.err.toStdString();
        if (c.status == 1) {
            EXPECT_EQ(run.err,
                      "korvu-cli: " + rom +
                          " is read-only (mode 0444: its owner may not write it). Not "
                          "written into it without --force (-o writes the result to another file).\n");
        }
        EXPECT_EQ(Scratch::Read(rom) == Bytes(DemoImage()), !c.written);
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(rom).constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0444u) << "the mode stays";
        EXPECT_FALSE(Scratch::Exists(rom + ".korvu-lock"));
    }
}

// Any name the folder takes can be written back into, the longest too: the lock's and the temporary
// file's names are cut short where the name leaves no room for their endings. (A name of 244 bytes or
// more could not be saved: the temporary name ran past 255 bytes.)
TEST(CliInPlace, ARomWithAsLongANameAsTheFolderTakesIsWrittenBack) {
    Scratch scratch;
    for (const int length : {244, 245, 255}) {
        SCOPED_TRACE(length);
        const QString name = QString(length - 4, u'r') + ".sfc";
        const QString rom = scratch.Write(name, DemoImage());
        ASSERT_TRUE(Scratch::Exists(rom));
        const CliRun run = RunCli({"edit", rom, "--room", "97", "--set", "palette=4"});
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        EXPECT_NE(Scratch::Read(rom), Bytes(DemoImage()));
        EXPECT_EQ(QDir(scratch.Folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{name})
            << "no lock or temporary file left";
        QFile::remove(rom);
    }
}

} // namespace
} // namespace korvu::clitest
