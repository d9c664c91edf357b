// The main window's form: every control at its place (pixels of a 96 dpi screen) with its caption,
// starting text and state, the menus with their shortcuts and the status bar. Handlers are wired in
// connectHandlers() and connectViews().
#include "ui/DocumentSignals.h"
#include "ui/FormControls.h"
#include "ui/ImageView.h"
#include "ui/MainWindow.h"
#include "ui/PaintTool.h"
#include "ui/SelectTool.h"
#include "ui/SelectionPanel.h"
#include "ui/StatusTexts.h"

#include <QActionGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QEvent>
#include <QFrame>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QUndoStack>
#include <QUndoView>

namespace korvu {

namespace {

constexpr int kFormFontPixels = 11; // character height the form's positions were chosen for
constexpr int kSideLabelPixels = 13;
const QString kNothingOpenText = QStringLiteral(
    "Open a ROM image (Ctrl+O) or drop one here"); // the room-number labels use a larger font than the form

// The places of the views and the picker's paging controls at the form's size.
constexpr QRect kRoomViewPlace{120, 144, kRoomPixels, kRoomPixels};
constexpr QRect kPickerPlace{663, 48, kPickerWidth, kPickerHeight};
constexpr QPoint kPreviousPagePlace{664, 8};
constexpr QPoint kPageLabelPlace{698, 14};
constexpr QPoint kPageNumberPlace{724, 14};
constexpr QPoint kPageTilesPlace{744, 14};
constexpr int kPageTilesWidth = 108; // room for "tiles 1064-1595"
constexpr int kCaptionGap = 4;       // between a caption and the box it names
constexpr QPoint kNextPagePlace{856, 8};
constexpr int kMaxHeaderByte = 255;         // a header byte
constexpr int kMaxMessageNumber = 65535;    // the 16-bit telepathic message entry
constexpr int kTagValues = 256;             // a tag is a header byte; names exist for the first 64
constexpr int kPickerShareOfExtraWidth = 3; // a wider window gives a third of its extra width to the picker

// An action with an object name and shortcuts, disabled until an image is open when `needsImage`.
QAction* AddAction(QMenu* menu, const char* name, const QString& text, const QList<QKeySequence>& keys,
                   bool needsImage) {
    QAction* action = menu->addAction(text);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcuts(keys);
    action->setEnabled(!needsImage);
    return action;
}

// A list of every tag value, "3: NAME" ("64: unknown" past the names), disabled until an image is open.
QComboBox* MakeTagBox(QWidget* parent, const char* name, QRect geometry) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(geometry);
    for (int tag = 0; tag < kTagValues; ++tag)
        box->addItem(TagItemText(tag), tag);
    box->setMaxVisibleItems(20);
    // The box keeps the form's width; its list opens wide enough for the longest name.
    box->view()->setMinimumWidth(box->view()->sizeHintForColumn(0) +
                                 box->view()->verticalScrollBar()->sizeHint().width());
    box->setEnabled(false);
    return box;
}

// A view in a frameless scroll area with the views' black background: at 1x the area is exactly the
// view's size, so no scroll bar shows and the view stands where the form puts it.
QScrollArea* MakeViewScroll(QWidget* parent, const char* name, ImageView* view, QRect place) {
    auto* scroll = new QScrollArea(parent);
    scroll->setObjectName(QString::fromLatin1(name));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setBackgroundRole(QPalette::Dark);
    QPalette black = scroll->palette();
    black.setColor(QPalette::Dark, Qt::black);
    scroll->setPalette(black);
    scroll->setWidget(view);
    scroll->setGeometry(place);
    return scroll;
}

// A status-bar text that gives way: when the bar is too narrow for it, it ends in "..." instead of widening
// the window or pushing the other texts out. text() stays the whole text (its tooltip shows it too).
class ElidingLabel : public QLabel {
public:
    using QLabel::QLabel;
    QSize minimumSizeHint() const override {
        return {fontMetrics().averageCharWidth() * 8, QLabel::minimumSizeHint().height()};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QRect area = contentsRect();
        painter.drawText(area, int(alignment()),
                         fontMetrics().elidedText(text(), Qt::ElideRight, area.width()));
    }
};

// Places each caption of a row and, right after it, the box it names: every caption shows whole whatever
// the font's width. Returns the x after the last box.
int PlaceCaptionedRow(std::initializer_list<std::pair<QLabel*, QWidget*>> row, int x, int gap) {
    for (const auto& [caption, box] : row) {
        caption->move(x, caption->y());
        x += caption->width() + kCaptionGap;
        box->move(x, box->y());
        x += box->width() + gap;
    }
    return x;
}

// Radio buttons one under the other in their panel, each as high and wide as its circle and caption
// need; the panel grows to hold them.
void StackChoices(QFrame* panel, std::initializer_list<QRadioButton*> choices) {
    int y = 1;
    for (QRadioButton* choice : choices) {
        const QSize needed = choice->sizeHint();
        choice->setGeometry(choice->x(), y, std::max(choice->width(), needed.width()), needed.height());
        y += needed.height();
    }
    panel->resize(panel->width(), std::max(panel->height(), y + 1));
}

} // namespace

