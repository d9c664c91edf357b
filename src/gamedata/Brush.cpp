/*
 * Computes brush work on a room without changing the room: the tile numbers to paint come back as
 * a list of edits for the caller to apply. A stamp is captured from a rectangle of one layer, then
 * either clipped at the room's edges or repeated over a flood-filled region, both reading it
 * through TileAt. QuadrantLine is separate and yields the positions of a stroke.
 */
#include "gamedata/Brush.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace korvu {

namespace {

// Modulo that stays in 0..divisor-1 also for negative numbers.
int32_t Wrap(int32_t value, int32_t divisor) {
    // The C++ remainder takes the sign of the dividend: -1 % 4 is -1, adding 4 gives 3. The outer
    // remainder brings positive values back, as 5 gives 1 + 4 = 5, then 1.
    return ((value % divisor) + divisor) % divisor;
}

} // namespace

std::vector<QuadrantPos> QuadrantLine(QuadrantPos from, QuadrantPos to) {
    // Widened before subtracting, so positions far apart cannot overflow 32 bits.
    const int64_t dx = std::abs(int64_t(to.column) - from.column);
    const int64_t dy = -std::abs(int64_t(to.row) - from.row);
    const int32_t stepX = from.column < to.column ? 1 : -1;
    const int32_t stepY = from.row < to.row ? 1 : -1;
    std::vector<QuadrantPos> line;
    line.reserve(size_t(std::max(dx, -dy) + 1));
    QuadrantPos at = from;
    // From (0,0) to (3,1) the error starts at 3 - 1 = 2 and the line is (0,0), (1,0), (2,1),
    // (3,1).
    int64_t error = dx + dy;
    while (true) {
        line.push_back(at);
        if (at == to) {
            break;
        }
        // Taken once per step, so both tests judge the same error; when both pass, the step is
        // diagonal.
        const int64_t twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            at.column += stepX;
        }
        if (twice <= dx) {
            error += dx;
            at.row += stepY;
        }
    }
    return line;
}

int32_t Stamp::TileAt(int32_t column, int32_t row) const {
    // Also keeps Wrap from dividing by zero; a stamp whose size and tiles disagree reads as tile 0
    // everywhere.
    if (columns <= 0 || rows <= 0 || tiles.size() != size_t(columns) * size_t(rows)) {
        return 0;
    }
    return tiles[size_t(Wrap(row, rows) * columns + Wrap(column, columns))];
}

Stamp CaptureStamp(const WorkLayout& layout, int32_t layer, QuadrantPos corner, QuadrantPos otherCorner) {
    // One limit serves rows as well as columns, as the room is square.
    const auto clamp = [](int32_t v) { return std::clamp(v, 0, kQuadrantColumns - 1); };
    const int32_t left = clamp(std::min(corner.column, otherCorner.column));
    const int32_t right = clamp(std::max(corner.column, otherCorner.column));
    const int32_t top = clamp(std::min(corner.row, otherCorner.row));
    const int32_t bottom = clamp(std::max(corner.row, otherCorner.row));
    Stamp stamp{right - left + 1, bottom - top + 1, {}};
    stamp.tiles.reserve(size_t(stamp.columns) * size_t(stamp.rows));
    for (int32_t row = top; row <= bottom; ++row) {
        for (int32_t column = left; column <= right; ++column) {
            stamp.tiles.push_back(TileOf(layout, RefOf({column, row}, layer)));
        }
    }
    return stamp;
}

std::vector<QuadrantEdit> StampEdits(const Stamp& stamp, int32_t layer, QuadrantPos topLeft) {
    std::vector<QuadrantEdit> edits;
    for (int32_t row = 0; row < stamp.rows; ++row) {
        for (int32_t column = 0; column < stamp.columns; ++column) {
            const int32_t x = topLeft.column + column;
            const int32_t y = topLeft.row + row;
            if (IsInside({x, y})) {
                edits.push_back(QuadrantEdit{RefOf({x, y}, layer), stamp.TileAt(column, row)});
            }
        }
    }
    return edits;
}

std::vector<QuadrantEdit> FillEdits(const WorkLayout& layout, int32_t layer, QuadrantPos start,
                                    const Stamp& brush) {
    std::vector<QuadrantEdit> edits;
    if (!IsInside(start)) {
        return edits;
    }
    const int32_t target = TileOf(layout, RefOf(start, layer));
    // The region is found on the layer as it is, before any quadrant changes, so a brush tile equal to
    // the target number cannot make the region grow or stop early.
    std::array<bool, size_t(kQuadrantColumns * kQuadrantColumns)> seen{};
    std::vector<QuadrantPos> pending{start};
    // Marked when queued, not when taken out, so no quadrant is queued twice.
    seen[size_t(start.row * kQuadrantColumns + start.column)] = true;
    while (!pending.empty()) {
        const QuadrantPos at = pending.back();
        pending.pop_back();
        // Offsets are negative left of or above the start: with a stamp two columns wide, offset
        // -1 reads column 1.
        const int32_t tile = brush.TileAt(at.column - start.column, at.row - start.row);
        // A quadrant that already holds the brush tile gives no edit, but its neighbours are still
        // searched.
        if (tile != target) {
            edits.push_back(QuadrantEdit{RefOf(at, layer), tile});
        }
        const std::array<QuadrantPos, 4> neighbours = {
            QuadrantPos{at.column - 1, at.row}, QuadrantPos{at.column + 1, at.row},
            QuadrantPos{at.column, at.row - 1}, QuadrantPos{at.column, at.row + 1}};
        for (const QuadrantPos& next : neighbours) {
            // Must come before the lookup in `seen`, which has no place for positions outside the
            // room.
            if (!IsInside(next)) {
                continue;
            }
            bool& visited = seen[size_t(next.row * kQuadrantColumns + next.column)];
            if (!visited && TileOf(layout, RefOf(next, layer)) == target) {
                visited = true;
                pending.push_back(next);
            }
        }
    }
    return edits;
}

} // namespace korvu
