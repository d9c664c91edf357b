// The per-room tables: block layouts, the pits-hurt list, telepathic messages, headers with palette sets,
// object and door lists, sprite lists. Each loader handles rooms 0-142 in increasing order.
#include "gamedata/GameData.h"
#include "gamedata/ImageTables.h"
#include "gamedata/LoadWarnings.h"
#include "gamedata/RoomContentEdits.h"
#include "rom/FuzzInstrumentation.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace korvu {

namespace {

using namespace offsets;

constexpr int32_t kPaletteSetBytes = 4; // bytes per palette-set entry, selected by header byte 1

// All the little-endian 16-bit words of `bytes` or-ed together: at least as large as the largest of them.
// A plain loop of 16-bit loads, which the compiler runs on vectors.
KORVU_NO_COVERAGE uint32_t OrOfWords(std::span<const uint8_t> bytes) {
    uint16_t bits = 0;
    for (size_t at = 0; at + 1 < bytes.size(); at += 2) {
        if constexpr (std::endian::native == std::endian::little) {
            uint16_t word = 0;
            std::memcpy(&word, bytes.data() + at, sizeof word);
            bits |= word;
        } else {
            bits |= uint16_t(bytes[at] | bytes[at + 1] << 8);
        }
    }
    return bits;
}

// Marks in `named` (one byte per definition) every definition `layout` names. When `mayNameNone`, some
// numbers may lie past the definitions and are passed over; otherwise every number names one.
KORVU_NO_COVERAGE void MarkNamedDefinitions(const std::array<int32_t, kRoomCells>& layout, bool mayNameNone,
                                            std::vector<uint8_t>& named) {
    if (!mayNameNone) {
        constexpr size_t kStep = 8; // cells a step: fewer loop steps
        static_assert(kRoomCells % kStep == 0);
        for (size_t cell = 0; cell < layout.size(); cell += kStep) {
            for (size_t k = 0; k < kStep; ++k) {
                named[size_t(layout[cell + k])] = 1;
            }
        }
        return;
    }
    for (const int32_t definition : layout) {
        if (uint32_t(definition) < named.size()) {
            named[size_t(definition)] = 1;
        }
    }
}

// Makes a record of a previous file a new one, but for its layouts, which the caller reads over in full:
// 2 KiB a record that need not be cleared first. The lists keep their room. A field added to Troom must
// be reset here too (the container test fills every field before opening again); the size check below
// stops the build until the list here has been looked at.
#if defined(__x86_64__) && defined(__GLIBCXX__)
static_assert(sizeof(Troom) == 2304,
              "Troom changed: reset its new fields in ClearAllButLayouts, then update this size");
#endif
void ClearAllButLayouts(Troom& room) {
    room.header = {};
    room.layoutNumber = 0;
    room.telepathicMessage = 0;
    room.paletteSet = {};
    room.objects1.clear();
    room.objects2.clear();
    room.objects3.clear();
    room.doors.clear();
    room.sprites.clear();
    for (std::vector<ObjectEntryBytes>& bytes : room.objectBytes) {
        bytes.clear();
    }
    room.places = {};
}

std::string LayerName(int32_t layer) {
    return layer == kLayerBG1 ? "BG1" : "BG2";
}

// The first thing wrong with a room's layout, in cell order (BG1 before BG2 in each cell); one warning per
// room at most. Worded only when there is one to give.
struct LayoutProblem {
    enum class Kind { None, NoDefinition, TileBeyondTable };
    Kind kind = Kind::None;
    int32_t cell = 0;
    int32_t layer = 0;
    int32_t definition = 0;
    int32_t tile = 0;

    std::string Text(int32_t tile16Count) const {
        if (kind == Kind::NoDefinition) {
            return "cell " + std::to_string(cell) + " of " + LayerName(layer) + " names 32x32 definition " +
                   std::to_string(definition) + " (only 0-4095 exist)";
        }
        return "32x32 definition " + std::to_string(definition) + " names 16x16 tile " +
               std::to_string(tile) + ", beyond the " + std::to_string(tile16Count) + " tiles of the table";
    }
};

// A room's list (object data, sprites) whose parse found no end: the list is `what` at `offset`, and
// `ranPastEnd` also counts reads past the image during the parse. Adds its one warning, if any, and
// returns whether the list was read whole.
bool NoteListEnd(std::vector<std::string>& warnings, int32_t room, const std::string& what, int32_t offset,
                 const ParseProblems& problems, bool ranPastEnd) {
    const bool pastEnd = problems.ranPastEnd || ranPastEnd;
    if (!pastEnd && !problems.tooLong)
        return true; // the usual case words nothing: opening an image reads every room's lists
    warnings.push_back(RoomPrefix(room) + what + " at " + HexOffset(offset) +
                       (pastEnd ? " runs past the end of the image" : " has no end marker within its bank"));
    return false;
}

} // namespace

