#pragma once
// Small images for the game-data tests: zero bytes (the first one 0x78, so no copier header is assumed)
// with helpers that place the few bytes a test looks at, and a container that loads from such an image.
#include "gamedata/GameData.h"
#include "rom/SNESROM.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <random>
#include <span>
#include <vector>

namespace korvu::testing {

inline constexpr int32_t kFullTableImageSize = 0x180000; // reaches past the last room layout (0x17BC00)

// The LoROM address (low, high, bank) of a ROM offset below 0x200000.
inline std::array<uint8_t, 3> LoRomAddress(int32_t offset) {
    return {uint8_t(offset & 0xFF), uint8_t(((offset >> 8) & 0x7F) | 0x80), uint8_t(offset >> 15)};
}

struct TestImage {
    explicit TestImage(int32_t size = kFullTableImageSize) : bytes(size_t(size), 0) { bytes[0] = 0x78; }

    void Put(int32_t at, std::initializer_list<uint8_t> values) {
        Put(at, std::span(values.begin(), values.size()));
    }
    void Put(int32_t at, std::span<const uint8_t> values) {
        for (const uint8_t value : values) {
            bytes.at(size_t(at++)) = value;
        }
    }
    void PutWord(int32_t at, uint32_t value) {
        Put(at, {uint8_t(value & 0xFF), uint8_t((value >> 8) & 0xFF)});
    }
    // Low, high, bank of the LoROM address of `target`.
    void PutLongPointer(int32_t at, int32_t target) { Put(at, LoRomAddress(target)); }

    std::unique_ptr<TsnesROM> Image() const { return std::make_unique<TsnesROM>(bytes, "test.sfc"); }

    std::vector<uint8_t> bytes;
};

// Game data as the load steps find it when a test runs them one at a time: the image in place, every table
// empty, no warning. The container takes an image only through a whole load, so what that load filled is
// emptied again, and the image's count of reads outside it set back to 0.
struct Container {
    explicit Container(const TestImage& image) {
        data.LoadImage(image.Image());
        data.tiles8.clear();
        data.tiles16.clear();
        data.tiles32.clear();
        data.pitsHurt.fill(false);
        data.roomBlocksets = {};
        data.entranceBlocksets = {};
        data.doorGfx = {};
        data.rooms.clear();
        data.dungeonPalettes = {};
        data.warnings.clear();
        data.Rom()->outOfRangeReads = 0;
    }
    TsnesROM& Image() { return *data.Rom(); }
    GameData data;
};

// A full definition table and 143 empty room records, for packing and its forecast: each definition holds
// four numbers drawn by `tile` and is in use with probability `inUse`.
inline void FillRandomTables(GameData& data, std::mt19937& random,
                             std::uniform_int_distribution<int32_t>& tile, double inUse) {
    data.tiles32.assign(4096, Ttile32x32{});
    data.rooms.assign(143, Troom{});
    std::bernoulli_distribution used(inUse);
    for (Ttile32x32& block : data.tiles32) {
        block.SetSubTiles(tile(random), tile(random), tile(random), tile(random));
        block.inUse = used(random);
    }
}

} // namespace korvu::testing
