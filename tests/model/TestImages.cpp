/*
 * Builds a RomContent by formula and turns contents into images and loaded containers for other
 * tests. A content goes through WriteRomImage to bytes, TsnesROM::FromBytes opens those bytes, and
 * LoadContent hands the opened image to a GameData. A content that can't be written or opened is
 * reported as a test failure and comes back as null, so callers have to check the pointer before
 * using it.
 */
#include "TestImages.h"

#include <gtest/gtest.h>

#include <utility>

namespace korvu {

RomContent SmallContent() {
    RomContent content = RomContent::Empty();
    // p / 8 is the pixel row, so each row of a tile has a single colour: sheet 1, tile 2, pixel 20
    // gives (1 + 2 + 2) % 8 = 5.
    for (size_t n = 0; n < content.sheets.size(); ++n)
        for (size_t t = 0; t < 64; ++t)
            for (size_t p = 0; p < 64; ++p)
                content.sheets[n][t][p] = uint8_t((n + t + p / 8) % 8);
    for (size_t t = 0; t < 64; ++t)
        for (size_t p = 0; p < 64; ++p)
            content.sheet92[t][p] = p % 2 == 0 ? 6 : 1;

    content.tiles16 = {{0x0001, 0x0402, 0x4803, 0xC085}, {0x1234, 0x5678, 0x9ABC, 0xDEF0},
                       {0xFFFF, 0x0000, 0xFFFF, 0x0000}, {0x1D64, 0x0000, 0xC230, 0x0000},
                       {0x0000, 0x1D64, 0x30C2, 0x0000}, {0x2A3F, 0x2A7F, 0x2ABF, 0x2AFF}};
    // Fills up from the first index not written by hand; tile 6 becomes {6, 0x0406, 0x4006,
    // 0x8006}.
    for (uint16_t i = uint16_t(content.tiles16.size()); i < kSmallTile16Count; ++i)
        content.tiles16.push_back({i, uint16_t(i | 0x0400), uint16_t(i | 0x4000), uint16_t(i | 0x8000)});
    // The highest tile named is 15 + 3 = 18, which is still inside the table of kSmallTile16Count
    // tiles.
    for (size_t d = 0; d < 16; ++d)
        content.tiles32[d] = {uint16_t(d), uint16_t(d + 1), uint16_t(d + 2), uint16_t(d + 3)};
    content.tiles32[4095] = {0xFFFF, 0x8000, 0x00FF, 0x1310}; // named by no room

    // The remainder keeps every value among sheets 0 to 43: entrance 5, slot 4 gives 44 % 44 = 0.
    for (size_t e = 0; e < 32; ++e)
        for (size_t s = 0; s < 8; ++s)
            content.entranceBlocksets[e][s] = uint8_t((e * 8 + s) % 44);
    for (size_t r = 0; r < 32; ++r)
        for (size_t k = 0; k < 4; ++k)
            content.roomBlocksets[r][k] = uint8_t(r % 2 == 0 ? 0 : (r + k) % 44);
    // i * 90 + r * 15 + c numbers the colours 0 to 1889 without gaps, and multiplying by an odd
    // number keeps them distinct in 16 bits. Palette 1, row 0, colour 0 gives 90 * 0x2F1 = 67770,
    // stored as 2234.
    for (size_t i = 0; i < 21; ++i)
        for (size_t r = 0; r < 6; ++r)
            for (size_t c = 0; c < 15; ++c)
                content.dungeonPalettes[i][r][c] = uint16_t(((i * 90 + r * 15 + c) * 0x2F1) & 0xFFFF);
    for (size_t k = 0; k < content.paletteSets.size(); ++k)
        content.paletteSets[k] = {uint8_t(k * 2), uint8_t(k + 1), uint8_t(255 - k), uint8_t(k ^ 0x5A)};

    for (size_t r = 0; r < content.rooms.size(); ++r)
        content.rooms[r].telepathicMessage = uint16_t(1000 + r);
    RoomContent& room = content.rooms[size_t(kSmallRoom)];
    for (size_t b = 0; b < room.header.size(); ++b)
        room.header[b] = uint8_t(10 + b);
    room.objectByte0 = 0x1F; // layout number 7, the low two bits dropped
    room.objects1 = {288, 16, 33120, 0, 0, 32767};
    room.objects2 = {32766, 1, 32768, 2};
    room.objects3 = {33150, 3, 2, 4};
    room.doors = {0x0421, 0x0000, 0xBFFE}; // the last one has door type 95, the highest with graphics
    room.sprites = {{0x41, 3, 5}, {0xFF, 0xFF, 0xFE}};
    RoomContent& layoutRoom = content.rooms[size_t(kSmallLayoutRoom)];
    for (size_t c = 0; c < layoutRoom.bg1Layout.size(); ++c) {
        layoutRoom.bg1Layout[c] = uint16_t(c);
        layoutRoom.bg2Layout[c] = uint16_t(255 - c);
    }
    content.pitsHurtRooms = {3, 142, 7};

    // Goes through the helper because a door table entry can be shared; setting one pair alone
    // would leave the pairs that share it with different words.
    SetDoorGraphic(content, 0, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    SetDoorGraphic(content, 3, 95, {0xFFFF, 0xC085, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x8001});
    SetDoorGraphic(content, 0, 52,
                   {0x100, 0x200, 0x300, 0x400, 0x500, 0x600, 0x700, 0x800, 0x900, 0xA00, 0xB00, 0xC00});
    return content;
}

void SetDoorGraphic(RomContent& content, int32_t direction, int32_t type,
                    const std::array<uint16_t, 12>& words) {
    // Several pairs can have the same offset, so all 4 * 96 of them are compared with it and each
    // match gets the words.
    const int32_t entry = DoorEntryOffset(direction, type);
    for (int32_t d = 0; d < 4; ++d)
        for (int32_t t = 0; t < 96; ++t)
            if (DoorEntryOffset(d, t) == entry)
                content.doorGfx[size_t(d)][size_t(t)] = words;
}

std::unique_ptr<TsnesROM> ImageFrom(const RomContent& content, bool copierHeader,
                                    const std::string& fileName) {
    std::string error;
    std::vector<uint8_t> bytes = WriteRomImage(content, copierHeader, &error);
    // An empty result is the writer's sign of refusal. ADD_FAILURE is used because the fatal
    // ASSERT macros can't be used in a function that returns a value.
    if (bytes.empty()) {
        ADD_FAILURE() << "the image writer refused the content: " << error;
        return nullptr;
    }
    std::unique_ptr<TsnesROM> image = TsnesROM::FromBytes(std::move(bytes), fileName, error);
    if (!image)
        ADD_FAILURE() << "the written image does not open: " << error;
    return image;
}

std::unique_ptr<LoadedImage> LoadContent(const RomContent& content, bool copierHeader) {
    std::unique_ptr<TsnesROM> image = ImageFrom(content, copierHeader);
    if (!image)
        return nullptr;
    auto loaded = std::make_unique<LoadedImage>();
    // The outcome is stored without being judged, so a test can also examine a load that failed or
    // gave warnings.
    loaded->result = loaded->romData.LoadImage(std::move(image));
    return loaded;
}

} // namespace korvu
