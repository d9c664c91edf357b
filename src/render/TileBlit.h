#pragma once
// Tile drawing on a Canvas, shared by the public primitives (TileDraw), the room view and the tile picker.
//
// A TilePainter is made for one drawing call. Tiles that lie wholly inside the bitmap are queued and drawn
// in batches by one vector loop, in the order they were asked for; a tile that crosses an edge first draws
// what is queued and is then drawn on its own, clipped. Drawing other than tiles goes through Pixels(),
// which first draws what is queued, so everything keeps the order of the calls. The painter reads
// the palettes and sheet slots of the RoomGraphics it was made with, as they are during the call. Names that
// point at nothing (a sheet that is not loaded, a 16x16 tile beyond the table) draw nothing.
#include "gamedata/GameData.h"
#include "gamedata/TileWord.h"
#include "render/Canvas.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace korvu {

inline constexpr int kTilePixels = 8;     // an 8x8 tile
inline constexpr int kPaletteColours = 8; // colours per palette; pixel value 0 is transparent
inline constexpr int kSheetSlots = 8;     // sheet slots of a tile word

// Door graphics: twelve words, shaped by the wall they stand on. The top and bottom walls (directions 0
// and 1) take 4 columns by 3 rows (32x24 pixels), the left and right walls 3 columns by 4 rows (24x32).
constexpr bool IsAcrossWall(int direction) {
    return direction == 0 || direction == 1;
}
constexpr int DoorColumns(int direction) {
    return IsAcrossWall(direction) ? 4 : 3;
}
constexpr int DoorRows(int direction) {
    return IsAcrossWall(direction) ? 3 : 4;
}

// A tile that lies wholly inside the bitmap, ready for a batch loop.
struct TileBlit {
    static constexpr uint32_t kHFlip = 1;
    static constexpr uint32_t kVFlip = 2;
    // Pixels of value 0 store the background colour instead of keeping what was there: for the first
    // layer drawn over a picture, so that it need not be cleared first.
    static constexpr uint32_t kOpaque = 4;

    uint32_t* dst;            // the tile's top-left pixel
    const uint8_t* pixels;    // the tile's 64 values, row by row
    const TColor32* palette8; // the 8 colours of its palette
    uint32_t flips;           // kHFlip | kVFlip | kOpaque
    // A second tile at the same place, drawn over the first in the same pass: the two layers of a room
    // need then one store per pixel instead of two. Its pixels of value 0 show the first tile. None when
    // overPixels is null.
    const uint8_t* overPixels;
    const TColor32* overPalette8;
    uint32_t overFlips; // kHFlip | kVFlip

    static constexpr uint32_t FlipsOf(bool hFlip, bool vFlip) {
        return (hFlip ? kHFlip : 0) | (vFlip ? kVFlip : 0);
    }
    // A tile with nothing over it.
    static TileBlit One(uint32_t* dst, const uint8_t* pixels, const TColor32* palette8, uint32_t flips) {
        return {dst, pixels, palette8, flips, nullptr, nullptr, 0};
    }
};

// A tile of value 0 only: what an opaque 16x16 tile draws for a word that names no tile.
inline constexpr Ttile8x8 kBlankTile{};

// The flip bits of a tile word, shifted down, are TileBlit's flip bits.
inline constexpr uint32_t kTileWordFlipShift = 14;
static_assert(TileWord::kHFlipBit >> kTileWordFlipShift == TileBlit::kHFlip &&
              TileWord::kVFlipBit >> kTileWordFlipShift == TileBlit::kVFlip);

// How a 16x16 tile drawn wholly inside the bitmap treats the pixels of value 0, and words that name no
// tile: keeps what was there (as every other drawing does), or stores the background colour.
enum class Tile16Fill : uint32_t { KeepPixels = 0, Background = TileBlit::kOpaque };

