/*
 * Works out which bytes of an image its tables occupy, where tables overlap and which bytes are
 * free. MapImageSpace folds the table spans into one entry per extent with its owning rooms, sorts
 * them, pairs up the overlaps and then subtracts the occupied bytes from the candidates for free
 * space. MergedSpans and SpanWithout do the interval arithmetic, on spans whose end is exclusive.
 * The queries further down read the finished map and depend on its order.
 */
#include "gamedata/ImageSpace.h"

#include "gamedata/GameData.h"
#include "gamedata/LoadWarnings.h"
#include "rom/RomOffsets.h"

#include <algorithm>
#include <array>
#include <map>
#include <tuple>

namespace korvu {

namespace {

using namespace offsets;

constexpr int32_t kLongPointerBytes = 3;  // low, high, bank
constexpr int32_t kPitsLengthBytes = 2;   // the pits-hurt list's 16-bit length
constexpr int32_t kDefinitionBytes = 8;   // one 32x32 definition: four 16-bit 16x16 tile numbers
constexpr int32_t kBankBytes = 0x8000;    // a LoROM bank shows 32 KiB of ROM
constexpr int32_t kBankMirrorBits = 0x3F; // a bank byte without the bits that pick its mirror

// The tables whose spans a pointer of a room (or the pits-hurt pointer) names, and that move when a list
// changes length. The pointer tables themselves stay where they are.
constexpr std::array<const char*, 4> kMovableTables = {"room header", "room object data", "room sprite data",
                                                       "pits-hurt list"};

// The match is by table name, so the names listed above must stay equal to those ImageTables
// gives; a table that no longer matches counts as fixed and drops out of RoomTableSpans.
bool Movable(const TableSpan& span) {
    return std::ranges::any_of(kMovableTables, [&](const char* table) { return span.table == table; });
}

// The fixed pointers the editor reads outside any table: where the header and palette-set tables lie, the
// telepathic table's operand, the pits-hurt list's length and pointer.
void AddFixedPointers(const GameData& romData, std::vector<TableSpan>& spans) {
    const TsnesROM& rom = *romData.Rom();
    const auto add = [&spans](int32_t at, int32_t size, const char* name) {
        // The -1 is the room: these pointers belong to none, so MapImageSpace gives them no owner.
        spans.push_back({at, at + size, name, false, "pointer", -1});
    };
    add(kHeaderPointerAddr, kLongPointerBytes, "room header table pointer");
    add(kPaletteSetAddr, kLongPointerBytes, "palette set table pointer");
    for (int32_t i = 0; i < kTelepathicSearchLimit && kTelepathicSearchStart + i < rom.Size(); ++i) {
        if (rom.ReadByte(kTelepathicSearchStart + i) == kTelepathicSearchByte) {
            // The operand starts one byte after the match: a match at i = 5 gives the three bytes
            // from search start + 6. Without a match no span is added.
            add(kTelepathicSearchStart + i + 1, kLongPointerBytes, "telepathic table pointer");
            break;
        }
    }
    add(kPitsHurtLength, kPitsLengthBytes, "pits-hurt length");
    add(kPitsHurtPointer, kLongPointerBytes, "pits-hurt pointer");
}

} // namespace

// Returns the spans sorted, without empty ones and with a gap between neighbours, since touching
// spans are joined too: 0-4, 4-8 and 10-12 become 0-8 and 10-12.
std::vector<ByteSpan> MergedSpans(std::vector<ByteSpan> spans) {
    std::erase_if(spans, [](const ByteSpan& span) { return span.end <= span.start; });
    std::ranges::sort(spans, {}, &ByteSpan::start);
    std::vector<ByteSpan> merged;
    for (const ByteSpan& span : spans) {
        if (!merged.empty() && span.start <= merged.back().end) {
            // The larger end is kept because a span may lie wholly inside the one before it, as
            // 2-5 does in 0-10.
            merged.back().end = std::max(merged.back().end, span.end);
        } else {
            merged.push_back(span);
        }
    }
    return merged;
}

// `taken` must be in the form MergedSpans returns: only then are its ends sorted as well as its
// starts, which the binary search needs. Taking 5-12 and 20-22 out of 10-30 first moves the start
// to 12, then yields 12-20 and moves it to 22, and the rest is 22-30. An empty or reversed span
// yields nothing.
std::vector<ByteSpan> SpanWithout(ByteSpan span, const std::vector<ByteSpan>& taken) {
    std::vector<ByteSpan> left;
    auto it = std::ranges::upper_bound(taken, span.start, {}, &ByteSpan::end);
    for (; it != taken.end() && it->start < span.end && span.start < span.end; ++it) {
        if (it->start > span.start) {
            left.push_back({span.start, it->start});
        }
        span.start = std::max(span.start, it->end);
    }
    if (span.start < span.end) {
        left.push_back(span);
    }
    return left;
}

namespace {

// The table below is indexed by the value of FreeKind, so its entries must keep the order of the
// enumerators. A kind without an entry gets an empty name and reason.
struct FreeKindTexts {
    const char* name;
    const char* reason;
};
// By FreeKind.
constexpr std::array<FreeKindTexts, 3> kFreeKindTexts{{
    {"unnamed", "room table bytes no pointer names any more"},
    {"declared", "declared free by the user"},
    {"expanded", "added by Expand Image"},
}};

} // namespace

const char* FreeKindName(FreeKind kind) {
    return size_t(kind) < kFreeKindTexts.size() ? kFreeKindTexts[size_t(kind)].name : "";
}

const char* FreeKindReason(FreeKind kind) {
    return size_t(kind) < kFreeKindTexts.size() ? kFreeKindTexts[size_t(kind)].reason : "";
}

// Merging drops names and owners and joins neighbouring tables, so the result says only which
// bytes movable tables cover.
std::vector<ByteSpan> RoomTableSpans(const GameData& romData) {
    std::vector<ByteSpan> spans;
    for (const TableSpan& span : ImageTables(romData)) {
        if (Movable(span)) {
            spans.push_back({span.start, span.end});
        }
    }
    return MergedSpans(std::move(spans));
}

// The order of steps matters: `seen` holds indexes from before the sort and the overlaps hold
// indexes from after it, so the spans must not be reordered once overlaps are recorded.
ImageSpace MapImageSpace(const GameData& romData, const SpaceDeclarations& declarations) {
    ImageSpace space;
    if (!romData.Rom() || !romData.IsLoaded()) {
        return space;
    }
    space.imageSize = romData.Rom()->Size();
    std::vector<TableSpan> tables = ImageTables(romData);
    AddFixedPointers(romData, tables);

    // One span per table and extent: the rooms pointing at it are its owners. The four door tables run
    // into one another by design (an entry of one is an entry of the next), so they are one span.
    std::map<std::tuple<int32_t, int32_t, std::string_view>, size_t> seen;
    // The reversed limits let the first door table set both ends; if there is none, start stays
    // above end and no span is added.
    ByteSpan doorTables{INT32_MAX, INT32_MIN};
    for (const TableSpan& table : tables) {
        if (table.table == "door table") {
            doorTables = {std::min(doorTables.start, table.start), std::max(doorTables.end, table.end)};
            continue;
        }
        const auto key = std::make_tuple(table.start, table.end, table.table);
        // The size before the push is the index the new span will get. Rooms 3 and 7 sharing a
        // header at 100-114 make one span with owners 3 and 7, while equal starts with different
        // ends stay two spans and show up as an overlap.
        auto [it, added] = seen.try_emplace(key, space.spans.size());
        if (added) {
            std::string name = table.room >= 0 ? std::string(table.table) : table.Name();
            space.spans.push_back(
                {table.start, table.end, std::string(table.table), std::move(name), {}, Movable(table)});
        }
        if (table.room >= 0) {
            space.spans[it->second].owners.push_back(table.room);
        }
    }
    if (doorTables.start < doorTables.end) {
        space.spans.push_back({doorTables.start, doorTables.end, "door tables", "door tables", {}, false});
    }
    std::ranges::sort(space.spans, [](const SpaceSpan& a, const SpaceSpan& b) {
        return std::tie(a.start, a.end) < std::tie(b.start, b.end);
    });

    // Overlaps: the spans are sorted by start, so every span that begins inside span i comes after it.
    std::vector<ByteSpan> occupied;
    occupied.reserve(space.spans.size());
    for (size_t i = 0; i < space.spans.size(); ++i) {
        const SpaceSpan& a = space.spans[i];
        occupied.push_back({a.start, a.end});
        // The first span starting at or after a.end ends the search, as later ones start no
        // earlier. For 10-30 and 20-50 the overlap is 20-30; three spans that all cover one byte
        // give three pairs.
        for (size_t j = i + 1; j < space.spans.size() && space.spans[j].start < a.end; ++j) {
            const SpaceSpan& b = space.spans[j];
            space.overlaps.push_back({b.start, std::min(a.end, b.end), i, j});
        }
    }
    std::ranges::sort(space.overlaps, {}, &SpaceOverlap::start);

    // Free space, kind by kind: a byte a table occupies is never free, and a byte free for two reasons is
    // counted under the first.
    std::vector<ByteSpan> taken = MergedSpans(std::move(occupied));
    // `taken` grows with each call, so the order of the calls below is the priority. With nothing
    // occupied, former tables at 100-200 and a declaration of 150-300 give 100-200 as Unnamed and
    // 200-300 as Declared.
    const auto addFree = [&](const std::vector<ByteSpan>& candidates, FreeKind kind) {
        std::vector<ByteSpan> added;
        for (const ByteSpan& candidate : MergedSpans(candidates)) {
            // A candidate wholly past the end of the image becomes a reversed span here, for which
            // SpanWithout returns nothing.
            const ByteSpan inside{std::max(candidate.start, 0), std::min(candidate.end, space.imageSize)};
            for (const ByteSpan& piece : SpanWithout(inside, taken)) {
                space.free.push_back({piece.start, piece.end, kind});
                added.push_back(piece);
            }
        }
        // `taken` can wait until the loop is done because merged candidates never share a byte.
        added.insert(added.end(), taken.begin(), taken.end());
        taken = MergedSpans(std::move(added));
    };
    addFree(declarations.formerRoomTables, FreeKind::Unnamed);
    addFree(declarations.declared, FreeKind::Declared);
    if (declarations.expandedFrom > 0) {
        addFree({{declarations.expandedFrom, space.imageSize}}, FreeKind::Expanded);
    }
    std::ranges::sort(space.free, {}, &FreeSpan::start);
    return space;
}

// `overlap` must come from this same `space`, since it names its two spans by index.
std::string OverlapWarning(const ImageSpace& space, const SpaceOverlap& overlap) {
    const auto named = [&](size_t index) {
        const SpaceSpan& span = space.spans[index];
        std::string text = span.name;
        if (!span.owners.empty()) {
            text += span.owners.size() == 1 ? " of room " : " of rooms ";
            for (size_t i = 0; i < span.owners.size(); ++i) {
                text += (i > 0 ? ", " : "") + std::to_string(span.owners[i]);
            }
        }
        return text + " (" + HexOffset(span.start) + "-" + HexOffset(span.end) + ")";
    };
    return named(overlap.first) + " overlaps " + named(overlap.second) + " at " + HexOffset(overlap.start) +
           "-" + HexOffset(overlap.end);
}

// The mask leaves banks 0-0x3F, so the offsets stay within the first 2 MiB. A bank byte of 0x89,
// for example, would become 0x09 and cover 0x48000-0x50000. The array is static because the
// returned span only points at it.
std::span<const FixedBank> FixedBanks() {
    static constexpr std::array<FixedBank, 2> kBanks = {{
        {"sprite data", kSpriteBank & kBankMirrorBits, (kSpriteBank & kBankMirrorBits) * kBankBytes,
         ((kSpriteBank & kBankMirrorBits) + 1) * kBankBytes},
        {"header data", kHeaderBank & kBankMirrorBits, (kHeaderBank & kBankMirrorBits) * kBankBytes,
         ((kHeaderBank & kBankMirrorBits) + 1) * kBankBytes},
    }};
    return kBanks;
}

int32_t FreeBytesIn(const ImageSpace& space, int32_t start, int32_t end) {
    int32_t bytes = 0;
    for (const FreeSpan& span : space.free) {
        // A free span outside the range gives a negative length, hence the 0: for free bytes
        // 10-20, the range 15-40 counts 5 and the range 30-40 would give -10.
        bytes += std::max(0, std::min(span.end, end) - std::max(span.start, start));
    }
    return bytes;
}

int32_t FreeBytesOf(const ImageSpace& space, FreeKind kind) {
    int32_t bytes = 0;
    for (const FreeSpan& span : space.free) {
        bytes += span.kind == kind ? span.Size() : 0;
    }
    return bytes;
}

std::vector<size_t> SpansAt(const ImageSpace& space, int32_t offset, int32_t bytes) {
    std::vector<size_t> at;
    // Stopping at the first span that starts past the range relies on the sort by start. The ends
    // are not sorted, so each earlier span is tested: at offset 50, 0-100 matches though the later
    // 10-20 does not.
    for (size_t i = 0; i < space.spans.size() && space.spans[i].start < offset + bytes; ++i) {
        if (offset < space.spans[i].end) {
            at.push_back(i);
        }
    }
    return at;
}

std::string DescribeSpaceAt(const ImageSpace& space, int32_t offset, int32_t bytes) {
    std::string text;
    for (const size_t index : SpansAt(space, offset, bytes)) {
        const SpaceSpan& span = space.spans[index];
        text +=
            (text.empty() ? "" : "; ") + span.name + " " + HexOffset(span.start) + "-" + HexOffset(span.end);
        if (!span.owners.empty()) {
            text += span.owners.size() == 1 ? ", room " : ", rooms ";
            for (size_t i = 0; i < span.owners.size(); ++i) {
                text += (i > 0 ? ", " : "") + std::to_string(span.owners[i]);
            }
        }
    }
    if (!text.empty()) {
        return text;
    }
    // Reached only when no table touches the range; the first free span touching it is described,
    // even if it covers just part of it.
    for (const FreeSpan& span : space.free) {
        if (span.start < offset + bytes && offset < span.end) {
            return std::string("free: ") + FreeKindReason(span.kind) + " (" + HexOffset(span.start) + "-" +
                   HexOffset(span.end) + ")";
        }
    }
    return "not a table the editor reads";
}

std::vector<bool> DefinitionsHoldingOtherTables(const GameData& romData) {
    std::vector<bool> held(size_t(kTiles32Count), false);
    if (!romData.Rom() || !romData.IsLoaded()) {
        return held;
    }
    constexpr int32_t kTableEnd = kTiles32Table + kDefinitionBytes * kTiles32Count;
    std::vector<TableSpan> tables = ImageTables(romData);
    AddFixedPointers(romData, tables);
    for (const TableSpan& span : tables) {
        // The definition table itself is passed over, or each definition would count as held.
        if (span.table == "32x32 definitions") {
            continue;
        }
        const int32_t start = std::max(span.start, kTiles32Table);
        const int32_t end = std::min(span.end, kTableEnd);
        // Moves to the next multiple of 8, so a definition touched by a single byte is marked too.
        // This steps by whole definitions only while kTiles32Table is a multiple of 8. A span
        // covering table bytes 13-25 visits 13, 16 and 24 and marks definitions 1, 2 and 3.
        for (int32_t at = start; at < end; at = (at / kDefinitionBytes + 1) * kDefinitionBytes) {
            held[size_t((at - kTiles32Table) / kDefinitionBytes)] = true;
        }
    }
    return held;
}

} // namespace korvu
