/*
 * Builds the controls of the panel and carries values both ways between them and its signals. The
 * constructor makes the groups from top to bottom, then fills in tooltips, which needs the
 * controls to exist already. What the user does leaves as a signal; what the caller shows is
 * written into the controls with their signals blocked where a write would otherwise be reported
 * as input. The check boxes and grid buttons report on toggled, which a write by code also sends,
 * while the step and edit layer buttons report on clicked, which it does not.
 */
#include "ui/RoomPanel.h"

#include "gamedata/RoomGeometry.h"
#include "rom/RomOffsets.h"
#include "ui/FormControls.h"
#include "ui/NumberFormat.h"
#include "ui/RoomNumberBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include <memory>
#include <vector>

namespace korvu {

namespace {

// A caption over the framed panel it names.
QWidget* Captioned(QWidget* parent, const char* name, const QString& caption, QWidget* panel) {
    auto* group = new QWidget(parent);
    auto* column = new QVBoxLayout(group);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(1);
    column->addWidget(MakeLabel(group, name, caption));
    // The panel was made as a child of the RoomPanel; from here on the group owns it, so the
    // caption and the frame move and are deleted together.
    panel->setParent(group);
    column->addWidget(panel);
    return group;
}

// The choices one under the other inside their framed panel.
QFrame* ChoicePanel(QWidget* parent, const char* name, std::initializer_list<QWidget*> choices) {
    QFrame* panel = MakePanel(parent, name);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(8, 2, 8, 2);
    column->setSpacing(0);
    for (QWidget* choice : choices) {
        // Radio buttons exclude each other among the children of one parent. Moving each set into
        // its own frame is what keeps the edit layer and the grid independent: left side by side
        // in the RoomPanel, selecting "None" for the grid would clear the BG1 edit button.
        choice->setParent(panel);
        column->addWidget(choice, 0, Qt::AlignLeft); // a click beside the caption misses the choice
    }
    return panel;
}

} // namespace

RoomPanel::RoomPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("roomPanel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(createStepButtons(), 0, Qt::AlignHCenter);
    column->addWidget(createRoomBox());
    column->addWidget(createEntrancePanel());
    column->addWidget(createShowPanel());
    column->addWidget(createEditLayerPanel());
    column->addWidget(createGridPanel());
    // The stretch takes the spare height, so the groups stay together at the top of a tall window.
    column->addStretch(1);
    setToolTips();
    // No room is on show yet: this gives the step buttons the tooltips that name a direction only,
    // which setToolTips leaves out.
    showRoom(0, false);
}

// The child widgets are deleted by the QWidget base destructor, after this body, when the
// RoomPanel part of the object is already gone. The one disconnect cuts each connection from the
// room box to this panel, the forwarded notARoom and typingDone included.
RoomPanel::~RoomPanel() {
    // The room box with the focus reports its value as its destruction takes the focus: not to the panel.
    roomNumberBox->disconnect(this);
}

QWidget* RoomPanel::createStepButtons() {
    auto* cross = new QWidget(this);
    auto* grid = new QGridLayout(cross);
    grid->setContentsMargins(0, 0, 0, 0);
    stepUpButton = MakeButton(cross, "stepUpButton", QStringLiteral("U"), false);
    stepLeftButton = MakeButton(cross, "stepLeftButton", QStringLiteral("L"), false);
    stepRightButton = MakeButton(cross, "stepRightButton", QStringLiteral("R"), false);
    stepDownButton = MakeButton(cross, "stepDownButton", QStringLiteral("D"), false);
    // The buttons form a cross on a 3x3 grid, with the middle cell left empty.
    grid->addWidget(stepUpButton, 0, 1);
    grid->addWidget(stepLeftButton, 1, 0);
    grid->addWidget(stepRightButton, 1, 2);
    grid->addWidget(stepDownButton, 2, 1);
    // Rooms are numbered row by row, so up and down change the number by a whole row: from room
    // 20, up (-16) means room 4. The signal carries only the difference; wrapping past either end
    // is left to the receiver.
    const std::pair<QPushButton*, int32_t> steps[] = {{stepUpButton, -kRoomColumns},
                                                      {stepDownButton, kRoomColumns},
                                                      {stepLeftButton, -1},
                                                      {stepRightButton, 1}};
    // The capture is written delta = delta because a name from a structured binding cannot be
    // captured directly before C++20.
    for (const auto& [button, delta] : steps)
        connect(button, &QPushButton::clicked, this, [this, delta = delta] { emit stepClicked(delta); });
    return cross;
}

QWidget* RoomPanel::createRoomBox() {
    auto* row = new QWidget(this);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(MakeLabel(row, "roomCaption", QStringLiteral("Room:")));
    // Typing a room or stepping with the arrows shows it.
    roomNumberBox = new RoomNumberBox(row);
    roomNumberBox->setObjectName(QStringLiteral("roomNumberBox"));
    roomNumberBox->setRange(0, offsets::kRoomCount - 1);
    // The up arrow on the last room goes to room 0, and the down arrow on room 0 goes to the last,
    // in line with the wrapped targets showRoom names on the step buttons.
    roomNumberBox->setWrapping(true);
    roomNumberBox->setKeyboardTracking(
        false); // a room is shown once the number is typed (Enter or focus out)
    roomNumberBox->setEnabled(false);
    // A spin box writes its text when its value changes: once, so that it shows "0" from the start.
    roomNumberBox->setValue(1);
    // Both writes come before the connects below, so neither is sent out as a typed room.
    roomNumberBox->setValue(0);
    line->addWidget(roomNumberBox, 1);
    connect(roomNumberBox, &QSpinBox::valueChanged, this, [this](int room) { emit roomTyped(room); });
    connect(roomNumberBox, &RoomNumberBox::notARoom, this, &RoomPanel::notARoom);
    connect(roomNumberBox, &RoomNumberBox::typingDone, this, &RoomPanel::typingDone);
    // Only a click gives it the keyboard: the bare keys the room view takes (1, 2, B, S) never land in it.
    roomNumberBox->setFocusPolicy(Qt::ClickFocus);
    return row;
}

QWidget* RoomPanel::createEntrancePanel() {
    QFrame* panel = MakePanel(this, "entrancePanel");
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(8, 4, 8, 4);
    grid->addWidget(MakeLabel(panel, "entranceCaption", QStringLiteral("Entrance")), 0, 0);
    auto* entrance = new QComboBox(panel);
    entrance->setObjectName(QStringLiteral("entranceBox"));
    entrance->setEditable(true);
    entrance->setEditText(QStringLiteral("00"));
    entrance->setMinimumContentsLength(2);
    entrance->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // Kept as a plain QWidget because the panel only ever sets its enabled state; its text is
    // never read.
    entranceBox = entrance;
    grid->addWidget(entranceBox, 0, 1);
    grid->addWidget(MakeLabel(panel, "entranceBlocksetCaption", QStringLiteral("Entrance Blockset")), 1, 0);
    // The box gets its default text before textChanged is connected, so building the panel reports
    // no blockset.
    entranceBlocksetBox =
        MakeNumberEdit(panel, "entranceBlocksetBox", QString::number(kDefaultEntranceBlockset), 3);
    grid->addWidget(entranceBlocksetBox, 1, 1);
    // Runs on every change of the text, typed or written by the panel.
    connect(entranceBlocksetBox, &QLineEdit::textChanged, this, &RoomPanel::entranceBlocksetTyped);
    connect(entranceBlocksetBox, &QLineEdit::returnPressed, this, &RoomPanel::typingDone);
    entranceBlocksetBox->setFocusPolicy(Qt::ClickFocus);
    return panel;
}

QWidget* RoomPanel::createShowPanel() {
    showBG1Box = MakeCheckBox(this, "showBG1Box", QStringLiteral("BG1"), true);
    showBG2Box = MakeCheckBox(this, "showBG2Box", QStringLiteral("BG2"), true);
    showObjectsBox = MakeCheckBox(this, "showObjectsBox", QStringLiteral("Object"), true);
    showDoorsBox = MakeCheckBox(this, "showDoorsBox", QStringLiteral("Doors"), true);
    showSpritesBox = MakeCheckBox(this, "showSpritesBox", QStringLiteral("Sprites"), true);
    // Pairs each box with the flag bit it stands for, so that one handler serves them all. A new
    // box also has to be added to the panel below, to enableEditing and to resetChoices.
    const std::pair<QCheckBox*, uint32_t> shows[] = {{showBG1Box, kShowBG1},
                                                     {showBG2Box, kShowBG2},
                                                     {showObjectsBox, kShowObjects},
                                                     {showDoorsBox, kShowDoors},
                                                     {showSpritesBox, kShowSprites}};
    // A check box's change is reported whenever its tick changes.
    for (const auto& [box, bit] : shows)
        connect(box, &QCheckBox::toggled, this, [this, bit = bit](bool on) { emit shownChanged(bit, on); });
    return Captioned(this, "showCaption", QStringLiteral("Show"),
                     ChoicePanel(this, "showPanel",
                                 {showBG1Box, showBG2Box, showObjectsBox, showDoorsBox, showSpritesBox}));
}

QWidget* RoomPanel::createEditLayerPanel() {
    editBG1Button = MakeRadioButton(this, "editBG1Button", QStringLiteral("BG1"), true);
    editBG2Button = MakeRadioButton(this, "editBG2Button", QStringLiteral("BG2"), false);
    // clicked comes from the user and not from setChecked, so showEditLayer and resetChoices can
    // move the selection without sending editLayerChosen. A click on the button already selected
    // sends it again.
    connect(editBG1Button, &QRadioButton::clicked, this, [this] { emit editLayerChosen(kLayerBG1); });
    connect(editBG2Button, &QRadioButton::clicked, this, [this] { emit editLayerChosen(kLayerBG2); });
    return Captioned(this, "editLayerCaption", QStringLiteral("Edit"),
                     ChoicePanel(this, "editLayerPanel", {editBG1Button, editBG2Button}));
}

QWidget* RoomPanel::createGridPanel() {
    noGridButton = MakeRadioButton(this, "noGridButton", QStringLiteral("None"), true);
    grid16Button = MakeRadioButton(this, "grid16Button", QStringLiteral("16x16"), false);
    grid32Button = MakeRadioButton(this, "grid32Button", QStringLiteral("32x32"), false);
    // These use toggled and not clicked because cycleGrid selects a button by code and relies on
    // gridChosen following.
    const std::pair<QRadioButton*, GridMode> grids[] = {{noGridButton, GridMode::None},
                                                        {grid16Button, GridMode::Quadrants16},
                                                        {grid32Button, GridMode::Cells32}};
    // Each grid button acts when it becomes the selected one; the one losing the selection does nothing.
    for (const auto& [button, mode] : grids)
        connect(button, &QRadioButton::toggled, this, [this, mode = mode](bool selected) {
            if (selected)
                emit gridChosen(mode);
        });
    return Captioned(this, "gridCaption", QStringLiteral("Grid"),
                     ChoicePanel(this, "gridPanel", {noGridButton, grid16Button, grid32Button}));
}

void RoomPanel::setToolTips() {
    // A caption and the box it names say the same.
    const auto tip = [this](std::initializer_list<const char*> names, const QString& text) {
        // Controls are looked up by object name at any depth below the panel. A name that matches
        // nothing is skipped silently, so renaming a control where it is made loses its tooltip
        // unless the name here changes too.
        for (const char* name : names)
            if (auto* control = findChild<QWidget*>(QString::fromLatin1(name)))
                control->setToolTip(text);
    };
    tip({"roomCaption", "roomNumberBox"},
        QStringLiteral("The room on show (0-142): type a number or use the arrows"));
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
}

void RoomPanel::enableEditing() {
    // Until this is set, entranceBlocksetTyped ignores text changes, so no blockset is reported or
    // corrected before an image is open.
    editing = true;
    entranceBlocksetBox->setEnabled(true);
    entranceBox->setEnabled(false);
    roomNumberBox->setEnabled(true);
    for (QWidget* control : std::initializer_list<QWidget*>{
             stepUpButton, stepDownButton, stepLeftButton, stepRightButton, editBG1Button, editBG2Button,
             showBG1Box, showBG2Box, showSpritesBox, showObjectsBox, showDoorsBox, noGridButton, grid16Button,
             grid32Button})
        control->setEnabled(true);
}

void RoomPanel::showRoom(int32_t room, bool open) {
    {
        const QSignalBlocker quiet(roomNumberBox); // showing the room is not typing one
        roomNumberBox->setValue(room);
    }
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
        // The room count is added first because % keeps the sign of a negative number in C++. With
        // 143 rooms, up from room 3 gives (3 - 16 + 143) % 143 = 130, and right from room 142
        // gives 286 % 143 = 0.
        const int32_t to = (room + step.delta + offsets::kRoomCount) % offsets::kRoomCount;
        const QString where = open ? QStringLiteral("room %1").arg(to) : QString::fromLatin1(step.where);
        // Both arguments go in at once and %1 is used twice, so an open image gives for example
        // "Up: room 130 (Alt+Up)".
        step.button->setToolTip(QStringLiteral("%1: %2 (Alt+%1)").arg(QLatin1String(step.way), where));
    }
}

