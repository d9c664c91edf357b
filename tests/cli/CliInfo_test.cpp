// korvu-cli info: one JSON object on stdout with the image's facts and every room (or one) as the
// editor reads them.
#include "CliImages.h"
#include "CliRunner.h"

#include "gamedata/ImageTables.h"
#include "rom/RomOffsets.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace korvu::clitest {
namespace {

QJsonObject ParseObject(const CliRun& run) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(run.out.toUtf8(), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    EXPECT_TRUE(document.isObject());
    return document.object();
}

std::vector<int64_t> Numbers(const QJsonValue& value) {
    std::vector<int64_t> numbers;
    for (const QJsonValue& item : value.toArray())
        numbers.push_back(item.toInteger(-1));
    return numbers;
}

template <class Container> std::vector<int64_t> Numbers(const Container& values) {
    return std::vector<int64_t>(values.begin(), values.end());
}

// info writes its JSON a room at a time (a damaged image can hold very long object lists): the bytes are
// still exactly those QJsonDocument writes for the whole object, for a well-formed image with a file
// name that needs escaping, and for images of zeros and of random bytes that open with warnings.
TEST(CliInfo, TheJsonIsWhatQJsonDocumentWritesForIt) {
    Scratch scratch;
    std::vector<uint8_t> random(size_t(2) << 20);
    uint32_t state = 12345;
    for (uint8_t& byte : random) {
        state = state * 1103515245u + 12345u;
        byte = uint8_t(state >> 16);
    }
    struct Case {
        const char* why;
        QString file;
        std::vector<uint8_t> bytes;
        QStringList options;
    };
    const std::vector<Case> cases = {
        {"demo image, every room", QString::fromUtf8("d\xc3\xa9 \"mo\" \\ 1.sfc"), DemoImage(), {}},
        {"zeros", "zeros.sfc", std::vector<uint8_t>(size_t(2) << 20, 0), {"--room", "0"}},
        {"random bytes", "random.sfc", random, {"--room", "142"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const QString rom = scratch.Write(c.file, c.bytes);
        const CliRun run = RunCli(QStringList{"info", rom} + c.options);
        ASSERT_EQ(run.status, 0) << run.err.toStdString();
        const QByteArray printed = run.out.toUtf8();
        ASSERT_TRUE(printed.endsWith('\n'));
        const QJsonDocument document = QJsonDocument::fromJson(printed);
        ASSERT_TRUE(document.isObject());
        EXPECT_EQ(document.object().value("file").toString(), rom);
        EXPECT_EQ(document.toJson(QJsonDocument::Compact) + '\n', printed);
    }
}

TEST(CliInfo, OneRoomWithEveryField) {
    Scratch scratch;
    const std::vector<uint8_t> bytes = Write(KnownContent());
    const QString rom = scratch.Write("known.sfc", bytes);
    const CliRun run = RunCli({"info", rom, "--room", QString::number(kKnownRoom)});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.isEmpty());
    const QJsonObject json = ParseObject(run);
    EXPECT_EQ(json["file"].toString(), rom);
    EXPECT_EQ(json["size"].toInteger(), qint64(bytes.size()));
    EXPECT_EQ(json["copierHeader"], QJsonValue(false));
    EXPECT_EQ(json["tile16Count"].toInt(), 12);
    const QJsonArray rooms = json["rooms"].toArray();
    ASSERT_EQ(rooms.size(), 1);
    const QJsonObject room = rooms[0].toObject();
    const RomContent content = KnownContent();
    const RoomContent& known = content.rooms[kKnownRoom];
    EXPECT_EQ(room["room"].toInt(), kKnownRoom);
    EXPECT_EQ(Numbers(room["header"]),
              (std::vector<int64_t>{1, 2, 3, 4, 5, 51, 70, 8, 9, 10, 11, 12, 13, 255}));
    EXPECT_EQ(room["layoutNumber"].toInt(), 7);
    EXPECT_EQ(room["telepathicMessage"].toInt(), 4321);
    EXPECT_EQ(Numbers(room["paletteSet"]), (std::vector<int64_t>{6, 1, 2, 3}));
    EXPECT_EQ(room["pitsHurt"], QJsonValue(true));
    EXPECT_EQ(room["tag1"].toString(), "Light Torches to open");
    EXPECT_EQ(room["tag2"].toString(), "unknown - 70");
    EXPECT_EQ(Numbers(room["bg1Layout"]), Numbers(known.bg1Layout));
    EXPECT_EQ(Numbers(room["bg2Layout"]), Numbers(known.bg2Layout));
    EXPECT_EQ(Numbers(room["objects1"]), Numbers(known.objects1));
    EXPECT_EQ(Numbers(room["objects2"]), std::vector<int64_t>{});
    EXPECT_EQ(Numbers(room["objects3"]), Numbers(known.objects3));
    EXPECT_EQ(Numbers(room["doors"]), (std::vector<int64_t>{0x0421, 0x2E12}));
    const QJsonArray sprites = room["sprites"].toArray();
    ASSERT_EQ(sprites.size(), 2);
    EXPECT_EQ(Numbers(sprites[0]), (std::vector<int64_t>{0x41, 3, 5}));
    EXPECT_EQ(Numbers(sprites[1]), (std::vector<int64_t>{0xE4, 0x3F, 0x20}));

    // Where the tables lie, as the pointer tables give them; the writer gives each room its own.
    const TsnesROM image(bytes, "known.sfc");
    EXPECT_EQ(room["headerOffset"].toInteger(), RoomHeaderOffset(image, kKnownRoom));
    EXPECT_EQ(room["objectDataOffset"].toInteger(), RoomObjectDataOffset(image, kKnownRoom));
    EXPECT_EQ(room["spriteDataOffset"].toInteger(), RoomSpriteDataOffset(image, kKnownRoom));
    for (const char* key : {"headerSharedWith", "objectsSharedWith", "spritesSharedWith"})
        EXPECT_EQ(Numbers(room[key]), std::vector<int64_t>{}) << key;
    // The same offsets in hex, six digits.
    for (const char* key : {"headerOffset", "objectDataOffset", "spriteDataOffset"}) {
        const QString hex = room[QString::fromLatin1(key) + "Hex"].toString();
        EXPECT_TRUE(QRegularExpression("^0x[0-9A-F]{6}$").match(hex).hasMatch()) << hex.toStdString();
        EXPECT_EQ(hex.mid(2).toInt(nullptr, 16), room[key].toInteger()) << key;
    }

    // Beside the raw words, every item decoded: its top-left pixel in the room picture and what it is.
    const auto array = [](const char* text) { return QJsonDocument::fromJson(text).array(); };
    // Objects (P, T): P 288 is row 2, step 32 (x = 4 x 32); list 1 before list 3.
    EXPECT_EQ(room["decodedObjects"].toArray(), array(R"([
        {"list": 1, "index": 0, "x": 128, "y": 16, "type": 16},
        {"list": 1, "index": 1, "x": 8, "y": 0, "type": 23},
        {"list": 3, "index": 0, "x": 8, "y": 8, "type": 1}])"));
    // Door words 0x0421 (bottom wall, slot 2, type 2) and 0x2E12 (left wall, slot 1, type 23).
    EXPECT_EQ(room["decodedDoors"].toArray(), array(R"([
        {"index": 0, "x": 368, "y": 216, "direction": 1, "slot": 2, "type": 2},
        {"index": 1, "x": 16, "y": 248, "direction": 2, "slot": 1, "type": 23}])"));
    // Sprites (number, column, row): the kept top bits of 0x3F and 0x20 are not part of the place.
    EXPECT_EQ(room["decodedSprites"].toArray(), array(R"([
        {"index": 0, "x": 48, "y": 80, "number": 65, "name": "BlueSoldier"},
        {"index": 1, "x": 496, "y": 0, "number": 228, "name": "Key"}])"));

    // Only these keys: the raw fields as they always were, and the decoded and hex ones beside them.
    QStringList keys = room.keys();
    keys.sort();
    EXPECT_EQ(keys.join(' ').toStdString(),
              "bg1Layout bg2Layout decodedDoors decodedObjects decodedSprites doors header headerOffset "
              "headerOffsetHex headerSharedWith layoutNumber objectDataOffset objectDataOffsetHex objects1 "
              "objects2 objects3 objectsSharedWith paletteSet pitsHurt room spriteDataOffset "
              "spriteDataOffsetHex sprites spritesSharedWith tag1 tag2 telepathicMessage");
}

// An object moved and retyped with edit's options shows in info where the editor shows it.
TEST(CliInfo, AnEditedObjectShowsWhereItWasMoved) {
    Scratch scratch;
    const QString rom = scratch.Write("known.sfc", Write(KnownContent()));
    const QString out = scratch.Path("out.sfc");
    ASSERT_EQ(RunCli({"edit", rom, "--room", "7", "--move-object", "1:1:64:120", "--object-type", "1:1:3",
                      "--move-sprite", "0:32:48", "--sprite-number", "0:9", "-o", out})
                  .status,
              0);
    const CliRun run = RunCli({"info", out, "--room", "7"});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QJsonObject room = ParseObject(run)["rooms"].toArray()[0].toObject();
    EXPECT_EQ(room["decodedObjects"].toArray()[1].toObject(),
              QJsonDocument::fromJson(R"({"list": 1, "index": 1, "x": 64, "y": 120, "type": 3})").object());
    EXPECT_EQ(room["decodedSprites"].toArray()[0].toObject(),
              QJsonDocument::fromJson(R"({"index": 0, "x": 32, "y": 48, "number": 9, "name": "Mouldrum"})")
                  .object());
}

// The user's names file (names.json in the data folder the editor reads) names object and door types and
// sprites in the decoded items; a broken file is one warning and info still prints.
TEST(CliInfo, DecodedItemsCarryTheNamesFilesNames) {
    Scratch scratch;
    const QString rom = scratch.Write("known.sfc", Write(KnownContent()));
    QDir(scratch.Folder()).mkpath("korvu");
    const QByteArray oldDataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(scratch.Folder()));
    const auto infoWith = [&](const QByteArray& namesFile) {
        QFile file(scratch.Path("korvu/names.json"));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(namesFile);
        file.close();
        return RunCli({"info", rom, "--room", "7"});
    };
    const CliRun named = infoWith(R"({"objectTypes": {"16": "Pot"}, "doorTypes": {"$17": "Shutter"},
                                      "sprites": {"65": "Guard"}})");
    const CliRun broken = infoWith("{ not json");
    if (oldDataHome.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", oldDataHome);

    ASSERT_EQ(named.status, 0) << named.err.toStdString();
    EXPECT_TRUE(named.err.isEmpty()) << named.err.toStdString();
    const QJsonObject room = ParseObject(named)["rooms"].toArray()[0].toObject();
    EXPECT_EQ(room["decodedObjects"].toArray()[0].toObject()["name"].toString(), "Pot");
    EXPECT_FALSE(room["decodedObjects"].toArray()[1].toObject().contains("name")); // type 23 has none
    EXPECT_EQ(room["decodedDoors"].toArray()[1].toObject()["name"].toString(), "Shutter");
    EXPECT_EQ(room["decodedSprites"].toArray()[0].toObject()["name"].toString(),
              "Guard"); // over the built-in
    EXPECT_EQ(room["decodedSprites"].toArray()[1].toObject()["name"].toString(), "Key");

    ASSERT_EQ(broken.status, 0) << broken.err.toStdString();
    EXPECT_EQ(LineCount(broken.err), 1) << broken.err.toStdString();
    EXPECT_TRUE(broken.err.contains("names.json")) << broken.err.toStdString();
    EXPECT_FALSE(ParseObject(broken)["rooms"]
                     .toArray()[0]
                     .toObject()["decodedObjects"]
                     .toArray()[0]
                     .toObject()
                     .contains("name"));
}

// Rooms whose pointers to a table are equal name each other.
TEST(CliInfo, RoomsNameTheRoomsTheyShareATableWith) {
    std::vector<uint8_t> bytes = Write(KnownContent());
    for (const int32_t other : {2, 140}) // rooms 2 and 140 take the known room's object and sprite pointers
        for (const auto& [table, size] :
             {std::pair{offsets::kObjectPointerTable, 3}, {offsets::kSpritePointerTable, 2}})
            for (int32_t i = 0; i < size; ++i)
                bytes[size_t(table + size * other + i)] = bytes[size_t(table + size * kKnownRoom + i)];
    Scratch scratch;
    const CliRun run = RunCli({"info", scratch.Write("shared.sfc", bytes)});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QJsonArray rooms = ParseObject(run)["rooms"].toArray();
    ASSERT_EQ(rooms.size(), offsets::kRoomCount);
    const QJsonObject known = rooms[kKnownRoom].toObject();
    EXPECT_EQ(Numbers(known["objectsSharedWith"]), (std::vector<int64_t>{2, 140}));
    EXPECT_EQ(Numbers(known["spritesSharedWith"]), (std::vector<int64_t>{2, 140}));
    EXPECT_EQ(Numbers(known["headerSharedWith"]), std::vector<int64_t>{});
    const QJsonObject two = rooms[2].toObject();
    EXPECT_EQ(Numbers(two["objectsSharedWith"]), (std::vector<int64_t>{kKnownRoom, 140}));
    EXPECT_EQ(two["objectDataOffset"], known["objectDataOffset"]);
    EXPECT_EQ(two["spriteDataOffset"], known["spriteDataOffset"]);
}

TEST(CliInfo, AllRoomsInOrderAndTheCopierHeader) {
    Scratch scratch;
    const std::vector<uint8_t> bytes = Write(KnownContent(), true);
    const QString rom = scratch.Write("headed.sfc", bytes);
    const CliRun run = RunCli({"info", rom});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QJsonObject json = ParseObject(run);
    EXPECT_EQ(json["size"].toInteger(), qint64(kDemoImageSize + kCopierHeaderSize));
    EXPECT_EQ(json["copierHeader"], QJsonValue(true));
    const QJsonArray rooms = json["rooms"].toArray();
    ASSERT_EQ(rooms.size(), offsets::kRoomCount);
    for (int r = 0; r < offsets::kRoomCount; ++r) {
        const QJsonObject room = rooms[r].toObject();
        EXPECT_EQ(room["room"].toInt(), r);
        EXPECT_EQ(room["pitsHurt"], QJsonValue(r == 3 || r == kKnownRoom));
        EXPECT_EQ(Numbers(room["header"]).size(), 14u);
        EXPECT_EQ(Numbers(room["bg1Layout"]).size(), 256u);
        EXPECT_EQ(Numbers(room["bg2Layout"]).size(), 256u);
    }
    EXPECT_EQ(rooms[0].toObject()["tag1"].toString(), "Nothing");
}

} // namespace
} // namespace korvu::clitest
