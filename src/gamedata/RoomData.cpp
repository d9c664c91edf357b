#include "gamedata/RoomData.h"

#include "gamedata/LoadWarnings.h"
#include "rom/FuzzInstrumentation.h"
#include "rom/SNESROM.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <initializer_list>
#include <string.h> // memmem

namespace korvu {

namespace {

constexpr int32_t kLayoutLayerBytes = 2 * kRoomCells; // one layer of a stored layout: 256 16-bit entries
// The game reads a room's object and sprite data through a 16-bit index inside one LoROM bank, whose ROM
// half is 32 KiB, so no real list is longer; a parse that gets this far has lost its terminator.
constexpr int64_t kRoomDataLimit = 0x8000;
constexpr int32_t kObjectEntryBytes = ObjectEntryBytes::kBytes;
constexpr int32_t kSpriteEntryBytes = SpriteEntry::kBytes;

// Walks one room's object or sprite data, keeping the read position inside the image and inside the
// room's own bound. Reads past the image's end are counted by the image itself. The bytes from the start
// to the image's end are read straight from the image; only a read beyond them goes through ReadByte.
class RoomDataCursor {
public:
    RoomDataCursor(const TsnesROM& rom, int32_t start)
        : rom(rom), start(start), rest(start >= 0 && start < rom.Size() ? rom.Bytes(start, rom.Size() - start)
                                                                        : std::span<const uint8_t>()),
          readable(std::min(int64_t(rest.size()), kRoomDataLimit)) {}

