// The main window's room navigation and header panel, drawing, zoom, title and status bar.
#include "render/RoomView.h"
#include "render/TilePicker.h"
#include "session/FreeBlocks.h"
#include "ui/DungeonMapWindow.h"
#include "ui/EditorSettings.h"
#include "ui/ImageView.h"
#include "ui/PromptNumberDialog.h"
#include "ui/StatusTexts.h"
#include "ui/main.h"

#include <QAction>
#include <QCheckBox>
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

void Tfrm_main::ShowRoom(int32_t room) {
    // The gesture ends first, while its own room is still on show: the next line replaces the room
    // that everything below reads.
    finishGesture();
    session.ShowRoom(room);
    undo->clear(); // the history belongs to the room it was made in
    fillHeaderPanel();
    // The tile picker is redrawn along with the room view because its tiles are drawn with the
    // room's graphics, which can differ from room to room.
    RedrawTilePicker();
    RedrawRoomView();
    updateTitle();
    updateFreeBlocks();
    if (mapWindow != nullptr) {
        // mapShowsEdits tells whether there were unsaved edits at the map's last refresh. If there
        // were, the map's pictures are out of date and are drawn again; otherwise it is enough to
        // move the mark of the current room.
        if (mapShowsEdits)
            refreshDungeonMap(); // the edits it showed were saved or dropped
        else
            mapWindow->setCurrentRoom(session.RoomNumber());
    }
}

void Tfrm_main::fillHeaderPanel() {
    const HeaderTexts header = session.Header();
    ShowText(RoomHeaderTag1, header.tag1);
    ShowText(RoomHeaderTag2, header.tag2);
    {
        const QSignalBlocker quiet(RoomNumBox); // showing the room is not typing one
        RoomNumBox->setValue(session.RoomNumber());
    }
    updateStepTips();
    ShowText(layoutBox, header.layout);
    ShowText(PaletteBox, header.palette);
    ShowText(blocksetBox, header.blockset);
    PitsHurtCheck->setChecked(header.pitsHurt);
    ShowText(TelepathicMsgBox, header.telepathicMessage);
    QLineEdit* const tailBoxes[] = {S0, S1, S2, S3, S4};
    // The loop runs over header.tail, which has five entries, and indexes tailBoxes with the same
    // number, so the two must keep the same length and order.
    for (size_t i = 0; i < header.tail.size(); ++i)
        ShowText(tailBoxes[i], header.tail[i]);
}

void Tfrm_main::stepRoom(int32_t delta) {
    // All four step buttons come through here. The edits are asked about before the room changes,
    // and a refusal leaves everything as it was. The sum may fall outside the room numbers: room 5
    // and a step of -16 give -11, which is shown as room 132.
    finishGesture();
    if (!session.IsOpen() || !mayDiscardEdits(Discarding::WorkLayout))
        return;
    ShowRoom(session.RoomNumber() + delta); // wrapped over all 143 rooms
}

void Tfrm_main::Up_ButtonClick() {
    stepRoom(-kRoomColumns);
}
void Tfrm_main::down_buttonClick() {
    stepRoom(kRoomColumns);
}
void Tfrm_main::Left_ButtonClick() {
    stepRoom(-1);
}
void Tfrm_main::Right_ButtonClick() {
    stepRoom(1);
}

void Tfrm_main::goToMapRoom(int room) {
    finishGesture();
    // A click on the room already on show ends here, before mayDiscardEdits, so it neither asks
    // about the edits nor reloads the room over them.
    if (!session.IsOpen() || room < 0 || room >= offsets::kRoomCount || room == session.RoomNumber())
        return;
    if (!mayDiscardEdits(Discarding::WorkLayout))
        return;
    ShowRoom(room);
}

void Tfrm_main::DungeonMap1Click() {
    finishGesture();
    if (!session.IsOpen())
        return;
    // The window is made and filled on the first call and then kept. Later calls only bring it
    // forward, so its contents depend on refreshDungeonMap being called when something changes.
    if (mapWindow == nullptr) {
        mapWindow = new DungeonMapWindow(session, this);
        connect(mapWindow, &DungeonMapWindow::roomClicked, this, &Tfrm_main::goToMapRoom);
        refreshDungeonMap();
    }
    mapWindow->show();
    mapWindow->raise();
    mapWindow->activateWindow();
}

