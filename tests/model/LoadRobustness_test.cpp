// Broken images: truncated, random bytes, pointers aimed past the end. Loading never reads or writes
// outside its buffers (the sanitizers watch), always finishes, and reports what it found.
#include "GameDataImage.h"

#include <gtest/gtest.h>

#include <random>

namespace korvu {
namespace {

using testing::TestImage;

std::vector<uint8_t> RandomBytes(size_t size, uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<uint8_t> bytes(size);
    for (uint8_t& byte : bytes) {
        byte = uint8_t(random());
    }
    return bytes;
}

LoadResult LoadBytes(std::vector<uint8_t> bytes, GameData& data) {
    return data.LoadImage(std::make_unique<TsnesROM>(std::move(bytes), "broken.sfc"));
}

void ExpectUsable(const GameData& data, const LoadResult& result, const std::string& name) {
    EXPECT_TRUE(result.ok) << name;
    EXPECT_LE(result.warnings.size(), 201u) << name;
    EXPECT_EQ(data.rooms.size(), 143u) << name;
    EXPECT_EQ(data.tiles32.size(), 4096u) << name;
    EXPECT_EQ(data.tiles8.size(), size_t(44 * 64)) << name;
    EXPECT_EQ(int32_t(data.tiles16.size()), data.Tile16Count()) << name;
    EXPECT_LE(data.Tile16Count(), offsets::kTiles16MaxCount) << name;
}

TEST(LoadRobustness, TruncatedImagesLoadWithWarnings) {
    const TestImage full;
    for (const size_t size : {size_t(0), size_t(1), size_t(0x200), size_t(0x10000), size_t(0x60004),
                              size_t(0x150003), size_t(0x17BBFF)}) {
        GameData data;
        std::vector<uint8_t> bytes(full.bytes.begin(), full.bytes.begin() + std::ptrdiff_t(size));
        const LoadResult result = LoadBytes(std::move(bytes), data);
        ExpectUsable(data, result, std::to_string(size));
        EXPECT_FALSE(result.warnings.empty()) << size;
    }
}

TEST(LoadRobustness, RandomImagesLoad) {
    for (const uint32_t seed : {1u, 2u}) {
        for (const size_t size : {size_t(0x1000), size_t(0x180000), size_t(0x200000 + 512)}) {
            GameData data;
            const LoadResult result = LoadBytes(RandomBytes(size, seed), data);
            const std::string name = std::to_string(seed) + "/" + std::to_string(size);
            ExpectUsable(data, result, name);
            EXPECT_FALSE(result.warnings.empty()) << name;

            // Showing and saving any room of such an image stays in bounds too.
            const int32_t room = int32_t(seed * 30);
            const WorkLayout layout = data.ExpandLayout(room);
            RoomGraphics graphics;
            data.ComposeSheetSlots(data.rooms[seed].GetBlockset(), data.rooms[seed].GetBlockset(), graphics);
            data.ComposePalette(data.rooms[seed].GetPaletteSetByte(0) >> 1, graphics);
            data.PackWorkLayout(room, layout);
        }
    }
}

TEST(LoadRobustness, PointersAimedPastTheEndWarnNamingTheTable) {
    TestImage image(0x180000);
    for (int32_t at : {0x70000, 0x700DF, 0x701BE}) {
        image.Put(at, std::vector<uint8_t>(223, 0xFF)); // every sheet at 0x1FFFFF
    }
    image.Put(0xB680, {0xFF, 0xFF, 0xFF});  // header pointer table
    image.Put(0x394F1, {0xFF, 0xFF, 0xFF}); // pits-hurt list
    GameData data;
    const LoadResult result = data.LoadImage(image.Image());
    ExpectUsable(data, result, "pointers");
    const auto has = [&](const std::string& text) {
        return std::ranges::find(result.warnings, text) != result.warnings.end();
    };
    EXPECT_TRUE(has("graphics sheet 0 at 0x1FFFFF runs past the end of the image"));
    EXPECT_TRUE(has("pits-hurt list at 0x1FFFFF runs past the end of the image"));
    // The header table lies past the end; its entries read 0xFFFF, i.e. bank 0x9F offset 0xFFFFF.
    EXPECT_TRUE(has("room 0: header at 0xFFFFF runs past the end of the image"));
}

} // namespace
} // namespace korvu
