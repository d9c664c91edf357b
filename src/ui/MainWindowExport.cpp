// The main window's PNG export: the room on show as the room view shows it, and every room through the
// same export as korvu-cli's, with a progress dialog that can be cancelled.
#include "render/ExportRooms.h"
#include "render/RoomView.h"
#include "ui/MainWindow.h"
#include "ui/PaintTool.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStatusBar>

namespace korvu {

namespace {

constexpr int kStatusMessageMs = 8000; // how long an export's outcome stays in the status bar

// Where the open image lies: exports are offered beside it.
QString FolderOfImage(const DocumentView& shown) {
    return QFileInfo(QFile::decodeName(shown.Image()->FileName().c_str())).absolutePath();
}

} // namespace

void MainWindow::exportRoom() {
    tool->finish();
    if (!shown.IsOpen())
        return;
    const QString romFolder = FolderOfImage(shown);
    const QString suggested =
        QDir(romFolder).filePath(QString::fromStdString(RoomPngName(shown.RoomNumber())));
    const QString path = prompter->getSaveFileName(this, QStringLiteral("Export Room as PNG"), suggested,
                                                   QStringLiteral("PNG images (*.png)"));
    if (path.isEmpty())
        return;
    std::string error;
    // What the view shows: the work layout with its unsaved edits, the show choices and the grid.
    if (!WritePng(RenderRoomView(shown.Data(), shown.Room(), shown.Options()),
                  QFile::encodeName(path).toStdString(), &error)) {
        prompter->warning(this, QStringLiteral("KORVU"),
                          QStringLiteral("Could not export the room\n\n") + QString::fromStdString(error));
        return;
    }
    statusBar()->showMessage(
        QStringLiteral("Room %1 exported to %2").arg(shown.RoomNumber()).arg(QDir::toNativeSeparators(path)),
        kStatusMessageMs);
}

void MainWindow::exportAllRooms() {
    tool->finish();
    if (!shown.IsOpen())
        return;
    const QString romFolder = FolderOfImage(shown);
    const QString folder =
        prompter->getExistingDirectory(this, QStringLiteral("Export All Rooms"), romFolder);
    if (folder.isEmpty())
        return;
    // The rooms as the room view would show them now: entrance blockset, show choices and grid, and the
    // room on show with its unsaved edits.
    ExportOptions options;
    options.entranceBlockset = shown.EntranceBlockset();
    options.showFlags = shown.Options().showFlags;
    options.grid = shown.Options().grid;
    options.editedRooms = shown.EditedRooms();
    ExportResult result;
    {
        const std::unique_ptr<Progress> progress =
            prompter->startProgress(this, QStringLiteral("Exporting the rooms as PNG images..."));
        result =
            ExportRooms(*shown.Image(), QFile::encodeName(folder).toStdString(), options,
                        [&progress](int32_t done, int32_t total) { return progress->report(done, total); });
    }
    const QString where = QDir::toNativeSeparators(folder);
    if (result.cancelled) {
        statusBar()->showMessage(QStringLiteral("Export cancelled: %1 of %2 rooms written to %3")
                                     .arg(result.written)
                                     .arg(offsets::kRoomCount)
                                     .arg(where),
                                 kStatusMessageMs);
    } else if (!result.ok) {
        prompter->warning(this, QStringLiteral("KORVU"),
                          QStringLiteral("Could not export all rooms (%1 written)\n\n%2")
                              .arg(result.written)
                              .arg(QString::fromStdString(result.error)));
    } else {
        statusBar()->showMessage(QStringLiteral("%1 rooms exported to %2").arg(result.written).arg(where),
                                 kStatusMessageMs);
    }
}

} // namespace korvu
