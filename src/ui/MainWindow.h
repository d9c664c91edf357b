#pragma once
// The editor's main window: the room panel (stepping, the room number, entrance, show, edit-layer and grid
// choices) at the left, the header panel over the room view, the picker panel at the right, and the File,
// Edit, View, Room, Extra Functions and Help menus. Qt layouts place the panels; the room view's scroll
// area takes the room the window has to spare. Beyond the form's own controls it has undo and redo, zoom,
// stamps and fill, a status bar, keyboard shortcuts, recent files, drag and drop, PNG export and backups at
// the first save. The window does widget work only. It owns the image document (every room's pending edits,
// the history, Save) and a view onto it (the room on show, the view options and the picker's choice); it
// redraws from what each change of the document says changed (DocumentSignals), never by refreshing
// everything by hand. The mouse gestures and keys on the room view go to the tool in use (a RoomTool): the
// PaintTool (B) paints the layouts, the SelectTool (S) picks, moves and steps through the room's objects,
// doors and sprites. The window makes their finished gestures, and every change of the header boxes, undo
// steps. Tests and users' settings find the controls and actions by their object names.
#include "gamedata/Brush.h"
#include "gamedata/ContentEdit.h"
#include "gamedata/RoomContentEdits.h"
#include "gamedata/StampFile.h"
#include "render/Names.h"
#include "render/RoomBaseCache.h"
#include "session/EditRecord.h"
#include "session/ImageDocument.h"
#include "session/TileSearch.h"
#include "ui/Prompter.h"
#include "view/DocumentView.h"

#include <QMainWindow>

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QScrollArea;
class QUndoStack;

namespace korvu {

class DocumentSignals;
class DungeonMapWindow;
class ImageSpaceWindow;
class FindTilePanel;
class HeaderPanel;
class ImageView;
class PaintTool;
class PickerPanel;
class RegionTool;
class ReplaceTileDialog;
class RoomPanel;
class RoomTool;
class SelectTool;
class SelectionPanel;
class StampsPanel;

class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    // `answers` answers for the user (message boxes, file dialog); null uses real message boxes.
    explicit MainWindow(std::unique_ptr<Prompter> answers = nullptr, QWidget* parent = nullptr);
    ~MainWindow() override;

    // File > Open after the file dialog: loads `path` and shows the room, or tells why it could not.
    // Returns whether the image was loaded.
    bool OpenFile(const QString& path);
    // Open Recent and a dropped file: asks about unsaved edits first, then OpenFile.
    bool OpenFileAsking(const QString& path);

    ImageDocument& Document() { return document; }
    const ImageDocument& Document() const { return document; }
    DocumentView& Shown() { return shown; }
    const DocumentView& Shown() const { return shown; }

    // Shows `room` (wrapped into 0-142) as the document holds it, its pending edits included, and brings
    // the window in line with it: header panel, sheet slots and palette, picker and room view.
    void ShowRoom(int32_t room);
    // Paints the brush (the selected tile, or the stamp) with its top-left at the quadrant under (x, y),
    // as the painting tool does: part of the stroke under way, or one undo step of its own when no stroke is.
    void PaintCell(int x, int y);
    // Builds a fresh room picture through the drawing library and hands it to the room view.
    void RedrawRoomView();

    // The room view magnified 1x to 4x.
    void setZoom(int zoom);
    int zoom() const { return zoomLevel; }
    // The tile picker magnified 1x or 2x, apart from the room view (View > Picker Zoom, kept in the
    // settings).
    void setPickerZoom(int zoom);
    int pickerZoom() const { return pickerZoomLevel; }
    // View > Hexadecimal: the number boxes, the panels and the status bar show numbers as "$61" (and read
    // them in any form either way); kept in the settings.
    void setHexadecimal(bool on);
    bool hexadecimal() const { return hexNumbers; }
    // The user's names (render/Names), read from DefaultNamesPath() when the window is made.
    const Names& names() const { return userNames; }
    // The stamp the left button paints, or nothing when it paints the selected tile.
    const std::optional<Stamp>& stamp() const;
    QUndoStack* undoStack() const { return undo; }
    // View > Dungeon Map's window, or null before it was first opened.
    DungeonMapWindow* dungeonMap() const { return mapWindow; }
    // View > Image Space's window, or null before it was first opened.
    ImageSpaceWindow* imageSpace() const { return spaceWindow; }

protected:
    void closeEvent(QCloseEvent* event) override;
    // Activation: asks about a change another program made to the file meanwhile.
    void changeEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The window, part by part (MainWindowLayout.cpp).
    // The central widget: the room panel, the header panel over the room view, the picker panel.
    void createPanels();
    void createMenus();
    void createFileMenu();
    void createEditMenu();
    void createViewMenu();
    void createRoomMenu();
    void createExtraAndHelpMenus();
    // The Selection dock (shown when the Select tool is chosen) and the History dock: every step of the
    // document's history with its room; a click goes back or forward to it.
    void createDocks();
    void createStatusBar();
    // Edit > Find Tile's dock and Replace Tile's dialog (MainWindowFind.cpp).
    void createFindParts();
    void connectFindParts();
    // The painting and select tools on the room view (their mouse is attached at the first Open).
    void createTools();
    void createConnections();
    void connectMenus();
    void connectPanels();
    void connectViews();
    // The painting tool's finished gestures and strokes under way (see PaintTool).
    void connectPaintTool();
    // The select tool's moves and the Selection panel's changes (MainWindowContents.cpp).
    void connectSelectTool();
    // The Region tool's edits, its selection in the status bar and the Edit menu's clipboard commands
    // (MainWindowRegion.cpp).
    void connectRegionTool();
    // An Edit menu command of regions: the Region tool is chosen first.
    void withRegionTool(void (RegionTool::*command)());
    void showRegionStatus();
    // The Stamps dock and the stamps kept between sessions (MainWindowKeptStamps.cpp).
    void createStampParts();
    void connectStampParts();
    void loadStamps();
    bool saveStamps();
    void showStamps();
    void addStamp();

