#pragma once
// The JSON that `korvu-cli info` prints: the image and its rooms as the editor reads them.
#include "render/Names.h"
#include "view/DocumentView.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <functional>
#include <optional>

namespace korvu::cli {

// {"room", "header", "layoutNumber", "telepathicMessage", "paletteSet", "pitsHurt", "tag1", "tag2",
//  "bg1Layout", "bg2Layout", "objects1", "objects2", "objects3", "doors", "sprites", "headerOffset",
//  "objectDataOffset", "spriteDataOffset", "headerSharedWith", "objectsSharedWith", "spritesSharedWith"}:
// the raw values as the tables store them. Beside them each item decoded, as the editor shows it:
// "decodedObjects" [{"list", "index", "x", "y", "type"}], "decodedDoors" [{"index", "x", "y", "direction",
// "slot", "type"}], "decodedSprites" [{"index", "x", "y", "number"}] (x and y: the top-left pixel in the
// room picture; each item also has a "name" where `names` or, for sprites, the built-in table names it), and
// each offset in hex: "headerOffsetHex" "0x0FC2D4", "objectDataOffsetHex", "spriteDataOffsetHex".
// (QJsonDocument writes the keys sorted.)
QJsonObject RoomJson(const GameData& data, int32_t room, const Names& names = {});

enum class JsonLayout { Compact, Indented };

// {"file", "size", "copierHeader", "tile16Count", "rooms"}: every room, or only `room`, as QJsonDocument
// writes the whole object in `layout` (Compact: one line, without its newline; Indented: four spaces a
// level, ending in a newline), handed to `write` in pieces, a room at a time.
void WriteImageJson(const DocumentView& view, const QString& file, std::optional<int32_t> room,
                    const std::function<void(const QByteArray&)>& write,
                    JsonLayout layout = JsonLayout::Compact, const Names& names = {});

} // namespace korvu::cli
