/*
 * Defines the command-line options for a room, its view, its paints and its content edits, and
 * turns their text into a RoomOptions. A command first registers what it takes through the option
 * builders, AddPaintOptions and AddContentEditOptions; ReadRoomOptions then fills the RoomOptions
 * and stops at the first usage error. One table of content-edit forms serves both registration and
 * reading, so an edit's name, help and construction sit in one row. Paints and content edits keep
 * the order they were typed in. The text is checked here without the image, so CheckPaintTiles has
 * to follow once the number of tiles is known.
 */
#include "cli/RoomOptions.h"

#include "cli/TileOptions.h"

#include "gamedata/Brush.h"
#include "view/DocumentView.h"

#include <QHash>

#include <array>
#include <utility>

namespace korvu::cli {

namespace {

constexpr int32_t kLargestTile = 0xFFFF; // a work-layout value is stored as 16 bits
// The highest picker page the editor reaches: a right-button pick of tile 0xFFFF.
constexpr int32_t kLastPage = kLargestTile / kPickerPageTiles;
constexpr int32_t kPaintFields = 4;
constexpr int32_t kPaintCellFields = 5;
constexpr int32_t kLastCell = kRoomColumns - 1; // a room is 16 x 16 cells of 32x32 pixels
constexpr int32_t kLastQuadrant = 3;            // quadrants 0 1 / 2 3 inside a cell
const QString kStdout = QStringLiteral("-");
const QString kOutput = QStringLiteral("output");

// The fields of a paint option as integers, or nullopt when their count differs or one is not a number.
template <size_t kFields> std::optional<std::array<int32_t, kFields>> IntegerFields(const QString& text) {
    // Empty parts are kept by split, so "1::8:7" still counts as four fields and its empty second
    // field goes to ParseInteger like any other.
    const QStringList fields = text.split(u':');
    // The count is settled before the loop, which lets the loop index `fields` up to kFields
    // without a check of its own.
    if (fields.size() != qsizetype(kFields))
        return std::nullopt;
    std::array<int32_t, kFields> values{};
    for (size_t i = 0; i < kFields; ++i) {
        const std::optional<int32_t> value = ParseInteger(fields[qsizetype(i)]);
        if (!value)
            return std::nullopt;
        values[i] = *value;
    }
    return values;
}

// A content-edit option: its name, value form and help, and how its integer fields make the edit.
struct ContentEditForm {
    const char* name;
    const char* valueName;
    const char* help;
    size_t fields;
    // Reads `v` by position without a bounds check, so `v` must hold `fields` integers;
    // IntegerList guarantees that before the call. A plain function pointer is enough because the
    // lambdas in the table capture nothing.
    ContentEdit (*make)(const std::vector<int32_t>& v);
};

// In each row `fields` must equal both the number of parts in the value form and the number of
// elements its lambda reads. The array size must match the number of rows: with too few rows the
// code still compiles, and the entries left over have a null name and a null `make`. The ranges in
// the help are text only and are not enforced here.
const std::array<ContentEditForm, 11> kContentEditForms = {{
    {"move-object", "L:I:X:Y",
     "Move entry I (0 = first in the image) of object list L (1-3) to top-left pixel (X, Y), multiples of 8 "
     "in 0-504. Repeatable.",
     4,
     [](const std::vector<int32_t>& v) -> ContentEdit {
         // The integers fill the edit in the order of the value form: "1:0:8:16" gives
         // ObjectMove{1, 0, 8, 16}, that is list 1, entry 0, pixel (8, 16). All are int32_t, so
         // swapping two of them would compile without complaint.
         return ObjectMove{v[0], v[1], v[2], v[3]};
     }},
    {"object-type", "L:I:T", "Give entry I of object list L (1-3) type T (0-32767). Repeatable.", 3,
     [](const std::vector<int32_t>& v) -> ContentEdit {
         return ObjectTypeEdit{v[0], v[1], v[2]};
     }},
    {"door", "I:DIR:SLOT:TYPE",
     "Give door I direction DIR (0 top, 1 bottom, 2 left, 3 right), slot SLOT (0-15) and type TYPE (0-127). "
     "Repeatable.",
     4,
     [](const std::vector<int32_t>& v) -> ContentEdit {
         return DoorEdit{v[0], v[1], v[2], v[3]};
     }},
    {"move-sprite", "I:X:Y", "Move sprite I to pixel (X, Y), multiples of 16 in 0-496. Repeatable.", 3,
     [](const std::vector<int32_t>& v) -> ContentEdit {
         return SpriteMove{v[0], v[1], v[2]};
     }},
    {"sprite-number", "I:N", "Give sprite I sprite number N (0-255). Repeatable.", 2,
     [](const std::vector<int32_t>& v) -> ContentEdit {
         return SpriteNumberEdit{v[0], v[1]};
     }},
    {"add-object", "L:X:Y:T",
     "Add an object of type T (0-32767) with its top-left at pixel (X, Y), multiples of 8 in 0-504, at the "
     "end of object list L (1-3), drawn on top. Repeatable.",
     4,
     [](const std::vector<int32_t>& v) -> ContentEdit {
         // An added object has no entry index, so the type is the fourth integer here, while for
         // --object-type it is the third.
         return ObjectAdd{v[0], v[1], v[2], v[3]};
     }},
    {"remove-object", "L:I", "Remove entry I of object list L (1-3). Repeatable.", 2,
     [](const std::vector<int32_t>& v) -> ContentEdit {
         return ObjectRemove{v[0], v[1]};
     }},
    {"add-door", "DIR:SLOT:TYPE",
     "Add a door of direction DIR (0-3), slot SLOT (0-15) and type TYPE (0-127) at the end of the door "
     "list. Repeatable.",
     3,
     [](const std::vector<int32_t>& v) -> ContentEdit {
         return DoorAdd{v[0], v[1], v[2]};
     }},
    {"remove-door", "I", "Remove door I. Repeatable.", 1,
     [](const std::vector<int32_t>& v) -> ContentEdit { return DoorRemove{v[0]}; }},
    {"add-sprite", "X:Y:N",
     "Add sprite number N (0-255) at pixel (X, Y), multiples of 16 in 0-496, at the end of the sprite list, "
     "drawn on top. Repeatable.",
     3,
     [](const std::vector<int32_t>& v) -> ContentEdit {
         return SpriteAdd{v[0], v[1], v[2]};
     }},
    {"remove-sprite", "I", "Remove sprite I. Repeatable.", 1,
     [](const std::vector<int32_t>& v) -> ContentEdit { return SpriteRemove{v[0]}; }},
}};
// Kept out of the table above because its value is FIELD=VALUE rather than integers separated by
// colons.
const QString kSet = QStringLiteral("set");
// The message is not a HeaderField and becomes its own kind of edit, so ParseSet and SetFieldNames
// both treat this name separately.
const QString kMessageField = QStringLiteral("message");

// Integer fields separated by ':', or nullopt when their count differs from `count` or one is not a number.
std::optional<std::vector<int32_t>> IntegerList(const QString& text, size_t count) {
    // Does the same as IntegerFields, but with a count known only at run time, since it comes from
    // the table row.
    const QStringList fields = text.split(u':');
    if (fields.size() != qsizetype(count))
        return std::nullopt;
    std::vector<int32_t> values;
    for (const QString& field : fields) {
        const std::optional<int32_t> value = ParseInteger(field);
        if (!value)
            return std::nullopt;
        values.push_back(*value);
    }
    return values;
}

// --set FIELD=VALUE as an edit, or nullopt when FIELD is unknown or VALUE not an integer.
std::optional<ContentEdit> ParseSet(const QString& text) {
    // The first '=' divides the text: in "palette=5" it is at index 7, so the field is "palette"
    // and the value text is "5".
    const qsizetype equals = text.indexOf(u'=');
    if (equals < 0)
        return std::nullopt;
    const QString field = text.left(equals);
    const std::optional<int32_t> value = ParseInteger(text.mid(equals + 1));
    if (!value)
        return std::nullopt;
    // Tested before the header names are looked up, because this name leads to a MessageEdit and
    // not a HeaderEdit.
    if (field == kMessageField)
        return MessageEdit{*value};
    const std::optional<HeaderField> header = HeaderFieldNamed(field.toStdString());
    if (!header)
        return std::nullopt;
    // The value's range is not checked at this point; a number too large for a header field still
    // parses and is left to the edit itself.
    return HeaderEdit{*header, *value};
}

// The names --set takes, "palette, blockset, ..., message".
QString SetFieldNames() {
    // These names feed both the help and the error text of --set. ParseSet accepts whatever
    // HeaderFieldNamed knows, so a field missing from this list could work and yet never be shown
    // to the user.
    QStringList names;
    for (const HeaderField field :
         {HeaderField::Palette, HeaderField::Blockset, HeaderField::Tag1, HeaderField::Tag2, HeaderField::HW,
          HeaderField::Stair1, HeaderField::Stair2, HeaderField::ST3DL})
        names << QString::fromUtf8(HeaderFieldName(field));
    return (names << kMessageField).join(QStringLiteral(", "));
}

// Reads every content-edit option in the order given. False after a usage error (reported).
bool ReadContentEdits(CommandLine& line, std::vector<ContentEditOption>& edits) {
    // The n-th time an option appears takes its n-th value. Each option's values are fetched once and
    // read through a const list: indexing a fresh copy of them each time copied them all, and 10,000
    // options took seconds.
    QHash<QString, std::pair<QStringList, qsizetype>> given; // each option's values and how many are taken
    // Each call uses up one value, so it must be called exactly once for each appearance of an
    // option. With --door A --remove-door 2 --door B, the calls return A, 2 and B: the count for
    // "door" goes from 0 to 2 while "remove-door" keeps its own.
    const auto valueOf = [&](const QString& name) -> QString {
        auto found = given.find(name);
        if (found == given.end())
            found = given.insert(name, {line.Values(name), 0});
        const QStringList& values = found->first;
        return values.at(found->second++);
    };
    // This walks over the other options of the command line too, such as --room or --paint; they
    // match neither kSet nor a table row and are passed over without taking a value.
    for (const QString& name : line.NamesInOrder()) {
        if (name == kSet) {
            // Held in a local because the text is needed again for the messages, and a second
            // valueOf call would take the next appearance's value.
            const QString text = valueOf(name);
            const std::optional<ContentEdit> edit = ParseSet(text);
            if (!edit) {
                line.UsageError(QStringLiteral("--set takes FIELD=VALUE with FIELD one of %1 and VALUE an "
                                               "integer, not '%2'")
                                    .arg(SetFieldNames(), text));
                return false;
            }
            edits.push_back({*edit, QStringLiteral("--set ") + text});
            continue;
        }
        for (const ContentEditForm& form : kContentEditForms) {
            // The loop goes on after a match, so names in the table must be unique: a repeated
            // name would call valueOf twice for one appearance and run past the end of its values.
            if (name != QLatin1StringView(form.name))
                continue;
            const QString text = valueOf(name);
            const std::optional<std::vector<int32_t>> fields = IntegerList(text, form.fields);
            if (!fields) {
                // Both the form and the user's text go in through a single arg call, so a "%1"
                // typed by the user is printed as it is and not replaced.
                line.UsageError(
                    QStringLiteral("--%1 takes %2 (integers), not '%3'")
                        .arg(QLatin1StringView(form.name), QLatin1StringView(form.valueName), text));
                return false;
            }
            edits.push_back(
                {form.make(*fields), QStringLiteral("--%1 %2").arg(QLatin1StringView(form.name), text)});
        }
    }
    return true;
}

// Tests the layer and the 16-bit limit, which need no image. Whether the image really has the tile
// is left to CheckPaintTiles.
bool PaintableTile(int32_t layer, int32_t tile) {
    return (layer == kLayerBG1 || layer == kLayerBG2) && tile >= 0 && tile <= kLargestTile;
}

// ParseShowList looks names up here, but the help of --show and its error message in
// ReadRoomOptions spell the names out, so a new entry means changing those texts as well.
const std::array<std::pair<const char*, uint32_t>, 5> kShowNames = {{{"bg1", kShowBG1},
                                                                     {"bg2", kShowBG2},
                                                                     {"objects", kShowObjects},
                                                                     {"doors", kShowDoors},
                                                                     {"sprites", kShowSprites}}};

} // namespace

namespace option {
// ReadRoomOptions and GivenRoom look this option up by the same literal "room", so a rename has to
// be made in all three; the other builders' names are repeated in ReadRoomOptions in the same way.
QCommandLineOption Room() {
    return {QStringLiteral("room"),
            QStringLiteral("The room on show, 0-142: decimal (97) or hexadecimal ($61, 0x61)."),
            QStringLiteral("N")};
}
// The range and default in the help are plain text, while ReadRoomOptions enforces
// kMaxEntranceBlockset and kDefaultEntranceBlockset; they have to be changed together.
QCommandLineOption EntranceBlockset() {
    return {QStringLiteral("entrance-blockset"), QStringLiteral("The entrance blockset, 0-31 (default 15)."),
            QStringLiteral("E")};
}
QCommandLineOption Show() {
    return {
        QStringLiteral("show"),
        QStringLiteral("What the room view draws: a comma-separated subset of bg1,bg2,objects,doors,sprites, "
                       "or all (the default) or none."),
        QStringLiteral("LIST")};
}
QCommandLineOption Grid() {
    return {QStringLiteral("grid"), QStringLiteral("The grid: none (the default), 32 or 16."),
            QStringLiteral("G")};
}
QCommandLineOption CopyFrom() {
    return {QStringLiteral("copy-from"),
            QStringLiteral("After the room is shown, Copy Room from room R (0-142, written as --room's N)."),
            QStringLiteral("R")};
}
QCommandLineOption Paint() {
    return {
        QStringLiteral("paint"),
        QStringLiteral("Paint as a left-button press does: edit layer L (1 = BG1, 2 = BG2), room-view pixel "
                       "(X, Y), selected tile T. Repeatable; applied in order after --copy-from."),
        QStringLiteral("L:X:Y:T")};
}
QCommandLineOption PaintCell() {
    return {
        QStringLiteral("paint-cell"),
        QStringLiteral("Paint quadrant Q (0 1 / 2 3 inside the cell) of cell (COL, ROW), 0-15 each, of edit "
                       "layer L with tile T, as --paint at that quadrant does. Repeatable; --paint and "
                       "--paint-cell are applied in the order given."),
        QStringLiteral("L:COL:ROW:Q:T")};
}
QCommandLineOption Page() {
    return {QStringLiteral("page"), QStringLiteral("The picker page (default 0)."), QStringLiteral("P")};
}
QCommandLineOption Selected() {
    return {QStringLiteral("selected"), QStringLiteral("The selected 16x16 tile (default 0)."),
            QStringLiteral("T")};
}
// "o" and "output" are two names of one option; the code below asks for it by the long one,
// kOutput. Value name and description come from the caller because they depend on what the command
// writes.
QCommandLineOption Output(const QString& valueName, const QString& description) {
    return {{QStringLiteral("o"), QStringLiteral("output")}, description, valueName};
}
} // namespace option

// --set and the table's options must be registered as a group: ReadRoomOptions looks only for
// --set to decide whether to read content edits at all.
void AddContentEditOptions(CommandLine& line) {
    line.AddRepeatableOption(
        {kSet,
         QStringLiteral(
             "Set a header field of the room (0-255 each) or its telepathic message (0-65535); FIELD "
             "is one of %1. Repeatable.")
             .arg(SetFieldNames()),
         QStringLiteral("FIELD=VALUE")});
    // The table's strings are converted as Latin-1, so its help texts must stay within that
    // character set.
    for (const ContentEditForm& form : kContentEditForms)
        line.AddRepeatableOption({QString::fromLatin1(form.name), QString::fromLatin1(form.help),
                                  QString::fromLatin1(form.valueName)});
}

std::optional<uint32_t> ParseShowList(const QString& text) {
    // "all" and "none" count only as the whole text. In "bg1,all" the second part is looked up in
    // kShowNames, is not found, and the list is refused.
    if (text == QStringLiteral("all"))
        return kShowAll;
    // Zero is a valid result meaning that nothing is drawn, so callers must test the optional
    // itself and not the number in it.
    if (text == QStringLiteral("none"))
        return 0u;
    uint32_t flags = 0;
    // Parts are compared exactly, without trimming, and empty ones are kept: "bg1, bg2", "bg1,"
    // and an empty text are all refused.
    for (const QString& part : text.split(u',')) {
        bool known = false;
        for (const auto& [name, bit] : kShowNames) {
            if (part == QLatin1StringView(name)) {
                // The bits are combined with OR, so a name given twice has the same effect as
                // once.
                flags |= bit;
                known = true;
            }
        }
        if (!known)
            return std::nullopt;
    }
    return flags;
}

std::optional<GridMode> ParseGrid(const QString& text) {
    if (text == QStringLiteral("none"))
        return GridMode::None;
    if (text == QStringLiteral("32"))
        return GridMode::Cells32;
    if (text == QStringLiteral("16"))
        return GridMode::Quadrants16;
    return std::nullopt;
}

// The two go together because ReadRoomOptions fetches the values of both as soon as either one is
// set.
void AddPaintOptions(CommandLine& line) {
    line.AddRepeatableOption(option::Paint());
    line.AddRepeatableOption(option::PaintCell());
}

std::optional<PaintOption> ParsePaint(const QString& text) {
    const auto values = IntegerFields<kPaintFields>(text);
    if (!values)
        return std::nullopt;
    const auto [layer, x, y, tile] = *values;
    // A press outside the room view paints nothing: a point there is a mistake, not a no-op.
    if (!PaintableTile(layer, tile) || !QuadrantAt(x, y, layer))
        return std::nullopt;
    // The pixel is kept as typed and not moved to the corner of its quadrant; QuadrantAt served
    // only to show that the point can be painted.
    return PaintOption{layer, x, y, tile, QStringLiteral("--paint ") + text};
}

std::optional<PaintOption> ParsePaintCell(const QString& text) {
    const auto values = IntegerFields<kPaintCellFields>(text);
    if (!values)
        return std::nullopt;
    const auto [layer, column, row, quadrant, tile] = *values;
    const auto inside = [](int32_t value, int32_t last) { return value >= 0 && value <= last; };
    // Column and row must be checked before they are joined into one cell index. Column 16 of row
    // 0 would give 0 * 16 + 16 = 16, which is also column 0 of row 1, so the mistake would paint
    // another cell unnoticed.
    if (!PaintableTile(layer, tile) || !inside(column, kLastCell) || !inside(row, kLastCell) ||
        !inside(quadrant, kLastQuadrant))
        return std::nullopt;
    // The press lands on the quadrant's top-left pixel, which --paint would name.
    const QuadrantPos pos = PosOf(QuadrantRef{layer, row * kRoomColumns + column, quadrant});
    // For "1:3:4:0:7" the cell index is 4 * 16 + 3 = 67, and quadrant 0 starts at the cell's own
    // corner, so the press is at x = 3 * 32 = 96 and y = 4 * 32 = 128. From here on it is handled
    // like any --paint.
    return PaintOption{layer, pos.column * kQuadrantPixels, pos.row * kQuadrantPixels, tile,
                       QStringLiteral("--paint-cell ") + text};
}

bool CheckPaintTiles(const CommandLine& line, const RoomOptions& options, int32_t tileCount) {
    // A tile past the table would be packed into a 32x32 definition that names a tile the image lacks.
    for (const PaintOption& paint : options.paints) {
        // Passes the option as it was typed, so that the message names the paint at fault; the
        // paints after it are not looked at.
        if (!CheckTileInTable(line, paint.option, paint.tile, tileCount))
            return false;
    }
    return true;
}

bool OutputIsStdout(const CommandLine& line) {
    return line.IsSet(kOutput) && line.Value(kOutput) == kStdout;
}

bool RefuseStdoutOutput(const CommandLine& line, const QString& what) {
    // True means there is nothing to refuse and the command may go on, which includes the case
    // where no output was given.
    if (!OutputIsStdout(line))
        return true;
    // The first word of the usage text stands for the command in the message, and `what` completes
    // the phrase after "writes".
    line.UsageError(QStringLiteral("-o - (standard output) takes what is written as one stream (a PNG, a "
                                   "patch, an image); %1 writes %2: give a path")
                        .arg(line.Usage().section(u' ', 0, 0), what));
    return false;
}

// options.room is 0 both by default and for --room 0, so only the command line can tell the two
// apart. Call it after ReadRoomOptions, which puts the parsed number in `options`.
std::optional<int32_t> GivenRoom(const CommandLine& line, const RoomOptions& options) {
    return line.IsSet(QStringLiteral("room")) ? std::optional(options.room) : std::nullopt;
}

// Fields are stored as they are read, so after a false return `options` may be partly filled and
// should not be used. Options tested with IsSet leave the RoomOptions default alone when absent,
// while page, tile and blockset are read through a call that is handed the default.
bool ReadRoomOptions(CommandLine& line, bool roomRequired, RoomOptions& options) {
    const QString room = QStringLiteral("room");
    if (line.Has(room)) {
        const std::optional<int32_t> value = roomRequired ? line.RequiredRoom(room) : line.Room(room, 0);
        if (!value)
            return false;
        options.room = *value;
    }
    const QString entrance = QStringLiteral("entrance-blockset");
    if (line.Has(entrance)) {
        const auto value = line.Integer(entrance, 0, kMaxEntranceBlockset, kDefaultEntranceBlockset);
        if (!value)
            return false;
        options.entranceBlockset = *value;
    }
    const QString show = QStringLiteral("show");
    if (line.IsSet(show)) {
        const std::optional<uint32_t> flags = ParseShowList(line.Value(show));
        if (!flags) {
            line.UsageError(
                QStringLiteral("--show takes a comma-separated subset of bg1,bg2,objects,doors,sprites, "
                               "or all or none, not '%1'")
                    .arg(line.Value(show)));
            return false;
        }
        options.showFlags = *flags;
    }
    const QString grid = QStringLiteral("grid");
    if (line.IsSet(grid)) {
        const std::optional<GridMode> mode = ParseGrid(line.Value(grid));
        if (!mode) {
            line.UsageError(QStringLiteral("--grid takes none, 32 or 16, not '%1'").arg(line.Value(grid)));
            return false;
        }
        options.grid = *mode;
    }
    const QString copyFrom = QStringLiteral("copy-from");
    if (line.IsSet(copyFrom)) {
        // No default is passed, and the option is known to be set, so an empty result here can
        // only mean that the value was refused.
        options.copyFrom = line.Room(copyFrom, std::nullopt);
        if (!options.copyFrom)
            return false;
    }
    // --paint and --paint-cell in the order given: the n-th time an option appears takes its n-th value.
    const QString paint = QStringLiteral("paint"), paintCell = QStringLiteral("paint-cell");
    if (line.IsSet(paint) || line.IsSet(paintCell)) {
        const QStringList paintTexts = line.Values(paint), cellTexts = line.Values(paintCell);
        // One counter for each option, since their values come in separate lists. For --paint A
        // --paint-cell B --paint C the loop reads paintTexts[0], cellTexts[0] and paintTexts[1],
        // which restores the typed order.
        qsizetype paintsRead = 0, cellsRead = 0;
        for (const QString& name : line.NamesInOrder()) {
            const bool isCell = name == paintCell;
            if (name != paint && !isCell)
                continue;
            const QString& text = isCell ? cellTexts[cellsRead++] : paintTexts[paintsRead++];
            const std::optional<PaintOption> parsed = isCell ? ParsePaintCell(text) : ParsePaint(text);
            if (!parsed) {
                // The user's text is filled in by the last arg call of each chain; put earlier, a
                // "%" marker inside it could be replaced by a later number.
                line.UsageError(
                    isCell
                        ? QStringLiteral("--paint-cell takes L:COL:ROW:Q:T with layer L 1 or 2, cell column "
                                         "and row 0-%1, quadrant Q 0-%2 and tile T 0-%3, not '%4'")
                              .arg(kLastCell)
                              .arg(kLastQuadrant)
                              .arg(kLargestTile)
                              .arg(text)
                        : QStringLiteral("--paint takes L:X:Y:T with layer L 1 or 2, a room-view pixel X and "
                                         "Y 0-%1, and tile T 0-%2, not '%3'")
                              .arg(kRoomPixels - 1)
                              .arg(kLargestTile)
                              .arg(text));
                return false;
            }
            options.paints.push_back(*parsed);
        }
    }
    // The && skips the reading for commands without --set, and a false result from
    // ReadContentEdits has already been reported there.
    if (line.Has(kSet) && !ReadContentEdits(line, options.contentEdits))
        return false;
    const QString page = QStringLiteral("page");
    if (line.Has(page)) {
        const auto value = line.Integer(page, 0, kLastPage, 0);
        if (!value)
            return false;
        options.page = *value;
    }
    const QString selected = QStringLiteral("selected");
    if (line.Has(selected)) {
        // Only the 16-bit limit applies here; unlike a painted tile, the selected tile is not
        // covered by CheckPaintTiles.
        const auto value = line.Integer(selected, 0, kLargestTile, 0);
        if (!value)
            return false;
        options.selectedTile = *value;
    }
    return true;
}

} // namespace korvu::cli
