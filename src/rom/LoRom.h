#pragma once
// LoROM addressing, both ways. The game's pointer tables store SNES addresses (low, high, bank bytes);
// in a LoROM cartridge each bank shows 32 KiB of ROM in its upper half, 0x8000-0xFFFF.
#include <cstdint>

namespace korvu {

inline constexpr int32_t kLoRomLimit = 0x200000; // banks 0x00-0x3F address this much ROM

// A SNES LoROM address as the ROM's tables store it: low, high, bank.
struct LoRomAddress {
    uint8_t low = 0;
    uint8_t high = 0;
    uint8_t bank = 0;
};

// SNES LoROM address (given as low, high, bank bytes) to ROM offset.
int32_t LoRomToPc(int32_t low, int32_t high, int32_t bank);
// The standard LoROM address of a ROM offset below kLoRomLimit: bank offset / 0x8000, the address within
// the bank's upper half 0x8000-0xFFFF. LoRomToPc turns it back into the offset.
LoRomAddress PcToLoRom(int32_t offset);

} // namespace korvu
