// korvu-cli space (the map of the image's space as JSON, with declared free space) and korvu-cli expand.
#include "CliImages.h"
#include "CliRunner.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace korvu::clitest {
namespace {

// Runs korvu-cli's space and expand commands and checks the exit status, the JSON, the messages
// and the files left on disk. Each test puts its images into a Scratch of its own and calls
// RunCli; a map is then read by ParseObject and, where one table matters, searched by TableNamed.
// WriteText makes the declaration file beside an image and has to be called before the run that
// should find it. Output that is not valid JSON fails an expectation in ParseObject but still
// gives an empty object, so the test goes on with default values.
QJsonObject ParseObject(const CliRun& run) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(run.out.toUtf8(), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    return document.object();
}

// The table of `space` named `name`, or an empty object.
QJsonObject TableNamed(const QJsonObject& space, const QString& name) {
    // A missing "tables" key reads as an empty array, so a map without tables gives the same empty
    // object as an unknown name.
    for (const QJsonValue& table : space["tables"].toArray())
        if (table.toObject()["table"].toString() == name)
            return table.toObject();
    return {};
}

// The file is flushed and closed when it goes out of scope, so a command run after the call sees
// the whole text. A failed ASSERT leaves only this helper; the calling test carries on.
void WriteText(const QString& path, const QByteArray& text) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

} // namespace

TEST(CliSpace, TheDemoImageMapsEveryRoomTableWithItsOwnersAndNoFreeSpace) {
    Scratch scratch;
    const QString rom = scratch.Write("demo.sfc", DemoImage());
    // Both layouts must pass the same checks; only the line count differs, exactly one line
    // without --pretty.
    for (const bool pretty : {false, true}) {
        const CliRun run = RunCli(pretty ? QStringList{"space", rom, "--pretty"} : QStringList{"space", rom});
        ASSERT_EQ(run.status, 0) << run.err.toStdString();
        EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
        EXPECT_EQ(LineCount(run.out) == 1, !pretty);
        const QJsonObject space = ParseObject(run);
        EXPECT_EQ(space["file"].toString(), rom);
        EXPECT_EQ(space["size"].toInteger(), 2 * 1024 * 1024);
        for (const char* table : {"room header", "room object data", "room sprite data"}) {
            const QJsonObject json = TableNamed(space, table);
            // Owners are summed over the spans because a span holds an array of them. The sum of
            // 143 is one owner for each room, 0 to 142, in each of the three tables.
            int owners = 0;
            for (const QJsonValue& span : json["spans"].toArray()) {
                const QJsonObject item = span.toObject();
                EXPECT_LT(item["start"].toInteger(), item["end"].toInteger());
                owners += int(item["owners"].toArray().size());
            }
            EXPECT_EQ(owners, 143) << table;
        }
        EXPECT_FALSE(TableNamed(space, "32x32 definitions").isEmpty());
        // Nothing is declared for this image, so both the free list and its total stay empty.
        EXPECT_TRUE(space["overlaps"].toArray().isEmpty());
        EXPECT_TRUE(space["free"].toArray().isEmpty());
        EXPECT_EQ(space["freeTotals"].toObject()["all"].toInteger(), 0);
        const QJsonArray banks = space["banks"].toArray();
        ASSERT_EQ(banks.size(), 2);
        EXPECT_EQ(banks[0].toObject()["bank"].toString(), "$09");
        EXPECT_EQ(banks[0].toObject()["holds"].toString(), "sprite data");
        EXPECT_EQ(banks[1].toObject()["bank"].toString(), "$1F");
    }
}

// Declared regions, from the file beside the image and from --free-space, are free where no table lies.
TEST(CliSpace, DeclaredRegionsAreFreeOnlyWhereNoTableLies) {
    Scratch scratch;
    const QString rom = scratch.Write("demo.sfc", DemoImage());
    // Past the last room layout, the demo image holds nothing the editor reads.
    WriteText(rom + ".korvu.json", R"({"freeSpace": [{"start": "0x17C000", "end": "0x17C100"}]})");
    // Together with the file's region this declares three, and both 0x and $ mark a hexadecimal
    // number. Tables cover 0x150000-0x158000, so it does not come back and two free entries
    // remain.
    const CliRun run =
        RunCli({"space", rom, "--free-space", "0x150000-0x158000", "--free-space", "$17D000-0x17D010"});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QJsonArray free = ParseObject(run)["free"].toArray();
    ASSERT_EQ(free.size(), 2);
    const QJsonObject first = free[0].toObject();
    EXPECT_EQ(first["start"].toInteger(), 0x17C000);
    EXPECT_EQ(first["end"].toInteger(), 0x17C100);
    EXPECT_EQ(first["kind"].toString(), "declared");
    EXPECT_EQ(first["why"].toString(), "declared free by the user");
    EXPECT_EQ(free[1].toObject()["start"].toInteger(), 0x17D000);
    // The end is exclusive: 0x17D010 - 0x17D000 gives 0x10 bytes.
    EXPECT_EQ(free[1].toObject()["bytes"].toInteger(), 0x10);
}

