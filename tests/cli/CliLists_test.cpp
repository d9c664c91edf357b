// korvu-cli edit's options that change a list's length (--add-object, --remove-object, --add-door,
// --remove-door, --add-sprite, --remove-sprite, --pits-hurt) with --free-space, and their errors.
#include "CliImages.h"
#include "CliRunner.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace korvu::clitest {
namespace {

// Passed as --free-space START-END in file offsets. 0x4DB00 / 0x8000 is 9, which is where the bank
// number comes from. Sprite data and object data are each given a range of their own.
const QString kSpriteSpace = QStringLiteral("0x4DB00-0x4DC00");   // bank $09, unused by the demo image
const QString kObjectSpace = QStringLiteral("0x17C000-0x17D000"); // past the room layouts, unused

// Reads a room back through a separate `info` run, so the tests compare what a fresh load of the
// file reports and not what `edit` believed it wrote. The check is EXPECT because gtest's ASSERT
// macros only work in functions returning void.
QJsonObject RoomOf(const QString& rom, int room) {
    const CliRun run = RunCli({"info", rom, "--room", QString::number(room)});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    return QJsonDocument::fromJson(run.out.toUtf8()).object()["rooms"].toArray()[0].toObject();
}

} // namespace

TEST(CliLists, AddedEntriesGoAtTheEndAndRemovedOnesAreGone) {
    Scratch scratch;
    const QString rom = scratch.Write("demo.sfc", DemoImage());
    // Taken before any edit. The last step of this test edits rom in place, so the counts to
    // compare with must be held from here on.
    const QJsonObject before = RoomOf(rom, 97);
    const QString out = scratch.Path("out.sfc");
    // One run mixes adding and removing across several lists, so the edits must also work together
    // in a single save. With -o the result goes to out and rom keeps its bytes.
    const CliRun run = RunCli({"edit", rom, "--room", "97", "--add-sprite", "32:48:7", "--add-object",
                               "2:64:120:291", "--add-door", "1:2:3", "--remove-object", "1:0",
                               "--free-space", kSpriteSpace, "--free-space", kObjectSpace, "-o", out});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QJsonObject after = RoomOf(out, 97);
    const QJsonArray sprites = after["sprites"].toArray();
    ASSERT_EQ(sprites.size(), before["sprites"].toArray().size() + 1);
    // The option gives X:Y in pixels and then the type, while the JSON entry has the type first
    // and the position in units of 16 pixels: 32 / 16 = 2 and 48 / 16 = 3.
    EXPECT_EQ(sprites.last().toArray(), (QJsonArray{7, 2, 3}));
    const QJsonArray objects2 = after["objects2"].toArray();
    // An object takes two elements of the flat array, its position and then its T value, so one
    // added object makes the array longer by 2.
    ASSERT_EQ(objects2.size(), before["objects2"].toArray().size() + 2);
    // The position is a byte offset into rows of 128 bytes, with 2 bytes for each 8 pixels of X:
    // 64 / 4 = 16, plus row 120 / 8 = 15 times 128, gives 1936.
    EXPECT_EQ(objects2[objects2.size() - 2].toInt(), 64 / 4 + 120 / 8 * 128);
    EXPECT_EQ(objects2.last().toInt(), 291);
    // The three door fields share one word: the first from bit 0, the second from bit 4, the door
    // type from bit 9. Here 1 + 32 + 1536 = 1569.
    EXPECT_EQ(after["doors"].toArray().last().toInt(), 1 | 2 << 4 | 3 << 9);
    EXPECT_EQ(after["objects1"].toArray().size(), before["objects1"].toArray().size() - 2);
    // Index 0 is the first object, hence the first two elements. The others must follow unchanged
    // and in their old order.
    EXPECT_EQ(after["objects1"].toArray(),
              QJsonArray::fromVariantList(before["objects1"].toArray().toVariantList().mid(2)));
    // The record beside the copy says which old bytes are free now.
    const CliRun space = RunCli({"space", out});
    ASSERT_EQ(space.status, 0) << space.err.toStdString();
    EXPECT_GT(
        QJsonDocument::fromJson(space.out.toUtf8()).object()["freeTotals"].toObject()["unnamed"].toInteger(),
        0);

    // Removing shrinks the list in place, with no free space needed.
    ASSERT_EQ(RunCli({"edit", rom, "--room", "97", "--remove-sprite", "0"}).status, 0);
    EXPECT_EQ(RoomOf(rom, 97)["sprites"].toArray().size(), before["sprites"].toArray().size() - 1);
}

