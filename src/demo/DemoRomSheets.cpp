/*
 * Paints the image's graphics sheets from arithmetic and small character pictures. BuildDemoSheets
 * is the entry point: it blanks the sheet list, then calls one maker for each sheet number in the
 * layout lists and passes the position in the list as the style. Each maker fills a zeroed sheet
 * at the tile indices it is given and returns it by value. Rims, water, pits and carpets share
 * PaintEdgeSet, which draws borders only on the right and bottom; LayerGrid::EdgeWord gets the
 * other sides by flipping. Door art takes the leftover tiles of the lights sheet, so drawing and
 * placing doors both have to find their tiles through DoorArtTile.
 */
#include "demo/DemoRomSheets.h"

#include "demo/DemoRomArt.h"
#include "demo/DemoRomLayout.h"
#include "rom/RomOffsets.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace korvu::demo {

namespace {

// Pixel values of the ramps (walls, floors, water): 1 darkest to 7 lightest.
constexpr int kDarkest = 1;
// Value 0 lies outside the ramp: the pillar and emblem painters return it for pixels outside their
// shape.
constexpr int kLightest = 7;

// Keeps shading inside the ramp. A joint of value 2 darkened by 2 would reach 0, which the pillar
// and emblem use for pixels outside the shape, so it is raised to 1.
int Clamp(int v) {
    return std::clamp(v, kDarkest, kLightest);
}

// --- Edge sets -----------------------------------------------------------------------------------
// A border is drawn by its distance d from the region's end (0 = the outermost pixel): ring[d] while d
// is inside the ring, the region's texture beyond it.
struct Ring {
    // Indexed by d. Entries at or past width are not read, such as the fourth value of the rim and
    // pit rings.
    std::array<int, 4> values;
    // At most 4, the size of values, since PaintEdgeSet compares d with width alone before it
    // indexes.
    int width;
};

// Paints the six tiles of an edge set, which differ only in how they measure the distance to the
// border. The texture callback gets variant 1 just for plainB, so it can make the two plain tiles
// differ; the border tiles continue variant 0.
template <class Texture>
void PaintEdgeSet(Sheet& sheet, const EdgeSet& set, const Ring& ring, Texture texture) {
    auto paint = [&](int tile, int variant, auto distance) {
        PaintTile(sheet, tile, [&](int x, int y) {
            const int d = distance(x, y);
            return d < ring.width ? ring.values[size_t(d)] : texture(x, y, variant);
        });
    };
    // Real distances in a tile run from 0 to 7 and a ring is at most 4 wide, so 8 falls through to
    // the texture at each pixel.
    const auto none = [](int, int) { return 8; };
    paint(set.plainA, 0, none);
    paint(set.plainB, 1, none);
    paint(set.edgeBelow, 0, [](int, int y) { return 7 - y; });
    paint(set.edgeRight, 0, [](int x, int) { return 7 - x; });
    // The smaller distance counts, so the border runs along both sides: (7, 0) gives 0 although it
    // is far from the bottom.
    paint(set.outerCorner, 0, [](int x, int y) { return std::min(7 - x, 7 - y); });
    // The larger distance counts, so a pixel must be near both sides to be border. Only a small
    // square in the bottom-right corner is: (7, 7) gives 0, while (7, 0) gives 7 and shows the
    // texture.
    paint(set.innerCorner, 0, [](int x, int y) { return std::max(7 - x, 7 - y); });
}

// --- Floors (palette kPaletteFloor) ----------------------------------------------------------------
// A 16x16 floor pattern; `which` 0-2 picks patterns A, B, C of the sheet's style.
int FloorPattern(int style, int which, int x, int y) {
    // Different for each pair of style and pattern, because which stays below the multiplier 7.
    // The three patterns of one style therefore get separate noise.
    const uint32_t seed = uint32_t(style * 7 + which + 1);
    const int n = int(Hash(x, y, seed));
    switch (style) {
    case 0: { // flagstones: one large stone, two halves, four small ones
        const int sx = which == 0 ? 16 : 8, sy = which == 2 ? 8 : 16;
        const int lx = x % sx, ly = y % sy;
        // The tests run from groove to shaded side to lit side and the first match wins, so where
        // two meet in a corner the groove stays unbroken.
        if (lx == 0 || ly == 0)
            return 2;
        if (lx == sx - 1 || ly == sy - 1)
            return 3;
        if (lx == 1 || ly == 1)
            return 6;
        return n < 40 ? 4 : n > 235 ? 6 : 5;
    }
    case 1: { // checkered tiles
        // Pattern C swaps the squares: at (0, 0) the parity is 0, which is light in A and B and
        // dark in C.
        const bool light = (((x / 8) + (y / 8)) & 1) == (which == 2 ? 1 : 0);
        const int base = light ? 5 : 3, lx = x % 8, ly = y % 8;
        if (lx == 0 || ly == 0)
            return base + 1;
        if (lx == 7 || ly == 7)
            return base - 1;
        // Pattern B puts a 2x2 stud in the middle of each square. On a light square it is 5 + 2 =
        // 7, the top of the ramp, so a higher base would need clamping.
        if (which == 1 && lx >= 3 && lx <= 4 && ly >= 3 && ly <= 4)
            return base + 2;
        return base;
    }
    case 2: { // small bricks in running bond
        const int row = y / 4, ly = y % 4;
        // Odd rows move by half a brick, 4 of 8 pixels, and each pattern moves the whole bond by 2
        // more. Brick width 8 divides 16, so the pattern still joins up with its neighbours.
        const int lx = (x + (row & 1) * 4 + which * 2) % 8;
        if (ly == 3 || lx == 7)
            return 2;
        if (ly == 0)
            return 6;
        return (Hash(x / 8 + row, row, seed) & 1) ? 5 : 4;
    }
    case 3: { // cobblestones: the nearest of a few stone centres
        static constexpr std::array<std::array<int, 2>, 6> kCentres = {
            {{3, 3}, {11, 2}, {7, 9}, {14, 10}, {2, 13}, {10, 15}}};
        // Larger than any squared distance here: offsets reach at most 31 on each axis, so at most
        // 1922. The first centre tried thus always becomes the best.
        int best = 1 << 20, second = 1 << 20, bestDx = 0, bestDy = 0;
        for (size_t i = 0; i < kCentres.size(); ++i) {
            int cx = kCentres[i][0], cy = kCentres[i][1];
            // Mirroring makes three patterns from one list: centre (3, 3) becomes (12, 3) in
            // pattern B and (3, 12) in pattern C.
            if (which == 1)
                cx = 15 - cx;
            if (which == 2)
                cy = 15 - cy;
            // Each centre is also tried one pattern width away in each direction. A pixel at x = 0
            // can then belong to a stone centred beyond the left edge, and the stones carry on
            // across the seam when the pattern repeats.
            for (int oy = -16; oy <= 16; oy += 16) {
                for (int ox = -16; ox <= 16; ox += 16) {
                    const int dx = x - (cx + ox), dy = y - (cy + oy);
                    const int d = dx * dx + dy * dy;
                    if (d < best) {
                        second = best;
                        best = d;
                        bestDx = dx;
                        bestDy = dy;
                    } else if (d < second) {
                        second = d;
                    }
                }
            }
        }
        // Two centres at nearly the same distance mean the pixel lies between two stones, so it
        // becomes the joint.
        if (second - best < 9)
            return 2;
        // The offset is measured from the stone's own centre, so a negative sum lies up and to the
        // left, the lit side, and a positive one is in shade.
        if (bestDx + bestDy < -3)
            return 6;
        if (bestDx + bestDy > 4)
            return 3;
        return n < 60 ? 4 : 5;
    }
    case 4: { // wooden planks
        const int plank = x / 4, lx = x % 4;
        // Staggers the end joints: in pattern A planks 0 to 3 have them at rows 0, 5, 10 and 15,
        // and each further pattern moves them by 6 rows.
        const int joint = (plank * 5 + which * 6) % 16;
        if (lx == 3)
            return 1;
        if (y == joint)
            return 2;
        // A light dot two rows below the joint. The modulo wraps it within the pattern: a joint at
        // row 15 puts the dot at row 1.
        if (lx == 1 && (y == (joint + 2) % 16))
            return 6;
        if (lx == 0)
            return 5;
        return (Hash(plank, y / 3, seed) & 3) == 0 ? 3 : 4;
    }
    case 5: { // diamonds
        // Doubled coordinates put the centre between pixels 7 and 8 without fractions: x = 7 and x
        // = 8 both give 1, x = 0 and x = 15 both give 15. Both terms are odd, so their sum is even
        // and the halving below is exact.
        const int dx = std::abs(2 * x - 15), dy = std::abs(2 * y - 15);
        const int d = (dx + dy) / 2;
        if (d == 8 || d == 7)
            return 2;
        if (d < 7)
            return which == 1 ? (d < 3 ? 6 : 5) : (d == 6 ? 6 : 5);
        return which == 2 ? 4 : 3;
    }
    case 6: { // octagons and little squares
        // Distances to the nearer side, 0 to 7, so one set of tests serves all four corners. The
        // small triangle cut from each corner joins those of the three neighbouring units to form
        // the little square.
        const int mx = std::min(x, 15 - x), my = std::min(y, 15 - y);
        if (mx + my < 3)
            return which == 1 ? 6 : 2;
        if (mx + my == 3 || mx == 0 || my == 0)
            return 1;
        if (mx == 1 || my == 1)
            return 6;
        return n < 50 ? 4 : 5;
    }
    case 7: { // mosaic of little squares with a cross
        static constexpr std::array<std::array<int, 4>, 4> kMosaic = {
            {{3, 4, 4, 3}, {4, 6, 6, 4}, {4, 6, 6, 4}, {3, 4, 4, 3}}};
        if (x % 4 == 0 || y % 4 == 0)
            return 2;
        const int v = kMosaic[size_t(y / 4)][size_t(x / 4)];
        // Pattern B dims the bright middle from 6 to 5, and pattern C lifts the four corner
        // squares from 3 to 5.
        return which == 1 && v == 6 ? 5 : which == 2 && v == 3 ? 5 : v;
    }
    case 8: { // packed earth with pebbles
        // Each pattern slides the same pebbles, wrapping at the edges. The first pebble starts at
        // (4, 5) in A; in B it starts at (15, 2) and its second column wraps to x = 0, so it is
        // whole only when units stand side by side.
        const int px = (x + which * 5) % 16, py = (y + which * 3) % 16;
        if ((px == 4 || px == 5) && (py == 5 || py == 6))
            return py == 5 ? 6 : 2;
        if ((px == 11 || px == 12) && py == 12)
            return 6;
        if ((px == 11 || px == 12) && py == 13)
            return 2;
        return n < 45 ? 3 : n > 220 ? 5 : 4;
    }
    case 9: { // riveted metal plates
        const int lx = x % 16, ly = y % 16;
        if (lx == 0 || ly == 0)
            return 1;
        if (lx == 15 || ly == 15)
            return 3;
        const bool rivet = (lx == 2 || lx == 13) && (ly == 2 || ly == 13);
        if (rivet)
            return 7;
        // Diagonal scratches for B and C. Nothing else in this style depends on which, so those
        // two patterns are identical.
        if (which != 0 && (lx + ly) % 8 == 0)
            return 6;
        return (lx + ly) < 10 ? 5 : 4;
    }
    default: { // woven floor
        const bool across = (((x / 4) + (y / 4)) & 1) == 0;
        // The position across the strand's width, not its length: 0 is the gap, 1 the lit edge, 2
        // and 3 the body. Neighbouring 4x4 cells swap the axis, which gives the weave.
        const int along = across ? y % 4 : x % 4;
        if (along == 0)
            return 2;
        if (along == 1)
            return which == 1 ? 6 : 5;
        return 4;
    }
    }
}

// Paints the three patterns, then shaded copies of pattern A alone. LayerGrid::TileMaterials
// depends on that and falls back to A beside a wall.
Sheet MakeFloorSheet(int style) {
    Sheet sheet{};
    const std::array<int, 3> first = {tile::kFloorA, tile::kFloorB, tile::kFloorC};
    for (int which = 0; which < 3; ++which) {
        const int t = first[size_t(which)];
        // The four tiles of a pattern must be consecutive, because TileMaterials adds 0 to 3 to
        // the first one to reach a quarter.
        PaintTiles(sheet, 2, 2, {t, t + 1, t + 2, t + 3},
                   [&](int x, int y) { return FloorPattern(style, which, x, y); });
    }
    // Shadows: the wall's shadow darkens the first rows or columns of the floor next to it.
    auto shade = [](int v, int d) { return Clamp(v - (d < 3 ? 2 : d < 5 ? 1 : 0)); };
    // The row is the distance from the wall: rows 0 to 2 lose two steps, rows 3 and 4 one, and the
    // rest keep the plain pattern, so the strip runs smoothly into the unshaded tiles below it.
    PaintTiles(sheet, 2, 1, {tile::kFloorShadowTop, tile::kFloorShadowTop + 1},
               [&](int x, int y) { return shade(FloorPattern(style, 0, x, y), y); });
    PaintTiles(sheet, 1, 2, {tile::kFloorShadowLeft, tile::kFloorShadowLeft + 1},
               [&](int x, int y) { return shade(FloorPattern(style, 0, x, y), x); });
    // The nearer wall decides, so the corner's shading lines up with the top strip on one side and
    // the left strip on the other.
    PaintTile(sheet, tile::kFloorShadowCorner,
              [&](int x, int y) { return shade(FloorPattern(style, 0, x, y), std::min(x, y)); });
    return sheet;
}

// --- Walls (palette kPaletteWall) ----------------------------------------------------------------
int RimTexture(int style, int x, int y, int variant) {
    // The second plain tile samples the noise 8 pixels further on, so it is a different piece of
    // the same texture.
    const int n = int(Hash(x + variant * 8, y, uint32_t(style + 50)));
    switch (style % 3) {
    case 0: // rough stone
        return n < 70 ? 2 : n > 225 ? 4 : 3;
    case 1: // square blocks
        if (x == 0 || y == 0)
            return 1;
        if (x == 1 || y == 1)
            return 4;
        return n < 40 ? 2 : 3;
    default: // hatched slabs
        // The hatching repeats every 4 pixels and so continues across 8-pixel tiles; the second
        // variant is moved by half a period.
        return ((x + y + variant * 2) % 4 == 0) ? 2 : (n < 30 ? 4 : 3);
    }
}

int BrickFace(int style, int x, int y, int row) {
    static constexpr std::array<std::array<int, 2>, 4> kBrickSizes = {{{8, 4}, {16, 8}, {8, 8}, {16, 4}}};
    // Both brick heights, 4 and 8, divide the 24 rows of the face, so a course always ends exactly
    // at its foot.
    const int width = kBrickSizes[size_t(style % 4)][0], height = kBrickSizes[size_t(style % 4)][1];
    const int gy = row * 8 + y; // y within the face, 0 at the top
    const int course = gy / height, ly = gy % height;
    // Odd courses are moved by half a brick: with 16-pixel bricks, x = 8 in course 1 gives 0, the
    // start of a new brick. Callers pass x from 0 to 15 over both halves, so the bond runs on from
    // one tile to the next.
    const int lx = (x + (course & 1) * (width / 2)) % width;
    if (ly == height - 1 || lx == width - 1)
        return 2;
    if (ly == 0)
        return 6;
    if (lx == 0)
        return 5;
    // The hash takes the brick's column and course instead of the pixel, so a brick has one tone
    // throughout.
    const int n = int(Hash((x + (course & 1) * (width / 2)) / width, course, uint32_t(style + 90)));
    return (n & 3) == 0 ? 5 : 4;
}

Sheet MakeWallSheet(int style) {
    Sheet sheet{};
    PaintEdgeSet(sheet, tile::kRim, Ring{{1, 6, 5, 4}, 3},
                 [&](int x, int y, int variant) { return RimTexture(style, x, y, variant); });
    // Face rows: top (under the rim's overhang, in shadow), middle, base (dark foot).
    for (int half = 0; half < 2; ++half) {
        PaintTile(sheet, tile::kFaceTop + half, [&](int x, int y) {
            // The clamp matters for the upright joints, whose 2 would become 0 in the two shadowed
            // rows.
            return Clamp(BrickFace(style, x + half * 8, y, 0) - (y < 2 ? 2 : 0));
        });
        PaintTile(sheet, tile::kFaceMiddle + half,
                  [&](int x, int y) { return BrickFace(style, x + half * 8, y, 1); });
        PaintTile(sheet, tile::kFaceBase + half, [&](int x, int y) {
            if (y == 7)
                return 1;
            if (y == 6)
                return 2;
            return BrickFace(style, x + half * 8, y, 2);
        });
    }
    return sheet;
}

// --- Water and pits --------------------------------------------------------------------------------
Sheet MakeWaterSheet(int style) {
    Sheet sheet{};
    PaintEdgeSet(sheet, tile::kWater, Ring{{2, 7, 5, 2}, 4}, [&](int x, int y, int variant) {
        // Rows go in bands of four, and every other band moves its crests by half of the 8-pixel
        // period. In style 0, plainA has crests at x 0 to 2 in row 1 and x 4 to 6 in row 5; the
        // variant swaps the two bands for plainB.
        const int phase = (y / 4 + variant + style) % 2;
        const int wave = (x + phase * 4) % 8;
        if (y % 4 == 1 && wave < 3)
            return wave == 1 ? 6 : 5;
        return ((x + y * 3 + style) % 11 == 0) ? 4 : 3;
    });
    // Pits share the water sheet, but TileMaterials places them with the wall palette, so these
    // values are picked as shades of the wall and not of the water.
    PaintEdgeSet(sheet, tile::kPit, Ring{{5, 3, 2, 2}, 3}, [&](int x, int y, int variant) {
        return (Hash(x, y + variant * 8, uint32_t(style + 200)) < 12) ? 2 : 1;
    });
    return sheet;
}

// --- Decor: carpets (palette kPaletteFire) and floor litter ----------------------------------------
Sheet MakeDecorSheet(int style) {
    Sheet sheet{};
    PaintEdgeSet(sheet, tile::kCarpet, Ring{{1, 5, 6, 2}, 4}, [&](int x, int y, int variant) {
        switch (style % 3) {
        case 0: // diamonds
            // Outlines by the sum of the distances from (3, 3): radius 2 in the first plain tile
            // and 3 in the second, so the diamonds alternate in size.
            return (std::abs(x - 3) + std::abs(y - 3) == 2 + variant) ? 5 : 3;
        case 1: // stripes
            return ((x + variant * 4) % 8 < 2) ? 2 : 3;
        default: // dots
            return (x % 4 == 1 && y % 4 == 1) ? 6 : 3;
        }
    });
    // Moss (built-in greens), 16x8.
    Stamp(sheet,
          {"..........3.....", "....3.3...434...", "...34343.34443..", "..3444443444443.", ".344454444544432",
           "..23444434444322", "...22333.3332...", "....222...22...."},
          {tile::kMoss, tile::kMoss + 1});
    // The size of each picture has to fit its tile list: eight characters by eight rows for a
    // single tile, as here.
    Stamp(sheet,
          {"........", ".1......", "..1.....", "..11....", "....1...", "....1.1.", "...1...1", "........"},
          {tile::kCracks});
    Stamp(sheet,
          {"........", ".55.....", ".5555...", "...5555.", ".....55.", "..55....", ".5555...", "..55...."},
          {tile::kBones});
    Stamp(sheet,
          {"........", "..12....", ".1332...", ".1222..1", "..11..13", ".....122", "..1...11", "........"},
          {tile::kRubble});
    Stamp(sheet,
          {"........", "..6666..", ".677776.", "67777776", ".6777766", "..6666..", "........", "........"},
          {tile::kPuddle});
    return sheet;
}

// --- Structure (palette kPaletteWall) ------------------------------------------------------------
Sheet MakeStructureSheet(int style) {
    Sheet sheet{};
    // 32x32 stairs leading down: steps darken as they go, between two side walls.
    PaintTiles(sheet, 4, 4,
               {tile::kStairs, tile::kStairs + 1, tile::kStairs + 2, tile::kStairs + 3, tile::kStairs + 4,
                tile::kStairs + 5, tile::kStairs + 6, tile::kStairs + 7, tile::kStairs + 8, tile::kStairs + 9,
                tile::kStairs + 10, tile::kStairs + 11, tile::kStairs + 12, tile::kStairs + 13,
                tile::kStairs + 14, tile::kStairs + 15},
               [&](int x, int y) {
                   // The side walls take columns 0 to 2 and 29 to 31. They are tested before the
                   // steps so that they run the full height.
                   if (x < 3 || x > 28) {
                       if (x == 0 || x == 31)
                           return 1;
                       return (x == 1 || x == 30) ? 5 : 3;
                   }
                   if (y == 0 || y == 31)
                       return 1;
                   // Rows 1 to 30 are divided evenly: five steps of 6 rows, or six steps of 5 rows
                   // in style 1.
                   const int step = (y - 1) / (style == 1 ? 5 : 6), ly = (y - 1) % (style == 1 ? 5 : 6);
                   if (ly == 0)
                       return Clamp(7 - step);
                   if (ly == 1)
                       return Clamp(6 - step);
                   // The tread's body darkens by one shade every two steps, while its front edge
                   // loses one at each step. With five steps the edges go 7, 6, 5, 4, 3 and the
                   // bodies 4, 4, 3, 3, 2, each a shade darker in the last rows.
                   return Clamp(4 - step / 2 - (ly > 3 ? 1 : 0));
               });
    PaintTiles(sheet, 2, 2, {tile::kGrate, tile::kGrate + 1, tile::kGrate + 2, tile::kGrate + 3},
               [](int x, int y) {
                   if (x == 0 || y == 0 || x == 15 || y == 15)
                       return 1;
                   if (x == 1 || y == 1)
                       return 5;
                   // Bars two pixels wide with a dark gap at columns 2, 5, 8, 11 and 14.
                   return (x % 3 == 2) ? 1 : 4;
               });
    PaintTiles(sheet, 2, 2, {tile::kPillar, tile::kPillar + 1, tile::kPillar + 2, tile::kPillar + 3},
               [&](int x, int y) {
                   // Doubled offsets from the centre, so 225 is a radius of 7.5 pixels. Even the
                   // middle of the left column gives 225 + 1 and stays blank, so the disc covers
                   // columns and rows 1 to 14.
                   const int dx = 2 * x - 15, dy = 2 * y - 15;
                   const int r2 = dx * dx + dy * dy;
                   if (r2 > 225)
                       return 0;
                   if (r2 > 180)
                       return 1;
                   // Grows towards the top left, where the light comes from: pixel (4, 4) gives 14
                   // and shade 6, pixel (11, 11) gives -14 and shade 3.
                   const int light = -(dx + dy);
                   if (style == 2 && r2 < 40)
                       return 6;
                   return light > 8 ? 6 : light > -4 ? 5 : light > -14 ? 4 : 3;
               });
    return sheet;
}

// --- Pots (palette kPaletteFloor) and braziers (kPaletteFire) --------------------------------------
Sheet MakeObjectSheet(int style) {
    Sheet sheet{};
    // Only the pot changes with the style; the brazier after the switch is the same in each
    // variant. The pots are left halves, 8 pixels wide, with their outline open on the right.
    switch (style) {
    case 0:
        Stamp(sheet,
              {"........", "........", "....1111", "...13444", "....1333", "...12333", "..123455", ".1234556",
               ".1234556", ".1234555", ".1233455", ".1223344", "..122333", "...12222", "....1111",
               "........"},
              {tile::kPotTop, tile::kPotBottom});
        break;
    case 1: // a tall jar
        Stamp(sheet,
              {"...11111", "...16666", "....1444", "....1333", "...12345", "..123456", "..123456", "..123456",
               "..123455", "..123455", "..122344", "..122344", "...12233", "...12222", "....1111",
               "........"},
              {tile::kPotTop, tile::kPotBottom});
        break;
    case 2: // a barrel
        Stamp(sheet,
              {"........", "...11111", "..134455", "..111111", ".1344556", ".1344556", ".1344556", ".1111111",
               ".1344556", ".1344556", ".1344556", "..111111", "..134455", "...11111", "........",
               "........"},
              {tile::kPotTop, tile::kPotBottom});
        break;
    default: // a wide bowl
        Stamp(sheet,
              {"........", "........", "........", "........", "..111111", ".1777777", ".1566666", ".1455555",
               "..144555", "..134444", "...13344", "....1333", ".....122", "....1111", "........",
               "........"},
              {tile::kPotTop, tile::kPotBottom});
        break;
    }
    // Brazier: flames over an iron bowl on a stand (left half, 16x24).
    Stamp(sheet,
          {"................", "..............3.", ".............343", "..........3..345", ".........343.455",
           ".........3453456", "........34554566", "..11111111111111", "..17777777777777", "...1555555555555",
           "...1777777777777", "....177777777777", ".....11111111111", "............1777", "............1777",
           "............1777", "............1777", "............1777", ".......111111777", "......1777777777",
           "......1555555555", "......1111111111", "................", "................"},
          {tile::kBrazier[0], tile::kBrazier[1], tile::kBrazier[2], tile::kBrazier[3], tile::kBrazier[4],
           tile::kBrazier[5]});
    return sheet;
}

// --- Statues (palette kPaletteWall), left half of 32x32 --------------------------------------------
Sheet MakeStatueSheet(int style) {
    Sheet sheet{};
    // Two tiles for each 8-pixel row, from the top down, so the last two hold the plinth that is
    // darkened below. Both branches use the same list, since only one statue is drawn per sheet.
    const std::initializer_list<int> tiles = {tile::kStatue[0], tile::kStatue[1], tile::kStatue[2],
                                              tile::kStatue[3], tile::kStatue[4], tile::kStatue[5],
                                              tile::kStatue[6], tile::kStatue[7]};
    if (style == 0 || style == 2) { // an armoured knight on a plinth
        Stamp(sheet, {"................", "............1111", "..........116666", ".........1665555",
                      ".........1655555", ".........1654111", ".........1655555", "..........155554",
                      "..........114444", "......1111155555", ".....16666655555", "....165555555555",
                      "....165441555555", "....165441555544", "....1541.1555544", "....1541.1555444",
                      "....1441.1554444", "....1441.1544444", ".....11..1544444", ".........1544334",
                      ".........1543.13", ".........1543.13", ".........1443.13", ".........1443.13",
                      "........11443.13", "........1333..13", "....111111111111", "....166666666666",
                      "....155555555555", "....144444444444", "....133333333333", "....111111111111"},
              tiles);
    } else { // a crouching gargoyle on a plinth
        Stamp(sheet, {"................", "................", "...1............", "...161.....1111.",
                      "...1661..116666.", "....1661165555..", "....16651655555.", ".....1651655115.",
                      ".....16516551.1.", "......1516555555", "......1516544444", ".....15516554441",
                      "....155516555555", "...1555165555555", "...1554165555555", "...1544165555544",
                      "...1441.16555544", "....11..16554444", "........16544444", "........15444444",
                      ".......155444444", "......1554441444", "......1544411444", "......1111111111",
                      "................", "................", "....111111111111", "....166666666666",
                      "....155555555555", "....144444444444", "....133333333333", "....111111111111"},
              tiles);
    }
    if (style >= 2) { // a darker plinth for the variants
        // Lowers the bottom eight rows, feet included, by one shade. Values below 3 are left
        // alone, which keeps blank pixels blank and the outline intact. Style 2 is thus the knight
        // of style 0 on a darker plinth, and style 3 does the same for the gargoyle.
        for (int t : {tile::kStatue[6], tile::kStatue[7]})
            for (auto& v : sheet[size_t(t)])
                if (v >= 3)
                    v = uint8_t(v - 1);
    }
    return sheet;
}

// --- Lights sheet: torches, candles, chests, emblems (fire and floor palettes), door art -------------
void DrawDoorArt(Sheet& sheet) {
    // Each style uses k 0 to 11: 0 to 2 the frame and 3 to 5 the leaf of a top-wall door, 6 to 8
    // the frame and 9 to 11 the leaf of a left-wall door. Code that places doors must follow the
    // same order. The frames do not depend on the style.
    for (int style = 0; style < kDoorStyles; ++style) {
        // Top-wall door, left half: frame column (palette wall), leaf column (wood or wall).
        PaintTiles(sheet, 1, 3, {DoorArtTile(style, 0), DoorArtTile(style, 1), DoorArtTile(style, 2)},
                   [](int x, int y) {
                       if (x == 0 || y == 0)
                           return 1;
                       if (x == 7)
                           return 2;
                       if (y == 23)
                           return 2;
                       return x == 1 ? 6 : (y % 8 == 7 ? 3 : 5);
                   });
        PaintTiles(sheet, 1, 3, {DoorArtTile(style, 3), DoorArtTile(style, 4), DoorArtTile(style, 5)},
                   [style](int x, int y) {
                       if (y == 0)
                           return 1;
                       if (y < 3)
                           return 5; // lintel
                       switch (style) {
                       case 0: // an open passage: darkness with the floor's first step
                           return y > 19 ? 3 : (y > 16 ? 2 : 1);
                       case 1: // wooden planks with iron bands
                           if (y == 6 || y == 18)
                               return 1;
                           return x % 4 == 3 ? 2 : (x % 4 == 0 ? 4 : 3);
                       case 2: // a locked door: planks and a lock plate at the middle
                           // The plate reaches column 7 because only the left half is drawn and
                           // that column touches the door's centre line; the keyhole sits there
                           // for the same reason.
                           if (x >= 5 && y >= 9 && y <= 15)
                               return (x == 7 && (y == 11 || y == 12)) ? 1 : (y == 9 || y == 15 ? 5 : 6);
                           if (y == 5 || y == 20)
                               return 1;
                           return x % 4 == 3 ? 2 : 3;
                       default: // an iron shutter
                           return (x % 3 == 1) ? 6 : (x % 3 == 2 ? 4 : 1);
                       }
                   });
        // Left-wall door, upper half: frame row (palette wall), leaf row.
        PaintTiles(sheet, 3, 1, {DoorArtTile(style, 6), DoorArtTile(style, 7), DoorArtTile(style, 8)},
                   [](int x, int y) {
                       if (y == 0 || x == 0 || x == 23)
                           return 1;
                       if (y == 7)
                           return 2;
                       return y == 1 ? 6 : (x % 8 == 7 ? 3 : 5);
                   });
        PaintTiles(sheet, 3, 1, {DoorArtTile(style, 9), DoorArtTile(style, 10), DoorArtTile(style, 11)},
                   [style](int x, int y) {
                       if (x == 0 || x == 23)
                           return 1;
                       switch (style) {
                       case 0:
                           // The left-wall door is the top-wall one turned on its side, so x takes
                           // the part of y: the light from the floor begins past column 15 here,
                           // as it does past row 16 above.
                           return x > 18 ? 3 : (x > 15 ? 2 : 1);
                       case 1:
                           return y % 4 == 3 ? 2 : (y % 4 == 0 ? 4 : 3);
                       case 2:
                           // This is the upper half, so the plate stands at the lower edge, rows 5
                           // to 7, with the keyhole on the last row.
                           if (x >= 9 && x <= 14 && y >= 5)
                               return (y == 7 && (x == 11 || x == 12)) ? 1 : 6;
                           return y % 4 == 3 ? 2 : 3;
                       default:
                           return (y % 3 == 1) ? 6 : (y % 3 == 2 ? 4 : 1);
                       }
                   });
    }
}

Sheet MakeLightsSheet() {
    Sheet sheet{};
    Stamp(sheet,
          {"........", ".......3", "......34", "......45", ".....345", ".....456", ".....456", "......45",
           "....1111", "....1777", ".....177", "......17", "......17", "......17", ".....111", "........"},
          {tile::kTorchTop, tile::kTorchBottom});
    Stamp(sheet,
          {"........", "...5....", "..545...", "..343...", "...5....", "...1....", "..6661..", "..6661..",
           "..6661..", "..6661..", "..6661..", "..6661..", ".111111.", "..7777..", ".111111.", "........"},
          {tile::kCandleTop, tile::kCandleBottom});
    Stamp(sheet,
          {"........", "........", "..111111", ".1777777", ".1777777", ".1555555", ".1777777", ".1111111",
           ".1777715", ".1777715", ".1555555", ".1777777", ".1777777", ".1777777", "..111111", "........"},
          {tile::kChestTop, tile::kChestBottom});
    // Floor emblem: rings and rays round the centre of a 32x32 circle (this is its top-left quarter).
    PaintTiles(sheet, 2, 2, {tile::kEmblem[0], tile::kEmblem[1], tile::kEmblem[2], tile::kEmblem[3]},
               [](int x, int y) {
                   // Doubled distances to the circle's centre, which lies just past this quarter's
                   // bottom-right pixel: x = 0 gives 31 and x = 15 gives 1.
                   const int dx = 31 - 2 * x, dy = 31 - 2 * y;
                   const int r2 = dx * dx + dy * dy;
                   // Comparing squares avoids a square root. The tests go from the outside in, so
                   // each ring needs only its inner radius.
                   if (r2 >= 31 * 31)
                       return 0;
                   if (r2 >= 29 * 29)
                       return 1;
                   if (r2 >= 26 * 26)
                       return 3;
                   if (r2 >= 23 * 23)
                       return 6;
                   // The diagonal ray, three pixels wide since the doubled offsets may differ by
                   // 2. It comes before the inner rings so that it crosses them, and its lower
                   // limit stops it near the hub.
                   if (std::abs(dx - dy) < 4 && r2 >= 11 * 11)
                       return 6;
                   if (r2 >= 18 * 18)
                       return 4;
                   if (r2 >= 15 * 15)
                       return 2;
                   if (r2 >= 10 * 10)
                       return 5;
                   return 7;
               });
    DrawDoorArt(sheet);
    return sheet;
}

} // namespace

