// The main window's form: every control at its place (pixels of a 96 dpi screen) with its caption,
// starting text and state, the menus with their shortcuts and the status bar. Handlers are wired in
// connectHandlers() and connectViews().
#include "ui/FormControls.h"
#include "ui/ImageView.h"
#include "ui/StatusTexts.h"
#include "ui/main.h"

#include <QActionGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QStatusBar>
#include <QUndoStack>

namespace korvu {

namespace {

// Passed as the last argument of the MakeLabel calls for the four captions left of the room view;
// the other captions in the form leave that argument out.
constexpr int kSideLabelPixels = 13; // the room-number labels use a larger font than the form

// The places of the views and the picker's paging controls at the form's size.
constexpr QRect kRoomViewPlace{120, 144, kRoomPixels, kRoomPixels};
// Both the starting geometry and the base that layoutViews() works from. Its size is also given to
// tileSelect as its bitmap size, so changing it here changes the area and the view together.
constexpr QRect kPickerPlace{663, 48, kPickerWidth, kPickerHeight};
// The paging controls share one row above the picker and must not overlap. The button at 664 is 25
// wide and ends at 689, before the caption at 698; the page number starts at 724 and the tile
// range at 744.
constexpr QPoint kPreviousPagePlace{664, 8};
constexpr QPoint kPageLabelPlace{698, 14};
constexpr QPoint kPageNumberPlace{724, 14};
constexpr QPoint kPageTilesPlace{744, 14};
// Starting at 744, this width ends at 852, 4 pixels short of the next-page button at 856. A longer
// text needs the button moved as well.
constexpr int kPageTilesWidth = 108; // room for "tiles 1064-1595"
constexpr int kCaptionGap = 4;       // between a caption and the box it names
constexpr QPoint kNextPagePlace{856, 8};
constexpr int kPickerShareOfExtraWidth = 3; // a wider window gives a third of its extra width to the picker

// An action with an object name and shortcuts, disabled until an image is open when `needsImage`.
QAction* AddAction(QMenu* menu, const char* name, const QString& text, const QList<QKeySequence>& keys,
                   bool needsImage) {
    // The menu creates and owns the action, and appends it, so the order of the AddAction calls is
    // the order of the entries on screen.
    QAction* action = menu->addAction(text);
    action->setObjectName(QString::fromLatin1(name));
    // The first sequence in the list is the primary one, which the menu shows beside the caption;
    // the rest work without being shown. An empty list leaves the action without a shortcut.
    action->setShortcuts(keys);
    // A disabled action ignores its shortcuts too, so Ctrl+S or the digit keys do nothing until
    // the action is enabled.
    action->setEnabled(!needsImage);
    return action;
}

// A view in a frameless scroll area with the views' black background: at 1x the area is exactly the
// view's size, so no scroll bar shows and the view stands where the form puts it.
QScrollArea* MakeViewScroll(QWidget* parent, const char* name, ImageView* view, QRect place) {
    // The scroll area keeps its default of not resizing its widget, so the view stays at its own
    // size and scroll bars appear when that exceeds the area.
    auto* scroll = new QScrollArea(parent);
    scroll->setObjectName(QString::fromLatin1(name));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setBackgroundRole(QPalette::Dark);
    // The background role says which palette colour fills the area around the view. Only that one
    // colour is changed, in a copy of the palette, so the scroll bars keep their other colours.
    QPalette black = scroll->palette();
    black.setColor(QPalette::Dark, Qt::black);
    scroll->setPalette(black);
    // setWidget() takes ownership: the views are created without a parent and from here on are
    // deleted with their scroll area.
    scroll->setWidget(view);
    scroll->setGeometry(place);
    return scroll;
}

// A status-bar text that gives way: when the bar is too narrow for it, it ends in "..." instead of widening
// the window or pushing the other texts out. text() stays the whole text (its tooltip shows it too).
class ElidingLabel : public QLabel {
public:
    using QLabel::QLabel;
    // A plain QLabel asks for the width of its whole text as its minimum, which would stop the bar
    // from narrowing. Eight average characters replace that width; the height stays the label's
    // own. A minimum width set on the widget takes precedence over this hint, as it does for
    // FreeBlocksStatus.
    QSize minimumSizeHint() const override {
        return {fontMetrics().averageCharWidth() * 8, QLabel::minimumSizeHint().height()};
    }

protected:
    // Replaces QLabel's painting completely, so just plain text is drawn: rich text, pictures or a
    // frame set on such a label would not show. The shortening is worked out again at each paint,
    // so it follows a resize without any stored state.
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
    // Widths are read at the time of the call, so captions and boxes must already have their final
    // size and font. Example with x = 24, a caption 96 wide, a box 33 wide and gap 0: the caption
    // goes to 24, the box to 24 + 96 + 4 = 124, and 157 is returned. The y positions stay as they
    // were.
    for (const auto& [caption, box] : row) {
        caption->move(x, caption->y());
        x += caption->width() + kCaptionGap;
        box->move(x, box->y());
        x += box->width() + gap;
    }
    // The gap after the last box is included, so this is where a further caption would start
    // rather than the box's exact right edge.
    return x;
}

// Radio buttons one under the other in their panel, each as high and wide as its circle and caption
// need; the panel grows to hold them.
void StackChoices(QFrame* panel, std::initializer_list<QRadioButton*> choices) {
    // The y and height the buttons were created with are discarded; x is kept and the width can
    // only grow. Example with three buttons that need 17 pixels each: they stand at 1, 18 and 35,
    // and y ends at 52.
    int y = 1;
    for (QRadioButton* choice : choices) {
        const QSize needed = choice->sizeHint();
        choice->setGeometry(choice->x(), y, std::max(choice->width(), needed.width()), needed.height());
        y += needed.height();
    }
    // The extra pixel leaves the same margin below the last button as above the first. With y = 52
    // a panel 49 high becomes 53, while one already 97 high stays as it is, since the panel is
    // never made smaller. Controls below the panel are not moved.
    panel->resize(panel->width(), std::max(panel->height(), y + 1));
}

} // namespace

// The order of the calls is the order of the titles on the menu bar: File, Edit, View, Room, Extra
// Functions, Help. The actions must exist before connectHandlers() uses them as senders.
void Tfrm_main::createMenus() {
    menuBar()->setObjectName(QStringLiteral("MainMenu1"));
    createFileMenu();
    createEditMenu();
    createViewMenu();
    createRoomMenu();

    QMenuBar* bar = menuBar();
    E1 = bar->addMenu(QStringLiteral("Extra Functions"));
    E1->setObjectName(QStringLiteral("E1"));
    // Disabling the menu's own action greys out the title, so the menu cannot be opened and Copy
    // Room cannot be chosen from it, although that action itself stays enabled and connected.
    E1->menuAction()->setEnabled(false);
    CopyRoom1 = E1->addAction(QStringLiteral("Copy Room"));
    CopyRoom1->setObjectName(QStringLiteral("CopyRoom1"));

    Help1 = bar->addMenu(QStringLiteral("Help"));
    Help1->setObjectName(QStringLiteral("Help1"));
    About1 = Help1->addAction(QStringLiteral("About"));
    About1->setObjectName(QStringLiteral("About1"));
}

void Tfrm_main::createFileMenu() {
    F1 = menuBar()->addMenu(QStringLiteral("File"));
    F1->setObjectName(QStringLiteral("F1"));
    Open1 =
        AddAction(F1, "Open1", QStringLiteral("Open"), QKeySequence::keyBindings(QKeySequence::Open), false);
    // Starts without entries; nothing in the form's construction fills it.
    OpenRecent1 = F1->addMenu(QStringLiteral("Open Recent"));
    OpenRecent1->setObjectName(QStringLiteral("OpenRecent1"));
    // Created directly instead of through AddAction because it is not put in a menu here. The
    // window owns it, so emptying the recent-files menu with QMenu::clear() does not delete it:
    // clear() deletes just the actions the menu owns.
    ClearRecent1 = new QAction(QStringLiteral("Clear Recent Files"), this);
    ClearRecent1->setObjectName(QStringLiteral("ClearRecent1"));
    // The platform's own bindings are used for standard commands such as Open, Save and Undo; a
    // key is spelled out where a fixed one is wanted, as for Exit.
    Saveall1 = AddAction(F1, "Saveall1", QStringLiteral("Save"),
                         QKeySequence::keyBindings(QKeySequence::Save), true);
    F1->addSeparator();
    ExportRoom1 = AddAction(F1, "ExportRoom1", QStringLiteral("Export Room as PNG..."), {}, true);
    ExportAll1 = AddAction(F1, "ExportAll1", QStringLiteral("Export All Rooms..."), {}, true);
    F1->addSeparator();
    CreatePatch1 = AddAction(F1, "CreatePatch1", QStringLiteral("Create Patch..."), {}, true);
    ApplyPatch1 = AddAction(F1, "ApplyPatch1", QStringLiteral("Apply Patch..."), {}, true);
    N2 = F1->addSeparator();
    N2->setObjectName(QStringLiteral("N2"));
    Exit1 = AddAction(F1, "Exit1", QStringLiteral("Exit"), {QKeySequence(Qt::CTRL | Qt::Key_Q)}, false);
}

void Tfrm_main::createEditMenu() {
    EditMenu1 = menuBar()->addMenu(QStringLiteral("Edit"));
    EditMenu1->setObjectName(QStringLiteral("EditMenu1"));
    Undo1 = AddAction(EditMenu1, "Undo1", QStringLiteral("Undo"),
                      QKeySequence::keyBindings(QKeySequence::Undo), true);
    // Both common redo keys, whichever the platform calls standard.
    QList<QKeySequence> redoKeys = QKeySequence::keyBindings(QKeySequence::Redo);
    // Each key is added only if the platform's list lacks it, so no sequence appears twice on the
    // action. Adding at the end keeps the platform's own first key as the one the menu shows.
    for (const QKeySequence& key :
         {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)})
        if (!redoKeys.contains(key))
            redoKeys << key;
    // Undo and Redo start disabled, which matches an empty undo stack. The stack's signals report
    // changes only, so without this start the actions would look usable before the first step.
    Redo1 = AddAction(EditMenu1, "Redo1", QStringLiteral("Redo"), redoKeys, true);
    EditMenu1->addSeparator();
    // Plain digits: a line edit with the focus takes them as typing before they can act as shortcuts.
    EditLayerBG1 = AddAction(EditMenu1, "EditLayerBG1", QStringLiteral("Edit Layer BG1"), {Qt::Key_1}, true);
    // Both layer actions run the same handlers as the radio buttons of the Edit panel, see
    // connectHandlers().
    EditLayerBG2 = AddAction(EditMenu1, "EditLayerBG2", QStringLiteral("Edit Layer BG2"), {Qt::Key_2}, true);
    EditMenu1->addSeparator();
    Preferences1 = AddAction(EditMenu1, "Preferences1", QStringLiteral("Preferences..."),
                             QKeySequence::keyBindings(QKeySequence::Preferences), false);
}

