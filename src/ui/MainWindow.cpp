#include "ui/MainWindow.h"

#include "render/RoomView.h"
#include "render/TilePicker.h"
#include "ui/DocumentSignals.h"
#include "ui/DungeonMapWindow.h"
#include "ui/EditorSettings.h"
#include "ui/HeaderPanel.h"
#include "ui/ImageView.h"
#include "ui/MessageBoxPrompter.h"
#include "ui/NamesDialog.h"
#include "ui/PaintTool.h"
#include "ui/PickerPanel.h"
#include "ui/PreferencesDialog.h"
#include "ui/ProgramIcon.h"
#include "ui/RegionTool.h"
#include "ui/RoomNumberDialog.h"
#include "ui/RoomPanel.h"
#include "ui/SelectTool.h"
#include "ui/SelectionPanel.h"
#include "ui/StatusTexts.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QTimer>
#include <QUndoStack>

namespace korvu {

namespace {

constexpr int kWarningsListed = 10; // load warnings shown in the box itself; all go to details
const QString kTitle = QStringLiteral("KORVU");

QString FromStd(const std::string& text) {
    return QString::fromStdString(text);
}

QString OutOfSpaceDetails(const std::vector<RoomOutOfSpaceCell>& cells) {
    QStringList lines;
    lines.reserve(qsizetype(cells.size()));
    for (const RoomOutOfSpaceCell& place : cells)
        lines << QStringLiteral("Room %1: BG%2 cell %3 kept its old block")
                     .arg(place.room)
                     .arg(place.cell.layer)
                     .arg(place.cell.cell);
    return lines.join(QLatin1Char('\n'));
}

// The one local file a drag carries, or an empty string.
QString DroppedFile(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls() || data->urls().size() != 1)
        return {};
    const QUrl url = data->urls().front();
    return url.isLocalFile() ? url.toLocalFile() : QString();
}

} // namespace

MainWindow::MainWindow(std::unique_ptr<Prompter> answers, QWidget* parent)
    : QMainWindow(parent), prompter(answers ? std::move(answers) : std::make_unique<MessageBoxPrompter>()),
      documentSignals(new DocumentSignals(document, this)), undo(documentSignals->undoStack()) {
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(kTitle);
    setWindowIcon(ProgramIcon());
    setAcceptDrops(true);

    createPanels();
    createMenus();
    createDocks();
    createStatusBar();
    createTools();
    createConnections();
    rebuildRecentMenu();
    setPickerZoom(EditorSettings().pickerZoom());
    setZoom(EditorSettings().roomZoom());
    hexadecimalAction->setChecked(EditorSettings().hexadecimal());
    // The user's names: a file that cannot be used is one warning, once the window is up; the editor
    // starts all the same, with the names it could read.
    const NamesRead read = ReadNamesFile(DefaultNamesPath());
    useNames(read.names);
    if (!read.warning.isEmpty())
        QTimer::singleShot(0, this,
                           [this, warning = read.warning] { prompter->warning(this, kTitle, warning); });

    // Where and how large the user left it; the first time, as large as the panels ask for.
    if (!restoreGeometry(EditorSettings().windowGeometry(objectName()))) {
        resize(sizeHint());
        move(0, 0);
    }
}

MainWindow::~MainWindow() {
    // The children outlive this object's own part while QWidget destroys them: the room view must not call
    // the event filter, and the undo stack, clearing itself, must not reach the window.
    roomView->removeEventFilter(this);
    documentSignals->disconnect(this);
    documentSignals->detach(); // the document goes with this object's members, before its children
    undo->disconnect();
    // A box with the focus reports its edit as it loses the focus to its destruction: not to this window.
    for (QObject* part : std::initializer_list<QObject*>{roomPanel, headerPanel, selectionPanel, selectTool})
        part->disconnect(this);
    delete mapWindow; // stops its drawing before the document goes
}

// --- File and Help -------------------------------------------------------------------------------------

void MainWindow::openFile() {
    tool->finish();
    if (!mayLeaveFile())
        return;
    const QString path = prompter->getOpenFileName(this);
    if (path.isEmpty())
        return;
    OpenFile(path);
}

