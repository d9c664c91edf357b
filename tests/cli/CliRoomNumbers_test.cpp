// korvu-cli's room options (--room, --copy-from) take a room as the editor's Room box and Go to Room do:
// decimal, "$hex" or "0xhex", and say of anything else what the editor says.
#include "CliImages.h"
#include "CliRunner.h"

#include <gtest/gtest.h>

namespace korvu::clitest {
namespace {

// Every command with a room option, run with the room written in decimal and in each hexadecimal form:
// the same exit status, output and written file.
TEST(CliRoomNumbers, EveryRoomOptionTakesDecimalDollarAndZeroXForms) {
    Scratch scratch;
    const QString rom = scratch.Write("demo.sfc", DemoImage());
    const QString other = scratch.Path("other.sfc");
    ASSERT_EQ(RunCli({"edit", rom, "--room", "97", "--set", "tag1=3", "-o", other}).status, 0);
    const QString out = scratch.Path("out");
    // %1 stands for room 97 and %2 for room 10 in each form.
    struct Case {
        const char* why;
        QStringList arguments;
        QString written; // a file the command writes, compared too
    };
    const std::vector<Case> cases = {
        {"info --room", {"info", rom, "--room", "%1"}, {}},
        {"diff --room", {"diff", rom, other, "--room", "%1"}, {}},
        {"render --room and --copy-from",
         {"render", rom, "--room", "%1", "--copy-from", "%2", "-o", "-"},
         {}},
        {"picker --room", {"picker", rom, "--room", "%2", "-o", "-"}, {}},
        {"edit --room and --copy-from",
         {"edit", rom, "--room", "%2", "--copy-from", "%1", "--room", "%1", "--set", "tag2=4", "-o", out},
         out},
    };
    const std::vector<std::pair<QString, QString>> forms = {
        {"97", "10"}, {"$61", "$0A"}, {"0x61", "0x0a"}, {"0X61", "$a"}, {"0x0061", "0XA"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        CliRun decimal;
        QByteArray decimalFile;
        for (const auto& [room97, room10] : forms) {
            SCOPED_TRACE(room97.toStdString());
            QStringList arguments;
            for (const QString& argument : c.arguments)
                arguments << (argument == "%1" ? room97 : argument == "%2" ? room10 : argument);
            const CliRun run = RunCli(arguments);
            EXPECT_EQ(run.status, 0) << run.err.toStdString();
            EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
            const QByteArray file = c.written.isEmpty() ? QByteArray() : Scratch::Read(c.written);
            if (room97 == forms.front().first) {
                decimal = run;
                decimalFile = file;
                EXPECT_FALSE(run.outBytes.isEmpty() && file.isEmpty());
                continue;
            }
            EXPECT_EQ(run.outBytes, decimal.outBytes);
            EXPECT_EQ(file, decimalFile);
        }
    }
}

// Text that names no room is a usage error worded as the editor's status bar words it, after the option.
TEST(CliRoomNumbers, TextThatNamesNoRoomIsRefusedInTheEditorsWords) {
    Scratch scratch;
    const QString rom = scratch.Write("demo.sfc", DemoImage());
    const QByteArray before = Scratch::Read(rom);
    const QString out = scratch.Path("out.png");
    struct Case {
        QStringList arguments;
        QString said;
    };
    const std::vector<Case> cases = {
        {{"render", rom, "--room", "200", "-o", out}, "--room: '200' is not a room number (0-142)"},
        {{"render", rom, "--room", "0x8F", "-o", out}, "--room: '0x8F' is not a room number (0-142)"},
        {{"render", rom, "--room", "$", "-o", out}, "--room: '$' is not a room number (0-142)"},
        {{"render", rom, "--room", "-1", "-o", out}, "--room: '-1' is not a room number (0-142)"},
        {{"info", rom, "--room", "0x20x"}, "--room: '0x20x' is not a room number (0-142)"},
        {{"info", rom, "--room", "$-1"}, "--room: '$-1' is not a room number (0-142)"},
        {{"diff", rom, rom, "--room", "97a"}, "--room: '97a' is not a room number (0-142)"},
        {{"picker", rom, "--room", "", "-o", out}, "--room: '' is not a room number (0-142)"},
        {{"edit", rom, "--room", "$100000000", "--set", "tag1=1"},
         "--room: '$100000000' is not a room number (0-142)"},
        {{"edit", rom, "--room", "1", "--copy-from", "$8f"},
         "--copy-from: '$8f' is not a room number (0-142)"},
        {{"render", rom, "--room", "1", "--copy-from", "143", "-o", out},
         "--copy-from: '143' is not a room number (0-142)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const CliRun run = RunCli(c.arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_TRUE(run.err.startsWith("korvu-cli: " + c.said + "\nUsage: korvu-cli "))
            << run.err.toStdString();
        EXPECT_FALSE(Scratch::Exists(out));
    }
    EXPECT_EQ(Scratch::Read(rom), before);
}

} // namespace
} // namespace korvu::clitest