void Tfrm_main::createViewMenu() {
    View1 = menuBar()->addMenu(QStringLiteral("View"));
    View1->setObjectName(QStringLiteral("View1"));
    // Ctrl+= as well: the plus sign shares its key with = on many keyboards.
    QList<QKeySequence> zoomInKeys = QKeySequence::keyBindings(QKeySequence::ZoomIn);
    // Appended rather than put first, so the menu still shows the platform's usual zoom-in key.
    if (!zoomInKeys.contains(QKeySequence(Qt::CTRL | Qt::Key_Equal)))
        zoomInKeys << QKeySequence(Qt::CTRL | Qt::Key_Equal);
    ZoomIn1 = AddAction(View1, "ZoomIn1", QStringLiteral("Zoom In"), zoomInKeys, false);
    ZoomOut1 = AddAction(View1, "ZoomOut1", QStringLiteral("Zoom Out"),
                         QKeySequence::keyBindings(QKeySequence::ZoomOut), false);
    // needsImage is false above because the limit here is the zoom level, not the image. Zooming
    // does not wait for an image, so this state has to be updated wherever the zoom level changes.
    ZoomOut1->setEnabled(false); // at 1x already
    ActualSize1 = AddAction(View1, "ActualSize1", QStringLiteral("Actual Size"),
                            {QKeySequence(Qt::CTRL | Qt::Key_0)}, false);
    View1->addSeparator();
    // Shares the G key with Go to Room in the Room menu; Shift alone tells the two apart, so a
    // change to one shortcut must keep them distinct. The sequence is also written out in the Grid
    // panel's tooltip.
    CycleGrid1 = AddAction(View1, "CycleGrid1", QStringLiteral("Cycle Grid"),
                           {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_G)}, true);
    View1->addSeparator();
    DungeonMap1 = AddAction(View1, "DungeonMap1", QStringLiteral("Dungeon Map"),
                            {QKeySequence(Qt::CTRL | Qt::Key_M)}, true);
    View1->addSeparator();
    PickerZoom1 = View1->addMenu(QStringLiteral("Picker Zoom"));
    PickerZoom1->setObjectName(QStringLiteral("PickerZoom1"));
    // An action group is exclusive by default: ticking one zoom unticks the other. The window owns
    // the group, while the actions stay owned by their menu.
    auto* pickerZooms = new QActionGroup(this);
    PickerZoom1x = AddAction(PickerZoom1, "PickerZoom1x", QStringLiteral("1x"), {}, false);
    PickerZoom2x = AddAction(PickerZoom1, "PickerZoom2x", QStringLiteral("2x"), {}, false);
    for (QAction* choice : {PickerZoom1x, PickerZoom2x}) {
        // Must come before setChecked() below, which has no effect on an action that is not
        // checkable.
        choice->setCheckable(true);
        pickerZooms->addAction(choice);
    }
    // setChecked() does not emit triggered, the signal connected to setPickerZoom(), so this sets
    // the tick without asking for a zoom. It has to agree with the picker's starting zoom.
    PickerZoom1x->setChecked(true);
}

