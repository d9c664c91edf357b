#pragma once
// Expand Image: a 2 MiB LoROM image grown to 4 MiB, so that object data and the pits-hurt list (whose
// pointers hold a bank byte) have room beyond the game's own bytes. The new 2 MiB are 0xFF; the internal
// header's ROM size byte says 4 MiB so that emulators map the upper half; a copier header stays in front.
//
// In a 2 MiB image the banks with bit 6 set (0x40-0x7F, 0xC0-0xFF) mirror the lower ones; in a larger image
// they address the upper 2 MiB (rom/LoRom.h). So that the expanded image reads exactly as the image did,
// every three-byte pointer the editor reads loses bank bit 6 first: the graphics-sheet bank table, the header
// and palette-set table pointers, every room's object-data pointer, the telepathic table's pointer and the
// pits-hurt pointer. Pointers the editor does not read are the game's own, and stay as they are.
#include "rom/SNESROM.h"

#include <cstdint>
#include <string>
#include <vector>

namespace korvu {

inline constexpr int32_t kExpandableImageSize = 0x200000; // 2 MiB: the only size Expand Image grows
inline constexpr int32_t kExpandedImageSize = 0x400000;   // 4 MiB

// The file bytes of `rom` expanded (copier header included). An image that is not 2 MiB gives an empty
// vector and `error` says why ("the image is 4 MiB already: only a 2 MiB image can be expanded").
std::vector<uint8_t> ExpandImage(const TsnesROM& rom, std::string& error);

// The ROM offsets of the bank bytes ExpandImage rewrites, in `rom` as it is.
std::vector<int32_t> ReadPointerBankBytes(const TsnesROM& rom);

} // namespace korvu