QWidget* MainWindow::createClientArea() {
    auto* client = new QWidget(this);
    client->setMinimumSize(kFormSize);
    client->resize(kFormSize);
    // The form was laid out for a narrow font 11 pixels high; the toolkit's family at that size, a little
    // condensed, keeps the captions clear of the boxes beside them.
    QFont formFont = client->font();
    formFont.setPixelSize(kFormFontPixels);
    formFont.setStretch(QFont::SemiCondensed);
    client->setFont(formFont);
    setCentralWidget(client);
    return client;
}

void MainWindow::createMenus() {
    menuBar()->setObjectName(QStringLiteral("mainMenuBar"));
    createFileMenu();
    createEditMenu();
    createViewMenu();
    createRoomMenu();

    QMenuBar* bar = menuBar();
    extraMenu = bar->addMenu(QStringLiteral("Extra Functions"));
    extraMenu->setObjectName(QStringLiteral("extraMenu"));
    extraMenu->menuAction()->setEnabled(false);
    copyRoomAction = extraMenu->addAction(QStringLiteral("Copy Room"));
    copyRoomAction->setObjectName(QStringLiteral("copyRoomAction"));

    helpMenu = bar->addMenu(QStringLiteral("Help"));
    helpMenu->setObjectName(QStringLiteral("helpMenu"));
    aboutAction = helpMenu->addAction(QStringLiteral("About"));
    aboutAction->setObjectName(QStringLiteral("aboutAction"));
}

void MainWindow::createFileMenu() {
    fileMenu = menuBar()->addMenu(QStringLiteral("File"));
    fileMenu->setObjectName(QStringLiteral("fileMenu"));
    openAction = AddAction(fileMenu, "openAction", QStringLiteral("Open"),
                           QKeySequence::keyBindings(QKeySequence::Open), false);
    openRecentMenu = fileMenu->addMenu(QStringLiteral("Open Recent"));
    openRecentMenu->setObjectName(QStringLiteral("openRecentMenu"));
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
    fileMenu->addSeparator();
    createPatchAction = AddAction(fileMenu, "createPatchAction", QStringLiteral("Create Patch..."), {}, true);
    applyPatchAction = AddAction(fileMenu, "applyPatchAction", QStringLiteral("Apply Patch..."), {}, true);
    exitSeparator = fileMenu->addSeparator();
    exitSeparator->setObjectName(QStringLiteral("exitSeparator"));
    exitAction = AddAction(fileMenu, "exitAction", QStringLiteral("Exit"),
                           {QKeySequence(Qt::CTRL | Qt::Key_Q)}, false);
}

void MainWindow::createEditMenu() {
    editMenu = menuBar()->addMenu(QStringLiteral("Edit"));
    editMenu->setObjectName(QStringLiteral("editMenu"));
    undoAction = AddAction(editMenu, "undoAction", QStringLiteral("Undo"),
                           QKeySequence::keyBindings(QKeySequence::Undo), true);
    // Both common redo keys, whichever the platform calls standard.
    QList<QKeySequence> redoKeys = QKeySequence::keyBindings(QKeySequence::Redo);
    for (const QKeySequence& key :
         {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)})
        if (!redoKeys.contains(key))
            redoKeys << key;
    redoAction = AddAction(editMenu, "redoAction", QStringLiteral("Redo"), redoKeys, true);
    historyAction = AddAction(editMenu, "historyAction", QStringLiteral("History"),
                              {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_H)}, false);
    historyAction->setCheckable(true);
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
    auto* tools = new QActionGroup(this);
    for (QAction* action : {paintToolAction, selectToolAction}) {
        action->setCheckable(true);
        tools->addAction(action);
    }
    paintToolAction->setChecked(true);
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
    viewMenu->addSeparator();
    pickerZoomMenu = viewMenu->addMenu(QStringLiteral("Picker Zoom"));
    pickerZoomMenu->setObjectName(QStringLiteral("pickerZoomMenu"));
    auto* pickerZooms = new QActionGroup(this);
    pickerZoom1xAction = AddAction(pickerZoomMenu, "pickerZoom1xAction", QStringLiteral("1x"), {}, false);
    pickerZoom2xAction = AddAction(pickerZoomMenu, "pickerZoom2xAction", QStringLiteral("2x"), {}, false);
    for (QAction* choice : {pickerZoom1xAction, pickerZoom2xAction}) {
        choice->setCheckable(true);
        pickerZooms->addAction(choice);
    }
    pickerZoom1xAction->setChecked(true);
}