// The loops that draw a batch: plain C++, and a vector loop for processors that have AVX2. Both store the
// same pixels; the vector one is used where the processor has it, and the tests switch between them to
// check each. SelectTileKernel returns the previous choice; one the processor lacks is not selected.
enum class TileKernel { Plain, Avx2 };
bool TileKernelSupported(TileKernel kernel);
TileKernel SelectTileKernel(TileKernel kernel);

using TileBatchKernel = void (*)(const TileBlit* blits, size_t count, ptrdiff_t stride);
TileBatchKernel ActiveTileKernel();

// The decoded tiles of the sheet in sheet slot `slot` (0-7) as drawing sees them: graphics.sheetSlots names
// the sheet; a sheet that is not loaded has no tiles, a sheet cut short by the end of tiles8 fewer than 64.
std::span<const Ttile8x8> SheetInSlot(const GameData& data, const RoomGraphics& graphics, size_t slot);

// Whether an 8x8 tile with its top-left at (x, y) lies wholly inside the bitmap.
inline bool TileInside(const Canvas& canvas, int x, int y) {
    return x >= 0 && y >= 0 && x <= canvas.width - kTilePixels && y <= canvas.height - kTilePixels;
}
// Draws the part of a tile that lies inside the bitmap, pixel by pixel.
void BlitTile8Clipped(const Canvas& canvas, const TColor32* palette8, const Ttile8x8& tile, bool hFlip,
                      bool vFlip, int x, int y);

class TilePainter {
public:
    TilePainter(const Canvas& canvas, const GameData& data, const RoomGraphics& graphics);
    TilePainter(QImage& bitmap, const GameData& data, const RoomGraphics& graphics)
        : TilePainter(Canvas::Of(bitmap), data, graphics) {}
    ~TilePainter() { Flush(); }
    TilePainter(const TilePainter&) = delete;
    TilePainter& operator=(const TilePainter&) = delete;

    // One 8x8 tile with its top-left at (x, y), coloured from `palette8` (the 8 colours of one palette).
    void Tile8At(const Ttile8x8& tile, const TColor32* palette8, bool hFlip, bool vFlip, int x, int y) {
        if (TileInside(canvas, x, y)) {
            if (queued == queue.size()) {
                Flush();
            }
            queue[queued++] = TileBlit::One(canvas.Row(y) + x, tile.pixels.data(), palette8,
                                            TileBlit::FlipsOf(hFlip, vFlip));
        } else {
            Flush();
            BlitTile8Clipped(canvas, palette8, tile, hFlip, vFlip, x, y);
        }
    }

    // A tile word resolved through the sheet slots to a decoded tile, with its palette and flips.
    void TileWordAt(uint32_t word, int x, int y) {
        const TileWord tileWord{word};
        const size_t slot = size_t(tileWord.Slot());
        if (tileWord.Tile() < slotTileCount[slot]) {
            Tile8At(slotTiles[slot][tileWord.Tile()], palette + tileWord.Palette() * kPaletteColours,
                    tileWord.HFlip() != 0, tileWord.VFlip() != 0, x, y);
        }
    }

    // Words 0-3 at top-left, top-right, bottom-left, bottom-right.
    void Tile16At(const Ttile16x16& tile, int x, int y) {
        for (int k = 0; k < 4; ++k) {
            TileWordAt(uint32_t(tile.tileWords[size_t(k)]), x + kTilePixels * (k & 1),
                       y + kTilePixels * (k >> 1));
        }
    }

    // The 16x16 tile with number `index`, if the table has one.
    void Tile16NumberAt(int32_t index, int x, int y) {
        if (const Ttile16x16* tile = Tile16Named(index)) {
            Tile16At(*tile, x, y);
        }
    }

