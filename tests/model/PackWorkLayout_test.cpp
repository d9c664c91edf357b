// Re-packing the work layout into 32x32 definitions: reuse of the lowest equal definition, take-over of
// the lowest free one, the cell order, out of space, what is written; and the fast packing against the
// plain linear search on randomized tables.
#include "GameDataImage.h"
#include "TestImages.h"
#include "gamedata/PackPlan.h"
#include "rom/LoRom.h"
#include "session/FreeBlocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace korvu {
namespace {

using testing::Container;
using testing::FillRandomTables;
using testing::TestImage;

constexpr int32_t kTable = 0x150000;
constexpr int32_t kLayouts = 0x158000;

// Definition d holds 16x16 tiles 4d .. 4d + 3 (all distinct); every room names definition 2 * room + 1 on
// BG1 and 2 * room + 2 on BG2 in every cell. So definitions 1-286 are in use, 0 and 287-4095 free.
TestImage DistinctImage() {
    TestImage image;
    for (int32_t d = 0; d < 4096; ++d) {
        for (int32_t q = 0; q < 4; ++q) {
            image.PutWord(kTable + 8 * d + 2 * q, uint32_t(4 * d + q));
        }
    }
    for (int32_t r = 0; r < 143; ++r) {
        for (int32_t cell = 0; cell < 256; ++cell) {
            image.PutWord(kLayouts + 0x400 * r + 2 * cell, uint32_t(2 * r + 2));
            image.PutWord(kLayouts + 0x400 * r + 512 + 2 * cell, uint32_t(2 * r + 1));
        }
    }
    return image;
}

// Room 30 on show: `work` is its layout as showing it fills it, which the tests paint and then pack.
struct Packing : ::testing::Test {
    static constexpr int32_t kRoom = 30;

