// SNES colour words and the 32-bit pixels drawing stores, both ways.
#include "rom/SnesColour.h"

#include <gtest/gtest.h>

#include <climits>

namespace korvu {
namespace {

TEST(SnesColour, ColourZeroIsTransparent) {
    EXPECT_EQ(TransparentColour(), 0u);
}

TEST(SnesColour, Rgb888ToSnes555) {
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
        EXPECT_EQ(Rgb888ToSnes555(c.red, c.green, c.blue), c.snes);
    }
}

TEST(SnesColour, Snes555ToColor32) {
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
        EXPECT_EQ(Snes555ToColor32(c.snes), c.colour);
    }
}

} // namespace
} // namespace korvu