void MainWindow::createRoomMenu() {
    roomMenu = menuBar()->addMenu(QStringLiteral("Room"));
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

void MainWindow::createHistoryDock() {
    historyDock = new QDockWidget(QStringLiteral("History"), this);
    historyDock->setObjectName(QStringLiteral("historyDock"));
    auto* list = new QUndoView(undo, historyDock);
    list->setObjectName(QStringLiteral("historyView"));
    list->setEmptyLabel(QStringLiteral("<opened>"));
    list->setToolTip(QStringLiteral("Every step since the file was opened, with the room it changed: click "
                                    "one to go back or forward to it"));
    historyDock->setWidget(list);
    addDockWidget(Qt::RightDockWidgetArea, historyDock);
    historyDock->hide();
    connect(historyAction, &QAction::toggled, historyDock, &QDockWidget::setVisible);
    connect(historyDock, &QDockWidget::visibilityChanged, historyAction, &QAction::setChecked);
}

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
    pointStatus->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    brushStatus = label("brushStatus");
    freeBlocksStatus = new ElidingLabel(this);
    freeBlocksStatus->setObjectName(QStringLiteral("freeBlocksStatus"));
    zoomStatus = label("zoomStatus");
    zoomStatus->setText(ZoomText(zoomLevel));
    pendingRoomsLabel = new ElidingLabel(this);
    pendingRoomsLabel->setObjectName(QStringLiteral("pendingRoomsLabel"));
    bar->addWidget(pointStatus, 1);
    bar->addPermanentWidget(pendingRoomsLabel);
    bar->addPermanentWidget(brushStatus);
    bar->addPermanentWidget(freeBlocksStatus, 0);
    // The forecast may grow long ("..., 3 cells will not fit at Save"): it gives way before the others.
    freeBlocksStatus->setMinimumWidth(freeBlocksStatus->fontMetrics().horizontalAdvance(
        QStringLiteral("Free 32x32: 000 (000 after Save)")));
    bar->addPermanentWidget(zoomStatus);
}

void MainWindow::createNavigationButtons(QWidget* client) {
    stepUpButton = MakeButton(client, "stepUpButton", QStringLiteral("U"), {42, 16, 25, 25}, false);
    stepLeftButton = MakeButton(client, "stepLeftButton", QStringLiteral("L"), {11, 48, 25, 25}, false);
    stepRightButton = MakeButton(client, "stepRightButton", QStringLiteral("R"), {72, 48, 25, 25}, false);
    stepDownButton = MakeButton(client, "stepDownButton", QStringLiteral("D"), {42, 80, 25, 25}, false);
}

void MainWindow::createRoomNumberBoxes(QWidget* client) {
    MakeLabel(client, "roomCaption", QStringLiteral("Room:"), {16, 149}, kSideLabelPixels);
    // A spin box where the form has a display-only box: typing a room or stepping with its arrows shows it.
    roomNumberBox = new QSpinBox(client);
    roomNumberBox->setObjectName(QStringLiteral("roomNumberBox"));
    roomNumberBox->setRange(0, offsets::kRoomCount - 1);
    roomNumberBox->setWrapping(true);
    roomNumberBox->setKeyboardTracking(
        false); // a room is shown once the number is typed (Enter or focus out)
    roomNumberBox->setGeometry(60, 147, 52, 23);
    roomNumberBox->setEnabled(false);
    // A spin box writes its text when its value changes: once, so that it shows "0" like the form's box.
    roomNumberBox->setValue(1);
    roomNumberBox->setValue(0);
    MakeLabel(client, "layoutCaption", QStringLiteral("Layout:"), {16, 184}, kSideLabelPixels);
    layoutBox = MakeEdit(client, "layoutBox", QStringLiteral("0"), {64, 183, 25, 21});
    MakeLabel(client, "blocksetCaption", QStringLiteral("Blockset"), {10, 216}, kSideLabelPixels);
    blocksetBox = MakeEdit(client, "blocksetBox", QStringLiteral("0"), {64, 215, 25, 21});
    MakeLabel(client, "paletteCaption", QStringLiteral("Palette"), {19, 248}, kSideLabelPixels);
    paletteBox = MakeEdit(client, "paletteBox", QStringLiteral("0"), {64, 247, 25, 21});
}

