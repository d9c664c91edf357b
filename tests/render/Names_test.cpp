// The names file: good files give their names (keys in every form a box reads), broken ones give one
// warning naming the file and keep what can be kept, and what NamesJson writes reads back the same.
#include "render/Names.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace korvu {
namespace {

// Each case goes through ReadNames from memory. The parts kept are compared before the warning, so
// a broken file is also held to what it must still give.
TEST(Names, GoodAndBrokenFiles) {
    struct Case {
        const char* what;
        const char* json;
        Names expected;
        const char* warning; // a part of the one warning, or "" for none
    };
    // Names is filled by position and its four maps share one type, so two swapped arguments would
    // still compile. The order here is object types, door types, tags, sprites.
    const auto names = [](std::map<int32_t, QString> objects, std::map<int32_t, QString> doors,
                          std::map<int32_t, QString> tags, std::map<int32_t, QString> sprites) {
        return Names{std::move(objects), std::move(doors), std::move(tags), std::move(sprites)};
    };
    // Expected keys are plain decimal whatever form the JSON uses: "$1A" is 1 * 16 + 10 = 26,
    // "0x10" is 16 and "$FF" is 255. The five entries left out are the object keys "abc" and
    // "40000", the sprite key "300", the sprite name given as the number 5, and the part "rooms".
    const Case cases[] = {
        {"empty object", "{}", {}, ""},
        {"every part, every key form",
         R"({"objectTypes": {"6": "Pot", "$1A": "Torch"}, "doorTypes": {"0x10": "Locked"},
             "tags": {"30": "Falls in"}, "sprites": {"$FF": "Nothing"}})",
         names({{6, "Pot"}, {26, "Torch"}}, {{16, "Locked"}}, {{30, "Falls in"}}, {{255, "Nothing"}}), ""},
        {"not JSON", "{\"objectTypes\": {", {}, "not a names file"},
        {"empty file", "", {}, "not a names file"},
        {"an array", "[1, 2]", {}, "must be one JSON object"},
        {"bad entries left out, the rest kept",
         R"({"objectTypes": {"6": "Pot", "abc": "X", "40000": "Y"}, "sprites": {"300": "Z", "1": 5},
             "rooms": {}})",
         names({{6, "Pot"}}, {}, {}, {}), "5 entries left out"},
        {"a part that is no object", R"({"tags": ["Crash"]})", {}, "\"tags\" is not an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The second argument is the name the warning must begin with; the text itself comes from
        // the case.
        const NamesRead read = ReadNames(QByteArray(c.json), QStringLiteral("names.json"));
        EXPECT_EQ(read.names.objectTypes, c.expected.objectTypes);
        EXPECT_EQ(read.names.doorTypes, c.expected.doorTypes);
        EXPECT_EQ(read.names.tags, c.expected.tags);
        EXPECT_EQ(read.names.sprites, c.expected.sprites);
        // Looks at the first character, since comparing the pointer with "" would compare
        // addresses, not text.
        if (*c.warning == '\0') {
            EXPECT_TRUE(read.warning.isEmpty()) << read.warning.toStdString();
        } else {
            EXPECT_TRUE(read.warning.startsWith(QStringLiteral("names.json: ")))
                << read.warning.toStdString();
            EXPECT_TRUE(read.warning.contains(QLatin1String(c.warning))) << read.warning.toStdString();
            EXPECT_FALSE(read.warning.contains(QLatin1Char('\n'))) << "one warning, one line";
        }
    }
}

// The round trip must also read without a warning, so NamesJson may write nothing that ReadNames
// would leave out, even when a part is empty.
TEST(Names, WrittenNamesReadBackAndAMissingFileIsNoError) {
    // The tag holds a letter outside ASCII, so the round trip also covers the text encoding.
    const Names names{
        {{6, QStringLiteral("Pot")}}, {}, {{30, QStringLiteral("Fällt")}}, {{26, QStringLiteral("Frog")}}};
    const NamesRead read = ReadNames(NamesJson(names), QStringLiteral("names.json"));
    EXPECT_TRUE(read.warning.isEmpty());
    EXPECT_EQ(read.names.objectTypes, names.objectTypes);
    EXPECT_EQ(read.names.tags, names.tags);
    EXPECT_EQ(read.names.sprites, names.sprites);
    EXPECT_EQ(Names::Of(read.names.objectTypes, 6), QStringLiteral("Pot"));
    // A number without a name gives an empty string. QString compares null and empty as equal, so
    // this doesn't tell which of them comes back.
    EXPECT_EQ(Names::Of(read.names.objectTypes, 7), QString());

    // A new temporary directory is empty, so the path surely names no file. Unlike the empty file
    // above, which warns, a missing one gives no names and no warning.
    QTemporaryDir dir;
    const NamesRead missing = ReadNamesFile(dir.filePath(QStringLiteral("names.json")));
    EXPECT_TRUE(missing.names.empty());
    EXPECT_TRUE(missing.warning.isEmpty());
    // Only the end of the path is checked, as the folder before it depends on the machine and
    // user.
    EXPECT_TRUE(DefaultNamesPath().endsWith(QStringLiteral("/korvu/names.json")));
}

} // namespace
} // namespace korvu