void Tfrm_main::createRoomMenu() {
    Room1 = menuBar()->addMenu(QStringLiteral("Room"));
    Room1->setObjectName(QStringLiteral("Room1"));
    // The Room menu's entries all wait for an image. The four steps use Alt with an arrow, which
    // leaves the plain arrows to the room-number spin box and the text boxes.
    GoToRoom1 = AddAction(Room1, "GoToRoom1", QStringLiteral("Go to Room..."),
                          {QKeySequence(Qt::CTRL | Qt::Key_G)}, true);
    Room1->addSeparator();
    // The step buttons U, D, L, R.
    StepUp1 = AddAction(Room1, "StepUp1", QStringLiteral("Up"), {QKeySequence(Qt::ALT | Qt::Key_Up)}, true);
    StepDown1 =
        AddAction(Room1, "StepDown1", QStringLiteral("Down"), {QKeySequence(Qt::ALT | Qt::Key_Down)}, true);
    StepLeft1 =
        AddAction(Room1, "StepLeft1", QStringLiteral("Left"), {QKeySequence(Qt::ALT | Qt::Key_Left)}, true);
    StepRight1 = AddAction(Room1, "StepRight1", QStringLiteral("Right"),
                           {QKeySequence(Qt::ALT | Qt::Key_Right)}, true);
}

// Reads zoomLevel for the first text, so that member must have its starting value before this
// runs. The labels are created with the window as parent and handed over to the bar when they are
// added.
void Tfrm_main::createStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    const auto label = [this](const char* name) {
        auto* made = new QLabel(this);
        made->setObjectName(QString::fromLatin1(name));
        return made;
    };
    PointStatus = new ElidingLabel(this);
    PointStatus->setObjectName(QStringLiteral("PointStatus"));
    // With the Ignored policy the length of the text plays no part in the layout: the label takes
    // whatever space is left, through the stretch of 1 below, and elides the text to fit.
    PointStatus->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    BrushStatus = label("BrushStatus");
    FreeBlocksStatus = new ElidingLabel(this);
    FreeBlocksStatus->setObjectName(QStringLiteral("FreeBlocksStatus"));
    ZoomStatus = label("ZoomStatus");
    ZoomStatus->setText(ZoomText(zoomLevel));
    // Widgets added with addWidget() stand at the left and can be covered by a temporary status
    // message. The permanent ones stand at the right in the order they are added and stay visible
    // during such a message.
    bar->addWidget(PointStatus, 1);
    bar->addPermanentWidget(BrushStatus);
    bar->addPermanentWidget(FreeBlocksStatus, 0);
    // The forecast may grow long ("..., 3 cells will not fit at Save"): it gives way before the others.
    FreeBlocksStatus->setMinimumWidth(FreeBlocksStatus->fontMetrics().horizontalAdvance(
        QStringLiteral("Free 32x32: 000 (000 after Save)")));
    bar->addPermanentWidget(ZoomStatus);
}

