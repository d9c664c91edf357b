// Saving a room: the work layout is stored by applying its packing plan (see PackPlan.h), then the room's
// layout and the whole definition table are written into the image.
#include "gamedata/PackPlan.h"

namespace korvu {

namespace {

constexpr int32_t kDefinitionBytes = 8; // four 16-bit 16x16 tile numbers per stored definition

} // namespace

std::vector<OutOfSpaceCell> GameData::PackWorkLayout(int32_t room, const WorkLayout& layout) {
    std::vector<std::vector<OutOfSpaceCell>> outOfSpace =
        PackWorkLayouts({room}, [&layout](int32_t) { return layout; });
    return outOfSpace.empty() ? std::vector<OutOfSpaceCell>{} : std::move(outOfSpace.front());
}

std::vector<std::vector<OutOfSpaceCell>>
GameData::PackWorkLayouts(const std::vector<int32_t>& roomsToPack,
                          const std::function<WorkLayout(int32_t)>& layoutOf) {
    std::vector<std::vector<OutOfSpaceCell>> outOfSpace(roomsToPack.size());
    if (!image || tiles32.size() != size_t(offsets::kTiles32Count)) {
        return outOfSpace;
    }
    TsnesROM& rom = *image;
    bool packedAny = false;
    for (size_t n = 0; n < roomsToPack.size(); ++n) {
        const int32_t room = roomsToPack[n];
        if (room < 0 || room >= int32_t(rooms.size())) {
            continue;
        }
        PackPlan plan = PlanPacking(tiles32, layoutOf(room));
        ApplyPlanToDefinitions(plan, tiles32);
        Troom& stored = rooms[size_t(room)];
        for (int32_t walk = 0; walk < kPackedCells; ++walk) {
            const int32_t j = plan.definitionOf[size_t(walk)];
            if (j == kNoDefinition) {
                continue; // out of space: the cell keeps its old definition
            }
            stored.SetLayout(walk % 2 == 0 ? kLayerBG1 : kLayerBG2, walk / 2, j);
        }
        stored.WriteLayout(rom, offsets::kRoomLayouts + room * offsets::kRoomLayoutSize);
        outOfSpace[n] = std::move(plan.outOfSpace);
        packedAny = true;
    }
    // The layouts lie outside the definition table, so one write of the whole table after the last room
    // leaves the bytes that writing it after every room would.
    if (packedAny) {
        for (int32_t i = 0; i < offsets::kTiles32Count; ++i) {
            tiles32[size_t(i)].WriteToRom(rom, offsets::kTiles32Table + kDefinitionBytes * i);
        }
    }
    return outOfSpace;
}

} // namespace korvu
