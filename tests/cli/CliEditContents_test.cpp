// korvu-cli edit's edits of what a room holds (--set, --move-object, --object-type, --door, --move-sprite,
// --sprite-number): the image written is the one the view's Save writes after the same edits, an edit
// that cannot be made is a usage error that writes nothing, and shared tables are noted on stderr.
#include "CliImages.h"
#include "CliRunner.h"

#include "gamedata/ImageTables.h"
#include "gamedata/LoadWarnings.h"
#include "rom/LoRom.h"
#include "rom/RomOffsets.h"

#include <QElapsedTimer>
#include <QFile>

#include <gtest/gtest.h>

namespace korvu::clitest {
namespace {

// The known content, with a door whose kept bits are all set and a sprite whose row byte keeps 0xE0: the
// door word and the row byte that would end their lists are one edit away.
RomContent MarkerContent() {
    RomContent content = KnownContent();
    content.rooms[kKnownRoom].doors.push_back(0x010C);
    content.rooms[kKnownRoom].sprites.push_back({0x10, 0x02, 0xE1});
    return content;
}

// The image the view's SaveAs writes after showing room `room` and making `edits`.
QByteArray SavedInProcess(const std::vector<uint8_t>& bytes, const Scratch& scratch, int32_t room,
                          const std::vector<ContentEdit>& edits) {
    auto view = OpenSession(bytes, "in-process.sfc");
    view->ShowRoom(room);
    for (const ContentEdit& edit : edits) {
        const ContentEditResult result = view->ApplyContentEdit(edit);
        EXPECT_TRUE(result.Ok()) << result.refusal;
    }
    const QString path = scratch.Path("in-process.sfc");
    const SaveResult saved = view->Document().SaveCopy(path.toStdString());
    EXPECT_TRUE(saved.written) << saved.error;
    return Scratch::Read(path);
}

TEST(CliEditContents, EveryOptionWritesWhatTheSessionSaves) {
    Scratch scratch;
    const std::vector<uint8_t> image = Write(MarkerContent());
    const QByteArray expected =
        SavedInProcess(image, scratch, kKnownRoom,
                       {HeaderEdit{HeaderField::Palette, 0}, HeaderEdit{HeaderField::Blockset, 9},
                        HeaderEdit{HeaderField::Tag1, 60}, HeaderEdit{HeaderField::Tag2, 61},
                        HeaderEdit{HeaderField::HW, 62}, HeaderEdit{HeaderField::Stair1, 63},
                        HeaderEdit{HeaderField::Stair2, 64}, HeaderEdit{HeaderField::ST3DL, 65},
                        MessageEdit{65535}, ObjectMove{1, 1, 504, 504}, ObjectMove{3, 0, 8, 0},
                        ObjectTypeEdit{1, 0, 32767}, DoorEdit{2, 3, 15, 126}, SpriteMove{0, 496, 0},
                        SpriteNumberEdit{1, 200}, HeaderEdit{HeaderField::Tag1, 59}});
    const QString rom = scratch.Write("known.sfc", image);
    const QString out = scratch.Path("out.sfc");
    const CliRun run = RunCli({"edit",
                               rom,
                               "--room",
                               "7",
                               "-o",
                               out,
                               "--set",
                               "palette=0",
                               "--set",
                               "blockset=9",
                               "--set",
                               "tag1=60",
                               "--set",
                               "tag2=61",
                               "--set",
                               "hw=62",
                               "--set",
                               "stair1=63",
                               "--set",
                               "stair2=64",
                               "--set",
                               "st3dl=65",
                               "--set",
                               "message=65535",
                               "--move-object",
                               "1:1:504:504",
                               "--move-object",
                               "3:0:8:0",
                               "--object-type",
                               "1:0:32767",
                               "--door",
                               "2:3:15:126",
                               "--move-sprite",
                               "0:496:0",
                               "--sprite-number",
                               "1:200",
                               "--set",
                               "tag1=59"});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.isEmpty()) << "room 7 shares none of its tables: " << run.err.toStdString();
    ASSERT_NE(expected, Scratch::Read(rom));
    EXPECT_EQ(Scratch::Read(out), expected);
}

TEST(CliEditContents, EditsThatCannotBeMadeAreUsageErrorsAndWriteNothing) {
    Scratch scratch;
    const std::vector<uint8_t> image = Write(MarkerContent());
    const QString rom = scratch.Write("known.sfc", image);
    const struct {
        QStringList options;
        const char* message; // after "korvu-cli: "
    } cases[] = {
        {{"--set", "palette=256"}, "--set palette=256: palette 256 is out of range (0-255)"},
        {{"--set", "message=-1"}, "--set message=-1: message -1 is out of range (0-65535)"},
        {{"--set", "st4dr=1"},
         "--set takes FIELD=VALUE with FIELD one of palette, blockset, tag1, tag2, hw, "
         "stair1, stair2, st3dl, message and VALUE an integer, not 'st4dr=1'"},
        {{"--set", "tag1"}, "--set takes FIELD=VALUE"},
        {{"--move-object", "1:0:4:0"}, "--move-object 1:0:4:0: X 4 is not a multiple of 8"},
        {{"--move-object", "1:0:0:512"}, "--move-object 1:0:0:512: Y 512 is out of range (0-504)"},
        {{"--move-object", "2:0:0:0"}, "--move-object 2:0:0:0: index 0: object list 2 is empty"},
        {{"--move-object", "4:0:0:0"}, "--move-object 4:0:0:0: object list 4 does not exist (lists 1-3)"},
        {{"--move-object", "1:0:0"}, "--move-object takes L:I:X:Y (integers), not '1:0:0'"},
        {{"--object-type", "1:2:5"}, "--object-type 1:2:5: index 2 is past object list 1 (entries 0-1)"},
        {{"--object-type", "3:0:32768"}, "--object-type 3:0:32768: type 32768 is out of range (0-32767)"},
        {{"--door", "0:4:0:0"}, "--door 0:4:0:0: direction 4 is out of range (0-3)"},
        {{"--door", "0:0:16:0"}, "--door 0:0:16:0: slot 16 is out of range (0-15)"},
        {{"--door", "0:0:0:128"}, "--door 0:0:0:128: door type 128 is out of range (0-127)"},
        {{"--door", "3:0:0:0"}, "--door 3:0:0:0: index 3 is past the door list (entries 0-2)"},
        {{"--door", "2:3:15:127"},
         "--door 2:3:15:127: the door word would be FF FF, which ends the door list"},
        {{"--move-sprite", "0:8:0"}, "--move-sprite 0:8:0: X 8 is not a multiple of 16"},
        {{"--move-sprite", "2:0:496"},
         "--move-sprite 2:0:496: the row byte would be 0xFF, which ends the "
         "sprite list"},
        {{"--sprite-number", "3:1"}, "--sprite-number 3:1: index 3 is past the sprite list (entries 0-2)"},
        {{"--sprite-number", "0:256"}, "--sprite-number 0:256: sprite number 256 is out of range (0-255)"},
        {{"--sprite-number", "0:x"}, "--sprite-number takes I:N (integers), not '0:x'"},
        // The edits before the one refused are not written either.
        {{"--set", "tag1=1", "--move-sprite", "0:16:16", "--door", "9:0:0:0"},
         "--door 9:0:0:0: index 9 is past the door list"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options.join(' ').toStdString());
        for (const bool inPlace : {false, true}) {
            const QString out = scratch.Path("out.sfc");
            const QStringList target = inPlace ? QStringList{} : QStringList{"-o", out};
            const CliRun run = RunCli(QStringList{"edit", rom, "--room", "7"} + target + c.options);
            EXPECT_EQ(run.status, 2) << run.err.toStdString();
            EXPECT_TRUE(run.err.startsWith(QStringLiteral("korvu-cli: ") + c.message))
                << run.err.toStdString();
            EXPECT_TRUE(run.err.contains("Usage: korvu-cli edit")) << run.err.toStdString();
            EXPECT_FALSE(Scratch::Exists(out));
            EXPECT_EQ(Scratch::Read(rom),
                      QByteArray(reinterpret_cast<const char*>(image.data()), qsizetype(image.size())));
        }
    }
}

// A header value the load would warn about is refused with the load's own words, as any edit that cannot
// be made is: a blockset past 0-31, a palette byte whose set names a dungeon palette past 0-20, and one
// whose set lies past the image's end (the set table moved to the last 12 bytes: sets 0-2 inside it).
TEST(CliEditContents, HeaderValuesTheLoadWouldWarnAboutAreRefusedInItsWords) {
    Scratch scratch;
    RomContent content = MarkerContent();
    content.paletteSets[5] = {42, 0, 0, 0}; // dungeon palette 21
    std::vector<uint8_t> image = Write(content);
    constexpr int32_t kLastSets = kDemoImageSize - 12;
    const LoRomAddress end = PcToLoRom(kLastSets);
    std::vector<uint8_t> endTable = image;
    std::copy_n(std::array<uint8_t, 3>{end.low, end.high, end.bank}.begin(), 3,
                endTable.begin() + offsets::kPaletteSetAddr);
    std::fill(endTable.end() - 12, endTable.end(), uint8_t(0));
    const auto view = OpenSession(image, "known.sfc");
    ASSERT_TRUE(OpenSession(endTable, "end.sfc")->Data().warnings.empty());
    const std::string header = "room 7: header at " + HexOffset(view->Data().rooms[kKnownRoom].places.header);
    const int32_t sets = PaletteSetTableOffset(*view->Image());
    const struct {
        const std::vector<uint8_t>& image;
        QString set;
        std::string message; // after "korvu-cli: --set VALUE: "
    } cases[] = {
        {image, "blockset=32", header + " names room blockset 32 (blocksets 0-31)"},
        {image, "blockset=255", header + " names room blockset 255 (blocksets 0-31)"},
        {image, "palette=5",
         "room 7: palette set at " + HexOffset(sets + 20) + " selects dungeon palette 21 (palettes 0-20)"},
        {endTable, "palette=3",
         "room 7: palette set at " + HexOffset(kLastSets + 12) + " runs past the end of the image"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set.toStdString());
        const QString rom = scratch.Write("rom.sfc", c.image);
        for (const bool inPlace : {false, true}) {
            const QString out = scratch.Path("out.sfc");
            const QStringList target = inPlace ? QStringList{} : QStringList{"-o", out};
            const CliRun run = RunCli(QStringList{"edit", rom, "--room", "7", "--set", "tag1=9"} + target +
                                      QStringList{"--set", c.set});
            EXPECT_EQ(run.status, 2) << run.err.toStdString();
            EXPECT_TRUE(run.err.startsWith("korvu-cli: --set " + c.set + ": " +
                                           QString::fromStdString(c.message) + "\nUsage: korvu-cli edit"))
                << run.err.toStdString();
            EXPECT_FALSE(Scratch::Exists(out));
            EXPECT_EQ(Scratch::Read(rom),
                      QByteArray(reinterpret_cast<const char*>(c.image.data()), qsizetype(c.image.size())));
        }
    }
    // The values beside them are taken: blockset 31, and the last set inside the moved table.
    const QString rom = scratch.Write("end.sfc", endTable);
    EXPECT_EQ(RunCli({"edit", rom, "--room", "7", "--set", "blockset=31", "--set", "palette=2"}).status, 0);
    const QByteArray written = Scratch::Read(rom);
    EXPECT_NE(written,
              QByteArray(reinterpret_cast<const char*>(endTable.data()), qsizetype(endTable.size())));
    EXPECT_TRUE(OpenSession(std::vector<uint8_t>(written.begin(), written.end()), "end.sfc")
                    ->Data()
                    .warnings.empty());
}

// Rooms 2 and 140 take the known room's object and sprite pointers: an edit of its doors or sprites changes
// theirs too, and one line per shared table says so; its header and message are its own.
TEST(CliEditContents, SharedTablesAreNotedOnceEachAndChangedForEveryRoom) {
    std::vector<uint8_t> bytes = Write(KnownContent());
    for (const int32_t other : {2, 140})
        for (const auto& [table, size] :
             {std::pair{offsets::kObjectPointerTable, 3}, {offsets::kSpritePointerTable, 2}})
            for (int32_t i = 0; i < size; ++i)
                bytes[size_t(table + size * other + i)] = bytes[size_t(table + size * kKnownRoom + i)];
    Scratch scratch;
    const QString rom = scratch.Write("shared.sfc", bytes);
    const CliRun run = RunCli({"edit", rom, "--room", "7", "--sprite-number", "0:9", "--set", "tag1=12",
                               "--door", "1:2:3:4", "--move-sprite", "1:16:32", "--set", "message=9"});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.err, "room 7 shares its sprites with rooms 2, 140\n"
                       "room 7 shares its objects with rooms 2, 140\n");

