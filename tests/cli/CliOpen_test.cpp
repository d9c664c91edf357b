// Every command opens its image as File > Open does and fails as Open fails: one line on stderr naming
// the file and the reason, status 1, nothing written. No input file makes korvu-cli crash.
#include "CliImages.h"
#include "CliRunner.h"

#include <QDir>

#include <gtest/gtest.h>

namespace korvu::clitest {
namespace {

// Each command that opens an image, its output (if any) at `out` followed by the command's name.
std::vector<QStringList> OpeningCommands(const QString& rom, const QString& out) {
    return {{"info", rom},
            {"render", rom, "--room", "0", "-o", out + "render"},
            {"picker", rom, "--room", "0", "-o", out + "picker"},
            {"edit", rom, "--room", "0", "--paint", "1:0:0:1", "-o", out + "edit"},
            {"export", rom, "-o", out + "export"}};
}

TEST(CliOpen, UnusableFilesFailWithOneLineNamingTheFile) {
    Scratch scratch;
    std::vector<uint8_t> truncated = DemoImage();
    truncated.resize(1000);
    struct Case {
        const char* why;
        QString path;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"missing", scratch.Path("missing.sfc"), ""},
        {"empty", scratch.Write("empty.sfc", {}), "empty"},
        {"truncated", scratch.Write("truncated.sfc", truncated), "too short"},
        {"a folder", scratch.Path(""), ""},
    };
    const QString out = scratch.Path("out");
    for (const Case& c : cases) {
        const QByteArray before = Scratch::Read(c.path);
        for (const QStringList& arguments : OpeningCommands(c.path, out)) {
            SCOPED_TRACE(std::string(c.why) + ": " + arguments.join(' ').toStdString());
            const CliRun run = RunCli(arguments);
            EXPECT_FALSE(run.crashed);
            EXPECT_EQ(run.status, 1);
            EXPECT_TRUE(run.out.isEmpty());
            EXPECT_EQ(LineCount(run.err), 1) << run.err.toStdString();
            EXPECT_TRUE(run.err.contains(QDir::cleanPath(c.path)) || run.err.contains(c.path))
                << run.err.toStdString();
            EXPECT_TRUE(run.err.contains(c.reason)) << run.err.toStdString();
            EXPECT_FALSE(Scratch::Exists(out + arguments.front()));
            EXPECT_EQ(Scratch::Read(c.path), before);
        }
    }
}

// Files that open (they have an image's size) but whose tables are garbage: every command either works
// or fails with its message, and never crashes.
TEST(CliOpen, MalformedImagesNeverCrashAnyCommand) {
    Scratch scratch;
    std::vector<uint8_t> noise(static_cast<size_t>(kDemoImageSize));
    uint32_t state = 12345;
    for (uint8_t& byte : noise) {
        state = state * 1103515245u + 12345u;
        byte = uint8_t(state >> 24);
    }
    noise[0] = kHeaderlessFirstByte;
    std::vector<uint8_t> allFF(static_cast<size_t>(kDemoImageSize), 0xFF);
    std::vector<uint8_t> brokenDemo = DemoImage();
    // Pointer tables and lists pointing anywhere: sheets, rooms' objects and sprites, headers.
    for (int32_t at : {0x70000, 0xF8021, 0x4DC18, 0xB680})
        std::fill(brokenDemo.begin() + at, brokenDemo.begin() + at + 0x200, uint8_t(0xFF));
    std::vector<uint8_t> headerOnly(static_cast<size_t>(kCopierHeaderSize), 0);
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> files = {
        {"noise", noise}, {"all FF", allFF}, {"broken demo", brokenDemo}, {"copier header only", headerOnly}};
    for (const auto& [name, bytes] : files) {
        const QString rom = scratch.Write(QString::fromLatin1(name).replace(' ', '-') + ".sfc", bytes);
        for (const QStringList& arguments :
             OpeningCommands(rom, scratch.Path(QString::fromLatin1(name) + "-"))) {
            if (arguments.front() == "export" && &bytes != &files[2].second)
                continue; // one whole export (of the broken demo) is enough
            SCOPED_TRACE(std::string(name) + ": " + arguments.join(' ').toStdString());
            const CliRun run = RunCli(arguments);
            EXPECT_FALSE(run.crashed);
            // edit may also store some cells nowhere (3): in noise, the tables the pointers name lie over
            // the free 32x32 definitions, which packing never takes over.
            const bool storedSomeNowhere = run.status == 3 && arguments.front() == "edit";
            EXPECT_TRUE(run.status == 0 || run.status == 1 || storedSomeNowhere)
                << run.status << " " << run.err.toStdString();
            if (run.status == 1) {
                EXPECT_FALSE(run.err.isEmpty());
            }
        }
    }
}

} // namespace
} // namespace korvu::clitest
