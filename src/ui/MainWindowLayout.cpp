// The main window's parts: the panels in the central widget, the menus with their shortcuts, the docks,
// the status bar and the tools, and the connections between them.
#include "ui/DocumentSignals.h"
#include "ui/FormControls.h"
#include "ui/HeaderPanel.h"
#include "ui/ImageView.h"
#include "ui/MainWindow.h"
#include "ui/PaintTool.h"
#include "ui/PickerPanel.h"
#include "ui/RegionTool.h"
#include "ui/RoomPanel.h"
#include "ui/SelectTool.h"
#include "ui/SelectionPanel.h"
#include "ui/StatusTexts.h"

#include <QActionGroup>
#include <QDockWidget>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScrollArea>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QUndoStack>
#include <QUndoView>

namespace korvu {

namespace {

// Builds the main window's widgets, menus, docks, status bar and tools, then connects their
// signals to the window's slots. The create methods fill member pointers that the connect methods
// pass to connect(), so createConnections comes after them all. createDocks also needs the View
// menu and the History action from createMenus, and createTools needs the room view from
// createPanels. Afterwards control arrives in two ways: signals from actions, panels, views and
// the undo stack reach slots or short lambdas, and key presses in the room view go through
// eventFilter to the current tool. Panel buttons and menu items for the same job end in the same
// slot, such as stepRoom or setEditLayer.
const QString kNothingOpenText = QStringLiteral("Open a ROM image (Ctrl+O) or drop one here");

// An action with an object name and shortcuts, disabled until an image is open when `needsImage`.
QAction* AddAction(QMenu* menu, const char* name, const QString& text, const QList<QKeySequence>& keys,
                   bool needsImage) {
    // The menu creates the action and owns it, so callers keep a plain pointer that lives as long
    // as the menu does.
    QAction* action = menu->addAction(text);
    action->setObjectName(QString::fromLatin1(name));
    // A list, because a platform may bind several keys to one command or none at all; an empty
    // list leaves the action without a shortcut.
    action->setShortcuts(keys);
    // A disabled action ignores its shortcuts as well as clicks, so the slots of actions made with
    // needsImage cannot be reached by key before something enables them.
    action->setEnabled(!needsImage);
    return action;
}

// A status-bar text that gives way: when the bar is too narrow for it, it ends in "..." instead of widening
// the window or pushing the other texts out. text() stays the whole text (its tooltip shows it too).
class ElidingLabel : public QLabel {
public:
    using QLabel::QLabel;
    // A plain QLabel asks for at least the width of its whole text, and the layout would widen the
    // window to honour that. Here the minimum is eight average characters whatever the text: at 7
    // pixels each, 56 pixels. The height is still QLabel's own.
    QSize minimumSizeHint() const override {
        return {fontMetrics().averageCharWidth() * 8, QLabel::minimumSizeHint().height()};
    }

protected:
    // Takes the place of QLabel's painting, so only plain text appears: rich text or a pixmap set
    // on this label would not be drawn as such. The text is shortened anew at each paint to the
    // width of that moment, so a wider bar brings the hidden part back with no stored state to
    // update.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QRect area = contentsRect();
        // The cast is needed because drawText takes alignment and text flags together as one int.
        painter.drawText(area, int(alignment()),
                         fontMetrics().elidedText(text(), Qt::ElideRight, area.width()));
    }
};

} // namespace

