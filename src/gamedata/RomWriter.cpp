#include "gamedata/RomWriter.h"

#include "gamedata/LoadWarnings.h"
#include "gamedata/RomImageBuffer.h"
#include "gamedata/Tile8x8.h"
#include "rom/Compressor.h"
#include "rom/RomOffsets.h"
#include "rom/SNESROM.h"

#include <algorithm>
#include <map>
#include <optional>
#include <utility>

namespace korvu {

namespace {

using namespace offsets;

// --- Where the writer places what the ROM reaches through pointers ----------------------------------
// Each region lies where no fixed table is, and inside the bank its pointers require. Regions are filled
// front to back, so the layout depends on the content only.

// Door graphics: a door-table entry e points at e + 0x1CE5, so they go between there and the first table.
constexpr int32_t kDoorGfxRegionEnd = kDoorTables[0];
// Telepathic table, header pointer table, palette sets and pits-hurt list: any LoROM address will do.
constexpr int32_t kMiscRegionBegin = 0x10000;
constexpr int32_t kMiscRegionEnd = 0x38000;
// Sprite lists: the pointers hold 16 bits in bank 0x89, whose ROM half is 0x48000-0x4FFFF; they stop
// at the sprite pointer table.
constexpr int32_t kSpriteRegionBegin = 0x48000;
constexpr int32_t kSpriteRegionEnd = kSpritePointerTable;
// Compressed graphics sheets: 3-byte pointers, anywhere; the banks between the blockset tables and the
// palette bank are free.
constexpr int32_t kSheetRegionBegin = 0x80000;
constexpr int32_t kSheetRegionEnd = 0xD0000;
// Dungeon palettes: the pointers are 16-bit addresses in bank 0x9B, whose ROM half starts at 0xD8000.
constexpr int32_t kPaletteRegionBegin = 0xD8000;
constexpr int32_t kPaletteRegionEnd = kPalettePointerTable;
constexpr int32_t kPaletteBankOffset = 0xD0000; // ROM offset of 16-bit address 0 in bank 0x9B
// Room headers: 16-bit addresses in bank 0x9F (ROM half 0xF8000-0xFFFFF), after the object pointer
// table that lives in the same bank.
constexpr int32_t kObjectPointerSize = 3; // low, high, bank per room
constexpr int32_t kHeaderRegionBegin = kObjectPointerTable + kRoomCount * kObjectPointerSize;
constexpr int32_t kHeaderRegionEnd = 0x100000;
// Object and door data: 3-byte pointers, anywhere; the banks up to the 32x32 table are free.
constexpr int32_t kObjectRegionBegin = 0x100000;
constexpr int32_t kObjectRegionEnd = kTiles32Table;
// The game walks a room's object data with a 16-bit index inside one bank, whose ROM half is 32 KiB, so
// no room's data may cross from one bank into the next.
constexpr int32_t kRoomDataBank = 0x8000;

// --- Format constants --------------------------------------------------------------------------------
constexpr int32_t kSheetTiles = 64;                          // 8x8 tiles per graphics sheet
constexpr int32_t kSheetBytes = kSheetTiles * kTile8x8Bytes; // 1536 uncompressed bytes per sheet
constexpr int32_t kPlane2Offset = 16;         // bit plane 2 follows the interleaved planes 0, 1
constexpr uint8_t kBlockEnd = 0xFF;           // a compressed block of only this is empty
constexpr int32_t kTile16Bytes = 8;           // four 16-bit tile words
constexpr int32_t kTile32Bytes = 8;           // four 16-bit 16x16 tile numbers
constexpr int32_t kEntranceBlocksetBytes = 8; // sheet numbers for slots 0-7
constexpr int32_t kRoomBlocksetBytes = 4;     // sheet numbers for slots 3-6, 0 keeping the entrance's
constexpr int32_t kPaletteBytes = kPaletteRows * kPaletteRowColours * 2; // 180
constexpr int32_t kMaxPaletteSets = 256;                                 // header byte 1 indexes the table
constexpr int32_t kHeaderPointerSize = 2;                                // low, high; the bank is always 0x9F
constexpr int32_t kSpritePointerSize = 2;                                // low, high; the bank is always 0x89
constexpr uint8_t kSpriteSkippedByte = 0;  // what the writer stores in the byte before the sprite entries
constexpr int32_t kPitsHurtEntryBytes = 2; // 16-bit room numbers
// The pits-hurt length C = 2 * (n - 1) is a 16-bit value, so the list holds at most 32768 rooms.
constexpr int32_t kMaxPitsHurtRooms = 0x10000 / kPitsHurtEntryBytes;
constexpr int32_t kDoorDirections = 4;      // top, bottom, left and right wall, one table each
constexpr int32_t kDoorTableEntryBytes = 2; // 16-bit offset of a graphic from 0x1CE5

// Inverse of the Ttile8x8 decode: pixel (x, y) puts its bits 0, 1, 2 at bit 7 - x of bytes 2y, 2y + 1
// and 16 + y.
std::array<uint8_t, kTile8x8Bytes> EncodeTile(const std::array<uint8_t, 64>& pixels) {
    std::array<uint8_t, kTile8x8Bytes> planar{};
    for (int32_t y = 0; y < 8; ++y) {
        for (int32_t x = 0; x < 8; ++x) {
            const uint8_t value = pixels[size_t(y * 8 + x)];
            const uint8_t bit = uint8_t(0x80 >> x);
            if (value & 1)
                planar[size_t(2 * y)] |= bit;
            if (value & 2)
                planar[size_t(2 * y + 1)] |= bit;
            if (value & 4)
                planar[size_t(kPlane2Offset + y)] |= bit;
        }
    }
    return planar;
}

std::vector<uint8_t> EncodeSheet(const RomContent::Sheet& sheet) {
    std::vector<uint8_t> raw;
    raw.reserve(kSheetBytes);
    for (const auto& tile : sheet) {
        const auto planar = EncodeTile(tile);
        raw.insert(raw.end(), planar.begin(), planar.end());
    }
    return raw;
}

void AppendWord(std::vector<uint8_t>& out, uint16_t value) {
    out.push_back(uint8_t(value & 0xFF));
    out.push_back(uint8_t(value >> 8));
}

// The room's object data: every object a new entry.
std::vector<uint8_t> EncodeObjects(const RoomContent& room) {
    ObjectData data{room.objectByte0, {}, {}};
    for (const auto& [list, entries] :
         {std::pair{&room.objects1, &data.lists[0]}, std::pair{&room.objects2, &data.lists[1]},
          std::pair{&room.objects3, &data.lists[2]}}) {
        for (size_t i = 0; i + 1 < list->size(); i += 2)
            entries->push_back(ObjectEntryBytes::Of((*list)[i], (*list)[i + 1]));
    }
    for (const uint16_t door : room.doors)
        data.doors.push_back(DoorWord{door});
    return EncodeObjectData(data);
}

// --- Checks: every value must survive the round trip through its loader -------------------------------

std::string CheckSheet(const RomContent::Sheet& sheet, const std::string& name) {
    for (size_t t = 0; t < sheet.size(); ++t)
        for (size_t p = 0; p < sheet[t].size(); ++p)
            if (sheet[t][p] > 7)
                return name + ", tile " + std::to_string(t) + ", pixel " + std::to_string(p) + ": value " +
                       std::to_string(sheet[t][p]) + " is not 0-7";
    return {};
}

std::string CheckObjectList(const std::vector<int32_t>& list, int32_t number) {
    const std::string name = "object list " + std::to_string(number);
    if (list.size() % 2 != 0)
        return name + " holds " + std::to_string(list.size()) + " values, not P, T pairs";
    for (size_t i = 0; i < list.size(); i += 2) {
        const std::string entry = name + ", entry " + std::to_string(i / 2) + ": ";
        const int32_t position = list[i];
        const int32_t type = list[i + 1];
        if (position < 0 || position > kMaxObjectPosition)
            return entry + "position " + std::to_string(position) + " is outside 0-" +
                   std::to_string(kMaxObjectPosition);
        if (position % 2 != 0)
            return entry + "position " + std::to_string(position) + " is odd (the format stores P / 2)";
        if (ObjectEntryBytes::Of(position, 0).EndsList(number))
            return entry + "position " + std::to_string(position) + " would be read as the end of the list";
        if (type < 0 || type >= kObjectTypeLimit)
            return entry + "type " + std::to_string(type) + " is outside 0-" +
                   std::to_string(kObjectTypeLimit - 1);
    }
    return {};
}

std::string CheckRoom(const RoomContent& room, size_t paletteSets) {
    if (room.header[1] >= paletteSets)
        return "header byte 1 (" + std::to_string(room.header[1]) + ") names no palette set (the table has " +
               std::to_string(paletteSets) + ")";
    for (const auto& [list, number] :
         {std::pair{&room.objects1, 1}, std::pair{&room.objects2, 2}, std::pair{&room.objects3, 3}})
        if (auto problem = CheckObjectList(*list, number); !problem.empty())
            return problem;
    if (const size_t bytes = EncodeObjects(room).size(); bytes > size_t(kRoomDataBank))
        return "object and door data of " + std::to_string(bytes) + " bytes do not fit in one bank (" +
               std::to_string(kRoomDataBank) + " bytes)";
    for (size_t i = 0; i < room.doors.size(); ++i)
        if (room.doors[i] == kDoorListEnd)
            return "door " + std::to_string(i) + ": 0xFFFF would be read as the end of the list";
    for (size_t i = 0; i < room.sprites.size(); ++i)
        if (room.sprites[i].row == kSpriteListEnd)
            return "sprite " + std::to_string(i) + ": row byte 0xFF would be read as the end of the list";
    return {};
}

// The four door tables overlap, so every (direction, type) sharing an entry must share its graphic.
std::string CheckDoorTables(const RomContent& content) {
    std::map<int32_t, std::pair<int32_t, int32_t>> owner; // entry offset -> first (direction, type)
    for (int32_t d = 0; d < kDoorDirections; ++d) {
        for (int32_t t = 0; t < kDoorTypeCount; ++t) {
            const auto [it, added] = owner.try_emplace(DoorEntryOffset(d, t), d, t);
            const auto [d0, t0] = it->second;
            if (!added && content.doorGfx[size_t(d0)][size_t(t0)] != content.doorGfx[size_t(d)][size_t(t)])
                return "door graphics of direction " + std::to_string(d0) + " type " + std::to_string(t0) +
                       " and direction " + std::to_string(d) + " type " + std::to_string(t) +
                       " differ but share the door-table entry at " + HexOffset(it->first);
        }
    }
    return {};
}

std::string CheckContent(const RomContent& content) {
    if (content.sheets.size() != size_t(kLoadedSheetCount))
        return std::to_string(content.sheets.size()) + " graphics sheets given, the image holds " +
               std::to_string(kLoadedSheetCount);
    for (size_t n = 0; n < content.sheets.size(); ++n)
        if (auto problem = CheckSheet(content.sheets[n], "sheet " + std::to_string(n)); !problem.empty())
            return problem;
    if (auto problem = CheckSheet(content.sheet92, "sheet 92"); !problem.empty())
        return problem;
    if (content.tiles16.size() > size_t(kTiles16MaxCount))
        return std::to_string(content.tiles16.size()) + " 16x16 tiles given, the editor reads at most " +
               std::to_string(kTiles16MaxCount);
    const uint16_t markerWord0 = uint16_t(kTiles16EndMarker[0] | (kTiles16EndMarker[1] << 8));
    const uint16_t markerWord1 = uint16_t(kTiles16EndMarker[2] | (kTiles16EndMarker[3] << 8));
    for (size_t i = 0; i < content.tiles16.size(); ++i)
        if (content.tiles16[i][0] == markerWord0 && content.tiles16[i][1] == markerWord1)
            return "16x16 tile " + std::to_string(i) + " begins with the table's end marker 64 1D C2 30";
    if (content.tiles32.size() != size_t(kTiles32Count))
        return std::to_string(content.tiles32.size()) + " 32x32 definitions given, the table holds " +
               std::to_string(kTiles32Count);
    if (content.paletteSets.size() > size_t(kMaxPaletteSets))
        return std::to_string(content.paletteSets.size()) + " palette sets given, header byte 1 reaches " +
               std::to_string(kMaxPaletteSets);
    if (content.rooms.size() != size_t(kRoomCount))
        return std::to_string(content.rooms.size()) + " rooms given, the image holds " +
               std::to_string(kRoomCount);
    for (size_t r = 0; r < content.rooms.size(); ++r)
        if (auto problem = CheckRoom(content.rooms[r], content.paletteSets.size()); !problem.empty())
            return RoomPrefix(int32_t(r)) + problem;
    if (content.pitsHurtRooms.empty())
        return "the pits-hurt list is empty (its format holds at least one room)";
    if (content.pitsHurtRooms.size() > size_t(kMaxPitsHurtRooms))
        return "the pits-hurt list holds " + std::to_string(content.pitsHurtRooms.size()) +
               " rooms, at most " + std::to_string(kMaxPitsHurtRooms) + " can be written";
    return CheckDoorTables(content);
}

// --- Layout -----------------------------------------------------------------------------------------

class ImageWriter {
public:
    explicit ImageWriter(const RomContent& content) : content(content), image(kDemoImageSize) {}