void MainWindow::createShowPanel(QWidget* client) {
    MakeLabel(client, "showCaption", QStringLiteral("Show"), {16, 296});
    showPanel = MakePanel(client, "showPanel", {16, 312, 73, 97});
    showBG1Box = MakeCheckBox(showPanel, "showBG1Box", QStringLiteral("BG1"), {8, 8, 49, 17}, true);
    showBG2Box = MakeCheckBox(showPanel, "showBG2Box", QStringLiteral("BG2"), {8, 24, 49, 17}, true);
    showObjectsBox =
        MakeCheckBox(showPanel, "showObjectsBox", QStringLiteral("Object"), {8, 40, 57, 17}, true);
    showDoorsBox = MakeCheckBox(showPanel, "showDoorsBox", QStringLiteral("Doors"), {8, 56, 97, 17}, true);
    showSpritesBox =
        MakeCheckBox(showPanel, "showSpritesBox", QStringLiteral("Sprites"), {8, 72, 57, 17}, true);
}

void MainWindow::createEditPanel(QWidget* client) {
    MakeLabel(client, "editLayerCaption", QStringLiteral("Edit"), {16, 424});
    editLayerPanel = MakePanel(client, "editLayerPanel", {16, 440, 73, 41});
    editBG1Button =
        MakeRadioButton(editLayerPanel, "editBG1Button", QStringLiteral("BG1"), {8, 0, 49, 17}, true);
    editBG2Button =
        MakeRadioButton(editLayerPanel, "editBG2Button", QStringLiteral("BG2"), {8, 16, 49, 17}, false);
    StackChoices(editLayerPanel, {editBG1Button, editBG2Button});
}

void MainWindow::createGridPanel(QWidget* client) {
    MakeLabel(client, "gridCaption", QStringLiteral("Grid"),
              {16, 482}); // the form's 480 touches the Edit panel
    gridPanel = MakePanel(client, "gridPanel", {16, 496, 73, 49});
    noGridButton = MakeRadioButton(gridPanel, "noGridButton", QStringLiteral("None"), {8, 0, 49, 9}, true);
    grid16Button = MakeRadioButton(gridPanel, "grid16Button", QStringLiteral("16x16"), {8, 16, 49, 9}, false);
    grid32Button = MakeRadioButton(gridPanel, "grid32Button", QStringLiteral("32x32"), {8, 32, 49, 9}, false);
    // The form's 9-pixel-high buttons cut their circles and captions.
    StackChoices(gridPanel, {noGridButton, grid16Button, grid32Button});
}

void MainWindow::createEntrancePanel(QWidget* client) {
    entrancePanel = MakePanel(client, "entrancePanel", {120, 24, 153, 97});
    MakeLabel(entrancePanel, "entranceCaption", QStringLiteral("Entrance"), {8, 8});
    entranceBox = new QComboBox(entrancePanel);
    entranceBox->setObjectName(QStringLiteral("entranceBox"));
    entranceBox->setGeometry(96, 2, 41, 21);
    entranceBox->setEditable(true);
    entranceBox->setEditText(QStringLiteral("00"));
    QLabel* blocksetCaption =
        MakeLabel(entrancePanel, "entranceBlocksetCaption", QStringLiteral("Entrance Blockset"), {8, 42});
    entranceBlocksetBox = MakeEdit(entrancePanel, "entranceBlocksetBox",
                                   QString::number(kDefaultEntranceBlockset), {96, 40, 41, 21});
    // The box moves right of its caption when the caption is wider than the form allowed for.
    const int boxLeft = std::max(96, blocksetCaption->x() + blocksetCaption->width() + kCaptionGap);
    entranceBlocksetBox->setGeometry(boxLeft, 40, std::min(41, entrancePanel->width() - 4 - boxLeft), 21);
}

