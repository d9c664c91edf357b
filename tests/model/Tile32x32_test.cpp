// 32x32 block definitions: reading, writing back, redefining.
#include "gamedata/Tile32x32.h"
#include "rom/SNESROM.h"

#include <gtest/gtest.h>

#include <vector>

namespace korvu {
namespace {

// Checks that a 32x32 block is four 16-bit numbers, low byte first, in eight consecutive bytes at
// a given offset. The tests read known bytes, write and reread extreme values, and set the numbers
// directly. They also pin the inUse flag, which reading keeps and SetSubTiles clears.
TEST(Tile32x32, ReadsFourLittleEndianNumbers) {
    // Byte 0 is filler, so the read starts at an odd offset: 0x34, 0x12 becomes 0x1234.
    TsnesROM rom({0x78, 0x34, 0x12, 0x78, 0x56, 0xBC, 0x9A, 0xF0, 0xDE}, "t.sfc");
    Ttile32x32 block;
    block.inUse = true;
    block.ReadFromRom(rom, 1);
    EXPECT_EQ(block.subTiles, (std::array<int32_t, 4>{0x1234, 0x5678, 0x9ABC, 0xDEF0}));
    EXPECT_TRUE(block.inUse); // reading leaves the flag alone
    EXPECT_EQ(block.GetSubTile(3), 0xDEF0);
}

TEST(Tile32x32, WriteThenReadRoundTrips) {
    for (const std::array<int32_t, 4> values : {std::array<int32_t, 4>{0, 1, 0xFF, 0x100},
                                                std::array<int32_t, 4>{0xFFFF, 0x8000, 0x7FFF, 0x1234}}) {
        // The filler 0x78 makes stray writes visible: the block takes bytes 4 to 11, and bytes 3
        // and 12 are its neighbours.
        TsnesROM rom(std::vector<uint8_t>(16, 0x78), "t.sfc");
        Ttile32x32 block;
        block.SetSubTiles(values[0], values[1], values[2], values[3]);
        block.WriteToRom(rom, 4);
        EXPECT_TRUE(rom.IsModified());
        Ttile32x32 back;
        back.ReadFromRom(rom, 4);
        EXPECT_EQ(back.subTiles, values);
        EXPECT_EQ(rom.ReadByte(3), 0x78); // nothing written outside the 8 bytes
        EXPECT_EQ(rom.ReadByte(12), 0x78);
    }
}

TEST(Tile32x32, SetSubTilesStoresInQuadrantOrderAndClearsInUse) {
    Ttile32x32 block;
    block.inUse = true;
    block.SetSubTiles(1, 2, 3, 4);
    EXPECT_EQ(block.subTiles, (std::array<int32_t, 4>{1, 2, 3, 4}));
    EXPECT_FALSE(block.inUse);
}

} // namespace
} // namespace korvu