// Replaces the whole tooltip, the one from setToolTips included, so notes from earlier calls do
// not pile up.
void RoomPanel::setPendingNote(const QString& note) {
    roomNumberBox->setToolTip(QStringLiteral("The room on show: type a room and press Enter, or use the "
                                             "arrows.\n") +
                              note);
}

void RoomPanel::resetChoices() {
    const std::initializer_list<QAbstractButton*> choices = {
        showBG1Box,    showBG2Box,    showObjectsBox, showDoorsBox, showSpritesBox,
        editBG1Button, editBG2Button, noGridButton,   grid16Button, grid32Button};
    // The blockers have to outlive the writes below, so they are held here until the function
    // returns. Without them each box that was off would send shownChanged, and a changed grid
    // would send gridChosen.
    std::vector<std::unique_ptr<QSignalBlocker>> blockers;
    for (QAbstractButton* choice : choices)
        blockers.push_back(std::make_unique<QSignalBlocker>(choice));
    for (QCheckBox* show : {showBG1Box, showBG2Box, showObjectsBox, showDoorsBox, showSpritesBox})
        show->setChecked(true);
    // Selecting one button clears the others in its frame, so one write per set is enough.
    editBG1Button->setChecked(true);
    noGridButton->setChecked(true);
}

void RoomPanel::showEditLayer(int32_t layer) {
    // Qt refuses to uncheck the selected button of an exclusive set. For BG2 this first call
    // therefore changes nothing, and the second moves the selection; a value that is neither layer
    // leaves it as it was.
    editBG1Button->setChecked(layer == kLayerBG1);
    editBG2Button->setChecked(layer == kLayerBG2);
}

