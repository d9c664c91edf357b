#include "render/Canvas.h"

#include <algorithm>
#include <cstring>

namespace korvu {

namespace {

constexpr int kBytesPerPixel = 4;

bool IsPixelFormat32(QImage::Format format) {
    return format == QImage::Format_ARGB32 || format == QImage::Format_RGB32 ||
           format == QImage::Format_ARGB32_Premultiplied;
}

} // namespace

Canvas Canvas::Of(QImage& bitmap) {
    Canvas canvas;
    if (bitmap.isNull() || !IsPixelFormat32(bitmap.format())) {
        return canvas;
    }
    canvas.pixels = reinterpret_cast<uint32_t*>(bitmap.bits());
    canvas.width = bitmap.width();
    canvas.height = bitmap.height();
    canvas.stride = ptrdiff_t(bitmap.bytesPerLine() / kBytesPerPixel);
    return canvas;
}

void Canvas::HorizontalLine(int x, int y, int length, TColor32 colour) const {
    if (y < 0 || y >= height || length <= 0) {
        return;
    }
    const int64_t first = std::max<int64_t>(x, 0);
    const int64_t end = std::min<int64_t>(int64_t(x) + length, width);
    if (first >= end) {
        return;
    }
    // A colour of four equal bytes (the background) is a memset, which the C library does
    // with the processor's fast string stores: more than twice as fast as a loop over pixels.
    const uint32_t lowByte = colour & 0xFFu;
    if (colour == lowByte * 0x01010101u) {
        std::memset(Row(y) + first, int(lowByte), size_t(end - first) * sizeof(uint32_t));
    } else {
        std::fill(Row(y) + first, Row(y) + end, colour);
    }
}

void Canvas::VerticalLine(int x, int y, int length, TColor32 colour) const {
    if (x < 0 || x >= width || length <= 0) {
        return;
    }
    const int64_t first = std::max<int64_t>(y, 0);
    const int64_t end = std::min<int64_t>(int64_t(y) + length, height);
    for (int64_t row = first; row < end; ++row) {
        Row(int(row))[x] = colour;
    }
}

void Canvas::Fill(int x, int y, int fillWidth, int fillHeight, TColor32 colour) const {
    const int64_t firstRow = std::max<int64_t>(y, 0);
    const int64_t endRow = std::min<int64_t>(int64_t(y) + fillHeight, height);
    for (int64_t row = firstRow; row < endRow; ++row) {
        HorizontalLine(x, int(row), fillWidth, colour);
    }
}

void Canvas::MarkerFrame(int x, int y, TColor32 colour) const {
    // The four sides of 16 pixels each; all of one colour, so the order of the stores does not matter.
    const int side = kMarkerFrameSide - 1;
    HorizontalLine(x, y, side, colour);
    VerticalLine(x, y, side, colour);
    HorizontalLine(x, y + side, side, colour);
    VerticalLine(x + side, y, side, colour);
}

void Canvas::Grid(int step) const {
    if (step <= 0) {
        return;
    }
    // Row by row, not line by line: a vertical line steps through memory a whole row at a time, and 32
    // such passes over a 512x512 bitmap miss the cache on every pixel. All lines have one colour, so the
    // order of the stores does not show.
    for (int y = 0; y < height; ++y) {
        if (y % step == 0) {
            HorizontalLine(0, y, width, kGridColour);
            continue;
        }
        uint32_t* row = Row(y);
        for (int x = 0; x < width; x += step) {
            row[x] = kGridColour;
        }
    }
}

} // namespace korvu
