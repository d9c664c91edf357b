#include "session/FreeBlocks.h"

#include "gamedata/PackPlan.h"

namespace korvu {

FreeBlocks ForecastFreeBlocks(const GameData& romData, const WorkLayout& workLayout) {
    const PackPlan plan = PlanPacking(romData.tiles32, workLayout);
    return FreeBlocks{plan.freeBefore, plan.freeAfter, int32_t(plan.outOfSpace.size())};
}

} // namespace korvu
