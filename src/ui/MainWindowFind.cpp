// The main window's find and replace of 16x16 tiles: the Find Tile dock (Ctrl+F) and what a click on a
// place shows, the Replace Tile dialog (Ctrl+H) with its count and the replace made as one step of the
// history, and the picker's marks of the tiles no room uses. The searching is the model's
// (session/TileSearch.h), the same korvu-cli find and edit --replace-tile call.
#include "ui/DocumentSignals.h"
#include "ui/FindTilePanel.h"
#include "ui/ImageView.h"
#include "ui/MainWindow.h"
#include "ui/PaintTool.h"
#include "ui/ReplaceTileDialog.h"
#include "ui/RoomTool.h"

#include <QAction>
#include <QMenu>
#include <QScrollArea>

#include <set>

namespace korvu {

namespace {

// Counts distinct rooms, since a room with several matches has one place for each. Places in rooms
// 3, 3 and 7 give 2.
size_t RoomCount(const std::vector<TilePlace>& places) {
    std::set<int32_t> rooms;
    for (const TilePlace& place : places)
        rooms.insert(place.room);
    return rooms.size();
}

} // namespace

// Has to run before connectFindParts, which connects to the panel and dialog made here, and after
// viewMenu exists, as the panel's toggle action is added to it.
void MainWindow::createFindParts() {
    findPanel = new FindTilePanel(this);
    addDockWidget(Qt::RightDockWidgetArea, findPanel);
    findPanel->hide(); // until Edit > Find Tile
    QAction* findPanelAction = findPanel->toggleViewAction();
    findPanelAction->setObjectName(QStringLiteral("findPanelAction"));
    viewMenu->addAction(findPanelAction);
    replaceDialog = new ReplaceTileDialog(this);
}

void MainWindow::connectFindParts() {
    connect(findTileAction, &QAction::triggered, this, &MainWindow::findTile);
    connect(replaceTileAction, &QAction::triggered, this, &MainWindow::replaceTile);
    connect(findPanel, &FindTilePanel::searchRequested, this, &MainWindow::runFind);
    connect(findPanel, &FindTilePanel::placeChosen, this, &MainWindow::showFoundPlace);
    connect(replaceDialog, &ReplaceTileDialog::countWanted, this, &MainWindow::countReplace);
    connect(replaceDialog, &ReplaceTileDialog::replaceRequested, this, &MainWindow::makeReplace);
}

// With allRooms set, the scope's room list stays as TileScope makes it and only the layer is
// filled in; otherwise the list holds just the room on show.
TileScope MainWindow::scopeOf(bool allRooms, int layer) const {
    TileScope scope;
    scope.layer = layer;
    if (!allRooms)
        scope.rooms = {shown.RoomNumber()};
    return scope;
}

// Gives nothing when the dialog's room entry yields no list. countReplace then shows a hint on
// what to type, and makeReplace changes nothing.
std::optional<TileScope> MainWindow::replaceScope() const {
    std::optional<std::vector<int32_t>> rooms = replaceDialog->rooms(shown.RoomNumber());
    if (!rooms)
        return std::nullopt;
    return TileScope{std::move(*rooms), replaceDialog->layer()};
}

void MainWindow::findTile() {
    tool->finish();
    if (!shown.IsOpen())
        return;
    // Tile numbers start at 0, so the last is one below the count: 4096 tiles give 4095.
    findPanel->setLastTile(shown.Data().Tile16Count() - 1);
    findPanel->setTile(shown.Picker().selectedTile);
    findPanel->show();
    findPanel->raise();
    // Searches at once for the tile selected in the picker, without waiting for the panel's
    // searchRequested.
    runFind();
    findPanel->focusTile();
}

void MainWindow::runFind() {
    if (!shown.IsOpen())
        return;
    const int32_t tile = findPanel->tile();
    const std::vector<TilePlace> places =
        FindTile(document, tile, scopeOf(findPanel->allRooms(), findPanel->layer()));
    findPanel->showPlaces(tile, places, QString::fromStdString(PlacesText(places.size(), RoomCount(places))));
}

// The room is switched first, because the edit layer, frame and scrolling that follow apply to the
// room on show. A place in the room already shown skips the switch.
void MainWindow::showFoundPlace(const TilePlace& place) {
    tool->finish();
    if (!shown.IsOpen())
        return;
    if (place.room != shown.RoomNumber())
        ShowRoom(place.room);
    setEditLayer(place.where.layer);
    const PixelRect pixels = PixelsOf(PosOf(place.where));
    const QRect frame(pixels.left, pixels.top, pixels.width, pixels.height);
    roomView->setSelection(frame);
    // The frame is in unzoomed room pixels, while the scroll area works in the zoomed widget's. At
    // zoom 2, a frame 16 wide at left 32 becomes 32 wide at left 64, and the margin of four widths
    // asks for 128 pixels around its centre.
    const QRect onScreen(frame.topLeft() * zoomLevel, frame.size() * zoomLevel);
    roomViewScroll->ensureVisible(onScreen.center().x(), onScreen.center().y(), onScreen.width() * 4,
                                  onScreen.height() * 4);
}

void MainWindow::replaceTile() {
    tool->finish();
    if (!shown.IsOpen())
        return;
    replaceDialog->prepare(shown.Picker().selectedTile, shown.Data().Tile16Count() - 1);
    replaceDialog->open();
}

void MainWindow::countReplace() {
    if (!shown.IsOpen())
        return;
    const std::optional<TileScope> scope = replaceScope();
    if (!scope) {
        replaceDialog->showCount(QStringLiteral("Type room numbers and ranges, such as 3, 5, 10-20"), false);
        return;
    }
    const TileReplacement plan = PlanReplace(document, replaceDialog->from(), replaceDialog->to(), *scope);
    // The flag is true only if at least one place would change.
    replaceDialog->showCount(QString::fromStdString(PlacesText(plan.places, plan.Rooms())), plan.places > 0);
}

void MainWindow::makeReplace() {
    tool->finish();
    if (!shown.IsOpen())
        return;
    const std::optional<TileScope> scope = replaceScope();
    if (!scope)
        return;
    const int32_t from = replaceDialog->from();
    const int32_t to = replaceDialog->to();
    // Planned afresh from the document as it is now, after the tool has finished, and not taken
    // from the last count shown.
    const TileReplacement plan = PlanReplace(document, from, to, *scope);
    std::optional<HistoryStep> step = ApplyAsOneStep(
        document, plan.edits, QStringLiteral("Replace Tile %1 by %2").arg(from).arg(to).toStdString());
    if (step) {
        documentSignals->record(std::move(*step));
        // The text reads the plan, as the step has just been moved into the history.
        showStatusMessage(QStringLiteral("Replaced tile %1 by %2: %3")
                              .arg(from)
                              .arg(to)
                              .arg(QString::fromStdString(PlacesText(plan.places, plan.Rooms()))));
    }
    // From here on everything runs even when no step was made, so the dialog's count and a visible
    // Find panel match the document. A hidden panel is skipped, as findTile searches again on
    // opening it.
    endManyRoomsStep();
    countReplace();
    if (findPanel->isVisible())
        runFind();
}

// Also refreshes tilesInUse, which tilePickerPointerMoved reads for its "used by no room" text;
// emptied when no image is open, it fails the size check there.
void MainWindow::markUnusedTiles() {
    QList<QRect> places;
    if (shown.IsOpen()) {
        tilesInUse = TilesInUse(document);
        const int32_t first = shown.Picker().page * kPickerPageTiles;
        // The last page may be part filled, so the end is cut to the tile count. If a page held
        // 100 tiles, page 2 of 250 tiles would run from 200 to 249.
        const int32_t end = std::min<int32_t>(first + kPickerPageTiles, int32_t(tilesInUse.size()));
        for (int32_t tile = std::max(first, 0); tile < end; ++tile) {
            if (tilesInUse[size_t(tile)])
                continue;
            const PixelRect place = PickerPlaceOf(tile);
            places << QRect(place.left, place.top, place.width, place.height);
        }
    } else {
        tilesInUse.clear();
    }
    // With nothing open the list is empty, which clears the earlier marks.
    tilePicker->setMarkedPlaces(places);
}

} // namespace korvu