// Fills the central widget and sets roomView and tilePicker, which the tools, the event filter and
// the connections rely on later. The widgets are children of `client`, which the window owns once
// it is the central widget.
void MainWindow::createPanels() {
    // The room panel down the left; the header panel over the room view; the picker panel down the right.
    // The room view takes whatever room the window has beyond what the panels ask for.
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    auto* grid = new QGridLayout(client);
    roomPanel = new RoomPanel(client);
    headerPanel = new HeaderPanel(client);
    pickerPanel = new PickerPanel(client);
    roomView = new ImageView;
    roomView->setObjectName(QStringLiteral("roomView"));
    roomView->setBitmapSize({kRoomPixels, kRoomPixels});
    roomView->setToolTip(QStringLiteral(
        "The room. Paint tool (B): left button paints, right button picks a tile (drag for a\n"
        "stamp), Shift+left fills. Select tool (S): click an object, door or sprite, drag it or\n"
        "use the arrow keys to move it, Tab steps through them, Ctrl+C / Ctrl+V copy it to\n"
        "another room. Region tool (R): drag a rectangle\n"
        "(Shift: both layers), Ctrl+C / Ctrl+X / Ctrl+V / Delete, drag or arrow keys to move it.\n"
        "Ctrl+wheel zooms"));
    // Comes after roomView is made and sized, since the scroll area is handed the view and the
    // same kRoomPixels square.
    roomViewScroll = new ViewScroll(client, "roomViewScroll", roomView, {kRoomPixels, kRoomPixels}, false);
    // The picker's view is made by its panel; tilePicker is only a second pointer to it, kept so
    // that both views can be treated alike.
    tilePicker = pickerPanel->view();
    for (ImageView* view : {roomView, tilePicker})
        view->setPlaceholderText(kNothingOpenText); // until the first Open
    // The last four numbers are row, column, row span and column span. The side panels span both
    // rows in columns 0 and 2, while column 1 is split between the header panel and the room view.
    grid->addWidget(roomPanel, 0, 0, 2, 1);
    grid->addWidget(headerPanel, 0, 1);
    grid->addWidget(roomViewScroll, 1, 1);
    grid->addWidget(pickerPanel, 0, 2, 2, 1);
    // Only column 1 and row 1 have a stretch factor; the others stay at 0. Extra width and height
    // therefore meet in cell (1, 1), the room view. A stretch on another column or row would take
    // a share of it.
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(1, 1);
    setCentralWidget(client);
}

// The order of these calls is the order of the titles in the menu bar. createDocks later appends
// to viewMenu, so this has to run before it.
void MainWindow::createMenus() {
    menuBar()->setObjectName(QStringLiteral("mainMenuBar"));
    createFileMenu();
    createEditMenu();
    createViewMenu();
    createRoomMenu();
    createExtraAndHelpMenus();
}

void MainWindow::createFileMenu() {
    QMenu* fileMenu = menuBar()->addMenu(QStringLiteral("File"));
    fileMenu->setObjectName(QStringLiteral("fileMenu"));
    openAction = AddAction(fileMenu, "openAction", QStringLiteral("Open"),
                           QKeySequence::keyBindings(QKeySequence::Open), false);
    openRecentMenu = fileMenu->addMenu(QStringLiteral("Open Recent"));
    openRecentMenu->setObjectName(QStringLiteral("openRecentMenu"));
    // Made as a child of the window and not added to the submenu here. QMenu::clear() deletes
    // actions the menu itself owns, so one owned by the window survives a clearing of
    // openRecentMenu and can be added again.
    clearRecentAction = new QAction(QStringLiteral("Clear Recent Files"), this);
    clearRecentAction->setObjectName(QStringLiteral("clearRecentAction"));
    saveRoomAction = AddAction(fileMenu, "saveRoomAction", QStringLiteral("Save"),
                               QKeySequence::keyBindings(QKeySequence::Save), true);
    saveAsAction = AddAction(fileMenu, "saveAsAction", QStringLiteral("Save As..."),
                             {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)}, true);
    fileMenu->addSeparator();
    exportRoomAction =
        AddAction(fileMenu, "exportRoomAction", QStringLiteral("Export Room as PNG..."), {}, true);
    exportAllAction = AddAction(fileMenu, "exportAllAction", QStringLiteral("Export All Rooms..."), {}, true);
    exportTiledAction =
        AddAction(fileMenu, "exportTiledAction", QStringLiteral("Export Room as Tiled Map..."), {}, true);
    importTiledAction =
        AddAction(fileMenu, "importTiledAction", QStringLiteral("Import Tiled Map..."), {}, true);
    fileMenu->addSeparator();
    createPatchAction = AddAction(fileMenu, "createPatchAction", QStringLiteral("Create Patch..."), {}, true);
    applyPatchAction = AddAction(fileMenu, "applyPatchAction", QStringLiteral("Apply Patch..."), {}, true);
    expandImageAction = AddAction(fileMenu, "expandImageAction", QStringLiteral("Expand Image..."), {}, true);
    QAction* exitSeparator = fileMenu->addSeparator();
    exitSeparator->setObjectName(QStringLiteral("exitSeparator"));
    exitAction = AddAction(fileMenu, "exitAction", QStringLiteral("Exit"),
                           {QKeySequence(Qt::CTRL | Qt::Key_Q)}, false);
}

