// LoROM addresses as the game's pointer tables store them, and back.
#include "rom/LoRom.h"

#include <gtest/gtest.h>

#include <climits>

namespace korvu {
namespace {

// The offset is the low six bits of the bank times 0x8000 plus the low fifteen bits of the
// address: 0x55, 0xE4, 0x9B gives 0x1B * 0x8000 + 0x6455 = 0xDE455.
TEST(LoRom, LoRomToPc) {
    struct Case {
        int32_t low, high, bank, offset;
    };
    // With the top bit of the high byte clear, bit 15 of the offset is the bank's lowest bit
    // flipped: address 0x1012 gives 0x19012 in bank 2 but 0x11012 in bank 3.
    const Case cases[] = {
        {0x00, 0x80, 0x00, 0},
        {0xFF, 0xFF, 0x00, 0x7FFF},
        {0x00, 0x80, 0x01, 0x8000},
        {0x55, 0xE4, 0x9B, 0xDE455},
        {0x00, 0x80, 0x3F, 0x1F8000},
        {0x00, 0x80, 0x40, 0},
        {0x12, 0x10, 0x02, 0x19012},
        {0x12, 0x10, 0x03, 0x11012},
        {0xFF, 0xFF, 0xFF, 0x1FFFFF},
        {0x80, 0xB6, 0x80, 0x3680},
        {0x00, 0x80, 0xC1, 0x8000},
        // Only the low eight bits of each part count, whatever the caller passes.
        {0x100 + 0x34, 0x200 + 0x92, 0x100 + 0x02, 0x11234},
        {-1, INT32_MIN, INT32_MAX, 0x1F00FF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.low << ", " << c.high << ", " << c.bank);
        EXPECT_EQ(LoRomToPc(c.low, c.high, c.bank), c.offset);
    }
}

// Several addresses lead to one offset, so the way back settles on a bank below 0x40 and a high
// byte from 0x80 up: 0xDE455 gives bank 0x1B, not 0x9B.
TEST(LoRom, PcToLoRomIsTheStandardAddressThatLoRomToPcTurnsBack) {
    struct Case {
        int32_t offset;
        uint8_t low, high, bank;
    };
    const Case cases[] = {
        {0, 0x00, 0x80, 0x00},       {0x7FFF, 0xFF, 0xFF, 0x00},   {0x8000, 0x00, 0x80, 0x01},
        {0xDE455, 0x55, 0xE4, 0x1B}, {0x1FFFFF, 0xFF, 0xFF, 0x3F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.offset);
        const LoRomAddress address = PcToLoRom(c.offset);
        EXPECT_EQ(address.low, c.low);
        EXPECT_EQ(address.high, c.high);
        EXPECT_EQ(address.bank, c.bank);
        EXPECT_EQ(LoRomToPc(address.low, address.high, address.bank), c.offset);
    }
}

} // namespace
} // namespace korvu
