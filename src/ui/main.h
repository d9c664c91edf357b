#pragma once
// The editor's main window: the room stepping buttons and header panel, the room view and the tile
// picker, the edit-layer, grid and show choices, and the File, Edit, View, Room, Extra Functions and Help
// menus. Beyond the form's own controls it has undo and redo, zoom, stamps and fill, a status bar, keyboard
// shortcuts, recent files, drag and drop, PNG export and backups at the first save. The window does widget
// work only; opening, showing a room, painting, picking, copying and saving go through the RoomSession it
// owns, which holds the game data, the room on show, the view options and the picker's choice.
#include "session/Brush.h"
#include "session/EditRecord.h"
#include "ui/Prompter.h"

#include <QMainWindow>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSpinBox;
class QUndoStack;

namespace korvu {

class DungeonMapWindow;
class ImageView;

class Tfrm_main : public QMainWindow {
    Q_OBJECT

public:
    // `answers` answers for the user (message boxes, file dialog); null uses real message boxes.
    explicit Tfrm_main(std::unique_ptr<Prompter> answers = nullptr, QWidget* parent = nullptr);
    ~Tfrm_main() override;

    // File > Open after the file dialog: loads `path` and shows the room, or tells why it could not.
    // Returns whether the image was loaded.
    bool OpenFile(const QString& path);
    // Open Recent and a dropped file: asks about unsaved edits first, then OpenFile.
    bool OpenFileAsking(const QString& path);

    RoomSession& Session() { return session; }
    const RoomSession& Session() const { return session; }

    // Shows `room` (wrapped into 0-142) and brings the whole window in line with it: header panel, sheet
    // slots and palette, work layout from the stored layout, picker and room view.
    void ShowRoom(int32_t room);
    // Paints the brush (the selected tile, or the stamp) with its top-left at the quadrant under (x, y).
    // Part of the stroke under way, or one undo step of its own when no stroke is.
    void PaintCell(int x, int y);
    void SelectPickerTile(int x, int y);
    // Each redraw builds a fresh bitmap through the drawing library and hands it to its view.
    void RedrawRoomView();
    void RedrawTilePicker();

    // The room view magnified 1x to 4x.
    void setZoom(int zoom);
    int zoom() const { return zoomLevel; }
    // The tile picker magnified 1x or 2x, apart from the room view (View > Picker Zoom, kept in the
    // settings): at 2x its 14 tiles across still fit the window.
    void setPickerZoom(int zoom);
    int pickerZoom() const { return pickerZoomLevel; }
    // The stamp the left button paints, or nothing when it paints the selected tile.
    const std::optional<Stamp>& stamp() const { return stampBrush; }
    QUndoStack* undoStack() const { return undo; }
    // View > Dungeon Map's window, or null before it was first opened.
    DungeonMapWindow* dungeonMap() const { return mapWindow; }
    // Draws the dungeon map anew (when its window exists) from the image as it is now. Called after
    // Open, Save and Copy Room; whatever else changes the image in memory calls it too.
    void refreshDungeonMap();

    // Controls, named as in the form layout.
    QPushButton* Up_Button = nullptr;
    QPushButton* Left_Button = nullptr;
    QPushButton* Right_Button = nullptr;
    QPushButton* down_button = nullptr;
    QSpinBox* RoomNumBox = nullptr; // shows the room on show; a room typed or stepped to is shown
    QLineEdit* layoutBox = nullptr;
    QLineEdit* blocksetBox = nullptr;
    QLineEdit* PaletteBox = nullptr;
    QFrame* Panel3 = nullptr;
    QCheckBox* ShowBG1Check = nullptr;
    QCheckBox* showBG2check = nullptr;
    QCheckBox* ShowObjectsCheck = nullptr;
    QCheckBox* ShowDoorsCheck = nullptr;
    QCheckBox* ShowSpritesCheck = nullptr;
    QFrame* Panel4 = nullptr;
    QRadioButton* EditBG1 = nullptr;
    QRadioButton* EditBG2 = nullptr;
    QFrame* Panel5 = nullptr;
    QRadioButton* NoLineCheck = nullptr;
    QRadioButton* Line1Check = nullptr;
    QRadioButton* Line2Check = nullptr;
    QFrame* Panel1 = nullptr;
    QComboBox* EntranceComboBox = nullptr;
    QLineEdit* EntranceBlocksetBox = nullptr;
    QFrame* Panel2 = nullptr;
    QLineEdit* RoomHeaderTag1 = nullptr;
    QLineEdit* RoomHeaderTag2 = nullptr;
    QLineEdit* S0 = nullptr;
    QLineEdit* S1 = nullptr;
    QLineEdit* S2 = nullptr;
    QLineEdit* S3 = nullptr;
    QLineEdit* S4 = nullptr;
    QLineEdit* TelepathicMsgBox = nullptr;
    QCheckBox* PitsHurtCheck = nullptr;
    ImageView* RoomLayout = nullptr;
    ImageView* tileSelect = nullptr;
    QPushButton* PreviousPageButton = nullptr;
    QLabel* PageNumberBox = nullptr;
    QLabel* PageTilesLabel = nullptr; // "tiles 0-531": the tiles on the page on show
    QPushButton* NextPageButton = nullptr;

