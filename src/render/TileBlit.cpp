#include "render/TileBlit.h"

#include <algorithm>
#include <atomic>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define KORVU_HAVE_AVX2_KERNEL 1
#include <immintrin.h>
#endif

namespace korvu {

namespace {

constexpr int kLastTilePixel = kTilePixels - 1;
constexpr uint8_t kPixelValueMask = kPaletteColours - 1; // pixel values are 3 bits

// Door graphics: twelve words, shaped by the wall they stand on.
constexpr int kDoorAcrossColumns = 4; // top and bottom walls: 4 columns by 3 rows (32x24 pixels)
constexpr int kDoorAcrossRows = 3;
constexpr int kDoorAlongColumns = 3; // left and right walls: 3 columns by 4 rows (24x32 pixels)
constexpr int kDoorAlongRows = 4;
constexpr int kTopWall = 0;
constexpr int kBottomWall = 1;

// Draws a tile that lies wholly inside the bitmap; dst is its top-left pixel.
using InsideKernel = void (*)(uint32_t* dst, ptrdiff_t stride, const uint8_t* src, const TColor32* palette8,
                              bool hFlip, bool vFlip);

void BlitInsideScalar(uint32_t* dst, ptrdiff_t stride, const uint8_t* src, const TColor32* palette8,
                      bool hFlip, bool vFlip) {
    for (int r = 0; r < kTilePixels; ++r) {
        const uint8_t* source = src + (vFlip ? kLastTilePixel - r : r) * kTilePixels;
        uint32_t* row = dst + r * stride;
        for (int c = 0; c < kTilePixels; ++c) {
            const uint8_t value = source[hFlip ? kLastTilePixel - c : c] & kPixelValueMask;
            if (value != 0) {
                row[c] = palette8[value];
            }
        }
    }
}

#ifdef KORVU_HAVE_AVX2_KERNEL
// A row of eight pixels is one vector: the eight values widened to lanes, mirrored by a lane permutation
// for hFlip, looked up in the eight palette colours by a second permutation, and stored over the old row
// wherever the value is not 0. A full room redraw draws half a million tile pixels, so this is the loop
// that decides how fast painting feels.
__attribute__((target("avx2"))) void BlitInsideAvx2(uint32_t* dst, ptrdiff_t stride, const uint8_t* src,
                                                    const TColor32* palette8, bool hFlip, bool vFlip) {
    const __m256i colours = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(palette8));
    const __m256i valueMask = _mm256_set1_epi32(kPixelValueMask);
    const __m256i mirror = _mm256_setr_epi32(7, 6, 5, 4, 3, 2, 1, 0);
    const __m256i zero = _mm256_setzero_si256();
    for (int r = 0; r < kTilePixels; ++r) {
        const uint8_t* source = src + (vFlip ? kLastTilePixel - r : r) * kTilePixels;
        __m256i values = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(source)));
        values = _mm256_and_si256(values, valueMask);
        if (hFlip) {
            values = _mm256_permutevar8x32_epi32(values, mirror);
        }
        const __m256i transparent = _mm256_cmpeq_epi32(values, zero);
        const __m256i drawn = _mm256_permutevar8x32_epi32(colours, values);
        auto* row = reinterpret_cast<__m256i*>(dst + r * stride);
        _mm256_storeu_si256(row, _mm256_blendv_epi8(drawn, _mm256_loadu_si256(row), transparent));
    }
}
#endif

bool HasVectorKernel() {
#ifdef KORVU_HAVE_AVX2_KERNEL
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
#else
    return false;
#endif
}

InsideKernel KernelFor(TileKernel kernel) {
#ifdef KORVU_HAVE_AVX2_KERNEL
    if (kernel == TileKernel::Vector && HasVectorKernel()) {
        return BlitInsideAvx2;
    }
#endif
    (void)kernel;
    return BlitInsideScalar;
}

std::atomic<InsideKernel>& CurrentKernel() {
    static std::atomic<InsideKernel> kernel{KernelFor(TileKernel::Vector)};
    return kernel;
}

InsideKernel Kernel() {
    return CurrentKernel().load(std::memory_order_relaxed);
}

// A tile that crosses an edge: only the part inside the bitmap is drawn, row by row.
void BlitClipped(const Canvas& canvas, const TColor32* palette8, const Ttile8x8& tile, bool hFlip, bool vFlip,
                 int x, int y) {
    const int64_t firstColumn = std::max<int64_t>(0, -int64_t(x));
    const int64_t endColumn = std::min<int64_t>(kTilePixels, int64_t(canvas.width) - x);
    const int64_t firstRow = std::max<int64_t>(0, -int64_t(y));
    const int64_t endRow = std::min<int64_t>(kTilePixels, int64_t(canvas.height) - y);
    for (int64_t r = firstRow; r < endRow; ++r) {
        const uint8_t* source = tile.pixels.data() + (vFlip ? kLastTilePixel - r : r) * kTilePixels;
        uint32_t* row = canvas.Row(int(y + r));
        for (int64_t c = firstColumn; c < endColumn; ++c) {
            const uint8_t value = source[hFlip ? kLastTilePixel - c : c] & kPixelValueMask;
            if (value != 0) {
                row[x + c] = palette8[value];
            }
        }
    }
}

} // namespace

TileKernel SelectTileKernel(TileKernel kernel) {
    const InsideKernel previous = CurrentKernel().exchange(KernelFor(kernel));
    return previous == BlitInsideScalar ? TileKernel::Plain : TileKernel::Vector;
}

void BlitTile8(const Canvas& canvas, const TColor32* palette8, const Ttile8x8& tile, bool hFlip, bool vFlip,
               int x, int y) {
    if (x >= 0 && y >= 0 && x <= canvas.width - kTilePixels && y <= canvas.height - kTilePixels) {
        Kernel()(canvas.Row(y) + x, canvas.stride, tile.pixels.data(), palette8, hFlip, vFlip);
    } else {
        BlitClipped(canvas, palette8, tile, hFlip, vFlip, x, y);
    }
}

void TilePainter::DoorAt(const Tdoor& door, int direction, int x, int y) const {
    const bool across = direction == kTopWall || direction == kBottomWall;
    const int columns = across ? kDoorAcrossColumns : kDoorAlongColumns;
    const int rows = across ? kDoorAcrossRows : kDoorAlongRows;
    for (int i = 0; i < columns; ++i) {
        for (int j = 0; j < rows; ++j) {
            TileWordAt(uint32_t(door.TileWord(i * rows + j + 1)), x + kTilePixels * i, y + kTilePixels * j);
        }
    }
}

} // namespace korvu
