#pragma once
// The picture of a room that differs between two images: image A's room view on the left, B's on the
// right, 8 pixels apart, with each 16x16 quadrant whose shown tile differs outlined on both (magenta for
// BG1, yellow for BG2).
#include "gamedata/ImageDiff.h"

#include <QImage>

namespace korvu {

inline constexpr int32_t kDiffPictureGap = 8;
inline constexpr QRgb kDiffOutlineBG1 = 0xFFFF00FF;
inline constexpr QRgb kDiffOutlineBG2 = 0xFFFFFF00;

QImage DiffPicture(const QImage& viewA, const QImage& viewB, const RoomDiff& diff);

} // namespace korvu
