#pragma once
// What saving the work layout does to the 32x32 definition table, worked out without writing anything.
// Every 32x32 cell of both layers needs a definition holding its four 16x16 tile numbers. The
// lowest-numbered equal definition is reused (in use or not); failing that, the lowest-numbered definition
// no room uses is taken over. Cells go in the order cell 0 BG1, cell 0 BG2, cell 1 BG1, ..., so a
// definition taken over for one cell serves every later equal cell. A cell that finds neither is out of
// space and keeps its old definition.
//
// GameData::PackWorkLayout applies a plan; the editor's free-block forecast reads its counts.
#include "gamedata/GameData.h"

#include <array>
#include <cstdint>
#include <vector>

namespace korvu {

inline constexpr int32_t kPackedCells = 2 * kRoomCells; // both layers, in the walk order above
inline constexpr int32_t kNoDefinition = -1;            // an out-of-space cell in PackPlan::definitionOf

// A definition taken over: it holds `content` from then on.
struct TakeOver {
    int32_t definition = 0;
    std::array<int32_t, 4> content{};
};

struct PackPlan {
    // Per cell in walk order (2 * cell + layer index): the definition it names, or kNoDefinition.
    std::array<int32_t, kPackedCells> definitionOf{};
    std::vector<TakeOver> takeOvers;        // in the order the cells take them over
    std::vector<OutOfSpaceCell> outOfSpace; // in walk order
    int32_t freeBefore = 0;                 // definitions not in use
    int32_t freeAfter = 0;                  // not in use once the plan is applied
};

// The plan for storing `layout` into `definitions`. A table that is not the full 4096 definitions plans
// nothing (every count 0, no cell placed): there is nothing loaded to pack into.
PackPlan PlanPacking(const std::vector<Ttile32x32>& definitions, const WorkLayout& layout);
// The definitions as `plan` leaves them: the ones taken over hold their new content, and every definition a
// cell names is in use. PackWorkLayout applies a plan so; the forecast of a Save of several rooms plans each
// room on the table the rooms before it left.
void ApplyPlanToDefinitions(const PackPlan& plan, std::vector<Ttile32x32>& definitions);

} // namespace korvu
