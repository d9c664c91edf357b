/*
 * Both searches take the same path: DefinitionMasks works out once which stored definitions hold
 * the tile, RoomsOf lists the rooms, and EachPlace walks each room and hands every match to a
 * callback. FindTile collects those matches; PlanReplace turns them into edits. A room's draft,
 * where there is one, is read in place of its stored layout. TilesInUse asks about all tiles at
 * once, so it goes through the named definitions instead of EachPlace. Nothing here changes the
 * document: a plan takes effect only when the caller applies it.
 */
#include "session/TileSearch.h"

#include "rom/RomOffsets.h"

#include <algorithm>
#include <array>

namespace korvu {

namespace {

constexpr std::array<int32_t, 2> kLayers = {kLayerBG1, kLayerBG2};

// The rooms of a scope, each once, in room order.
std::vector<int32_t> RoomsOf(const TileScope& scope) {
    std::vector<int32_t> rooms;
    // Only an empty list means every room. A list whose numbers are all out of range gives no
    // rooms at all.
    if (scope.rooms.empty()) {
        for (int32_t room = 0; room < offsets::kRoomCount; ++room) {
            rooms.push_back(room);
        }
        return rooms;
    }
    for (const int32_t room : scope.rooms) {
        // Numbers out of range are dropped here because EachPlace indexes the room records without
        // a check.
        if (room >= 0 && room < offsets::kRoomCount) {
            rooms.push_back(room);
        }
    }
    // std::unique removes only neighbouring duplicates, so the sort must come first: {5, 2, 5}
    // becomes {2, 5}. A room left in twice would have its places counted twice and get two edits.
    std::sort(rooms.begin(), rooms.end());
    rooms.erase(std::unique(rooms.begin(), rooms.end()), rooms.end());
    return rooms;
}

bool InScope(const TileScope& scope, int32_t layer) {
    return scope.layer == 0 || scope.layer == layer;
}

// For each 32x32 definition, the quadrants (bit q for quadrant q) that hold `tile`. A cell naming no
// definition of the table expands to tile 0 in all four (GameData::ExpandLayout), kept as `outside`.
struct DefinitionMasks {
    // Indexed by definition number. For tile 7, a definition with the tiles {7, 3, 7, 3} gets bits
    // 0 and 2, which is 0x05.
    std::vector<uint8_t> masks;
    uint8_t outside = 0;

