// The plan is exactly that of scanning all 4096 definitions per cell for an equal one, then for a free one
// (the tests and the bench keep that plain first-match search beside it). Two things make it fast enough to
// run after every painted quadrant: only contents some cell holds are ever looked for, so only the
// definitions holding one of them are indexed (per content, its definitions in ascending order), and the
// cells' contents sit in a small open-addressing table that stays in the processor's first-level cache.
#include "gamedata/PackPlan.h"

namespace korvu {

namespace {

using Content = std::array<int32_t, 4>;
constexpr int32_t kNone = -1;

// The distinct contents of the work layout's cells, numbered 0, 1, ... as they are added. An open-addressing
// table at most half full.
class CellContents {
public:
    static constexpr size_t kMaxContents = size_t(kPackedCells);
    static constexpr size_t kSlots = 2 * kMaxContents; // a power of two, at most half full

    CellContents() { key.fill(kNone); }

    // The number of `content`, added if new.
    int32_t Add(const Content& content) {
        size_t slot = SlotOf(content);
        while (key[slot] != kNone) {
            if (contents[slot] == content) {
                return key[slot];
            }
            slot = (slot + 1) % kSlots;
        }
        contents[slot] = content;
        key[slot] = count++;
        const uint32_t print = Fingerprint(content);
        maybe[print / 64] |= uint64_t(1) << (print % 64);
        return key[slot];
    }
    // The number of `content`, or kNone when no cell holds it.
    int32_t Find(const Content& content) const {
        for (size_t slot = SlotOf(content); key[slot] != kNone; slot = (slot + 1) % kSlots) {
            if (contents[slot] == content) {
                return key[slot];
            }
        }
        return kNone;
    }
    int32_t Count() const { return count; }

    // False when no cell holds `content` for certain; true when one may. Two of the four numbers and one
    // multiplication decide, which is much cheaper than Find for the many definitions no cell holds.
    bool MayHold(const Content& content) const {
        const uint32_t print = Fingerprint(content);
        return (maybe[print / 64] >> (print % 64) & 1) != 0;
    }

private:
    static size_t SlotOf(const Content& content) {
        // Multiplicative hashing: odd 64-bit multipliers, the top bits of the sum pick the slot.
        constexpr uint64_t kMultipliers[4] = {0x9E3779B97F4A7C15ull, 0xC2B2AE3D27D4EB4Full,
                                              0x165667B19E3779F9ull, 0xD6E8FEB86659FD93ull};
        uint64_t hash = 0;
        for (size_t i = 0; i < content.size(); ++i) {
            hash += uint64_t(uint32_t(content[i])) * kMultipliers[i];
        }
        constexpr int kSlotBits = 10;
        static_assert(size_t(1) << kSlotBits == kSlots);
        return size_t(hash >> (64 - kSlotBits));
    }

    static constexpr int kFingerprintBits = 16;
    static uint32_t Fingerprint(const Content& content) {
        constexpr uint32_t kMix1 = 0x9E3779B1u; // odd 32-bit multipliers
        constexpr uint32_t kMix2 = 0x85EBCA6Bu;
        return ((uint32_t(content[0]) * kMix1 + uint32_t(content[1])) * kMix2) >> (32 - kFingerprintBits);
    }

