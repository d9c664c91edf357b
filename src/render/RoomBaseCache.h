#pragma once
// The base of the room view (BG2, the objects of the second list, BG1; see RoomBase.h) as the last
// redraw through this cache drew it, so that a redraw while painting draws only the quadrants that
// changed. Whoever draws the same room again and again (the editor's room view) owns one and passes it to
// RenderRoomView; a picture drawn once (a file, the export) needs none. A redraw after any other change
// draws the base straight into the picture and keeps nothing but what it was drawn from: stepping through
// rooms would gain nothing from a copy of each. The second redraw of the same inputs, the first stroke of
// painting, draws the kept base.
//
// The cache keeps a copy of everything the base is drawn from: the work layout, the 16x16 tile table and
// the palette, the decoded tiles of the sheets in the eight slots, the second object list and
// which of the three show flags are set. Each Update compares them with the ones it is given: when only
// quadrants of the work layout differ, those quadrants are drawn again; when anything else differs, the whole
// base is. So the picture is always the one a fresh drawing would give, whatever changed the model and
// however (a load, a palette composed for another room, a test writing a tile), and whichever document it is:
// an owner never has to tell it what changed. The plain twin of every picture through it is the same picture
// drawn anew (RenderRoomView without a cache), and the tests hold the two to each other.
//
// Not shared between threads: one cache per drawing thread.
#include "gamedata/GameData.h"
#include "render/Canvas.h"
#include "render/RoomOnShow.h"

#include <QImage>

#include <array>
#include <cstdint>
#include <vector>

namespace korvu {

class RoomBaseCache {
public:
    RoomBaseCache() = default;
    RoomBaseCache(const RoomBaseCache&) = delete; // a copy of half a megabyte is never what is meant
    RoomBaseCache& operator=(const RoomBaseCache&) = delete;

    // Stores the room's base into every pixel of `bitmap`, a 512x512 bitmap of a 32-bit format; false, with
    // nothing stored, for any other. `showFlags` as DrawRoom takes them.
    bool DrawBase(QImage& bitmap, const GameData& data, const RoomOnShow& room, uint32_t showFlags);

    // How many quadrants the last DrawBase drew (1024 when it drew the whole base). For tests.
    int LastDrawnQuadrants() const { return lastDrawn; }
    // Lets go of the kept base and its inputs (memory, for an owner that stops drawing for a while); the
    // next DrawBase draws anew.
    void Forget();

private:
    // The inputs of the base other than the work layout, as the last full drawing saw them.
    struct Inputs {
        bool bg2 = false;
        bool bg1 = false;
        bool objects2 = false; // drawn: BG2 and objects shown
        std::vector<int32_t> objects2List;
        std::vector<Ttile16x16> tiles16;
        std::array<TColor32, 64> palette{};
        std::array<int32_t, 8> sheetTileCounts{};
        std::vector<Ttile8x8> sheetTiles; // the tiles of the eight slots' sheets, slot after slot
    };

    static bool SameInputs(const Inputs& inputs, const GameData& data, const RoomOnShow& room,
                           uint32_t showFlags);
    static void Capture(Inputs& inputs, const GameData& data, const RoomOnShow& room, uint32_t showFlags);
    void DrawWhole(const GameData& data, const RoomOnShow& room, uint32_t showFlags);
    void DrawQuadrant(int column, int row, const GameData& data, const RoomOnShow& room, uint32_t showFlags);
    // Brings the kept base in line with the work layout.
    void Update(const GameData& data, const RoomOnShow& room, uint32_t showFlags);
    void CopyTo(const Canvas& canvas) const;

    bool valid = false; // inputs hold what the last DrawBase drew from
    Inputs inputs;
    WorkLayout layout{};
    bool kept = false;            // pixels hold the base drawn from inputs and layout
    std::vector<uint32_t> pixels; // 512 x 512, row after row
    int lastDrawn = 0;
};

} // namespace korvu