// The buttons form a cross: U and D share x = 42, L and R share y = 48, and the rows lie 32 pixels
// apart. The Room menu's Up, Down, Left and Right run the same handlers.
void Tfrm_main::createNavigationButtons(QWidget* client) {
    Up_Button = MakeButton(client, "Up_Button", QStringLiteral("U"), {42, 16, 25, 25}, false);
    Left_Button = MakeButton(client, "Left_Button", QStringLiteral("L"), {11, 48, 25, 25}, false);
    Right_Button = MakeButton(client, "Right_Button", QStringLiteral("R"), {72, 48, 25, 25}, false);
    down_button = MakeButton(client, "down_button", QStringLiteral("D"), {42, 80, 25, 25}, false);
}

void Tfrm_main::createRoomNumberBoxes(QWidget* client) {
    MakeLabel(client, "Label1", QStringLiteral("Room:"), {16, 149}, kSideLabelPixels);
    // A spin box where the form has a display-only box: typing a room or stepping with its arrows shows it.
    RoomNumBox = new QSpinBox(client);
    RoomNumBox->setObjectName(QStringLiteral("RoomNumBox"));
    // The range is set before any value because setValue() holds its argument within it. With
    // wrapping on, stepping up from the last room gives 0 and stepping down from 0 gives the last
    // room.
    RoomNumBox->setRange(0, offsets::kRoomCount - 1);
    RoomNumBox->setWrapping(true);
    RoomNumBox->setKeyboardTracking(false); // a room is shown once the number is typed (Enter or focus out)
    RoomNumBox->setGeometry(60, 147, 52, 23);
    RoomNumBox->setEnabled(false);
    // A spin box writes its text when its value changes: once, so that it shows "0" like the form's box.
    RoomNumBox->setValue(1);
    // Both calls emit valueChanged, so they have to stay ahead of connectHandlers(); with the
    // handler already connected, RoomNumBoxChange would run twice during construction.
    RoomNumBox->setValue(0);
    MakeLabel(client, "Label3", QStringLiteral("Layout:"), {16, 184}, kSideLabelPixels);
    layoutBox = MakeEdit(client, "layoutBox", QStringLiteral("0"), {64, 183, 25, 21});
    MakeLabel(client, "Label2", QStringLiteral("Blockset"), {10, 216}, kSideLabelPixels);
    blocksetBox = MakeEdit(client, "blocksetBox", QStringLiteral("0"), {64, 215, 25, 21});
    MakeLabel(client, "Label4", QStringLiteral("Palette"), {19, 248}, kSideLabelPixels);
    PaletteBox = MakeEdit(client, "PaletteBox", QStringLiteral("0"), {64, 247, 25, 21});
}

void Tfrm_main::createShowPanel(QWidget* client) {
    MakeLabel(client, "Label16", QStringLiteral("Show"), {16, 296});
    // The check boxes are children of the panel, so their places count from its corner: the first
    // stands 8 pixels in, and each next one 16 pixels lower.
    Panel3 = MakePanel(client, "Panel3", {16, 312, 73, 97});
    ShowBG1Check = MakeCheckBox(Panel3, "ShowBG1Check", QStringLiteral("BG1"), {8, 8, 49, 17}, true);
    showBG2check = MakeCheckBox(Panel3, "showBG2check", QStringLiteral("BG2"), {8, 24, 49, 17}, true);
    ShowObjectsCheck =
        MakeCheckBox(Panel3, "ShowObjectsCheck", QStringLiteral("Object"), {8, 40, 57, 17}, true);
    ShowDoorsCheck = MakeCheckBox(Panel3, "ShowDoorsCheck", QStringLiteral("Doors"), {8, 56, 97, 17}, true);
    ShowSpritesCheck =
        MakeCheckBox(Panel3, "ShowSpritesCheck", QStringLiteral("Sprites"), {8, 72, 57, 17}, true);
}

void Tfrm_main::createEditPanel(QWidget* client) {
    MakeLabel(client, "Label17", QStringLiteral("Edit"), {16, 424});
    // Radio buttons with the same parent exclude one another. The Edit and Grid choices therefore
    // need a panel each: in a shared parent, picking a grid would clear the layer choice.
    Panel4 = MakePanel(client, "Panel4", {16, 440, 73, 41});
    EditBG1 = MakeRadioButton(Panel4, "EditBG1", QStringLiteral("BG1"), {8, 0, 49, 17}, true);
    EditBG2 = MakeRadioButton(Panel4, "EditBG2", QStringLiteral("BG2"), {8, 16, 49, 17}, false);
    // With two buttons that need 17 pixels each, y ends at 35 and the panel keeps its height of
    // 41. It grows once they need more than 39 pixels together, and would then reach the Grid
    // caption, which stands at 482, one pixel below the panel's lower edge at 481.
    StackChoices(Panel4, {EditBG1, EditBG2});
}

void Tfrm_main::createGridPanel(QWidget* client) {
    MakeLabel(client, "Label18", QStringLiteral("Grid"), {16, 482}); // the form's 480 touches the Edit panel
    Panel5 = MakePanel(client, "Panel5", {16, 496, 73, 49});
    NoLineCheck = MakeRadioButton(Panel5, "NoLineCheck", QStringLiteral("None"), {8, 0, 49, 9}, true);
    Line1Check = MakeRadioButton(Panel5, "Line1Check", QStringLiteral("16x16"), {8, 16, 49, 9}, false);
    Line2Check = MakeRadioButton(Panel5, "Line2Check", QStringLiteral("32x32"), {8, 32, 49, 9}, false);
    // The form's 9-pixel-high buttons cut their circles and captions.
    StackChoices(Panel5, {NoLineCheck, Line1Check, Line2Check});
}

