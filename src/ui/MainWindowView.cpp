// The main window's room navigation and header panel, drawing, zoom, title and status bar.
#include "render/RoomItems.h"
#include "render/RoomView.h"
#include "render/TilePicker.h"
#include "session/FreeBlocks.h"
#include "ui/DungeonMapWindow.h"
#include "ui/EditorSettings.h"
#include "ui/ImageView.h"
#include "ui/MainWindow.h"
#include "ui/PaintTool.h"
#include "ui/RoomNumberDialog.h"
#include "ui/SelectTool.h"
#include "ui/StatusTexts.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStatusBar>
#include <QUndoStack>

#include <cmath>

namespace korvu {

namespace {

// A display-only box shows the start of its text, also when the text is longer than the box.
void ShowText(QLineEdit* box, const std::string& text) {
    box->setText(QString::fromStdString(text));
    box->setCursorPosition(0);
}

} // namespace

// --- Room navigation and header panel ------------------------------------------------------------------

void MainWindow::ShowRoom(int32_t room) {
    paintTool->finish();
    session.ShowRoom(room);
    roomShown();
}

void MainWindow::roomShown() {
    undo->clear(); // the history belongs to the room it was made in
    selectTool->forget();
    fillHeaderPanel();
    RedrawTilePicker();
    RedrawRoomView();
    updateTitle();
    updateFreeBlocks();
    if (mapWindow != nullptr) {
        if (mapShowsEdits)
            refreshDungeonMap(); // the edits it showed were saved or dropped
        else
            mapWindow->setCurrentRoom(session.RoomNumber());
    }
}

void MainWindow::fillHeaderPanel() {
    const HeaderTexts header = session.Header();
    // activated, which makes an edit, comes from the user's choice only.
    tag1Box->setCurrentIndex(session.IsOpen() ? session.Room().record.GetTag1() : 0);
    tag2Box->setCurrentIndex(session.IsOpen() ? session.Room().record.GetTag2() : 0);
    {
        const QSignalBlocker quiet(roomNumberBox); // showing the room is not typing one
        roomNumberBox->setValue(session.RoomNumber());
    }
    updateStepTips();
    ShowText(layoutBox, header.layout);
    ShowText(paletteBox, header.palette);
    ShowText(blocksetBox, header.blockset);
    pitsHurtBox->setChecked(header.pitsHurt);
    ShowText(telepathicMessageBox, header.telepathicMessage);
    QLineEdit* const tailBoxes[] = {headerByte9Box, headerByte10Box, headerByte11Box, headerByte12Box,
                                    headerByte13Box};
    for (size_t i = 0; i < header.tail.size(); ++i)
        ShowText(tailBoxes[i], header.tail[i]);
}

void MainWindow::stepRoom(int32_t delta) {
    paintTool->finish();
    if (!session.IsOpen() || !mayDiscardEdits(Discarding::WorkLayout))
        return;
    session.StepRoom(delta); // wrapped over all 143 rooms
    roomShown();
}

void MainWindow::stepUp() {
    stepRoom(-kRoomColumns);
}
void MainWindow::stepDown() {
    stepRoom(kRoomColumns);
}
void MainWindow::stepLeft() {
    stepRoom(-1);
}
void MainWindow::stepRight() {
    stepRoom(1);
}

void MainWindow::goToMapRoom(int room) {
    paintTool->finish();
    if (!session.IsOpen() || room < 0 || room >= offsets::kRoomCount || room == session.RoomNumber())
        return;
    if (!mayDiscardEdits(Discarding::WorkLayout))
        return;
    ShowRoom(room);
}

void MainWindow::showDungeonMap() {
    paintTool->finish();
    if (!session.IsOpen())
        return;
    if (mapWindow == nullptr) {
        mapWindow = new DungeonMapWindow(session, this);
        connect(mapWindow, &DungeonMapWindow::roomClicked, this, &MainWindow::goToMapRoom);
        refreshDungeonMap();
    }
    mapWindow->show();
    mapWindow->raise();
    mapWindow->activateWindow();
}

void MainWindow::refreshDungeonMap() {
    if (mapWindow == nullptr || !session.IsOpen())
        return;
    mapShowsEdits = session.HasUnsavedEdits();
    mapWindow->refresh();
    mapWindow->setCurrentRoom(session.RoomNumber());
}

void MainWindow::updateStepTips() {
    const struct {
        QPushButton* button;
        int32_t delta;
        const char* way;
        const char* where; // before any room is on show
    } steps[] = {{stepUpButton, -kRoomColumns, "Up", "the room above"},
                 {stepDownButton, kRoomColumns, "Down", "the room below"},
                 {stepLeftButton, -1, "Left", "the room before"},
                 {stepRightButton, 1, "Right", "the room after"}};
    for (const auto& step : steps) {
        const int32_t to = (session.RoomNumber() + step.delta + offsets::kRoomCount) % offsets::kRoomCount;
        const QString where =
            session.IsOpen() ? QStringLiteral("room %1").arg(to) : QString::fromLatin1(step.where);
        step.button->setToolTip(QStringLiteral("%1: %2 (Alt+%1)").arg(QLatin1String(step.way), where));
    }
}

std::optional<int32_t> MainWindow::roomFromDialog(bool copying) {
    const int32_t current = session.RoomNumber();
    RoomNumberDialog dialog(
        copying ? RoomNumberDialog::Purpose::CopyRoom : RoomNumberDialog::Purpose::GoToRoom, current, this);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const int32_t room = dialog.roomNumber;
    if (room < 0 || room >= offsets::kRoomCount) {
        showStatusMessage(NotARoomText(dialog.numberBox->text()));
        return std::nullopt;
    }
    return room;
}

void MainWindow::goToRoom() {
    paintTool->finish();
    if (!session.IsOpen())
        return;
    const std::optional<int32_t> room = roomFromDialog(false);
    if (!room || !mayDiscardEdits(Discarding::WorkLayout))
        return;
    ShowRoom(*room);
}

void MainWindow::roomNumberTyped(int room) {
    paintTool->finish();
    if (!session.IsOpen() || room == session.RoomNumber())
        return;
    if (!mayDiscardEdits(Discarding::WorkLayout)) {
        const QSignalBlocker quiet(roomNumberBox);
        roomNumberBox->setValue(session.RoomNumber());
        return;
    }
    ShowRoom(room);
}

void MainWindow::entranceBlocksetTyped() {
    if (!session.IsOpen())
        return;
    bool isNumber = false;
    const int value = entranceBlocksetBox->text().toInt(&isNumber, 10);
    QString corrected;
    if (!isNumber)
        corrected = QString::number(kDefaultEntranceBlockset);
    else if (value > kMaxEntranceBlockset)
        corrected = QString::number(kMaxEntranceBlockset);
    else if (value < 0)
        corrected = QStringLiteral("0");
    if (!corrected.isNull()) {
        // Writing the corrected text changes the box again, and that run shows the room.
        entranceBlocksetBox->setText(corrected);
        return;
    }
    // Only the graphics follow the new blockset: the work layout, and so any edits, stay.
    session.SetEntranceBlockset(value);
    RedrawTilePicker();
    RedrawRoomView();
}

// --- Drawing ----------------------------------------------------------------------------------------------

void MainWindow::RedrawRoomView() {
    showRoomPicture(QRect());
}

void MainWindow::showRoomPicture(const QRect& changed) {
    const int step = GridStep(session.View().grid);
    const bool whole = changed.isNull();
    const QRect selected = selecting() ? selectTool->selectionArea() : QRect();
    if (roomView->zoom() == kMinZoom || step == 0) {
        QImage picture = RenderRoomView(session.Data(), session.Room(), session.View());
        DrawSelectionOutline(picture, selected);
        whole ? roomView->setBitmap(picture) : roomView->setBitmap(picture, changed);
        roomView->setZoomedPicture({}, 0);
        return;
    }
    // Magnified, the view draws its own one-pixel grid over the picture without one.
    QImage withoutGrid = RenderRoomViewWithoutGrid(session.Data(), session.Room(), session.View());
    DrawSelectionOutline(withoutGrid, selected);
    QImage picture = withoutGrid.copy();
    DrawRoomGrid(picture, session.View().grid);
    if (whole) {
        roomView->setBitmap(picture);
        roomView->setZoomedPicture(withoutGrid, step);
    } else {
        roomView->setBitmap(picture, changed);
        roomView->setZoomedPicture(withoutGrid, step, changed);
    }
}

void MainWindow::RedrawTilePicker() {
    tilePicker->setBitmap(
        RenderTilePicker(session.Data(), session.Room().graphics, session.Picker(), session.View().grid));
    const int step = GridStep(session.View().grid);
    tilePicker->setZoomedPicture(
        pickerZoomLevel > kMinZoom && step > 0
            ? RenderTilePickerWithoutGrid(session.Data(), session.Room().graphics, session.Picker())
            : QImage(),
        step);
    // The places after the last tile hold nothing: hatched, and the page's range says where the tiles end.
    const int32_t tiles = TilesOnPickerPage(session.Data(), session.Picker().page);
    QRegion empty;
    if (tiles < kPickerPageTiles) {
        const int column = tiles % kPickerColumns;
        const int row = tiles / kPickerColumns;
        if (column > 0)
            empty += QRect(column * 16, row * 16, (kPickerColumns - column) * 16, 16);
        const int fullRow = row + (column > 0 ? 1 : 0);
        empty += QRect(0, fullRow * 16, kPickerWidth, kPickerHeight - fullRow * 16);
    }
    tilePicker->setHatched(session.IsOpen() ? empty : QRegion());
    pageTilesLabel->setText(session.IsOpen() ? PageTilesText(session.Picker().page, tiles) : QString());
    paintTool->graphicsChanged(); // the graphics may have changed
}

// --- Zoom -------------------------------------------------------------------------------------------------

void MainWindow::setZoom(int zoom) {
    zoomLevel = std::clamp(zoom, kMinZoom, kMaxZoom);
    roomView->setZoom(zoomLevel);
    zoomInAction->setEnabled(zoomLevel < kMaxZoom);
    zoomOutAction->setEnabled(zoomLevel > kMinZoom);
    zoomStatus->setText(ZoomText(zoomLevel));
    if (session.IsOpen())
        RedrawRoomView(); // with or without the view's own grid lines
}

void MainWindow::setPickerZoom(int zoom) {
    pickerZoomLevel = std::clamp(zoom, kMinZoom, kMaxPickerZoom);
    tilePicker->setZoom(pickerZoomLevel);
    (pickerZoomLevel == kMinZoom ? pickerZoom1xAction : pickerZoom2xAction)->setChecked(true);
    EditorSettings().setPickerZoom(pickerZoomLevel);
    if (session.IsOpen())
        RedrawTilePicker();
}

void MainWindow::zoomAround(int zoom, QScrollArea* scroll, QPointF bitmapPoint) {
    // The bitmap point under the pointer stays under it: where it was in the viewport, it is again.
    const auto* view = static_cast<ImageView*>(scroll->widget());
    const QPointF inViewport = bitmapPoint * view->zoom() - QPointF(scroll->horizontalScrollBar()->value(),
                                                                    scroll->verticalScrollBar()->value());
    if (scroll == tilePickerScroll)
        setPickerZoom(zoom);
    else
        setZoom(zoom);
    const QPointF scrolled = bitmapPoint * view->zoom() - inViewport;
    scroll->horizontalScrollBar()->setValue(int(std::lround(scrolled.x())));
    scroll->verticalScrollBar()->setValue(int(std::lround(scrolled.y())));
}

void MainWindow::zoomIn() {
    setZoom(zoomLevel + 1);
}
void MainWindow::zoomOut() {
    setZoom(zoomLevel - 1);
}
void MainWindow::zoomToActualSize() {
    setZoom(kMinZoom);
}

// --- Title and status bar ----------------------------------------------------------------------------------

void MainWindow::updateTitle() {
    if (!session.IsOpen()) {
        setWindowTitle(WindowTitle({}, 0));
        return;
    }
    const QString fileName = QFileInfo(QFile::decodeName(session.Image()->fileName.c_str())).fileName();
    setWindowTitle(WindowTitle(fileName, session.RoomNumber()));
    setWindowModified(session.HasUnwrittenChanges());
}

void MainWindow::updateFreeBlocks() {
    freeBlocksStatus->setText(session.IsOpen()
                                  ? FreeBlocksText(ForecastFreeBlocks(session.Data(), session.Room().layout))
                                  : QString());
}

void MainWindow::showStatusMessage(const QString& text) {
    constexpr int kStatusMessageMilliseconds = 6000;
    statusBar()->showMessage(text, kStatusMessageMilliseconds);
}

void MainWindow::updateBrushStatus() {
    brushStatus->setText(session.IsOpen() ? BrushText(paintTool->stamp(), session.Picker().selectedTile)
                                          : QString());
}

} // namespace korvu