bool MainWindow::OpenFile(const QString& path) {
    tool->finish();
    const LoadResult result = shown.Open(QFile::encodeName(path).toStdString());
    if (!result.ok) {
        QString text = FromStd(result.error);
        if (!text.contains(QFileInfo(path).fileName()))
            text = path + QStringLiteral(": ") + text;
        prompter->warning(this, kTitle, text);
        return false;
    }
    enableAfterOpen();
    attachMouseHandlers();
    startEditingFile(path);
    imageReplaced();
    showLoadWarnings(path, result.warnings);
    // The free space declared beside the file, and what earlier Saves left free: where a list that grows
    // may go. A record that cannot be read counts nothing free, and says so.
    std::string error;
    if (std::optional<SpaceFile> space = ReadSpaceFile(QFile::encodeName(path).toStdString(), error))
        document.SetSpaceFile(std::move(*space));
    else
        prompter->warning(this, kTitle,
                          QStringLiteral("The record of free space beside the image was not read: no free "
                                         "space is counted\n\n") +
                              FromStd(error));
    return true;
}

void MainWindow::imageReplaced() {
    selectTool->forget();
    regionTool->forget();
    showStamps();              // their pictures, in the new image's tiles
    roomPanel->resetChoices(); // Open resets the edit layer and the show flags; the grid is remembered
    const GridMode grid = EditorSettings().grid();
    shown.SetGridMode(grid);
    roomPanel->showGrid(grid);
    fillHeaderPanel();
    RedrawTilePicker();
    RedrawRoomView();
    updateTitle();
    updateFreeBlocks();
    showPendingRooms();
    refreshDungeonMap(); // the map shows the new image
    refreshImageSpace();
}

bool MainWindow::OpenFileAsking(const QString& path) {
    tool->finish();
    if (!mayLeaveFile())
        return false;
    return OpenFile(path);
}

void MainWindow::startEditingFile(const QString& path) {
    paintTool->setStamp(std::nullopt); // Open selects tile 0: a one-tile brush
    sharedTablesConfirmed.clear();
    warningsAccepted = false;
    readOnlyAccepted = false;
    declinedDiskChange.reset();
    EditorSettings().addRecentFile(path);
    rebuildRecentMenu();
}

void MainWindow::rebuildRecentMenu() {
    for (QAction* item : openRecentMenu->actions())
        if (item != clearRecentAction && !item->isSeparator())
            item->deleteLater();
    openRecentMenu->clear();
    const QStringList files = EditorSettings().recentFiles();
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QString path = files[i];
        QAction* item = openRecentMenu->addAction(
            QStringLiteral("&%1 %2").arg(i + 1).arg(QDir::toNativeSeparators(path)));
        item->setData(path);
        connect(item, &QAction::triggered, this, [this, path] { openRecentFile(path); });
    }
    openRecentMenu->addSeparator();
    openRecentMenu->addAction(clearRecentAction);
    clearRecentAction->setEnabled(!files.isEmpty());
}

void MainWindow::openRecentFile(const QString& path) {
    if (!QFileInfo::exists(path)) {
        // A file that is gone cannot come back through this menu: it leaves the list.
        prompter->warning(this, kTitle, path + QStringLiteral(": the file no longer exists"));
        EditorSettings().removeRecentFile(path);
        rebuildRecentMenu();
        return;
    }
    OpenFileAsking(path);
}

