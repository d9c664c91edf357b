#pragma once
// Tile drawing on a Canvas, shared by the public primitives (TileDraw), the room view and the tile picker.
// A TilePainter is made once per drawing call; it reads globals.palette and globals.sheetSlots as they are
// while it draws. Names that point at nothing (a sheet that is not loaded, a 16x16 tile beyond the table,
// a door graphic that does not exist) draw nothing.
#include "gamedata/TileWord.h"
#include "gamedata/vornrom.h"
#include "render/Canvas.h"

#include <cstdint>

namespace korvu {

inline constexpr int kTilePixels = 8;     // an 8x8 tile
inline constexpr int kPaletteColours = 8; // colours per palette; pixel value 0 is transparent

// The loop that draws a tile lying wholly inside the bitmap: a vector one where the processor has it
// (AVX2), the plain one elsewhere. Both store the same pixels; the tests switch between them to check
// both. Returns the previous choice; asking for Vector where it is missing keeps Plain.
enum class TileKernel { Plain, Vector };
TileKernel SelectTileKernel(TileKernel kernel);

// One 8x8 tile with its top-left at (x, y), coloured from `palette8` (the 8 colours of one palette).
void BlitTile8(const Canvas& canvas, const TColor32* palette8, const Ttile8x8& tile, bool hFlip, bool vFlip,
               int x, int y);

class TilePainter {
public:
    TilePainter(const Canvas& canvas, const Tvornrom& romData) : canvas(canvas), romData(romData) {}
    TilePainter(QImage& bitmap, const Tvornrom& romData) : canvas(Canvas::Of(bitmap)), romData(romData) {}

    // A tile word resolved through the sheet slots to a decoded tile, with its palette and flips.
    void TileWordAt(uint32_t word, int x, int y) const {
        const TileWord tileWord{word};
        const int32_t sheet = romData.globals.sheetSlots[size_t(tileWord.Slot())];
        const Ttile8x8* tile =
            sheet < offsets::kLoadedSheetCount ? romData.Tile8(sheet, tileWord.Tile()) : nullptr;
        if (tile != nullptr) {
            BlitTile8(canvas, &romData.globals.palette[size_t(tileWord.Palette() * kPaletteColours)], *tile,
                      tileWord.HFlip() != 0, tileWord.VFlip() != 0, x, y);
        }
    }

    // Words 0-3 at top-left, top-right, bottom-left, bottom-right.
    void Tile16At(const Ttile16x16& tile, int x, int y) const {
        for (int k = 0; k < 4; ++k) {
            TileWordAt(uint32_t(tile.tileWords[size_t(k)]), x + kTilePixels * (k & 1),
                       y + kTilePixels * (k >> 1));
        }
    }

    // The 16x16 tile with number `index`, if the table has one: below tile16Count and present.
    void Tile16NumberAt(int32_t index, int x, int y) const {
        if (index < romData.globals.tile16Count) {
            if (const Ttile16x16* tile = romData.Tile16(index)) {
                Tile16At(*tile, x, y);
            }
        }
    }

    // A door graphic: 4 columns by 3 rows for the top and bottom walls (directions 0 and 1), 3 by 4 for the
    // others; its words fill column by column, top to bottom.
    void DoorAt(const Tdoor& door, int direction, int x, int y) const;

    const Canvas canvas;
    const Tvornrom& romData;
};

} // namespace korvu