    DefinitionMasks(const GameData& data, int32_t tile) : masks(data.tiles32.size()) {
        for (size_t d = 0; d < data.tiles32.size(); ++d) {
            uint8_t mask = 0;
            for (int32_t q = 0; q < kQuadrantsPerCell; ++q) {
                if (data.tiles32[d].subTiles[size_t(q)] == tile) {
                    mask |= uint8_t(1u << q);
                }
            }
            masks[d] = mask;
        }
        outside = tile == 0 ? 0x0F : 0;
    }
    uint8_t Of(int32_t definition) const {
        return definition >= 0 && definition < int32_t(masks.size()) ? masks[size_t(definition)] : outside;
    }
};

// Calls `found(where)` for each place of `room` in `layers` that holds `tile`, in layer, cell, quadrant
// order.
template <typename Found>
void EachPlace(const ImageDocument& document, const DefinitionMasks& masks, int32_t room, int32_t tile,
               const TileScope& scope, Found&& found) {
    // Null for a room without a draft. A draft holds the four tiles of each cell themselves, not a
    // definition number, so the masks cannot serve it and the cell's mask is built on the spot.
    const WorkLayout* draft = document.LayoutDraft(room);
    const Troom& record = document.Data().rooms[size_t(room)];
    for (const int32_t layer : kLayers) {
        if (!InScope(scope, layer)) {
            continue;
        }
        // The stored cells read straight from the record's arrays (Troom::GetLayout's), a call less per cell.
        const std::array<int32_t, kRoomCells>& stored =
            layer == kLayerBG1 ? record.bg1Layout : record.bg2Layout;
        for (int32_t cell = 0; cell < kRoomCells; ++cell) {
            uint8_t mask = 0;
            if (draft != nullptr) {
                const auto& tiles = (*draft)[size_t(layer - 1)][size_t(cell)];
                for (int32_t q = 0; q < kQuadrantsPerCell; ++q) {
                    mask |= uint8_t(tiles[size_t(q)] == tile ? 1u << q : 0u);
                }
            } else {
                mask = masks.Of(stored[size_t(cell)]);
            }
            // A zero mask ends the loop before its first pass, so a cell without the tile costs a
            // single test.
            for (int32_t q = 0; mask != 0 && q < kQuadrantsPerCell; ++q) {
                if (mask & (1u << q)) {
                    found(QuadrantRef{layer, cell, q});
                }
            }
        }
    }
}

} // namespace

std::vector<TilePlace> FindTile(const ImageDocument& document, int32_t tile, const TileScope& scope) {
    std::vector<TilePlace> places;
    if (!document.IsOpen()) {
        return places;
    }
    const DefinitionMasks stored(document.Data(), tile);
    for (const int32_t room : RoomsOf(scope)) {
        EachPlace(document, stored, room, tile, scope, [&](const QuadrantRef& where) {
            places.push_back(TilePlace{room, where});
        });
    }
    return places;
}

std::vector<bool> TilesInUse(const ImageDocument& document) {
    const GameData& data = document.Data();
    // The count is held at 0 or more before the cast, as a negative one would become a huge
    // size_t.
    std::vector<bool> used(size_t(std::max(data.Tile16Count(), 0)), false);
    // Tile numbers outside the table are skipped, since they have no flag to set.
    const auto mark = [&used](int32_t tile) {
        if (tile >= 0 && tile < int32_t(used.size())) {
            used[size_t(tile)] = true;
        }
    };
    if (!document.IsOpen()) {
        return used;
    }
    // The definitions some room without a draft names, then the tiles each holds: far fewer than the
    // quadrants of every room.
    std::vector<bool> named(data.tiles32.size(), false);
    bool namesOutside = false;
    for (int32_t room = 0; room < offsets::kRoomCount; ++room) {
        if (const WorkLayout* draft = document.LayoutDraft(room)) {
            for (const auto& layer : *draft) {
                for (const auto& cell : layer) {
                    std::for_each(cell.begin(), cell.end(), mark);
                }
            }
            // The draft stands in for the stored layout, so definitions named only by the stored
            // cells of this room must not count as used.
            continue;
        }
        const Troom& record = data.rooms[size_t(room)];
        for (const auto* stored : {&record.bg1Layout, &record.bg2Layout}) {
            for (const int32_t definition : *stored) {
                if (definition >= 0 && definition < int32_t(named.size())) {
                    named[size_t(definition)] = true;
                } else {
                    namesOutside = true;
                }
            }
        }
    }
    // Each named definition is expanded once, however many cells name it.
    for (size_t d = 0; d < named.size(); ++d) {
        if (named[d]) {
            std::for_each(data.tiles32[d].subTiles.begin(), data.tiles32[d].subTiles.end(), mark);
        }
    }
    if (namesOutside) {
        mark(0); // such a cell shows tile 0 (GameData::ExpandLayout)
    }
    return used;
}

TileReplacement PlanReplace(const ImageDocument& document, int32_t from, int32_t to, const TileScope& scope) {
    TileReplacement plan;
    // Replacing a tile by itself would make edits that change nothing, so it gives an empty plan,
    // as a closed document does.
    if (!document.IsOpen() || from == to) {
        return plan;
    }
    const DefinitionMasks stored(document.Data(), from);
    for (const int32_t room : RoomsOf(scope)) {
        LayoutEdit edit{room, {}};
        EachPlace(document, stored, room, from, scope, [&](const QuadrantRef& where) {
            edit.quadrants.push_back(QuadrantEdit{where, to});
        });
        if (!edit.quadrants.empty()) {
            // The count is read before the move on the next line, which leaves `edit` without its
            // quadrants. Rooms without a match add no edit, so Rooms() counts only rooms that
            // change.
            plan.places += edit.quadrants.size();
            plan.edits.push_back(std::move(edit));
        }
    }
    return plan;
}

// Each number picks its own plural, and 0 takes the plural form: "0 places in 0 rooms".
std::string PlacesText(size_t places, size_t rooms) {
    return std::to_string(places) + (places == 1 ? " place in " : " places in ") + std::to_string(rooms) +
           (rooms == 1 ? " room" : " rooms");
}

} // namespace korvu