    // The 16x16 tile with number `index` (nothing or, with Tile16Fill::Background, the background colour
    // when the table has none), at a place whose 16x16 square lies wholly inside the bitmap (the caller
    // checks, with Tile16Inside). The room's layers go through here: ten thousand tiles per redraw.
    void Tile16NumberInside(int32_t index, int x, int y, Tile16Fill fill);
    // In one pass, as Tile16NumberInside(under, x, y, Tile16Fill::Background) and then
    // Tile16NumberInside(over, x, y, Tile16Fill::KeepPixels) draw: BG2 and BG1 of a quadrant.
    void Tile16PairInside(int32_t under, int32_t over, int x, int y);
    bool Tile16Inside(int x, int y) const {
        return x >= 0 && y >= 0 && x <= canvas.width - 2 * kTilePixels &&
               y <= canvas.height - 2 * kTilePixels;
    }

    // A door graphic: 4 columns by 3 rows for the top and bottom walls (directions 0 and 1), 3 by 4 for the
    // others; its words fill column by column, top to bottom.
    void DoorAt(const Tdoor& door, int direction, int x, int y);

    // Draws what is queued.
    void Flush();
    // The bitmap, for drawing other than tiles over what was drawn so far.
    const Canvas& Pixels() {
        Flush();
        return canvas;
    }
    int Width() const { return canvas.width; }
    int Height() const { return canvas.height; }

    const GameData& data;

private:
    static constexpr size_t kQueueLength = 128;

    // The tile, palette and flips `word` names; false for a word that names no tile.
    bool Resolve(uint32_t word, const uint8_t*& pixels, const TColor32*& palette8, uint32_t& flips) const {
        const TileWord tileWord{word};
        const size_t slot = size_t(tileWord.Slot());
        if (tileWord.Tile() >= slotTileCount[slot]) {
            return false;
        }
        pixels = slotTiles[slot][tileWord.Tile()].pixels.data();
        palette8 = palette + tileWord.Palette() * kPaletteColours;
        flips =
            (tileWord.HFlip() != 0 ? TileBlit::kHFlip : 0) | (tileWord.VFlip() != 0 ? TileBlit::kVFlip : 0);
        return true;
    }
    // Queues the tile of `word` with its top-left at `dst`; there is room in the queue. A word that names
    // no tile queues nothing, or with `opaque` a blank tile.
    void QueueWordInside(uint32_t word, uint32_t* dst, uint32_t opaque) {
        TileBlit& blit = queue[queued];
        if (!Resolve(word, blit.pixels, blit.palette8, blit.flips)) {
            if (opaque == 0) {
                return;
            }
            blit.pixels = kBlankTile.pixels.data();
            blit.palette8 = palette;
            blit.flips = 0;
        }
        blit.dst = dst;
        blit.flips |= opaque;
        blit.overPixels = nullptr;
        ++queued;
    }
    // The 16x16 tile `index` names, or null.
    const Ttile16x16* Tile16Named(int32_t index) const {
        return uint32_t(index) < uint32_t(tile16Limit) ? &data.tiles16[size_t(index)] : nullptr;
    }
    // The top-left pixels of the four 8x8 places of a 16x16 square at (x, y), in word order.
    std::array<uint32_t*, 4> Tile16Places(int x, int y) const {
        uint32_t* const topLeft = canvas.Row(y) + x;
        uint32_t* const bottomLeft = topLeft + kTilePixels * canvas.stride;
        return {topLeft, topLeft + kTilePixels, bottomLeft, bottomLeft + kTilePixels};
    }

    Canvas canvas;
    TileBatchKernel kernel;
    // The decoded tiles of the sheet in each slot, and how many of them there are (0 for a sheet that is not
    // loaded).
    std::array<const Ttile8x8*, kSheetSlots> slotTiles{};
    std::array<int32_t, kSheetSlots> slotTileCount{};
    const TColor32* palette; // the 64 colours of the RoomGraphics
    // How many 16x16 tiles drawing may look up: the table's length.
    int32_t tile16Limit = 0;
    std::array<TileBlit, kQueueLength> queue;
    size_t queued = 0;
};

} // namespace korvu
