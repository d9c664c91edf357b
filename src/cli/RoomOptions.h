#pragma once
// The options korvu-cli's subcommands share (--room, --entrance-blockset, --show, --grid, --copy-from,
// --paint, --page, --selected, -o), and their values as the editor's state holds them.
#include "cli/CommandLine.h"
#include "gamedata/ContentEdit.h"
#include "render/RoomOnShow.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace korvu::cli {

// --paint L:X:Y:T: a left-button press at room-view pixel (X, Y) with edit layer L and selected tile T.
// Only what can be painted is accepted: X and Y inside the 512x512 view, T one of the image's 16x16 tiles
// (checked once the image is open, before anything is drawn or written).
// --paint-cell L:COL:ROW:Q:T is the same press at the top-left pixel of quadrant Q of cell (COL, ROW).
struct PaintOption {
    int32_t layer = 1;
    int32_t x = 0;
    int32_t y = 0;
    int32_t tile = 0;
    QString option; // the option as given, "--paint-cell 1:3:4:0:7", for messages
};

// --set, --move-object, --object-type, --door, --move-sprite, --sprite-number: one edit of what the room
// holds. Parsing checks only the form (FIELD known, the right count of integers); the values are checked by
// the edit itself once the image is open, which names what is wrong.
struct ContentEditOption {
    ContentEdit edit;
    QString option; // the option as given, "--move-object 1:0:8:16", for messages
};

struct RoomOptions {
    int32_t room = 0;
    int32_t entranceBlockset = kDefaultEntranceBlockset;
    uint32_t showFlags = kShowAll;
    GridMode grid = GridMode::None;
    std::optional<int32_t> copyFrom;
    std::vector<PaintOption> paints;
    std::vector<ContentEditOption> contentEdits; // applied after the copy and the paints, in order
    int32_t page = 0;
    int32_t selectedTile = 0;
};

// The options, to add to a command line.
namespace option {
QCommandLineOption Room();
QCommandLineOption EntranceBlockset();
QCommandLineOption Show();
QCommandLineOption Grid();
QCommandLineOption CopyFrom();
QCommandLineOption Paint();
QCommandLineOption PaintCell();
QCommandLineOption Page();
QCommandLineOption Selected();
QCommandLineOption Output(const QString& valueName, const QString& description);
} // namespace option

// --paint and --paint-cell, both repeatable.
void AddPaintOptions(CommandLine& line);

// The content-edit options (edit only), each repeatable.
void AddContentEditOptions(CommandLine& line);

// Reads the options the command line has. --room is required when `roomRequired`. False after a usage
// error, which has been reported.
bool ReadRoomOptions(CommandLine& line, bool roomRequired, RoomOptions& options);
// --room's value when it was given, else nullopt (for info and diff, which then take every room).
std::optional<int32_t> GivenRoom(const CommandLine& line, const RoomOptions& options);

// "bg1,doors" -> the showFlags bits; "all" and "none" stand alone. Nullopt when malformed.
std::optional<uint32_t> ParseShowList(const QString& text);
// "none", "32", "16" -> grid mode 0, 1, 2.
std::optional<GridMode> ParseGrid(const QString& text);
// "L:X:Y:T" with L 1 or 2, (X, Y) inside the room view and T 0-65535. Nullopt when malformed.
std::optional<PaintOption> ParsePaint(const QString& text);
std::optional<PaintOption> ParsePaintCell(const QString& text);
// After the image is open: a paint whose tile is not in the image's table of `tileCount` 16x16 tiles is a
// usage error (reported, naming the option); false then.
bool CheckPaintTiles(const CommandLine& line, const RoomOptions& options, int32_t tileCount);

// `-o -`: what the command writes as one stream (a PNG, a patch, an image) goes to standard output.
bool OutputIsStdout(const CommandLine& line);
// For the commands whose output is a folder or a file written in place (export, diff -o, edit): `-o -` is
// a usage error (reported); false then.
bool RefuseStdoutOutput(const CommandLine& line, const QString& what);

} // namespace korvu::cli
