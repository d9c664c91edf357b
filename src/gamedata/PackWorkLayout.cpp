// Saving a room: every 32x32 cell of both layers of the work layout needs a definition holding its four
// 16x16 tile numbers. The lowest-numbered equal definition is reused (in use or not); failing that, the
// lowest-numbered definition no room uses is taken over. Cells go in the order cell 0 BG1, cell 0 BG2,
// cell 1 BG1, ..., so a definition taken over for one cell serves every later equal cell.
//
// The result is exactly that of scanning all 4096 definitions per cell; an index by content and an
// ordered set of free definitions only make it fast.
#include "gamedata/GameData.h"

#include <algorithm>
#include <set>
#include <unordered_map>

namespace korvu {

namespace {

using Content = std::array<int32_t, 4>;
constexpr int32_t kDefinitionBytes = 8; // four 16-bit 16x16 tile numbers per stored definition

// 64-bit FNV-1a over the four numbers.
struct ContentHash {
    static constexpr uint64_t kOffsetBasis = 0xCBF29CE484222325ull; // FNV-1a starting value
    static constexpr uint64_t kPrime = 0x100000001B3ull;            // FNV-1a multiplier
    size_t operator()(const Content& content) const {
        uint64_t hash = kOffsetBasis;
        for (const int32_t value : content) {
            hash = (hash ^ uint32_t(value)) * kPrime;
        }
        return size_t(hash);
    }
};

// Definitions by content (each content to its numbers, ascending) and the free definitions, ascending.
class DefinitionIndex {
public:
    explicit DefinitionIndex(const std::vector<Ttile32x32>& definitions) {
        for (int32_t j = 0; j < int32_t(definitions.size()); ++j) {
            byContent[definitions[size_t(j)].subTiles].push_back(j); // ascending as j ascends
            if (!definitions[size_t(j)].inUse) {
                free.insert(j);
            }
        }
    }

    // Lowest-numbered definition holding `content`, or -1.
    int32_t FirstEqual(const Content& content) const {
        const auto found = byContent.find(content);
        return found == byContent.end() || found->second.empty() ? -1 : found->second.front();
    }
    // Lowest-numbered definition not in use, or -1.
    int32_t FirstFree() const { return free.empty() ? -1 : *free.begin(); }

    void MarkInUse(int32_t j) { free.erase(j); }

    // Definition j changes from content `from` to `to`.
    void Redefine(int32_t j, const Content& from, const Content& to) {
        auto& old = byContent[from];
        old.erase(std::ranges::lower_bound(old, j));
        auto& now = byContent[to];
        now.insert(std::ranges::lower_bound(now, j), j);
    }

private:
    std::unordered_map<Content, std::vector<int32_t>, ContentHash> byContent;
    std::set<int32_t> free;
};

} // namespace

std::vector<OutOfSpaceCell> GameData::PackWorkLayout(int32_t current, const WorkLayout& workLayout) {
    std::vector<OutOfSpaceCell> outOfSpace;
    if (!image || current < 0 || current >= int32_t(rooms.size()) ||
        tiles32.size() != size_t(offsets::kTiles32Count)) {
        return outOfSpace;
    }
    Troom& room = rooms[size_t(current)];
    DefinitionIndex index(tiles32);

    for (int32_t cell = 0; cell < kRoomCells; ++cell) {
        for (int32_t layerIndex = 0; layerIndex < 2; ++layerIndex) {
            const int32_t layer = layerIndex == 0 ? kLayerBG1 : kLayerBG2;
            const Content& content = workLayout[size_t(layerIndex)][size_t(cell)];
            int32_t j = index.FirstEqual(content);
            if (j < 0) {
                j = index.FirstFree();
                if (j < 0) {
                    outOfSpace.push_back(OutOfSpaceCell{layer, cell}); // keeps its old definition
                    continue;
                }
                Ttile32x32& block = tiles32[size_t(j)];
                index.Redefine(j, block.subTiles, content);
                block.SetSubTiles(content[0], content[1], content[2], content[3]);
            }
            tiles32[size_t(j)].inUse = true;
            index.MarkInUse(j);
            room.SetLayout(layer, cell, j);
        }
    }

    TsnesROM& rom = *image;
    for (int32_t i = 0; i < offsets::kTiles32Count; ++i) {
        tiles32[size_t(i)].WriteToRom(rom, offsets::kTiles32Table + kDefinitionBytes * i);
    }
    room.WriteLayout(rom, offsets::kRoomLayouts + current * offsets::kRoomLayoutSize);
    return outOfSpace;
}

} // namespace korvu
