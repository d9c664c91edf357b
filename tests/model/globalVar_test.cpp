/*
 * Checks the values a global holds after Init, the colour, address and door conversions that are
 * called on the class without an instance, and the name tables for room tags and sprites. The
 * conversion tests walk a table of inputs with their expected results, so a new edge case is one
 * more row. The colour tests run in opposite directions and share values, which ties the two
 * conversions together. The name tests sample rows across each table, because a row lost or added
 * in the middle would shift the names after it.
 */
#include "rom/globalVar.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace korvu {
namespace {

TEST(global, InitSetsTheStartingState) {
    global g;
    g.Init();
    EXPECT_EQ(g.currentRoom, 97);
    EXPECT_EQ(g.tile16Count, 0);
    EXPECT_EQ(g.sheetSlots, (std::array<uint8_t, 8>{0, 1, 16, 7, 14, 35, 28, 15}));
    // Entry 0 is fully clear, alpha included, and equals TransparentColour(); the other seven are
    // opaque. Those seven are also the first seven inputs of the Rgb888ToSnes555 test, and their
    // channels are all multiples of 8, so dropping the low three bits loses nothing.
    EXPECT_EQ(g.fixedColours, (std::array<TColor32, 8>{0x00000000, 0xFF282828, 0xFF305030, 0xFF407048,
                                                       0xFF80A870, 0xFFC8D0A0, 0xFF606080, 0xFF484868}));
    EXPECT_EQ(g.palette, (std::array<TColor32, 64>{}));
    EXPECT_EQ(g.rom, nullptr);
    EXPECT_EQ(global::TransparentColour(), 0u);
}

// Each channel loses its low three bits, then red goes to bits 0-4, green to 5-9 and blue to
// 10-14. For (48, 80, 48) that is 6, 10 and 6: 6 + (10 << 5) + (6 << 10) = 0x1946. A channel of 7
// or less becomes 0.
TEST(global, Rgb888ToSnes555) {
    struct Case {
        int32_t red, green, blue, snes;
    };
    const Case cases[] = {
        {40, 40, 40, 0x14A5},
        {48, 80, 48, 0x1946},
        {64, 112, 72, 0x25C8},
        {128, 168, 112, 0x3AB0},
        {200, 208, 160, 0x5359},
        {96, 96, 128, 0x418C},
        {72, 72, 104, 0x3529},
        {255, 255, 255, 0x7FFF},
        {7, 7, 7, 0},
        {8, 0, 0, 0x0001},
        {0, 8, 0, 0x0020},
        {0, 0, 8, 0x0400},
        // Outside 0-255 a channel is taken at the nearest end and never spills into the next one.
        {-1, 256, INT32_MAX, 0x7FE0},
        {INT32_MIN, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.red << ", " << c.green << ", " << c.blue);
        EXPECT_EQ(global::Rgb888ToSnes555(c.red, c.green, c.blue), c.snes);
    }
}

// Each five-bit channel is multiplied by 8, so the brightest value is 31 * 8 = 0xF8, not 0xFF.
// Alpha is 0xFF throughout, and bit 15 is ignored: 0x801F gives plain red. In 0x5359 the channels
// are 25, 26 and 20, which become C8, D0 and A0.
TEST(global, Snes555ToColor32) {
    struct Case {
        uint16_t snes;
        TColor32 colour;
    };
    const Case cases[] = {
        {0x0000, 0xFF000000}, {0x7FFF, 0xFFF8F8F8}, {0x801F, 0xFFF80000}, {0x03E0, 0xFF00F800},
        {0x7C00, 0xFF0000F8}, {0xFFFF, 0xFFF8F8F8}, {0x14A5, 0xFF282828}, {0x5359, 0xFFC8D0A0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.snes);
        EXPECT_EQ(global::Snes555ToColor32(c.snes), c.colour);
    }
}

// The expected offsets follow one rule: the bank's low six bits times 0x8000, XORed with the
// 16-bit address whose top bit is flipped. Bank 0x9B with address 0xE455 gives 0x1B * 0x8000 =
// 0xD8000, plus 0x6455. An address below 0x8000 flips bit 15 of the bank's part: 0x1012 lands at
// 0x19012 in bank 2 but at 0x11012 in bank 3.
TEST(global, LoRomToPc) {
    struct Case {
        int32_t low, high, bank, offset;
    };
    const Case cases[] = {
        {0x00, 0x80, 0x00, 0},
        {0xFF, 0xFF, 0x00, 0x7FFF},
        {0x00, 0x80, 0x01, 0x8000},
        {0x55, 0xE4, 0x9B, 0xDE455},
        {0x00, 0x80, 0x3F, 0x1F8000},
        {0x00, 0x80, 0x40, 0},
        {0x12, 0x10, 0x02, 0x19012},
        {0x12, 0x10, 0x03, 0x11012},
        {0xFF, 0xFF, 0xFF, 0x1FFFFF},
        {0x80, 0xB6, 0x80, 0x3680},
        {0x00, 0x80, 0xC1, 0x8000},
        // Only the low eight bits of each part count, whatever the caller passes.
        {0x100 + 0x34, 0x200 + 0x92, 0x100 + 0x02, 0x11234},
        {-1, INT32_MIN, INT32_MAX, 0x1F00FF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.low << ", " << c.high << ", " << c.bank);
        EXPECT_EQ(global::LoRomToPc(c.low, c.high, c.bank), c.offset);
    }
}

TEST(global, DoorPositionCoversEverySlotOfEveryWall) {
    // (x, y) by slot, for directions 0 (top), 1 (bottom), 2 (left), 3 (right).
    using Point = std::pair<int32_t, int32_t>;
    // The same numbers as the table for the free function DoorPosition in door_test.cpp, so the
    // two functions must agree and a change to one needs the other changed too.
    const std::array<std::array<Point, 4>, 16> table = {{
        {{{112, 32}, {112, 216}, {16, 124}, {216, 124}}},
        {{{240, 32}, {240, 216}, {16, 248}, {216, 248}}},
        {{{368, 32}, {368, 216}, {16, 372}, {216, 372}}},
        {{{112, 56}, {112, 192}, {40, 124}, {192, 124}}},
        {{{240, 56}, {240, 192}, {40, 248}, {192, 248}}},
        {{{368, 56}, {368, 192}, {40, 372}, {192, 372}}},
        {{{112, 288}, {112, 472}, {272, 124}, {472, 124}}},
        {{{240, 288}, {240, 472}, {272, 248}, {472, 248}}},
        {{{368, 288}, {368, 472}, {272, 372}, {472, 372}}},
        {{{112, 312}, {112, 448}, {296, 124}, {448, 124}}},
        {{{240, 312}, {240, 448}, {296, 248}, {448, 248}}},
        {{{368, 312}, {368, 448}, {296, 372}, {448, 372}}},
        {{{112, 288}, {112, 472}, {272, 124}, {472, 124}}},
        {{{240, 288}, {240, 472}, {272, 248}, {472, 248}}},
        {{{368, 288}, {368, 472}, {272, 372}, {472, 372}}},
        {{{112, 312}, {112, 448}, {296, 124}, {448, 124}}},
    }};
    for (int32_t slot = 0; slot < 16; ++slot)
        for (int32_t direction = 0; direction < 4; ++direction)
            EXPECT_EQ(global::DoorPosition(direction, slot), table[size_t(slot)][size_t(direction)])
                << "direction " << direction << ", slot " << slot;
}

TEST(NameTables, RoomTagNames) {
    for (size_t i = 0; i < roomTagNames.size(); ++i)
        EXPECT_FALSE(roomTagNames[i].empty()) << "tag " << i;
    EXPECT_EQ(roomTagNames[0], "Nothing");
    EXPECT_EQ(roomTagNames[10], "Clear whole room to open");
    EXPECT_EQ(roomTagNames[30], "Crash");
    // Tags 30 and 31 share a name, so a name does not identify a tag; only the index does.
    EXPECT_EQ(roomTagNames[31], "Crash");
    EXPECT_EQ(roomTagNames[32], "Use Switch to bomb Wall");
    EXPECT_EQ(roomTagNames[56], "Agahnims room (NOT USED!)");
    EXPECT_EQ(roomTagNames[63], "kill boss again");
}

TEST(NameTables, SpriteNames) {
    // Sprites without a name go by their number; a sample across the table pins every row in place.
    for (const int number : {0x02, 0x2D, 0x70, 0x89, 0x94, 0x9C, 0xA3, 0xA4, 0xAB, 0xD7,
                             0xE2, 0xE5, 0xE6, 0xED, 0xEF, 0xF0, 0xF1, 0xF5, 0xFA, 0xFF}) {
        // Two digits and the terminating zero; the numbers stay within 0xFF, so nothing is cut
        // off.
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02X", number);
        EXPECT_EQ(spriteNames[size_t(number)], hex);
    }
    for (size_t i = 0; i < spriteNames.size(); ++i)
        EXPECT_FALSE(spriteNames[i].empty()) << "sprite " << i;
    EXPECT_EQ(spriteNames[0x00], "Raven");
    EXPECT_EQ(spriteNames[0x0C], "?HoveringRock?");
    EXPECT_EQ(spriteNames[0x3A], "Person?11,227");
    // The length is given because the name holds a control byte: 5 letters, the byte 0x06 and 6
    // letters make 12. The escape ends before the R, which is not a hex digit.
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