    explicit Packing(const TestImage& image = DistinctImage()) : container(image) {
        container.data.LoadTiles32();
        container.data.LoadRoomLayouts();
        work = container.data.ExpandLayout(kRoom);
    }
    Container container;
    GameData& data = container.data;
    WorkLayout work{};
    const std::vector<uint8_t>& Bytes() { return container.Image().data; }
    void Paint(int32_t layer, int32_t cell, std::array<int32_t, 4> tiles) {
        work[size_t(layer - 1)][size_t(cell)] = tiles;
    }
    std::vector<OutOfSpaceCell> Pack() { return data.PackWorkLayout(kRoom, work); }
};

TEST_F(Packing, UneditedRoomWithoutDuplicatesComesBackByteIdentical) {
    const std::vector<uint8_t> before = Bytes();
    EXPECT_TRUE(Pack().empty());
    EXPECT_EQ(Bytes(), before);
    EXPECT_TRUE(container.Image().IsModified()); // written, if unchanged
}

TEST_F(Packing, EqualDefinitionsCollapseToTheLowestNumber) {
    data.tiles32[7].SetSubTiles(4 * 61, 4 * 61 + 1, 4 * 61 + 2,
                                4 * 61 + 3); // definition 7 equals room 30's BG1
    EXPECT_TRUE(Pack().empty());
    EXPECT_EQ(data.rooms[30].GetLayout(1, 0), 7);
    EXPECT_EQ(data.rooms[30].GetLayout(1, 255), 7);
    EXPECT_EQ(data.rooms[30].GetLayout(2, 0), 62);
    EXPECT_TRUE(data.tiles32[7].inUse); // matched, in use or not
    EXPECT_EQ(container.Image().ReadWord(kLayouts + 30 * 0x400 + 512), 7);
}

TEST_F(Packing, NewCombinationTakesOverOneFreeDefinitionForEveryEqualCell) {
    const std::array<int32_t, 4> fresh = {20000, 20001, 20002, 20003};
    Paint(1, 3, fresh);
    Paint(1, 40, fresh);
    Paint(2, 40, fresh);
    Paint(2, 41, {1, 2, 3, 5});
    const int32_t freeBefore = ForecastFreeBlocks(data, work).now;
    EXPECT_TRUE(Pack().empty());
    // Definition 0 is the lowest free one: it is taken at cell 3 BG1, and 287 at cell 41 BG2.
    EXPECT_EQ(data.rooms[30].GetLayout(1, 3), 0);
    EXPECT_EQ(data.rooms[30].GetLayout(1, 40), 0);
    EXPECT_EQ(data.rooms[30].GetLayout(2, 40), 0);
    EXPECT_EQ(data.rooms[30].GetLayout(2, 41), 287);
    EXPECT_EQ(data.tiles32[0].subTiles, fresh);
    EXPECT_EQ(ForecastFreeBlocks(data, work).now, freeBefore - 2);
    Ttile32x32 stored;
    stored.ReadFromRom(container.Image(), kTable + 8 * 287);
    EXPECT_EQ(stored.subTiles, (std::array<int32_t, 4>{1, 2, 3, 5}));
}

TEST_F(Packing, CellOrderDecidesWhichCellTakesOver) {
    // Cell 5 BG2 comes before cell 6 BG1: the two new combinations get 0 and 287 in that order.
    Paint(1, 6, {1, 1, 1, 1});
    Paint(2, 5, {2, 2, 2, 2});
    Pack();
    EXPECT_EQ(data.rooms[30].GetLayout(2, 5), 0);
    EXPECT_EQ(data.rooms[30].GetLayout(1, 6), 287);
}

TEST_F(Packing, MatchedFreeDefinitionIsReservedAgainstLaterTakeOver) {
    // Definition 0 (tiles 0-3) is free; a cell matching it reuses it, so the next new cell takes 287.
    Paint(2, 0, {0, 1, 2, 3});
    Paint(1, 1, {7, 7, 7, 7});
    Pack();
    EXPECT_EQ(data.rooms[30].GetLayout(2, 0), 0);
    EXPECT_EQ(data.rooms[30].GetLayout(1, 1), 287);
    EXPECT_EQ(data.tiles32[0].subTiles, (std::array<int32_t, 4>{0, 1, 2, 3}));
    EXPECT_TRUE(data.tiles32[0].inUse);
}

TEST_F(Packing, OutOfSpaceKeepsTheOldNumberAndStillWritesEverything) {
    for (Ttile32x32& block : data.tiles32) {
        block.inUse = true;
    }
    Paint(1, 10, {5, 5, 5, 5});                             // no equal definition, none free
    Paint(2, 11, {4 * 9, 4 * 9 + 1, 4 * 9 + 2, 4 * 9 + 3}); // equals definition 9
    Paint(2, 12, {5, 5, 5, 5});
    const std::vector<OutOfSpaceCell> full = Pack();
    ASSERT_EQ(full.size(), 2u);
    EXPECT_EQ(full[0].layer, 1);
    EXPECT_EQ(full[0].cell, 10);
    EXPECT_EQ(full[1].layer, 2);
    EXPECT_EQ(full[1].cell, 12);
    EXPECT_EQ(data.rooms[30].GetLayout(1, 10), 61); // kept
    EXPECT_EQ(data.rooms[30].GetLayout(2, 12), 62);
    EXPECT_EQ(data.rooms[30].GetLayout(2, 11), 9);
    EXPECT_EQ(container.Image().ReadWord(kLayouts + 30 * 0x400 + 2 * 11), 9);
}

TEST_F(Packing, CopiedLayoutIsStoredForTheRoomOnShowOnly) {
    const std::array<int32_t, 256> room12 = data.rooms[12].bg1Layout;
    work = data.ExpandLayout(12); // Copy Room
    const std::vector<uint8_t> before = Bytes();
    Pack();
    EXPECT_EQ(data.rooms[30].bg1Layout, room12);
    EXPECT_EQ(data.rooms[12].bg1Layout, room12);
    for (size_t i = 0; i < before.size(); ++i) {
        const bool layout30 = i >= size_t(kLayouts + 30 * 0x400) && i < size_t(kLayouts + 31 * 0x400);
        if (!layout30 && before[i] != Bytes()[i]) {
            ADD_FAILURE() << "byte " << i << " changed";
            break;
        }
    }
}

// The packing as a plain search over all definitions for every cell.
struct ReferenceResult {
    std::vector<Ttile32x32> definitions;
    Troom room;
    std::vector<OutOfSpaceCell> full;
};

ReferenceResult ReferencePack(std::vector<Ttile32x32> definitions, Troom room, const WorkLayout& work) {
    std::vector<OutOfSpaceCell> full;
    for (int32_t cell = 0; cell < 256; ++cell) {
        for (const int32_t layer : {1, 2}) {
            const auto& q = work[size_t(layer - 1)][size_t(cell)];
            int32_t match = -1;
            for (int32_t j = 0; j < 4096 && match < 0; ++j) {
                const Ttile32x32& d = definitions[size_t(j)];
                if (d.GetSubTile(0) == q[0] && d.GetSubTile(1) == q[1] && d.GetSubTile(2) == q[2] &&
                    d.GetSubTile(3) == q[3]) {
                    match = j;
                }
            }
            if (match >= 0) {
                room.SetLayout(layer, cell, match);
                definitions[size_t(match)].inUse = true;
                continue;
            }
            int32_t freeOne = -1;
            for (int32_t j = 0; j < 4096 && freeOne < 0; ++j) {
                if (!definitions[size_t(j)].inUse) {
                    freeOne = j;
                }
            }
            if (freeOne < 0) {
                full.push_back({layer, cell});
                continue;
            }
            definitions[size_t(freeOne)].SetSubTiles(q[0], q[1], q[2], q[3]);
            definitions[size_t(freeOne)].inUse = true;
            room.SetLayout(layer, cell, freeOne);
        }
    }
    return {std::move(definitions), std::move(room), std::move(full)};
}

// The plan, before anything is written, says what the plain search did: each placed cell's definition,
// the definitions taken over (free before, holding their new content after), and the free counts.
void ExpectPlanOf(const PackPlan& plan, const std::vector<Ttile32x32>& before,
                  const ReferenceResult& expected, uint32_t seed) {
    const auto freeIn = [](const std::vector<Ttile32x32>& definitions) {
        return int32_t(std::ranges::count_if(definitions, [](const Ttile32x32& d) { return !d.inUse; }));
    };
    EXPECT_EQ(plan.freeBefore, freeIn(before)) << seed;
    EXPECT_EQ(plan.freeAfter, freeIn(expected.definitions)) << seed;
    ASSERT_EQ(plan.outOfSpace.size(), expected.full.size()) << seed;
    size_t full = 0;
    for (int32_t walk = 0; walk < kPackedCells; ++walk) {
        const int32_t layer = walk % 2 == 0 ? kLayerBG1 : kLayerBG2;
        const int32_t j = plan.definitionOf[size_t(walk)];
        if (j == kNoDefinition) {
            ASSERT_LT(full, expected.full.size()) << seed;
            EXPECT_EQ(plan.outOfSpace[full].layer, layer) << seed;
            EXPECT_EQ(plan.outOfSpace[full].cell, walk / 2) << seed;
            EXPECT_EQ(expected.full[full].cell, walk / 2) << seed;
            ++full;
        } else {
            EXPECT_EQ(j, expected.room.GetLayout(layer, walk / 2)) << seed << "/" << walk;
        }
    }
    EXPECT_EQ(full, expected.full.size()) << seed;
    std::vector<bool> takenOver(before.size(), false);
    for (const TakeOver& t : plan.takeOvers) {
        ASSERT_GE(t.definition, 0);
        EXPECT_FALSE(before[size_t(t.definition)].inUse) << seed << "/" << t.definition;
        EXPECT_FALSE(takenOver[size_t(t.definition)]) << seed << "/" << t.definition; // once at most
        takenOver[size_t(t.definition)] = true;
        EXPECT_EQ(t.content, expected.definitions[size_t(t.definition)].subTiles) << seed;
    }
    for (size_t j = 0; j < before.size(); ++j) {
        if (!takenOver[j]) {
            EXPECT_EQ(before[j].subTiles, expected.definitions[j].subTiles) << seed << "/" << j;
        }
    }
}

TEST(PackWorkLayout, MatchesThePlainSearchOnRandomTables) {
    struct Case {
        uint32_t seed;
        double inUse;     // share of definitions in use before packing
        int32_t alphabet; // 16x16 numbers drawn from 0 .. alphabet - 1: small means many duplicates
    };
    const Case cases[] = {{1, 0.0, 3}, {2, 0.5, 3}, {3, 0.97, 4}, {4, 1.0, 3}, {5, 0.999, 6}, {6, 0.3, 5000}};
    const TestImage image;
    for (const Case& c : cases) {
        std::mt19937 random(c.seed);
        Container container(image);
        GameData& data = container.data;
        std::uniform_int_distribution<int32_t> tile(0, c.alphabet - 1);
        std::uniform_int_distribution<int32_t> anyDefinition(0, 4095);
        FillRandomTables(data, random, tile, c.inUse);
        const int32_t shown = int32_t(c.seed * 20);
        Troom& room = data.rooms[size_t(shown)];
        WorkLayout work{};
        std::uniform_int_distribution<int32_t> large(4096, 65535);
        for (int32_t cell = 0; cell < 256; ++cell) {
            room.SetLayout(1, cell, anyDefinition(random));
            room.SetLayout(2, cell, anyDefinition(random));
            for (int32_t layer = 0; layer < 2; ++layer) {
                for (int32_t q = 0; q < 4; ++q) {
                    // Mostly the alphabet; now and then a 16x16 number of 4096 and up.
                    work[size_t(layer)][size_t(cell)][size_t(q)] =
                        random() % 16 == 0 ? large(random) : tile(random);
                }
            }
        }
        const ReferenceResult expected = ReferencePack(data.tiles32, room, work);
        ExpectPlanOf(PlanPacking(data.tiles32, work), data.tiles32, expected, c.seed);
        const std::vector<OutOfSpaceCell> full = data.PackWorkLayout(shown, work);

        ASSERT_EQ(full.size(), expected.full.size()) << c.seed;
        for (size_t i = 0; i < full.size(); ++i) {
            EXPECT_EQ(full[i].layer, expected.full[i].layer) << c.seed;
            EXPECT_EQ(full[i].cell, expected.full[i].cell) << c.seed;
        }
        EXPECT_EQ(room.bg1Layout, expected.room.bg1Layout) << c.seed;
        EXPECT_EQ(room.bg2Layout, expected.room.bg2Layout) << c.seed;
        for (int32_t j = 0; j < 4096; ++j) {
            ASSERT_EQ(data.tiles32[size_t(j)].subTiles, expected.definitions[size_t(j)].subTiles)
                << c.seed << "/" << j;
            ASSERT_EQ(data.tiles32[size_t(j)].inUse, expected.definitions[size_t(j)].inUse)
                << c.seed << "/" << j;
            Ttile32x32 stored;
            stored.ReadFromRom(container.Image(), kTable + 8 * j);
            for (int32_t q = 0; q < 4; ++q) {
                ASSERT_EQ(stored.GetSubTile(q), expected.definitions[size_t(j)].GetSubTile(q) & 0xFFFF);
            }
        }
        Troom stored;
        stored.ReadLayout(container.Image(), kLayouts + 0x400 * shown);
        EXPECT_EQ(stored.bg1Layout, expected.room.bg1Layout) << c.seed;
        EXPECT_EQ(stored.bg2Layout, expected.room.bg2Layout) << c.seed;
    }
}

// Object data moved into definitions no layout names (a thing ROM hackers do): painting another room takes
// over free definitions, but never those, so room 5's objects survive the Save.
TEST(PackWorkLayout, NeverTakesOverADefinitionAnotherTableLiesIn) {
    std::string error;
    std::vector<uint8_t> bytes = WriteRomImage(SmallContent(), false, &error);
    ASSERT_FALSE(bytes.empty()) << error;
    GameData original;
    ASSERT_TRUE(original.LoadImage(TsnesROM::FromBytes(bytes, "small.sfc", error)).ok);
    const Troom& before = original.rooms[size_t(kSmallRoom)];
    const int32_t from = before.places.objectData;
    const int32_t size = ObjectDataBytes(before.ObjectEntryCounts(), before.doors.size());
    // The first definitions no room names: SmallContent's rooms name 0-255.
    constexpr int32_t kFirstFree = 256;
    const int32_t to = kTable + 8 * kFirstFree + 3; // not on a definition's first byte
    ASSERT_FALSE(original.tiles32[kFirstFree].inUse);
    std::copy_n(bytes.begin() + from, size, bytes.begin() + to);
    const LoRomAddress pointer = PcToLoRom(to);
    bytes[size_t(0xF8021 + 3 * kSmallRoom)] = pointer.low;
    bytes[size_t(0xF8021 + 3 * kSmallRoom + 1)] = pointer.high;
    bytes[size_t(0xF8021 + 3 * kSmallRoom + 2)] = pointer.bank;

    GameData data;
    ASSERT_TRUE(data.LoadImage(TsnesROM::FromBytes(bytes, "moved.sfc", error)).ok);
    const int32_t lastHeld = (to + size - 1 - kTable) / 8;
    for (int32_t d = kFirstFree; d <= lastHeld; ++d)
        EXPECT_TRUE(data.tiles32[size_t(d)].inUse) << "definition " << d;
    EXPECT_FALSE(data.tiles32[size_t(lastHeld + 1)].inUse);

    WorkLayout work = data.ExpandLayout(97);
    for (int32_t cell = 0; cell < 8; ++cell)
        work[0][size_t(cell)] = {7, 8, 9, cell};
    EXPECT_TRUE(data.PackWorkLayout(97, work).empty());
    EXPECT_EQ(data.rooms[97].GetLayout(kLayerBG1, 0), lastHeld + 1);
    EXPECT_TRUE(std::equal(bytes.begin() + to, bytes.begin() + to + size, data.Rom()->data.begin() + to))
        << "room 5's object data was written over";
    GameData reloaded;
    ASSERT_TRUE(reloaded.LoadImage(TsnesROM::FromBytes(data.Rom()->data, "saved.sfc", error)).ok);
    EXPECT_EQ(reloaded.rooms[size_t(kSmallRoom)].objectBytes, before.objectBytes);
    EXPECT_EQ(reloaded.rooms[size_t(kSmallRoom)].doors, before.doors);
}

} // namespace
} // namespace korvu
