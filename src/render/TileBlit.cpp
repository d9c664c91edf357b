#include "render/TileBlit.h"

#include "rom/FuzzInstrumentation.h"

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

// Opaque tiles store the background as all bits 0, which the loops below take for granted.
static_assert(kBackgroundColour == 0);

// One tile, pixel by pixel; `flips` may ask for kOpaque.
void PlainTile(uint32_t* dst, const uint8_t* pixels, const TColor32* palette8, uint32_t flips,
               ptrdiff_t stride) {
    const bool hFlip = (flips & TileBlit::kHFlip) != 0;
    const bool vFlip = (flips & TileBlit::kVFlip) != 0;
    const uint32_t kept = (flips & TileBlit::kOpaque) != 0 ? 0u : ~0u; // of the old pixel
    for (int r = 0; r < kTilePixels; ++r) {
        const uint8_t* source = pixels + (vFlip ? kLastTilePixel - r : r) * kTilePixels;
        uint32_t* row = dst + r * stride;
        for (int c = 0; c < kTilePixels; ++c) {
            // Without a branch: which pixels are 0 follows no pattern a processor could predict.
            const uint8_t value = source[hFlip ? kLastTilePixel - c : c] & kPixelValueMask;
            const uint32_t drawn = uint32_t(value == 0) - 1u; // all ones where the value is not 0
            row[c] = (palette8[value] & drawn) | (row[c] & ~drawn & kept);
        }
    }
}

void BatchPlain(const TileBlit* blits, size_t count, ptrdiff_t stride) {
    for (const TileBlit* blit = blits; blit != blits + count; ++blit) {
        PlainTile(blit->dst, blit->pixels, blit->palette8, blit->flips, stride);
        if (blit->overPixels != nullptr) {
            PlainTile(blit->dst, blit->overPixels, blit->overPalette8, blit->overFlips & ~TileBlit::kOpaque,
                      stride);
        }
    }
}

#ifdef KORVU_HAVE_VECTOR_KERNELS
// Lane orders of a row of eight values: as stored, and mirrored for a horizontal flip.
static_assert(TileBlit::kHFlip == 1); // indexes kRowOrder
alignas(32) constexpr int32_t kRowOrder[2][kTilePixels] = {{0, 1, 2, 3, 4, 5, 6, 7},
                                                           {7, 6, 5, 4, 3, 2, 1, 0}};

// A room redraw is some ten thousand tiles, so these loops decide how fast painting feels. A row of eight
// values is widened to one lane per pixel, put in the tile's lane order, and looked up in the eight palette
// colours with one lane permutation; lanes of value 0 keep the old row (loaded) or get the background. The
// flips are taken once per tile, as a lane order and a row step, so no row waits on a branch: which tiles
// are flipped follows no pattern a processor could predict.
struct Avx2Rows {
    const uint8_t* source; // the row drawn next
    ptrdiff_t step;        // to the next row drawn: up the tile when it is flipped vertically
    __m256i order;
    __m256i colours;
};

__attribute__((target("avx2"), always_inline)) inline Avx2Rows
RowsOf(const uint8_t* pixels, const TColor32* palette8, uint32_t flips) {
    const bool vFlip = (flips & TileBlit::kVFlip) != 0;
    return {pixels + (vFlip ? kLastTilePixel * kTilePixels : 0), vFlip ? -kTilePixels : kTilePixels,
            _mm256_load_si256(reinterpret_cast<const __m256i*>(kRowOrder[flips & TileBlit::kHFlip])),
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(palette8))};
}

// The next row's colours, and in `transparent` the lanes of value 0.
__attribute__((target("avx2"), always_inline)) inline __m256i NextRow(Avx2Rows& rows, __m256i& transparent) {
    const __m256i valueMask = _mm256_set1_epi32(kPixelValueMask);
    __m256i values = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(rows.source)));
    values = _mm256_permutevar8x32_epi32(_mm256_and_si256(values, valueMask), rows.order);
    rows.source += rows.step;
    transparent = _mm256_cmpeq_epi32(values, _mm256_setzero_si256());
    return _mm256_permutevar8x32_epi32(rows.colours, values);
}

