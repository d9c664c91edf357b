#include "session/FreeBlocks.h"

#include <map>
#include <set>

namespace korvu {

FreeBlocks ForecastFreeBlocks(const Tvornrom& romData) {
    FreeBlocks result;
    if (romData.tiles32.size() != size_t(offsets::kTiles32Count)) {
        return result; // nothing loaded: packing would do nothing either
    }
    // The same walk as PackWorkLayout (cell 0 BG1, cell 0 BG2, cell 1 BG1, ...): the lowest equal
    // definition is reused, else the lowest free one is taken over and holds the new content from then.
    using Content = std::array<int32_t, 4>;
    std::map<Content, std::set<int32_t>> byContent;
    std::set<int32_t> free;
    for (int32_t j = 0; j < offsets::kTiles32Count; ++j) {
        const Ttile32x32& definition = romData.tiles32[size_t(j)];
        byContent[definition.subTiles].insert(j);
        if (!definition.inUse) {
            free.insert(j);
        }
    }
    result.now = int32_t(free.size());
    for (int32_t cell = 0; cell < kRoomCells; ++cell) {
        for (size_t layer = 0; layer < 2; ++layer) {
            const Content& content = romData.workLayout[layer][size_t(cell)];
            std::set<int32_t>& equal = byContent[content];
            int32_t j = equal.empty() ? -1 : *equal.begin();
            if (j < 0) {
                if (free.empty()) {
                    ++result.outOfSpace;
                    continue;
                }
                j = *free.begin();
                byContent[romData.tiles32[size_t(j)].subTiles].erase(j);
                equal.insert(j);
            }
            free.erase(j);
        }
    }
    result.afterSave = int32_t(free.size());
    return result;
}

} // namespace korvu