void RoomPanel::setHexadecimal(bool on) {
    const QSignalBlocker quiet(roomNumberBox); // the same room in another form
    roomNumberBox->setHexadecimal(on);
    // Text that is not a number, such as a lone "$" still being typed, is left alone.
    const std::optional<int32_t> blockset = ParseNumber(entranceBlocksetBox->text());
    if (blockset) {
        // Without the blocker the rewritten text would run entranceBlocksetTyped and report an
        // unchanged blockset as a new one.
        const QSignalBlocker same(entranceBlocksetBox); // the same blockset in another form
        entranceBlocksetBox->setText(NumberText(*blockset, on));
    }
}

void RoomPanel::showGrid(GridMode mode) {
    QRadioButton* button = mode == GridMode::Quadrants16 ? grid16Button
                           : mode == GridMode::Cells32   ? grid32Button
                                                         : noGridButton;
    // Blocking the newly selected button is enough: the one losing the selection still sends
    // toggled(false), which the handler ignores.
    const QSignalBlocker blocker(button);
    button->setChecked(true);
}

void RoomPanel::cycleGrid() {
    // In the order the buttons stand. Selecting one sends gridChosen.
    if (noGridButton->isChecked())
        grid16Button->setChecked(true);
    else if (grid16Button->isChecked())
        grid32Button->setChecked(true);
    else
        noGridButton->setChecked(true);
}