void Tfrm_main::createEntrancePanel(QWidget* client) {
    Panel1 = MakePanel(client, "Panel1", {120, 24, 153, 97});
    MakeLabel(Panel1, "Label6", QStringLiteral("Entrance"), {8, 8});
    EntranceComboBox = new QComboBox(Panel1);
    EntranceComboBox->setObjectName(QStringLiteral("EntranceComboBox"));
    EntranceComboBox->setGeometry(96, 2, 41, 21);
    // Must come before setEditText(), which does nothing on a combo box that cannot be edited.
    EntranceComboBox->setEditable(true);
    EntranceComboBox->setEditText(QStringLiteral("00"));
    QLabel* blocksetCaption = MakeLabel(Panel1, "Label5", QStringLiteral("Entrance Blockset"), {8, 42});
    EntranceBlocksetBox =
        MakeEdit(Panel1, "EntranceBlocksetBox", QString::number(kDefaultEntranceBlockset), {96, 40, 41, 21});
    // The box moves right of its caption when the caption is wider than the form allowed for.
    const int boxLeft = std::max(96, blocksetCaption->x() + blocksetCaption->width() + kCaptionGap);
    // The box shrinks rather than crossing the panel's right edge, where 4 pixels stay free. A
    // caption 80 wide gives 8 + 80 + 4 = 92, so the box stays at 96 with its full width of 41; a
    // caption 100 wide moves it to 112 and narrows it to 153 - 4 - 112 = 37.
    EntranceBlocksetBox->setGeometry(boxLeft, 40, std::min(41, Panel1->width() - 4 - boxLeft), 21);
}

void Tfrm_main::createHeaderPanel(QWidget* client) {
    MakeLabel(client, "Label15", QStringLiteral("Room Header Details"), {296, 8});
    Panel2 = MakePanel(client, "Panel2", {288, 23, 353, 98});
    MakeLabel(Panel2, "Label8", QStringLiteral("Tag1"), {8, 8});
    RoomHeaderTag1 = MakeEdit(Panel2, "RoomHeaderTag1", QStringLiteral("Nothing"), {32, 8, 129, 21});
    MakeLabel(Panel2, "Label9", QStringLiteral("Tag2"), {186, 8});
    RoomHeaderTag2 = MakeEdit(Panel2, "RoomHeaderTag2", QStringLiteral("Nothing"), {216, 8, 129, 21});
    // The second row's captions each stand right before their box, so none runs into the next box.
    constexpr int kTailBox = 28;
    // Each pair creates a caption and its box, and the assignment inside it stores the box in its
    // member as well. Braces are evaluated left to right, so the boxes are created, and reached
    // with Tab, in their order on screen. The x values given here are replaced by
    // PlaceCaptionedRow(); the y values and the box widths count.
    const std::initializer_list<std::pair<QLabel*, QWidget*>> tail = {
        {MakeLabel(Panel2, "Label7", QStringLiteral("H/W"), {8, 39}),
         S0 = MakeEdit(Panel2, "S0", QStringLiteral("NA"), {35, 35, kTailBox, 21})},
        {MakeLabel(Panel2, "Label10", QStringLiteral("Stair1"), {72, 39}),
         S1 = MakeEdit(Panel2, "S1", QStringLiteral("NA"), {99, 35, kTailBox, 21})},
        {MakeLabel(Panel2, "Label11", QStringLiteral("Stair2"), {136, 39}),
         S2 = MakeEdit(Panel2, "S2", QStringLiteral("NA"), {163, 35, kTailBox, 21})},
        {MakeLabel(Panel2, "Label12", QStringLiteral("ST3 DL"), {200, 39}),
         S3 = MakeEdit(Panel2, "S3", QStringLiteral("NA"), {235, 35, kTailBox, 21})},
        {MakeLabel(Panel2, "Label13", QStringLiteral("ST4 DR"), {272, 39}),
         S4 = MakeEdit(Panel2, "S4", QStringLiteral("NA"), {307, 35, kTailBox, 21})}};
    // Starting at 8, five boxes of 28 with a gap of 4 before and 5 after each use 8 + 5 * 37 = 193
    // pixels, which leaves 160 of the panel's 353 for the five captions. Widening kTailBox takes
    // from that.
    PlaceCaptionedRow(tail, 8, 5);
    // A row of one pair, placed the same way so that a wide font pushes the box right instead of
    // running under it. The check box after it has a fixed place at x = 240, so the caption and
    // box have to end before that.
    PlaceCaptionedRow(
        {{MakeLabel(Panel2, "Label14", QStringLiteral("Telepathic Message"), {24, 67}),
          TelepathicMsgBox = MakeEdit(Panel2, "TelepathicMsgBox", QStringLiteral("0"), {120, 64, 33, 21})}},
        24, 0);
    PitsHurtCheck =
        MakeCheckBox(Panel2, "PitsHurtCheck", QStringLiteral("Pits Hurt"), {240, 64, 113, 17}, false);
}

// Each view gets its bitmap size from the same rectangle that places its scroll area, before it is
// handed over. This is what makes view and area match at the starting zoom. Both views keep an
// object name, because setToolTips() finds them by it inside their scroll areas.
void Tfrm_main::createViews(QWidget* client) {
    RoomLayout = new ImageView;
    RoomLayout->setObjectName(QStringLiteral("RoomLayout"));
    RoomLayout->setBitmapSize(kRoomViewPlace.size());
    RoomLayoutScroll = MakeViewScroll(client, "RoomLayoutScroll", RoomLayout, kRoomViewPlace);
    tileSelect = new ImageView;
    tileSelect->setObjectName(QStringLiteral("tileSelect"));
    tileSelect->setBitmapSize(kPickerPlace.size());
    tileSelectScroll = MakeViewScroll(client, "tileSelectScroll", tileSelect, kPickerPlace);
}

