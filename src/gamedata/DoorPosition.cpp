#include "gamedata/RoomGeometry.h"

namespace korvu {

namespace {

// A room picture is 512x512 pixels, split into two halves along each wall's axis (upper and lower for
// the top and bottom walls, left and right for the side walls). Each half has six door slots: three
// positions along the wall, at the wall (slots 0-2) and one step further into the room (slots 3-5).
// Slots 6-11 are the same in the second half; 12-15 repeat the places of 6-9.
constexpr int32_t kDirectionMask = 0x3;  // a door word has two direction bits
constexpr int32_t kSlotMask = 0xF;       // and four slot bits
constexpr int32_t kSlotsPerHalf = 6;     // slots in one half of the picture
constexpr int32_t kPlacesAlongWall = 3;  // positions along one wall of a half
constexpr int32_t kInnerFirstSlot = 3;   // slots 3-5 of a half lie further in
constexpr int32_t kHalfSpan = 256;       // pixels from one half to the other
constexpr int32_t kInnerDepth = 24;      // pixels an inner door lies further into the room
constexpr int32_t kHorizontalStep = 128; // x spacing of places on the top and bottom walls
constexpr int32_t kHorizontalLead = 16;  // a door on the top or bottom wall starts this far left of it
constexpr int32_t kVerticalStep = 124;   // y spacing of places on the left and right walls
constexpr int32_t kTopWallY = 32;        // top wall door, upper half
constexpr int32_t kBottomWallY = 216;    // bottom wall door, upper half
constexpr int32_t kLeftWallX = 16;       // left wall door, left half
constexpr int32_t kRightWallX = 216;     // right wall door, left half

enum Direction { kTop = 0, kBottom = 1, kLeft = 2, kRight = 3 };

} // namespace

std::pair<int32_t, int32_t> DoorPosition(int32_t direction, int32_t slot) {
    direction &= kDirectionMask;
    slot &= kSlotMask;
    const int32_t half = slot >= kSlotsPerHalf ? kHalfSpan : 0;
    const int32_t depth = slot % kSlotsPerHalf >= kInnerFirstSlot ? kInnerDepth : 0;
    const int32_t place = slot % kPlacesAlongWall + 1;
    const int32_t alongX = kHorizontalStep * place - kHorizontalLead;
    const int32_t alongY = kVerticalStep * place;
    switch (direction) {
    case kTop:
        return {alongX, kTopWallY + half + depth};
    case kBottom:
        return {alongX, kBottomWallY + half - depth};
    case kLeft:
        return {kLeftWallX + half + depth, alongY};
    default: // kRight
        return {kRightWallX + half - depth, alongY};
    }
}

} // namespace korvu