    // File and Help (MainWindow.cpp).
    void openFile();
    void saveRoom();
    void saveAs();
    void quitEditor();
    void showAbout();
    void showPreferences();
    // Edit > Names...: the names file edited; its names used at once.
    void editNames();
    // The names on show wherever a type, tag or sprite is named.
    void useNames(const Names& names);
    void clearRecentFiles();
    // File > Export (MainWindowExport.cpp), patches (MainWindowPatch.cpp).
    void exportRoom();
    void exportAllRooms();
    // File > Export Room as Tiled Map, Import Tiled Map (MainWindowTiled.cpp).
    void exportTiledMap();
    void importTiledMap();
    void createPatch();
    void applyPatch();
    // File > Expand Image and View > Image Space (MainWindowSpace.cpp).
    void expandImage();
    void showImageSpace();
    void refreshImageSpace();

    // Every change of the document, from DocumentSignals: what it changed is redrawn, and nothing else.
    void documentChanged(const ChangeSet& changes);
    // The rooms with pending edits, marked beside the Room box and on the dungeon map.
    void showPendingRooms();
    // After a successful Open: the controls that work only with an image, and the mouse on the views.
    void enableAfterOpen();
    void attachMouseHandlers();
    void showLoadWarnings(const QString& path, const std::vector<std::string>& warnings);
    // After the image in memory was replaced and every table loaded anew (Open, Apply Patch): the
    // choices, the header panel, both views, the title and the free-definition count follow it. Whatever
    // else shows the image follows from here.
    void imageReplaced();
    // A fresh editing history and one-tile brush, the file remembered for Open Recent and the backup.
    void startEditingFile(const QString& path);
    void rebuildRecentMenu();
    void openRecentFile(const QString& path);

    // After the view showed another room: the window follows it (selection, header panel, sheet slots and
    // palette, picker, room view, title, dungeon map).
    void roomShown();
    // The room number, the step buttons' rooms and the header panel as the room on show has them.
    void fillHeaderPanel();
    void stepRoom(int32_t delta);
    void goToRoom();
    void roomNumberTyped(int32_t room);
    void entranceBlocksetChanged(int32_t blockset);
    // A click on the dungeon map: that room, after the unsaved-edits question.
    void goToMapRoom(int room);
    void showDungeonMap();
    // Draws the dungeon map anew (when its window exists) from the image as it is now. Called after
    // Open, Save and Copy Room; whatever else changes the image in memory calls it too.
    void refreshDungeonMap();
    void setShowFlag(uint32_t bit, bool on);
    void setGridMode(GridMode mode);
    void setEditLayer(int32_t layer);

    // Find and replace of 16x16 tiles (MainWindowFind.cpp): the dock shown with the selected tile and
    // filled, a place found shown (its room, its layer as the edit layer, the quadrant framed), the Replace
    // dialog with its count and the replace made as one step; the picker's marks of the tiles no room uses.
    void findTile();
    void runFind();
    void showFoundPlace(const TilePlace& place);
    void replaceTile();
    void countReplace();
    void makeReplace();
    TileScope scopeOf(bool allRooms, int layer) const;
    // The rooms and layers the Replace dialog names; nothing while its typed rooms name none.
    std::optional<TileScope> replaceScope() const;
    void markUnusedTiles();
    // The end of a step that changed many rooms: the forecast, marks and map it left for later.
    void endManyRoomsStep();
    // The forecast, and the picker's marks and the map a stroke or a step of many rooms left stale.
    void catchUpAfterGesture();