void MainWindow::createHeaderPanel(QWidget* client) {
    MakeLabel(client, "headerCaption", QStringLiteral("Room Header Details"), {296, 8});
    headerPanel = MakePanel(client, "headerPanel", {288, 23, 353, 98});
    MakeLabel(headerPanel, "tag1Caption", QStringLiteral("Tag1"), {8, 8});
    tag1Box = MakeTagBox(headerPanel, "tag1Box", {32, 8, 129, 21});
    MakeLabel(headerPanel, "tag2Caption", QStringLiteral("Tag2"), {186, 8});
    tag2Box = MakeTagBox(headerPanel, "tag2Box", {216, 8, 129, 21});
    // The second row's captions each stand right before their box, so none runs into the next box.
    constexpr int kTailBox = 28;
    const std::initializer_list<std::pair<QLabel*, QWidget*>> tail = {
        {MakeLabel(headerPanel, "holeWarpCaption", QStringLiteral("H/W"), {8, 39}),
         headerByte9Box =
             MakeEdit(headerPanel, "headerByte9Box", QStringLiteral("NA"), {35, 35, kTailBox, 21})},
        {MakeLabel(headerPanel, "stair1Caption", QStringLiteral("Stair1"), {72, 39}),
         headerByte10Box =
             MakeEdit(headerPanel, "headerByte10Box", QStringLiteral("NA"), {99, 35, kTailBox, 21})},
        {MakeLabel(headerPanel, "stair2Caption", QStringLiteral("Stair2"), {136, 39}),
         headerByte11Box =
             MakeEdit(headerPanel, "headerByte11Box", QStringLiteral("NA"), {163, 35, kTailBox, 21})},
        {MakeLabel(headerPanel, "stair3Caption", QStringLiteral("ST3 DL"), {200, 39}),
         headerByte12Box =
             MakeEdit(headerPanel, "headerByte12Box", QStringLiteral("NA"), {235, 35, kTailBox, 21})},
        {MakeLabel(headerPanel, "stair4Caption", QStringLiteral("ST4 DR"), {272, 39}),
         headerByte13Box =
             MakeEdit(headerPanel, "headerByte13Box", QStringLiteral("NA"), {307, 35, kTailBox, 21})}};
    PlaceCaptionedRow(tail, 8, 5);
    PlaceCaptionedRow(
        {{MakeLabel(headerPanel, "telepathicMessageCaption", QStringLiteral("Telepathic Message"), {24, 67}),
          telepathicMessageBox =
              MakeEdit(headerPanel, "telepathicMessageBox", QStringLiteral("0"), {120, 64, 33, 21})}},
        24, 0);
    pitsHurtBox =
        MakeCheckBox(headerPanel, "pitsHurtBox", QStringLiteral("Pits Hurt"), {240, 64, 113, 17}, false);
    // The header bytes take 0-255, the message 0-65535; the boxes refuse anything else as it is typed.
    for (QLineEdit* box :
         {paletteBox, blocksetBox, headerByte9Box, headerByte10Box, headerByte11Box, headerByte12Box})
        box->setValidator(new QIntValidator(0, kMaxHeaderByte, box));
    telepathicMessageBox->setValidator(new QIntValidator(0, kMaxMessageNumber, telepathicMessageBox));
}

void MainWindow::createViews(QWidget* client) {
    roomView = new ImageView;
    roomView->setObjectName(QStringLiteral("roomView"));
    roomView->setBitmapSize(kRoomViewPlace.size());
    roomViewScroll = MakeViewScroll(client, "roomViewScroll", roomView, kRoomViewPlace);
    tilePicker = new ImageView;
    tilePicker->setObjectName(QStringLiteral("tilePicker"));
    tilePicker->setBitmapSize(kPickerPlace.size());
    tilePickerScroll = MakeViewScroll(client, "tilePickerScroll", tilePicker, kPickerPlace);
    for (ImageView* view : {roomView, tilePicker})
        view->setPlaceholderText(kNothingOpenText); // until the first Open
}

void MainWindow::createPaintTool() {
    paintTool = new PaintTool(shown, *roomView, this);
}

void MainWindow::createSelectTool() {
    selectTool = new SelectTool(shown, this);
    roomView->setFocusPolicy(Qt::ClickFocus); // the select tool's keys go to the view clicked
    roomView->installEventFilter(this);
    selectionPanel = new SelectionPanel(this);
    addDockWidget(Qt::RightDockWidgetArea, selectionPanel);
    selectionPanel->hide(); // until the Select tool is chosen
    selectionPanelAction = selectionPanel->toggleViewAction();
    selectionPanelAction->setObjectName(QStringLiteral("selectionPanelAction"));
    viewMenu->addSeparator();
    viewMenu->addAction(selectionPanelAction);
}

void MainWindow::createPickerPaging(QWidget* client) {
    previousPageButton = MakeButton(client, "previousPageButton", QStringLiteral("<-"),
                                    {kPreviousPagePlace, QSize(25, 25)}, true);
    pageCaption = MakeLabel(client, "pageCaption", QStringLiteral("Page"), kPageLabelPlace);
    // Plain text, not a box: the page is changed with the buttons, never typed.
    pageNumberLabel = MakeLabel(client, "pageNumberLabel", QStringLiteral("1"), kPageNumberPlace);
    pageNumberLabel->setFixedWidth(kPageTilesPlace.x() - kPageNumberPlace.x());
    QFont bold = pageNumberLabel->font();
    bold.setBold(true);
    pageNumberLabel->setFont(bold);
    pageTilesLabel = MakeLabel(client, "pageTilesLabel", QString(), kPageTilesPlace);
    pageTilesLabel->setFixedWidth(kPageTilesWidth);
    nextPageButton =
        MakeButton(client, "nextPageButton", QStringLiteral("->"), {kNextPagePlace, QSize(25, 25)}, true);
}