void Tfrm_main::refreshDungeonMap() {
    if (mapWindow == nullptr || !session.IsOpen())
        return;
    // Noted at the same moment as the pictures are made, since ShowRoom relies on it later to
    // decide whether they are still good.
    mapShowsEdits = session.HasUnsavedEdits();
    mapWindow->refresh();
    mapWindow->setCurrentRoom(session.RoomNumber());
}

void Tfrm_main::updateStepTips() {
    const struct {
        QPushButton* button;
        int32_t delta;
        const char* way;
        const char* where; // before any room is on show
    } steps[] = {{Up_Button, -kRoomColumns, "Up", "the room above"},
                 {down_button, kRoomColumns, "Down", "the room below"},
                 {Left_Button, -1, "Left", "the room before"},
                 {Right_Button, 1, "Right", "the room after"}};
    for (const auto& step : steps) {
        // Adding the room count first keeps the left side of % from going negative, and once is
        // enough because no step is larger than a row. Up from room 5: 5 - 16 + 143 = 132. Down
        // from room 140: 140 + 16 + 143 = 299, which leaves 13.
        const int32_t to = (session.RoomNumber() + step.delta + offsets::kRoomCount) % offsets::kRoomCount;
        const QString where =
            session.IsOpen() ? QStringLiteral("room %1").arg(to) : QString::fromLatin1(step.where);
        // %1 stands twice in the pattern and both places get the direction's name, so room 5 gives
        // "Up: room 132 (Alt+Up)". The name must therefore also be the name of the key.
        step.button->setToolTip(QStringLiteral("%1: %2 (Alt+%1)").arg(QLatin1String(step.way), where));
    }
}

std::optional<int32_t> Tfrm_main::roomFromDialog(bool copying) {
    const int32_t current = session.RoomNumber();
    TPromptNumDlg dialog(copying ? TPromptNumDlg::Purpose::CopyRoom : TPromptNumDlg::Purpose::GoToRoom,
                         current, this);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const int32_t room = dialog.roomNumber;
    // A number outside the range is turned down with a message, not wrapped as a step is. The
    // caller gets nullopt for this and for a cancelled dialog alike, so it needs no message of its
    // own.
    if (room < 0 || room >= offsets::kRoomCount) {
        showStatusMessage(NotARoomText(dialog.Edit1->text()));
        return std::nullopt;
    }
    return room;
}

void Tfrm_main::GoToRoom1Click() {
    finishGesture();
    if (!session.IsOpen())
        return;
    const std::optional<int32_t> room = roomFromDialog(false);
    if (!room || !mayDiscardEdits(Discarding::WorkLayout))
        return;
    ShowRoom(*room);
}

void Tfrm_main::RoomNumBoxChange(int room) {
    finishGesture();
    // When the box holds the number of the room on show there is nothing to do. This also ends a
    // run caused by the box merely being brought in line with the session.
    if (!session.IsOpen() || room == session.RoomNumber())
        return;
    if (!mayDiscardEdits(Discarding::WorkLayout)) {
        // The edits are kept, so the box goes back to the room still on show. The blocked signal
        // keeps that write from coming back here as a new room choice.
        const QSignalBlocker quiet(RoomNumBox);
        RoomNumBox->setValue(session.RoomNumber());
        return;
    }
    ShowRoom(room);
}

void Tfrm_main::EntranceBlocksetBoxChange() {
    if (!session.IsOpen())
        return;
    bool isNumber = false;
    // toInt takes the whole text or nothing: an empty box, a lone minus sign or a number too large
    // for an int all count as no number and give the default, not the nearest limit.
    const int value = EntranceBlocksetBox->text().toInt(&isNumber, 10);
    QString corrected;
    if (!isNumber)
        corrected = QString::number(kDefaultEntranceBlockset);
    else if (value > kMaxEntranceBlockset)
        corrected = QString::number(kMaxEntranceBlockset);
    else if (value < 0)
        corrected = QStringLiteral("0");
    // A null string means no correction was needed. Each correction is a plain number in range, so
    // the run it sets off passes the tests and goes on to the session, and the correcting ends
    // after one round.
    if (!corrected.isNull()) {
        // Writing the corrected text changes the box again, and that run shows the room.
        EntranceBlocksetBox->setText(corrected);
        return;
    }
    // Only the graphics follow the new blockset: the work layout, and so any edits, stay.
    session.SetEntranceBlockset(value);
    RedrawTilePicker();
    RedrawRoomView();
}