    // The picker: its tiles, a click on one, its pages.
    void RedrawTilePicker();
    void SelectPickerTile(int x, int y);
    void showPageNumber();
    void previousPage();
    void nextPage();
    void roomViewPointerMoved(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, int x, int y);
    void tilePickerPointerMoved(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, int x, int y);

    // The tool the room view's mouse and keys go to: the Paint or the Select tool.
    void setTool(RoomTool* chosen);
    // Makes `edit` of what the room holds as one undo step, after the shared-table question; says in the
    // status bar why when it cannot be made. True when it was made (or the room already held it).
    bool makeContentEdit(const ContentEdit& edit);
    // Makes `edits` in order as one undo step named `name` (a move earlier or later in a list); when one is
    // refused, those made are taken back.
    bool makeContentEdits(const QString& name, const std::vector<ContentEdit>& edits);
    // Asks, once per room and table, whether an edit of a table other rooms share may change it for all
    // of them. True when the edit may go on.
    bool confirmSharedTable(const ContentEdit& edit, const ContentEdit* takeBack = nullptr);
    // Pushes a content edit already made as one undo step.
    void pushContentEdit(const ContentEdit& made, const ContentEdit& undoing);
    // A header byte or the telepathic message typed into the header panel: an edit when it differs.
    void headerNumberTyped(HeaderField field, int value);
    void messageTyped(int message);
    void pitsHurtChosen(bool on);
    void selectionChanged();
    void showSelection();
    // Keeps an applied change of the room on show's layout as one step of the history (nothing when it
    // changed nothing).
    void pushEdit(EditRecord record, const QString& text);
    void copyRoom();
    void undoEdit();
    void redoEdit();
    // The free-definition forecast, once the event loop comes round (a stroke's steps come faster).
    void updateFreeBlocksSoon();
    // The tool picked a tile from the room: the picker turns to it.
    void tilePicked();

    // Title, status bar and the actions that need an image.
    void updateTitle();
    void updateFreeBlocks();
    void updateBrushStatus();
    // A message for a while in the status bar.
    void showStatusMessage(const QString& text);
    // The room picture to the view: whole, or only `changed` (room pixels) after a stroke's move.
    void showRoomPicture(const QRect& changed);
    // The room-number dialog's answer for Go to Room and Copy Room: the room, or nothing after saying in
    // the status bar what was typed.
    std::optional<int32_t> roomFromDialog(bool copying);
    void zoomAround(int zoom, QScrollArea* scroll, QPointF bitmapPoint);

    // File > Save with its questions and messages (backups as the preferences say). True when every edit
    // reached the file.
    bool saveToFile();
    // The messages of a Save that ran: a backup that failed, cells out of space, a write that failed.
    bool reportSave(const SaveResult& result, const QString& fileName);
    // The first Save of an image that loaded with warnings asks before writing into it. True to go on.
    bool maySaveDespiteWarnings();
    // A file whose owner has taken away their own write bit is saved into only when the user says so
    // (root could write it anyway, and would without asking); asked once while the file is open.
    bool maySaveIntoReadOnly();
    // Another program changed the file since it was opened or saved here: "Overwrite it", "Reload it" or
    // Cancel. At Save the same change is asked about again; on activation once.
    enum class DiskChoice { Unchanged, Overwrite, Reloaded, Cancelled };
    DiskChoice askAboutChangeOnDisk(bool atSave);
    void checkFileOnDisk();
    // Asks before the document's unwritten changes would be lost (Open, Exit, closing the window). True
    // when the caller may go on.
    bool mayLeaveFile();

    ImageDocument document;
    DocumentView shown{document};
    std::unique_ptr<Prompter> prompter;
    bool mouseHandlersAttached = false;

    DocumentSignals* documentSignals = nullptr;
    RoomBaseCache roomBase;     // the room view's base between redraws: a stroke draws only what it changed
    QUndoStack* undo = nullptr; // the history as DocumentSignals mirrors it

    // The panels and the room view.
    RoomPanel* roomPanel = nullptr;
    HeaderPanel* headerPanel = nullptr;
    PickerPanel* pickerPanel = nullptr;
    ImageView* roomView = nullptr;
    QScrollArea* roomViewScroll = nullptr; // the view scrolls in it when zoomed or when the window is small
    ImageView* tilePicker = nullptr;       // the picker panel's view
    SelectionPanel* selectionPanel = nullptr; // the Select tool's item: what it is and its fields
    FindTilePanel* findPanel = nullptr;       // Edit > Find Tile's dock
    StampsPanel* stampsPanel = nullptr;       // the stamps kept between sessions
    std::vector<NamedStamp> keptStamps;       // as the stamps file holds them
    QString stampsUnreadable;                 // why the stamps file could not be read (it is then kept)
    ReplaceTileDialog* replaceDialog = nullptr;
    std::vector<bool> tilesInUse; // by some room, as TilesInUse says; the picker marks the rest