    // Writes every table; false with `error` set when some data did not fit.
    bool Run() {
        image.Byte(0, kHeaderlessFirstByte);
        // The graphics go last: compressing them is the slow part, and is skipped when the rest fails.
        for (void (ImageWriter::*step)() :
             {&ImageWriter::WriteTiles, &ImageWriter::WriteBlocksets, &ImageWriter::WritePalettes,
              &ImageWriter::WriteRoomLayouts, &ImageWriter::WriteRoomHeaders, &ImageWriter::WriteRoomObjects,
              &ImageWriter::WriteRoomSprites, &ImageWriter::WriteTelepathicMessages,
              &ImageWriter::WritePitsHurt, &ImageWriter::WriteDoorGraphics, &ImageWriter::WriteSheets}) {
            (this->*step)();
            if (error.empty())
                error = Failed();
            if (!error.empty())
                return false;
        }
        return true;
    }

    std::vector<uint8_t> Take() { return image.Take(); }
    std::string error;

private:
    // The first region that overflowed or the first overlapping write, or empty.
    std::string Failed() const {
        for (const RomRegion* region : {&misc, &sprites, &sheets, &palettes, &headers, &objects, &doorGfx})
            if (!region->Overflow().empty())
                return region->Overflow();
        return image.Fault();
    }