// A Save that leaves old bytes free records them beside the image; when that record cannot be written, the
// run says so and exits 1, though the image itself was written.
TEST(CliLists, AnUnwritableRecordOfFreedSpaceIsAFailure) {
    Scratch scratch;
    const QString rom = scratch.Write("demo.sfc", DemoImage());
    const QString out = scratch.Path("out.sfc");
    // A folder of that name makes opening the record for writing fail, while the image beside it
    // can still be written.
    ASSERT_TRUE(QDir().mkpath(out + ".korvu.json")); // a folder where the record would go
    const CliRun run = RunCli({"edit", rom, "--room", "97", "--add-sprite", "32:48:7", "--free-space",
                               kSpriteSpace, "-o", out});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.contains("the image was written, but not the record of the space it left free"))
        << run.err.toStdString();
    // rom was not touched because of -o, so it still serves as the state before the edit.
    EXPECT_EQ(RoomOf(out, 97)["sprites"].toArray().size(), RoomOf(rom, 97)["sprites"].toArray().size() + 1);
}

// --pits-hurt on grows the list into declared space (short of space: exit 1, nothing written); off shrinks
// it.
TEST(CliLists, PitsHurtPutsTheRoomOnTheListOrTakesItOff) {
    Scratch scratch;
    const QString rom = scratch.Write("demo.sfc", DemoImage());
    const QByteArray original = Scratch::Read(rom);
    // The room must start off the list, otherwise "on" would have nothing to add and the shortage
    // below would not arise.
    ASSERT_FALSE(RoomOf(rom, 97)["pitsHurt"].toBool());
    const CliRun shortRun = RunCli({"edit", rom, "--room", "97", "--pits-hurt", "on"});
    EXPECT_EQ(shortRun.status, 1);
    EXPECT_TRUE(shortRun.err.contains("Not saved: the pits-hurt list needs 2 more bytes."))
        << shortRun.err.toStdString();
    // A value that cannot be understood is a usage error with status 2, unlike the status 1 of a
    // save that found no room.
    const CliRun bad = RunCli({"edit", rom, "--room", "97", "--pits-hurt", "maybe"});
    EXPECT_EQ(bad.status, 2);
    EXPECT_TRUE(bad.err.contains("--pits-hurt takes on or off, not 'maybe'")) << bad.err.toStdString();
    EXPECT_EQ(Scratch::Read(rom), original);

    // There is no -o, so this run and the "off" run below change rom itself, the second working on
    // the result of the first.
    const CliRun on =
        RunCli({"edit", rom, "--room", "97", "--pits-hurt", "on", "--free-space", kObjectSpace});
    ASSERT_EQ(on.status, 0) << on.err.toStdString();
    EXPECT_TRUE(RoomOf(rom, 97)["pitsHurt"].toBool());
    ASSERT_EQ(RunCli({"edit", rom, "--room", "97", "--pits-hurt", "off"}).status, 0);
    EXPECT_FALSE(RoomOf(rom, 97)["pitsHurt"].toBool());
    // Another room's entry must survive both the growing and the shrinking of the list.
    EXPECT_TRUE(RoomOf(rom, 4)["pitsHurt"].toBool());
}

TEST(CliLists, ShortSpaceAndBadValuesWriteNothing) {
    Scratch scratch;
    const QString rom = scratch.Write("demo.sfc", DemoImage());
    const QByteArray original = Scratch::Read(rom);
    struct Case {
        QStringList options;
        int status;
        QString message;
    };
    // Only the first row is well formed and fails at saving, with status 1. The others are refused
    // for their values, with status 2: a position off the 8-pixel grid, a missing field, an index
    // or number out of range, or a free range whose end 0x5 lies before its start 0x10.
    const Case cases[] = {
        {{"--add-sprite", "32:48:7"}, 1, "Not saved: sprite data needs "},
        {{"--add-object", "1:4:0:1"}, 2, "--add-object 1:4:0:1: X 4 is not a multiple of 8"},
        {{"--add-object", "1:0:0"}, 2, "--add-object takes L:X:Y:T (integers), not '1:0:0'"},
        {{"--remove-door", "99"}, 2, "--remove-door 99: index 99"},
        {{"--remove-object", "4:0"}, 2, "--remove-object 4:0: object list 4 does not exist (lists 1-3)"},
        {{"--add-door", "0:0:200"}, 2, "--add-door 0:0:200: door type 200 is out of range (0-127)"},
        {{"--add-sprite", "0:0:1", "--free-space", "0x10-0x5"},
         2,
         "--free-space: '0x10-0x5': END must lie after"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options.join(' ').toStdString());
        // No -o is given, so rom would be the file written, and comparing its bytes afterwards
        // shows that nothing was.
        const CliRun run = RunCli(QStringList{"edit", rom, "--room", "97"} + c.options);
        EXPECT_EQ(run.status, c.status);
        EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
        EXPECT_EQ(Scratch::Read(rom), original);
    }
    // The same shortage with -o: the refused save must not leave an output file behind either.
    const CliRun copy =
        RunCli({"edit", rom, "--room", "97", "--add-sprite", "32:48:7", "-o", scratch.Path("o.sfc")});
    EXPECT_EQ(copy.status, 1);
    EXPECT_TRUE(copy.err.contains("Free some (remove sprites, or declare free space) and save again."))
        << copy.err.toStdString();
    EXPECT_FALSE(Scratch::Exists(scratch.Path("o.sfc")));
}

} // namespace korvu::clitest
