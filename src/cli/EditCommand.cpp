/*
 * Edits rooms of a ROM image from one command line and saves them together. The line is parsed
 * twice: first as a whole, where room options may repeat, then as one argument list per --room,
 * which RoomGroups splits off and a stricter EditLine parses again. Once the image is open, the
 * groups are applied in order to one document in memory and the tile replacements follow. The
 * single save stands at the very end, so every earlier return leaves the edits unwritten.
 */
#include "cli/CliExit.h"
#include "cli/CliSession.h"
#include "cli/Commands.h"
#include "cli/Console.h"
#include "cli/InPlace.h"
#include "cli/SpaceOptions.h"
#include "cli/TileOptions.h"
#include "session/TileSearch.h"

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace korvu::cli {

namespace {

const QString kReplaceTile = QStringLiteral("replace-tile");

// The options of `edit` that concern the whole run rather than one room.
bool IsRunOption(const QString& name) {
    // RoomGroups skips these names, so they never reach a group's line. That matters most for
    // replace-tile, rooms and layer, which a group's line does not declare and could not parse.
    // The output option is listed under both its spellings.
    return name == QStringLiteral("o") || name == QStringLiteral("output") ||
           name == QStringLiteral("backup") || name == QStringLiteral("force") ||
           name == QStringLiteral("free-space") || name == kReplaceTile || name == QStringLiteral("rooms") ||
           name == QStringLiteral("layer");
}

// --own-table's values as tables, or nullopt (reported) when one names none of them.
std::optional<std::vector<SharedTable>> OwnTables(const CommandLine& line) {
    // Tables come back in the order given, repeats included. Without --own-table the result is an
    // empty list, which is not the same as nullopt: the caller goes on with the first and stops at
    // the second.
    std::vector<SharedTable> tables;
    for (const QString& value : line.Values(QStringLiteral("own-table"))) {
        if (value == QStringLiteral("header"))
            tables.push_back(SharedTable::Header);
        else if (value == QStringLiteral("objects"))
            tables.push_back(SharedTable::Objects);
        else if (value == QStringLiteral("sprites"))
            tables.push_back(SharedTable::Sprites);
        else {
            line.UsageError(
                QStringLiteral("--own-table takes header, objects or sprites, not '%1'").arg(value));
            return std::nullopt;
        }
    }
    return tables;
}

// The edit command's line. For the whole run the options of one room may each come once per --room
// group; a group's own line takes each single-value option once, as a run of one room does.
std::unique_ptr<CommandLine> EditLine(bool wholeRun) {
    // The line is held by pointer so that it keeps its address while the vector of group lines
    // grows around it.
    auto made = std::make_unique<CommandLine>(
        QStringLiteral("edit ROM --room N [--entrance-blockset E] [--copy-from R] "
                       "[--paint L:X:Y:T ...] [--paint-cell L:COL:ROW:Q:T ...] [--set FIELD=VALUE ...] "
                       "[--move-object L:I:X:Y ...] [--object-type L:I:T ...] [--door I:DIR:SLOT:TYPE ...] "
                       "[--move-sprite I:X:Y ...] [--sprite-number I:N ...] [--add-object L:X:Y:T ...] "
                       "[--remove-object L:I ...] [--add-door DIR:SLOT:TYPE ...] [--remove-door I ...] "
                       "[--add-sprite X:Y:N ...] [--remove-sprite I ...] [--own-table TABLE ...] "
                       "[--pits-hurt on|off] [--room N ...] "
                       "[--replace-tile A:B ... [--rooms LIST] [--layer 1|2]] "
                       "[--free-space START-END ...] [-o OUT | --backup] [--force]"),
        QStringLiteral(
            "Shows room N, applies the copy, the paints and then the edits of what the room "
            "holds (in the order given; I counts entries from 0 in the image's order), then "
            "saves as File > Save does: the layout is packed into 32x32 definitions and the "
            "whole image written, back to ROM or to OUT. --room may be given again: each "
            "room's options follow its --room, the rooms are edited in the order given (the "
            "same room twice applies both groups in turn) and everything is written in one "
            "save. --replace-tile needs no --room: it changes every room of --rooms at once, "
            "after the groups, and the rooms it changed are packed in the same save. An edit that "
            "cannot be made is a usage "
            "error and nothing is written. An edit of a header, object data (objects and doors) "
            "or sprite data that other rooms share changes it for them too: one line on stderr "
            "names them. A list that grows or shrinks is laid out anew at Save: in its old place when "
            "it fits, else in free space of its kind (sprite data in bank $09, object data "
            "anywhere; see korvu-cli space), every room that points at it pointed at the new "
            "place; when space is short nothing is written (exit status 1, \"Not saved: ...\"). "
            "Exit status 3 when some cell found no free "
            "definition (the image is still written). Written back into ROM, the file is "
            "locked from before it is read until it is replaced: another KORVU writer of "
            "ROM waits its turn, or this run fails with \"ROM is being changed by another "
            "program\" after %1 seconds.")
            .arg(std::chrono::duration_cast<std::chrono::seconds>(kLockPatience).count()));
    CommandLine& line = *made;
    line.AddPositional(QStringLiteral("ROM"), QStringLiteral("The ROM image."));
    for (const QCommandLineOption& option : {option::Room(), option::EntranceBlockset(), option::CopyFrom()})
        wholeRun ? line.AddRepeatableOption(option) : line.AddOption(option);
    AddPaintOptions(line);
    AddContentEditOptions(line);
    // Replacement is set for the run as a whole, so a group's line leaves these three out.
    if (wholeRun) {
        line.AddRepeatableOption(option::ReplaceTile());
        line.AddOption(option::Rooms());
        line.AddOption(option::Layer());
    }
    line.AddOption(option::Output(QStringLiteral("OUT"),
                                  QStringLiteral("Write the image here and leave ROM untouched (a file: not "
                                                 "-, use patch create for a stream of the changes).")));
    line.AddRepeatableOption(QCommandLineOption(
        QStringLiteral("own-table"),
        QStringLiteral("Give the room its own copy of a table it shares with other rooms (header, objects: "
                       "its object data with the doors, or sprites), before its edits: they then change "
                       "only its copy, which Save puts in free space of the table's kind. Repeatable."),
        QStringLiteral("TABLE")));
    line.AddOption(QCommandLineOption(
        QStringLiteral("pits-hurt"),
        QStringLiteral("Put the room on the pits-hurt list (on) or take it off (off); Save lays the list out "
                       "anew, in free space anywhere when it grows past its place."),
        QStringLiteral("on|off")));
    AddFreeSpaceOption(line);
    line.AddOption(option::Backup());
    line.AddOption(option::Force());
    return made;
}

// The arguments of each --room group, in order, each as a line of its own (ROM first). With one --room
// every room option belongs to it wherever it stands, as it always has; with several, an option before the
// first --room is a usage error (reported; nullopt).
std::optional<std::vector<QStringList>> RoomGroups(const CommandLine& line) {
    // Walks the options in command line order and pairs the nth use of a name with its nth value.
    // For "--room 5 --paint A --room 7 --paint B" the names are room, paint, room, paint, and the
    // counts in taken pick 5, A, 7, B. The result is two groups: ROM --room 5 --paint A, and ROM
    // --room 7 --paint B.
    const QStringList names = line.NamesInOrder();
    // No --room at all counts as one room too: the options are still gathered into a group, and
    // the missing --room is found when that group is read.
    const bool oneRoom = line.Values(QStringLiteral("room")).size() <= 1;
    std::vector<QStringList> groups;
    QStringList beforeFirstRoom;
    std::map<QString, qsizetype> taken; // how many values of each option are placed so far
    for (const QString& name : names) {
        if (IsRunOption(name))
            continue;
        // A name seen for the first time starts at 0 in the map, and the increment comes after the
        // lookup, so its first value is taken first.
        const QString value = line.Values(name).value(taken[name]++);
        // Each option is written out again with a value. The flags that take none, backup and
        // force, are run options and have been skipped by now.
        const QStringList argument{QStringLiteral("--") + name, value};
        // Only the ROM goes in here. The --room argument itself is appended at the end of the loop
        // body like any other, so each group's line carries its own --room.
        if (name == QStringLiteral("room") && (!oneRoom || groups.empty()))
            groups.push_back({line.Positional()});
        if (groups.empty()) {
            if (!oneRoom) {
                line.UsageError(QStringLiteral("--%1 %2 comes before the first --room: each room's options "
                                               "follow its --room")
                                    .arg(name, value));
                return std::nullopt;
            }
            beforeFirstRoom << argument;
            continue;
        }
        groups.back() << argument;
    }
    // RunEdit relies on at least one group coming back, and the line below needs a front element.
    if (groups.empty())
        groups.push_back({line.Positional()});
    // With several rooms beforeFirstRoom is empty here, since the loop has already returned at the
    // first option that came too early.
    groups.front() << beforeFirstRoom;
    return groups;
}

} // namespace

int RunEdit(const QStringList& arguments) {
    const std::unique_ptr<CommandLine> wholeRun = EditLine(true);
    CommandLine& line = *wholeRun;
    int status = kExitOk;
    if (!line.Parse(arguments, status))
        return status;
    const std::optional<WriteTarget> target = ReadWriteTarget(line);
    if (!target)
        return kExitUsage;
    // --replace-tile alone edits no room of its own: no --room group then.
    const bool replacing = line.IsSet(kReplaceTile);
    // Pairs of A and B in the order given. Only their form and the 16-bit range are checked here;
    // whether B is in the image's table has to wait until the image is open.
    std::vector<std::pair<int32_t, int32_t>> replacements;
    for (const QString& text : line.Values(kReplaceTile)) {
        const std::optional<std::pair<int32_t, int32_t>> pair = ParseTilePair(text);
        if (!pair)
            return line.UsageError(
                QStringLiteral("--replace-tile takes A:B, two 16x16 tile numbers 0-65535, not '%1'")
                    .arg(text));
        replacements.push_back(*pair);
    }
    TileScope scope;
    if (!ReadTileScope(line, scope))
        return kExitUsage;
    // Without a replacement these two would have no effect, so they are refused rather than
    // ignored.
    if (!replacing && (line.IsSet(QStringLiteral("rooms")) || line.IsSet(QStringLiteral("layer"))))
        return line.UsageError(QStringLiteral("--rooms and --layer say where --replace-tile replaces; give "
                                              "--replace-tile A:B"));
    std::optional<std::vector<QStringList>> groups = RoomGroups(line);
    if (!groups)
        return kExitUsage;
    // RoomGroups made a group without a room for this case. Reading it would fail, as every group
    // must name its room, so it is dropped and the loops over rooms below do nothing.
    if (replacing && !line.IsSet(QStringLiteral("room")))
        groups->clear();
    // Every group read before anything is opened: a mistake in the last room's options writes nothing.
    std::vector<std::unique_ptr<CommandLine>> groupLines;
    // groupLines, rooms, ownTables and pitsHurt run in parallel: each pass of the loop adds one
    // entry to all four, and later loops read them with the same index. A new option of the group
    // kind needs the same treatment.
    std::vector<RoomOptions> rooms;
    std::vector<std::vector<SharedTable>> ownTables; // each group's --own-table
    std::vector<std::optional<bool>> pitsHurt;       // each group's --pits-hurt
    for (const QStringList& group : *groups) {
        // The group's line is kept after parsing because the paint check, the content edits and
        // the error messages further down still read from it.
        groupLines.push_back(EditLine(false));
        rooms.emplace_back();
        if (!groupLines.back()->Parse(group, status))
            return status;
        if (!ReadRoomOptions(*groupLines.back(), true, rooms.back()))
            return kExitUsage;
        std::optional<std::vector<SharedTable>> owned = OwnTables(*groupLines.back());
        if (!owned)
            return kExitUsage;
        ownTables.push_back(std::move(*owned));
        const CommandLine& groupLine = *groupLines.back();
        // Starts as nullopt, meaning the option was not given and the list is left alone. That
        // differs from false, which takes the room off the list.
        pitsHurt.emplace_back();
        if (groupLine.IsSet(QStringLiteral("pits-hurt"))) {
            const QString value = groupLine.Value(QStringLiteral("pits-hurt"));
            if (value != QStringLiteral("on") && value != QStringLiteral("off")) {
                groupLine.UsageError(QStringLiteral("--pits-hurt takes on or off, not '%1'").arg(value));
                return kExitUsage;
            }
            pitsHurt.back() = value == QStringLiteral("on");
        }
    }
    ImageDocument document;
    DocumentView view(document);
    // The target is handed over at opening, not just at saving, because a run that writes back
    // into ROM holds the file's lock from before it is read.
    if (!OpenForWriting(view, line.Positional(), *target))
        return kExitFailure;
    // The tile count is known only from the open image, so these checks could not join the earlier
    // ones. They still come before the first edit, and every group is checked before any is
    // applied.
    const int32_t tileCount = view.Data().Tile16Count();
    for (size_t i = 0; i < rooms.size(); ++i) {
        if (!CheckPaintTiles(*groupLines[i], rooms[i], tileCount))
            return kExitUsage;
    }
    for (const auto& [from, to] : replacements) {
        // Only B must be in the table: A past it may still be named by a damaged layout and be replaced.
        if (!CheckTileInTable(line, QStringLiteral("--replace-tile %1:%2").arg(from).arg(to), to, tileCount))
            return kExitUsage;
    }
    // The free space a list that changes length may move into: declared beside ROM, and for this run.
    std::optional<SpaceFile> space = ReadSpaceFileOf(line.Positional(), status);
    if (!space)
        return status;
    document.SetSpaceFile(std::move(*space));
    // The ranges are checked against the size of the open image, which is why this option is read
    // so late.
    std::optional<std::vector<ByteSpan>> freeSpace = ReadFreeSpaceOptions(line, view.Image()->Size(), status);
    if (!freeSpace)
        return status;
    // The order inside a group matters. PrepareRoom shows the room and applies its copy and
    // paints; then the room gets its own tables, so that the content edits after them change only
    // its copy. Were the content edits first, they would land in the shared table and change the
    // other rooms as well. All groups work on the same document, so a room given twice starts its
    // second group from what the first one left.
    for (size_t i = 0; i < rooms.size(); ++i) {
        PrepareRoom(view, rooms[i]);
        for (const SharedTable table : ownTables[i]) {
            const Applied owned = document.Apply(OwnTableEdit{rooms[i].room, table});
            if (!owned.Ok()) {
                groupLines[i]->UsageError(QStringLiteral("--own-table: ") +
                                          QString::fromStdString(owned.refusal));
                return kExitUsage;
            }
        }
        if (!ApplyContentEdits(view, *groupLines[i], rooms[i]))
            return kExitUsage;
        // This asks whether the option was given; the dereferenced value below says on or off.
        if (pitsHurt[i]) {
            const Applied set = document.Apply(PitsHurtEdit{rooms[i].room, *pitsHurt[i]});
            if (!set.Ok()) {
                groupLines[i]->UsageError(QStringLiteral("--pits-hurt: ") +
                                          QString::fromStdString(set.refusal));
                return kExitUsage;
            }
        }
    }
    // Each replacement is planned on the document as the one before left it, so they chain: with
    // 5:6 and then 6:7, the places that held 5 become 6 and then, within the same scope, 7.
    // Swapping the order would leave them at 6.
    for (const auto& [from, to] : replacements) {
        const TileReplacement plan = PlanReplace(document, from, to, scope);
        for (const LayoutEdit& edit : plan.edits)
            document.Apply(edit);
        WriteErr(QStringLiteral("--replace-tile %1:%2: %3\n")
                     .arg(from)
                     .arg(to)
                     .arg(QString::fromStdString(PlacesText(plan.places, plan.Rooms()))));
    }
    // freeSpace is moved into the save options and must not be read after this.
    SaveOptions saving{.keepBackups = target->inPlace.backup, .freeSpace = std::move(*freeSpace)};
    // The view moves on from room to room, so each group's room is named here for packing and not
    // just the last one shown. A room given twice is listed twice.
    for (const RoomOptions& room : rooms)
        saving.packAlso.push_back(room.room);
    // An empty otherFile means the image goes back into ROM.
    return SaveAsCommanded(document, target->otherFile, saving);
}

} // namespace korvu::cli
