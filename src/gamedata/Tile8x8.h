#pragma once
// One decoded 8x8 tile of 3-bit pixels, decoded once at load so drawing reads a pixel with one index.
#include <array>
#include <cstdint>
#include <span>

namespace korvu {

inline constexpr int32_t kTile8x8Bytes = 24;  // 3 bit planes x 8 rows of planar data

class Ttile8x8 {
public:
    Ttile8x8() = default;
    // Decodes 3-bit planar data: bytes 2y and 2y+1 are planes 0 and 1 of row y, byte 16+y is plane 2;
    // bit 7 of each plane byte is the leftmost pixel.
    explicit Ttile8x8(std::span<const uint8_t, kTile8x8Bytes> planar);

    std::array<uint8_t, 64> pixels{};  // 0-7, pixel (x, y) at y * 8 + x; 0 is transparent
};

}  // namespace korvu