    // False, noting why, once the next entry would start outside the image or past the room's bound.
    bool CanRead(ParseProblems& problems) const {
        if (read < readable) { // inside the image and the bound: the common case
            return true;
        }
        const int64_t position = start + read;
        if (position < 0 || position >= rom.Size()) {
            problems.ranPastEnd = true;
            return false;
        }
        problems.tooLong = true; // read >= kRoomDataLimit
        return false;
    }
    // The next `count` bytes when all of them lie inside the image, else null (read them with Byte).
    const uint8_t* Next(int32_t count) const {
        return read + count <= int64_t(rest.size()) ? rest.data() + read : nullptr;
    }
    uint8_t Byte(int32_t at) const {
        const int64_t index = read + at;
        return index < int64_t(rest.size()) ? rest[size_t(index)] : rom.ReadByte(int32_t(start + index));
    }
    void Advance(int32_t bytes) { read += bytes; }
    // The bytes from the read position on, up to the last whole `entryBytes`-byte entry that starts before
    // the room's bound and ends inside the image: entries a loop may read straight from the bytes.
    std::span<const uint8_t> WholeEntries(int32_t entryBytes) const {
        const int64_t end = std::min(readable, int64_t(rest.size()) - entryBytes + 1); // past the last start
        if (read >= end) {
            return {};
        }
        const int64_t entries = (end - read + entryBytes - 1) / entryBytes;
        return rest.subspan(size_t(read), size_t(entries * entryBytes));
    }

private:
    const TsnesROM& rom;
    int64_t start;
    int64_t read = 0;              // bytes of the room's data passed so far
    std::span<const uint8_t> rest; // the image's bytes from start on (empty when start lies outside)
    int64_t readable;              // entries starting before this many bytes lie inside image and bound
};

// How many whole `entryBytes`-byte entries of `entries` come before the first that starts with `marker`
// (all of them when none does). A real room's list ends within a few dozen entries, which are looked at
// one by one; past them the marker is searched for as bytes, wherever it lies, and a find inside an entry
// is passed over, so that a list running through thousands of entries of filler is one search.
size_t EntriesBeforeMarker(std::span<const uint8_t> entries, int32_t entryBytes,
                           std::initializer_list<uint8_t> marker) {
    constexpr size_t kEntriesLookedAt = 32;
    const size_t entrySize = size_t(entryBytes);
    const size_t count = entries.size() / entrySize;
    const auto startsWithMarker = [&](size_t entry) {
        return std::equal(marker.begin(), marker.end(), entries.begin() + ptrdiff_t(entry * entrySize));
    };
    for (size_t entry = 0; entry < std::min(count, kEntriesLookedAt); ++entry) {
        if (startsWithMarker(entry)) {
            return entry;
        }
    }
    const uint8_t* const first = entries.data();
    const uint8_t* const last = first + entries.size();
    for (const uint8_t* from = first + std::min(count, kEntriesLookedAt) * entrySize; from < last;) {
        const auto* found =
            static_cast<const uint8_t*>(::memmem(from, size_t(last - from), marker.begin(), marker.size()));
        if (found == nullptr) {
            break;
        }
        if (size_t(found - first) % entrySize == 0) {
            return size_t(found - first) / entrySize;
        }
        from = found + 1;
    }
    return count;
}

// One layer's cells from its 16-bit little-endian words, all inside the image.
KORVU_NO_COVERAGE void ReadLayerWords(const uint8_t* from, std::array<int32_t, kRoomCells>& layer) {
    for (size_t cell = 0; cell < layer.size(); ++cell) {
        if constexpr (std::endian::native == std::endian::little) {
            uint16_t word = 0; // a plain 16-bit load, which the compiler turns into vector loads
            std::memcpy(&word, from + 2 * cell, sizeof word);
            layer[cell] = word;
        } else {
            layer[cell] = int32_t(from[2 * cell] | from[2 * cell + 1] << 8);
        }
    }
}

// The loops that store a list's entries are KORVU_NO_COVERAGE: a list read from filler has thousands of
// entries. A list longer than a real room's is stored through a buffer on the stack a chunk at a time, as
// growing a list entry by entry would be an instrumented call again (the vector's own, out of line); a
// real room's few entries go straight in, which is quicker in the ordinary build.
constexpr size_t kStoreChunk = 256; // entries stored at a time; a real room has a few dozen at most

// Entry `entry` of a list of whole 4-byte object entries.
KORVU_NO_COVERAGE inline ObjectEntryBytes ObjectEntryAt(std::span<const uint8_t> entries, size_t entry) {
    return ObjectEntryBytes::Decode(entries.data() + entry * kObjectEntryBytes);
}

// Entry `entry` of a list of whole 3-byte sprite entries.
KORVU_NO_COVERAGE inline SpriteEntry SpriteEntryAt(std::span<const uint8_t> entries, size_t entry) {
    return SpriteEntry::Decode(entries.data() + entry * kSpriteEntryBytes);
}

// Appends P then T of each 4-byte entry to `list`, and its bytes to `bytes`.
KORVU_NO_COVERAGE void AppendObjectEntries(std::span<const uint8_t> entries, std::vector<int32_t>& list,
                                           std::vector<ObjectEntryBytes>& bytes) {
    const size_t count = entries.size() / kObjectEntryBytes;
    list.reserve(list.size() + 2 * count); // grown once: no list is copied to a larger place chunk by chunk
    bytes.reserve(bytes.size() + count);
    if (count <= kStoreChunk) {
        for (size_t entry = 0; entry < count; ++entry) {
            const ObjectEntryBytes stored = ObjectEntryAt(entries, entry);
            list.push_back(stored.Position()); // byte offset of the top-left 8x8 tile in a 64-wide map
            list.push_back(stored.Type());
            bytes.push_back(stored);
        }
        return;
    }
    std::array<int32_t, 2 * kStoreChunk> words;
    std::array<ObjectEntryBytes, kStoreChunk> stored;
    for (size_t first = 0; first < count; first += kStoreChunk) {
        const size_t chunk = std::min(kStoreChunk, count - first);
        for (size_t k = 0; k < chunk; ++k) {
            stored[k] = ObjectEntryAt(entries, first + k);
            words[2 * k] = stored[k].Position();
            words[2 * k + 1] = stored[k].Type();
        }
        list.insert(list.end(), words.begin(), words.begin() + ptrdiff_t(2 * chunk));
        bytes.insert(bytes.end(), stored.begin(), stored.begin() + ptrdiff_t(chunk));
    }
}

// Appends each 3-byte sprite entry, reversed as SpriteEntryAt reads it.
KORVU_NO_COVERAGE void AppendSpriteEntries(std::span<const uint8_t> entries,
                                           std::vector<SpriteEntry>& sprites) {
    const size_t count = entries.size() / kSpriteEntryBytes;
    sprites.reserve(sprites.size() + count);
    if (count <= kStoreChunk) {
        for (size_t entry = 0; entry < count; ++entry) {
            sprites.push_back(SpriteEntryAt(entries, entry));
        }
        return;
    }
    std::array<SpriteEntry, kStoreChunk> stored;
    for (size_t first = 0; first < count; first += kStoreChunk) {
        const size_t chunk = std::min(kStoreChunk, count - first);
        for (size_t k = 0; k < chunk; ++k) {
            stored[k] = SpriteEntryAt(entries, first + k);
        }
        sprites.insert(sprites.end(), stored.begin(), stored.begin() + ptrdiff_t(chunk));
    }
}

// Object list 1-3: 4-byte entries until the list's end marker at an entry's start. Appends P then T of
// each entry, and its bytes to `bytes`. False when the parse has to stop (no terminator before the image
// end or the bound).
bool ReadObjectList(RoomDataCursor& cursor, int32_t number, std::vector<int32_t>& list,
                    std::vector<ObjectEntryBytes>& bytes, ParseProblems& problems) {
    const uint8_t end0 = ObjectListEndLow(number);
    // The entries wholly inside the image and the bound, which are all of a real room's: counted up to
    // the end marker first, then stored together (a pointer into filler gives thousands of them).
    const std::span<const uint8_t> whole = cursor.WholeEntries(kObjectEntryBytes);
    const size_t count = EntriesBeforeMarker(whole, kObjectEntryBytes, {end0, kListEndHigh});
    AppendObjectEntries(whole.first(count * kObjectEntryBytes), list, bytes);
    cursor.Advance(int32_t(count * kObjectEntryBytes));
    if (count * kObjectEntryBytes < whole.size()) { // stopped at the end marker
        cursor.Advance(kListEndBytes);
        return true;
    }
    // The rest, entry by entry: entries that reach past the image's end, and the bound.
    while (cursor.CanRead(problems)) {
        const uint8_t* entry = cursor.Next(kObjectEntryBytes); // the whole entry at once when it can be
        const uint8_t b0 = entry ? entry[0] : cursor.Byte(0);
        const uint8_t b1 = entry ? entry[1] : cursor.Byte(1);
        if (b0 == end0 && b1 == kListEndHigh) {
            cursor.Advance(kListEndBytes);
            return true;
        }
        const uint8_t b2 = entry ? entry[2] : cursor.Byte(2);
        const uint8_t b3 = entry ? entry[3] : cursor.Byte(3);
        const std::array<uint8_t, kObjectEntryBytes> read{b0, b1, b2, b3};
        const ObjectEntryBytes stored = ObjectEntryBytes::Decode(read.data());
        list.push_back(stored.Position()); // byte offset of the top-left 8x8 tile in a 64-wide map
        list.push_back(stored.Type());
        bytes.push_back(stored);
        cursor.Advance(kObjectEntryBytes);
    }
    return false;
}

} // namespace

int32_t Troom::GetLayout(int32_t layer, int32_t cell) const {
    if (cell < 0 || cell >= kRoomCells) {
        return 0;
    }
    if (layer == kLayerBG1) {
        return bg1Layout[size_t(cell)];
    }
    if (layer == kLayerBG2) {
        return bg2Layout[size_t(cell)];
    }
    return 0;
}

void Troom::SetLayout(int32_t layer, int32_t cell, int32_t value) {
    if (cell < 0 || cell >= kRoomCells) {
        return;
    }
    if (layer == kLayerBG1) {
        bg1Layout[size_t(cell)] = value;
    } else if (layer == kLayerBG2) {
        bg2Layout[size_t(cell)] = value;
    }
}

// The stored layout holds BG2 first, then BG1.
void Troom::ReadLayout(const TsnesROM& rom, int32_t offset) {
    // Opening reads all 143 layouts: when the layout lies wholly inside the image, straight from its bytes.
    const std::span<const uint8_t> bytes = rom.Bytes(offset, 2 * kLayoutLayerBytes);
    if (!bytes.empty()) {
        ReadLayerWords(bytes.data(), bg2Layout);
        ReadLayerWords(bytes.data() + kLayoutLayerBytes, bg1Layout);
        return;
    }
    for (int32_t cell = 0; cell < kRoomCells; ++cell) {
        bg2Layout[size_t(cell)] = rom.ReadWord(offset + 2 * cell);
        bg1Layout[size_t(cell)] = rom.ReadWord(offset + kLayoutLayerBytes + 2 * cell);
    }
}

void Troom::WriteLayout(TsnesROM& rom, int32_t offset) const {
    const auto writeWord = [&rom](int32_t at, int32_t value) {
        rom.WriteByte(at, uint8_t(value & 0xFF));
        rom.WriteByte(at + 1, uint8_t((value >> 8) & 0xFF));
    };
    for (int32_t cell = 0; cell < kRoomCells; ++cell) {
        writeWord(offset + 2 * cell, bg2Layout[size_t(cell)]);
    }
    for (int32_t cell = 0; cell < kRoomCells; ++cell) {
        writeWord(offset + kLayoutLayerBytes + 2 * cell, bg1Layout[size_t(cell)]);
    }
}

void Troom::ReadHeader(const TsnesROM& rom, int32_t offset, int32_t count) {
    const int32_t read = std::clamp(count, 0, kHeaderStoredBytes);
    std::array<uint8_t, kHeaderStoredBytes> stored{};
    const std::span<const uint8_t> bytes = rom.Bytes(offset, read); // empty unless all lie inside the image
    for (int32_t i = 0; i < read; ++i) {
        stored[size_t(i)] = bytes.empty() ? rom.ReadByte(offset + i) : bytes[size_t(i)];
    }
    header = DecodeHeader(std::span<const uint8_t>(stored).first(size_t(read)));
}

void Troom::ReadPaletteSet(const TsnesROM& rom, int32_t offset) {
    for (int32_t i = 0; i < int32_t(paletteSet.size()); ++i) {
        paletteSet[size_t(i)] = rom.ReadByte(offset + i);
    }
}

// The object data as RoomTableCodecs.h lays it out: the layout byte, object lists 1-3 and the door list.
ParseProblems Troom::ReadObjects(const TsnesROM& rom, int32_t offset) {
    ParseProblems problems;
    const OutOfRangeWatch watch(rom);
    // Room for a typical room's entries at once: opening parses 143 rooms, and growing five lists entry by
    // entry cost more than the parse.
    constexpr size_t kTypicalListWords = 32;
    for (std::vector<int32_t>* list : {&objects1, &objects2, &objects3, &doors}) {
        list->clear();
        list->reserve(kTypicalListWords);
    }
    for (std::vector<ObjectEntryBytes>& bytes : objectBytes) {
        bytes.clear();
        bytes.reserve(kTypicalListWords / 2);
    }

    RoomDataCursor cursor(rom, offset);
    layoutNumber = rom.ReadByte(offset) >> kLayoutNumberShift;
    cursor.Advance(kLayoutByteCount);
    const bool complete = ReadObjectList(cursor, 1, objects1, objectBytes[0], problems) &&
                          ReadObjectList(cursor, 2, objects2, objectBytes[1], problems) &&
                          ReadObjectList(cursor, 3, objects3, objectBytes[2], problems);
    if (complete) {
        while (cursor.CanRead(problems)) {
            const std::array<uint8_t, kDoorWordBytes> read{cursor.Byte(0), cursor.Byte(1)};
            const DoorWord door = DecodeDoorWord(read.data());
            if (door.value == kDoorListEnd) {
                break;
            }
            doors.push_back(int32_t(door.value));
            cursor.Advance(kDoorWordBytes);
        }
    }
    problems.ranPastEnd = problems.ranPastEnd || watch.RanPastEnd();
    return problems;
}

// The sprite data as RoomTableCodecs.h lays it out: one byte the read skips, then entries until one whose
// row byte is the end byte.
ParseProblems Troom::ReadSprites(const TsnesROM& rom, int32_t offset) {
    ParseProblems problems;
    const OutOfRangeWatch watch(rom);
    sprites.clear();
    constexpr size_t kTypicalSprites = 16;
    sprites.reserve(kTypicalSprites);

    RoomDataCursor cursor(rom, offset);
    cursor.Advance(kSpriteKeptBytes);
    // As for object lists: the entries wholly inside the image and the bound counted, then stored at once.
    const std::span<const uint8_t> whole = cursor.WholeEntries(kSpriteEntryBytes);
    const size_t count = EntriesBeforeMarker(whole, kSpriteEntryBytes, {kSpriteListEnd});
    AppendSpriteEntries(whole.first(count * kSpriteEntryBytes), sprites);
    cursor.Advance(int32_t(count * kSpriteEntryBytes));
    const bool ended = count * kSpriteEntryBytes < whole.size(); // stopped at the end marker
    // The rest, entry by entry: entries that reach past the image's end, and the bound.
    while (!ended && cursor.CanRead(problems)) {
        const uint8_t* entry = cursor.Next(kSpriteEntryBytes);
        const uint8_t s0 = entry ? entry[0] : cursor.Byte(0);
        if (s0 == kSpriteListEnd) {
            break;
        }
        const std::array<uint8_t, kSpriteEntryBytes> read{s0, entry ? entry[1] : cursor.Byte(1),
                                                          entry ? entry[2] : cursor.Byte(2)};
        sprites.push_back(SpriteEntry::Decode(read.data()));
        cursor.Advance(kSpriteEntryBytes);
    }
    problems.ranPastEnd = problems.ranPastEnd || watch.RanPastEnd();
    return problems;
}

} // namespace korvu