// Gives the sheet index of piece k of a door style. The table is built once, on the first call,
// and each style owns a run of kDoorArtTiles entries. Needs style in 0 to kDoorStyles - 1 and k in
// 0 to kDoorArtTiles - 1.
int DoorArtTile(int style, int k) {
    // The lights sheet's tiles that no object uses, in order.
    static const std::array<int, kDoorStyles* kDoorArtTiles> kFree = [] {
        // Must name each tile that MakeLightsSheet paints itself. A tile left out would count as
        // free, and DrawDoorArt, which runs last, would paint over it. The blank tile is listed so
        // that it stays empty.
        const std::array<int, 11> used = {tile::kBlank,       tile::kCandleTop,   tile::kCandleBottom,
                                          tile::kChestTop,    tile::kChestBottom, tile::kTorchTop,
                                          tile::kTorchBottom, tile::kEmblem[0],   tile::kEmblem[1],
                                          tile::kEmblem[2],   tile::kEmblem[3]};
        std::array<int, kDoorStyles * kDoorArtTiles> free{};
        size_t n = 0;
        // The sheet needs enough free tiles to fill the table, as entries not reached would keep
        // index 0.
        for (int t = 0; t < kSheetTileCount && n < free.size(); ++t)
            if (std::find(used.begin(), used.end(), t) == used.end())
                free[n++] = t;
        return free;
    }();
    return kFree[size_t(style * kDoorArtTiles + k)];
}

