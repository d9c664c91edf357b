// The file the Stamps dock keeps between sessions: stamps written and read back, and a damaged file
// refused with the stamp and what is wrong.
#include "gamedata/StampFile.h"

#include <gtest/gtest.h>

namespace korvu {
namespace {

// Checks that a list of named stamps survives encoding to text and decoding back, and that
// malformed text gives no list but an error naming the place. The round trip covers a 3 by 2
// stamp, the highest tile number used here, 65535, and a name with a line break, which comes back
// as a space because the format gives each name one line.
TEST(StampFile, StampsReadBackAsWritten) {
    const std::vector<NamedStamp> stamps = {{"Door frame", {3, 2, {12, 13, 14, 28, 29, 30}}},
                                            {"", Stamp::OneTile(65535)},
                                            {"two\nlines", {1, 2, {0, 7}}}};
    const std::optional<std::vector<NamedStamp>> back = DecodeStamps(EncodeStamps(stamps));
    ASSERT_TRUE(back.has_value());
    ASSERT_EQ(back->size(), 3u);
    EXPECT_EQ((*back)[0], stamps[0]);
    EXPECT_EQ((*back)[1], stamps[1]);
    EXPECT_EQ((*back)[2].name, "two lines") << "a name stays on its line";
    EXPECT_EQ((*back)[2].stamp, stamps[2].stamp);
    EXPECT_TRUE(DecodeStamps("")->empty()) << "no file yet: no stamps";
}

TEST(StampFile, ADamagedFileIsRefusedSayingWhere) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Stamps are counted from 1 in the errors: "2 2 a" asks for 2 * 2 = 4 tiles but three follow,
    // and the zero width of "0 1 b" is reported against stamp 2.
    for (const Case& c :
         {Case{"stamps\n", "the first line"}, Case{"KORVU stamps 1\n2 2 a\n1 2 3\n", "stamp 1: 4 tile"},
          Case{"KORVU stamps 1\n1 1 a\n1\n0 1 b\n\n", "stamp 2: the size"},
          Case{"KORVU stamps 1\n1 1 a\n70000\n", "stamp 1: tile 70000"},
          Case{"KORVU stamps 1\n1 1 a\n", "stamp 1: its tiles are missing"}}) {
        std::string error;
        EXPECT_FALSE(DecodeStamps(c.text, &error).has_value()) << c.text;
        // Matches a part of the message, so the wording around it may change.
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

} // namespace
} // namespace korvu