    const QByteArray written = Scratch::Read(rom);
    auto view = OpenSession(std::vector<uint8_t>(written.begin(), written.end()), "written.sfc");
    const Troom& known = view->Data().rooms[kKnownRoom];
    EXPECT_EQ(known.sprites[0].number, 9);
    for (const int32_t room : {2, 140}) {
        const Troom& other = view->Data().rooms[size_t(room)];
        EXPECT_EQ(other.sprites, known.sprites) << room;
        EXPECT_EQ(other.doors, known.doors) << room;
        EXPECT_NE(other.GetTag1(), 12) << room;
        EXPECT_NE(other.GetTelepathicMessage(), 9) << room;
    }
}

// --own-table: room 7 takes its own copy of the sprite data it shares with rooms 2 and 140, placed in free
// space of bank $09; its edit changes only that copy, and the others keep theirs where it was. A table the
// room does not share, or a name of no table, is a usage error that writes nothing.
TEST(CliEditContents, OwnTableGivesTheRoomItsOwnCopy) {
    std::vector<uint8_t> bytes = Write(KnownContent());
    for (const int32_t other : {2, 140})
        for (int32_t i = 0; i < 2; ++i)
            bytes[size_t(offsets::kSpritePointerTable + 2 * other + i)] =
                bytes[size_t(offsets::kSpritePointerTable + 2 * kKnownRoom + i)];
    Scratch scratch;
    const QString rom = scratch.Write("shared.sfc", bytes);
    const QByteArray original = Scratch::Read(rom);
    struct Case {
        QStringList options;
        QString message;
    };
    const Case refused[] = {
        {{"--own-table", "header"}, "--own-table: room 7 shares its header with no other room"},
        {{"--own-table", "walls"}, "--own-table takes header, objects or sprites, not 'walls'"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.options.join(' ').toStdString());
        const CliRun run = RunCli(QStringList{"edit", rom, "--room", "7"} + c.options);
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
        EXPECT_EQ(Scratch::Read(rom), original);
    }

    const auto before = OpenSession(bytes, "before.sfc");
    const Troom& shared = before->Data().rooms[kKnownRoom];
    const CliRun run = RunCli({"edit", rom, "--room", "7", "--own-table", "sprites", "--sprite-number", "0:9",
                               "--free-space", "0x4DB00-0x4DC00"});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString(); // its own: no other room changes
    const QByteArray written = Scratch::Read(rom);
    auto view = OpenSession(std::vector<uint8_t>(written.begin(), written.end()), "written.sfc");
    const Troom& known = view->Data().rooms[kKnownRoom];
    EXPECT_EQ(known.sprites[0].number, 9);
    EXPECT_EQ(known.places.spriteData, 0x4DB00);
    for (const int32_t room : {2, 140}) {
        const Troom& other = view->Data().rooms[size_t(room)];
        EXPECT_EQ(other.sprites, shared.sprites) << room;
        EXPECT_EQ(other.places.spriteData, shared.places.spriteData) << room;
    }
}

