// Decoding of 3-bit planar 8x8 tiles.
#include "gamedata/Tile8x8.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace korvu {
namespace {

// Checks how 3-bit planar bytes become 64 pixel values. Each case lists the bytes and pixels that
// aren't zero; the test expands both lists to full arrays and compares every pixel, so a bit that
// lands in the wrong place fails too. Row y has plane 0 in byte 2y, plane 1 in byte 2y + 1 and
// plane 2 in byte 16 + y.
struct PlanarCase {
    const char* name;
    std::vector<std::pair<int, uint8_t>> bytes;  // planar bytes set, the rest 0
    std::vector<std::pair<int, uint8_t>> pixels; // (y * 8 + x, value) expected; every other pixel is 0
};

TEST(Tile8x8, DecodesBitPlanes) {
    // In the last case 0x10 is bit 4, which is column 7 - 4 = 3, and bytes 6, 7 and 19 are the
    // planes of row 3, so pixel 27 is 1 + 2 + 4 = 7.
    const std::vector<PlanarCase> cases = {
        {"all zero", {}, {}},
        {"plane 0 bit 7 is the leftmost pixel", {{0, 0x80}}, {{0, 1}}},
        {"plane 1 bit 0 is the rightmost pixel", {{1, 0x01}}, {{7, 2}}},
        {"plane 2 of row 0 is byte 16",
         {{16, 0xFF}},
         {{0, 4}, {1, 4}, {2, 4}, {3, 4}, {4, 4}, {5, 4}, {6, 4}, {7, 4}}},
        {"row 7: plane 0 byte 14, plane 2 byte 23", {{14, 0x80}, {23, 0x80}}, {{56, 5}}},
        {"planes combine in one pixel", {{6, 0x10}, {7, 0x10}, {19, 0x10}}, {{3 * 8 + 3, 7}}},
    };
    for (const PlanarCase& c : cases) {
        std::array<uint8_t, kTile8x8Bytes> planar{};
        for (const auto& [index, value] : c.bytes) {
            planar[size_t(index)] = value;
        }
        std::array<uint8_t, 64> expected{};
        for (const auto& [index, value] : c.pixels) {
            expected[size_t(index)] = value;
        }
        EXPECT_EQ(Ttile8x8(planar).pixels, expected) << c.name;
    }
}

TEST(Tile8x8, AllOnesDecodeToSeven) {
    std::array<uint8_t, kTile8x8Bytes> planar;
    planar.fill(0xFF);
    for (const uint8_t pixel : Ttile8x8(planar).pixels) {
        EXPECT_EQ(pixel, 7);
    }
}

} // namespace
} // namespace korvu
