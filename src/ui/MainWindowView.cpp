// The main window's room navigation and the panels' values, drawing, zoom, title and status bar.
#include "render/RoomItems.h"
#include "render/RoomView.h"
#include "render/TilePicker.h"
#include "session/FreeBlocks.h"
#include "ui/DungeonMapWindow.h"
#include "ui/EditorSettings.h"
#include "ui/HeaderPanel.h"
#include "ui/ImageView.h"
#include "ui/MainWindow.h"
#include "ui/NumberFormat.h"
#include "ui/PaintTool.h"
#include "ui/PickerPanel.h"
#include "ui/RegionTool.h"
#include "ui/RoomNumberDialog.h"
#include "ui/RoomPanel.h"
#include "ui/SelectTool.h"
#include "ui/SelectionPanel.h"
#include "ui/StatusTexts.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTimer>
#include <QUndoStack>

#include <cmath>

namespace korvu {

// --- Room navigation and header panel ------------------------------------------------------------------

void MainWindow::ShowRoom(int32_t room) {
    tool->finish();
    shown.ShowRoom(room);
    roomShown();
}

void MainWindow::roomShown() {
    selectTool->forget();
    regionTool->forget();
    fillHeaderPanel();
    RedrawTilePicker();
    RedrawRoomView();
    updateTitle();
    if (mapWindow != nullptr)
        mapWindow->setCurrentRoom(shown.RoomNumber());
}

void MainWindow::fillHeaderPanel() {
    roomPanel->showRoom(shown.RoomNumber(), shown.IsOpen());
    headerPanel->showHeader(shown.Header(), shown.IsOpen() ? shown.Room().record.GetTag1() : 0,
                            shown.IsOpen() ? shown.Room().record.GetTag2() : 0);
}

void MainWindow::stepRoom(int32_t delta) {
    tool->finish();
    if (!shown.IsOpen())
        return;
    shown.StepRoom(delta); // wrapped over all 143 rooms
    roomShown();
}

void MainWindow::goToMapRoom(int room) {
    tool->finish();
    if (!shown.IsOpen() || room < 0 || room >= offsets::kRoomCount || room == shown.RoomNumber())
        return;
    ShowRoom(room);
}

void MainWindow::showDungeonMap() {
    tool->finish();
    if (!shown.IsOpen())
        return;
    if (mapWindow == nullptr) {
        mapWindow = new DungeonMapWindow(shown, this);
        connect(mapWindow, &DungeonMapWindow::roomClicked, this, &MainWindow::goToMapRoom);
        mapWindow->setHexadecimal(hexNumbers);
        refreshDungeonMap();
    }
    mapWindow->show();
    mapWindow->raise();
    mapWindow->activateWindow();
}

void MainWindow::refreshDungeonMap() {
    if (mapWindow == nullptr || !shown.IsOpen())
        return;
    mapWindow->refresh();
    mapWindow->setEditedRooms(document.RoomsWithEdits());
    mapWindow->setCurrentRoom(shown.RoomNumber());
}

std::optional<int32_t> MainWindow::roomFromDialog(bool copying) {
    const int32_t current = shown.RoomNumber();
    RoomNumberDialog dialog(
        copying ? RoomNumberDialog::Purpose::CopyRoom : RoomNumberDialog::Purpose::GoToRoom, current, this);
    if (copying)
        dialog.setPreviewSource([this](int32_t room) {
            return RenderRoomView(shown.Data(), shown.RoomAsShown(room), shown.Options());
        });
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
    tool->finish();
    if (!shown.IsOpen())
        return;
    const std::optional<int32_t> room = roomFromDialog(false);
    if (!room)
        return;
    ShowRoom(*room);
}

void MainWindow::roomNumberTyped(int32_t room) {
    tool->finish();
    if (!shown.IsOpen() || room == shown.RoomNumber())
        return;
    ShowRoom(room);
}

void MainWindow::entranceBlocksetChanged(int32_t blockset) {
    if (!shown.IsOpen())
        return;
    // Only the graphics follow the new blockset: the work layout, and so any edits, stay.
    shown.SetEntranceBlockset(blockset);
    RedrawTilePicker();
    RedrawRoomView();
}

// --- What changed ---------------------------------------------------------------------------------------

void MainWindow::documentChanged(const ChangeSet& changes) {
    // The view (shown) has followed already; what it shows that changed is drawn again.
    if (changes.imageReplaced && !changes.saved) {
        // Open, Apply Patch and its undo: every table was read anew.
        selectTool->forget();
        regionTool->forget();
        fillHeaderPanel();
        RedrawTilePicker();
        RedrawRoomView();
        showSelection();
    } else if (const RoomChange* mine = changes.Room(shown.RoomNumber())) {
        selectTool->dropIfGone(); // a list grew shorter (an undone add, a removal in a shared table)
        if ((mine->parts & kGraphicsPart) != 0)
            RedrawTilePicker();
        if ((mine->parts & kContentParts) != 0) {
            fillHeaderPanel();
            showSelection();
        }
        if (mine->parts == kLayoutPart) {
            // A stroke's step: only the quadrants it stored.
            QRect area;
            for (const QuadrantRef& where : mine->quadrants) {
                const PixelRect place = PixelsOf(PosOf(where));
                area |= QRect(place.left, place.top, place.width, place.height);
            }
            showRoomPicture(area);
        } else {
            RedrawRoomView();
        }
    }
    updateTitle();
    // A stroke's steps, and the rooms of a step that changes many (a replace, its undo), leave the forecast,
    // the picker's marks and the map to the end of the gesture, or to the next pass of the event loop.
    const bool more = paintTool->stroking() || manyRoomsStep;
    const bool layoutsChanged =
        std::any_of(changes.rooms.begin(), changes.rooms.end(),
                    [](const RoomChange& room) { return (room.parts & kLayoutPart) != 0; });
    if (more) {
        updateFreeBlocksSoon();
        marksStale = marksStale || layoutsChanged || changes.imageReplaced;
    } else {
        updateFreeBlocks();
        if (layoutsChanged || changes.imageReplaced)
            markUnusedTiles();
    }
    showPendingRooms();
    // The map shows every room as it shows now: a change of the image or of a room is drawn there too,
    // a stroke's steps once the stroke ends.
    if (more)
        mapStale = true;
    else
        refreshDungeonMap();
    if (changes.imageReplaced)
        refreshImageSpace(); // an expanded or patched image: where its tables lie
}

void MainWindow::endManyRoomsStep() {
    manyRoomsStep = false;
    catchUpAfterGesture();
}

void MainWindow::catchUpAfterGesture() {
    updateFreeBlocks();
    if (marksStale) {
        marksStale = false;
        markUnusedTiles();
    }
    if (mapStale) {
        mapStale = false;
        refreshDungeonMap();
    }
}

// --- Drawing ----------------------------------------------------------------------------------------------

void MainWindow::RedrawRoomView() {
    showRoomPicture(QRect());
}

void MainWindow::showRoomPicture(const QRect& changed) {
    const int step = GridStep(shown.Options().grid);
    const bool whole = changed.isNull();
    const QRect selected = tool == selectTool ? selectTool->selectionArea() : QRect();
    if (roomView->zoom() == kMinZoom || step == 0) {
        QImage picture = RenderRoomView(shown.Data(), shown.Room(), shown.Options(), roomBase);
        DrawSelectionOutline(picture, selected);
        whole ? roomView->setBitmap(picture) : roomView->setBitmap(picture, changed);
        roomView->setZoomedPicture({}, 0);
        return;
    }
    // Magnified, the view draws its own one-pixel grid over the picture without one.
    QImage withoutGrid = RenderRoomViewWithoutGrid(shown.Data(), shown.Room(), shown.Options(), roomBase);
    DrawSelectionOutline(withoutGrid, selected);
    QImage picture = withoutGrid.copy();
    DrawRoomGrid(picture, shown.Options().grid);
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
        RenderTilePicker(shown.Data(), shown.Room().graphics, shown.Picker(), shown.Options().grid));
    const int step = GridStep(shown.Options().grid);
    tilePicker->setZoomedPicture(
        pickerZoomLevel > kMinZoom && step > 0
            ? RenderTilePickerWithoutGrid(shown.Data(), shown.Room().graphics, shown.Picker())
            : QImage(),
        step);
    // The places after the last tile hold nothing: hatched, and the page's range says where the tiles end.
    const int32_t tiles = TilesOnPickerPage(shown.Data(), shown.Picker().page);
    QRegion empty;
    if (tiles < kPickerPageTiles) {
        const int column = tiles % kPickerColumns;
        const int row = tiles / kPickerColumns;
        constexpr int place = kPickerPlacePixels;
        if (column > 0)
            empty += QRect(column * place, row * place, (kPickerColumns - column) * place, place);
        const int fullRow = row + (column > 0 ? 1 : 0);
        empty += QRect(0, fullRow * place, kPickerWidth, kPickerHeight - fullRow * place);
    }
    tilePicker->setHatched(shown.IsOpen() ? empty : QRegion());
    markUnusedTiles();
    pickerPanel->showPageTiles(shown.IsOpen() ? PageTilesText(shown.Picker().page, tiles) : QString());
    paintTool->graphicsChanged(); // the graphics may have changed
}