void MainWindow::createEditMenu() {
    QMenu* editMenu = menuBar()->addMenu(QStringLiteral("Edit"));
    editMenu->setObjectName(QStringLiteral("editMenu"));
    undoAction = AddAction(editMenu, "undoAction", QStringLiteral("Undo"),
                           QKeySequence::keyBindings(QKeySequence::Undo), true);
    // Both common redo keys, whichever the platform calls standard.
    QList<QKeySequence> redoKeys = QKeySequence::keyBindings(QKeySequence::Redo);
    // The platform's own keys stay first in the list, and the first is the one the menu displays.
    // If the platform gives only Ctrl+Y, Ctrl+Shift+Z is appended and Ctrl+Y is skipped, leaving
    // two entries with no key twice.
    for (const QKeySequence& key :
         {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)})
        if (!redoKeys.contains(key))
            redoKeys << key;
    redoAction = AddAction(editMenu, "redoAction", QStringLiteral("Redo"), redoKeys, true);
    // Needs no image, so the history can be opened at any time. Its checked state mirrors the
    // dock's visibility; createDocks connects the two, which is why the action must exist by then.
    historyAction = AddAction(editMenu, "historyAction", QStringLiteral("History"),
                              {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_H)}, false);
    historyAction->setCheckable(true);
    editMenu->addSeparator();
    findTileAction = AddAction(editMenu, "findTileAction", QStringLiteral("Find Tile..."),
                               QKeySequence::keyBindings(QKeySequence::Find), true);
    replaceTileAction = AddAction(editMenu, "replaceTileAction", QStringLiteral("Replace Tile..."),
                                  {QKeySequence(Qt::CTRL | Qt::Key_H)}, true);
    editMenu->addSeparator();
    // Plain digits: a line edit with the focus takes them as typing before they can act as shortcuts.
    editLayerBG1Action =
        AddAction(editMenu, "editLayerBG1Action", QStringLiteral("Edit Layer BG1"), {Qt::Key_1}, true);
    editLayerBG2Action =
        AddAction(editMenu, "editLayerBG2Action", QStringLiteral("Edit Layer BG2"), {Qt::Key_2}, true);
    editMenu->addSeparator();
    paintToolAction = AddAction(editMenu, "paintToolAction", QStringLiteral("Paint Tool"), {Qt::Key_B}, true);
    selectToolAction =
        AddAction(editMenu, "selectToolAction", QStringLiteral("Select Tool"), {Qt::Key_S}, true);
    regionToolAction =
        AddAction(editMenu, "regionToolAction", QStringLiteral("Region Tool"), {Qt::Key_R}, true);
    // An action group is exclusive by default: checking one tool unchecks the others, and clicking
    // the checked one leaves it checked, so there is always a current tool in the menu.
    auto* tools = new QActionGroup(this);
    for (QAction* action : {paintToolAction, selectToolAction, regionToolAction}) {
        action->setCheckable(true);
        tools->addAction(action);
    }
    // Must agree with the tool createTools starts with. setChecked() emits toggled but not
    // triggered, and setTool hangs on triggered, so checking an action from code moves the mark
    // without switching the tool.
    paintToolAction->setChecked(true);
    editMenu->addSeparator();
    namesAction = AddAction(editMenu, "namesAction", QStringLiteral("Names..."), {}, false);
    namesAction->setToolTip(QStringLiteral("Your names for object types, door types, tags and sprites"));
    // The Region tool's commands. Delete has no shortcut here: it is the tool's key (the Select tool has
    // its own), and a line edit keeps Ctrl+A, C, X and V for its text.
    cutRegionAction = AddAction(editMenu, "cutRegionAction", QStringLiteral("Cut Region"),
                                QKeySequence::keyBindings(QKeySequence::Cut), true);
    copyRegionAction = AddAction(editMenu, "copyRegionAction", QStringLiteral("Copy Region"),
                                 QKeySequence::keyBindings(QKeySequence::Copy), true);
    pasteRegionAction = AddAction(editMenu, "pasteRegionAction", QStringLiteral("Paste Region"),
                                  QKeySequence::keyBindings(QKeySequence::Paste), true);
    deleteRegionAction =
        AddAction(editMenu, "deleteRegionAction", QStringLiteral("Delete Region (Fill with Tile)"), {}, true);
    selectAllAction = AddAction(editMenu, "selectAllAction", QStringLiteral("Select All"),
                                QKeySequence::keyBindings(QKeySequence::SelectAll), true);
    addStampAction = AddAction(editMenu, "addStampAction", QStringLiteral("Add Stamp"), {}, true);
    editMenu->addSeparator();
    preferencesAction = AddAction(editMenu, "preferencesAction", QStringLiteral("Preferences..."),
                                  QKeySequence::keyBindings(QKeySequence::Preferences), false);
}

