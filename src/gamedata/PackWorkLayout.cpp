// Saving a room: the work layout is stored by applying its packing plan (see PackPlan.h), then the whole
// definition table and the room's layout are written into the image.
#include "gamedata/PackPlan.h"

namespace korvu {

namespace {

constexpr int32_t kDefinitionBytes = 8; // four 16-bit 16x16 tile numbers per stored definition

} // namespace

std::vector<OutOfSpaceCell> GameData::PackWorkLayout(int32_t room, const WorkLayout& layout) {
    if (!image || room < 0 || room >= int32_t(rooms.size()) ||
        tiles32.size() != size_t(offsets::kTiles32Count)) {
        return {};
    }
    PackPlan plan = PlanPacking(tiles32, layout);

    ApplyPlanToDefinitions(plan, tiles32);
    Troom& stored = rooms[size_t(room)];
    for (int32_t walk = 0; walk < kPackedCells; ++walk) {
        const int32_t j = plan.definitionOf[size_t(walk)];
        if (j == kNoDefinition) {
            continue; // out of space: the cell keeps its old definition
        }
        stored.SetLayout(walk % 2 == 0 ? kLayerBG1 : kLayerBG2, walk / 2, j);
    }

    TsnesROM& rom = *image;
    for (int32_t i = 0; i < offsets::kTiles32Count; ++i) {
        tiles32[size_t(i)].WriteToRom(rom, offsets::kTiles32Table + kDefinitionBytes * i);
    }
    stored.WriteLayout(rom, offsets::kRoomLayouts + room * offsets::kRoomLayoutSize);
    return std::move(plan.outOfSpace);
}

} // namespace korvu