    // Places `bytes` in `region` and returns where, or nothing (the region records the overflow).
    std::optional<int32_t> Place(RomRegion& region, std::span<const uint8_t> bytes) {
        const auto at = region.Take(int32_t(bytes.size()));
        if (at)
            image.Bytes(*at, bytes);
        return at;
    }

    void SetSheetPointer(int32_t sheet, int32_t target) {
        const LoRomAddress address = PcToLoRom(target);
        image.Byte(kSheetBankTable + sheet, address.bank);
        image.Byte(kSheetHighTable + sheet, address.high);
        image.Byte(kSheetLowTable + sheet, address.low);
    }

    // Sheets 0-43 and 92 get their compressed blocks, equal sheets sharing one; every other entry of the
    // pointer tables points at one empty block, so no entry leads into unrelated data.
    void WriteSheets() {
        const uint8_t empty[] = {kBlockEnd};
        const auto emptyBlock = Place(sheets, empty);
        if (!emptyBlock)
            return;
        std::map<std::vector<uint8_t>, int32_t> placed; // uncompressed sheet -> its block
        for (int32_t n = 0; n < kSheetPointerCount; ++n) {
            const RomContent::Sheet* sheet = n < kLoadedSheetCount ? &content.sheets[size_t(n)]
                                             : n == kExtraSheet    ? &content.sheet92
                                                                   : nullptr;
            if (sheet == nullptr) {
                SetSheetPointer(n, *emptyBlock);
                continue;
            }
            std::vector<uint8_t> raw = EncodeSheet(*sheet);
            auto it = placed.find(raw);
            if (it == placed.end()) {
                const std::vector<uint8_t> block = Compress(raw);
                if (block.empty()) { // the compressor refuses only input beyond its output area
                    error = "sheet " + std::to_string(n) + " could not be compressed";
                    return;
                }
                const auto at = Place(sheets, block);
                if (!at)
                    return;
                it = placed.emplace(std::move(raw), *at).first;
            }
            SetSheetPointer(n, it->second);
        }
    }

