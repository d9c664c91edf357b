#include "render/TileBlit.h"

#include <algorithm>
#include <atomic>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define KORVU_HAVE_VECTOR_KERNELS 1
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

void BatchPlain(const TileBlit* blits, size_t count, ptrdiff_t stride) {
    for (const TileBlit* blit = blits; blit != blits + count; ++blit) {
        const bool hFlip = (blit->flips & TileBlit::kHFlip) != 0;
        const bool vFlip = (blit->flips & TileBlit::kVFlip) != 0;
        for (int r = 0; r < kTilePixels; ++r) {
            const uint8_t* source = blit->pixels + (vFlip ? kLastTilePixel - r : r) * kTilePixels;
            uint32_t* row = blit->dst + r * stride;
            for (int c = 0; c < kTilePixels; ++c) {
                // Without a branch: which pixels are 0 follows no pattern a processor could predict.
                const uint8_t value = source[hFlip ? kLastTilePixel - c : c] & kPixelValueMask;
                const uint32_t drawn = uint32_t(value == 0) - 1u; // all ones where the value is not 0
                row[c] = (blit->palette8[value] & drawn) | (row[c] & ~drawn);
            }
        }
    }
}

#ifdef KORVU_HAVE_VECTOR_KERNELS
// Every stroke of painting redraws the whole room, half a million tile pixels, so this loop decides how
// fast painting feels. A row of eight values is widened to one lane per pixel, put in mirrored order for
// hFlip, and looked up in the eight palette colours with one lane permutation; the old row is loaded and
// kept in the lanes of value 0.
__attribute__((target("avx2"))) void BatchAvx2(const TileBlit* blits, size_t count, ptrdiff_t stride) {
    const __m256i valueMask = _mm256_set1_epi32(kPixelValueMask);
    const __m256i mirror = _mm256_setr_epi32(7, 6, 5, 4, 3, 2, 1, 0);
    const __m256i zero = _mm256_setzero_si256();
    for (const TileBlit* blit = blits; blit != blits + count; ++blit) {
        const __m256i colours = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(blit->palette8));
        const bool hFlip = (blit->flips & TileBlit::kHFlip) != 0;
        const bool vFlip = (blit->flips & TileBlit::kVFlip) != 0;
        for (int r = 0; r < kTilePixels; ++r) {
            const uint8_t* source = blit->pixels + (vFlip ? kLastTilePixel - r : r) * kTilePixels;
            __m256i values = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(source)));
            values = _mm256_and_si256(values, valueMask);
            if (hFlip) {
                values = _mm256_permutevar8x32_epi32(values, mirror);
            }
            const __m256i transparent = _mm256_cmpeq_epi32(values, zero);
            const __m256i drawn = _mm256_permutevar8x32_epi32(colours, values);
            auto* row = reinterpret_cast<__m256i*>(blit->dst + r * stride);
            _mm256_storeu_si256(row, _mm256_blendv_epi8(drawn, _mm256_loadu_si256(row), transparent));
        }
    }
}
#endif

TileBatchKernel KernelFor(TileKernel kernel) {
#ifdef KORVU_HAVE_VECTOR_KERNELS
    if (kernel == TileKernel::Avx2) {
        return BatchAvx2;
    }
#endif
    (void)kernel;
    return BatchPlain;
}

TileKernel BestKernel() {
    return TileKernelSupported(TileKernel::Avx2) ? TileKernel::Avx2 : TileKernel::Plain;
}

struct KernelChoice {
    std::atomic<TileKernel> kind;
    std::atomic<TileBatchKernel> function;
};

KernelChoice& Choice() {
    static KernelChoice choice{BestKernel(), KernelFor(BestKernel())};
    return choice;
}

} // namespace

bool TileKernelSupported(TileKernel kernel) {
#ifdef KORVU_HAVE_VECTOR_KERNELS
    __builtin_cpu_init();
    return kernel == TileKernel::Plain || __builtin_cpu_supports("avx2");
#else
    return kernel == TileKernel::Plain;
#endif
}

TileKernel SelectTileKernel(TileKernel kernel) {
    KernelChoice& choice = Choice();
    const TileKernel previous = choice.kind.load();
    if (TileKernelSupported(kernel)) {
        choice.kind.store(kernel);
        choice.function.store(KernelFor(kernel));
    }
    return previous;
}

TileBatchKernel ActiveTileKernel() {
    return Choice().function.load(std::memory_order_relaxed);
}

std::span<const Ttile8x8> SheetInSlot(const Tvornrom& romData, size_t slot) {
    if (slot >= kSheetSlots) {
        return {};
    }
    const int64_t sheet = romData.globals.sheetSlots[slot];
    const int64_t first = sheet * kTilesPerSheet;
    const int64_t tiles = int64_t(romData.tiles8.size());
    if (sheet >= offsets::kLoadedSheetCount || first >= tiles) {
        return {};
    }
    return {romData.tiles8.data() + first, size_t(std::min<int64_t>(kTilesPerSheet, tiles - first))};
}

void BlitTile8Clipped(const Canvas& canvas, const TColor32* palette8, const Ttile8x8& tile, bool hFlip,
                      bool vFlip, int x, int y) {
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

void BlitTile8(const Canvas& canvas, const TColor32* palette8, const Ttile8x8& tile, bool hFlip, bool vFlip,
               int x, int y) {
    if (TileInside(canvas, x, y)) {
        const TileBlit blit{canvas.Row(y) + x, tile.pixels.data(), palette8,
                            (hFlip ? TileBlit::kHFlip : 0) | (vFlip ? TileBlit::kVFlip : 0)};
        ActiveTileKernel()(&blit, 1, canvas.stride);
    } else {
        BlitTile8Clipped(canvas, palette8, tile, hFlip, vFlip, x, y);
    }
}

TilePainter::TilePainter(const Canvas& canvas, const Tvornrom& romData)
    : romData(romData), canvas(canvas), kernel(ActiveTileKernel()) {
    for (size_t slot = 0; slot < kSheetSlots; ++slot) {
        const std::span<const Ttile8x8> sheet = SheetInSlot(romData, slot);
        slotTiles[slot] = sheet.data();
        slotTileCount[slot] = int32_t(sheet.size());
    }
}

void TilePainter::Flush() {
    if (queued != 0) {
        kernel(queue.data(), queued, canvas.stride);
        queued = 0;
    }
}

void TilePainter::DoorAt(const Tdoor& door, int direction, int x, int y) {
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
