/*
 * Compares two loaded images in two ways: room by room through the decoded records, and byte by
 * byte outside the room tables. DiffImages runs DiffRoom for the wanted rooms, then joins the
 * table spans of both images. CutIntoPieces turns those spans into a sorted partition of the
 * offsets, and DiffBytes walks bytes and pieces forward together to name each differing range.
 */
#include "gamedata/ImageDiff.h"

#include "gamedata/ImageTables.h"

#include <algorithm>

namespace korvu {

namespace {

using offsets::kRoomCount;

// The cells of one layer (index 0 BG1, 1 BG2 of the work layout) whose shown tiles differ.
std::vector<CellDiff> DiffLayer(const WorkLayout& a, const WorkLayout& b, size_t layer) {
    std::vector<CellDiff> cells;
    for (int32_t cell = 0; cell < kRoomCells; ++cell) {
        uint8_t quadrants = 0;
        for (size_t k = 0; k < 4; ++k) {
            if (a[layer][size_t(cell)][k] != b[layer][size_t(cell)][k]) {
                // One bit per quadrant: when quadrants 0 and 3 differ, the mask is 1 | 8 = 9.
                quadrants = uint8_t(quadrants | 1u << k);
            }
        }
        if (quadrants != 0) {
            cells.push_back({cell, quadrants});
        }
    }
    return cells;
}

// The tables of both images cut into pieces that lie wholly inside the same tables: each piece's name is
// the first table of the list covering it (empty when none does), and whether it belongs to a room table
// (a room table wins over any other, since the rooms report those bytes themselves).
struct Piece {
    // A piece ends where the next one starts; the last one has no end.
    int32_t start = 0;
    std::string name;
    bool roomTable = false;
};

std::vector<Piece> CutIntoPieces(const std::vector<TableSpan>& spans) {
    // The leading 0 gives a piece for offset 0 even when there are no spans, so DiffBytes can
    // index the list without checking that it is empty.
    std::vector<int32_t> bounds{0};
    for (const TableSpan& span : spans) {
        bounds.push_back(std::max(span.start, 0));
        bounds.push_back(std::max(span.end, 0));
    }
    std::sort(bounds.begin(), bounds.end());
    bounds.erase(std::unique(bounds.begin(), bounds.end()), bounds.end());
    std::vector<Piece> pieces;
    pieces.reserve(bounds.size());
    // Each span's start and end is a bound, so testing a piece's start settles the whole piece.
    // Spans 10-20 and 15-30 give pieces starting at 0, 10, 15, 20 and 30, and the one at 15 lies
    // in both.
    for (const int32_t start : bounds) {
        Piece piece{start, {}, false};
        for (const TableSpan& span : spans) {
            if (span.start <= start && start < span.end) {
                if (piece.name.empty()) {
                    piece.name = span.Name();
                }
                piece.roomTable = piece.roomTable || span.roomTable;
            }
        }
        pieces.push_back(std::move(piece));
    }
    return pieces;
}

std::vector<ByteRange> DiffBytes(const TsnesROM& a, const TsnesROM& b, const std::vector<TableSpan>& spans) {
    const std::vector<Piece> pieces = CutIntoPieces(spans);
    const std::span<const uint8_t> bytesA = a.Bytes(0, a.Size());
    const std::span<const uint8_t> bytesB = b.Bytes(0, b.Size());
    const int32_t common = int32_t(std::min(bytesA.size(), bytesB.size()));
    const int32_t longest = int32_t(std::max(bytesA.size(), bytesB.size()));
    std::vector<ByteRange> ranges;
    size_t piece = 0;
    for (int32_t at = 0; at < longest; ++at) {
        // The length test has to come first: past the end of the shorter image there is no byte to
        // compare, and the offset counts as differing.
        if (at < common && bytesA[size_t(at)] == bytesB[size_t(at)]) {
            continue;
        }
        // Offsets only rise, so the piece index never has to go back; after a run of equal bytes
        // it may pass several pieces at once.
        while (piece + 1 < pieces.size() && pieces[piece + 1].start <= at) {
            ++piece;
        }
        if (pieces[piece].roomTable) {
            continue;
        }
        const std::string& table = pieces[piece].name;
        // A range grows only while bytes touch and the table name stays the same. Differing bytes
        // 8, 9 and 10 with another table starting at 10 give 8-10 and 10-11.
        if (!ranges.empty() && ranges.back().end == at && ranges.back().table == table) {
            ++ranges.back().end;
        } else {
            ranges.push_back({at, at + 1, table});
        }
    }
    return ranges;
}

} // namespace

// A room number out of range or a container without its rooms also gives nullopt, so that result
// alone does not prove two rooms equal.
std::optional<RoomDiff> DiffRoom(const GameData& a, const GameData& b, int32_t room) {
    if (room < 0 || room >= kRoomCount || !a.IsLoaded() || !b.IsLoaded()) {
        return std::nullopt;
    }
    const Troom& ra = a.rooms[size_t(room)];
    const Troom& rb = b.rooms[size_t(room)];
    RoomDiff diff;
    diff.room = room;
    const WorkLayout shownA = a.ExpandLayout(room);
    const WorkLayout shownB = b.ExpandLayout(room);
    diff.bg1 = DiffLayer(shownA, shownB, 0);
    diff.bg2 = DiffLayer(shownA, shownB, 1);
    for (int32_t i = 0; i < kHeaderBytes; ++i) {
        if (ra.header[size_t(i)] != rb.header[size_t(i)]) {
            diff.headerBytes.push_back(i);
        }
    }
    diff.layoutNumber = ra.layoutNumber != rb.layoutNumber;
    diff.telepathicMessage = ra.telepathicMessage != rb.telepathicMessage;
    diff.pitsHurt = a.pitsHurt[size_t(room)] != b.pitsHurt[size_t(room)];
    diff.objects1 = ra.objects1 != rb.objects1;
    diff.objects2 = ra.objects2 != rb.objects2;
    diff.objects3 = ra.objects3 != rb.objects3;
    diff.doors = ra.doors != rb.doors;
    diff.sprites = ra.sprites != rb.sprites;
    // Each difference recorded above has to be tested here too, or a room differing in that alone
    // would be dropped.
    const bool differs = !diff.bg1.empty() || !diff.bg2.empty() || !diff.headerBytes.empty() ||
                         diff.layoutNumber || diff.telepathicMessage || diff.pitsHurt || diff.objects1 ||
                         diff.objects2 || diff.objects3 || diff.doors || diff.sprites;
    if (!differs) {
        return std::nullopt;
    }
    return diff;
}

ImageDiff DiffImages(const GameData& a, const GameData& b, std::optional<int32_t> room) {
    ImageDiff diff;
    if (!a.Rom() || !b.Rom()) {
        return diff;
    }
    diff.sizeA = a.Rom()->Size();
    diff.sizeB = b.Rom()->Size();
    for (int32_t r = 0; r < kRoomCount; ++r) {
        if (!room || *room == r) {
            if (std::optional<RoomDiff> differs = DiffRoom(a, b, r)) {
                diff.rooms.push_back(std::move(*differs));
            }
        }
    }
    // A table can lie at different offsets in the two images, so both sets of spans are needed to
    // leave out room table bytes of either. Those of `a` come first, so its table names win. The
    // ranges cover the whole image even when `room` picks a single room.
    std::vector<TableSpan> spans = ImageTables(a);
    std::vector<TableSpan> spansB = ImageTables(b);
    spans.insert(spans.end(), spansB.begin(), spansB.end());
    diff.ranges = DiffBytes(*a.Rom(), *b.Rom(), spans);
    return diff;
}

} // namespace korvu