void Tfrm_main::createPickerPaging(QWidget* client) {
    PreviousPageButton = MakeButton(client, "PreviousPageButton", QStringLiteral("<-"),
                                    {kPreviousPagePlace, QSize(25, 25)}, true);
    pageLabel = MakeLabel(client, "Label19", QStringLiteral("Page"), kPageLabelPlace);
    // Plain text, not a box: the page is changed with the buttons, never typed.
    PageNumberBox = MakeLabel(client, "PageNumberBox", QStringLiteral("1"), kPageNumberPlace);
    // 744 - 724 = 20 pixels, exactly up to the tile range. The width is fixed, so neither the bold
    // font nor another number can push into the text beside it.
    PageNumberBox->setFixedWidth(kPageTilesPlace.x() - kPageNumberPlace.x());
    QFont bold = PageNumberBox->font();
    bold.setBold(true);
    PageNumberBox->setFont(bold);
    PageTilesLabel = MakeLabel(client, "PageTilesLabel", QString(), kPageTilesPlace);
    // The label is in no layout and does not grow by itself when its text is set later, so it gets
    // its full width now.
    PageTilesLabel->setFixedWidth(kPageTilesWidth);
    NextPageButton =
        MakeButton(client, "NextPageButton", QStringLiteral("->"), {kNextPagePlace, QSize(25, 25)}, true);
}

// Every place is computed from the constants, not from the current geometry, so repeated resizing
// adds no drift and going back to the form's size restores the form exactly. It uses the scroll
// areas and paging controls without checking them, so they must exist before the first call.
void Tfrm_main::layoutViews() {
    // At the form's size everything stands where the form puts it. Extra width goes to the room view and,
    // a third of it, to the picker, which moves right with its paging controls; extra height to both.
    const QSize extra = (centralWidget()->size() - kFormSize).expandedTo(QSize(0, 0));
    // Integer division rounds down and the room view gets the remainder, so the two shares add up
    // to the whole. With 100 extra pixels the picker gets 33 and the room view 67. When the window
    // is smaller than the form, the extra is held at 0 and nothing shrinks.
    const int pickerExtra = extra.width() / kPickerShareOfExtraWidth;
    const int roomExtra = extra.width() - pickerExtra;
    RoomLayoutScroll->setGeometry(kRoomViewPlace.adjusted(0, 0, roomExtra, extra.height()));
    // The picker moves by exactly what the room view gained, which keeps the gap between them, and
    // then widens by its own share. With 100 extra, its left edge goes from 663 to 730 and its
    // right edge moves by 67 + 33 = 100, so the margin at the window's edge stays the same.
    tileSelectScroll->setGeometry(
        kPickerPlace.translated(roomExtra, 0).adjusted(0, 0, pickerExtra, extra.height()));
    // The paging controls move but do not widen, so they stay lined up with the picker's left
    // edge: the previous-page button goes from 664 to 731 in the same example.
    const QPoint shift(roomExtra, 0);
    PreviousPageButton->move(kPreviousPagePlace + shift);
    pageLabel->move(kPageLabelPlace + shift);
    PageNumberBox->move(kPageNumberPlace + shift);
    PageTilesLabel->move(kPageTilesPlace + shift);
    NextPageButton->move(kNextPagePlace + shift);
}

// Watches the central widget rather than the window, because the form is laid out in that widget's
// coordinates, without the menu and status bars. A resize event arrives after the widget has taken
// its new size, so layoutViews() can read it from centralWidget().
bool Tfrm_main::eventFilter(QObject* watched, QEvent* event) {
    if (watched == centralWidget() && event->type() == QEvent::Resize)
        layoutViews();
    // The base class's answer is returned, not true, so the central widget still receives its
    // resize event.
    return QMainWindow::eventFilter(watched, event);
}