// The command line is read in time linear in its length: four times the options take about four times as
// long, not sixteen (each option's values used to be copied whole for every option read: 40,000 --set
// took seconds), for one room's options and for as many --room groups.
TEST(CliEditContents, ManyOptionsAreReadInLinearTime) {
    Scratch scratch;
    const QString rom = scratch.Write("demo.sfc", DemoImage());
    const QString out = scratch.Path("out.sfc");
    struct Case {
        const char* name;
        QStringList repeated; // the arguments given again and again
        int fewer;            // times, then four times as many
    };
    const Case cases[] = {
        {"one room's --set", {"--set", "palette=3"}, 10000},
        {"--room groups", {"--room", "97", "--set", "palette=3"}, 2500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> seconds;
        for (const int times : {c.fewer, 4 * c.fewer}) {
            QStringList arguments = {"edit", rom, "--room", "97", "-o", out};
            for (int i = 0; i < times; ++i)
                arguments << c.repeated;
            QElapsedTimer timer;
            timer.start();
            const CliRun run = RunCli(arguments);
            seconds.push_back(double(timer.nsecsElapsed()) / 1e9);
            ASSERT_EQ(run.status, 0) << run.err.toStdString();
        }
        // Linear gives 4 (less, as start-up counts once); quadratic 16. The margin takes a busy machine.
        EXPECT_LT(seconds[1], 8 * seconds[0]) << seconds[0] << " s, then " << seconds[1] << " s";
    }
}

TEST(CliEditContents, HelpListsEveryContentOption) {
    const CliRun run = RunCli({"edit", "--help"});
    ASSERT_EQ(run.status, 0);
    for (const char* option : {"--set <FIELD=VALUE>", "--move-object <L:I:X:Y>", "--object-type <L:I:T>",
                               "--door <I:DIR:SLOT:TYPE>", "--move-sprite <I:X:Y>", "--sprite-number <I:N>"})
        EXPECT_TRUE(run.out.contains(option)) << option;
    EXPECT_TRUE(run.out.contains("st3dl, message"));
}

} // namespace
} // namespace korvu::clitest
