/*
 * Joins the command line to DocumentView: loads an image, brings a room into the state the options
 * ask for, applies content edits and writes pictures. The loading, editing and writing steps print
 * their own failure and return false, so a caller only picks the exit status. PrepareRoom needs a
 * view whose image is loaded, and ApplyContentEdits works on the room that PrepareRoom left on
 * show.
 */
#include "cli/CliSession.h"

#include "cli/Commands.h"
#include "cli/Console.h"
#include "render/ExportRooms.h"

#include <QBuffer>

#include <algorithm>

namespace korvu::cli {

bool OpenImage(DocumentView& view, const QString& path, OpenMode mode) {
    const std::string file = path.toStdString();
    return ReportLoad(mode == OpenMode::Locked ? view.OpenLocked(file) : view.Open(file), path);
}

bool ReportLoad(const LoadResult& result, const QString& path) {
    if (!result.ok) {
        Complain(QString::fromStdString(result.error));
        return false;
    }
    for (const std::string& warning : result.warnings)
        Complain(path + QStringLiteral(": warning: ") + QString::fromStdString(warning));
    return true;
}

void StartGuiForNames(const DocumentView& view, bool anyRoom) {
    // The open check has to come before Data() is indexed by the room number below.
    if ((view.Options().showFlags & kShowSprites) == 0 || !view.IsOpen())
        return;
    if (anyRoom || !view.Data().rooms[size_t(view.RoomNumber())].sprites.empty())
        StartGui();
}

bool WritePicture(const QImage& bitmap, const CommandLine& line) {
    if (OutputIsStdout(line)) {
        QByteArray png;
        QBuffer buffer(&png);
        // This reason covers the first two steps; WriteOutBytes replaces it if the write itself
        // fails. The PNG is built in memory first, so a failed encoding sends nothing to stdout.
        QString reason = QStringLiteral("cannot encode the PNG");
        if (buffer.open(QIODevice::WriteOnly) && SavePng(bitmap, buffer) && WriteOutBytes(png, reason))
            return true;
        Complain(QStringLiteral("standard output: ") + reason);
        return false;
    }
    return WritePngFile(bitmap, line.Value(QStringLiteral("output")));
}

bool WritePngFile(const QImage& bitmap, const QString& path) {
    std::string error;
    if (WritePng(bitmap, path.toStdString(), &error))
        return true;
    Complain(QString::fromStdString(error));
    return false;
}

void PrepareRoom(DocumentView& view, const RoomOptions& options) {
    view.SetEntranceBlockset(options.entranceBlockset);
    view.ShowRoom(options.room);
    view.SetShowFlags(options.showFlags);
    view.SetGridMode(options.grid);
    // Copied before the paints, so that they land on top of the copied layout.
    if (options.copyFrom)
        view.CopyRoom(*options.copyFrom);
    for (const PaintOption& paint : options.paints) {
        view.SetEditLayer(paint.layer);
        view.SelectTile(paint.tile);
        view.PaintAt(paint.x, paint.y);
    }
    view.SetPickerPage(options.page);
    // Each paint selects its own tile, so the tile asked for is set after the loop; set earlier,
    // the last paint's tile would stay selected.
    view.SelectTile(options.selectedTile);
}

bool ApplyContentEdits(DocumentView& view, const CommandLine& line, const RoomOptions& options) {
    std::vector<SharedTable> changed; // each table an edit changed, once, in the order first changed
    QStringList notes;
    for (const ContentEditOption& option : options.contentEdits) {
        const ContentEditResult result = view.ApplyContentEdit(option.edit);
        // Edits made before the refused one stay in the view, so the caller must not save it.
        if (!result.Ok()) {
            line.UsageError(option.option + QStringLiteral(": ") + QString::fromStdString(result.refusal));
            return false;
        }
        const std::optional<SharedTable> table = TableOf(option.edit);
        // An accepted edit without an undo step counts as no change. Two edits of one table give
        // one note, since the second finds the table in `changed`.
        if (!result.undo || !table || std::find(changed.begin(), changed.end(), *table) != changed.end())
            continue;
        changed.push_back(*table);
        const std::vector<int32_t> others = view.RoomsSharingEdit(option.edit);
        if (!others.empty())
            notes << QString::fromStdString(SharedTableNote(view.RoomNumber(), *table, others));
    }
    // Only once every edit is made: a refused edit writes nothing, so nothing is shared either.
    for (const QString& note : notes)
        WriteErr(note + u'\n');
    return true;
}

} // namespace korvu::cli