TEST(CliSpace, BadDeclarationsAreRefused) {
    Scratch scratch;
    const QString rom = scratch.Write("demo.sfc", DemoImage());
    // The declaration file is looked up by the image's path plus .korvu.json, so each bad file
    // needs an image of its own. The plain rom has none, which leaves its cases to the option
    // alone.
    const QString broken = scratch.Write("broken.sfc", DemoImage());
    WriteText(broken + ".korvu.json", R"({"freeSpace": [{"start": "0x10"}]})");
    const QString garbled = scratch.Write("garbled.sfc", DemoImage());
    WriteText(garbled + ".korvu.json", "{\"freeSpace\": [");
    struct Case {
        QStringList arguments;
        int status;
        QString message;
    };
    // A bad --free-space gives status 2, a file that cannot be read or understood status 1. The
    // image is 0x200000 bytes long, so 0x1FFF00-0x200100 overshoots it by 0x100. The message
    // counts regions from 1: the one without an "end" is the first in its list.
    const Case cases[] = {
        {{"space", rom, "--free-space", "abc"}, 2, "--free-space: 'abc' is not START-END"},
        {{"space", rom, "--free-space", "0x20-0x10"},
         2,
         "--free-space: '0x20-0x10': END must lie after START"},
        {{"space", rom, "--free-space", "0x1FFF00-0x200100"}, 2, "reaches past the image's end"},
        {{"space", broken}, 1, broken + ".korvu.json: \"freeSpace\" region 1 needs a \"start\" and a later"},
        {{"space", garbled}, 1, garbled + ".korvu.json: a value expected at byte"},
        {{"space", scratch.Path("missing.sfc")}, 1, "missing.sfc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const CliRun run = RunCli(c.arguments);
        EXPECT_EQ(run.status, c.status);
        EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
    }
}

TEST(CliExpand, TheExpandedImageReadsAsBeforeAndItsNewHalfIsFree) {
    Scratch scratch;
    const QString rom = scratch.Write("demo.sfc", DemoImage());
    const QString out = scratch.Path("big.sfc");
    const CliRun run = RunCli({"expand", rom, "-o", out});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    // With -o the source has to stay byte for byte the same, and the declaration file appears
    // beside the output only.
    EXPECT_EQ(Scratch::Read(rom),
              QByteArray(reinterpret_cast<const char*>(DemoImage().data()), qsizetype(DemoImage().size())));
    EXPECT_EQ(Scratch::Read(out).size(), 4 * 1024 * 1024);
    EXPECT_TRUE(Scratch::Read(out + ".korvu.json").contains("\"expandedFrom\": \"0x200000\""));
    EXPECT_FALSE(Scratch::Exists(rom + ".korvu.json"));

    const QJsonObject before = ParseObject(RunCli({"info", rom}));
    const QJsonObject after = ParseObject(RunCli({"info", out}));
    EXPECT_EQ(before["rooms"], after["rooms"]);

    const CliRun space = RunCli({"space", out});
    ASSERT_EQ(space.status, 0) << space.err.toStdString();
    const QJsonObject map = ParseObject(space);
    EXPECT_EQ(map["expandedFrom"].toInteger(), 0x200000);
    // The image grows from 0x200000 to 0x400000 bytes, and all 0x200000 added bytes count as free.
    EXPECT_EQ(map["freeTotals"].toObject()["expanded"].toInteger(), 0x200000);

    // In place, with the copier header kept; a second expand is refused and writes nothing.
    const std::vector<uint8_t> headed = Write(KnownContent(), true);
    const QString inPlace = scratch.Write("headed.smc", headed);
    ASSERT_EQ(RunCli({"expand", inPlace}).status, 0);
    // The 512 header bytes come on top of the 4 MiB; the refusal below still speaks of 4 MiB, so
    // they do not count as part of the image.
    EXPECT_EQ(Scratch::Read(inPlace).size(), 512 + 4 * 1024 * 1024);
    // Read between the two runs, so the last comparison shows whether the refused one touched the
    // file.
    const QByteArray expanded = Scratch::Read(inPlace);
    const CliRun again = RunCli({"expand", inPlace});
    EXPECT_EQ(again.status, 1);
    EXPECT_TRUE(again.err.contains("the image is 4 MiB already: only a 2 MiB image can be expanded"))
        << again.err.toStdString();
    EXPECT_EQ(Scratch::Read(inPlace), expanded);

    // Standard output as the target is a usage error (2), while the second expand failed on the
    // image itself (1).
    const CliRun toStdout = RunCli({"expand", rom, "-o", "-"});
    EXPECT_EQ(toStdout.status, 2);
}

} // namespace korvu::clitest
