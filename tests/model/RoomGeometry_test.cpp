// The room's pixel geometry of objects and sprites: positions and steps both ways, on the grid the edits
// accept, and the last places inside the room.
#include "gamedata/RoomGeometry.h"

#include <gtest/gtest.h>

namespace korvu {
namespace {

TEST(ObjectGeometry, EveryPlaceOnTheGridIsThePlaceOfItsPosition) {
    for (int32_t y = 0; y <= kObjectLastPlace; y += kObjectGridPixels) {
        for (int32_t x = 0; x <= kObjectLastPlace; x += kObjectGridPixels) {
            const int32_t position = ObjectPositionAt(x, y);
            ASSERT_EQ(position % 2, 0) << x << ", " << y; // an 8x8 tile: P / 2
            const ObjectPlace place = ObjectPlaceOf(position);
            ASSERT_EQ(place.x, x);
            ASSERT_EQ(place.y, y);
        }
    }
    // A position read from the image places the object on 4-pixel columns, also past the room.
    struct Case {
        int32_t position;
        int64_t x;
        int64_t y;
    };
    for (const Case& c :
         {Case{0, 0, 0}, Case{1, 4, 0}, Case{127, 508, 0}, Case{128, 0, 8}, Case{33150, 504, 2064}}) {
        EXPECT_EQ(ObjectPlaceOf(c.position).x, c.x) << c.position;
        EXPECT_EQ(ObjectPlaceOf(c.position).y, c.y) << c.position;
    }
    EXPECT_EQ(kObjectLastPlace + kObjectGridPixels, kRoomPixels);
}

TEST(SpriteGeometry, TheLowFiveBitsCountSixteenPixelStepsAndTheTopBitsAreNotRead) {
    struct Case {
        uint8_t column;
        uint8_t row;
        SpritePixel pixel;
    };
    for (const Case& c : {Case{0, 0, {0, 0}}, Case{1, 2, {16, 32}}, Case{0x1F, 0x1F, {496, 496}},
                          Case{0xE3, 0x25, {48, 80}}}) {
        EXPECT_EQ(SpritePixelOf(SpriteEntry{7, c.column, c.row}), c.pixel)
            << int(c.column) << " " << int(c.row);
    }
    EXPECT_EQ(kSpriteLastPlace + kSpriteStepPixels, kRoomPixels);
    for (int32_t step = 0; step * kSpriteStepPixels <= kSpriteLastPlace; ++step) {
        EXPECT_EQ(SpritePixelOf(SpriteEntry{}.AtStep(step, step)), (SpritePixel{step * 16, step * 16}));
    }
}

} // namespace
} // namespace korvu
