// The fixed name tables the editor shows: room tags and sprite names.
#include "gamedata/NameTables.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace korvu {
namespace {

TEST(NameTables, RoomTagNames) {
    for (size_t i = 0; i < roomTagNames.size(); ++i)
        EXPECT_FALSE(roomTagNames[i].empty()) << "tag " << i;
    EXPECT_EQ(roomTagNames[0], "Nothing");
    EXPECT_EQ(roomTagNames[10], "Clear whole room to open");
    EXPECT_EQ(roomTagNames[30], "Crash");
    EXPECT_EQ(roomTagNames[31], "Crash");
    EXPECT_EQ(roomTagNames[32], "Use Switch to bomb Wall");
    EXPECT_EQ(roomTagNames[56], "Agahnims room (NOT USED!)");
    EXPECT_EQ(roomTagNames[63], "kill boss again");
}

TEST(NameTables, SpriteNames) {
    // Sprites without a name go by their number; a sample across the table pins every row in place.
    for (const int number : {0x02, 0x2D, 0x70, 0x89, 0x94, 0x9C, 0xA3, 0xA4, 0xAB, 0xD7,
                             0xE2, 0xE5, 0xE6, 0xED, 0xEF, 0xF0, 0xF1, 0xF5, 0xFA, 0xFF}) {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02X", number);
        EXPECT_EQ(spriteNames[size_t(number)], hex);
    }
    for (size_t i = 0; i < spriteNames.size(); ++i)
        EXPECT_FALSE(spriteNames[i].empty()) << "sprite " << i;
    EXPECT_EQ(spriteNames[0x00], "Raven");
    EXPECT_EQ(spriteNames[0x0C], "?HoveringRock?");
    EXPECT_EQ(spriteNames[0x3A], "Person?11,227");
    EXPECT_EQ(spriteNames[0x74], std::string_view("Uncle\x06Runner", 12));
    EXPECT_EQ(spriteNames[0x74].size(), 12u);
    EXPECT_EQ(spriteNames[0x7D], "BigSpikeBlock (wrong)");
    EXPECT_EQ(spriteNames[0xB8], "B8???");
    EXPECT_EQ(spriteNames[0xBE], "???");
    EXPECT_EQ(spriteNames[0xDD], "4 bombs");
    EXPECT_EQ(spriteNames[0xF4], "FallingRocks");
}

} // namespace
} // namespace korvu
