#pragma once
// LoROM addressing, both ways. The game's pointer tables store SNES addresses (low, high, bank bytes);
// in a LoROM cartridge each bank shows 32 KiB of ROM in its upper half, 0x8000-0xFFFF.
#include <cstdint>

namespace korvu {

inline constexpr int32_t kLoRomLimit = 0x200000; // banks 0x00-0x3F address this much ROM
inline constexpr uint8_t kLoRomUpperBankBit =
    0x40; // bank bit 6: the upper 2 MiB, in an image larger than 2 MiB

// A SNES LoROM address as the ROM's tables store it: low, high, bank.
struct LoRomAddress {
    uint8_t low = 0;
    uint8_t high = 0;
    uint8_t bank = 0;
};

// SNES LoROM address (given as low, high, bank bytes) to ROM offset, as the base system reads it: the bank's
// bits 6 and 7 are ignored, so banks 0x40-0x7F and 0xC0-0xFF mirror banks 0x00-0x3F. Right for images of at
// most 2 MiB.
int32_t LoRomToPc(int32_t low, int32_t high, int32_t bank);
// The same in an image of `imageSize` bytes: larger than 2 MiB, a bank with bit 6 set addresses the upper
// 2 MiB (only bit 7, the fast-ROM mirror, is ignored); at most 2 MiB, exactly the reading above, so that
// every 2 MiB image reads as it always did.
int32_t LoRomToPc(int32_t low, int32_t high, int32_t bank, int32_t imageSize);
// The standard LoROM address of a ROM offset below kLoRomLimit: bank offset / 0x8000, the address within
// the bank's upper half 0x8000-0xFFFF. LoRomToPc turns it back into the offset.
LoRomAddress PcToLoRom(int32_t offset);

} // namespace korvu
