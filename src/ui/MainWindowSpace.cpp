// File > Expand Image and View > Image Space: the window's side of gamedata/ImageExpand and
// gamedata/ImageSpace, which korvu-cli's `expand` and `space` share.
#include "gamedata/ImageExpand.h"
#include "session/SpaceFile.h"
#include "ui/DocumentSignals.h"
#include "ui/ImageSpaceWindow.h"
#include "ui/MainWindow.h"
#include "ui/RoomTool.h"

#include <QFile>
#include <QStatusBar>

namespace korvu {

namespace {

const QString kTitle = QStringLiteral("KORVU");
constexpr int kStatusMillis = 5000; // how long a note stays in the status bar

} // namespace

void MainWindow::expandImage() {
    tool->finish();
    if (!shown.IsOpen())
        return;
    std::string error;
    std::vector<uint8_t> expanded = ExpandImage(*shown.Image(), error);
    // The new half is recorded as free beside the file first: when that cannot be written, nothing changes.
    std::optional<SpaceFile> space;
    if (!expanded.empty())
        space = ReadSpaceFile(shown.Image()->FileName(), error);
    if (space) {
        space->expandedFrom = kExpandableImageSize;
        if (WriteSpaceFile(shown.Image()->FileName(), *space, error))
            document.SetSpaceFile(*space);
        else
            space.reset();
    }
    if (!space) {
        prompter->warning(this, kTitle,
                          QStringLiteral("Could not expand the image\n\n") + QString::fromStdString(error));
        return;
    }
    ImageBytesEdit redo{std::make_shared<const std::vector<uint8_t>>(std::move(expanded))};
    Applied applied = document.Apply(redo);
    if (!applied.Ok()) {
        prompter->warning(this, kTitle,
                          QStringLiteral("Could not expand the image\n\n") +
                              QString::fromStdString(applied.refusal));
        return;
    }
    // One step of the history: Undo gives the 2 MiB image back (the record beside the file then names bytes
    // the image lacks, which the map passes over).
    if (applied.undo)
        documentSignals->record(
            HistoryStep{"Expand Image", -1, {std::move(redo)}, {std::move(*applied.undo)}});
    statusBar()->showMessage(
        QStringLiteral(
            "Image expanded to 4 MiB: the new half is free space for object data; save to write it "
            "to the file"),
        kStatusMillis);
}

void MainWindow::showImageSpace() {
    tool->finish();
    if (!shown.IsOpen())
        return;
    if (spaceWindow == nullptr) {
        spaceWindow = new ImageSpaceWindow(shown, this);
        refreshImageSpace();
    }
    spaceWindow->show();
    spaceWindow->raise();
    spaceWindow->activateWindow();
}

void MainWindow::refreshImageSpace() {
    if (spaceWindow != nullptr && shown.IsOpen())
        spaceWindow->refresh();
}

} // namespace korvu
