#pragma once
// A 16x16 tile: four tile words, top-left, top-right, bottom-left, bottom-right.
#include <array>
#include <cstdint>

namespace korvu {

class Ttile16x16 {
public:
    Ttile16x16() = default;
    Ttile16x16(int32_t topLeft, int32_t topRight, int32_t bottomLeft, int32_t bottomRight)
        : tileWords{topLeft, topRight, bottomLeft, bottomRight} {}

    std::array<int32_t, 4> tileWords{};  // 0-0xFFFF; word k covers x (k & 1) * 8, y (k >> 1) * 8
};

}  // namespace korvu
