/*
 * Supplies the korvu-cli tests with images and with in-process sessions to compare against. The
 * content builders fill a RomContent, Write turns it into bytes, and a test either puts those in a
 * file or hands them to OpenSession. Failures in Write and OpenSession are recorded with EXPECT,
 * so the calling test is marked failed but carries on with what it got.
 */
#include "CliImages.h"

#include "demo/DemoRom.h"

#include <gtest/gtest.h>

namespace korvu::clitest {

const std::vector<uint8_t>& DemoImage() {
    static const std::vector<uint8_t> image = MakeDemoImage(false);
    return image;
}

RomContent KnownContent() {
    RomContent content = RomContent::Empty();
    content.tiles16.assign(12, {0, 0, 0, 0});
    // The last definition names tiles 7 to 10, within the 12 tiles assigned above.
    for (size_t d = 0; d < 8; ++d)
        content.tiles32[d] = {uint16_t(d), uint16_t(d + 1), uint16_t(d + 2), uint16_t(d + 3)};
    RoomContent& room = content.rooms[kKnownRoom];
    for (size_t c = 0; c < room.bg1Layout.size(); ++c) {
        room.bg1Layout[c] = uint16_t(c % 8);
        room.bg2Layout[c] = uint16_t(7 - c % 8);
    }
    room.header = {1, 2, 3, 4, 5, 51, 70, 8, 9, 10, 11, 12, 13};
    room.objectByte0 = 0x1F; // layout number 7
    // Position and type pairs: 288 is 2 x 128 + 32, which info decodes as x 128, y 16.
    room.objects1 = {288, 16, 2, 23};
    room.objects3 = {130, 1};
    room.doors = {0x0421, 0x2E12};
    // Only the low five bits place a sprite: 0x3F is column 31 and 0x20 is row 0.
    room.sprites = {{0x41, 3, 5}, {0xE4, 0x3F, 0x20}};
    room.telepathicMessage = 4321;
    content.paletteSets[2] = {6, 1, 2, 3};
    content.pitsHurtRooms = {3, kKnownRoom};
    return content;
}

RomContent FullContent() {
    RomContent content = RomContent::Empty();
    content.tiles16.assign(10, {0, 0, 0, 0});
    // The definition number in base 8, lowest digit first: 83 gives {3, 2, 1, 0}. Tiles 8 and 9
    // are in no definition.
    for (size_t d = 0; d < content.tiles32.size(); ++d)
        content.tiles32[d] = {uint16_t(d % 8), uint16_t(d / 8 % 8), uint16_t(d / 64 % 8), uint16_t(d / 512)};
    for (size_t r = 0; r < content.rooms.size(); ++r) {
        for (size_t c = 0; c < kRoomCells; ++c) {
            // Numbering runs on from BG1 to BG2 to the next room, wrapping at 4096.
            content.rooms[r].bg1Layout[c] = uint16_t((r * 2 * kRoomCells + c) % 4096);
            content.rooms[r].bg2Layout[c] = uint16_t((r * 2 * kRoomCells + kRoomCells + c) % 4096);
        }
    }
    return content;
}

std::vector<uint8_t> Write(const RomContent& content, bool copierHeader) {
    std::string error;
    std::vector<uint8_t> bytes = WriteRomImage(content, copierHeader, &error);
    EXPECT_FALSE(bytes.empty()) << error;
    return bytes;
}

std::shared_ptr<DocumentView> OpenSession(const std::vector<uint8_t>& bytes, const std::string& fileName) {
    // The view refers to the document, so document must be declared first: it is built before the
    // view and destroyed after it.
    struct Opened {
        ImageDocument document;
        DocumentView view{document};
    };
    auto opened = std::make_shared<Opened>();
    const LoadResult loaded = opened->view.OpenImage(std::make_unique<TsnesROM>(bytes, fileName));
    EXPECT_TRUE(loaded.ok) << loaded.error;
    return std::shared_ptr<DocumentView>(opened, &opened->view); // the view, keeping its document
}

QImage ReadPng(const QString& path) {
    QImage image;
    image.load(path, "PNG");
    return image;
}

} // namespace korvu::clitest
