// The Select tool's view of a room: which item lies where, in which order items are picked and stepped
// through, where a dragged door lands, and how an item is named.
#include "render/RoomItems.h"
#include "render/RoomOnShow.h"

#include <gtest/gtest.h>

#include <set>

namespace korvu {
namespace {

constexpr int32_t kType16 = 0;       // draws one 16x16 square
constexpr int32_t kType32 = 6;       // draws a 32x32 square
constexpr int32_t kTypeColumn = 9;   // draws an 8x16 column
constexpr int32_t kTypeUnknown = 99; // drawn as the 16x16 placeholder

int32_t PositionOf(int x, int y) {
    return (y / 8) * 128 + x / 4;
}
int32_t DoorWordOf(int type, int slot, int direction) {
    return type << 9 | slot << 4 | direction;
}

// One item of each list at pixel (64, 64), each list with a second entry elsewhere.
Troom StackedRoom() {
    Troom room;
    room.objects1 = {PositionOf(64, 64), kType32, PositionOf(64, 64), kType16};
    room.objects2 = {PositionOf(64, 64), kType32, PositionOf(200, 200), kType16};
    room.objects3 = {PositionOf(400, 400), kType16, PositionOf(56, 56), kType32};
    room.doors = {DoorWordOf(1, 0, 0), DoorWordOf(2, 0, 2)};
    room.sprites = {{0x1A, 4, 4}, {0x02, 10, 12}};
    return room;
}

TEST(RoomItems, AreasFollowWhatIsDrawn) {
    const Troom room = StackedRoom();
    const struct {
        RoomItemRef ref;
        QRect area;
    } cases[] = {
        {{RoomItemKind::Object, 1, 0}, QRect(64, 64, 32, 32)},
        {{RoomItemKind::Object, 1, 1}, QRect(64, 64, 16, 16)},
        {{RoomItemKind::Object, 3, 1}, QRect(56, 56, 32, 32)},
        {{RoomItemKind::Door, 0, 0}, QRect(112, 32, 32, 24)}, // top wall, slot 0
        {{RoomItemKind::Door, 0, 1}, QRect(16, 124, 24, 32)}, // left wall, slot 0
        {{RoomItemKind::Sprite, 0, 1}, QRect(160, 192, 16, 16)},
        {{RoomItemKind::Object, 4, 0}, QRect()}, // no such list
        {{RoomItemKind::Sprite, 0, 2}, QRect()}, // past the list
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ItemTitle(c.ref));
        EXPECT_EQ(ItemArea(room, c.ref), c.area);
        EXPECT_EQ(HasItem(room, c.ref), !c.area.isEmpty());
    }
    Troom shapes;
    shapes.objects1 = {PositionOf(8, 16), kTypeColumn, PositionOf(0, 0), kTypeUnknown};
    EXPECT_EQ(ItemArea(shapes, {RoomItemKind::Object, 1, 0}), QRect(8, 16, 8, 16));
    EXPECT_EQ(ItemArea(shapes, {RoomItemKind::Object, 1, 1}), QRect(0, 0, 16, 16));
}

// The item picked is the one drawn on top: sprites, doors, list 3, list 1 (with BG1), list 2 (with BG2),
// and within a list the later entry.
TEST(RoomItems, PickingTakesTheTopmostShownItem) {
    Troom room = StackedRoom();
    room.sprites = {{0x1A, 4, 4}}; // at (64, 64)
    const QPoint point(70, 70);
    const uint32_t all = kShowAll;
    const struct {
        uint32_t flags;
        std::optional<RoomItemRef> picked;
    } cases[] = {
        {all, RoomItemRef{RoomItemKind::Sprite, 0, 0}},
        {all & ~kShowSprites, RoomItemRef{RoomItemKind::Object, 3, 1}},
        {kShowObjects | kShowBG1 | kShowBG2, RoomItemRef{RoomItemKind::Object, 3, 1}},
        {kShowBG1, std::nullopt}, // objects hidden
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        EXPECT_EQ(ItemAt(room, c.flags, point), c.picked);
    }
    room.objects3.clear();
    EXPECT_EQ(ItemAt(room, kShowObjects | kShowBG1 | kShowBG2, point),
              (RoomItemRef{RoomItemKind::Object, 1, 1}));
    EXPECT_EQ(ItemAt(room, kShowObjects | kShowBG2, point), (RoomItemRef{RoomItemKind::Object, 2, 0}));
    EXPECT_EQ(ItemAt(room, kShowObjects | kShowBG2, QPoint(120, 120)), std::nullopt);
    EXPECT_EQ(ItemAt(room, all, QPoint(113, 33)), (RoomItemRef{RoomItemKind::Door, 0, 0}));
}

TEST(RoomItems, TabStepsThroughShownItemsInStoredOrderAndWraps) {
    const Troom room = StackedRoom();
    const uint32_t flags = kShowObjects | kShowBG1 | kShowDoors; // list 2 and sprites hidden
    std::vector<RoomItemRef> forward;
    std::optional<RoomItemRef> at;
    for (int i = 0; i < 7; ++i) {
        at = NextItemOnShow(room, flags, at);
        forward.push_back(*at);
    }
    const std::vector<RoomItemRef> expected = {
        {RoomItemKind::Object, 1, 0}, {RoomItemKind::Object, 1, 1}, {RoomItemKind::Object, 3, 0},
        {RoomItemKind::Object, 3, 1}, {RoomItemKind::Door, 0, 0},   {RoomItemKind::Door, 0, 1},
        {RoomItemKind::Object, 1, 0}, // round again
    };
    EXPECT_EQ(forward, expected);
    EXPECT_EQ(NextItemOnShow(room, flags, std::nullopt, true), (RoomItemRef{RoomItemKind::Door, 0, 1}));
    EXPECT_EQ(NextItemOnShow(room, flags, RoomItemRef{RoomItemKind::Object, 1, 0}, true),
              (RoomItemRef{RoomItemKind::Door, 0, 1}));
    // A selection that is not shown starts again from the first.
    EXPECT_EQ(NextItemOnShow(room, flags, RoomItemRef{RoomItemKind::Sprite, 0, 0}),
              (RoomItemRef{RoomItemKind::Object, 1, 0}));
    EXPECT_EQ(NextItemOnShow(room, kShowBG1, std::nullopt), std::nullopt);
}

TEST(RoomItems, ADraggedDoorLandsInTheNearestSlotOfTheNearestWall) {
    std::set<std::pair<int, int>> places;
    for (int32_t direction = 0; direction < 4; ++direction) {
        for (int32_t slot = 0; slot < 12; ++slot) {
            const QRect area = DoorArea({direction, slot});
            EXPECT_EQ(NearestDoorPlace(area.center()), (DoorPlace{direction, slot}))
                << "direction " << direction << " slot " << slot;
            places.insert({area.x(), area.y()});
        }
    }
    EXPECT_EQ(places.size(), 48u) << "twelve distinct places on each wall";
    EXPECT_EQ(NearestDoorPlace(QPoint(130, 20)), (DoorPlace{0, 0}));  // above the top wall's first place
    EXPECT_EQ(NearestDoorPlace(QPoint(5, 140)), (DoorPlace{2, 0}));   // left of the left wall's first place
    EXPECT_EQ(NearestDoorPlace(QPoint(250, 505)), (DoorPlace{1, 7})); // the lower half's bottom wall
}

// Drags and arrow keys land on each kind's grid, inside the room; a door keeps its type.
TEST(RoomItems, MovesSnapToEachKindsGrid) {
    Troom room = StackedRoom();
    room.objects1 = {PositionOf(68, 64), kType16}; // x on a 4-pixel column
    const RoomItemRef object{RoomItemKind::Object, 1, 0};
    const RoomItemRef sprite{RoomItemKind::Sprite, 0, 0}; // at (64, 64)
    const RoomItemRef door{RoomItemKind::Door, 0, 0};     // type 1, top wall, slot 0
    const struct {
        const char* name;
        ContentEdit made;
        ContentEdit expected;
    } cases[] = {
        {"object by (5, -3)", ItemMovedBy(room, object, {5, -3}), ObjectMove{1, 0, 72, 64}},
        {"object off the room", ItemMovedBy(room, object, {-200, 900}), ObjectMove{1, 0, 0, 504}},
        {"sprite by (7, 9)", ItemMovedBy(room, sprite, {7, 9}), SpriteMove{0, 64, 80}},
        {"sprite off the room", ItemMovedBy(room, sprite, {500, -99}), SpriteMove{0, 496, 0}},
        {"door to the lower half's top wall", ItemMovedBy(room, door, {128, 256}), DoorEdit{0, 0, 7, 1}},
        {"object right", *ItemStepped(room, object, 1, 0), ObjectMove{1, 0, 80, 64}},
        {"sprite up", *ItemStepped(room, sprite, 0, -1), SpriteMove{0, 64, 48}},
        {"door right along its wall", *ItemStepped(room, door, 1, 0), DoorEdit{0, 0, 1, 1}},
        {"door down into the room", *ItemStepped(room, door, 0, 1), DoorEdit{0, 0, 3, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.made, c.expected);
    }
    EXPECT_EQ(ItemStepped(room, door, 0, -1), std::nullopt) << "nothing above the top wall's first place";
    EXPECT_EQ(ItemStepped(room, {RoomItemKind::Sprite, 0, 7}, 1, 0), std::nullopt);
}

TEST(RoomItems, SummariesNameTheItem) {
    const Troom room = StackedRoom();
    EXPECT_EQ(ItemSummary(room, {RoomItemKind::Object, 1, 0}), "object 0 of list 1: type 6 at (64, 64)");
    EXPECT_EQ(ItemSummary(room, {RoomItemKind::Door, 0, 1}), "door 1: type 2, left wall, slot 0");
    EXPECT_EQ(ItemSummary(room, {RoomItemKind::Sprite, 0, 0}).substr(0, 15), "sprite 0: 0x1A ");
    EXPECT_EQ(ItemSummary(room, {RoomItemKind::Sprite, 0, 9}), "");
    Troom unknown = room;
    unknown.objects1[1] = 300;
    EXPECT_EQ(ItemSummary(unknown, {RoomItemKind::Object, 1, 0}),
              "object 0 of list 1: type 300 (no tiles: drawn as an outline) at (64, 64)");
}

TEST(RoomItems, TheOutlineRingsTheAreaAndLeavesItAlone) {
    QImage bitmap(64, 64, QImage::Format_ARGB32);
    bitmap.fill(0xFF123456);
    DrawSelectionOutline(bitmap, QRect(10, 10, 16, 8));
    EXPECT_EQ(bitmap.pixel(9, 9), 0xFFFFFFFFu);   // inner ring
    EXPECT_EQ(bitmap.pixel(26, 18), 0xFFFFFFFFu); // its far corner
    EXPECT_EQ(bitmap.pixel(8, 12), 0xFF000000u);  // outer ring
    EXPECT_EQ(bitmap.pixel(27, 19), 0xFF000000u);
    EXPECT_EQ(bitmap.pixel(10, 10), 0xFF123456u); // the item itself
    EXPECT_EQ(bitmap.pixel(25, 17), 0xFF123456u);
    EXPECT_EQ(bitmap.pixel(28, 20), 0xFF123456u);        // beyond
    DrawSelectionOutline(bitmap, QRect(60, 60, 16, 16)); // cut off at the edge, no crash
}

} // namespace
} // namespace korvu
