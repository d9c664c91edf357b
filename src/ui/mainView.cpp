// The main window's room navigation and header panel, drawing, zoom, title and status bar.
#include "render/RoomView.h"
#include "render/TilePicker.h"
#include "session/FreeBlocks.h"
#include "ui/DungeonMapWindow.h"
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
#include <QScrollArea>
#include <QScrollBar>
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

void Tfrm_main::ShowRoom() {
    finishGesture();
    session.ShowRoom();
    undo->clear(); // the history belongs to the room it was made in
    fillHeaderPanel();
    RedrawTilePicker();
    RedrawRoomView();
    updateTitle();
    updateFreeBlocks();
    if (mapWindow != nullptr) {
        if (mapShowsEdits)
            refreshDungeonMap(); // the edits it showed were saved or dropped
        else
            mapWindow->setCurrentRoom(session.globals.currentRoom);
    }
}

void Tfrm_main::fillHeaderPanel() {
    const HeaderTexts header = session.Header();
    ShowText(RoomHeaderTag1, header.tag1);
    ShowText(RoomHeaderTag2, header.tag2);
    ShowText(RoomNumBox, header.room);
    ShowText(layoutBox, header.layout);
    ShowText(PaletteBox, header.palette);
    ShowText(blocksetBox, header.blockset);
    PitsHurtCheck->setChecked(header.pitsHurt);
    ShowText(TelepathicMsgBox, header.telepathicMessage);
    QLineEdit* const tailBoxes[] = {S0, S1, S2, S3, S4};
    for (size_t i = 0; i < header.tail.size(); ++i)
        ShowText(tailBoxes[i], header.tail[i]);
}

void Tfrm_main::stepRoom(int32_t delta) {
    finishGesture();
    if (!session.IsOpen() || !mayDiscardEdits(Discarding::WorkLayout))
        return;
    session.globals.currentRoom += delta; // ShowRoom wraps it over all 143 rooms
    ShowRoom();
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
    if (!session.IsOpen() || room < 0 || room >= offsets::kRoomCount || room == session.globals.currentRoom)
        return;
    if (!mayDiscardEdits(Discarding::WorkLayout))
        return;
    session.globals.currentRoom = room;
    ShowRoom();
}

void Tfrm_main::DungeonMap1Click() {
    finishGesture();
    if (!session.IsOpen())
        return;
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
    mapShowsEdits = session.HasUnsavedEdits();
    mapWindow->refresh();
    mapWindow->setCurrentRoom(session.globals.currentRoom);
}

void Tfrm_main::GoToRoom1Click() {
    finishGesture();
    if (!session.IsOpen())
        return;
    TPromptNumDlg dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const int32_t room = dialog.roomNumber;
    if (room < 0 || room >= offsets::kRoomCount) {
        statusBar()->showMessage(QStringLiteral("There is no room %1: rooms are 0-142").arg(room), 5000);
        return;
    }
    if (!mayDiscardEdits(Discarding::WorkLayout))
        return;
    session.globals.currentRoom = room;
    ShowRoom();
}

void Tfrm_main::EntranceBlocksetBoxChange() {
    if (!session.IsOpen())
        return;
    bool isNumber = false;
    const int value = EntranceBlocksetBox->text().toInt(&isNumber, 10);
    QString corrected;
    if (!isNumber)
        corrected = QString::number(kDefaultEntranceBlockset);
    else if (value > kMaxEntranceBlockset)
        corrected = QString::number(kMaxEntranceBlockset);
    else if (value < 0)
        corrected = QStringLiteral("0");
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
    RoomLayout->setBitmap(RenderRoomView(session));
}

void Tfrm_main::RedrawTilePicker() {
    tileSelect->setBitmap(RenderTilePicker(session));
}

// --- Zoom -------------------------------------------------------------------------------------------------

void Tfrm_main::setZoom(int zoom) {
    zoomLevel = std::clamp(zoom, kMinZoom, kMaxZoom);
    RoomLayout->setZoom(zoomLevel);
    tileSelect->setZoom(zoomLevel);
    ZoomIn1->setEnabled(zoomLevel < kMaxZoom);
    ZoomOut1->setEnabled(zoomLevel > kMinZoom);
    ZoomStatus->setText(ZoomText(zoomLevel));
}

void Tfrm_main::zoomAround(int zoom, QScrollArea* scroll, QPointF bitmapPoint) {
    // The bitmap point under the pointer stays under it: where it was in the viewport, it is again.
    const auto* view = static_cast<ImageView*>(scroll->widget());
    const QPointF inViewport = bitmapPoint * view->zoom() - QPointF(scroll->horizontalScrollBar()->value(),
                                                                    scroll->verticalScrollBar()->value());
    setZoom(zoom);
    const QPointF scrolled = bitmapPoint * view->zoom() - inViewport;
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
    const QString fileName = QFileInfo(QFile::decodeName(session.globals.rom->fileName.c_str())).fileName();
    setWindowTitle(WindowTitle(fileName, session.globals.currentRoom));
    setWindowModified(session.HasUnwrittenChanges());
}

void Tfrm_main::updateFreeBlocks() {
    FreeBlocksStatus->setText(session.IsOpen() ? FreeBlocksText(ForecastFreeBlocks(session.romData))
                                               : QString());
}

void Tfrm_main::updateBrushStatus() {
    BrushStatus->setText(session.IsOpen() ? BrushText(stampBrush, session.state.selectedTile) : QString());
}

} // namespace korvu
