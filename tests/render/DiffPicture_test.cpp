// The diff's picture outlines the objects, doors and sprites that differ where each stands on each side,
// besides the differing quadrants.
#include "render/DiffPicture.h"

#include <gtest/gtest.h>

namespace korvu {
namespace {

constexpr int32_t kType16 = 0; // draws one 16x16 square

// The position of a pixel in a room: 128 per row of 8 pixels and 2 per 8 pixels across. (200, 200)
// gives 25 * 128 + 50 = 3250. Use multiples of 8, since the divisions drop the rest.
int32_t PositionOf(int x, int y) {
    return (y / 8) * 128 + x / 4;
}
// Packs the fields where DoorWord reads them: type 2, slot 1, direction 2 give 0x0412.
int32_t DoorWordOf(int type, int slot, int direction) {
    return type << 9 | slot << 4 | direction;
}

TEST(DiffPicture, ChangedObjectsDoorsAndSpritesAreOutlinedWhereTheyStandOnEachSide) {
    Troom a;
    // The list holds a position and a kind for each object in turn, so element 2 is the position
    // of object 1.
    a.objects1 = {PositionOf(64, 64), kType16, PositionOf(200, 200), kType16};
    a.objects3 = {PositionOf(8, 8), kType16};
    a.doors = {DoorWordOf(1, 0, 0), DoorWordOf(2, 0, 2)}; // top wall slot 0, left wall slot 0
    // Sprite places count in steps of 16 pixels: (10, 12) is pixel (160, 192). The first sprite,
    // at (64, 64), shares its place with the first object.
    a.sprites = {{0x1A, 4, 4}, {0x02, 10, 12}};
    Troom b = a;
    b.objects1[2] = PositionOf(208, 400); // moved
    b.objects3.clear();                   // gone
    b.doors[1] = DoorWordOf(2, 1, 2);     // to slot 1 of the left wall
    b.sprites[1].number = 0x03;           // another sprite in the same place
    b.sprites.push_back({0x05, 20, 20});  // added
    // Each entry is kind, list and index within the list; doors and sprites have list 0. The
    // comparison depends on order: objects, then doors, then sprites. An item present on one side
    // only is listed as well.
    const std::vector<RoomItemRef> expected = {{RoomItemKind::Object, 1, 1},
                                               {RoomItemKind::Object, 3, 0},
                                               {RoomItemKind::Door, 0, 1},
                                               {RoomItemKind::Sprite, 0, 1},
                                               {RoomItemKind::Sprite, 0, 2}};
    EXPECT_EQ(ChangedItems(a, b), expected);
    EXPECT_TRUE(ChangedItems(a, a).empty());

    QImage black(kRoomPixels, kRoomPixels, QImage::Format_ARGB32);
    black.fill(0xFF000000);
    const QImage picture = DiffPicture(black, black, RoomDiff{}, a, b);
    constexpr int kB = kRoomPixels + kDiffPictureGap; // where B's side starts
    // Both sides are checked, with points that must stay free of the outline. A 16x16 square at
    // 200 ends at pixel 215, and 207 lies inside it, so an outline passes there but a filled
    // square fails. The door points are the DoorPosition corners of their slots.
    const struct {
        const char* why;
        int x, y;
        bool outlined;
    } pixels[] = {
        {"moved object, where it was: top-left", 200, 200, true},
        {"moved object, where it was: bottom-right", 215, 215, true},
        {"moved object, where it was: inside", 207, 207, false},
        {"moved object, where it was: on B's side", kB + 200, 200, false},
        {"moved object, where it went", kB + 208, 400, true},
        {"gone object, on A's side", 8, 8, true},
        {"gone object, on B's side", kB + 8, 8, false},
        {"moved door, where it was", 16, 124, true},
        {"moved door, where it went", kB + 16, 248, true},
        {"sprite given another number, A", 160, 192, true},
        {"sprite given another number, B", kB + 160 + 15, 192 + 15, true},
        {"added sprite, B", kB + 320, 320, true},
        {"added sprite, not on A", 320, 320, false},
        {"unchanged object and sprite", 64, 64, false},
        {"unchanged object and sprite, B", kB + 64, 64, false},
        {"unchanged door", 112, 32, false},
    };
    for (const auto& p : pixels) {
        SCOPED_TRACE(p.why);
        EXPECT_EQ(picture.pixel(p.x, p.y) == kDiffOutlineItem, p.outlined);
    }
}

} // namespace
} // namespace korvu
