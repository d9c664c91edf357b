#pragma once
// Find and replace of 16x16 tiles across rooms: every place of the document's rooms (as they show now,
// pending edits included) that shows a tile, in chosen rooms and layers, and the layout edits that put
// another tile in each of those places. The editor's Find Tile dock and Replace dialog and korvu-cli's
// `find` and `edit --replace-tile` call these; the replace is applied through the document as one step.
#include "session/ImageDocument.h"

#include <cstdint>
#include <string>
#include <vector>

namespace korvu {

// Which rooms and layers a search covers.
struct TileScope {
    std::vector<int32_t> rooms; // room numbers (0-142) in any order; empty: every room
    int32_t layer = 0;          // kLayerBG1, kLayerBG2, or 0 for both
};

// A place that shows a tile: a room and a quadrant of one of its layers.
struct TilePlace {
    int32_t room = 0;
    QuadrantRef where;
    bool operator==(const TilePlace&) const = default;
};

// Every place in `scope` holding `tile`, by room, then layer (BG1 first), cell and quadrant. Rooms without
// a layout draft are read from the stored 32x32 definitions without expanding their layouts.
std::vector<TilePlace> FindTile(const ImageDocument& document, int32_t tile, const TileScope& scope);

// Which 16x16 tiles of the table (0 to Tile16Count - 1) some room shows, in either layer: the picker marks
// the rest as unused.
std::vector<bool> TilesInUse(const ImageDocument& document);

// Tile `from` replaced by `to` in a scope: one layout edit per room with a place, in room order.
struct TileReplacement {
    std::vector<LayoutEdit> edits;
    size_t places = 0;
    size_t Rooms() const { return edits.size(); }
};
TileReplacement PlanReplace(const ImageDocument& document, int32_t from, int32_t to, const TileScope& scope);

// "412 places in 37 rooms", "1 place in 1 room".
std::string PlacesText(size_t places, size_t rooms);

} // namespace korvu
