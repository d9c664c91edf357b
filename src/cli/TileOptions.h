#pragma once
// The options of korvu-cli's tile search and replace (`find`, `edit --replace-tile`): which tile, which
// rooms and which layer, read into the model's TileScope.
#include "cli/CommandLine.h"
#include "session/TileSearch.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace korvu::cli {

namespace option {
QCommandLineOption Tile();
QCommandLineOption Rooms();
QCommandLineOption Layer();
QCommandLineOption ReplaceTile();
} // namespace option

// "3,5,10-20": room numbers and ranges (both ends included), each 0-142. Nullopt when malformed.
std::optional<std::vector<int32_t>> ParseRoomList(const QString& text);
// "A:B", two tile numbers 0-65535. Nullopt when malformed.
std::optional<std::pair<int32_t, int32_t>> ParseTilePair(const QString& text);

// --rooms and --layer as a scope (every room and both layers when absent). False after a usage error
// (reported).
bool ReadTileScope(CommandLine& line, TileScope& scope);
// After the image is open: `tile` must be one of its `tileCount` 16x16 tiles, else a usage error naming
// `what` (the option as given) is reported and false returned.
bool CheckTileInTable(const CommandLine& line, const QString& what, int32_t tile, int32_t tileCount);

} // namespace korvu::cli