KORVU_NO_COVERAGE __attribute__((target("avx2"))) void BatchAvx2(const TileBlit* blits, size_t count,
                                                                 ptrdiff_t stride) {
    for (const TileBlit* blit = blits; blit != blits + count; ++blit) {
        Avx2Rows rows = RowsOf(blit->pixels, blit->palette8, blit->flips);
        uint32_t* target = blit->dst;
        __m256i transparent = _mm256_setzero_si256();
        // Which of the three loops runs is the same for every tile of a layer, so this branch is foreseen.
        if ((blit->flips & TileBlit::kOpaque) != 0 && blit->overPixels != nullptr) {
            Avx2Rows over = RowsOf(blit->overPixels, blit->overPalette8, blit->overFlips);
            __m256i overTransparent = _mm256_setzero_si256();
#pragma GCC unroll 8
            for (int r = 0; r < kTilePixels; ++r) {
                const __m256i underDrawn = NextRow(rows, transparent);
                const __m256i under = _mm256_andnot_si256(transparent, underDrawn);
                const __m256i drawn = NextRow(over, overTransparent);
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(target),
                                    _mm256_blendv_epi8(drawn, under, overTransparent));
                target += stride;
            }
            continue;
        }
        if ((blit->flips & TileBlit::kOpaque) != 0) {
#pragma GCC unroll 8
            for (int r = 0; r < kTilePixels; ++r) {
                const __m256i drawn = NextRow(rows, transparent);
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(target),
                                    _mm256_andnot_si256(transparent, drawn));
                target += stride;
            }
        } else {
#pragma GCC unroll 8
            for (int r = 0; r < kTilePixels; ++r) {
                const __m256i drawn = NextRow(rows, transparent);
                auto* row = reinterpret_cast<__m256i*>(target);
                _mm256_storeu_si256(row, _mm256_blendv_epi8(drawn, _mm256_loadu_si256(row), transparent));
                target += stride;
            }
        }
        if (blit->overPixels != nullptr) { // over a tile that keeps what was there: a second pass
            const TileBlit second = TileBlit::One(blit->dst, blit->overPixels, blit->overPalette8,
                                                  blit->overFlips & ~TileBlit::kOpaque);
            BatchAvx2(&second, 1, stride);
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

std::span<const Ttile8x8> SheetInSlot(const GameData& data, const RoomGraphics& graphics, size_t slot) {
    if (slot >= kSheetSlots) {
        return {};
    }
    const int64_t sheet = graphics.sheetSlots[slot];
    const int64_t first = sheet * kTilesPerSheet;
    const int64_t tiles = int64_t(data.tiles8.size());
    if (sheet >= offsets::kLoadedSheetCount || first >= tiles) {
        return {};
    }
    return {data.tiles8.data() + first, size_t(std::min<int64_t>(kTilesPerSheet, tiles - first))};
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

TilePainter::TilePainter(const Canvas& canvas, const GameData& data, const RoomGraphics& graphics)
    : data(data), canvas(canvas), kernel(ActiveTileKernel()), palette(graphics.palette.data()),
      tile16Limit(data.Tile16Count()) {
    for (size_t slot = 0; slot < kSheetSlots; ++slot) {
        const std::span<const Ttile8x8> sheet = SheetInSlot(data, graphics, slot);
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

void TilePainter::Tile16NumberInside(int32_t index, int x, int y, Tile16Fill fill) {
    constexpr size_t kWordsPerTile16 = 4;
    if (queued + kWordsPerTile16 > queue.size()) {
        Flush();
    }
    const uint32_t opaque = uint32_t(fill);
    const Ttile16x16* tile = Tile16Named(index);
    if (tile == nullptr && opaque == 0) {
        return;
    }
    const std::array<uint32_t*, kWordsPerTile16> places = Tile16Places(x, y);
    for (size_t k = 0; k < kWordsPerTile16; ++k) {
        if (tile != nullptr) {
            QueueWordInside(uint32_t(tile->tileWords[k]), places[k], opaque);
        } else { // the background all over
            queue[queued++] = TileBlit::One(places[k], kBlankTile.pixels.data(), palette, opaque);
        }
    }
}

void TilePainter::Tile16PairInside(int32_t under, int32_t over, int x, int y) {
    constexpr size_t kWordsPerTile16 = 4;
    if (queued + kWordsPerTile16 > queue.size()) {
        Flush();
    }
    const Ttile16x16* underTile = Tile16Named(under);
    const Ttile16x16* overTile = Tile16Named(over);
    const std::array<uint32_t*, kWordsPerTile16> places = Tile16Places(x, y);
    for (size_t k = 0; k < kWordsPerTile16; ++k) {
        // Under: the background where it names no tile. Over: nothing then.
        TileBlit& blit = queue[queued++];
        blit.dst = places[k];
        if (underTile == nullptr ||
            !Resolve(uint32_t(underTile->tileWords[k]), blit.pixels, blit.palette8, blit.flips)) {
            blit.pixels = kBlankTile.pixels.data();
            blit.palette8 = palette;
            blit.flips = 0;
        }
        blit.flips |= TileBlit::kOpaque;
        if (overTile == nullptr ||
            !Resolve(uint32_t(overTile->tileWords[k]), blit.overPixels, blit.overPalette8, blit.overFlips)) {
            blit.overPixels = nullptr;
        }
    }
}

void TilePainter::DoorAt(const Tdoor& door, int direction, int x, int y) {
    const int columns = DoorColumns(direction);
    const int rows = DoorRows(direction);
    for (int i = 0; i < columns; ++i) {
        for (int j = 0; j < rows; ++j) {
            TileWordAt(uint32_t(door.TileWord(i * rows + j + 1)), x + kTilePixels * i, y + kTilePixels * j);
        }
    }
}

} // namespace korvu