void MainWindow::createViewMenu() {
    viewMenu = menuBar()->addMenu(QStringLiteral("View"));
    viewMenu->setObjectName(QStringLiteral("viewMenu"));
    // Ctrl+= as well: the plus sign shares its key with = on many keyboards.
    QList<QKeySequence> zoomInKeys = QKeySequence::keyBindings(QKeySequence::ZoomIn);
    if (!zoomInKeys.contains(QKeySequence(Qt::CTRL | Qt::Key_Equal)))
        zoomInKeys << QKeySequence(Qt::CTRL | Qt::Key_Equal);
    zoomInAction = AddAction(viewMenu, "zoomInAction", QStringLiteral("Zoom In"), zoomInKeys, false);
    zoomOutAction = AddAction(viewMenu, "zoomOutAction", QStringLiteral("Zoom Out"),
                              QKeySequence::keyBindings(QKeySequence::ZoomOut), false);
    zoomOutAction->setEnabled(false); // at 1x already
    actualSizeAction = AddAction(viewMenu, "actualSizeAction", QStringLiteral("Actual Size"),
                                 {QKeySequence(Qt::CTRL | Qt::Key_0)}, false);
    viewMenu->addSeparator();
    cycleGridAction = AddAction(viewMenu, "cycleGridAction", QStringLiteral("Cycle Grid"),
                                {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_G)}, true);
    viewMenu->addSeparator();
    dungeonMapAction = AddAction(viewMenu, "dungeonMapAction", QStringLiteral("Dungeon Map"),
                                 {QKeySequence(Qt::CTRL | Qt::Key_M)}, true);
    hexadecimalAction = AddAction(viewMenu, "hexadecimalAction", QStringLiteral("Hexadecimal"), {}, false);
    hexadecimalAction->setCheckable(true);
    hexadecimalAction->setToolTip(QStringLiteral(
        "Numbers in the boxes, panels and status bar as $61; every box reads 97, $61 and 0x61"));
    imageSpaceAction = AddAction(viewMenu, "imageSpaceAction", QStringLiteral("Image Space"), {}, true);
    viewMenu->addSeparator();
    QMenu* pickerZoomMenu = viewMenu->addMenu(QStringLiteral("Picker Zoom"));
    pickerZoomMenu->setObjectName(QStringLiteral("pickerZoomMenu"));
    // Exclusive like the tools' group, but separate from it, so a picker zoom and a tool can be
    // checked at the same time.
    auto* pickerZooms = new QActionGroup(this);
    pickerZoom1xAction = AddAction(pickerZoomMenu, "pickerZoom1xAction", QStringLiteral("1x"), {}, false);
    pickerZoom2xAction = AddAction(pickerZoomMenu, "pickerZoom2xAction", QStringLiteral("2x"), {}, false);
    for (QAction* choice : {pickerZoom1xAction, pickerZoom2xAction}) {
        choice->setCheckable(true);
        pickerZooms->addAction(choice);
    }
    // Only sets the mark: setPickerZoom is connected to triggered, which setChecked() does not
    // emit.
    pickerZoom1xAction->setChecked(true);
}

// The steps use Alt with the arrows because the plain arrows belong to the tools, which get them
// through eventFilter while the room view has the focus.
void MainWindow::createRoomMenu() {
    QMenu* roomMenu = menuBar()->addMenu(QStringLiteral("Room"));
    roomMenu->setObjectName(QStringLiteral("roomMenu"));
    goToRoomAction = AddAction(roomMenu, "goToRoomAction", QStringLiteral("Go to Room..."),
                               {QKeySequence(Qt::CTRL | Qt::Key_G)}, true);
    roomMenu->addSeparator();
    // The step buttons U, D, L, R.
    stepUpAction =
        AddAction(roomMenu, "stepUpAction", QStringLiteral("Up"), {QKeySequence(Qt::ALT | Qt::Key_Up)}, true);
    stepDownAction = AddAction(roomMenu, "stepDownAction", QStringLiteral("Down"),
                               {QKeySequence(Qt::ALT | Qt::Key_Down)}, true);
    stepLeftAction = AddAction(roomMenu, "stepLeftAction", QStringLiteral("Left"),
                               {QKeySequence(Qt::ALT | Qt::Key_Left)}, true);
    stepRightAction = AddAction(roomMenu, "stepRightAction", QStringLiteral("Right"),
                                {QKeySequence(Qt::ALT | Qt::Key_Right)}, true);
}

