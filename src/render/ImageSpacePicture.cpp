/*
 * Lays the tables, free spans and overlaps of an ImageSpace out as a bitmap, and turns a point of
 * that bitmap back into a byte offset. DrawImageSpace fills a flat colour array in layers, where a
 * later layer hides an earlier one, and then copies it row by row into the QImage. SpaceOffsetAt
 * uses the same pixel layout, so the two must change together.
 */
#include "render/ImageSpacePicture.h"

#include <array>
#include <string_view>
#include <utility>

namespace korvu {

namespace {

// One colour per kind of table: the room tables warm, graphics and tiles cool, the rest in between.
constexpr std::array<std::pair<std::string_view, uint32_t>, 18> kTableColours = {{
    {"room header", 0xFFE0A030},
    {"room object data", 0xFFE06030},
    {"room sprite data", 0xFFE03090},
    {"pits-hurt list", 0xFFC0C040},
    {"room layouts", 0xFF906030},
    {"room header pointers", 0xFFB08050},
    {"room object pointers", 0xFFB07050},
    {"room sprite pointers", 0xFFB05080},
    {"telepathic messages", 0xFFA0A0A0},
    {"graphics sheet", 0xFF3070E0},
    {"graphics sheet pointers", 0xFF5080C0},
    {"16x16 tiles", 0xFF30A0C0},
    {"32x32 definitions", 0xFF30C0A0},
    {"dungeon palette", 0xFFA050E0},
    {"dungeon palette pointers", 0xFF8060C0},
    {"palette set", 0xFFC070E0},
    {"door graphic", 0xFF70B070},
    {"door tables", 0xFF509050},
}};
constexpr uint32_t kOtherTable = 0xFFC0C0C0; // pointers and any table not listed

} // namespace

// The name must match an entry exactly, case included; any other name gets the grey of
// kOtherTable.
uint32_t SpaceTableColour(const std::string& table) {
    for (const auto& [name, colour] : kTableColours) {
        if (name == table) {
            return colour;
        }
    }
    return kOtherTable;
}

QImage DrawImageSpace(const ImageSpace& space) {
    // Both divisions round up: 100 bytes make 2 pixels, which still take one full row. The pixels
    // past the image's end keep kSpaceGameBytes. An empty image gets one row too, so the picture
    // is never of zero height.
    const int32_t pixels = (space.imageSize + kSpaceBytesPerPixel - 1) / kSpaceBytesPerPixel;
    const int32_t rows = std::max((pixels + kSpacePictureWidth - 1) / kSpacePictureWidth, 1);
    std::vector<uint32_t> colours(size_t(rows) * kSpacePictureWidth, kSpaceGameBytes);
    const auto paint = [&](int32_t start, int32_t end, uint32_t colour) {
        start = std::max(start, 0);
        end = std::min(end, space.imageSize);
        // `end` is exclusive, and a partly covered pixel is coloured whole: bytes 60 to 70 colour
        // pixels 0 and 1. Without `start < end` an empty span at 0 would colour pixel 0, as -1 /
        // 64 is 0.
        for (int32_t pixel = start / kSpaceBytesPerPixel;
             start < end && pixel <= (end - 1) / kSpaceBytesPerPixel; ++pixel) {
            colours[size_t(pixel)] = colour;
        }
    };
    for (const FreeSpan& span : space.free) {
        paint(span.start, span.end, kSpaceFree);
    }
    for (const SpaceSpan& span : space.spans) {
        paint(span.start, span.end, SpaceTableColour(span.table));
    }
    for (const SpaceOverlap& overlap : space.overlaps) {
        paint(overlap.start, overlap.end, kSpaceOverlap);
    }
    QImage picture(kSpacePictureWidth, rows, QImage::Format_RGB32);
    for (int32_t y = 0; y < rows; ++y) {
        auto* line = reinterpret_cast<uint32_t*>(picture.scanLine(y));
        std::copy_n(colours.begin() + ptrdiff_t(y) * kSpacePictureWidth, kSpacePictureWidth, line);
    }
    return picture;
}

int32_t SpaceOffsetAt(const ImageSpace& space, QPoint point) {
    if (point.x() < 0 || point.x() >= kSpacePictureWidth || point.y() < 0) {
        return -1;
    }
    // Worked out in 64 bits, so a large y cannot overflow before the size check; point (3, 1)
    // gives (256 + 3) * 64 = 16576.
    const int64_t offset = (int64_t(point.y()) * kSpacePictureWidth + point.x()) * kSpaceBytesPerPixel;
    return offset < space.imageSize ? int32_t(offset) : -1;
}

} // namespace korvu
