// Writes seed corpora for the fuzz targets into DIR/decompress, DIR/load_file and DIR/patched_demo:
// compressed blocks (the demo image's sheets and the compressor's output for each kind of run), whole
// images (the demo image and small images from the image writer, with and without copier header, whole
// and cut short), and patches that hit the pointers, counts and end markers of the demo image's tables.
#include "FuzzTargets.h"

#include "gamedata/RomWriter.h"
#include "rom/Compressor.h"
#include "rom/Decompress.h"
#include "rom/LoRom.h"
#include "rom/RomOffsets.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace korvu;

constexpr int32_t kSheetSeedStep = 7;          // every 7th demo sheet is a seed (7 of the 44)
constexpr size_t kTinyFileSize = 64;           // a file far too short to be an image
constexpr int32_t kLargestTileNumber = 0xFFFF; // 16x16 tile numbers are stored in 16 bits

void WriteSeed(const fs::path& dir, const std::string& name, const std::vector<uint8_t>& bytes) {
    fs::create_directories(dir);
    std::ofstream out(dir / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::vector<uint8_t> Prefix(const std::vector<uint8_t>& bytes, size_t size) {
    return {bytes.begin(), bytes.begin() + std::ptrdiff_t(std::min(size, bytes.size()))};
}

// A patch of the patched-demo target: ROM offset (24 bits, little-endian) and value.
void AddPatch(std::vector<uint8_t>& patches, int32_t offset, uint8_t value) {
    patches.push_back(uint8_t(offset));
    patches.push_back(uint8_t(offset >> 8));
    patches.push_back(uint8_t(offset >> 16));
    patches.push_back(value);
}

// A small content from the image writer with the extremes its formats hold: objects at the largest
// positions in every list, door types past the graphics, sprites at the edges, definitions naming 16x16
// tiles the table lacks, a blockset past the table.
RomContent WriterFixture() {
    RomContent content = RomContent::Empty();
    content.tiles16.assign(3, {0x0001, 0x4402, 0x8803, 0xFFFF});
    content.tiles32[1] = {0, 1, 2, uint16_t(kLargestTileNumber)};
    RoomContent& room = content.rooms[5];
    room.header = {0x0B, 0x01, 0x40, 0x3F, 0x13, 0x05, 0x40, 0, 0, 1, 2, 3, 4};
    room.objectByte0 = 0x1F;
    room.objects1 = {288, 16, 33120, 0, 0, 32767};
    room.objects2 = {32766, 1, 32768, 2};
    room.objects3 = {33150, 3, 2, 4};
    room.doors = {0x0421, 0x0000, 0xBFFE, 0x7F0B, 0x0917};
    room.sprites = {{0x41, 3, 5}, {0xFF, 0xFF, 0xFE}};
    room.bg1Layout.fill(1);
    content.pitsHurtRooms = {3, 142, 7};
    return content;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: fuzz_seeds DIR\n";
        return 2;
    }
    const fs::path root = argv[1];
    const std::vector<uint8_t>& demo = fuzz::DemoImage();
    const TsnesROM image(demo, "demo.sfc");

    // --- decompress: real sheets, and one block per kind of run the compressor picks ---------------
    for (int32_t sheet = 0; sheet < offsets::kLoadedSheetCount; sheet += kSheetSeedStep) {
        const int32_t start = LoRomToPc(image.ReadByte(offsets::kSheetLowTable + sheet),
                                        image.ReadByte(offsets::kSheetHighTable + sheet),
                                        image.ReadByte(offsets::kSheetBankTable + sheet));
        std::vector<uint8_t> block;
        for (int32_t i = 0; i < 2 * kDecompressCapacity && start + i < image.Size(); ++i) {
            block.push_back(image.ReadByte(start + i));
        }
        WriteSeed(root / "decompress", "sheet-" + std::to_string(sheet), block);
    }
    const std::vector<uint8_t> mixed = {1, 1, 1, 1, 2, 3, 2, 3, 2, 3, 9, 10, 11, 12, 1, 1, 1, 1, 2, 3};
    WriteSeed(root / "decompress", "all-commands", Compress(mixed));
    std::vector<uint8_t> longRuns(kDecompressCapacity);
    for (size_t i = 0; i < longRuns.size(); ++i) {
        longRuns[i] = i < 1100 ? 0x11 : uint8_t(i); // extended repeat, then an extended increment
    }
    WriteSeed(root / "decompress", "extended-runs", Compress(longRuns));
    // Back-copies reaching into their own output, and a block that runs past the output area.
    WriteSeed(root / "decompress", "self-overlap", {0x00, 0x11, 0x83, 0x00, 0x00, 0xFF});
    WriteSeed(root / "decompress", "overlong", {0xE7, 0xFF, 0x41, 0xE7, 0xFF, 0x42, 0xFF});

    // --- load_file: whole images, their refusals and near misses -----------------------------------
    std::string error;
    const std::vector<uint8_t> small = WriteRomImage(WriterFixture(), false, &error);
    const std::vector<uint8_t> smallWithHeader = WriteRomImage(WriterFixture(), true, &error);
    if (small.empty() || smallWithHeader.empty()) {
        std::cerr << "fuzz_seeds: the image writer refused the fixture: " << error << "\n";
        return 1;
    }
    WriteSeed(root / "load_file", "demo", demo);
    WriteSeed(root / "load_file", "writer-fixture", small);
    WriteSeed(root / "load_file", "writer-fixture-copier-header", smallWithHeader);
    WriteSeed(root / "load_file", "smallest", Prefix(small, size_t(offsets::kRoomLayoutsEnd)));
    WriteSeed(root / "load_file", "one-byte-short", Prefix(demo, size_t(offsets::kRoomLayoutsEnd) - 1));
    WriteSeed(root / "load_file", "header-one-byte-short",
              Prefix(smallWithHeader, size_t(offsets::kRoomLayoutsEnd + kCopierHeaderSize) - 1));
    WriteSeed(root / "load_file", "tiny", Prefix(demo, kTinyFileSize));

    // --- patched_demo: patches aimed at pointers, counts and end markers ---------------------------
    std::vector<uint8_t> patches;
    AddPatch(patches, offsets::kTiles16Table, offsets::kTiles16EndMarker[0]);
    WriteSeed(root / "patched_demo", "tiles16-marker", patches);
    patches.clear();
    AddPatch(patches, offsets::kObjectPointerTable + 2, 0x7F);
    AddPatch(patches, offsets::kSpritePointerTable + 1, 0x00);
    AddPatch(patches, offsets::kPitsHurtLength + 1, 0x40);
    WriteSeed(root / "patched_demo", "pointers", patches);
    patches.clear();
    AddPatch(patches, offsets::kTelepathicSearchStart, 0x00);
    AddPatch(patches, offsets::kPalettePointerTable + 1, 0xFF);
    AddPatch(patches, offsets::kRoomLayouts + 1, 0xFF);
    WriteSeed(root / "patched_demo", "markers-and-layout", patches);
    patches.clear();
    AddPatch(patches, offsets::kDoorTables[0], 0xFF);
    AddPatch(patches, offsets::kDoorTables[0] + 1, 0xFF);
    AddPatch(patches, offsets::kSheetBankTable, 0xFF);
    AddPatch(patches, offsets::kEntranceBlocksetTable, 0xFF);
    AddPatch(patches, offsets::kRoomBlocksetTable, 0xFF);
    WriteSeed(root / "patched_demo", "doors-sheets-blocksets", patches);
    patches.clear();
    AddPatch(patches, offsets::kTiles32Table, 0xFF);
    AddPatch(patches, offsets::kTiles32Table + 1, 0xFF);
    AddPatch(patches, offsets::kHeaderPointerAddr + 2, 0x00);
    AddPatch(patches, offsets::kPaletteSetAddr, 0xFF);
    WriteSeed(root / "patched_demo", "definitions-headers", patches);
    return 0;
}