    void WriteTiles() {
        for (size_t i = 0; i < content.tiles16.size(); ++i)
            for (int32_t k = 0; k < 4; ++k)
                image.Word(kTiles16Table + int32_t(i) * kTile16Bytes + 2 * k, content.tiles16[i][size_t(k)]);
        // A full table needs no marker: the loader stops at 1311 entries.
        if (content.tiles16.size() < size_t(kTiles16MaxCount))
            image.Bytes(kTiles16Table + int32_t(content.tiles16.size()) * kTile16Bytes, kTiles16EndMarker);
        for (size_t i = 0; i < content.tiles32.size(); ++i)
            for (int32_t k = 0; k < 4; ++k)
                image.Word(kTiles32Table + int32_t(i) * kTile32Bytes + 2 * k, content.tiles32[i][size_t(k)]);
    }

    void WriteBlocksets() {
        for (int32_t e = 0; e < kBlocksetCount; ++e)
            image.Bytes(kEntranceBlocksetTable + e * kEntranceBlocksetBytes,
                        content.entranceBlocksets[size_t(e)]);
        for (int32_t r = 0; r < kBlocksetCount; ++r)
            image.Bytes(kRoomBlocksetTable + r * kRoomBlocksetBytes, content.roomBlocksets[size_t(r)]);
    }

