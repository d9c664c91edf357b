#pragma once
// The picture of a room that differs between two images: image A's room view on the left, B's on the
// right, 8 pixels apart, with each 16x16 quadrant whose shown tile differs outlined on both (magenta for
// BG1, yellow for BG2), and each object, door and sprite that differs outlined where it stands on each
// side (green): moved, it shows where it was and where it went; present on one side only, on that side.
#include "gamedata/ImageDiff.h"
#include "gamedata/RoomData.h"
#include "render/RoomItems.h"

#include <QImage>

#include <vector>

namespace korvu {

inline constexpr int32_t kDiffPictureGap = 8;
inline constexpr QRgb kDiffOutlineBG1 = 0xFFFF00FF;
inline constexpr QRgb kDiffOutlineBG2 = 0xFFFFFF00;
inline constexpr QRgb kDiffOutlineItem = 0xFF00FF00;

// The entries of the object lists, the door list and the sprite list whose stored values differ between
// the two records (objects: position and type; doors: the word; sprites: the entry), or that one record
// has and the other lacks, in the order the lists are stored.
std::vector<RoomItemRef> ChangedItems(const Troom& a, const Troom& b);

// `viewA` and `viewB` are the room as `roomA` and `roomB` show it.
QImage DiffPicture(const QImage& viewA, const QImage& viewB, const RoomDiff& diff, const Troom& roomA,
                   const Troom& roomB);

} // namespace korvu
