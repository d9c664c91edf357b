#include "gamedata/Tile8x8.h"

namespace korvu {

namespace {
constexpr int32_t kRows = 8;
constexpr int32_t kPlane2Start = 16; // plane 2 of row y is byte 16 + y; planes 0 and 1 interleave before it
} // namespace

Ttile8x8::Ttile8x8(std::span<const uint8_t, kTile8x8Bytes> planar) {
    for (int32_t y = 0; y < kRows; ++y) {
        const uint8_t plane0 = planar[size_t(2 * y)];
        const uint8_t plane1 = planar[size_t(2 * y + 1)];
        const uint8_t plane2 = planar[size_t(kPlane2Start + y)];
        // Bit 7 of each plane byte is the leftmost pixel, so bit b lands in column 7 - b.
        for (int32_t bit = 0; bit < 8; ++bit) {
            const int32_t value =
                ((plane0 >> bit) & 1) | (((plane1 >> bit) & 1) << 1) | (((plane2 >> bit) & 1) << 2);
            pixels[size_t(y * 8 + (7 - bit))] = uint8_t(value);
        }
    }
}

} // namespace korvu