// --- Drawing ----------------------------------------------------------------------------------------------

void Tfrm_main::RedrawRoomView() {
    // A null rectangle stands for the whole picture in showRoomPicture.
    showRoomPicture(QRect());
}

void Tfrm_main::showRoomPicture(const QRect& changed) {
    const int step = GridStep(session.View().grid);
    const bool whole = changed.isNull();
    // At the smallest zoom, or with no grid, one picture serves. It has any grid already drawn in,
    // and the empty zoomed picture takes away one left from an earlier, larger zoom.
    if (RoomLayout->zoom() == kMinZoom || step == 0) {
        const QImage picture = RenderRoomView(session.Data(), session.Room(), session.View());
        whole ? RoomLayout->setBitmap(picture) : RoomLayout->setBitmap(picture, changed);
        RoomLayout->setZoomedPicture({}, 0);
        return;
    }
    // Magnified, the view draws its own one-pixel grid over the picture without one.
    const QImage withoutGrid = RenderRoomViewWithoutGrid(session.Data(), session.Room(), session.View());
    // The lines go onto a separate copy because both pictures are handed over: this one as the
    // bitmap, and the one without lines for magnified drawing, where lines in the picture would
    // grow thicker with the zoom.
    QImage picture = withoutGrid.copy();
    DrawRoomGrid(picture, session.View().grid);
    if (whole) {
        RoomLayout->setBitmap(picture);
        RoomLayout->setZoomedPicture(withoutGrid, step);
    } else {
        RoomLayout->setBitmap(picture, changed);
        RoomLayout->setZoomedPicture(withoutGrid, step, changed);
    }
}

void Tfrm_main::RedrawTilePicker() {
    tileSelect->setBitmap(
        RenderTilePicker(session.Data(), session.Room().graphics, session.Picker(), session.View().grid));
    const int step = GridStep(session.View().grid);
    // The same choice as for the room view: a picture without grid lines is made only when the
    // picker is magnified and a grid is on, and a null image otherwise clears the old one.
    tileSelect->setZoomedPicture(
        pickerZoomLevel > kMinZoom && step > 0
            ? RenderTilePickerWithoutGrid(session.Data(), session.Room().graphics, session.Picker())
            : QImage(),
        step);
    // The places after the last tile hold nothing: hatched, and the page's range says where the tiles end.
    const int32_t tiles = TilesOnPickerPage(session.Data(), session.Picker().page);
    QRegion empty;
    if (tiles < kPickerPageTiles) {
        // The free places form up to two rectangles: the rest of the row the tiles end in, and the
        // rows below it. When the tiles fill their last row exactly, column is 0 and only the
        // second is needed; with no tiles at all it covers the whole page.
        const int column = tiles % kPickerColumns;
        const int row = tiles / kPickerColumns;
        if (column > 0)
            empty += QRect(column * 16, row * 16, (kPickerColumns - column) * 16, 16);
        const int fullRow = row + (column > 0 ? 1 : 0);
        empty += QRect(0, fullRow * 16, kPickerWidth, kPickerHeight - fullRow * 16);
    }
    tileSelect->setHatched(session.IsOpen() ? empty : QRegion());
    PageTilesLabel->setText(session.IsOpen() ? PageTilesText(session.Picker().page, tiles) : QString());
    // Emptied before the preview is refreshed, so that the preview cannot take up a picture made
    // with the old graphics.
    brushPictureCache = {}; // the graphics may have changed
    refreshBrushPreview();
}

// --- Zoom -------------------------------------------------------------------------------------------------