// Creates the room records, reads their layouts and marks every definition a layout names as in use.
void GameData::LoadRoomLayouts() {
    if (!image) {
        rooms.assign(size_t(kRoomCount), Troom{});
        return;
    }
    // Every record is made new: all but its layouts here, the layouts by ReadLayout below.
    rooms.resize(size_t(kRoomCount));
    for (Troom& room : rooms) {
        ClearAllButLayouts(room);
    }
    const TsnesROM& rom = *image;
    const int32_t definitionCount = int32_t(tiles32.size());
    const uint32_t noDefinition = uint32_t(definitionCount);
    // Which definitions some layout names, marked in a byte array small enough for the first-level cache;
    // copied into the definitions once all rooms are read.
    std::vector<uint8_t> named(tiles32.size(), 0);
    // Per room: the layout ran past the image's end; some number may name no definition.
    std::array<bool, kRoomCount> ranPastEnd{};
    std::array<bool, kRoomCount> mayNameNone{};
    for (int32_t r = 0; r < kRoomCount; ++r) {
        Troom& room = rooms[size_t(r)];
        const int32_t offset = kRoomLayouts + r * kRoomLayoutSize;
        const OutOfRangeWatch watch(rom);
        room.ReadLayout(rom, offset);

        // 73,000 cells are marked at each opening. All of a room's numbers or-ed together are at least its
        // largest number, and the or runs on vectors (on the stored 16-bit words when the layout lies
        // inside the image): when it names a definition, so does every cell, and each cell costs a load
        // and a store.
        const std::span<const uint8_t> stored = rom.Bytes(offset, kRoomLayoutSize);
        uint32_t bits = OrOfWords(stored);
        if (stored.empty()) {
            for (const auto* layout : {&room.bg1Layout, &room.bg2Layout}) {
                for (const int32_t definition : *layout) {
                    bits |= uint32_t(definition);
                }
            }
        }
        mayNameNone[size_t(r)] = bits >= noDefinition;
        for (const auto* layout : {&room.bg1Layout, &room.bg2Layout}) {
            MarkNamedDefinitions(*layout, mayNameNone[size_t(r)], named);
        }
        ranPastEnd[size_t(r)] = watch.RanPastEnd();
    }

    // The named definitions are in use. Of those, the first 16x16 tile number beyond the table (-1: none),
    // looked for only among them: in a sound image none has one, and the table stays empty.
    const int32_t tileCount = Tile16Count();
    std::vector<int32_t> firstTileBeyond;
    for (size_t j = 0; j < tiles32.size(); ++j) {
        if (named[j] == 0) {
            continue;
        }
        tiles32[j].inUse = true;
        const std::array<int32_t, 4>& tiles = tiles32[j].subTiles;
        if (std::max(std::max(tiles[0], tiles[1]), std::max(tiles[2], tiles[3])) >= tileCount) {
            if (firstTileBeyond.empty()) {
                firstTileBeyond.assign(tiles32.size(), -1);
            }
            firstTileBeyond[j] =
                *std::ranges::find_if(tiles, [tileCount](int32_t tile) { return tile >= tileCount; });
        }
    }

    // One warning per room at most, room by room: running past the image's end, else the first thing
    // wrong in cell order (BG1 before BG2 in each cell), looked for only where there can be one.
    for (int32_t r = 0; r < kRoomCount; ++r) {
        const int32_t offset = kRoomLayouts + r * kRoomLayoutSize;
        if (ranPastEnd[size_t(r)]) {
            warnings.push_back(RoomPrefix(r) + "layout at " + HexOffset(offset) +
                               " runs past the end of the image");
            continue;
        }
        if (!mayNameNone[size_t(r)] && firstTileBeyond.empty()) {
            continue;
        }
        const Troom& room = rooms[size_t(r)];
        LayoutProblem problem;
        for (int32_t cell = 0; cell < kRoomCells && problem.kind == LayoutProblem::Kind::None; ++cell) {
            for (const int32_t layer : {kLayerBG1, kLayerBG2}) {
                const int32_t definition = room.GetLayout(layer, cell);
                if (definition < 0 || definition >= definitionCount) {
                    problem = {LayoutProblem::Kind::NoDefinition, cell, layer, definition, 0};
                    break;
                }
                if (!firstTileBeyond.empty() && firstTileBeyond[size_t(definition)] >= 0) {
                    problem = {LayoutProblem::Kind::TileBeyondTable, cell, layer, definition,
                               firstTileBeyond[size_t(definition)]};
                    break;
                }
            }
        }
        if (problem.kind != LayoutProblem::Kind::None) {
            warnings.push_back(RoomPrefix(r) + "layout at " + HexOffset(offset) + ": " +
                               problem.Text(Tile16Count()));
        }
    }
}

