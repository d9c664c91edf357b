#include "session/FreeBlocks.h"

#include "gamedata/PackPlan.h"

namespace korvu {

FreeBlocks ForecastFreeBlocks(const GameData& romData, const WorkLayout& workLayout) {
    const PackPlan plan = PlanPacking(romData.tiles32, workLayout);
    return FreeBlocks{plan.freeBefore, plan.freeAfter, int32_t(plan.outOfSpace.size())};
}

FreeBlocks ForecastFreeBlocks(const GameData& romData, std::span<const WorkLayout> workLayouts) {
    if (workLayouts.size() == 1) {
        return ForecastFreeBlocks(romData, workLayouts.front());
    }
    FreeBlocks blocks;
    std::vector<Ttile32x32> definitions = romData.tiles32; // the table as each room's packing leaves it
    for (size_t i = 0; i < workLayouts.size(); ++i) {
        const PackPlan plan = PlanPacking(definitions, workLayouts[i]);
        if (i == 0) {
            blocks.now = plan.freeBefore;
        }
        blocks.afterSave = plan.freeAfter;
        blocks.outOfSpace += int32_t(plan.outOfSpace.size());
        if (i + 1 < workLayouts.size()) {
            ApplyPlanToDefinitions(plan, definitions);
        }
    }
    return blocks;
}

} // namespace korvu
