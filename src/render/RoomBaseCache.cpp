/*
 * Keeps a room's drawn base between repaints, so that a small layout edit redraws only the 16x16
 * quadrants it changed. DrawBase compares the flags, palette, tiles and drawn objects with those
 * of the last draw; when they differ it records them and draws straight into the bitmap. The next
 * call with the same inputs fills the kept pixels, and later ones bring them up to date through
 * Update before CopyTo. The pixels count only while both `valid` and `kept` are set; `layout` is
 * then the layout they show.
 */
#include "render/RoomBaseCache.h"

#include "gamedata/RoomGeometry.h"
#include "render/RoomBase.h"
#include "render/TileBlit.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <type_traits>

namespace korvu {

namespace {

constexpr int kQuadrantCount = kQuadrantColumns * kQuadrantColumns;
// Beyond this many changed quadrants, drawing the whole base in one go is quicker than one by one.
constexpr int kMostQuadrantsOneByOne = 128;

// Tiles are compared as bytes: every byte of them is value, none padding.
static_assert(std::has_unique_object_representations_v<Ttile8x8>);
static_assert(std::has_unique_object_representations_v<Ttile16x16>);

// The empty test keeps null pointers away from memcmp, which need not accept them even for zero
// bytes.
template <typename T> bool SameBytes(std::span<const T> a, std::span<const T> b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size_bytes()) == 0);
}

// Must agree with PartsOf in RoomBase.cpp: the second list is drawn only together with BG2, so
// with BG2 hidden the objects flag changes nothing.
bool DrawsObjects2(uint32_t showFlags) {
    return (showFlags & kShowBG2) != 0 && (showFlags & kShowObjects) != 0;
}

} // namespace

void RoomBaseCache::Forget() {
    valid = false;
    kept = false;
    inputs = Inputs{};
    layout = {};
    pixels = std::vector<uint32_t>(); // the memory too, not only the size
    lastDrawn = 0;
}

// The layout is left out because Update handles its changes. Anything else the base is drawn from
// must be both captured and compared, or stale pixels would be shown.
bool RoomBaseCache::SameInputs(const Inputs& inputs, const GameData& data, const RoomOnShow& room,
                               uint32_t showFlags) {
    // Cheapest first: a room or palette change is seen after a few comparisons.
    const bool objects2 = DrawsObjects2(showFlags);
    if (inputs.bg2 != ((showFlags & kShowBG2) != 0) || inputs.bg1 != ((showFlags & kShowBG1) != 0) ||
        inputs.objects2 != objects2 || inputs.palette != room.graphics.palette) {
        return false;
    }
    // A list that is not drawn is not compared, so editing it keeps the pixels valid.
    if (objects2 && inputs.objects2List != room.record.objects2) {
        return false;
    }
    // The slots' tiles lie end to end: with counts 64 and 32, slot 1 starts at 64 and slot 2 at
    // 96. The bound is tested before subspan, which is undefined past the end.
    size_t first = 0;
    for (size_t slot = 0; slot < inputs.sheetTileCounts.size(); ++slot) {
        const std::span<const Ttile8x8> sheet = SheetInSlot(data, room.graphics, slot);
        const size_t count = size_t(inputs.sheetTileCounts[slot]);
        if (first + count > inputs.sheetTiles.size() ||
            !SameBytes(sheet, std::span<const Ttile8x8>(inputs.sheetTiles).subspan(first, count))) {
            return false;
        }
        first += count;
    }
    return SameBytes(std::span<const Ttile16x16>(data.tiles16), std::span<const Ttile16x16>(inputs.tiles16));
}

void RoomBaseCache::Capture(Inputs& inputs, const GameData& data, const RoomOnShow& room,
                            uint32_t showFlags) {
    inputs.bg2 = (showFlags & kShowBG2) != 0;
    inputs.bg1 = (showFlags & kShowBG1) != 0;
    inputs.objects2 = DrawsObjects2(showFlags);
    if (inputs.objects2) {
        inputs.objects2List = room.record.objects2;
    } else {
        inputs.objects2List.clear();
    }
    inputs.tiles16 = data.tiles16;
    inputs.palette = room.graphics.palette;
    // The tiles themselves are copied, in the slot order SameInputs walks, so a sheet edited in
    // place is noticed at the next draw.
    inputs.sheetTiles.clear();
    for (size_t slot = 0; slot < inputs.sheetTileCounts.size(); ++slot) {
        const std::span<const Ttile8x8> sheet = SheetInSlot(data, room.graphics, slot);
        inputs.sheetTileCounts[slot] = int32_t(sheet.size());
        inputs.sheetTiles.insert(inputs.sheetTiles.end(), sheet.begin(), sheet.end());
    }
}