// --- Zoom -------------------------------------------------------------------------------------------------

void MainWindow::setZoom(int zoom) {
    zoomLevel = std::clamp(zoom, kMinZoom, kMaxZoom);
    roomView->setZoom(zoomLevel);
    zoomInAction->setEnabled(zoomLevel < kMaxZoom);
    zoomOutAction->setEnabled(zoomLevel > kMinZoom);
    zoomStatus->setText(ZoomText(zoomLevel));
    EditorSettings().setRoomZoom(zoomLevel);
    if (shown.IsOpen())
        RedrawRoomView(); // with or without the view's own grid lines
}

void MainWindow::setPickerZoom(int zoom) {
    pickerZoomLevel = std::clamp(zoom, kMinZoom, kMaxPickerZoom);
    tilePicker->setZoom(pickerZoomLevel);
    pickerPanel->zoomChanged();
    (pickerZoomLevel == kMinZoom ? pickerZoom1xAction : pickerZoom2xAction)->setChecked(true);
    EditorSettings().setPickerZoom(pickerZoomLevel);
    if (shown.IsOpen())
        RedrawTilePicker();
}

void MainWindow::setHexadecimal(bool on) {
    hexNumbers = on;
    {
        const QSignalBlocker quiet(hexadecimalAction);
        hexadecimalAction->setChecked(on);
    }
    EditorSettings().setHexadecimal(on);
    roomPanel->setHexadecimal(on);
    headerPanel->setHexadecimal(on);
    selectionPanel->setHexadecimal(on);
    if (mapWindow != nullptr)
        mapWindow->setHexadecimal(on);
    pointStatus->clear(); // until the pointer moves again
    showSelection();
    updateBrushStatus();
    showPendingRooms();
}

