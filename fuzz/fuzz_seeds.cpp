// Writes seed corpora for the fuzz targets into DIR/decompress, DIR/load_file and DIR/patched_demo:
// the demo image's compressed sheets, the demo image whole and cut short, and patches that hit the
// pointers, counts and end markers of its tables.
#include "FuzzTargets.h"

#include "rom/Compressor.h"
#include "rom/RomOffsets.h"
#include "rom/globalVar.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace korvu;

void WriteSeed(const fs::path& dir, const std::string& name, const std::vector<uint8_t>& bytes) {
    fs::create_directories(dir);
    std::ofstream out(dir / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A patch of the patched-demo target: ROM offset (24 bits, little-endian) and value.
void AddPatch(std::vector<uint8_t>& patches, int32_t offset, uint8_t value) {
    patches.push_back(uint8_t(offset));
    patches.push_back(uint8_t(offset >> 8));
    patches.push_back(uint8_t(offset >> 16));
    patches.push_back(value);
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

    for (int32_t sheet = 0; sheet < offsets::kLoadedSheetCount; sheet += 7) {
        const int32_t start = global::LoRomToPc(image.ReadByte(offsets::kSheetLowTable + sheet),
                                                image.ReadByte(offsets::kSheetHighTable + sheet),
                                                image.ReadByte(offsets::kSheetBankTable + sheet));
        std::vector<uint8_t> block;
        for (int32_t i = 0; i < 2 * kDecompressCapacity && start + i < image.Size(); ++i) {
            block.push_back(image.ReadByte(start + i));
        }
        WriteSeed(root / "decompress", "sheet-" + std::to_string(sheet), block);
    }
    const std::vector<uint8_t> pattern = {1, 1, 1, 1, 2, 3, 2, 3, 2, 3, 9, 10, 11, 12, 1, 1, 1, 1, 2, 3};
    WriteSeed(root / "decompress", "all-commands", Compress(pattern));

    WriteSeed(root / "load_file", "demo", demo);
    WriteSeed(root / "load_file", "one-byte-short",
              std::vector<uint8_t>(demo.begin(), demo.begin() + offsets::kRoomLayoutsEnd - 1));
    WriteSeed(root / "load_file", "tiny", std::vector<uint8_t>(demo.begin(), demo.begin() + 64));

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
    return 0;
}