void MainWindow::layoutViews() {
    // At the form's size everything stands where the form puts it. Extra width goes to the room view and,
    // a third of it, to the picker, which moves right with its paging controls; extra height to both.
    const QSize extra = (centralWidget()->size() - kFormSize).expandedTo(QSize(0, 0));
    const int pickerExtra = extra.width() / kPickerShareOfExtraWidth;
    const int roomExtra = extra.width() - pickerExtra;
    roomViewScroll->setGeometry(kRoomViewPlace.adjusted(0, 0, roomExtra, extra.height()));
    tilePickerScroll->setGeometry(
        kPickerPlace.translated(roomExtra, 0).adjusted(0, 0, pickerExtra, extra.height()));
    const QPoint shift(roomExtra, 0);
    previousPageButton->move(kPreviousPagePlace + shift);
    pageCaption->move(kPageLabelPlace + shift);
    pageNumberLabel->move(kPageNumberPlace + shift);
    pageTilesLabel->move(kPageTilesPlace + shift);
    nextPageButton->move(kNextPagePlace + shift);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == centralWidget() && event->type() == QEvent::Resize)
        layoutViews();
    // The select tool's keys (arrows, Tab, Delete) while the room view has the focus; Tab would move it on.
    if (watched == roomView && event->type() == QEvent::KeyPress && selecting()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (selectTool->keyPressed(key->key(), key->modifiers()))
            return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::connectHandlers() {
    connect(openAction, &QAction::triggered, this, &MainWindow::openFile);
    connect(clearRecentAction, &QAction::triggered, this, &MainWindow::clearRecentFiles);
    connect(saveRoomAction, &QAction::triggered, this, &MainWindow::saveRoom);
    connect(saveAsAction, &QAction::triggered, this, &MainWindow::saveAs);
    connect(documentSignals, &DocumentSignals::changed, this, &MainWindow::documentChanged);
    // Undoing a step of another room shows that room first: the change shows where it happens.
    connect(documentSignals, &DocumentSignals::stepComing, this, [this](int room) {
        paintTool->finish();
        if (room >= 0 && room != shown.RoomNumber())
            ShowRoom(room);
    });
    connect(exportRoomAction, &QAction::triggered, this, &MainWindow::exportRoom);
    connect(exportAllAction, &QAction::triggered, this, &MainWindow::exportAllRooms);
    connect(createPatchAction, &QAction::triggered, this, &MainWindow::createPatch);
    connect(applyPatchAction, &QAction::triggered, this, &MainWindow::applyPatch);
    connect(exitAction, &QAction::triggered, this, &MainWindow::quitEditor);
    connect(undoAction, &QAction::triggered, this, &MainWindow::undoEdit);
    connect(redoAction, &QAction::triggered, this, &MainWindow::redoEdit);
    connect(editLayerBG1Action, &QAction::triggered, this, &MainWindow::editBG1);
    connect(editLayerBG2Action, &QAction::triggered, this, &MainWindow::editBG2);
    connect(preferencesAction, &QAction::triggered, this, &MainWindow::showPreferences);
    connect(zoomInAction, &QAction::triggered, this, &MainWindow::zoomIn);
    connect(zoomOutAction, &QAction::triggered, this, &MainWindow::zoomOut);
    connect(actualSizeAction, &QAction::triggered, this, &MainWindow::zoomToActualSize);
    connect(cycleGridAction, &QAction::triggered, this, &MainWindow::cycleGrid);
    connect(dungeonMapAction, &QAction::triggered, this, &MainWindow::showDungeonMap);
    connect(pickerZoom1xAction, &QAction::triggered, this, [this] { setPickerZoom(1); });
    connect(pickerZoom2xAction, &QAction::triggered, this, [this] { setPickerZoom(2); });
    connect(roomNumberBox, &QSpinBox::valueChanged, this, &MainWindow::roomNumberTyped);
    connect(goToRoomAction, &QAction::triggered, this, &MainWindow::goToRoom);
    connect(stepUpAction, &QAction::triggered, this, &MainWindow::stepUp);
    connect(stepDownAction, &QAction::triggered, this, &MainWindow::stepDown);
    connect(stepLeftAction, &QAction::triggered, this, &MainWindow::stepLeft);
    connect(stepRightAction, &QAction::triggered, this, &MainWindow::stepRight);
    connect(copyRoomAction, &QAction::triggered, this, &MainWindow::copyRoom);
    connect(aboutAction, &QAction::triggered, this, &MainWindow::showAbout);
    // The undo actions follow the stack: enabled when there is a step, named after it.
    connect(undo, &QUndoStack::canUndoChanged, undoAction, &QAction::setEnabled);
    connect(undo, &QUndoStack::canRedoChanged, redoAction, &QAction::setEnabled);
    connect(undo, &QUndoStack::undoTextChanged, undoAction, [action = undoAction](const QString& step) {
        action->setText(step.isEmpty() ? QStringLiteral("Undo") : QStringLiteral("Undo ") + step);
    });
    connect(undo, &QUndoStack::redoTextChanged, redoAction, [action = redoAction](const QString& step) {
        action->setText(step.isEmpty() ? QStringLiteral("Redo") : QStringLiteral("Redo ") + step);
    });

    connect(stepUpButton, &QPushButton::clicked, this, &MainWindow::stepUp);
    connect(stepDownButton, &QPushButton::clicked, this, &MainWindow::stepDown);
    connect(stepLeftButton, &QPushButton::clicked, this, &MainWindow::stepLeft);
    connect(stepRightButton, &QPushButton::clicked, this, &MainWindow::stepRight);
    // Runs on every change of the text, typed or written by the program.
    connect(entranceBlocksetBox, &QLineEdit::textChanged, this, &MainWindow::entranceBlocksetTyped);

    connect(previousPageButton, &QPushButton::clicked, this, &MainWindow::previousPage);
    connect(nextPageButton, &QPushButton::clicked, this, &MainWindow::nextPage);
    connect(editBG1Button, &QRadioButton::clicked, this, &MainWindow::editBG1);
    connect(editBG2Button, &QRadioButton::clicked, this, &MainWindow::editBG2);
    connect(noGridButton, &QRadioButton::toggled, this, &MainWindow::noGridToggled);
    connect(grid16Button, &QRadioButton::toggled, this, &MainWindow::grid16Toggled);
    connect(grid32Button, &QRadioButton::toggled, this, &MainWindow::grid32Toggled);
    // A check box's handler runs whenever its tick changes.
    connect(showSpritesBox, &QCheckBox::toggled, this, &MainWindow::showSpritesToggled);
    connect(showBG2Box, &QCheckBox::toggled, this, &MainWindow::showBG2Toggled);
    connect(showBG1Box, &QCheckBox::toggled, this, &MainWindow::showBG1Toggled);
    connect(showObjectsBox, &QCheckBox::toggled, this, &MainWindow::showObjectsToggled);
    connect(showDoorsBox, &QCheckBox::toggled, this, &MainWindow::showDoorsToggled);
}

void MainWindow::connectViews() {
    // The status bar follows the pointer over both views from the start; editing waits for an image
    // (attachMouseHandlers). Ctrl + wheel zooms around the pointer.
    connect(tilePicker, &ImageView::mouseMoved, this, &MainWindow::tilePickerPointerMoved);
    for (ImageView* view : {roomView, tilePicker})
        connect(view, &ImageView::mouseLeft, pointStatus, &QLabel::clear);
    connect(roomView, &ImageView::mouseLeft, paintTool, &PaintTool::hidePreview);
    connect(roomView, &ImageView::zoomWheel, this,
            [this](int steps, QPointF at) { zoomAround(zoomLevel + steps, roomViewScroll, at); });
    connect(tilePicker, &ImageView::zoomWheel, this,
            [this](int steps, QPointF at) { zoomAround(pickerZoomLevel + steps, tilePickerScroll, at); });
}

void MainWindow::setToolTips() {
    // A caption and the box it names say the same.
    const auto tip = [this](std::initializer_list<const char*> names, const QString& text) {
        for (const char* name : names)
            if (auto* control = findChild<QWidget*>(QString::fromLatin1(name)))
                control->setToolTip(text);
    };
    tip({"roomCaption", "roomNumberBox"},
        QStringLiteral("The room on show (0-142): type a number or use the arrows"));
    tip({"layoutCaption", "layoutBox"}, QStringLiteral("The room's layout number (header)"));
    tip({"blocksetCaption", "blocksetBox"},
        QStringLiteral("The room's blockset (0-255): which graphics sheets it uses. Type a number and press "
                       "Enter"));
    tip({"paletteCaption", "paletteBox"},
        QStringLiteral("The room's palette number (0-255). Type a number and press Enter"));
    tip({"showCaption", "showPanel"}, QStringLiteral("What the room view shows"));
    tip({"showBG1Box"}, QStringLiteral("Show background layer 1 and its objects"));
    tip({"showBG2Box"}, QStringLiteral("Show background layer 2 and its objects"));
    tip({"showObjectsBox"}, QStringLiteral("Show the room's objects"));
    tip({"showDoorsBox"}, QStringLiteral("Show the room's doors"));
    tip({"showSpritesBox"}, QStringLiteral("Show the room's sprites: a frame and the name"));
    tip({"editLayerCaption", "editLayerPanel"},
        QStringLiteral("The layer the left button paints and the right button picks from"));
    tip({"editBG1Button"}, QStringLiteral("Paint and pick on background layer 1 (key 1)"));
    tip({"editBG2Button"}, QStringLiteral("Paint and pick on background layer 2 (key 2)"));
    tip({"gridCaption", "gridPanel"},
        QStringLiteral("A grid over the room view and the tile picker (Ctrl+Shift+G cycles)"));
    tip({"noGridButton"}, QStringLiteral("No grid"));
    tip({"grid16Button"}, QStringLiteral("Lines every 16 pixels: one square per 16x16 tile"));
    tip({"grid32Button"}, QStringLiteral("Lines every 32 pixels: one square per 32x32 block"));
    tip({"entrancePanel"}, QStringLiteral("The entrance the room's graphics are shown for"));
    tip({"entranceCaption", "entranceBox"}, QStringLiteral("Entrance (not used)"));
    tip({"entranceBlocksetCaption", "entranceBlocksetBox"},
        QStringLiteral("Entrance blockset (0-31): the sheets the entrance adds to the room's graphics"));
    tip({"headerCaption", "headerPanel"}, QStringLiteral("The room's header bytes, as stored"));
    tip({"tag1Caption", "tag1Box"},
        QStringLiteral("Tag 1: the room's first special behaviour (header byte 5)"));
    tip({"tag2Caption", "tag2Box"},
        QStringLiteral("Tag 2: the room's second special behaviour (header byte 6)"));
    tip({"holeWarpCaption", "headerByte9Box"},
        QStringLiteral("H/W: hole or warp destination room (header byte 9)"));
    tip({"stair1Caption", "headerByte10Box"},
        QStringLiteral("Stair 1: destination room of the first staircase (header byte 10)"));
    tip({"stair2Caption", "headerByte11Box"},
        QStringLiteral("Stair 2: destination room of the second staircase (header byte 11)"));
    tip({"stair3Caption", "headerByte12Box"},
        QStringLiteral("ST3 DL: destination room of staircase 3 (header byte 12)"));
    tip({"stair4Caption", "headerByte13Box"},
        QStringLiteral(
            "ST4 DR: destination room of staircase 4 (header byte 13). Read-only: the image stores "
            "only bytes 0-12 of a header, so this one is always 255"));
    tip({"telepathicMessageCaption", "telepathicMessageBox"},
        QStringLiteral("The telepathic message shown in the room (0-65535)"));
    tip({"pitsHurtBox"},
        QStringLiteral("Falling into a pit in this room hurts instead of dropping a floor. Read-only: the "
                       "image keeps a list of these rooms, and adding or removing one changes the list's "
                       "length"));
    tip({"roomView"},
        QStringLiteral(
            "The room. Paint tool (B): left button paints, right button picks a tile (drag for a\n"
            "stamp), Shift+left fills. Select tool (S): click an object, door or sprite, drag it or\n"
            "use the arrow keys to move it, Tab steps through them. Ctrl+wheel zooms"));
    tip({"tilePicker"}, QStringLiteral("The 16x16 tiles: click one to paint with it"));
    tip({"previousPageButton"}, QStringLiteral("The tile picker's previous page"));
    tip({"nextPageButton"}, QStringLiteral("The tile picker's next page"));
    tip({"pageCaption", "pageNumberLabel"}, QStringLiteral("The tile picker's page on show (of 3)"));
    tip({"pageTilesLabel"}, QStringLiteral("The 16x16 tiles on the page on show"));
    tip({"pointStatus"}, QStringLiteral("What lies under the pointer"));
    tip({"brushStatus"}, QStringLiteral("What the left button paints"));
    tip({"freeBlocksStatus"}, QStringLiteral("Unused 32x32 block definitions, now and after Save"));
    tip({"zoomStatus"}, QStringLiteral("The room view's zoom"));
    updateStepTips();
}

} // namespace korvu