// Needs every sender to exist: the menus, the panels, the paging buttons and the undo stack. It
// belongs after the controls have their starting values, since several signals used here also fire
// when the program sets a value.
void Tfrm_main::connectHandlers() {
    connect(Open1, &QAction::triggered, this, &Tfrm_main::Open1Click);
    connect(ClearRecent1, &QAction::triggered, this, &Tfrm_main::ClearRecent1Click);
    connect(Saveall1, &QAction::triggered, this, &Tfrm_main::Saveall1Click);
    connect(ExportRoom1, &QAction::triggered, this, &Tfrm_main::ExportRoom1Click);
    connect(ExportAll1, &QAction::triggered, this, &Tfrm_main::ExportAll1Click);
    connect(CreatePatch1, &QAction::triggered, this, &Tfrm_main::CreatePatch1Click);
    connect(ApplyPatch1, &QAction::triggered, this, &Tfrm_main::ApplyPatch1Click);
    connect(Exit1, &QAction::triggered, this, &Tfrm_main::Exit1Click);
    connect(Undo1, &QAction::triggered, this, &Tfrm_main::Undo1Click);
    connect(Redo1, &QAction::triggered, this, &Tfrm_main::Redo1Click);
    connect(EditLayerBG1, &QAction::triggered, this, &Tfrm_main::EditBG1Click);
    connect(EditLayerBG2, &QAction::triggered, this, &Tfrm_main::EditBG2Click);
    connect(Preferences1, &QAction::triggered, this, &Tfrm_main::Preferences1Click);
    connect(ZoomIn1, &QAction::triggered, this, &Tfrm_main::ZoomIn1Click);
    connect(ZoomOut1, &QAction::triggered, this, &Tfrm_main::ZoomOut1Click);
    connect(ActualSize1, &QAction::triggered, this, &Tfrm_main::ActualSize1Click);
    connect(CycleGrid1, &QAction::triggered, this, &Tfrm_main::CycleGrid1Click);
    connect(DungeonMap1, &QAction::triggered, this, &Tfrm_main::DungeonMap1Click);
    // Choosing the zoom that is already ticked emits triggered again, so setPickerZoom() can be
    // called with the level already in use.
    connect(PickerZoom1x, &QAction::triggered, this, [this] { setPickerZoom(1); });
    connect(PickerZoom2x, &QAction::triggered, this, [this] { setPickerZoom(2); });
    // Unlike triggered or clicked, valueChanged also fires when the program calls setValue() with
    // a different number. Setting the same number emits nothing.
    connect(RoomNumBox, &QSpinBox::valueChanged, this, &Tfrm_main::RoomNumBoxChange);
    connect(GoToRoom1, &QAction::triggered, this, &Tfrm_main::GoToRoom1Click);
    connect(StepUp1, &QAction::triggered, this, &Tfrm_main::Up_ButtonClick);
    connect(StepDown1, &QAction::triggered, this, &Tfrm_main::down_buttonClick);
    connect(StepLeft1, &QAction::triggered, this, &Tfrm_main::Left_ButtonClick);
    connect(StepRight1, &QAction::triggered, this, &Tfrm_main::Right_ButtonClick);
    connect(CopyRoom1, &QAction::triggered, this, &Tfrm_main::CopyRoom1Click);
    connect(About1, &QAction::triggered, this, &Tfrm_main::About1Click);
    // The undo actions follow the stack: enabled when there is a step, named after it.
    connect(undo, &QUndoStack::canUndoChanged, Undo1, &QAction::setEnabled);
    // Undo1 and Redo1 are the receivers, so these connections end with the actions.
    connect(undo, &QUndoStack::canRedoChanged, Redo1, &QAction::setEnabled);
    connect(undo, &QUndoStack::undoTextChanged, Undo1, [action = Undo1](const QString& step) {
        action->setText(step.isEmpty() ? QStringLiteral("Undo") : QStringLiteral("Undo ") + step);
    });
    // The stack sends the text of the next step, or an empty text when there is none. A step named
    // "Paint" turns the entry into "Redo Paint", and the plain word returns once nothing is left
    // to redo.
    connect(undo, &QUndoStack::redoTextChanged, Redo1, [action = Redo1](const QString& step) {
        action->setText(step.isEmpty() ? QStringLiteral("Redo") : QStringLiteral("Redo ") + step);
    });

    connect(Up_Button, &QPushButton::clicked, this, &Tfrm_main::Up_ButtonClick);
    connect(down_button, &QPushButton::clicked, this, &Tfrm_main::down_buttonClick);
    connect(Left_Button, &QPushButton::clicked, this, &Tfrm_main::Left_ButtonClick);
    connect(Right_Button, &QPushButton::clicked, this, &Tfrm_main::Right_ButtonClick);
    // Runs on every change of the text, typed or written by the program.
    connect(EntranceBlocksetBox, &QLineEdit::textChanged, this, &Tfrm_main::EntranceBlocksetBoxChange);

    connect(PreviousPageButton, &QPushButton::clicked, this, &Tfrm_main::PreviousPageButtonClick);
    connect(NextPageButton, &QPushButton::clicked, this, &Tfrm_main::NextPageButtonClick);
    // clicked comes from the user and not from setChecked(), so the layer handlers, which the Edit
    // menu reaches as well, can set these buttons without being run again.
    connect(EditBG1, &QRadioButton::clicked, this, &Tfrm_main::EditBG1Click);
    connect(EditBG2, &QRadioButton::clicked, this, &Tfrm_main::EditBG2Click);
    // toggled fires for the button that goes off as well as for the one that comes on, and also
    // when the program sets it. Going from None to 16x16 therefore runs both NoLineCheckClick and
    // Line1CheckClick.
    connect(NoLineCheck, &QRadioButton::toggled, this, &Tfrm_main::NoLineCheckClick);
    connect(Line1Check, &QRadioButton::toggled, this, &Tfrm_main::Line1CheckClick);
    connect(Line2Check, &QRadioButton::toggled, this, &Tfrm_main::Line2CheckClick);
    // A check box's handler runs whenever its tick changes.
    connect(ShowSpritesCheck, &QCheckBox::toggled, this, &Tfrm_main::ShowSpritesCheckClick);
    connect(showBG2check, &QCheckBox::toggled, this, &Tfrm_main::showBG2checkClick);
    connect(ShowBG1Check, &QCheckBox::toggled, this, &Tfrm_main::ShowBG1CheckClick);
    connect(ShowObjectsCheck, &QCheckBox::toggled, this, &Tfrm_main::ShowObjectsCheckClick);
    connect(ShowDoorsCheck, &QCheckBox::toggled, this, &Tfrm_main::ShowDoorsCheckClick);
}

void Tfrm_main::connectViews() {
    // The status bar follows the pointer over both views from the start; editing waits for an image
    // (attachMouseHandlers). Ctrl + wheel zooms around the pointer.
    connect(tileSelect, &ImageView::mouseMoved, this, &Tfrm_main::tileSelectMouseMove);
    // PointStatus is shared by both views: whichever one the pointer leaves clears it, so no stale
    // position stays in the bar.
    for (ImageView* view : {RoomLayout, tileSelect})
        connect(view, &ImageView::mouseLeft, PointStatus, &QLabel::clear);
    // A second connection on the same signal. Slots run in the order they were connected, so the
    // text is cleared first and the preview hidden after it. The picker has no such connection.
    connect(RoomLayout, &ImageView::mouseLeft, this, &Tfrm_main::hideBrushPreview);
    // The lambdas capture the window, not the level, so the level in force when the wheel turns is
    // used. The sum is not held within a range here: a step of -1 at level 1 asks zoomAround() for
    // 0. Each view passes its own level and its own scroll area, so the two zoom independently.
    connect(RoomLayout, &ImageView::zoomWheel, this,
            [this](int steps, QPointF at) { zoomAround(zoomLevel + steps, RoomLayoutScroll, at); });
    connect(tileSelect, &ImageView::zoomWheel, this,
            [this](int steps, QPointF at) { zoomAround(pickerZoomLevel + steps, tileSelectScroll, at); });
}