void MainWindow::clearRecentFiles() {
    EditorSettings().clearRecentFiles();
    rebuildRecentMenu();
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (!DroppedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
    const QString path = DroppedFile(event->mimeData());
    if (path.isEmpty())
        return;
    event->acceptProposedAction();
    // Opened once the drop has finished: the unsaved-edits question and the load's messages are modal,
    // and a modal loop inside the drop would keep the dragging application waiting.
    QTimer::singleShot(0, this, [this, path] { OpenFileAsking(path); });
}

void MainWindow::saveRoom() {
    tool->finish();
    saveToFile();
}

void MainWindow::quitEditor() {
    close();
}

void MainWindow::showAbout() {
    prompter->about(this, QStringLiteral("About KORVU"),
                    QStringLiteral("KORVU %1\n\nAn editor for the dungeon rooms of a SNES game's ROM image: "
                                   "step through the rooms, repaint their two background layers "
                                   "with 16x16 tiles and save them back into the image.")
                        .arg(QStringLiteral(KORVU_VERSION)),
                    windowIcon());
}

void MainWindow::editNames() {
    tool->finish();
    NamesDialog dialog(DefaultNamesPath(), this);
    if (dialog.exec() == QDialog::Accepted)
        useNames(dialog.names());
}

void MainWindow::useNames(const Names& names) {
    userNames = names;
    headerPanel->setTagNames(names.tags);
    selectionPanel->setNames(names);
    showSelection();
}

void MainWindow::showPreferences() {
    PreferencesDialog dialog(this);
    dialog.exec();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    tool->finish();
    if (!mayLeaveFile()) {
        event->ignore();
        return;
    }
    EditorSettings().setWindowGeometry(objectName(), saveGeometry());
    if (mapWindow != nullptr && mapWindow->isVisible())
        mapWindow->keepPlace();
    event->accept();
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Asked once the activation is over: a modal question inside the event would be shown while the
    // window is still being activated.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        QTimer::singleShot(0, this, [this] { checkFileOnDisk(); });
}

void MainWindow::checkFileOnDisk() {
    if (!shown.IsOpen() || askingAboutDisk || QApplication::activeModalWidget() != nullptr)
        return;
    if (askAboutChangeOnDisk(false) == DiskChoice::Overwrite)
        saveToFile();
}

MainWindow::DiskChoice MainWindow::askAboutChangeOnDisk(bool atSave) {
    const std::optional<ContentStamp> change = document.ChangeOnDisk();
    if (!change)
        return DiskChoice::Unchanged;
    if (!atSave && declinedDiskChange == change)
        return DiskChoice::Cancelled;
    const QString path = QFile::decodeName(shown.Image()->FileName().c_str());
    askingAboutDisk = true;
    const Prompter::DiskAnswer answer = prompter->askChangedOnDisk(
        this, QStringLiteral("%1 changed on disk.").arg(QFileInfo(path).fileName()));
    askingAboutDisk = false;
    switch (answer) {
    case Prompter::DiskAnswer::Overwrite:
        // The file as it was asked about: a change made after the question still stops the save.
        document.AcceptFileOnDisk(*change);
        declinedDiskChange.reset();
        return DiskChoice::Overwrite;
    case Prompter::DiskAnswer::Reload:
        OpenFile(path);
        return DiskChoice::Reloaded;
    case Prompter::DiskAnswer::Cancel:
        break;
    }
    declinedDiskChange = change;
    return DiskChoice::Cancelled;
}

bool MainWindow::maySaveDespiteWarnings() {
    const size_t count = document.LoadWarningCount();
    if (count == 0 || warningsAccepted)
        return true;
    const QString name = QFileInfo(QFile::decodeName(shown.Image()->FileName().c_str())).fileName();
    warningsAccepted = prompter->askSaveAnyway(
        this,
        QStringLiteral("%1 loaded with %2 warning%3: parts of it could not be read. Save into it anyway?")
            .arg(name)
            .arg(count)
            .arg(count == 1 ? QString() : QStringLiteral("s")));
    return warningsAccepted;
}

bool MainWindow::maySaveIntoReadOnly() {
    const QFileInfo file(QFile::decodeName(shown.Image()->FileName().c_str()));
    if (readOnlyAccepted || !file.isFile() || file.permissions().testFlag(QFileDevice::WriteOwner))
        return true;
    readOnlyAccepted = prompter->askSaveAnyway(
        this, QStringLiteral("%1 is read-only: its owner may not write it. Save into it anyway?")
                  .arg(file.fileName()));
    return readOnlyAccepted;
}

bool MainWindow::saveToFile() {
    if (!shown.IsOpen())
        return false;
    const QString fileName = QFileInfo(QFile::decodeName(shown.Image()->FileName().c_str())).fileName();
    // Nothing changed since the file was opened or saved: it already holds what the window shows.
    if (!document.HasUnwrittenChanges()) {
        showStatusMessage(QStringLiteral("No changes to save in %1").arg(fileName));
        undo->setClean();
        return true;
    }
    if (!maySaveDespiteWarnings() || !maySaveIntoReadOnly())
        return false;
    switch (askAboutChangeOnDisk(true)) {
    case DiskChoice::Unchanged:
    case DiskChoice::Overwrite:
        break;
    case DiskChoice::Reloaded:
    case DiskChoice::Cancelled:
        return false;
    }
    return reportSave(document.Save({.keepBackups = EditorSettings().keepBackup()}), fileName);
}

bool MainWindow::reportSave(const SaveResult& result, const QString& fileName) {
    if (result.backupFailed) {
        prompter->warning(
            this, kTitle,
            QStringLiteral("Could not keep a backup of the file as it was opened, so it was not "
                           "saved. Your edits are kept.\n\n%1\n\nTo save without a backup, "
                           "turn it off in Edit > Preferences.")
                .arg(FromStd(result.error)));
        return false;
    }
    if (!result.outOfSpace.empty())
        prompter->warning(this, kTitle, QStringLiteral("Out of space for 32x32 tiles!"),
                          OutOfSpaceDetails(result.outOfSpace));
    if (!result.written) {
        // The edits stay in the document; a later Save can still write them.
        prompter->warning(this, kTitle, QStringLiteral("Could not save\n\n") + FromStd(result.error));
        return false;
    }
    // Cells that found no free block kept their old ones: those edits are still pending.
    showStatusMessage(SavedText(fileName));
    if (document.HasUnsavedEdits())
        return false;
    undo->setClean();
    return true;
}

void MainWindow::saveAs() {
    tool->finish();
    if (!shown.IsOpen())
        return;
    const QString current = QFile::decodeName(document.FileName().c_str());
    const QString path =
        prompter->getSaveFileName(this, QStringLiteral("Save As"), current,
                                  QStringLiteral("SNES ROM images (*.sfc *.smc);;All files (*)"));
    if (path.isEmpty())
        return;
    if (!maySaveDespiteWarnings())
        return;
    const SaveResult result = document.SaveAs(QFile::encodeName(path).toStdString(),
                                              {.keepBackups = EditorSettings().keepBackup()});
    if (reportSave(result, QFileInfo(path).fileName()) || result.written) {
        // The new file is the one this window edits now: Open Recent offers it, and its changes on disk
        // are asked about.
        declinedDiskChange.reset();
        EditorSettings().addRecentFile(path);
        rebuildRecentMenu();
        updateTitle();
    }
}

bool MainWindow::mayLeaveFile() {
    // Another file or quitting drops the pending edits of every room, and image bytes not yet written
    // (a patch applied, a Save that failed).
    if (!document.HasUnwrittenChanges())
        return true;
    const std::vector<int32_t> rooms = document.RoomsWithEdits();
    const QString question =
        rooms.empty() ? QStringLiteral("Save changes to %1?")
                            .arg(QFileInfo(QFile::decodeName(document.FileName().c_str())).fileName())
                      : QStringLiteral("Save changes to %1?").arg(RoomsText(rooms));
    switch (prompter->askSaveChanges(this, question)) {
    case Prompter::Answer::Save:
        return saveToFile();
    case Prompter::Answer::Discard:
        return true;
    case Prompter::Answer::Cancel:
        break;
    }
    return false;
}

void MainWindow::enableAfterOpen() {
    roomPanel->enableEditing();
    headerPanel->enableEditing();
    for (ImageView* view : {roomView, tilePicker})
        view->setPlaceholderText({});
    extraMenu->menuAction()->setEnabled(true);
    saveRoomAction->setEnabled(true);
    saveAsAction->setEnabled(true);
    // What the menus add to the panels' controls, all of it needing an image.
    for (QAction* action :
         {exportRoomAction,   exportAllAction,    exportTiledAction, importTiledAction, createPatchAction,
          applyPatchAction,   expandImageAction,  regionToolAction,  cutRegionAction,   copyRegionAction,
          pasteRegionAction,  deleteRegionAction, selectAllAction,   addStampAction,    editLayerBG1Action,
          editLayerBG2Action, findTileAction,     replaceTileAction, paintToolAction,   selectToolAction,
          cycleGridAction,    dungeonMapAction,   imageSpaceAction,  goToRoomAction,    stepUpAction,
          stepDownAction,     stepLeftAction,     stepRightAction})
        action->setEnabled(true);
}

void MainWindow::attachMouseHandlers() {
    if (mouseHandlersAttached)
        return;
    mouseHandlersAttached = true;
    connect(tilePicker, &ImageView::mousePressed, this,
            [this](Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) { SelectPickerTile(x, y); });
    // The status bar reads the room under the pointer before the tool paints there.
    connect(roomView, &ImageView::mouseMoved, this, &MainWindow::roomViewPointerMoved);
    // The mouse goes to the tool in use.
    connect(roomView, &ImageView::mouseMoved, this,
            [this](Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, int x, int y) {
                tool->moved(buttons, modifiers, x, y);
            });
    connect(roomView, &ImageView::mousePressed, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y) {
                tool->pressed(button, modifiers, x, y);
            });
    connect(roomView, &ImageView::mouseReleased, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y) {
                tool->released(button, modifiers, x, y);
            });
}

void MainWindow::showLoadWarnings(const QString& path, const std::vector<std::string>& warnings) {
    if (warnings.empty())
        return;
    QStringList all;
    for (const std::string& warning : warnings)
        all << FromStd(warning);
    QStringList listed = all.mid(0, kWarningsListed);
    if (all.size() > kWarningsListed)
        listed << QStringLiteral("... and %1 more (see the details)").arg(all.size() - kWarningsListed);
    const QString text = QStringLiteral("%1 was opened, but parts of it could not be read as expected:\n\n%2")
                             .arg(QFileInfo(path).fileName(), listed.join(QLatin1Char('\n')));
    prompter->warning(this, kTitle, text, all.join(QLatin1Char('\n')));
}

} // namespace korvu
