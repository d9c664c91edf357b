// Expand Image: a 2 MiB image grown to 4 MiB reads exactly as it did, also where its pointers use the
// mirror banks, and bank bit 6 is read as the upper half only in images larger than 2 MiB.
#include "TestImages.h"

#include "demo/DemoRom.h"
#include "gamedata/ImageExpand.h"
#include "gamedata/ImageSpace.h"
#include "rom/LoRom.h"
#include "rom/RomOffsets.h"

#include <gtest/gtest.h>

namespace korvu {

namespace {

using namespace offsets;

std::unique_ptr<GameData> Load(const std::vector<uint8_t>& bytes, LoadResult* result = nullptr) {
    auto data = std::make_unique<GameData>();
    std::string error;
    std::unique_ptr<TsnesROM> image = TsnesROM::FromBytes(bytes, "expand.sfc", error);
    EXPECT_TRUE(image) << error;
    const LoadResult loaded = data->LoadImage(std::move(image));
    EXPECT_TRUE(loaded.ok) << loaded.error;
    if (result)
        *result = loaded;
    return data;
}

// Everything the load decoded, room by room and table by table, is the same.
void ExpectSameReading(const GameData& a, const GameData& b) {
    ASSERT_EQ(a.rooms.size(), b.rooms.size());
    for (size_t r = 0; r < a.rooms.size(); ++r) {
        SCOPED_TRACE("room " + std::to_string(r));
        const Troom& x = a.rooms[r];
        const Troom& y = b.rooms[r];
        EXPECT_EQ(x.bg1Layout, y.bg1Layout);
        EXPECT_EQ(x.bg2Layout, y.bg2Layout);
        EXPECT_EQ(x.header, y.header);
        EXPECT_EQ(x.layoutNumber, y.layoutNumber);
        EXPECT_EQ(x.telepathicMessage, y.telepathicMessage);
        EXPECT_EQ(x.paletteSet, y.paletteSet);
        EXPECT_EQ(x.objectBytes, y.objectBytes);
        EXPECT_EQ(x.doors, y.doors);
        EXPECT_EQ(x.sprites, y.sprites);
        EXPECT_EQ(x.places, y.places);
    }
    EXPECT_EQ(a.pitsHurt, b.pitsHurt);
    EXPECT_EQ(a.Tile16Count(), b.Tile16Count());
    ASSERT_EQ(a.tiles8.size(), b.tiles8.size());
    for (size_t t = 0; t < a.tiles8.size(); ++t)
        ASSERT_TRUE(std::ranges::equal(a.tiles8[t].pixels, b.tiles8[t].pixels)) << "8x8 tile " << t;
    EXPECT_EQ(a.dungeonPalettes, b.dungeonPalettes);
}

} // namespace

TEST(LoRom, BankBit6AddressesTheUpperHalfOnlyInImagesLargerThan2MiB) {
    struct Case {
        uint8_t bank;
        int32_t imageSize;
        int32_t offset;
    };
    const Case cases[] = {
        {0x1F, 0x200000, 0xF8000},  {0x5F, 0x200000, 0xF8000},  {0xDF, 0x200000, 0xF8000},
        {0x9F, 0x200000, 0xF8000},  {0x1F, 0x400000, 0xF8000},  {0x9F, 0x400000, 0xF8000},
        {0x5F, 0x400000, 0x2F8000}, {0xDF, 0x400000, 0x2F8000}, {0x40, 0x400000, 0x200000},
        {0x7F, 0x400000, 0x3F8000}, {0x40, 0x200001, 0x200000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LoRomToPc(0x00, 0x80, c.bank, c.imageSize), c.offset)
            << std::hex << "bank " << int(c.bank) << " size " << c.imageSize;
    }
    // At most 2 MiB, exactly the base system's reading.
    for (int32_t bank = 0; bank < 256; bank += 7)
        EXPECT_EQ(LoRomToPc(0x34, 0x92, bank, 0x200000), LoRomToPc(0x34, 0x92, bank));
}

TEST(ImageExpand, TheExpandedImageReadsAsTheImageDid) {
    for (const bool copierHeader : {false, true}) {
        SCOPED_TRACE(copierHeader ? "copier header" : "no copier header");
        const std::vector<uint8_t> bytes = MakeDemoImage(copierHeader);
        const size_t header = copierHeader ? 512 : 0;
        const auto before = Load(bytes);
        std::string error;
        const std::vector<uint8_t> expanded = ExpandImage(*before->Rom(), error);
        ASSERT_EQ(expanded.size(), header + size_t(kExpandedImageSize)) << error;
        EXPECT_TRUE(std::equal(bytes.begin(), bytes.begin() + header, expanded.begin()));
        EXPECT_EQ(expanded[header + 0x7FD7], 0x0C);
        EXPECT_TRUE(std::all_of(expanded.begin() + ptrdiff_t(header) + kExpandableImageSize, expanded.end(),
                                [](uint8_t b) { return b == 0xFF; }));
        LoadResult result;
        const auto after = Load(expanded, &result);
        EXPECT_TRUE(result.warnings.empty());
        EXPECT_EQ(after->Rom()->HasCopierHeader(), copierHeader);
        ExpectSameReading(*before, *after);
        // The new half is free space of its own kind, and only once declared so.
        EXPECT_TRUE(MapImageSpace(*after).free.empty());
        const ImageSpace space = MapImageSpace(*after, {{}, {}, kExpandableImageSize});
        EXPECT_EQ(FreeBytesOf(space, FreeKind::Expanded), kExpandedImageSize - kExpandableImageSize);
    }
}

// Pointers in the mirror form (bank bit 6 set) read as the lower banks in the 2 MiB image; Expand clears
// the bit, so the 4 MiB image reads them there too.
TEST(ImageExpand, PointersInTheMirrorBanksStillReadTheSameBytes) {
    std::string error;
    std::vector<uint8_t> bytes = WriteRomImage(SmallContent(), false, &error);
    ASSERT_FALSE(bytes.empty()) << error;
    const auto plain = Load(bytes);
    const TsnesROM& rom = *plain->Rom();
    const std::vector<int32_t> banks = ReadPointerBankBytes(rom);
    ASSERT_EQ(banks.size(), size_t(223 + 2 + 143 + 1 + 1));
    for (const int32_t at : banks)
        bytes[size_t(at)] |= kLoRomUpperBankBit;
    const auto mirrored = Load(bytes);
    ExpectSameReading(*plain, *mirrored);

    const std::vector<uint8_t> expanded = ExpandImage(*mirrored->Rom(), error);
    ASSERT_FALSE(expanded.empty()) << error;
    for (const int32_t at : banks)
        EXPECT_EQ(expanded[size_t(at)] & kLoRomUpperBankBit, 0) << std::hex << at;
    ExpectSameReading(*plain, *Load(expanded));

    // Without the rewrite, the 4 MiB image would read those pointers in the new half.
    std::vector<uint8_t> unrewritten = bytes;
    unrewritten.resize(size_t(kExpandedImageSize), 0xFF);
    const auto wrong = Load(unrewritten);
    EXPECT_NE(wrong->rooms[size_t(kSmallRoom)].places.objectData,
              plain->rooms[size_t(kSmallRoom)].places.objectData);
}

TEST(ImageExpand, OnlyA2MiBImageIsExpanded) {
    struct Case {
        int32_t size;
        const char* error;
    };
    const Case cases[] = {
        {0x400000, "the image is 4 MiB already: only a 2 MiB image can be expanded"},
        {0x180000, "the image is 1572864 bytes: only a 2 MiB image can be expanded"},
        {0x300000, "the image is 3 MiB: only a 2 MiB image can be expanded"},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes(size_t(c.size), 0);
        bytes[0] = 0x78;
        const TsnesROM rom(bytes, "other.sfc");
        std::string error;
        EXPECT_TRUE(ExpandImage(rom, error).empty());
        EXPECT_EQ(error, c.error);
    }
}

} // namespace korvu