// The lists hold sheet numbers and the index i becomes the style, so reordering a list changes
// which art a number gets. Each number must be below kLoadedSheetCount.
void BuildDemoSheets(RomContent& content) {
    // Drops earlier contents, so a second call starts afresh, and sheets that no list names stay
    // blank.
    content.sheets.assign(size_t(offsets::kLoadedSheetCount), Sheet{});
    for (size_t i = 0; i < kStructureSheets.size(); ++i)
        content.sheets[kStructureSheets[i]] = MakeStructureSheet(int(i));
    for (size_t i = 0; i < kStatueSheets.size(); ++i)
        content.sheets[kStatueSheets[i]] = MakeStatueSheet(int(i));
    for (size_t i = 0; i < kWaterSheets.size(); ++i)
        content.sheets[kWaterSheets[i]] = MakeWaterSheet(int(i));
    for (size_t i = 0; i < kFloorSheets.size(); ++i)
        content.sheets[kFloorSheets[i]] = MakeFloorSheet(int(i));
    for (size_t i = 0; i < kObjectSheets.size(); ++i)
        content.sheets[kObjectSheets[i]] = MakeObjectSheet(int(i));
    for (size_t i = 0; i < kWallSheets.size(); ++i)
        content.sheets[kWallSheets[i]] = MakeWallSheet(int(i));
    for (size_t i = 0; i < kDecorSheets.size(); ++i)
        content.sheets[kDecorSheets[i]] = MakeDecorSheet(int(i));

    // The lights sheet's first tiles are replaced at load by those of sheet 92, so they are stored
    // there; sheet 15's own first tiles hold a plain floor pattern that never shows.
    const Sheet lights = MakeLightsSheet();
    // A copy, because the original first tiles are still needed for sheet 92 below.
    Sheet sheet15 = lights;
    const Sheet filler = MakeFloorSheet(0);
    for (int t = 0; t < offsets::kExtraSheetTileCount; ++t)
        sheet15[size_t(t)] = filler[size_t(t)];
    content.sheets[kLightsSheet] = sheet15;
    // Only the first kExtraSheetTileCount tiles get art; the rest of the sheet stays zero.
    content.sheet92 = Sheet{};
    for (int t = 0; t < offsets::kExtraSheetTileCount; ++t)
        content.sheet92[size_t(t)] = lights[size_t(t)];
}

} // namespace korvu::demo