    // Each palette's pointer is its 16-bit address in bank 0x9B minus the base 0xCEA6, modulo 0x10000.
    void WritePalettes() {
        for (int32_t i = 0; i < kDungeonPaletteCount; ++i) {
            std::vector<uint8_t> bytes;
            bytes.reserve(kPaletteBytes);
            for (const auto& row : content.dungeonPalettes[size_t(i)])
                for (const uint16_t colour : row)
                    AppendWord(bytes, colour);
            const auto at = Place(palettes, bytes);
            if (!at)
                return;
            image.Word(kPalettePointerTable + 2 * i,
                       uint16_t(*at - kPaletteBankOffset - kPaletteBaseAddress));
        }
    }

    // BG2 first, then BG1, 256 16-bit entries each.
    void WriteRoomLayouts() {
        for (int32_t r = 0; r < kRoomCount; ++r) {
            const RoomContent& room = content.rooms[size_t(r)];
            const int32_t at = kRoomLayouts + r * kRoomLayoutSize;
            for (int32_t cell = 0; cell < kRoomCells; ++cell) {
                image.Word(at + 2 * cell, room.bg2Layout[size_t(cell)]);
                image.Word(at + 2 * kRoomCells + 2 * cell, room.bg1Layout[size_t(cell)]);
            }
        }
    }

    // 0xB680 points at a table of 16-bit header addresses in bank 0x9F; 0xB6C9 at the palette sets.
    void WriteRoomHeaders() {
        const auto table = misc.Take(kRoomCount * kHeaderPointerSize);
        if (!table)
            return;
        image.LoRomPointer(kHeaderPointerAddr, *table);
        for (int32_t r = 0; r < kRoomCount; ++r) {
            const auto at = Place(headers, content.rooms[size_t(r)].header);
            if (!at)
                return;
            const LoRomAddress address = PcToLoRom(*at);
            image.Byte(*table + kHeaderPointerSize * r, address.low);
            image.Byte(*table + kHeaderPointerSize * r + 1, address.high);
        }
        std::vector<uint8_t> sets;
        for (const auto& set : content.paletteSets)
            sets.insert(sets.end(), set.begin(), set.end());
        if (const auto at = Place(misc, sets))
            image.LoRomPointer(kPaletteSetAddr, *at);
    }

    void WriteRoomObjects() {
        for (int32_t r = 0; r < kRoomCount; ++r) {
            const std::vector<uint8_t> bytes = EncodeObjects(content.rooms[size_t(r)]);
            const auto at = objects.Take(int32_t(bytes.size()), kRoomDataBank);
            if (!at)
                return;
            image.Bytes(*at, bytes);
            image.LoRomPointer(kObjectPointerTable + kObjectPointerSize * r, *at);
        }
    }

    void WriteRoomSprites() {
        for (int32_t r = 0; r < kRoomCount; ++r) {
            const std::vector<uint8_t> bytes =
                EncodeSpriteData(SpriteData{kSpriteSkippedByte, content.rooms[size_t(r)].sprites});
            const auto at = Place(sprites, bytes);
            if (!at)
                return;
            const LoRomAddress address = PcToLoRom(*at);
            image.Byte(kSpritePointerTable + kSpritePointerSize * r, address.low);
            image.Byte(kSpritePointerTable + kSpritePointerSize * r + 1, address.high);
        }
    }