    // The two views scroll inside these when zoomed or when the window is smaller than they are.
    QScrollArea* RoomLayoutScroll = nullptr;
    QScrollArea* tileSelectScroll = nullptr;

    // Menu MainMenu1.
    QMenu* F1 = nullptr;
    QAction* Open1 = nullptr;
    QMenu* OpenRecent1 = nullptr;
    QAction* ClearRecent1 = nullptr;
    QAction* Saveall1 = nullptr;
    QAction* ExportRoom1 = nullptr;
    QAction* ExportAll1 = nullptr;
    QAction* CreatePatch1 = nullptr;
    QAction* ApplyPatch1 = nullptr;
    QAction* N2 = nullptr;
    QAction* Exit1 = nullptr;
    QMenu* EditMenu1 = nullptr;
    QAction* Undo1 = nullptr;
    QAction* Redo1 = nullptr;
    QAction* EditLayerBG1 = nullptr;
    QAction* EditLayerBG2 = nullptr;
    QAction* Preferences1 = nullptr;
    QMenu* View1 = nullptr;
    QAction* ZoomIn1 = nullptr;
    QAction* ZoomOut1 = nullptr;
    QAction* ActualSize1 = nullptr;
    QAction* CycleGrid1 = nullptr;
    QAction* DungeonMap1 = nullptr;
    QMenu* PickerZoom1 = nullptr;
    QAction* PickerZoom1x = nullptr;
    QAction* PickerZoom2x = nullptr;
    QMenu* Room1 = nullptr;
    QAction* GoToRoom1 = nullptr;
    QAction* StepUp1 = nullptr;
    QAction* StepDown1 = nullptr;
    QAction* StepLeft1 = nullptr;
    QAction* StepRight1 = nullptr;
    QMenu* E1 = nullptr;
    QAction* CopyRoom1 = nullptr;
    QMenu* Help1 = nullptr;
    QAction* About1 = nullptr;

    // Status bar: what lies under the pointer, the brush, the free 32x32 definitions, the zoom.
    QLabel* PointStatus = nullptr;
    QLabel* BrushStatus = nullptr;
    QLabel* FreeBlocksStatus = nullptr;
    QLabel* ZoomStatus = nullptr;

public slots:
    void Open1Click();
    void Saveall1Click();
    void Exit1Click();
    void About1Click();
    void CopyRoom1Click();
    void ClearRecent1Click();
    void ExportRoom1Click();
    void ExportAll1Click();
    void CreatePatch1Click();
    void ApplyPatch1Click();
    void Undo1Click();
    void Redo1Click();
    void Preferences1Click();
    void ZoomIn1Click();
    void ZoomOut1Click();
    void ActualSize1Click();
    void CycleGrid1Click();
    void DungeonMap1Click();
    void GoToRoom1Click();
    void RoomNumBoxChange(int room);

    void Up_ButtonClick();
    void down_buttonClick();
    void Left_ButtonClick();
    void Right_ButtonClick();
    void EntranceBlocksetBoxChange();

    void PreviousPageButtonClick();
    void NextPageButtonClick();
    void EditBG1Click();
    void EditBG2Click();
    void NoLineCheckClick();
    void Line1CheckClick();
    void Line2CheckClick();
    void ShowSpritesCheckClick();
    void showBG2checkClick();
    void ShowBG1CheckClick();
    void ShowObjectsCheckClick();
    void ShowDoorsCheckClick();

    void RoomLayoutMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);
    void RoomLayoutMouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, int x, int y);
    void RoomLayoutMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);
    void tileSelectMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);
    void tileSelectMouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, int x, int y);