void MainWindow::createExtraAndHelpMenus() {
    QMenuBar* bar = menuBar();
    extraMenu = bar->addMenu(QStringLiteral("Extra Functions"));
    extraMenu->setObjectName(QStringLiteral("extraMenu"));
    // Greys the title in the menu bar, so the menu cannot be opened. copyRoomAction itself stays
    // enabled, and it has no shortcut, so enabling this one menu action is enough to make it
    // usable.
    extraMenu->menuAction()->setEnabled(false);
    copyRoomAction = extraMenu->addAction(QStringLiteral("Copy Room"));
    copyRoomAction->setObjectName(QStringLiteral("copyRoomAction"));

    QMenu* helpMenu = bar->addMenu(QStringLiteral("Help"));
    helpMenu->setObjectName(QStringLiteral("helpMenu"));
    aboutAction = helpMenu->addAction(QStringLiteral("About"));
    aboutAction->setObjectName(QStringLiteral("aboutAction"));
}

// Needs `undo`, viewMenu and historyAction to exist already. Both docks start hidden, and each has
// a checkable menu item that shows it.
void MainWindow::createDocks() {
    selectionPanel = new SelectionPanel(this);
    addDockWidget(Qt::RightDockWidgetArea, selectionPanel);
    selectionPanel->hide(); // until the Select tool is chosen
    // Qt makes this action for each dock: it is checkable, shows and hides the dock and follows it
    // when it is closed by its own button. No connection is needed here, unlike for the history
    // dock, whose action is made by hand in the Edit menu.
    QAction* selectionPanelAction = selectionPanel->toggleViewAction();
    selectionPanelAction->setObjectName(QStringLiteral("selectionPanelAction"));
    viewMenu->addSeparator();
    viewMenu->addAction(selectionPanelAction);

    auto* historyDock = new QDockWidget(QStringLiteral("History"), this);
    historyDock->setObjectName(QStringLiteral("historyDock"));
    // The view reads the undo stack directly: it lists the steps as they are pushed, and a click
    // on a row undoes or redoes up to it. Such jumps bypass undoEdit and redoEdit, which only the
    // menu actions call.
    auto* list = new QUndoView(undo, historyDock);
    list->setObjectName(QStringLiteral("historyView"));
    // The row above the first step, standing for the state with every step undone.
    list->setEmptyLabel(QStringLiteral("<opened>"));
    // Wide enough for a step's name and room, whatever the font.
    list->setMinimumWidth(
        list->fontMetrics().horizontalAdvance(QStringLiteral("Set Telepathic Message (room 142)")) +
        2 * list->frameWidth() + list->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    list->setToolTip(QStringLiteral("Every step since the file was opened, with the room it changed: click "
                                    "one to go back or forward to it"));
    historyDock->setWidget(list);
    addDockWidget(Qt::RightDockWidgetArea, historyDock);
    // Hidden before the connections below are made, so that the dock and the unchecked action
    // agree from the start.
    historyDock->hide();
    // The two connections form a loop that ends by itself. Checking the action shows the dock,
    // whose visibilityChanged(true) checks an action that is checked already, and setChecked()
    // with an unchanged value emits nothing. The second connection is what clears the mark when
    // the dock is closed by its own button.
    connect(historyAction, &QAction::toggled, historyDock, &QDockWidget::setVisible);
    connect(historyDock, &QDockWidget::visibilityChanged, historyAction, &QAction::setChecked);
    createFindParts();
    createStampParts();
}

// Makes three plain labels for short texts and three eliding ones for texts that can grow. Apart
// from the zoom, they stay empty until other code sets them.
void MainWindow::createStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("mainStatusBar"));
    const auto label = [this](const char* name) {
        auto* made = new QLabel(this);
        made->setObjectName(QString::fromLatin1(name));
        return made;
    };
    pointStatus = new ElidingLabel(this);
    pointStatus->setObjectName(QStringLiteral("pointStatus"));
    // With Ignored the layout disregards the label's preferred width, so a long description of the
    // pointer's position never asks for more room. With the stretch of 1 it gets whatever the
    // other labels leave over.
    pointStatus->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    brushStatus = label("brushStatus");
    regionStatus = label("regionStatus");
    freeBlocksStatus = new ElidingLabel(this);
    freeBlocksStatus->setObjectName(QStringLiteral("freeBlocksStatus"));
    zoomStatus = label("zoomStatus");
    zoomStatus->setText(ZoomText(zoomLevel));
    pendingRoomsLabel = new ElidingLabel(this);
    pendingRoomsLabel->setObjectName(QStringLiteral("pendingRoomsLabel"));
    // Added as an ordinary widget, this label is hidden while showMessage() displays a temporary
    // note. The permanent ones stay visible at the right, in the order they are added: pending
    // rooms, region, brush, free blocks, zoom.
    bar->addWidget(pointStatus, 1);
    bar->addPermanentWidget(pendingRoomsLabel);
    bar->addPermanentWidget(regionStatus);
    bar->addPermanentWidget(brushStatus);
    // The explicit minimum width set below overrides the eight characters of ElidingLabel. It is
    // measured on a sample with three-digit numbers, so a forecast of that length shows whole and
    // only a longer one is cut.
    bar->addPermanentWidget(freeBlocksStatus, 0);
    // The forecast may grow long ("..., 3 cells will not fit at Save"): it gives way before the others.
    freeBlocksStatus->setMinimumWidth(freeBlocksStatus->fontMetrics().horizontalAdvance(
        QStringLiteral("Free 32x32: 000 (000 after Save)")));
    bar->addPermanentWidget(zoomStatus);
    pointStatus->setToolTip(QStringLiteral("What lies under the pointer"));
    brushStatus->setToolTip(QStringLiteral("What the left button paints"));
    freeBlocksStatus->setToolTip(QStringLiteral("Unused 32x32 block definitions, now and after Save"));
    zoomStatus->setToolTip(QStringLiteral("The room view's zoom"));
}