    // The tools; `tool` is the one in use.
    PaintTool* paintTool = nullptr;
    SelectTool* selectTool = nullptr;
    RegionTool* regionTool = nullptr;
    RoomTool* tool = nullptr;

    // The menus and the actions the window enables, checks or renames.
    QAction* openAction = nullptr;
    QMenu* openRecentMenu = nullptr;
    QAction* clearRecentAction = nullptr;
    QAction* saveRoomAction = nullptr;
    QAction* saveAsAction = nullptr;
    QAction* exportRoomAction = nullptr;
    QAction* exportAllAction = nullptr;
    QAction* exportTiledAction = nullptr;
    QAction* importTiledAction = nullptr;
    QAction* createPatchAction = nullptr;
    QAction* applyPatchAction = nullptr;
    QAction* expandImageAction = nullptr;
    QAction* exitAction = nullptr;
    QAction* undoAction = nullptr;
    QAction* redoAction = nullptr;
    QAction* historyAction = nullptr; // shows or hides the History dock
    QAction* editLayerBG1Action = nullptr;
    QAction* editLayerBG2Action = nullptr;
    QAction* addStampAction = nullptr;    // the region or the right button's stamp into the Stamps dock
    QAction* findTileAction = nullptr;    // Ctrl+F: the Find Tile dock
    QAction* replaceTileAction = nullptr; // Ctrl+H: the Replace Tile dialog
    QAction* paintToolAction = nullptr;   // B: paint the layouts
    QAction* selectToolAction = nullptr;  // S: select and move objects, doors and sprites
    QAction* regionToolAction = nullptr;  // R: select, copy, paste and move regions of the layouts
    QAction* selectAllAction = nullptr;   // Ctrl+A: the whole room as the region
    QAction* copyRegionAction = nullptr;
    QAction* cutRegionAction = nullptr;
    QAction* pasteRegionAction = nullptr;
    QAction* deleteRegionAction = nullptr;
    QAction* preferencesAction = nullptr;
    QAction* namesAction = nullptr;
    QMenu* viewMenu = nullptr;
    QAction* zoomInAction = nullptr;
    QAction* zoomOutAction = nullptr;
    QAction* actualSizeAction = nullptr;
    QAction* cycleGridAction = nullptr;
    QAction* dungeonMapAction = nullptr;
    QAction* hexadecimalAction = nullptr;
    QAction* imageSpaceAction = nullptr;
    QAction* pickerZoom1xAction = nullptr;
    QAction* pickerZoom2xAction = nullptr;
    QAction* goToRoomAction = nullptr;
    QAction* stepUpAction = nullptr;
    QAction* stepDownAction = nullptr;
    QAction* stepLeftAction = nullptr;
    QAction* stepRightAction = nullptr;
    QMenu* extraMenu = nullptr;
    QAction* copyRoomAction = nullptr;
    QAction* aboutAction = nullptr;

    // Status bar: what lies under the pointer, the rooms with pending edits, the brush, the free 32x32
    // definitions, the zoom.
    QLabel* pointStatus = nullptr;
    QLabel* pendingRoomsLabel = nullptr;
    QLabel* brushStatus = nullptr;
    QLabel* regionStatus = nullptr; // the Region tool's selection: size and top-left place
    QLabel* freeBlocksStatus = nullptr;
    QLabel* zoomStatus = nullptr;

    // The rooms and tables whose sharing the user agreed to change for all (asked once per room and table
    // while the file is open).
    std::set<std::pair<int32_t, SharedTable>> sharedTablesConfirmed;
    int zoomLevel = 1;
    int pickerZoomLevel = 1;
    bool hexNumbers = false; // View > Hexadecimal
    Names userNames;

    bool warningsAccepted = false; // the user chose to save an image that loaded with warnings
    bool readOnlyAccepted = false; // the user chose to save into a file without its owner's write bit
    std::optional<ContentStamp> declinedDiskChange; // the change on disk last answered with Cancel
    bool askingAboutDisk = false;
    bool freeBlocksPending = false; // a forecast is due once the event loop comes round
    DungeonMapWindow* mapWindow = nullptr;
    ImageSpaceWindow* spaceWindow = nullptr;
    bool mapStale = false;      // a stroke under way changed what the map shows
    bool manyRoomsStep = false; // a step of many rooms is being made, undone or redone
    bool marksStale = false;    // ... and changed which tiles some room uses
};

} // namespace korvu