protected:
    void closeEvent(QCloseEvent* event) override;
    // Activation: asks about a change another program made to the file meanwhile.
    void changeEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The form, part by part (definitions in mainLayout.cpp).
    void createMenus();
    void createFileMenu();
    void createEditMenu();
    void createViewMenu();
    void createRoomMenu();
    void createStatusBar();
    void createNavigationButtons(QWidget* client);
    void createRoomNumberBoxes(QWidget* client);
    void createShowPanel(QWidget* client);
    void createEditPanel(QWidget* client);
    void createGridPanel(QWidget* client);
    void createEntrancePanel(QWidget* client);
    void createHeaderPanel(QWidget* client);
    void createViews(QWidget* client);
    void createPickerPaging(QWidget* client);
    void connectHandlers();
    void connectViews();
    // Grows the views with the window beyond the form's size (the form's places at the form's size).
    void layoutViews();
    // What every control is, for its tooltip; the step buttons' name the room they go to (updateStepTips).
    void setToolTips();
    void updateStepTips();

    // After a successful Open: the controls that work only with an image, and the mouse on the views.
    void enableAfterOpen();
    void attachMouseHandlers();
    // The check boxes and radio buttons as the reset editing state has them.
    void resetChoiceControls();
    void showLoadWarnings(const QString& path, const std::vector<std::string>& warnings);
    // After the image in memory was replaced and every table loaded anew (Open, Apply Patch): the
    // choices, the header panel, both views, the title and the free-definition count follow it. Whatever
    // else shows the image follows from here.
    void imageReplaced();
    // A fresh editing history and one-tile brush, the file remembered for Open Recent and the backup.
    void startEditingFile(const QString& path);
    void rebuildRecentMenu();
    void openRecentFile(const QString& path);

    void fillHeaderPanel();
    void showPageNumber();
    void stepRoom(int32_t delta);
    // A click on the dungeon map: that room, after the unsaved-edits question.
    void goToMapRoom(int room);
    void setShowFlag(uint32_t bit, bool shown);
    void setGridMode(GridMode mode);
    void setEditLayer(int32_t layer);

    // Editing gestures on the room view. A stroke collects its edits while the left button is held and
    // becomes one undo step at the release; a fill is one step at the press; a right-button drag frames
    // the quadrants it covers and makes them the stamp at the release.
    enum class Gesture { None, Stroke, Fill, Capture };
    void beginStroke();
    void finishGesture();
    void fillAt(int x, int y);
    void moveCapture(int x, int y);
    void finishCapture(int x, int y);
    void setStamp(std::optional<Stamp> stamp);
    // Pushes an applied change as one undo step (nothing when it changed nothing).
    void pushEdit(EditRecord record, const QString& text);
    // After any change of the work layout: room view, title mark and the free-definition forecast.
    void editsChanged();
    // The same after a move of a stroke, which stored `painted` only.
    void quadrantsPainted(const EditRecord& painted);

    // Title, status bar and the actions that need an image.
    void updateTitle();
    void updateFreeBlocks();
    void updateBrushStatus();
    // A message for a while in the status bar.
    void showStatusMessage(const QString& text);
    // Where a click would paint, under the pointer at room pixel (x, y); hidden outside the room.
    void showBrushPreview(int x, int y);
    void hideBrushPreview();
    // The preview again after the brush or the graphics changed (the picture is made anew).
    void refreshBrushPreview();
    const QImage& brushPicture();
    // The room picture to the view: whole, or only `changed` (room pixels) after a stroke's move.
    void showRoomPicture(const QRect& changed);
    // The room-number dialog's answer for Go to Room and Copy Room: the room, or nothing after saying in
    // the status bar what was typed.
    std::optional<int32_t> roomFromDialog(bool copying);
    void zoomAround(int zoom, QScrollArea* scroll, QPointF bitmapPoint);

    // File > Save with its questions and messages (backups as the preferences say). True when every edit
    // reached the file.
    bool saveRoom();
    // The first Save of an image that loaded with warnings asks before writing into it. True to go on.
    bool maySaveDespiteWarnings();
    // Another program changed the file since it was opened or saved here: "Overwrite it", "Reload it" or
    // Cancel. At Save the same change is asked about again; on activation once.
    enum class DiskChoice { Unchanged, Overwrite, Reloaded, Cancelled };
    DiskChoice askAboutChangeOnDisk(bool atSave);
    void checkFileOnDisk();
    // Asks before unsaved edits would be dropped. True when the caller may go on.
    enum class Discarding { WorkLayout, Image };
    bool mayDiscardEdits(Discarding what);

    RoomSession session;
    std::unique_ptr<Prompter> prompter;
    bool mouseHandlersAttached = false;

    QUndoStack* undo = nullptr;
    Gesture gesture = Gesture::None;
    EditRecord stroke;                       // the stroke under way
    std::optional<QuadrantPos> lastStrokeAt; // where the stroke last put the brush (may be outside the room)
    std::optional<QuadrantPos> previewAt;    // the quadrant under the pointer while the preview shows
    QImage brushPictureCache;                // the brush as RenderBrushPicture draws it; null when stale
    QuadrantPos captureStart;                // the right-button press of a capture
    std::optional<Stamp> stampBrush;
    int zoomLevel = 1;
    int pickerZoomLevel = 1;

    QLabel* pageLabel = nullptr;   // "Page", moved with the picker
    bool warningsAccepted = false; // the user chose to save an image that loaded with warnings
    std::optional<ContentStamp> declinedDiskChange; // the change on disk last answered with Cancel
    bool askingAboutDisk = false;
    bool freeBlocksPending = false; // a forecast is due once the event loop comes round
    DungeonMapWindow* mapWindow = nullptr;
    bool mapShowsEdits = false; // the map was drawn with unsaved edits of the room on show
};

} // namespace korvu
