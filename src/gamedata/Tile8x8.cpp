#include "gamedata/Tile8x8.h"

#include "rom/FuzzInstrumentation.h"

#include <array>
#include <bit>
#include <cstring>

namespace korvu {

namespace {

constexpr int32_t kRows = 8;
constexpr int32_t kPlane2Start = 16; // plane 2 of row y is byte 16 + y; planes 0 and 1 interleave before it

// A plane byte spread over a row of eight pixel bytes: bit 7 (the leftmost pixel) to byte 0 of the
// little-endian word, bit 0 to byte 7, each as the plane's value (1, 2 or 4) or 0. One table per plane,
// so that a row is three look-ups and two ors: opening decodes 2816 tiles, and bit by bit that was a large
// part of it.
constexpr std::array<uint64_t, 256> MakeSpread(uint32_t plane) {
    std::array<uint64_t, 256> spread{};
    for (uint32_t byte = 0; byte < 256; ++byte) {
        for (uint32_t bit = 0; bit < 8; ++bit) {
            spread[byte] |= uint64_t((byte >> bit) & 1) << (8 * (7 - bit) + plane);
        }
    }
    return spread;
}

constexpr std::array<uint64_t, 256> kSpread0 = MakeSpread(0);
constexpr std::array<uint64_t, 256> kSpread1 = MakeSpread(1);
constexpr std::array<uint64_t, 256> kSpread2 = MakeSpread(2);

} // namespace

KORVU_NO_COVERAGE Ttile8x8::Ttile8x8(std::span<const uint8_t, kTile8x8Bytes> planar) {
    for (int32_t y = 0; y < kRows; ++y) {
        const uint64_t row = kSpread0[planar[size_t(2 * y)]] | kSpread1[planar[size_t(2 * y + 1)]] |
                             kSpread2[planar[size_t(kPlane2Start + y)]];
        if constexpr (std::endian::native == std::endian::little) {
            // Byte x of the word is pixel x: the row is stored whole.
            std::memcpy(&pixels[size_t(y * 8)], &row, sizeof row);
        } else {
            for (int32_t x = 0; x < 8; ++x) {
                pixels[size_t(y * 8 + x)] = uint8_t(row >> (8 * x));
            }
        }
    }
}

} // namespace korvu
