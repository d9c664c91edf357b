#include "render/TileDraw.h"

#include "render/Canvas.h"

#include <cstring>

namespace korvu {

namespace {

constexpr uint32_t kOpaqueAlpha = 0xFF000000; // the alpha byte of a colour shown opaque

// Copies `count` pixels with the alpha byte set. A plain loop the compiler vectorises: copies compiled
// for wider vectors (AVX2, AVX-512) showed no gain in the paint-event benchmark, where this copy runs.
void CopyOpaque(const uint32_t* source, uint32_t* target, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        target[i] = source[i] | kOpaqueAlpha;
    }
}

} // namespace

QImage NewBitmap(int width, int height) {
    QImage bitmap(width, height, QImage::Format_ARGB32);
    // The background is all bits 0, so the plain memset does (QImage::fill stores pixel by pixel).
    static_assert(kBackgroundColour == 0);
    if (!bitmap.isNull()) {
        std::memset(bitmap.bits(), 0, size_t(bitmap.sizeInBytes()));
    }
    return bitmap;
}

// Qt takes the top byte of a Format_RGB32 pixel to be 0xFF, but some of its paths copy it as it is; the
// drawers leave it 0 in the background, the grid and the frames. So the shown copy gets the colour part of
// every pixel unchanged and the alpha byte set: nothing is blended, premultiplied or lost.
QImage Opaque(const QImage& bitmap) {
    if (bitmap.isNull()) {
        return {};
    }
    if (bitmap.format() != QImage::Format_ARGB32 && bitmap.format() != QImage::Format_RGB32) {
        return bitmap.convertToFormat(QImage::Format_RGB32);
    }
    QImage shown(bitmap.size(), QImage::Format_RGB32);
    if (shown.isNull()) {
        return {};
    }
    // The sizes and rows are read once: QImage's accessors are calls into Qt that the compiler cannot
    // hoist out of the loop, and once per pixel they cost more than the copy itself.
    const int width = bitmap.width();
    const int height = bitmap.height();
    const uchar* sourceRows = bitmap.constBits();
    uchar* targetRows = shown.bits();
    const qsizetype sourceStride = bitmap.bytesPerLine();
    const qsizetype targetStride = shown.bytesPerLine();
    const size_t rowBytes = size_t(width) * sizeof(uint32_t);
    if (sourceStride == targetStride && size_t(sourceStride) == rowBytes) {
        CopyOpaque(reinterpret_cast<const uint32_t*>(sourceRows), reinterpret_cast<uint32_t*>(targetRows),
                   size_t(width) * size_t(height));
        return shown;
    }
    for (int y = 0; y < height; ++y) {
        CopyOpaque(reinterpret_cast<const uint32_t*>(sourceRows + y * sourceStride),
                   reinterpret_cast<uint32_t*>(targetRows + y * targetStride), size_t(width));
    }
    return shown;
}

bool CopyOpaque(const QImage& bitmap, QImage& shown, const QRect& area) {
    const bool formats =
        (bitmap.format() == QImage::Format_ARGB32 || bitmap.format() == QImage::Format_RGB32) &&
        shown.format() == QImage::Format_RGB32;
    if (!formats || bitmap.size() != shown.size()) {
        return false;
    }
    const QRect inside = area.intersected(bitmap.rect());
    if (inside.isEmpty()) {
        return true;
    }
    const uchar* sourceRows = bitmap.constBits();
    uchar* targetRows = shown.bits();
    const qsizetype sourceStride = bitmap.bytesPerLine();
    const qsizetype targetStride = shown.bytesPerLine();
    const qsizetype left = qsizetype(inside.left()) * qsizetype(sizeof(uint32_t));
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        CopyOpaque(reinterpret_cast<const uint32_t*>(sourceRows + y * sourceStride + left),
                   reinterpret_cast<uint32_t*>(targetRows + y * targetStride + left), size_t(inside.width()));
    }
    return true;
}

} // namespace korvu
