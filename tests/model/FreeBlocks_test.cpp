// The forecast of free 32x32 definitions that the editor's status bar shows: it must give what packing
// the work layout really gives, also where the order of take-overs matters and when the table is full.
#include "GameDataImage.h"
#include "render/RoomOnShow.h"
#include "session/FreeBlocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace korvu {
namespace {

using testing::Container;
using testing::FillRandomTables;
using testing::TestImage;

// Definitions no room names, counted directly.
int32_t CountFree(const GameData& data) {
    return int32_t(std::ranges::count_if(data.tiles32, [](const Ttile32x32& block) { return !block.inUse; }));
}

TEST(ForecastFreeBlocks, MatchesWhatPackingLeavesOnRandomTables) {
    struct Case {
        uint32_t seed;
        double inUse;     // share of definitions in use before packing
        int32_t alphabet; // 16x16 numbers drawn from 0 .. alphabet - 1: small means many duplicates
    };
    // From an empty table to a full one; small alphabets make cells equal to definitions that an earlier
    // cell took over, where the order of the walk decides.
    // Alphabets 6 and 7: most contents held by a few definitions and some by none, so that definitions
    // taken over leave the lists of contents later cells look for. The seed also picks the room on show
    // (seed * 20), which must exist.
    const Case cases[] = {{1, 0.0, 3},   {2, 0.5, 3},    {3, 0.97, 4}, {4, 1.0, 3},
                          {5, 0.999, 6}, {6, 0.3, 5000}, {7, 0.5, 6},  {0, 0.2, 7}};
    const TestImage image;
    for (const Case& c : cases) {
        std::mt19937 random(c.seed);
        Container container(image);
        GameData& data = container.data;
        std::uniform_int_distribution<int32_t> tile(0, c.alphabet - 1);
        FillRandomTables(data, random, tile, c.inUse);
        const int32_t room = int32_t(c.seed * 20);
        WorkLayout work{};
        for (auto& layer : work) {
            for (auto& cell : layer) {
                for (int32_t& quadrant : cell) {
                    quadrant = tile(random);
                }
            }
        }
        const FreeBlocks forecast = ForecastFreeBlocks(data, work);
        EXPECT_EQ(forecast.now, CountFree(data)) << c.seed;
        const auto full = data.PackWorkLayout(room, work);
        EXPECT_EQ(forecast.afterSave, CountFree(data)) << c.seed;
        EXPECT_EQ(forecast.outOfSpace, int32_t(full.size())) << c.seed;
    }
}

TEST(ForecastFreeBlocks, ContentOfADefinitionTakenOverEarlierNeedsAnotherOne) {
    // Definition j holds (j, j, j, j); only 0, 1 and 2 are free. Cell 0 BG1 takes over definition 0 for a
    // new content, so cell 0 BG2, which holds definition 0's old content, must take over definition 1.
    Container container{TestImage{}};
    GameData& data = container.data;
    data.tiles32.assign(4096, Ttile32x32{});
    data.rooms.assign(143, Troom{});
    for (int32_t j = 0; j < 4096; ++j) {
        data.tiles32[size_t(j)].SetSubTiles(j, j, j, j);
        data.tiles32[size_t(j)].inUse = j > 2;
    }
    WorkLayout work{};
    for (auto& layer : work) {
        layer.fill({5, 5, 5, 5});
    }
    work[0][0] = {9000, 9000, 9000, 9000};
    work[1][0] = {0, 0, 0, 0};
    const FreeBlocks forecast = ForecastFreeBlocks(data, work);
    EXPECT_EQ(forecast.now, 3);
    EXPECT_EQ(forecast.afterSave, 1);
    data.PackWorkLayout(kFirstRoomShown, work);
    EXPECT_EQ(CountFree(data), forecast.afterSave);
}

TEST(ForecastFreeBlocks, NothingLoadedForecastsNothing) {
    const GameData empty;
    const FreeBlocks forecast = ForecastFreeBlocks(empty, WorkLayout{});
    EXPECT_EQ(forecast.now, 0);
    EXPECT_EQ(forecast.afterSave, 0);
    EXPECT_EQ(forecast.outOfSpace, 0);
}

} // namespace
} // namespace korvu
