// The main window's Tiled maps: File > Export Room as Tiled Map writes the room on show as it shows now
// (render/TiledMap.h, as korvu-cli export --format tmx does for every room); File > Import Tiled Map reads
// a map's two layers into the room on show as one step of the history, or says what does not fit.
#include "render/TiledMap.h"
#include "ui/MainWindow.h"
#include "ui/PaintTool.h"
#include "ui/RoomTool.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>

namespace korvu {

void MainWindow::exportTiledMap() {
    tool->finish();
    if (!shown.IsOpen())
        return;
    const QString start = QFileInfo(QFile::decodeName(shown.Image()->FileName().c_str())).absolutePath();
    const QString folder =
        prompter->getExistingDirectory(this, QStringLiteral("Export Room as Tiled Map"), start);
    if (folder.isEmpty())
        return;
    std::string error;
    if (!WriteTiledMap(shown.Data(), shown.Room(), folder, &error)) {
        prompter->warning(this, QStringLiteral("KORVU"),
                          QStringLiteral("Could not export the room\n\n") + QString::fromStdString(error));
        return;
    }
    showStatusMessage(QStringLiteral("Room %1 exported as %2")
                          .arg(shown.RoomNumber())
                          .arg(folder + QLatin1Char('/') + TiledMapFileName(shown.RoomNumber())));
}

void MainWindow::importTiledMap() {
    tool->finish();
    if (!shown.IsOpen())
        return;
    const QString path = prompter->getOpenFileNameFiltered(this, QStringLiteral("Import Tiled Map"), {},
                                                           QStringLiteral("Tiled maps (*.tmx)"));
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        prompter->warning(this, QStringLiteral("KORVU"),
                          QStringLiteral("Could not read %1\n\n%2").arg(path, file.errorString()));
        return;
    }
    const TiledMapRead read =
        ReadTiledMap(file.readAll(), QFileInfo(path).fileName(), shown.Data(), shown.RoomNumber());
    if (!read.layout) {
        prompter->warning(this, QStringLiteral("KORVU"),
                          QStringLiteral("The map does not fit room %1; nothing was changed.\n\n%2")
                              .arg(shown.RoomNumber())
                              .arg(QString::fromStdString(read.error)));
        return;
    }
    std::vector<QuadrantEdit> edits;
    for (const int32_t layer : {kLayerBG1, kLayerBG2})
        for (int32_t cell = 0; cell < kRoomCells; ++cell)
            for (int32_t quadrant = 0; quadrant < kQuadrantsPerCell; ++quadrant) {
                const QuadrantRef where{layer, cell, quadrant};
                edits.push_back({where, TileOf(*read.layout, where)});
            }
    pushEdit(ApplyRecorded(document, shown.RoomNumber(), edits),
             QStringLiteral("Import %1").arg(QFileInfo(path).fileName()));
}

} // namespace korvu