void MainWindow::zoomAround(int zoom, QScrollArea* scroll, QPointF bitmapPoint) {
    // The bitmap point under the pointer stays under it: where it was in the viewport, it is again.
    const auto* view = static_cast<ImageView*>(scroll->widget());
    const QPointF inViewport = bitmapPoint * view->zoom() - QPointF(scroll->horizontalScrollBar()->value(),
                                                                    scroll->verticalScrollBar()->value());
    if (scroll == pickerPanel->scrollArea())
        setPickerZoom(zoom);
    else
        setZoom(zoom);
    const QPointF scrolled = bitmapPoint * view->zoom() - inViewport;
    scroll->horizontalScrollBar()->setValue(int(std::lround(scrolled.x())));
    scroll->verticalScrollBar()->setValue(int(std::lround(scrolled.y())));
}

// --- Title and status bar ----------------------------------------------------------------------------------

void MainWindow::updateTitle() {
    if (!shown.IsOpen()) {
        setWindowTitle(WindowTitle({}, 0));
        return;
    }
    const QString fileName = QFileInfo(QFile::decodeName(document.FileName().c_str())).fileName();
    setWindowTitle(WindowTitle(fileName, shown.RoomNumber(), document.RoomsWithEdits().size()));
    setWindowModified(document.HasUnwrittenChanges());
}

void MainWindow::updateFreeBlocks() {
    if (!shown.IsOpen()) {
        freeBlocksStatus->setText({});
        return;
    }
    // Save packs every room with a pending layout, in room order; with none, the room on show's plan says
    // how the table stands.
    std::vector<WorkLayout> layouts;
    for (const int32_t room : document.RoomsWithEdits())
        layouts.push_back(room == shown.RoomNumber() ? shown.Room().layout : document.LayoutOf(room));
    if (layouts.empty())
        layouts.push_back(shown.Room().layout);
    QString text = FreeBlocksText(ForecastFreeBlocks(shown.Data(), layouts));
    // A list that grew beyond the free space of its kind: Save will say so, and write nothing.
    if (const std::string shortage = document.SpaceShortage(); !shortage.empty())
        text += QStringLiteral("; ") + QString::fromStdString(shortage);
    freeBlocksStatus->setText(text);
}

void MainWindow::updateFreeBlocksSoon() {
    // The forecast looks at every definition: once per pass of the event loop is enough while a stroke
    // goes on, and the view is shown first.
    if (freeBlocksPending)
        return;
    freeBlocksPending = true;
    QTimer::singleShot(0, this, [this] {
        freeBlocksPending = false;
        updateFreeBlocks();
    });
}

void MainWindow::showPendingRooms() {
    const std::vector<int32_t> rooms = document.RoomsWithEdits();
    QStringList numbers;
    for (const int32_t room : rooms)
        numbers << NumberText(room, hexNumbers);
    pendingRoomsLabel->setText(
        numbers.isEmpty() ? QString() : QStringLiteral("Edited: %1").arg(numbers.join(QStringLiteral(", "))));
    const QString pending =
        numbers.isEmpty()
            ? QStringLiteral("No room has unsaved edits.")
            : QStringLiteral("Rooms with unsaved edits: %1").arg(numbers.join(QStringLiteral(", ")));
    pendingRoomsLabel->setToolTip(pending);
    roomPanel->setPendingNote(pending);
    if (mapWindow != nullptr)
        mapWindow->setEditedRooms(rooms);
}

void MainWindow::showStatusMessage(const QString& text) {
    constexpr int kStatusMessageMilliseconds = 6000;
    statusBar()->showMessage(text, kStatusMessageMilliseconds);
}

void MainWindow::updateBrushStatus() {
    brushStatus->setText(
        shown.IsOpen() ? BrushText(paintTool->stamp(), shown.Picker().selectedTile, hexNumbers) : QString());
}

} // namespace korvu