// Runs on each change of the text, so the box is put right while the user types. A correction
// makes a second, nested run whose text is in range, which ends the chain and sends the signal
// once.
void RoomPanel::entranceBlocksetTyped() {
    if (!editing)
        return;
    const QString typed = entranceBlocksetBox->text().trimmed();
    // These beginnings are not numbers yet; without this test they would be replaced by the
    // default at once, and a hexadecimal number could not be typed from its first character.
    if (typed == QLatin1String("$") || typed.compare(QLatin1String("0x"), Qt::CaseInsensitive) == 0)
        return; // a hexadecimal number on its way
    const std::optional<int32_t> number = ParseNumber(typed);
    // The room box remembers which form is in use for both boxes; corrections are written in that
    // form.
    const bool hex = roomNumberBox->hexadecimal();
    const int value = number.value_or(0);
    QString corrected;
    if (!number)
        corrected = NumberText(kDefaultEntranceBlockset, hex);
    else if (value > kMaxEntranceBlockset)
        corrected = NumberText(kMaxEntranceBlockset, hex);
    else if (value < 0)
        corrected = NumberText(0, hex);
    // A null string means the number was in range and nothing needs correcting. With a maximum of
    // 31, typing 40 writes 31 here, the nested run reports 31, and this run returns without
    // reporting 40.
    if (!corrected.isNull()) {
        // Writing the corrected text changes the box again, and that run reports the blockset.
        entranceBlocksetBox->setText(corrected);
        return;
    }
    emit entranceBlocksetChanged(value);
}

} // namespace korvu