// Controls are looked up by object name through the whole window, which also reaches the captions
// that have no member. It must run after the controls and the status bar are created. A name that
// matches no widget is skipped silently, so renaming a control here or in its create method loses
// its tip without an error.
void Tfrm_main::setToolTips() {
    // A caption and the box it names say the same.
    const auto tip = [this](std::initializer_list<const char*> names, const QString& text) {
        for (const char* name : names)
            if (auto* control = findChild<QWidget*>(QString::fromLatin1(name)))
                control->setToolTip(text);
    };
    // The range is written out as text and does not follow offsets::kRoomCount, which sets the
    // spin box's limit; the two have to be kept in step by hand.
    tip({"Label1", "RoomNumBox"},
        QStringLiteral("The room on show (0-142): type a number or use the arrows"));
    tip({"Label3", "layoutBox"}, QStringLiteral("The room's layout number (header)"));
    tip({"Label2", "blocksetBox"}, QStringLiteral("The room's blockset: which graphics sheets it uses"));
    tip({"Label4", "PaletteBox"}, QStringLiteral("The room's palette number"));
    // A panel's tip shows over its bare area; the controls inside it have tips of their own, and
    // those win.
    tip({"Label16", "Panel3"}, QStringLiteral("What the room view shows"));
    tip({"ShowBG1Check"}, QStringLiteral("Show background layer 1 and its objects"));
    tip({"showBG2check"}, QStringLiteral("Show background layer 2 and its objects"));
    tip({"ShowObjectsCheck"}, QStringLiteral("Show the room's objects"));
    tip({"ShowDoorsCheck"}, QStringLiteral("Show the room's doors"));
    tip({"ShowSpritesCheck"}, QStringLiteral("Show the room's sprites: a frame and the name"));
    tip({"Label17", "Panel4"},
        QStringLiteral("The layer the left button paints and the right button picks from"));
    // The keys named in these tips are plain text. They have to match the shortcuts given in
    // createEditMenu() and, for the grid, in createViewMenu().
    tip({"EditBG1"}, QStringLiteral("Paint and pick on background layer 1 (key 1)"));
    tip({"EditBG2"}, QStringLiteral("Paint and pick on background layer 2 (key 2)"));
    tip({"Label18", "Panel5"},
        QStringLiteral("A grid over the room view and the tile picker (Ctrl+Shift+G cycles)"));
    tip({"NoLineCheck"}, QStringLiteral("No grid"));
    tip({"Line1Check"}, QStringLiteral("Lines every 16 pixels: one square per 16x16 tile"));
    tip({"Line2Check"}, QStringLiteral("Lines every 32 pixels: one square per 32x32 block"));
    tip({"Panel1"}, QStringLiteral("The entrance the room's graphics are shown for"));
    tip({"Label6", "EntranceComboBox"}, QStringLiteral("Entrance (not used)"));
    tip({"Label5", "EntranceBlocksetBox"},
        QStringLiteral("Entrance blockset (0-31): the sheets the entrance adds to the room's graphics"));
    tip({"Label15", "Panel2"}, QStringLiteral("The room's header bytes, as stored"));
    tip({"Label8", "RoomHeaderTag1"}, QStringLiteral("Tag 1: the room's first special behaviour"));
    tip({"Label9", "RoomHeaderTag2"}, QStringLiteral("Tag 2: the room's second special behaviour"));
    tip({"Label7", "S0"}, QStringLiteral("H/W: hole or warp destination room (header byte 9)"));
    tip({"Label10", "S1"},
        QStringLiteral("Stair 1: destination room of the first staircase (header byte 10)"));
    tip({"Label11", "S2"},
        QStringLiteral("Stair 2: destination room of the second staircase (header byte 11)"));
    tip({"Label12", "S3"}, QStringLiteral("ST3 DL: destination room of staircase 3 (header byte 12)"));
    tip({"Label13", "S4"}, QStringLiteral("ST4 DR: destination room of staircase 4 (header byte 13)"));
    tip({"Label14", "TelepathicMsgBox"}, QStringLiteral("The telepathic message shown in the room"));
    tip({"PitsHurtCheck"},
        QStringLiteral("Falling into a pit in this room hurts instead of dropping a floor"));
    tip({"RoomLayout"},
        QStringLiteral("The room: left button paints, right button picks a tile (drag for a stamp), "
                       "Shift+left fills, Ctrl+wheel zooms"));
    tip({"tileSelect"}, QStringLiteral("The 16x16 tiles: click one to paint with it"));
    tip({"PreviousPageButton"}, QStringLiteral("The tile picker's previous page"));
    tip({"NextPageButton"}, QStringLiteral("The tile picker's next page"));
    // The page count is fixed text as well and has to change with the number of pages in the
    // picker.
    tip({"Label19", "PageNumberBox"}, QStringLiteral("The tile picker's page on show (of 3)"));
    tip({"PageTilesLabel"}, QStringLiteral("The 16x16 tiles on the page on show"));
    // The status texts are found too, because adding them to the bar made them its children. Their
    // tips explain what the text means and stay the same while the text changes.
    tip({"PointStatus"}, QStringLiteral("What lies under the pointer"));
    tip({"BrushStatus"}, QStringLiteral("What the left button paints"));
    tip({"FreeBlocksStatus"}, QStringLiteral("Unused 32x32 block definitions, now and after Save"));
    tip({"ZoomStatus"}, QStringLiteral("The room view's zoom"));
    updateStepTips();
}

} // namespace korvu
