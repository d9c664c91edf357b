#include "gamedata/ImageExpand.h"

#include "rom/LoRom.h"
#include "rom/RomOffsets.h"

namespace korvu {

namespace {

using namespace offsets;

constexpr int32_t kLongPointerBytes = 3; // low, high, bank
constexpr int32_t kBankByte = 2;         // the bank is a long pointer's third byte
constexpr int32_t kRomSizeByte = 0x7FD7; // LoROM internal header: ROM size as log2 of KiB
constexpr uint8_t kRomSize4MiB = 0x0C;   // 2^12 KiB
constexpr uint8_t kExpandedFill = 0xFF;  // what the new half holds
constexpr int32_t kMebibyte = 1024 * 1024;

} // namespace

std::vector<int32_t> ReadPointerBankBytes(const TsnesROM& rom) {
    std::vector<int32_t> banks;
    for (int32_t sheet = 0; sheet < kSheetPointerCount; ++sheet) {
        banks.push_back(kSheetBankTable + sheet);
    }
    banks.push_back(kHeaderPointerAddr + kBankByte);
    banks.push_back(kPaletteSetAddr + kBankByte);
    for (int32_t room = 0; room < kRoomCount; ++room) {
        banks.push_back(kObjectPointerTable + kLongPointerBytes * room + kBankByte);
    }
    // The telepathic table's pointer is the operand of the first 0xBF byte from its search start.
    for (int32_t i = 0; i < kTelepathicSearchLimit && kTelepathicSearchStart + i < rom.Size(); ++i) {
        if (rom.ReadByte(kTelepathicSearchStart + i) == kTelepathicSearchByte) {
            banks.push_back(kTelepathicSearchStart + i + 1 + kBankByte);
            break;
        }
    }
    banks.push_back(kPitsHurtPointer + kBankByte);
    return banks;
}

std::vector<uint8_t> ExpandImage(const TsnesROM& rom, std::string& error) {
    if (rom.Size() != kExpandableImageSize) {
        const std::string size = rom.Size() % kMebibyte == 0 ? std::to_string(rom.Size() / kMebibyte) + " MiB"
                                                             : std::to_string(rom.Size()) + " bytes";
        error = (rom.Size() >= kExpandedImageSize ? "the image is " + size + " already"
                                                  : "the image is " + size) +
                ": only a 2 MiB image can be expanded";
        return {};
    }
    std::vector<uint8_t> bytes = rom.data;
    const size_t header = size_t(rom.headerOffset);
    for (const int32_t at : ReadPointerBankBytes(rom)) {
        bytes[header + size_t(at)] &= uint8_t(~kLoRomUpperBankBit);
    }
    bytes[header + size_t(kRomSizeByte)] = kRomSize4MiB;
    bytes.resize(header + size_t(kExpandedImageSize), kExpandedFill);
    return bytes;
}

} // namespace korvu