    // The loader finds the table through the first 0xBF from 0x3B4FA on, so the 0xBF goes right there.
    void WriteTelepathicMessages() {
        std::vector<uint8_t> table;
        for (const RoomContent& room : content.rooms)
            AppendWord(table, room.telepathicMessage);
        const auto at = Place(misc, table);
        if (!at)
            return;
        image.Byte(kTelepathicSearchStart, kTelepathicSearchByte);
        image.LoRomPointer(kTelepathicSearchStart + 1, *at);
    }

    // The length C = 2 * (n - 1) makes the loader read n room numbers.
    void WritePitsHurt() {
        std::vector<uint8_t> list;
        for (const uint16_t room : content.pitsHurtRooms)
            AppendWord(list, room);
        const auto at = Place(misc, list);
        if (!at)
            return;
        image.Word(kPitsHurtLength, uint16_t(kPitsHurtEntryBytes * (content.pitsHurtRooms.size() - 1)));
        image.LoRomPointer(kPitsHurtPointer, *at);
    }

    // Equal graphics are stored once; every table entry holds its graphic's offset minus 0x1CE5. Entries
    // that two tables share are written once (the check made sure their graphics agree).
    void WriteDoorGraphics() {
        std::map<std::array<uint16_t, kDoorTileWords>, int32_t> placed;
        std::map<int32_t, uint16_t> entries;
        for (int32_t d = 0; d < kDoorDirections; ++d) {
            for (int32_t t = 0; t < kDoorTypeCount; ++t) {
                const auto& words = content.doorGfx[size_t(d)][size_t(t)];
                auto it = placed.find(words);
                if (it == placed.end()) {
                    std::vector<uint8_t> bytes;
                    for (const uint16_t word : words)
                        AppendWord(bytes, word);
                    const auto at = Place(doorGfx, bytes);
                    if (!at)
                        return;
                    it = placed.emplace(words, *at).first;
                }
                entries.try_emplace(DoorEntryOffset(d, t), uint16_t(it->second - kDoorGfxBase));
            }
        }
        for (const auto& [offset, value] : entries)
            image.Word(offset, value);
    }

    const RomContent& content;
    RomImageBuffer image;
    RomRegion misc{"telepathic, header-pointer, palette-set and pits-hurt data", kMiscRegionBegin,
                   kMiscRegionEnd};
    RomRegion sprites{"sprite data", kSpriteRegionBegin, kSpriteRegionEnd};
    RomRegion sheets{"compressed graphics", kSheetRegionBegin, kSheetRegionEnd};
    RomRegion palettes{"dungeon palette data", kPaletteRegionBegin, kPaletteRegionEnd};
    RomRegion headers{"room header data", kHeaderRegionBegin, kHeaderRegionEnd};
    RomRegion objects{"object and door data", kObjectRegionBegin, kObjectRegionEnd};
    RomRegion doorGfx{"door graphics", kDoorGfxBase, kDoorGfxRegionEnd};
};

} // namespace

RomContent RomContent::Empty() {
    RomContent content;
    content.sheets.resize(size_t(kLoadedSheetCount));
    content.tiles16.resize(1); // the tile that the zero definitions name, so the image loads cleanly
    content.tiles32.resize(size_t(kTiles32Count));
    content.paletteSets.resize(size_t(kMaxPaletteSets));
    content.rooms.resize(size_t(kRoomCount));
    content.pitsHurtRooms = {0};
    return content;
}

int32_t DoorEntryOffset(int32_t direction, int32_t type) {
    return kDoorTables[direction & 3] + kDoorTableEntryBytes * type;
}

std::vector<uint8_t> WriteRomImage(const RomContent& content, bool copierHeader, std::string* error) {
    std::string problem = CheckContent(content);
    std::vector<uint8_t> image;
    if (problem.empty()) {
        ImageWriter writer(content);
        if (writer.Run())
            image = writer.Take();
        else
            problem = writer.error;
    }
    if (error != nullptr)
        *error = problem;
    if (!problem.empty())
        return {};
    if (copierHeader)
        image.insert(image.begin(), size_t(kCopierHeaderSize), uint8_t(0));
    return image;
}

} // namespace korvu
