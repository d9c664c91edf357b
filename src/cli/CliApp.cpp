/*
 * Turns a korvu-cli command line into a call of one subcommand. RunCli lets Qt parse the options
 * that stand before the command name, answers help and version itself, then looks the name up in
 * kCommands and returns that command's exit status. The same table feeds the usage text, so one
 * entry makes a command both listed and runnable. The GUI starter is the mutable state kept here:
 * SetGuiStarter has to run before a command calls StartGui, or StartGui does nothing.
 */
#include "cli/CliExit.h"
#include "cli/Commands.h"
#include "cli/Console.h"

#include <QCommandLineParser>

#include <array>
#include <utility>

namespace korvu::cli {

namespace {

// The order here is the order in the help text. The array size is written out: one entry too many
// does not compile, and one too few leaves a last entry of null pointers that the loops below
// would still visit, so change the 13 together with the entries.
const std::array<Command, 13> kCommands = {{
    {"info", "ROM [--room N] [--pretty]", "Print the image and its rooms as one JSON object.", RunInfo},
    {"render", "ROM --room N -o OUT.png [options]",
     "Draw a room as the editor's room view shows it (-o - writes the PNG to stdout).", RunRender},
    {"picker", "ROM --room N -o OUT.png [options]",
     "Draw the tile picker as the editor shows it (-o - writes the PNG to stdout).", RunPicker},
    {"edit",
     "ROM --room N [--copy-from R] [--paint L:X:Y:T ...] "
     "[--paint-cell L:COL:ROW:Q:T ...] [--set FIELD=VALUE ...] [--move-object L:I:X:Y ...] [options] "
     "[--replace-tile A:B [--rooms LIST] [--layer 1|2]] [-o OUT | --backup] [--force]",
     "Copy and paint a room's layout, change its header, objects, doors and sprites, replace a tile in many "
     "rooms, then save as File > Save does.",
     RunEdit},
    {"find", "ROM --tile T [--rooms LIST] [--layer 1|2] [--pretty]",
     "Print every place that shows a 16x16 tile (room, layer, cell and quadrant) as one JSON object.",
     RunFind},
    {"export", "ROM -o DIR [--format png|tmx] [options]",
     "Draw every room to DIR/room-000.png ... room-142.png, or write each as a Tiled map.", RunExport},
    {"import", "ROM MAP.tmx --room N [--objects] [-o OUT | --backup] [--force]",
     "Read a room's two layers back from a Tiled map, then save as File > Save does.", RunImport},
    {"patch",
     "create ORIGINAL MODIFIED -o PATCH [--format ips|bps] | apply ROM PATCH [-o OUT | --backup] [--force]",
     "Make an IPS or BPS patch of the changes between two images, or apply one.", RunPatch},
    {"diff", "A B [--room N] [-o DIR]",
     "Print what differs between two images, room by room, as one JSON object.", RunDiff},
    {"map", "ROM -o MAP.png [--scale S] [--show LIST] [--entrance-blockset E]",
     "Draw the dungeon map: all rooms in the grid the step buttons walk.", RunMap},
    {"space", "ROM [--free-space START-END ...] [--pretty]",
     "Print the map of the image's space as one JSON object: tables, owners, overlaps, free space.",
     RunSpace},
    {"expand", "ROM [-o OUT | --backup] [--force]",
     "Grow a 2 MiB image to 4 MiB, the new half free space for object data.", RunExpand},
    {"make-demo", "OUT [--copier-header]", "Write the built-in demo image.", RunMakeDemo},
}};

QString ToolUsage() {
    QString text =
        QStringLiteral("Usage: korvu-cli <command> [options]\n"
                       "Draws, inspects and edits the dungeon rooms of a ROM image, with the editor's "
                       "own code.\n\nCommands:\n");
    for (const Command& command : kCommands) {
        // All three strings go into one arg() call, which fills the places in a single pass, so a
        // %1 inside a synopsis would stay as written.
        text += QStringLiteral("  %1 %2\n      %3\n")
                    .arg(QLatin1StringView(command.name), QLatin1StringView(command.synopsis),
                         QLatin1StringView(command.summary));
    }
    text +=
        QStringLiteral("\nOptions:\n  -h, --help     Show this help; 'korvu-cli <command> --help' shows a "
                       "command's options.\n  -v, --version  Show the version.\n");
    return text;
}

int ToolUsageError(const QString& message) {
    Complain(message);
    // An error puts the usage on stderr, while --help puts it on stdout, so a mistyped command
    // leaves stdout empty for whoever reads data from it.
    WriteErr(ToolUsage());
    return kExitUsage;
}

} // namespace

namespace {
std::function<void()>& GuiStarter() {
    // Built on the first call, so it is ready however early SetGuiStarter runs.
    static std::function<void()> starter;
    return starter;
}
} // namespace

void SetGuiStarter(std::function<void()> starter) {
    GuiStarter() = std::move(starter);
}

// Runs the starter anew at each call and keeps no record of it; making the application only once
// is up to the starter.
void StartGui() {
    if (GuiStarter())
        GuiStarter()();
}

std::span<const Command> AllCommands() {
    return kCommands;
}

int RunCli(const QStringList& arguments) {
    QCommandLineParser parser;
    // Everything from the command name on belongs to the command.
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the version."));
    parser.addOption(help);
    parser.addOption(version);
    if (!parser.parse(QStringList{QStringLiteral("korvu-cli")} + arguments))
        return ToolUsageError(parser.errorText());
    // Tested before the version, so `-h -v` shows the help.
    if (parser.isSet(help)) {
        WriteOut(ToolUsage());
        return kExitOk;
    }
    if (parser.isSet(version)) {
        WriteOut(QStringLiteral("korvu-cli " KORVU_VERSION "\n"));
        return kExitOk;
    }
    // With `render --help` both words arrive here as positionals: the help test above does not
    // fire, and RunRender gets the --help.
    const QStringList rest = parser.positionalArguments();
    if (rest.isEmpty())
        return ToolUsageError(QStringLiteral("no command given"));
    for (const Command& command : kCommands) {
        // The match is exact and case-sensitive. For `info x.rom --pretty` the command receives
        // `x.rom` and `--pretty`.
        if (rest.front() == QLatin1StringView(command.name))
            return command.run(rest.mid(1));
    }
    return ToolUsageError(QStringLiteral("unknown command '%1'").arg(rest.front()));
}

} // namespace korvu::cli
