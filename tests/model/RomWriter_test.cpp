// The image writer: writer -> loaders -> the values put in, for every table, with and without a copier
// header; the fixed landmarks at their literal offsets; the contents the format cannot hold; and the
// image buffer and pointer conversion the writer is built on.
#include "TestImages.h"

#include "gamedata/RomImageBuffer.h"
#include "gamedata/RomWriter.h"
#include "rom/Decompress.h"
#include "rom/LoRom.h"
#include "rom/SnesColour.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

namespace korvu {
namespace {

// A small deterministic generator, so the busy content is the same on every run.
class Sequence {
public:
    explicit Sequence(uint32_t seed) : state(seed) {}
    uint32_t Next() {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    }
    int32_t Below(int32_t limit) { return int32_t(Next() % uint32_t(limit)); }

private:
    uint32_t state;
};

// The tile whose 24 planar bytes count up from `first`, which only the increment command packs well.
std::array<uint8_t, 64> CountingTile(uint8_t first) {
    std::array<uint8_t, 24> planar{};
    for (size_t i = 0; i < planar.size(); ++i)
        planar[i] = uint8_t(first + i);
    std::array<uint8_t, 64> pixels{};
    for (size_t y = 0; y < 8; ++y)
        for (size_t x = 0; x < 8; ++x)
            pixels[y * 8 + x] =
                uint8_t((planar[2 * y] >> (7 - x) & 1) | (planar[2 * y + 1] >> (7 - x) & 1) << 1 |
                        (planar[16 + y] >> (7 - x) & 1) << 2);
    return pixels;
}

// Every table as full as a real image has it, with values that exercise every encoding: sheets of
// noise, runs, steps and repeats (every kind of compressed command), a 16x16 table of exactly 1311 tiles
// (no end marker), long object, door and sprite lists with positions up to the largest, all 143 rooms on
// the pits-hurt list, and different door graphics throughout.
RomContent BusyContent() {
    Sequence random(12345);
    RomContent content = RomContent::Empty();
    auto fillSheet = [&](RomContent::Sheet& sheet) {
        for (size_t t = 0; t < sheet.size(); ++t) {
            for (size_t p = 0; p < 64; ++p) {
                switch (t % 4) {
                case 0:
                    sheet[t][p] = uint8_t(random.Below(8));
                    break;
                case 1:
                    sheet[t][p] = uint8_t(t % 8);
                    break;
                case 2:
                    sheet[t][p] = uint8_t((p + t) % 8);
                    break;
                default:
                    sheet[t][p] = sheet[t - 3][p];
                    break;
                }
            }
            if (t % 8 == 5)
                sheet[t] = CountingTile(uint8_t(random.Next()));
        }
    };
    for (auto& sheet : content.sheets)
        fillSheet(sheet);
    fillSheet(content.sheet92);
    content.tiles16.resize(1311);
    for (auto& tile : content.tiles16)
        for (auto& word : tile)
            word = uint16_t(random.Next());
    content.tiles16[7] = {0x1D64, 0x30C1, 0, 0}; // one byte off the marker
    for (auto& definition : content.tiles32)
        for (auto& tile : definition)
            tile = uint16_t(random.Below(1311));
    for (auto& set : content.entranceBlocksets)
        for (auto& sheet : set)
            sheet = uint8_t(random.Below(44));
    for (auto& set : content.roomBlocksets)
        for (auto& sheet : set)
            sheet = uint8_t(random.Below(44));
    for (auto& palette : content.dungeonPalettes)
        for (auto& row : palette)
            for (auto& colour : row)
                colour = uint16_t(random.Next());
    for (auto& set : content.paletteSets) {
        for (auto& byte : set)
            byte = uint8_t(random.Next());
        set[0] %= 42; // byte 0 >> 1 selects one of the 21 dungeon palettes
    }
    for (RoomContent& room : content.rooms) {
        for (auto& cell : room.bg1Layout)
            cell = uint16_t(random.Below(4096));
        for (auto& cell : room.bg2Layout)
            cell = uint16_t(random.Below(4096));
        for (auto& byte : room.header)
            byte = uint8_t(random.Next());
        room.header[2] %= 32; // a room blockset that exists
        room.objectByte0 = uint8_t(random.Next());
        for (auto* list : {&room.objects1, &room.objects2, &room.objects3}) {
            // The one position each list cannot hold: its end bytes FF FF (lists 1, 2) or F0 FF (list 3).
            const int32_t endPosition = list == &room.objects3 ? 33120 : 33150;
            for (int32_t n = random.Below(40); n > 0; --n) {
                int32_t position = 2 * random.Below(16576); // even, 0-33150
                if (position == endPosition)
                    position -= 2;
                list->insert(list->end(), {position, random.Below(32768)});
            }
        }
        for (int32_t n = random.Below(9); n > 0; --n)
            room.doors.push_back(
                uint16_t(random.Below(0x200) | random.Below(96) << 9)); // types with graphics
        for (int32_t n = random.Below(13); n > 0; --n)
            room.sprites.push_back(
                {uint8_t(random.Next()), uint8_t(random.Next()), uint8_t(random.Below(255))});
        room.telepathicMessage = uint16_t(random.Next());
    }
    content.pitsHurtRooms.clear();
    for (uint16_t r = 143; r-- > 0;)
        content.pitsHurtRooms.push_back(r);
    for (int32_t d = 0; d < 4; ++d) {
        for (int32_t t = 0; t < 96; ++t) {
            std::array<uint16_t, 12> words{};
            for (auto& word : words)
                word = uint16_t(random.Next());
            SetDoorGraphic(content, d, t, words);
        }
    }
    return content;
}

std::vector<int32_t> Widened(const std::vector<uint16_t>& values) {
    return {values.begin(), values.end()};
}

// Compares everything the loaders filled with what the content put in.
void ExpectLoadedAsContent(const LoadedImage& loaded, const RomContent& content) {
    const GameData& rom = loaded.romData;
    ASSERT_TRUE(loaded.result.ok) << loaded.result.error;
    EXPECT_TRUE(loaded.result.warnings.empty()) << loaded.result.warnings.front();
    EXPECT_EQ(rom.Rom()->outOfRangeReads, 0u);

    ASSERT_EQ(rom.tiles8.size(), size_t(44 * 64));
    for (size_t n = 0; n < 44; ++n) {
        for (size_t t = 0; t < 64; ++t) {
            // Sheet 92's first 16 tiles stand in for sheet 15's.
            const auto& expected = n == 15 && t < 16 ? content.sheet92[t] : content.sheets[n][t];
            ASSERT_EQ(rom.tiles8[n * 64 + t].pixels, expected) << "sheet " << n << " tile " << t;
        }
    }

    ASSERT_EQ(rom.Tile16Count(), int32_t(content.tiles16.size()));
    ASSERT_EQ(rom.tiles16.size(), content.tiles16.size());
    for (size_t i = 0; i < content.tiles16.size(); ++i) {
        const auto& words = content.tiles16[i];
        ASSERT_EQ(rom.tiles16[i].tileWords, (std::array<int32_t, 4>{words[0], words[1], words[2], words[3]}))
            << "16x16 tile " << i;
    }

    std::set<int32_t> named;
    for (const RoomContent& room : content.rooms) {
        named.insert(room.bg1Layout.begin(), room.bg1Layout.end());
        named.insert(room.bg2Layout.begin(), room.bg2Layout.end());
    }
    ASSERT_EQ(rom.tiles32.size(), size_t(4096));
    for (size_t i = 0; i < 4096; ++i) {
        const auto& tiles = content.tiles32[i];
        ASSERT_EQ(rom.tiles32[i].subTiles, (std::array<int32_t, 4>{tiles[0], tiles[1], tiles[2], tiles[3]}))
            << "definition " << i;
        ASSERT_EQ(rom.tiles32[i].inUse, named.count(int32_t(i)) == 1) << "definition " << i;
    }

    EXPECT_EQ(rom.entranceBlocksets, content.entranceBlocksets);
    EXPECT_EQ(rom.roomBlocksets, content.roomBlocksets);
    for (size_t i = 0; i < 21; ++i) {
        for (size_t r = 0; r < 6; ++r) {
            ASSERT_EQ(rom.dungeonPalettes[i][r][0], TransparentColour());
            for (size_t c = 1; c < 16; ++c)
                ASSERT_EQ(rom.dungeonPalettes[i][r][c],
                          Snes555ToColor32(content.dungeonPalettes[i][r][c - 1]))
                    << "palette " << i << " row " << r << " colour " << c;
        }
    }

    ASSERT_EQ(rom.rooms.size(), size_t(143));
    for (size_t r = 0; r < 143; ++r) {
        SCOPED_TRACE("room " + std::to_string(r));
        const Troom& room = rom.rooms[r];
        const RoomContent& in = content.rooms[r];
        EXPECT_TRUE(std::equal(room.bg1Layout.begin(), room.bg1Layout.end(), in.bg1Layout.begin()));
        EXPECT_TRUE(std::equal(room.bg2Layout.begin(), room.bg2Layout.end(), in.bg2Layout.begin()));
        EXPECT_TRUE(std::equal(in.header.begin(), in.header.end(), room.header.begin()));
        EXPECT_EQ(room.header[13], 0xFF);
        EXPECT_EQ(room.layoutNumber, in.objectByte0 >> 2);
        EXPECT_EQ(room.telepathicMessage, in.telepathicMessage);
        const auto& set = content.paletteSets[in.header[1]];
        EXPECT_EQ(room.paletteSet, (std::array<int32_t, 4>{set[0], set[1], set[2], set[3]}));
        EXPECT_EQ(room.objects1, in.objects1);
        EXPECT_EQ(room.objects2, in.objects2);
        EXPECT_EQ(room.objects3, in.objects3);
        EXPECT_EQ(room.doors, Widened(in.doors));
        EXPECT_EQ(room.sprites, in.sprites);
    }

    const std::set<uint16_t> hurt(content.pitsHurtRooms.begin(), content.pitsHurtRooms.end());
    for (size_t r = 0; r < 143; ++r)
        EXPECT_EQ(rom.pitsHurt[r], hurt.count(uint16_t(r)) == 1) << "room " << r;

    for (size_t d = 0; d < 4; ++d) {
        for (size_t t = 0; t < 96; ++t) {
            const auto& words = content.doorGfx[d][t];
            ASSERT_TRUE(std::equal(words.begin(), words.end(), rom.doorGfx[d][t].tileWords.begin()))
                << "door direction " << d << " type " << t;
        }
    }
}

struct RoundTripCase {
    const char* name;
    std::function<RomContent()> content;
    bool copierHeader;
};

void PrintTo(const RoundTripCase& c, std::ostream* os) {
    *os << c.name;
}

class RomWriterRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(RomWriterRoundTrip, LoadersReadBackEveryTableWithoutWarnings) {
    const RomContent content = GetParam().content();
    const auto loaded = LoadContent(content, GetParam().copierHeader);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->romData.Rom()->headerOffset, GetParam().copierHeader ? 512 : 0);
    ExpectLoadedAsContent(*loaded, content);
}

INSTANTIATE_TEST_SUITE_P(Contents, RomWriterRoundTrip,
                         ::testing::Values(RoundTripCase{"Empty", RomContent::Empty, false},
                                           RoundTripCase{"Small", SmallContent, false},
                                           RoundTripCase{"SmallWithCopierHeader", SmallContent, true},
                                           RoundTripCase{"Busy", BusyContent, false},
                                           RoundTripCase{"BusyWithCopierHeader", BusyContent, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Values the format holds but the loaders warn about are written as they are, so that tests of those
// warnings can build their images; the loaders then read them back unchanged.
TEST(RomWriterImage, WritesValuesTheLoadersOnlyWarnAbout) {
    RomContent content = SmallContent();
    content.rooms[7].doors = {0xFE00};      // door type 127, beyond the graphics
    content.rooms[8].header[2] = 40;        // room blockset 40 of 32
    content.rooms[9].bg1Layout[3] = 5000;   // a definition the table does not have
    content.tiles32[300] = {0, 1, 2, 1311}; // a 16x16 tile the table does not have...
    content.rooms[10].bg2Layout[0] = 300;   // ...in a definition a room names
    content.pitsHurtRooms = {200, 4};       // a room that does not exist
    content.entranceBlocksets[1][0] = 50;   // a sheet that is not loaded
    const auto loaded = LoadContent(content);
    ASSERT_NE(loaded, nullptr);
    ASSERT_TRUE(loaded->result.ok) << loaded->result.error;
    EXPECT_FALSE(loaded->result.warnings.empty());
    const GameData& rom = loaded->romData;
    EXPECT_EQ(rom.rooms[7].doors, std::vector<int32_t>{0xFE00});
    EXPECT_EQ(rom.rooms[8].header[2], 40);
    EXPECT_EQ(rom.rooms[9].bg1Layout[3], 5000);
    EXPECT_EQ(rom.tiles32[300].subTiles[3], 1311);
    EXPECT_TRUE(rom.pitsHurt[4]);
    EXPECT_EQ(rom.entranceBlocksets[1][0], 50);
}

TEST(RomWriterImage, HasTheSizeAndFirstBytesThatDecideTheCopierHeader) {
    std::string error;
    const auto plain = WriteRomImage(SmallContent(), false, &error);
    ASSERT_EQ(plain.size(), size_t(kDemoImageSize)) << error;
    EXPECT_TRUE(error.empty());
    EXPECT_EQ(plain[0], 0x78);

    const auto headed = WriteRomImage(SmallContent(), true);
    ASSERT_EQ(headed.size(), size_t(kDemoImageSize + 512));
    EXPECT_TRUE(std::all_of(headed.begin(), headed.begin() + 512, [](uint8_t b) { return b == 0; }));
    // Also shows that the same content gives the same bytes.
    EXPECT_TRUE(std::equal(plain.begin(), plain.end(), headed.begin() + 512));
}

// The landmarks of the format at their literal offsets, read through the image as the game would.
TEST(RomWriterImage, PutsEveryFixedTableAtItsOffset) {
    const std::unique_ptr<TsnesROM> image = ImageFrom(SmallContent(), true);
    ASSERT_NE(image, nullptr);
    const TsnesROM& rom = *image;
    auto word = [&](int32_t at) { return rom.ReadWord(at); };
    auto pointer = [&](int32_t at) {
        return LoRomToPc(rom.ReadByte(at), rom.ReadByte(at + 1), rom.ReadByte(at + 2));
    };

    // 16x16 table: twenty tiles, then the end marker at the 21st entry.
    EXPECT_EQ(word(0x60000 + 8 + 6), 0xDEF0);
    EXPECT_EQ(std::vector<uint8_t>({rom.ReadByte(0x600A0), rom.ReadByte(0x600A1), rom.ReadByte(0x600A2),
                                    rom.ReadByte(0x600A3)}),
              std::vector<uint8_t>({0x64, 0x1D, 0xC2, 0x30}));
    // 32x32 table and room 142's layout, BG2 before BG1.
    EXPECT_EQ(word(0x150000 + 8 * 4095 + 2), 0x8000);
    EXPECT_EQ(word(0x158000 + 142 * 0x400), 255);
    EXPECT_EQ(word(0x158000 + 142 * 0x400 + 512 + 2 * 255), 255);
    // Blocksets.
    EXPECT_EQ(rom.ReadByte(0x710F3 + 8 * 2 + 3), SmallContent().entranceBlocksets[2][3]);
    EXPECT_EQ(rom.ReadByte(0x70E17 + 4 * 3 + 1), SmallContent().roomBlocksets[3][1]);
    // Palette 20, row 5, colour 15 through the pointer table in bank 0x9B.
    const int32_t palette = 0xD0000 + ((0xCEA6 + word(0xDE455 + 2 * 20)) & 0xFFFF);
    EXPECT_EQ(word(palette + 178), SmallContent().dungeonPalettes[20][5][14]);
    // Telepathic table behind the 0xBF at the start of the search.
    EXPECT_EQ(rom.ReadByte(0x3B4FA), 0xBF);
    EXPECT_EQ(word(pointer(0x3B4FB) + 2 * 142), 1142);
    // Pits-hurt list: C = 4 for three rooms.
    EXPECT_EQ(word(0x394EC), 4);
    EXPECT_EQ(word(pointer(0x394F1) + 2), 142);
    // Room 5's header through 0xB680 (16-bit addresses in bank 0x9F) and its palette set through 0xB6C9.
    const int32_t header =
        LoRomToPc(rom.ReadByte(pointer(0xB680) + 10), rom.ReadByte(pointer(0xB680) + 11), 0x9F);
    EXPECT_EQ(rom.ReadByte(header + 12), 22);
    EXPECT_EQ(rom.ReadByte(pointer(0xB6C9) + 4 * 11 + 2), 255 - 11);
    // Room 5's object data: layout byte, then the first entry 10 02 20 00 (P 288, T 16).
    const int32_t objects = pointer(0xF8021 + 3 * 5);
    EXPECT_EQ(
        std::vector<uint8_t>({rom.ReadByte(objects), rom.ReadByte(objects + 1), rom.ReadByte(objects + 2),
                              rom.ReadByte(objects + 3), rom.ReadByte(objects + 4)}),
        std::vector<uint8_t>({0x1F, 0x10, 0x02, 0x20, 0x00}));
    // Room 5's sprites in bank 0x89: one skipped byte, then row, column, number.
    const int32_t sprites = LoRomToPc(rom.ReadByte(0x4DC18 + 10), rom.ReadByte(0x4DC18 + 11), 0x89);
    EXPECT_EQ(rom.ReadByte(sprites + 1), 5);
    EXPECT_EQ(rom.ReadByte(sprites + 3), 0x41);
    // Door graphic of direction 0 type 0: entry e at 0x4F39, words at e + 0x1CE5.
    EXPECT_EQ(word(word(0x4F39) + 0x1CE5 + 2 * 11), 12);
    // Sheet 1 through the three pointer tables: tile 0's row 0 is all 1 (plane 0 set), row 1 all 2.
    const int32_t sheet =
        LoRomToPc(rom.ReadByte(0x701BE + 1), rom.ReadByte(0x700DF + 1), rom.ReadByte(0x70000 + 1));
    std::array<uint8_t, kDecompressCapacity> out{};
    const DecompressResult result = Decompress(rom, sheet, out);
    EXPECT_TRUE(result.terminated);
    EXPECT_EQ(result.produced, 1536);
    EXPECT_EQ(out[0], 0xFF);
    EXPECT_EQ(out[1], 0x00);
    EXPECT_EQ(out[3], 0xFF);
    EXPECT_EQ(out[16], 0x00);
}

// The writer places what sits behind pointers at standard LoROM addresses, in the banks the pointers
// imply, and the landmark bytes of the search and the pointer-less tables stay where they are.
TEST(RomWriterImage, PointsIntoTheBanksThePointersImply) {
    const auto image = ImageFrom(BusyContent());
    ASSERT_NE(image, nullptr);
    const TsnesROM& rom = *image;
    for (int32_t r = 0; r < 143; ++r) {
        EXPECT_GE(rom.ReadByte(0x4DC18 + 2 * r + 1), 0x80) << "sprite pointer of room " << r;
        const int32_t headerTable =
            LoRomToPc(rom.ReadByte(0xB680), rom.ReadByte(0xB681), rom.ReadByte(0xB682));
        EXPECT_GE(rom.ReadByte(headerTable + 2 * r + 1), 0x80) << "header pointer of room " << r;
    }
    for (int32_t i = 0; i < 21; ++i) {
        const int32_t address = (0xCEA6 + rom.ReadWord(0xDE455 + 2 * i)) & 0xFFFF;
        EXPECT_GE(address, 0x8000) << "palette " << i;
        EXPECT_LE(address + 180, 0x10000) << "palette " << i;
    }
    for (int32_t n = 0; n < 223; ++n)
        EXPECT_GE(rom.ReadByte(0x700DF + n), 0x80) << "sheet " << n;

    // Each room's object data (more than one bank's worth in all) stays inside one 32 KiB bank.
    const RomContent content = BusyContent();
    std::set<int32_t> banks;
    for (int32_t r = 0; r < 143; ++r) {
        const RoomContent& room = content.rooms[size_t(r)];
        const size_t size = 1 + 2 * (room.objects1.size() + room.objects2.size() + room.objects3.size()) + 6 +
                            2 * room.doors.size() + 2;
        const int32_t start = LoRomToPc(rom.ReadByte(0xF8021 + 3 * r), rom.ReadByte(0xF8022 + 3 * r),
                                        rom.ReadByte(0xF8023 + 3 * r));
        EXPECT_EQ(start / 0x8000, (start + int32_t(size) - 1) / 0x8000) << "room " << r;
        banks.insert(start / 0x8000);
    }
    EXPECT_GT(banks.size(), 1u);
}

struct RefusalCase {
    const char* name;
    std::function<void(RomContent&)> change;
    const char* message; // a part of the error
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.name;
}

class RomWriterRefuses : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(RomWriterRefuses, ContentTheFormatCannotHold) {
    RomContent content = SmallContent();
    GetParam().change(content);
    std::string error;
    EXPECT_TRUE(WriteRomImage(content, false, &error).empty());
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
    EXPECT_TRUE(WriteRomImage(content, true).empty());
}

RoomContent& Room5(RomContent& content) {
    return content.rooms[5];
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RomWriterRefuses,
    ::testing::Values(
        RefusalCase{"PixelAbove7", [](RomContent& c) { c.sheets[3][5][10] = 8; },
                    "sheet 3, tile 5, pixel 10: value 8 is not 0-7"},
        RefusalCase{"Sheet92PixelAbove7", [](RomContent& c) { c.sheet92[0][0] = 255; }, "sheet 92, tile 0"},
        RefusalCase{"MissingSheet", [](RomContent& c) { c.sheets.pop_back(); }, "43 graphics sheets"},
        RefusalCase{"Over1311Tiles16", [](RomContent& c) { c.tiles16.resize(1312); }, "1312 16x16 tiles"},
        RefusalCase{"Tile16IsTheEndMarker",
                    [](RomContent& c) {
                        c.tiles16[2] = {0x1D64, 0x30C2, 1, 2};
                    },
                    "16x16 tile 2 begins with the table's end marker"},
        RefusalCase{"MissingDefinition", [](RomContent& c) { c.tiles32.pop_back(); },
                    "4095 32x32 definitions"},
        RefusalCase{"Over256PaletteSets", [](RomContent& c) { c.paletteSets.resize(257); },
                    "257 palette sets"},
        RefusalCase{"HeaderNamesAMissingPaletteSet", [](RomContent& c) { c.paletteSets.resize(11); },
                    "room 5: header byte 1 (11) names no palette set"},
        RefusalCase{"MissingRoom", [](RomContent& c) { c.rooms.pop_back(); }, "142 rooms"},
        RefusalCase{"OddPosition", [](RomContent& c) { Room5(c).objects2[0] = 7; },
                    "room 5: object list 2, entry 0: position 7 is odd"},
        RefusalCase{"NegativePosition", [](RomContent& c) { Room5(c).objects1[2] = -2; },
                    "object list 1, entry 1: position -2 is outside"},
        RefusalCase{"PositionAboveTheLargest", [](RomContent& c) { Room5(c).objects3[2] = 33152; },
                    "position 33152 is outside 0-33150"},
        RefusalCase{"FirstListEndAsPosition", [](RomContent& c) { Room5(c).objects1[0] = 33150; },
                    "object list 1, entry 0: position 33150 would be read as the end of the list"},
        RefusalCase{"SecondListEndAsPosition",
                    [](RomContent& c) {
                        Room5(c).objects2.insert(Room5(c).objects2.end(), {33150, 0});
                    },
                    "object list 2, entry 2: position 33150 would be read"},
        RefusalCase{"ThirdListEndAsPosition", [](RomContent& c) { Room5(c).objects3[0] = 33120; },
                    "object list 3, entry 0: position 33120 would be read as the end of the list"},
        RefusalCase{"TypeTooLarge", [](RomContent& c) { Room5(c).objects1[1] = 32768; },
                    "type 32768 is outside 0-32767"},
        RefusalCase{"NegativeType", [](RomContent& c) { Room5(c).objects3[3] = -1; }, "type -1 is outside"},
        RefusalCase{"UnpairedObjectValue", [](RomContent& c) { Room5(c).objects1.push_back(2); },
                    "object list 1 holds 7 values, not P, T pairs"},
        RefusalCase{"DoorListEndAsDoor", [](RomContent& c) { Room5(c).doors[1] = 0xFFFF; },
                    "room 5: door 1: 0xFFFF would be read as the end of the list"},
        RefusalCase{"SpriteListEndAsRow", [](RomContent& c) { Room5(c).sprites[0].row = 0xFF; },
                    "room 5: sprite 0: row byte 0xFF"},
        RefusalCase{"EmptyPitsHurtList", [](RomContent& c) { c.pitsHurtRooms.clear(); },
                    "the pits-hurt list is empty"},
        RefusalCase{"OverlappingDoorEntriesDiffer", [](RomContent& c) { c.doorGfx[1][0][3] ^= 1; },
                    "door graphics of direction 0 type 52 and direction 1 type 0 differ but share the "
                    "door-table entry at 0x4FA1"},
        RefusalCase{"LastOverlapDiffers", [](RomContent& c) { c.doorGfx[3][47][0] = 9; },
                    "direction 2 type 95 and direction 3 type 47"},
        RefusalCase{"TooMuchSpriteData",
                    [](RomContent& c) {
                        Room5(c).sprites.assign(8000, SpriteEntry{1, 2, 3});
                    },
                    "too much sprite data"},
        RefusalCase{"ObjectDataBeyondOneBank", [](RomContent& c) { Room5(c).objects2.assign(2 * 8192, 4); },
                    "room 5: object and door data of 32803 bytes do not fit in one bank (32768 bytes)"},
        RefusalCase{"TooMuchObjectData",
                    [](RomContent& c) {
                        for (RoomContent& room : c.rooms)
                            room.objects1.assign(2 * 600, 2);
                    },
                    "too much object and door data"}),
    [](const auto& info) { return std::string(info.param.name); });

struct AddressCase {
    int32_t offset;
    LoRomAddress address;
};

class PcToLoRomTest : public ::testing::TestWithParam<AddressCase> {};

TEST_P(PcToLoRomTest, GivesTheStandardAddressThatLoRomToPcReverses) {
    const auto [offset, expected] = GetParam();
    const LoRomAddress address = PcToLoRom(offset);
    EXPECT_EQ(address.low, expected.low);
    EXPECT_EQ(address.high, expected.high);
    EXPECT_EQ(address.bank, expected.bank);
    EXPECT_EQ(LoRomToPc(address.low, address.high, address.bank), offset);
}

INSTANTIATE_TEST_SUITE_P(
    Offsets, PcToLoRomTest,
    ::testing::Values(AddressCase{0, {0x00, 0x80, 0x00}}, AddressCase{0x7FFF, {0xFF, 0xFF, 0x00}},
                      AddressCase{0x8000, {0x00, 0x80, 0x01}}, AddressCase{0xDE455, {0x55, 0xE4, 0x1B}},
                      AddressCase{0xF8021, {0x21, 0x80, 0x1F}}, AddressCase{0x1FFFFF, {0xFF, 0xFF, 0x3F}}));

TEST(RomImageBuffer, ReportsOverlapsAndWritesOutsideInsteadOfHidingThem) {
    RomImageBuffer overlapping(16);
    overlapping.Word(4, 0x1234);
    EXPECT_TRUE(overlapping.Fault().empty());
    overlapping.Byte(5, 0x56);
    EXPECT_EQ(overlapping.Fault(), "two tables overlap at 0x5");

    RomImageBuffer outside(16);
    outside.Word(15, 0xABCD);
    EXPECT_EQ(outside.Fault(), "write at 0x10 lies outside the image");
    EXPECT_EQ(outside.Take()[15], 0xCD);

    RomImageBuffer unmapped(16);
    unmapped.LoRomPointer(0, 0x200000);
    EXPECT_EQ(unmapped.Fault(), "pointer target 0x200000 has no LoROM address");
}

TEST(RomRegion, PlacesFrontToBackAndRefusesWhatDoesNotFit) {
    RomRegion region("test data", 0x100, 0x110);
    EXPECT_EQ(region.Take(10), 0x100);
    EXPECT_EQ(region.Take(6), 0x10A);
    EXPECT_EQ(region.Take(0), 0x110);
    EXPECT_TRUE(region.Overflow().empty());
    EXPECT_EQ(region.Take(1), std::nullopt);
    EXPECT_EQ(region.Overflow(), "too much test data for its 16 bytes at 0x100-0x10F");
}

} // namespace
} // namespace korvu