void RoomBaseCache::DrawWhole(const GameData& data, const RoomOnShow& room, uint32_t showFlags) {
    pixels.resize(size_t(kRoomPixels) * kRoomPixels); // every pixel is drawn
    const Canvas canvas{pixels.data(), kRoomPixels, kRoomPixels, kRoomPixels};
    DrawRoomBase(canvas, kWholeRoom, data, room, &room.record, showFlags, Tile16Fill::Background);
    lastDrawn = kQuadrantCount;
}

void RoomBaseCache::DrawQuadrant(int column, int row, const GameData& data, const RoomOnShow& room,
                                 uint32_t showFlags) {
    const PixelRect place = PixelsOf(QuadrantPos{column, row});
    const RoomArea area{place.left, place.top, place.width, place.height};
    // The canvas points into the kept picture with its full stride. With rows of 512 pixels,
    // column 5, row 3 starts at 48 * 512 + 80 = 24656. Objects reaching beyond the quadrant are
    // cut at its edges.
    const Canvas canvas{pixels.data() + ptrdiff_t(area.top) * kRoomPixels + area.left, area.width,
                        area.height, kRoomPixels};
    DrawRoomBase(canvas, area, data, room, &room.record, showFlags, Tile16Fill::Background);
}

bool RoomBaseCache::DrawBase(QImage& bitmap, const GameData& data, const RoomOnShow& room,
                             uint32_t showFlags) {
    const Canvas canvas = Canvas::Of(bitmap);
    // A bitmap of another size is refused before any state changes.
    if (canvas.width != kRoomPixels || canvas.height != kRoomPixels) {
        return false;
    }
    if (!valid || !SameInputs(inputs, data, room, showFlags)) {
        Capture(inputs, data, room, showFlags);
        valid = true;
        // The pixels, if any, still show the old inputs.
        kept = false;
        DrawRoomBase(canvas, kWholeRoom, data, room, &room.record, showFlags, Tile16Fill::Background);
        lastDrawn = kQuadrantCount;
        return true;
    }
    if (kept) {
        Update(data, room, showFlags);
    } else {
        layout = room.layout;
        DrawWhole(data, room, showFlags);
        kept = true;
    }
    CopyTo(canvas);
    return true;
}

void RoomBaseCache::Update(const GameData& data, const RoomOnShow& room, uint32_t showFlags) {
    // Quadrants where either layer changed, as (column, row) in 16x16 steps.
    std::array<uint16_t, kMostQuadrantsOneByOne> changed;
    // 128 changes are still drawn one by one; one more only raises this to 129, which ends both
    // loops without writing past `changed`.
    int count = 0;
    for (int cell = 0; cell < kRoomCells && count <= kMostQuadrantsOneByOne; ++cell) {
        for (int k = 0; k < 4; ++k) {
            if (layout[0][size_t(cell)][size_t(k)] == room.layout[0][size_t(cell)][size_t(k)] &&
                layout[1][size_t(cell)][size_t(k)] == room.layout[1][size_t(cell)][size_t(k)]) {
                continue;
            }
            if (count == kMostQuadrantsOneByOne) {
                ++count; // too many: the whole base
                break;
            }
            const QuadrantPos pos = PosOf(QuadrantRef{kLayerBG1, cell, k});
            // Column 5, row 3 packs to 3 * 32 + 5 = 101, and 101 % 32 and 101 / 32 give them back
            // below.
            changed[size_t(count++)] = uint16_t(pos.row * kQuadrantColumns + pos.column);
        }
    }
    layout = room.layout;
    if (count > kMostQuadrantsOneByOne) {
        DrawWhole(data, room, showFlags);
        return;
    }
    for (int i = 0; i < count; ++i) {
        DrawQuadrant(changed[size_t(i)] % kQuadrantColumns, changed[size_t(i)] / kQuadrantColumns, data, room,
                     showFlags);
    }
    // 0 when the layout is unchanged: the pixels are then only copied.
    lastDrawn = count;
}

void RoomBaseCache::CopyTo(const Canvas& canvas) const {
    // Without gaps between rows one block copy does; otherwise each row is copied alone and the
    // gaps stay untouched.
    if (canvas.stride == kRoomPixels) {
        std::memcpy(canvas.pixels, pixels.data(), pixels.size() * sizeof(uint32_t));
        return;
    }
    for (int y = 0; y < kRoomPixels; ++y) {
        std::memcpy(canvas.Row(y), pixels.data() + ptrdiff_t(y) * kRoomPixels,
                    kRoomPixels * sizeof(uint32_t));
    }
}

} // namespace korvu
