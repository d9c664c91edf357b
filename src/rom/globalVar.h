#pragma once
// The editor-wide state that every loader and drawer reaches: the open image, the room on show, the
// eight active palettes and graphics-sheet slots, the 16x16 tile count; and the small SNES conversions.
// One instance is owned by the editor window (or by korvu-cli) and handed on by reference.
#include "rom/SNESROM.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace korvu {

// A 32-bit pixel 0xAARRGGBB, the layout of QImage::Format_ARGB32.
using TColor32 = uint32_t;

inline constexpr int32_t kDecompressCapacity = 2048; // bytes a decompressed graphics block may fill
inline constexpr int32_t kFirstRoomShown = 97;       // the room the editor starts on

struct DecompressResult {
    int32_t produced = 0;    // bytes written into the output area
    bool terminated = false; // the block ended with its 0xFF byte (not at the 2048-byte limit or image end)
    int32_t read = 0;        // bytes of the block inside the image that were read, its end byte included
};

class global {
public:
    std::unique_ptr<TsnesROM> rom;          // the open image; none before the first Open
    std::string romFileName;                // path chosen for Open
    int32_t tile16Count = 0;                // 16x16 tiles in the table, 0-1311
    int32_t currentRoom = 0;                // room on show, 0-142
    std::array<TColor32, 64> palette{};     // 8 palettes of 8 colours: palette p colour c at p * 8 + c
    std::array<TColor32, 8> fixedColours{}; // what palettes 0 and 1 always get
    std::array<uint8_t, 8> sheetSlots{};    // graphics sheet shown through each sheet slot of a tile word

    // Defaults: room 97, no 16x16 tiles, sheet slots 0 1 16 7 14 35 28 15, the fixed colours.
    void Init();

    static TColor32 TransparentColour() { return 0; }
    static int32_t Rgb888ToSnes555(int32_t red, int32_t green, int32_t blue);
    static TColor32 Snes555ToColor32(uint16_t colour);
    // SNES LoROM address (given as low, high, bank bytes) to ROM offset.
    static int32_t LoRomToPc(int32_t low, int32_t high, int32_t bank);

    // Unpacks the compressed graphics block at romOffset of `rom` into `output` (see Decompress.cpp for
    // the format). Writes only the bytes it produces, never more than 2048. Without an image, produces
    // nothing.
    DecompressResult Decompress(int32_t romOffset, std::span<uint8_t, kDecompressCapacity> output) const;

    // Top-left pixel of a door of `direction` (0 top, 1 bottom, 2 left, 3 right wall) in `slot` (0-15)
    // in the 512x512 room picture.
    static std::pair<int32_t, int32_t> DoorPosition(int32_t direction, int32_t slot);
};

// Names of the 64 room tags (header bytes 5 and 6).
extern const std::array<std::string_view, 64> roomTagNames;
// Names of the 256 sprites, by sprite number.
extern const std::array<std::string_view, 256> spriteNames;

} // namespace korvu
