#include "cli/CliSession.h"

#include "cli/Commands.h"
#include "cli/Console.h"
#include "render/ExportRooms.h"

#include <QBuffer>

#include <algorithm>

namespace korvu::cli {

bool OpenImage(RoomSession& session, const QString& path, OpenMode mode) {
    const std::string file = path.toStdString();
    return ReportLoad(mode == OpenMode::Locked ? session.OpenLocked(file) : session.Open(file), path);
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

void StartGuiForNames(const RoomSession& session, bool anyRoom) {
    if ((session.View().showFlags & kShowSprites) == 0 || !session.IsOpen())
        return;
    if (anyRoom || !session.Data().rooms[size_t(session.RoomNumber())].sprites.empty())
        StartGui();
}

bool WritePicture(const QImage& bitmap, const CommandLine& line) {
    if (OutputIsStdout(line)) {
        QByteArray png;
        QBuffer buffer(&png);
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

void PrepareRoom(RoomSession& session, const RoomOptions& options) {
    session.SetEntranceBlockset(options.entranceBlockset);
    session.ShowRoom(options.room);
    session.SetShowFlags(options.showFlags);
    session.SetGridMode(options.grid);
    if (options.copyFrom)
        session.CopyRoom(*options.copyFrom);
    for (const PaintOption& paint : options.paints) {
        session.SetEditLayer(paint.layer);
        session.SelectTile(paint.tile);
        session.PaintAt(paint.x, paint.y);
    }
    session.SetPickerPage(options.page);
    session.SelectTile(options.selectedTile);
}

bool ApplyContentEdits(RoomSession& session, const CommandLine& line, const RoomOptions& options) {
    std::vector<SharedTable> changed; // each table an edit changed, once, in the order first changed
    QStringList notes;
    for (const ContentEditOption& option : options.contentEdits) {
        const ContentEditResult result = session.ApplyContentEdit(option.edit);
        if (!result.Ok()) {
            line.UsageError(option.option + QStringLiteral(": ") + QString::fromStdString(result.refusal));
            return false;
        }
        const std::optional<SharedTable> table = TableOf(option.edit);
        if (!result.undo || !table || std::find(changed.begin(), changed.end(), *table) != changed.end())
            continue;
        changed.push_back(*table);
        const std::vector<int32_t> others = session.RoomsSharingEdit(option.edit);
        if (!others.empty())
            notes << QString::fromStdString(SharedTableNote(session.RoomNumber(), *table, others));
    }
    // Only once every edit is made: a refused edit writes nothing, so nothing is shared either.
    for (const QString& note : notes)
        WriteErr(note + u'\n');
    return true;
}

} // namespace korvu::cli