// The list holds C div 2 + 1 room numbers of 16 bits, C being the 16-bit value at 0x394EC (the game's
// loop counts C down by 2 to 0 inclusive). A number of 143 or more has no flag and sets nothing.
void GameData::LoadPitsHurt() {
    pitsHurt.fill(false);
    if (!image) {
        return;
    }
    const TsnesROM& rom = *image;
    const OutOfRangeWatch watch(rom);
    const int32_t length = rom.ReadWord(kPitsHurtLength);
    const int32_t list = PitsHurtListOffset(rom);
    int32_t badRoom = -1;
    for (int32_t n = length, i = 0; n >= 0; n -= 2, ++i) {
        const int32_t room = rom.ReadWord(list + 2 * i);
        if (room < kRoomCount) {
            pitsHurt[size_t(room)] = true;
        } else if (badRoom < 0) {
            badRoom = room;
        }
    }
    const auto where = [&] { return "pits-hurt list at " + HexOffset(list); };
    if (watch.RanPastEnd()) {
        warnings.push_back(where() + " runs past the end of the image");
    } else if (badRoom >= 0) {
        warnings.push_back(where() + " names room " + std::to_string(badRoom) + " (rooms 0-142)");
    }
}

// The table's address is the operand of the first 0xBF byte (a long load instruction) found from 0x3B4FA.
void GameData::LoadTelepathicMessages() {
    if (!image) {
        return;
    }
    const TsnesROM& rom = *image;
    const OutOfRangeWatch watch(rom);
    const int32_t table = TelepathicTableOffset(rom);
    if (table < 0) {
        warnings.push_back("telepathic message table: no 0xBF byte found within " +
                           std::to_string(kTelepathicSearchLimit) + " bytes from " +
                           HexOffset(kTelepathicSearchStart));
        return;
    }
    for (int32_t r = 0; r < int32_t(rooms.size()); ++r) {
        Troom& room = rooms[size_t(r)];
        room.SetTelepathicMessage(rom.ReadWord(table + 2 * r));
        room.places.telepathicMessage = table + 2 * r;
        room.places.telepathicMessageComplete = !rom.Bytes(table + 2 * r, 2).empty();
    }
    if (watch.RanPastEnd()) {
        warnings.push_back("telepathic message table at " + HexOffset(table) +
                           " runs past the end of the image");
    }
}

// Headers are found through a table of 16-bit pointers into bank 0x9F; the palette set is selected by
// header byte 1 from a table of 4-byte entries.
void GameData::LoadRoomHeaders() {
    if (!image) {
        return;
    }
    const TsnesROM& rom = *image;
    const int32_t paletteSets = PaletteSetTableOffset(rom);
    for (int32_t r = 0; r < int32_t(rooms.size()); ++r) {
        Troom& room = rooms[size_t(r)];
        OutOfRangeWatch headerWatch(rom);
        const int32_t header = RoomHeaderOffset(rom, r);
        room.ReadHeader(rom, header, kHeaderStoredBytes);
        room.places.header = header;
        room.places.headerComplete = !headerWatch.RanPastEnd();
        if (headerWatch.RanPastEnd()) {
            warnings.push_back(RoomPrefix(r) + "header at " + HexOffset(header) +
                               " runs past the end of the image");
        } else if (std::string blockset =
                       HeaderValueWarning(rom, r, header, HeaderField::Blockset, room.GetBlockset());
                   !blockset.empty()) {
            warnings.push_back(std::move(blockset));
        }
        // A set outside the table, past the image's end or naming no dungeon palette, is read as it stands
        // (0xFF where it runs past the end) and named, in the words a header edit refuses such a byte with.
        room.ReadPaletteSet(rom, paletteSets + kPaletteSetBytes * room.GetPalette());
        if (std::string set = HeaderValueWarning(rom, r, header, HeaderField::Palette, room.GetPalette());
            !set.empty()) {
            warnings.push_back(std::move(set));
        }
    }
}

void GameData::LoadRoomObjects() {
    if (!image) {
        return;
    }
    const TsnesROM& rom = *image;
    for (int32_t r = 0; r < int32_t(rooms.size()); ++r) {
        Troom& room = rooms[size_t(r)];
        const OutOfRangeWatch watch(rom);
        const int32_t offset = RoomObjectDataOffset(rom, r);
        const ParseProblems problems = room.ReadObjects(rom, offset);
        room.places.objectData = offset;
        room.places.objectDataComplete =
            NoteListEnd(warnings, r, "object data", offset, problems, watch.RanPastEnd());
        for (const int32_t word : room.doors) {
            const int32_t type = DoorWord{uint32_t(word)}.Type();
            if (type >= kDoorTypeCount) {
                warnings.push_back(RoomPrefix(r) + "door list in object data at " + HexOffset(offset) +
                                   " names door type " + std::to_string(type) + " (graphics exist for 0-95)");
                break;
            }
        }
    }
}

void GameData::LoadRoomSprites() {
    if (!image) {
        return;
    }
    const TsnesROM& rom = *image;
    for (int32_t r = 0; r < int32_t(rooms.size()); ++r) {
        Troom& room = rooms[size_t(r)];
        const OutOfRangeWatch watch(rom);
        const int32_t offset = RoomSpriteDataOffset(rom, r);
        const ParseProblems problems = room.ReadSprites(rom, offset);
        room.places.spriteData = offset;
        room.places.spriteDataComplete =
            NoteListEnd(warnings, r, "sprite list", offset, problems, watch.RanPastEnd());
    }
}

} // namespace korvu
