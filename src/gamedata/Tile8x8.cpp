#include "gamedata/Tile8x8.h"

#include <array>

namespace korvu {

namespace {

constexpr int32_t kRows = 8;
constexpr int32_t kPlane2Start = 16; // plane 2 of row y is byte 16 + y; planes 0 and 1 interleave before it

// A plane byte spread over a row of eight pixel bytes: bit 7 (the leftmost pixel) to byte 0 of the
// little-endian word, bit 0 to byte 7, each as 0 or 1. A row is then three look-ups, two shifts and two
// ors: opening decodes 2816 tiles, and bit by bit that was a large part of it.
constexpr std::array<uint64_t, 256> MakeSpread() {
    std::array<uint64_t, 256> spread{};
    for (uint32_t byte = 0; byte < 256; ++byte) {
        for (uint32_t bit = 0; bit < 8; ++bit) {
            spread[byte] |= uint64_t((byte >> bit) & 1) << (8 * (7 - bit));
        }
    }
    return spread;
}

constexpr std::array<uint64_t, 256> kSpread = MakeSpread();

} // namespace

Ttile8x8::Ttile8x8(std::span<const uint8_t, kTile8x8Bytes> planar) {
    for (int32_t y = 0; y < kRows; ++y) {
        const uint64_t row = kSpread[planar[size_t(2 * y)]] | kSpread[planar[size_t(2 * y + 1)]] << 1 |
                             kSpread[planar[size_t(kPlane2Start + y)]] << 2;
        for (int32_t x = 0; x < 8; ++x) {
            pixels[size_t(y * 8 + x)] = uint8_t(row >> (8 * x));
        }
    }
}

} // namespace korvu
