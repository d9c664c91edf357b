// Graphics sheets, blocksets, dungeon palettes and the composition of sheet slots and active palette.
#include "GameDataImage.h"
#include "rom/Compressor.h"

#include <gtest/gtest.h>

namespace korvu {
namespace {

using testing::Container;
using testing::LoRomAddress;
using testing::TestImage;

constexpr int32_t kSheetBlocks = 0x80000; // where these tests put compressed sheet n: + n * 0x1000

// Raw bytes of sheet n: tile t's first two planar bytes say n and t, so every tile differs.
std::vector<uint8_t> RawSheet(int32_t sheet) {
    // A sheet is 64 tiles of 24 bytes, 1536 in all, the size the short-block warning counts
    // against. Bytes not set below stay zero.
    std::vector<uint8_t> raw(64 * 24, 0);
    for (int32_t t = 0; t < 64; ++t) {
        raw[size_t(24 * t)] = uint8_t(sheet);
        raw[size_t(24 * t + 1)] = uint8_t(t);
        // Byte 16 starts the third bit plane, which follows the 16 interleaved bytes of the first
        // two. Filling it makes a decoder that skips that plane fail as well.
        raw[size_t(24 * t + 16)] = uint8_t(sheet ^ t);
    }
    return raw;
}

// Stores a block and points the sheet tables at it. The 24-bit address is split over three tables
// of 223 entries each: low bytes from 0x701BE, middle bytes from 0x700DF, bank bytes from 0x70000.
// A block must stay under 0x1000 bytes, or the next sheet's block overwrites its end.
void PutSheet(TestImage& image, int32_t sheet, const std::vector<uint8_t>& block) {
    const int32_t at = kSheetBlocks + sheet * 0x1000;
    image.Put(at, block);
    const auto address = LoRomAddress(at);
    image.Put(0x701BE + sheet, {address[0]});
    image.Put(0x700DF + sheet, {address[1]});
    image.Put(0x70000 + sheet, {address[2]});
}

// Expected tiles come from the same Ttile8x8 decoding that the loader's tiles have, so these tests
// check which bytes reach which tile, not the bit-plane decoding itself.
Ttile8x8 Decoded(const std::vector<uint8_t>& raw, int32_t tile) {
    return Ttile8x8(std::span<const uint8_t>(raw).subspan(size_t(24 * tile)).first<24>());
}

TEST(LoadGraphics, SheetsDecodeAndSheet92ReplacesTheFirst16TilesOfSheet15) {
    TestImage image;
    for (int32_t sheet = 0; sheet < 44; ++sheet) {
        PutSheet(image, sheet, Compress(RawSheet(sheet)));
    }
    PutSheet(image, 92, Compress(RawSheet(92)));
    Container container(image);
    container.data.LoadSheets();
    // Runs after LoadSheets because it replaces tiles which that call has put into sheet 15.
    container.data.LoadSheet92Tiles();

    ASSERT_EQ(container.data.tiles8.size(), size_t(44 * 64));
    // Besides the first and last sheets, this takes the neighbours of the replaced range: tile 16
    // of sheet 15 just after it and tile 0 of sheet 16. Sheet 92 must not spill into either.
    for (const auto& [sheet, tile] : {std::pair{0, 0}, {7, 63}, {43, 5}, {16, 0}, {15, 16}, {15, 63}}) {
        EXPECT_EQ(container.data.Tile8(sheet, tile)->pixels, Decoded(RawSheet(sheet), tile).pixels)
            << sheet << "/" << tile;
    }
    for (const int32_t tile : {0, 15}) {
        EXPECT_EQ(container.data.Tile8(15, tile)->pixels, Decoded(RawSheet(92), tile).pixels) << tile;
    }
    // Sheets 0-43 are loaded, so 44 is the first number without tiles, and the lookup answers
    // null.
    EXPECT_EQ(container.data.Tile8(44, 0), nullptr);
    EXPECT_TRUE(container.data.warnings.empty());
}

TEST(LoadGraphics, ShortSheetBlockWarnsAndKeepsTheSharedArea) {
    TestImage image;
    for (int32_t sheet = 0; sheet < 44; ++sheet) {
        PutSheet(image, sheet, Compress(RawSheet(sheet)));
    }
    // Overwrites the first byte of the block stored above, while the pointer stays as it was.
    // Sheet 3 is therefore still found at 0x80000 + 3 * 0x1000 = 0x83000, the address in the
    // warning.
    PutSheet(image, 3, {0xFF}); // produces nothing
    PutSheet(image, 92, Compress(RawSheet(92)));
    Container container(image);
    container.data.LoadSheets();
    ASSERT_EQ(container.data.warnings.size(), 1u);
    EXPECT_EQ(container.data.warnings[0], "graphics sheet 3 at 0x83000 unpacks to only 0 of 1536 bytes");
    // One area serves every sheet, so a block that gives nothing leaves the previous sheet's bytes.
    EXPECT_EQ(container.data.Tile8(3, 9)->pixels, Decoded(RawSheet(2), 9).pixels);
}

TEST(LoadGraphics, BlocksetsComposeSheetSlots) {
    TestImage image;
    // Entrance entries are 8 bytes, one for each slot, and room entries are 4 bytes, for slots
    // 3-6.
    image.Put(0x710F3 + 8 * 3, {1, 2, 3, 4, 5, 6, 7, 8});
    image.Put(0x70E17 + 4 * 5, {0, 32, 0, 33});
    image.Put(0x70E17 + 4 * 31, {9, 10, 11, 12});
    Container container(image);
    container.data.LoadBlocksets();
    EXPECT_TRUE(container.data.warnings.empty());

    struct Case {
        int32_t entrance, room;
        std::array<uint8_t, 8> slots;
    };
    // For entrance 3 and room 5, the room bytes 0, 32, 0, 33 meet slots 3-6, which hold 4, 5, 6,
    // 7. The zeros keep 4 and 6, the others replace 5 and 7, giving 4, 32, 6, 33.
    const Case cases[] = {
        {3, 0, {1, 2, 3, 4, 5, 6, 7, 8}},     // room entry all zero: the entrance entry as it is
        {3, 5, {1, 2, 3, 4, 32, 6, 33, 8}},   // only non-zero bytes replace slots 3-6
        {3, 31, {1, 2, 3, 9, 10, 11, 12, 8}}, // slots 0-2 and 7 always from the entrance
        {3, 32, {1, 2, 3, 4, 5, 6, 7, 8}},    // no room blockset 32: adds nothing
        {0, 5, {0, 0, 0, 0, 32, 0, 33, 0}},
    };
    RoomGraphics graphics; // one for all cases: each composition replaces what the one before left
    for (const Case& c : cases) {
        container.data.ComposeSheetSlots(c.entrance, c.room, graphics);
        EXPECT_EQ(graphics.sheetSlots, c.slots) << c.entrance << "/" << c.room;
    }
}

TEST(LoadGraphics, BlocksetNamingAnUnloadedSheetWarnsOncePerTable) {
    TestImage image;
    // Entry 2 starts 16 bytes into the table, so its second byte is at 0x710F3 + 17 = 0x71104, the
    // address the warning gives. 44 is the lowest number that is not loaded.
    image.Put(0x710F3 + 8 * 2 + 1, {44});
    // Also names a missing sheet, but it comes later in the same table and so adds no second
    // warning.
    image.Put(0x710F3 + 8 * 9, {200});
    image.Put(0x70E17 + 4 * 7 + 2, {50});
    Container container(image);
    container.data.LoadBlocksets();
    const std::vector<std::string> expected = {
        "entrance blockset table at 0x710F3: byte at 0x71104 names sheet 44, which is not loaded (sheets "
        "0-43)",
        "room blockset table at 0x70E17: byte at 0x70E35 names sheet 50, which is not loaded (sheets 0-43)"};
    EXPECT_EQ(container.data.warnings, expected);
}

TEST(LoadGraphics, PalettePointersWrapInTheirBank) {
    struct Case {
        uint16_t pointer;
        int32_t start;
    };
    // The pointer is added to 0xCEA6 and only 16 bits of the sum are kept, under the fixed upper
    // part 0xD0000. 0xCEA6 + 0x3200 = 0x100A6 therefore gives 0xD00A6, not 0xE00A6.
    for (const Case c : {Case{0x0000, 0xDCEA6}, Case{0x3200, 0xD00A6}, Case{0x0100, 0xDCFA6}}) {
        TestImage image;
        image.PutWord(0xDE455 + 2 * 4, c.pointer);
        // A row stores colours 1-15 only, 30 bytes. Colour 15 is thus at byte 28, row 1 begins at
        // byte 30, and row 5 colour 15 is at 5 * 30 + 28 = 178.
        image.PutWord(c.start, 0x001F);       // row 0 colour 1
        image.PutWord(c.start + 28, 0x03E0);  // row 0 colour 15
        image.PutWord(c.start + 30, 0x7C00);  // row 1 colour 1
        image.PutWord(c.start + 178, 0x7FFF); // row 5 colour 15
        Container container(image);
        container.data.LoadDungeonPalettes();
        const auto& palette = container.data.dungeonPalettes[4];
        EXPECT_EQ(palette[0][0], 0u) << c.pointer; // colour 0 is transparent, never read
        // Five-bit channels widen by a shift of three: red 31 becomes 31 * 8 = 0xF8, under full
        // alpha.
        EXPECT_EQ(palette[0][1], 0xFFF80000u) << c.pointer;
        EXPECT_EQ(palette[0][15], 0xFF00F800u) << c.pointer;
        EXPECT_EQ(palette[1][1], 0xFF0000F8u) << c.pointer;
        EXPECT_EQ(palette[5][15], 0xFFF8F8F8u) << c.pointer;
        // A stored word of zero is opaque black, unlike colour 0 of a row, whose alpha is zero
        // too.
        EXPECT_EQ(palette[2][1], 0xFF000000u) << c.pointer;
    }
}

TEST(LoadGraphics, ComposePaletteTakesFixedColoursThenRowsOfTheDungeonPalette) {
    TestImage image;
    Container container(image);
    for (int32_t row = 0; row < 6; ++row) {
        for (int32_t c = 1; c < 16; ++c) {
            // Each colour carries its own row and column, so a misplaced one shows where it came
            // from.
            container.data.dungeonPalettes[7][size_t(row)][size_t(c)] =
                TColor32(0xFF000000u | (row << 8) | c);
        }
    }
    RoomGraphics graphics;
    container.data.ComposePalette(7, graphics);
    // A reference, so the checks after the second ComposePalette see its result without fetching
    // the palette again.
    const auto& active = graphics.palette;
    for (int32_t c = 0; c < 8; ++c) {
        EXPECT_EQ(active[size_t(c)], FixedColours()[size_t(c)]);
        EXPECT_EQ(active[size_t(8 + c)], FixedColours()[size_t(c)]);
    }
    // Palettes 2-7 of eight colours take rows 0-5. For p = 4, entry 39 must be row 2 colour 7,
    // 0xFF000207, while entry 32 stays transparent.
    for (int32_t p = 2; p < 8; ++p) {
        EXPECT_EQ(active[size_t(p * 8)], 0u) << p;
        EXPECT_EQ(active[size_t(p * 8 + 7)], TColor32(0xFF000000u | ((p - 2) << 8) | 7)) << p;
    }

    container.data.ComposePalette(21, graphics); // no such palette: black, the fixed palettes unchanged
    EXPECT_EQ(active[size_t(2 * 8 + 1)], 0xFF000000u);
    EXPECT_EQ(active[size_t(7 * 8 + 7)], 0xFF000000u);
    EXPECT_EQ(active[1], FixedColours()[1]);
}

} // namespace
} // namespace korvu
