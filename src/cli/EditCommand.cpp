#include "cli/CliExit.h"
#include "cli/CliSession.h"
#include "cli/Commands.h"
#include "cli/Console.h"
#include "cli/InPlace.h"

namespace korvu::cli {

namespace {

// What File > Save shows for each cell that kept its old definition.
const QString kOutOfSpace = QStringLiteral("Out of space for 32x32 tiles!");

} // namespace

int RunEdit(const QStringList& arguments) {
    CommandLine line(
        QStringLiteral("edit ROM --room N [--entrance-blockset E] [--copy-from R] "
                       "[--paint L:X:Y:T ...] [--paint-cell L:COL:ROW:Q:T ...] [--set FIELD=VALUE ...] "
                       "[--move-object L:I:X:Y ...] [--object-type L:I:T ...] [--door I:DIR:SLOT:TYPE ...] "
                       "[--move-sprite I:X:Y ...] [--sprite-number I:N ...] [-o OUT | --backup] [--force]"),
        QStringLiteral("Shows room N, applies the copy, the paints and then the edits of what the room "
                       "holds (in the order given; I counts entries from 0 in the image's order), then "
                       "saves as File > Save does: the layout is packed into 32x32 definitions and the "
                       "whole image written, back to ROM or to OUT. An edit that cannot be made is a usage "
                       "error and nothing is written. An edit of a header, object data (objects and doors) "
                       "or sprite data that other rooms share changes it for them too: one line on stderr "
                       "names them. Exit status 3 when some cell found no free "
                       "definition (the image is still written). Written back into ROM, the file is "
                       "locked from before it is read until it is replaced: another KORVU writer of "
                       "ROM waits its turn, or this run fails with \"ROM is being changed by another "
                       "program\" after %1 seconds.")
            .arg(std::chrono::duration_cast<std::chrono::seconds>(kLockPatience).count()));
    line.AddPositional(QStringLiteral("ROM"), QStringLiteral("The ROM image."));
    for (const QCommandLineOption& option : {option::Room(), option::EntranceBlockset(), option::CopyFrom()})
        line.AddOption(option);
    AddPaintOptions(line);
    AddContentEditOptions(line);
    line.AddOption(option::Output(QStringLiteral("OUT"),
                                  QStringLiteral("Write the image here and leave ROM untouched.")));
    line.AddOption(option::Backup());
    line.AddOption(option::Force());
    int status = kExitOk;
    if (!line.Parse(arguments, status))
        return status;
    const QString output = QStringLiteral("output");
    const bool toOtherFile = line.IsSet(output);
    RoomOptions options;
    InPlaceOptions inPlace;
    if (!ReadRoomOptions(line, true, options) || !ReadInPlaceOptions(line, toOtherFile, inPlace) ||
        !RefuseStdoutOutput(line, QStringLiteral("an image")))
        return kExitUsage;
    ImageDocument document;
    DocumentView view(document);
    if (toOtherFile ? !OpenImage(view, line.Positional()) : !OpenInPlace(view, line.Positional(), inPlace))
        return kExitFailure;
    if (!CheckPaintTiles(line, options, view.Data().Tile16Count()))
        return kExitUsage;
    PrepareRoom(view, options);
    if (!ApplyContentEdits(view, line, options))
        return kExitUsage;
    const SaveResult saved = toOtherFile ? document.SaveCopy(line.Value(output).toStdString())
                                         : document.Save({.keepBackups = inPlace.backup});
    for (size_t i = 0; i < saved.outOfSpace.size(); ++i)
        WriteErr(kOutOfSpace + u'\n');
    if (!saved.written) {
        Complain(QString::fromStdString(saved.error));
        return kExitFailure;
    }
    return saved.outOfSpace.empty() ? kExitOk : kExitOutOfSpace;
}

} // namespace korvu::cli
