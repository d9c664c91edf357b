#include "cli/CliSession.h"

#include "cli/Console.h"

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

void PrepareRoom(RoomSession& session, const RoomOptions& options) {
    session.SetEntranceBlockset(options.entranceBlockset);
    session.globals.currentRoom = options.room;
    session.ShowRoom();
    session.state.showFlags = options.showFlags;
    session.state.gridMode = options.gridMode;
    if (options.copyFrom)
        session.CopyRoom(*options.copyFrom);
    for (const PaintOption& paint : options.paints) {
        session.state.editLayer = paint.layer;
        session.state.selectedTile = paint.tile;
        session.PaintAt(paint.x, paint.y);
    }
    session.state.pickerPage = options.page;
    session.state.selectedTile = options.selectedTile;
}

} // namespace korvu::cli
