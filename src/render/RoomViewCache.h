#pragma once
// The base of the room view (BG2, the objects of the second list, BG1; see RoomViewParts.h) as the last
// redraw on this thread drew it, so that a redraw while painting draws only the quadrants that changed.
//
// The cache keeps a copy of everything the base is drawn from: the work layout, the 16x16 tile table and
// its count, the palette, the decoded tiles of the sheets in the eight slots, the second object list and
// which of the three show flags are set. Each Update compares them with the session's: when only quadrants
// of the work layout differ, those quadrants are drawn again; when anything else differs, the whole base
// is. So the picture is always the one a fresh drawing would give, whatever changed the model and however
// (a load, a palette composed for another room, a test writing a tile), and whichever session it is.
//
// One cache per thread, so the export's worker threads each keep their own.
#include "gamedata/vornrom.h"

#include <QImage>

#include <array>
#include <cstdint>
#include <vector>

namespace korvu {

class RoomViewCache {
public:
    static RoomViewCache& OfThisThread();

    // Brings the cached base in line with the room: `record` (may be null) and `showFlags` as DrawRoom
    // takes them.
    void Update(const Tvornrom& romData, const Troom* record, uint32_t showFlags);
    // Copies the base into a 512x512 bitmap of a 32-bit format; false (nothing copied) for any other.
    bool CopyTo(QImage& bitmap) const;

    // How many quadrants the last Update drew (1024 when it drew the whole base). For tests.
    int LastDrawnQuadrants() const { return lastDrawn; }

private:
    // The inputs of the base other than the work layout, as the last full drawing saw them.
    struct Inputs {
        bool bg2 = false;
        bool bg1 = false;
        bool objects2 = false; // drawn: BG2 and objects shown, and a record
        std::vector<int32_t> objects2List;
        int32_t tile16Count = 0;
        std::vector<Ttile16x16> tiles16;
        std::array<TColor32, 64> palette{};
        std::array<int32_t, 8> sheetTileCounts{};
        std::vector<Ttile8x8> sheetTiles; // the tiles of the eight slots' sheets, slot after slot
    };

    static bool SameInputs(const Inputs& inputs, const Tvornrom& romData, const Troom* record,
                           uint32_t showFlags);
    static void Capture(Inputs& inputs, const Tvornrom& romData, const Troom* record, uint32_t showFlags);
    void DrawWhole(const Tvornrom& romData, const Troom* record, uint32_t showFlags);
    void DrawQuadrant(int column, int row, const Tvornrom& romData, const Troom* record, uint32_t showFlags);

    bool valid = false;
    Inputs inputs;
    WorkLayout layout{};
    std::vector<uint32_t> pixels; // 512 x 512, row after row
    int lastDrawn = 0;
};

} // namespace korvu