    std::array<uint64_t, (size_t(1) << kFingerprintBits) / 64> maybe{}; // bit per fingerprint of a content
    std::array<Content, kSlots> contents{};
    std::array<int32_t, kSlots> key{};
    int32_t count = 0;
};

} // namespace

PackPlan PlanPacking(const std::vector<Ttile32x32>& definitions, const WorkLayout& layout) {
    PackPlan plan;
    plan.definitionOf.fill(kNoDefinition);
    if (definitions.size() != size_t(offsets::kTiles32Count)) {
        return plan;
    }
    const int32_t definitionCount = int32_t(definitions.size());

    CellContents cellContents;
    std::array<int32_t, kPackedCells> cellKeys{}; // per cell in walk order: its content's number
    for (int32_t cell = 0; cell < kRoomCells; ++cell) {
        for (size_t layer = 0; layer < 2; ++layer) {
            cellKeys[size_t(2 * cell) + layer] = cellContents.Add(layout[layer][size_t(cell)]);
        }
    }

    // Per content: its definitions as a list through nextHolder, ascending; `claimed` is the definition
    // taken over for it, once one was.
    const size_t contents = size_t(cellContents.Count());
    std::vector<int32_t> firstHolder(contents, kNone), lastHolder(contents, kNone), claimed(contents, kNone);
    std::vector<int32_t> nextHolder(size_t(definitionCount), kNone);
    std::vector<int32_t> freeDefinitions; // ascending
    std::vector<uint8_t> inUse(size_t(definitionCount), 0);
    std::vector<uint8_t> redefined(size_t(definitionCount), 0); // taken over: holds another content now
    for (int32_t j = 0; j < definitionCount; ++j) {
        const Ttile32x32& definition = definitions[size_t(j)];
        inUse[size_t(j)] = definition.inUse ? 1 : 0;
        if (!definition.inUse) {
            freeDefinitions.push_back(j);
        }
        const int32_t key =
            cellContents.MayHold(definition.subTiles) ? cellContents.Find(definition.subTiles) : kNone;
        if (key == kNone) {
            continue;
        }
        if (lastHolder[size_t(key)] == kNone) {
            firstHolder[size_t(key)] = j;
        } else {
            nextHolder[size_t(lastHolder[size_t(key)])] = j;
        }
        lastHolder[size_t(key)] = j;
    }
    plan.freeBefore = int32_t(freeDefinitions.size());

    int32_t taken = 0; // free definitions that become used
    size_t nextFree = 0;
    for (size_t walk = 0; walk < cellKeys.size(); ++walk) {
        const int32_t key = cellKeys[walk];
        // The lowest definition holding the content: the one taken over for it (no other holds it then),
        // else the first of its list not taken over since.
        int32_t j = claimed[size_t(key)];
        if (j == kNone) {
            int32_t& first = firstHolder[size_t(key)];
            while (first != kNone && redefined[size_t(first)]) {
                first = nextHolder[size_t(first)];
            }
            j = first;
        }
        if (j == kNone) {
            while (nextFree < freeDefinitions.size() && inUse[size_t(freeDefinitions[nextFree])]) {
                ++nextFree;
            }
            const int32_t cell = int32_t(walk / 2);
            const size_t layerIndex = walk % 2;
            if (nextFree == freeDefinitions.size()) {
                plan.outOfSpace.push_back(OutOfSpaceCell{layerIndex == 0 ? kLayerBG1 : kLayerBG2, cell});
                continue;
            }
            j = freeDefinitions[nextFree];
            redefined[size_t(j)] = 1; // leaves the list of its old content, if a cell holds that
            claimed[size_t(key)] = j;
            plan.takeOvers.push_back(TakeOver{j, layout[layerIndex][size_t(cell)]});
        }
        if (!inUse[size_t(j)]) {
            inUse[size_t(j)] = 1;
            ++taken;
        }
        plan.definitionOf[walk] = j;
    }
    plan.freeAfter = plan.freeBefore - taken;
    return plan;
}

void ApplyPlanToDefinitions(const PackPlan& plan, std::vector<Ttile32x32>& definitions) {
    for (const TakeOver& takeOver : plan.takeOvers) {
        const auto& content = takeOver.content;
        definitions[size_t(takeOver.definition)].SetSubTiles(content[0], content[1], content[2], content[3]);
    }
    for (const int32_t j : plan.definitionOf) {
        if (j != kNoDefinition) {
            definitions[size_t(j)].inUse = true;
        }
    }
}

} // namespace korvu