void Tfrm_main::setZoom(int zoom) {
    // Clamping here lets the zoom commands add or subtract one without testing the limits
    // themselves.
    zoomLevel = std::clamp(zoom, kMinZoom, kMaxZoom);
    RoomLayout->setZoom(zoomLevel);
    ZoomIn1->setEnabled(zoomLevel < kMaxZoom);
    ZoomOut1->setEnabled(zoomLevel > kMinZoom);
    ZoomStatus->setText(ZoomText(zoomLevel));
    // This must follow RoomLayout->setZoom, because showRoomPicture asks the view for its zoom to
    // decide which pictures to hand over.
    if (session.IsOpen())
        RedrawRoomView(); // with or without the view's own grid lines
}

void Tfrm_main::setPickerZoom(int zoom) {
    pickerZoomLevel = std::clamp(zoom, kMinZoom, kMaxPickerZoom);
    tileSelect->setZoom(pickerZoomLevel);
    (pickerZoomLevel == kMinZoom ? PickerZoom1x : PickerZoom2x)->setChecked(true);
    // The clamped level is stored, not the one asked for, and also when no image is open.
    EditorSettings().setPickerZoom(pickerZoomLevel);
    if (session.IsOpen())
        RedrawTilePicker();
}

void Tfrm_main::zoomAround(int zoom, QScrollArea* scroll, QPointF bitmapPoint) {
    // The bitmap point under the pointer stays under it: where it was in the viewport, it is again.
    const auto* view = static_cast<ImageView*>(scroll->widget());
    // Example: bitmap point (100, 50) at zoom 1 with the bars at (20, 10) lies at (80, 40) in the
    // viewport. After a change to zoom 2 the point is at (200, 100), so the bars must go to (120,
    // 60).
    const QPointF inViewport = bitmapPoint * view->zoom() - QPointF(scroll->horizontalScrollBar()->value(),
                                                                    scroll->verticalScrollBar()->value());
    if (scroll == tileSelectScroll)
        setPickerZoom(zoom);
    else
        setZoom(zoom);
    // The zoom is read from the view again because the setters clamp it: at a limit it may differ
    // from the zoom asked for, and the point would jump.
    const QPointF scrolled = bitmapPoint * view->zoom() - inViewport;
    // A scroll bar limits the value to its own range, so near the edges of the picture the point
    // can still shift.
    scroll->horizontalScrollBar()->setValue(int(std::lround(scrolled.x())));
    scroll->verticalScrollBar()->setValue(int(std::lround(scrolled.y())));
}

void Tfrm_main::ZoomIn1Click() {
    setZoom(zoomLevel + 1);
}
void Tfrm_main::ZoomOut1Click() {
    setZoom(zoomLevel - 1);
}
void Tfrm_main::ActualSize1Click() {
    setZoom(kMinZoom);
}

// --- Title and status bar ----------------------------------------------------------------------------------

void Tfrm_main::updateTitle() {
    if (!session.IsOpen()) {
        setWindowTitle(WindowTitle({}, 0));
        return;
    }
    // The stored name is in the file system's encoding, which decodeName turns into a QString;
    // QFileInfo then drops the folders.
    const QString fileName = QFileInfo(QFile::decodeName(session.Image()->fileName.c_str())).fileName();
    setWindowTitle(WindowTitle(fileName, session.RoomNumber()));
    setWindowModified(session.HasUnwrittenChanges());
}

void Tfrm_main::updateFreeBlocks() {
    FreeBlocksStatus->setText(session.IsOpen()
                                  ? FreeBlocksText(ForecastFreeBlocks(session.Data(), session.Room().layout))
                                  : QString());
}

void Tfrm_main::showStatusMessage(const QString& text) {
    constexpr int kStatusMessageMilliseconds = 6000;
    // A timed message gives the status bar back by itself after six seconds.
    statusBar()->showMessage(text, kStatusMessageMilliseconds);
}

void Tfrm_main::updateBrushStatus() {
    BrushStatus->setText(session.IsOpen() ? BrushText(stampBrush, session.Picker().selectedTile) : QString());
}

} // namespace korvu
