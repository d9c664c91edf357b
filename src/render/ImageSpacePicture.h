#pragma once
// The picture of an image's space (View > Image Space): one pixel per 64 bytes, 256 pixels a row (16 KiB of
// the image), each pixel coloured by the table lying in its bytes, free space in a colour of its own, the
// game's own bytes (no table the editor reads) dark, and bytes where tables overlap red.
#include "gamedata/ImageSpace.h"

#include <QImage>
#include <QPoint>

#include <cstdint>

namespace korvu {

inline constexpr int32_t kSpaceBytesPerPixel = 64;
inline constexpr int32_t kSpacePictureWidth = 256; // pixels a row

// The colours of the picture (0xAARRGGBB), for the legend and the tests.
inline constexpr uint32_t kSpaceGameBytes = 0xFF202020; // no table the editor reads
inline constexpr uint32_t kSpaceFree = 0xFF40E040;      // free space of any kind
inline constexpr uint32_t kSpaceOverlap = 0xFFFF2020;   // two tables share bytes here
// The colour of a kind of table ("room header", "graphics sheet", ...).
uint32_t SpaceTableColour(const std::string& table);

QImage DrawImageSpace(const ImageSpace& space);
// The first byte of the pixel at `point` of the picture, or -1 outside the image.
int32_t SpaceOffsetAt(const ImageSpace& space, QPoint point);

} // namespace korvu
