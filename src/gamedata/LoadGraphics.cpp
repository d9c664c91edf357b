// Graphics sheets, dungeon palettes and blocksets: what decides how a room looks. Loaded once per Open;
// the active sheet slots and palette are composed from them each time a room is shown.
#include "gamedata/GameData.h"
#include "gamedata/ImageTables.h"
#include "gamedata/LoadWarnings.h"
#include "rom/Decompress.h"

namespace korvu {

namespace {

using namespace offsets;

constexpr int32_t kSheetBytesUsed = kTilesPerSheet * kTile8x8Bytes;            // 1536 of the 2048-byte area
constexpr int32_t kExtraSheetBytesUsed = kExtraSheetTileCount * kTile8x8Bytes; // 384
constexpr int32_t kFixedPalettes = 2;         // palettes 0 and 1 always hold FixedColours()
constexpr int32_t kRoomBlocksetFirstSlot = 3; // room blockset bytes 0-3 go to sheet slots 3-6
constexpr int32_t kPaletteBytes = kPaletteRows * kPaletteRowColours * 2; // stored colours of one palette

// Unpacks sheet n into `area` and notes a block that breaks off before giving `needed` bytes. Returns the
// bytes of the block read.
int32_t UnpackSheet(const TsnesROM& rom, int32_t sheet, int32_t needed,
                    std::span<uint8_t, kDecompressCapacity> area, std::vector<std::string>& warnings) {
    const OutOfRangeWatch watch(rom);
    const int32_t offset = SheetBlockOffset(rom, sheet);
    const DecompressResult result = Decompress(rom, offset, area);
    const auto where = [&] { return "graphics sheet " + std::to_string(sheet) + " at " + HexOffset(offset); };
    if (watch.RanPastEnd()) {
        warnings.push_back(where() + " runs past the end of the image");
    } else if (result.produced < needed) {
        warnings.push_back(where() + " unpacks to only " + std::to_string(result.produced) + " of " +
                           std::to_string(needed) + " bytes");
    }
    return result.read;
}

// The 24 planar bytes of tile n of an unpacked sheet.
std::span<const uint8_t, kTile8x8Bytes> TileBytes(std::span<const uint8_t, kDecompressCapacity> area,
                                                  int32_t tile) {
    return area.subspan(size_t(tile * kTile8x8Bytes)).first<kTile8x8Bytes>();
}

// 8-bit RGB of the built-in colours 1-7 of palettes 0 and 1 (colour 0 is transparent).
struct Rgb888 {
    int32_t red, green, blue;
};
constexpr std::array<Rgb888, 7> kFixedColourRgb = {{
    {40, 40, 40},
    {48, 80, 48},
    {64, 112, 72},
    {128, 168, 112},
    {200, 208, 160},
    {96, 96, 128},
    {72, 72, 104},
}};

} // namespace

const std::array<TColor32, kActiveColours>& FixedColours() {
    // Stored as the SNES shows them: each channel taken to its nearest 5-bit step.
    static const std::array<TColor32, kActiveColours> colours = [] {
        std::array<TColor32, kActiveColours> made{};
        made[0] = TransparentColour();
        for (size_t i = 0; i < kFixedColourRgb.size(); ++i) {
            const Rgb888& rgb = kFixedColourRgb[i];
            made[i + 1] = Snes555ToColor32(uint16_t(Rgb888ToSnes555(rgb.red, rgb.green, rgb.blue)));
        }
        return made;
    }();
    return colours;
}

void GameData::LoadSheets() {
    if (!image) {
        return;
    }
    // Decoded straight into place, sheet after sheet.
    tiles8.clear();
    tiles8.reserve(size_t(kTiles8Count));
    // One area serves every sheet, so a block that ends early leaves the previous sheet's bytes behind it.
    std::array<uint8_t, kDecompressCapacity> area{};
    for (int32_t sheet = 0; sheet < kLoadedSheetCount; ++sheet) {
        sheetBlockBytes.push_back(UnpackSheet(*image, sheet, kSheetBytesUsed, area, warnings));
        for (int32_t tile = 0; tile < kTilesPerSheet; ++tile) {
            tiles8.emplace_back(TileBytes(area, tile));
        }
    }
}

void GameData::LoadSheet92Tiles() {
    if (!image || tiles8.size() != size_t(kTiles8Count)) {
        return;
    }
    std::array<uint8_t, kDecompressCapacity> area{};
    sheetBlockBytes.push_back(UnpackSheet(*image, kExtraSheet, kExtraSheetBytesUsed, area, warnings));
    for (int32_t tile = 0; tile < kExtraSheetTileCount; ++tile) {
        tiles8[size_t(kExtraSheetTarget * kTilesPerSheet + tile)] = Ttile8x8(TileBytes(area, tile));
    }
}

// Palette i starts at 0xD0000 + ((0xCEA6 + pointer i) mod 0x10000): bank 0x9B. Its six rows follow one
// another without gaps, 15 stored colours each; colour 0 of every row is transparent and not stored.
void GameData::LoadDungeonPalettes() {
    if (!image) {
        return;
    }
    const TsnesROM& rom = *image;
    for (int32_t i = 0; i < kDungeonPaletteCount; ++i) {
        const OutOfRangeWatch watch(rom);
        const int32_t start = DungeonPaletteOffset(rom, i);
        // The six rows straight from the image's bytes when they lie inside it, else word by word.
        static_assert(std::tuple_size_v<std::remove_reference_t<decltype(dungeonPalettes[0])>> ==
                      kPaletteRows);
        const std::span<const uint8_t> bytes = rom.Bytes(start, kPaletteBytes);
        int32_t at = 0;
        for (auto& row : dungeonPalettes[size_t(i)]) {
            row[0] = TransparentColour();
            for (int32_t c = 1; c <= kPaletteRowColours; ++c, at += 2) {
                const uint16_t colour = bytes.empty()
                                            ? rom.ReadWord(start + at)
                                            : uint16_t(bytes[size_t(at)] | bytes[size_t(at) + 1] << 8);
                row[size_t(c)] = Snes555ToColor32(colour);
            }
        }
        if (watch.RanPastEnd()) {
            warnings.push_back("dungeon palette " + std::to_string(i) + " at " + HexOffset(start) +
                               " runs past the end of the image");
        }
    }
}

void GameData::LoadBlocksets() {
    if (!image) {
        return;
    }
    const TsnesROM& rom = *image;
    // Reads one blockset table and notes, once per table, reads past the end and sheets never loaded.
    // A room blockset byte of 0 means "keep the entrance sheet", so it is never a bad sheet number.
    const auto readTable = [&](auto& table, int32_t tableOffset, const char* name, bool zeroKeeps) {
        const OutOfRangeWatch watch(rom);
        const int32_t width = int32_t(table[0].size());
        int32_t badAt = -1;
        uint8_t badSheet = 0;
        for (int32_t e = 0; e < kBlocksetCount; ++e) {
            for (int32_t k = 0; k < width; ++k) {
                const int32_t at = tableOffset + width * e + k;
                const uint8_t sheet = rom.ReadByte(at);
                table[size_t(e)][size_t(k)] = sheet;
                if (sheet >= kLoadedSheetCount && !(zeroKeeps && sheet == 0) && badAt < 0) {
                    badAt = at;
                    badSheet = sheet;
                }
            }
        }
        const auto where = [&] { return std::string(name) + " table at " + HexOffset(tableOffset); };
        if (watch.RanPastEnd()) {
            warnings.push_back(where() + " runs past the end of the image");
        } else if (badAt >= 0) {
            warnings.push_back(where() + ": byte at " + HexOffset(badAt) + " names sheet " +
                               std::to_string(badSheet) + ", which is not loaded (sheets 0-43)");
        }
    };
    readTable(entranceBlocksets, kEntranceBlocksetTable, "entrance blockset", false);
    readTable(roomBlocksets, kRoomBlocksetTable, "room blockset", true);
}

void GameData::ComposePalette(int32_t index, RoomGraphics& into) const {
    const bool known = index >= 0 && index < kDungeonPaletteCount;
    for (int32_t p = 0; p < kActivePalettes; ++p) {
        for (int32_t c = 0; c < kActiveColours; ++c) {
            TColor32 colour = 0;
            if (p < kFixedPalettes) {
                colour = FixedColours()[size_t(c)];
            } else if (known) {
                colour = dungeonPalettes[size_t(index)][size_t(p - kFixedPalettes)][size_t(c)];
            } else {
                // No such dungeon palette: show its colours black rather than some other palette's.
                colour = c == 0 ? TransparentColour() : Snes555ToColor32(0);
            }
            into.palette[size_t(p * kActiveColours + c)] = colour;
        }
    }
}

// Slots 0-7 come from the entrance blockset; a non-zero byte k of the room blockset replaces slot 3 + k.
void GameData::ComposeSheetSlots(int32_t entranceBlockset, int32_t roomBlockset, RoomGraphics& into) const {
    if (entranceBlockset >= 0 && entranceBlockset < kBlocksetCount) {
        into.sheetSlots = entranceBlocksets[size_t(entranceBlockset)];
    }
    if (roomBlockset >= 0 && roomBlockset < kBlocksetCount) {
        const auto& room = roomBlocksets[size_t(roomBlockset)];
        for (size_t k = 0; k < room.size(); ++k) {
            if (room[k] != 0) {
                into.sheetSlots[kRoomBlocksetFirstSlot + k] = room[k];
            }
        }
    }
}

} // namespace korvu