// All three tools work on the same `shown`, and the paint and region tools also hold the room view
// by reference, so createPanels must have run.
void MainWindow::createTools() {
    paintTool = new PaintTool(shown, *roomView, this);
    selectTool = new SelectTool(shown, this);
    regionTool = new RegionTool(shown, *roomView, this);
    // Set before the event filter is installed, and never to be null from then on: eventFilter and
    // the stepComing handler call through `tool` without a check.
    tool = paintTool;
    // A plain widget takes no focus by default and would get no key presses. ClickFocus gives it
    // the focus on a click but keeps it out of the Tab order.
    roomView->setFocusPolicy(Qt::ClickFocus); // the select tool's keys go to the view clicked
    roomView->installEventFilter(this);
}

// Runs once everything is made. connect() with a null sender or receiver fails with no more than a
// runtime warning, so a widget created too late would simply do nothing when used.
void MainWindow::createConnections() {
    connectMenus();
    connectPanels();
    connectViews();
    connectPaintTool();
    connectSelectTool();
    connectFindParts();
    connectRegionTool();
    connectStampParts();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // The tool's keys (the select tool's arrows, Tab, Delete) while the room view has the focus; Tab would
    // move the focus on.
    if (watched == roomView && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The tool is asked before the view sees the key. True means it used the key, and the
        // event ends here; otherwise it goes on to the usual handling, where Tab moves the focus.
        // Shortcuts of enabled actions, such as B or 1, are normally matched by Qt earlier and do
        // not arrive here as key presses.
        if (tool->keyPressed(key->key(), key->modifiers()))
            return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::connectMenus() {
    // Most actions are connected through triggered, which comes from a click, a shortcut or
    // trigger(), not from setChecked(). Code can therefore update a mark without running the
    // command.
    connect(openAction, &QAction::triggered, this, &MainWindow::openFile);
    connect(clearRecentAction, &QAction::triggered, this, &MainWindow::clearRecentFiles);
    connect(saveRoomAction, &QAction::triggered, this, &MainWindow::saveRoom);
    connect(saveAsAction, &QAction::triggered, this, &MainWindow::saveAs);
    connect(documentSignals, &DocumentSignals::changed, this, &MainWindow::documentChanged);
    // Undoing a step of another room shows that room first: the change shows where it happens.
    connect(documentSignals, &DocumentSignals::stepComing, this, [this](int room) {
        // finish() comes first, while `shown` still holds the room the tool was working in; after
        // ShowRoom it would act on another one. A negative number names no room and leaves the
        // view where it is. With room 5 shown, a step of room 8 shows room 8, and a step of room 5
        // changes nothing.
        tool->finish();
        if (room >= 0 && room != shown.RoomNumber())
            ShowRoom(room);
    });
    // A step of several rooms: what follows its rooms waits for its end (the next pass of the event loop).
    connect(documentSignals, &DocumentSignals::manyRoomsStepComing, this, [this] {
        // The signal may come again before the timer has fired. With three signals in one pass,
        // the first sets the flag and starts the timer and the other two return here, so
        // endManyRoomsStep is queued once instead of three times.
        if (manyRoomsStep)
            return;
        manyRoomsStep = true;
        QTimer::singleShot(0, this, &MainWindow::endManyRoomsStep);
    });
    connect(exportRoomAction, &QAction::triggered, this, &MainWindow::exportRoom);
    connect(exportAllAction, &QAction::triggered, this, &MainWindow::exportAllRooms);
    connect(exportTiledAction, &QAction::triggered, this, &MainWindow::exportTiledMap);
    connect(importTiledAction, &QAction::triggered, this, &MainWindow::importTiledMap);
    connect(createPatchAction, &QAction::triggered, this, &MainWindow::createPatch);
    connect(applyPatchAction, &QAction::triggered, this, &MainWindow::applyPatch);
    connect(expandImageAction, &QAction::triggered, this, &MainWindow::expandImage);
    connect(exitAction, &QAction::triggered, this, &MainWindow::quitEditor);
    connect(undoAction, &QAction::triggered, this, &MainWindow::undoEdit);
    connect(redoAction, &QAction::triggered, this, &MainWindow::redoEdit);
    connect(editLayerBG1Action, &QAction::triggered, this, [this] { setEditLayer(kLayerBG1); });
    connect(editLayerBG2Action, &QAction::triggered, this, [this] { setEditLayer(kLayerBG2); });
    connect(preferencesAction, &QAction::triggered, this, &MainWindow::showPreferences);
    // zoomLevel is read when the action fires, not when it is connected, so each press starts from
    // the current level. No range is checked here: at level 2 the request is simply for 3.
    connect(zoomInAction, &QAction::triggered, this, [this] { setZoom(zoomLevel + 1); });
    connect(zoomOutAction, &QAction::triggered, this, [this] { setZoom(zoomLevel - 1); });
    connect(actualSizeAction, &QAction::triggered, this, [this] { setZoom(kMinZoom); });
    connect(cycleGridAction, &QAction::triggered, roomPanel, &RoomPanel::cycleGrid);
    connect(dungeonMapAction, &QAction::triggered, this, &MainWindow::showDungeonMap);
    // Connected through toggled, so setting the check mark from code also switches the number
    // format, unlike the actions connected through triggered.
    connect(hexadecimalAction, &QAction::toggled, this, &MainWindow::setHexadecimal);
    connect(namesAction, &QAction::triggered, this, &MainWindow::editNames);
    connect(imageSpaceAction, &QAction::triggered, this, &MainWindow::showImageSpace);
    connect(pickerZoom1xAction, &QAction::triggered, this, [this] { setPickerZoom(1); });
    connect(pickerZoom2xAction, &QAction::triggered, this, [this] { setPickerZoom(2); });
    connect(goToRoomAction, &QAction::triggered, this, &MainWindow::goToRoom);
    // Room numbers run along the rows, so one row up or down is kRoomColumns away and a neighbour
    // at the side is 1 away. If a row held 16 rooms, Up from room 40 would step to 24 and Right to
    // 41.
    connect(stepUpAction, &QAction::triggered, this, [this] { stepRoom(-kRoomColumns); });
    connect(stepDownAction, &QAction::triggered, this, [this] { stepRoom(kRoomColumns); });
    connect(stepLeftAction, &QAction::triggered, this, [this] { stepRoom(-1); });
    connect(stepRightAction, &QAction::triggered, this, [this] { stepRoom(1); });
    connect(copyRoomAction, &QAction::triggered, this, &MainWindow::copyRoom);
    connect(aboutAction, &QAction::triggered, this, &MainWindow::showAbout);
    connect(paintToolAction, &QAction::triggered, this, [this] { setTool(paintTool); });
    connect(selectToolAction, &QAction::triggered, this, [this] { setTool(selectTool); });
    // The undo actions follow the stack: enabled when there is a step, named after it.
    connect(undo, &QUndoStack::canUndoChanged, undoAction, &QAction::setEnabled);
    // The stack reports only changes, so the starting state has to be right already: both actions
    // begin disabled, which fits an empty stack.
    connect(undo, &QUndoStack::canRedoChanged, redoAction, &QAction::setEnabled);
    // The text is empty when nothing is left to undo, and the bare "Undo" avoids a trailing space.
    // A step named "Set Telepathic Message" gives "Undo Set Telepathic Message". The action is
    // also the connection's context object, so the lambda cannot run after the action it captured
    // is gone.
    connect(undo, &QUndoStack::undoTextChanged, undoAction, [action = undoAction](const QString& step) {
        action->setText(step.isEmpty() ? QStringLiteral("Undo") : QStringLiteral("Undo ") + step);
    });
    connect(undo, &QUndoStack::redoTextChanged, redoAction, [action = redoAction](const QString& step) {
        action->setText(step.isEmpty() ? QStringLiteral("Redo") : QStringLiteral("Redo ") + step);
    });
}

void MainWindow::connectPanels() {
    connect(roomPanel, &RoomPanel::stepClicked, this, &MainWindow::stepRoom);
    connect(roomPanel, &RoomPanel::roomTyped, this, &MainWindow::roomNumberTyped);
    connect(roomPanel, &RoomPanel::entranceBlocksetChanged, this, &MainWindow::entranceBlocksetChanged);
    connect(roomPanel, &RoomPanel::shownChanged, this, &MainWindow::setShowFlag);
    connect(roomPanel, &RoomPanel::editLayerChosen, this, &MainWindow::setEditLayer);
    connect(roomPanel, &RoomPanel::gridChosen, this, &MainWindow::setGridMode);
    // The field travels with the tag, so one handler serves every tag box. The refill runs whether
    // or not the edit was made.
    connect(headerPanel, &HeaderPanel::tagChosen, this, [this](HeaderField field, int tag) {
        makeContentEdit(HeaderEdit{field, tag});
        fillHeaderPanel(); // a cancelled or refused change shows the value kept
    });
    connect(headerPanel, &HeaderPanel::numberTyped, this, &MainWindow::headerNumberTyped);
    connect(headerPanel, &HeaderPanel::messageTyped, this, &MainWindow::messageTyped);
    connect(headerPanel, &HeaderPanel::pitsHurtChosen, this, &MainWindow::pitsHurtChosen);
    connect(pickerPanel, &PickerPanel::previousPageClicked, this, &MainWindow::previousPage);
    connect(pickerPanel, &PickerPanel::nextPageClicked, this, &MainWindow::nextPage);
    connect(roomPanel, &RoomPanel::notARoom, this,
            [this](const QString& typed) { showStatusMessage(NotARoomText(typed)); });
    // Typing ends with Enter or Esc: the room view takes the keyboard back, with its keys (1, 2, B, S).
    const auto giveKeysToRoomView = [this] { roomView->setFocus(Qt::OtherFocusReason); };
    // The focus matters to the tools too: eventFilter acts only on key presses sent to roomView,
    // so they would get no keys while a box kept it.
    connect(roomPanel, &RoomPanel::typingDone, this, giveKeysToRoomView);
    connect(headerPanel, &HeaderPanel::typingDone, this, giveKeysToRoomView);
}

void MainWindow::connectViews() {
    // The status bar follows the pointer over both views from the start; editing waits for an image
    // (attachMouseHandlers). Ctrl + wheel zooms around the pointer.
    connect(tilePicker, &ImageView::mouseMoved, this, &MainWindow::tilePickerPointerMoved);
    // mouseLeft tells that the pointer has left the view, not that the left button was used.
    // Without this the status bar would go on describing the last point.
    for (ImageView* view : {roomView, tilePicker})
        connect(view, &ImageView::mouseLeft, pointStatus, &QLabel::clear);
    // Goes to the paint tool directly, whichever tool is current, so its preview does not stay
    // behind in the view once the pointer is gone.
    connect(roomView, &ImageView::mouseLeft, paintTool, &PaintTool::hidePreview);
    // The steps are signed and added to the current level: at level 3, -1 asks for level 2. The
    // pointer's position goes along so that the zoom can centre on it.
    connect(roomView, &ImageView::zoomWheel, this,
            [this](int steps, QPointF at) { zoomAround(zoomLevel + steps, roomViewScroll, at); });
    // The same handling with the picker's own level and scroll area, so zooming one view leaves
    // the other's level alone.
    connect(tilePicker, &ImageView::zoomWheel, this, [this](int steps, QPointF at) {
        zoomAround(pickerZoomLevel + steps, pickerPanel->scrollArea(), at);
    });
}

} // namespace korvu
