#include "rom/LoRom.h"

namespace korvu {

namespace {

constexpr int32_t kByteMask = 0xFF;        // LoROM address parts are bytes
constexpr int32_t kBankMirrorMask = 0x3F;  // banks 0x40, 0x80 and 0xC0 mirror banks 0x00-0x3F
constexpr int32_t kLargeBankMask = 0x7F;   // beyond 2 MiB only bank bit 7 mirrors: 0x80-0xFF show 0x00-0x7F
constexpr int32_t kRomHalfStart = 0x80;    // in a LoROM bank the ROM shows at 0x8000-0xFFFF
constexpr int32_t kBankShift = 16;         // two 32 KiB banks make one 64 KiB block of the offset
constexpr int32_t kHighShift = 8;          // the high byte is bits 8-15 of the address
constexpr int32_t kLoRomBankBits = 15;     // each LoROM bank maps 0x8000 bytes of ROM
constexpr uint32_t kLoRomUpperHalf = 0x80; // ROM appears at 0x8000-0xFFFF of its bank (high byte bit 7)
constexpr uint32_t kLoRomHighMask = 0x7F;  // offset bits 8-14, the high byte within the bank

// Each 64 KiB block of the offset holds two LoROM banks: the even bank's ROM half (0x8000-0xFFFF) comes
// first, the odd bank's second. An address below 0x8000 takes the same steps and so lands in the other half
// of the block.
int32_t LoRomToPcMasked(int32_t low, int32_t high, int32_t bank, int32_t bankMask) {
    const int32_t mirrored = bank & bankMask;
    const int32_t highByte = high & kByteMask;
    const int32_t page = (mirrored & 1) ? highByte : (highByte - kRomHalfStart) & kByteMask;
    return (mirrored >> 1) << kBankShift | page << kHighShift | (low & kByteMask);
}

} // namespace

int32_t LoRomToPc(int32_t low, int32_t high, int32_t bank) {
    return LoRomToPcMasked(low, high, bank, kBankMirrorMask);
}

int32_t LoRomToPc(int32_t low, int32_t high, int32_t bank, int32_t imageSize) {
    return LoRomToPcMasked(low, high, bank, imageSize > kLoRomLimit ? kLargeBankMask : kBankMirrorMask);
}

LoRomAddress PcToLoRom(int32_t offset) {
    return LoRomAddress{uint8_t(offset & kByteMask),
                        uint8_t(((uint32_t(offset) >> kHighShift) & kLoRomHighMask) | kLoRomUpperHalf),
                        uint8_t(offset >> kLoRomBankBits)};
}

} // namespace korvu
