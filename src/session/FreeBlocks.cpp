#include "session/FreeBlocks.h"

#include "gamedata/PackPlan.h"

namespace korvu {

FreeBlocks ForecastFreeBlocks(const Tvornrom& romData) {
    const PackPlan plan = PlanPacking(romData.tiles32, romData.workLayout);
    return FreeBlocks{plan.freeBefore, plan.freeAfter, int32_t(plan.outOfSpace.size())};
}

} // namespace korvu
