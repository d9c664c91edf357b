#include "cli/CliExit.h"
#include "cli/CliSession.h"
#include "cli/Commands.h"
#include "cli/Console.h"
#include "cli/RoomJson.h"

namespace korvu::cli {

int RunInfo(const QStringList& arguments) {
    CommandLine line(
        QStringLiteral("info ROM [--room N] [--pretty]"),
        QStringLiteral("Prints the image and its rooms as one JSON object on stdout: file, size, "
                       "copierHeader, tile16Count and rooms (all 143, or only room N)."));
    line.AddPositional(QStringLiteral("ROM"), QStringLiteral("The ROM image."));
    line.AddOption(option::Room());
    const QString pretty = QStringLiteral("pretty");
    line.AddOption(QCommandLineOption(pretty, QStringLiteral("Indent the JSON, one member or item a line.")));
    int status = kExitOk;
    if (!line.Parse(arguments, status))
        return status;
    RoomOptions options;
    if (!ReadRoomOptions(line, false, options))
        return kExitUsage;
    ImageDocument document;
    DocumentView view(document);
    if (!OpenImage(view, line.Positional()))
        return kExitFailure;
    const std::optional<int32_t> room = GivenRoom(line, options);
    // The user's names for types and sprites, as the editor shows them; a broken file is one warning.
    const NamesRead names = ReadNamesFile(DefaultNamesPath());
    if (!names.warning.isEmpty())
        Complain(names.warning);
    // The compact form is one line; the indented one ends with its own newline.
    const bool indented = line.IsSet(pretty);
    WriteImageJson(
        view, line.Positional(), room, [](const QByteArray& text) { WriteOutBytes(text); },
        indented ? JsonLayout::Indented : JsonLayout::Compact, names.names);
    if (!indented)
        WriteOutBytes("\n");
    return kExitOk;
}

} // namespace korvu::cli
