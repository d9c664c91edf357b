// The main window's form: every control at its place (pixels of a 96 dpi screen) with its caption,
// starting text and state, and the menu. Handlers are wired in connectHandlers().
#include "ui/FormControls.h"
#include "ui/ImageView.h"
#include "ui/main.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>

namespace korvu {

namespace {

constexpr int kSideLabelPixels = 13; // the room-number labels use a larger font than the form

} // namespace

void Tfrm_main::createMenus() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));

    F1 = bar->addMenu(QStringLiteral("File"));
    F1->setObjectName(QStringLiteral("F1"));
    Open1 = F1->addAction(QStringLiteral("Open"));
    Open1->setObjectName(QStringLiteral("Open1"));
    Saveall1 = F1->addAction(QStringLiteral("Save"));
    Saveall1->setObjectName(QStringLiteral("Saveall1"));
    Saveall1->setEnabled(false);
    N2 = F1->addSeparator();
    N2->setObjectName(QStringLiteral("N2"));
    Exit1 = F1->addAction(QStringLiteral("Exit"));
    Exit1->setObjectName(QStringLiteral("Exit1"));

    E1 = bar->addMenu(QStringLiteral("Extra Functions"));
    E1->setObjectName(QStringLiteral("E1"));
    E1->menuAction()->setEnabled(false);
    CopyRoom1 = E1->addAction(QStringLiteral("Copy Room"));
    CopyRoom1->setObjectName(QStringLiteral("CopyRoom1"));

    Help1 = bar->addMenu(QStringLiteral("Help"));
    Help1->setObjectName(QStringLiteral("Help1"));
    About1 = Help1->addAction(QStringLiteral("About"));
    About1->setObjectName(QStringLiteral("About1"));
}

void Tfrm_main::createNavigationButtons(QWidget* client) {
    Up_Button = MakeButton(client, "Up_Button", QStringLiteral("U"), {42, 16, 25, 25}, false);
    Left_Button = MakeButton(client, "Left_Button", QStringLiteral("L"), {11, 48, 25, 25}, false);
    Right_Button = MakeButton(client, "Right_Button", QStringLiteral("R"), {72, 48, 25, 25}, false);
    down_button = MakeButton(client, "down_button", QStringLiteral("D"), {42, 80, 25, 25}, false);
}

void Tfrm_main::createRoomNumberBoxes(QWidget* client) {
    MakeLabel(client, "Label1", QStringLiteral("Room:"), {16, 149}, kSideLabelPixels);
    RoomNumBox = MakeEdit(client, "RoomNumBox", QStringLiteral("0"), {64, 148, 25, 21});
    MakeLabel(client, "Label3", QStringLiteral("Layout:"), {16, 184}, kSideLabelPixels);
    layoutBox = MakeEdit(client, "layoutBox", QStringLiteral("0"), {64, 183, 25, 21});
    MakeLabel(client, "Label2", QStringLiteral("Blockset"), {10, 216}, kSideLabelPixels);
    blocksetBox = MakeEdit(client, "blocksetBox", QStringLiteral("0"), {64, 215, 25, 21});
    MakeLabel(client, "Label4", QStringLiteral("Palette"), {19, 248}, kSideLabelPixels);
    PaletteBox = MakeEdit(client, "PaletteBox", QStringLiteral("0"), {64, 247, 25, 21});
}

void Tfrm_main::createShowPanel(QWidget* client) {
    MakeLabel(client, "Label16", QStringLiteral("Show"), {16, 296});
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
    Panel4 = MakePanel(client, "Panel4", {16, 440, 73, 41});
    EditBG1 = MakeRadioButton(Panel4, "EditBG1", QStringLiteral("BG1"), {8, 0, 49, 17}, true);
    EditBG2 = MakeRadioButton(Panel4, "EditBG2", QStringLiteral("BG2"), {8, 16, 49, 17}, false);
}

void Tfrm_main::createGridPanel(QWidget* client) {
    MakeLabel(client, "Label18", QStringLiteral("Grid"), {16, 480});
    Panel5 = MakePanel(client, "Panel5", {16, 496, 73, 49});
    NoLineCheck = MakeRadioButton(Panel5, "NoLineCheck", QStringLiteral("None"), {8, 0, 49, 9}, true);
    Line1Check = MakeRadioButton(Panel5, "Line1Check", QStringLiteral("16x16"), {8, 16, 49, 9}, false);
    Line2Check = MakeRadioButton(Panel5, "Line2Check", QStringLiteral("32x32"), {8, 32, 49, 9}, false);
}

void Tfrm_main::createEntrancePanel(QWidget* client) {
    Panel1 = MakePanel(client, "Panel1", {120, 24, 153, 97});
    MakeLabel(Panel1, "Label6", QStringLiteral("Entrance"), {8, 8});
    EntranceComboBox = new QComboBox(Panel1);
    EntranceComboBox->setObjectName(QStringLiteral("EntranceComboBox"));
    EntranceComboBox->setGeometry(96, 2, 41, 21);
    EntranceComboBox->setEditable(true);
    EntranceComboBox->setEditText(QStringLiteral("00"));
    MakeLabel(Panel1, "Label5", QStringLiteral("Entrance Blockset"), {8, 38});
    EntranceBlocksetBox =
        MakeEdit(Panel1, "EntranceBlocksetBox", QString::number(kDefaultEntranceBlockset), {96, 40, 41, 21});
}

void Tfrm_main::createHeaderPanel(QWidget* client) {
    MakeLabel(client, "Label15", QStringLiteral("Room Header Details"), {296, 8});
    Panel2 = MakePanel(client, "Panel2", {288, 23, 353, 98});
    MakeLabel(Panel2, "Label8", QStringLiteral("Tag1"), {8, 8});
    RoomHeaderTag1 = MakeEdit(Panel2, "RoomHeaderTag1", QStringLiteral("Nothing"), {32, 8, 129, 21});
    MakeLabel(Panel2, "Label9", QStringLiteral("Tag2"), {186, 8});
    RoomHeaderTag2 = MakeEdit(Panel2, "RoomHeaderTag2", QStringLiteral("Nothing"), {216, 8, 129, 21});
    MakeLabel(Panel2, "Label7", QStringLiteral("H/W"), {8, 38});
    S0 = MakeEdit(Panel2, "S0", QStringLiteral("NA"), {35, 35, 30, 21});
    MakeLabel(Panel2, "Label10", QStringLiteral("Stair1"), {72, 40});
    S1 = MakeEdit(Panel2, "S1", QStringLiteral("NA"), {99, 35, 30, 21});
    MakeLabel(Panel2, "Label11", QStringLiteral("Stair2"), {136, 40});
    S2 = MakeEdit(Panel2, "S2", QStringLiteral("NA"), {163, 35, 30, 21});
    MakeLabel(Panel2, "Label12", QStringLiteral("ST3 DL"), {200, 40});
    S3 = MakeEdit(Panel2, "S3", QStringLiteral("NA"), {235, 35, 30, 21});
    MakeLabel(Panel2, "Label13", QStringLiteral("ST4 DR"), {272, 40});
    S4 = MakeEdit(Panel2, "S4", QStringLiteral("NA"), {307, 35, 30, 21});
    MakeLabel(Panel2, "Label14", QStringLiteral("Telepathic Message"), {24, 64});
    TelepathicMsgBox = MakeEdit(Panel2, "TelepathicMsgBox", QStringLiteral("0"), {120, 64, 33, 21});
    PitsHurtCheck =
        MakeCheckBox(Panel2, "PitsHurtCheck", QStringLiteral("Pits Hurt"), {240, 64, 113, 17}, false);
}

void Tfrm_main::createViews(QWidget* client) {
    RoomLayout = new ImageView(client);
    RoomLayout->setObjectName(QStringLiteral("RoomLayout"));
    RoomLayout->setGeometry(120, 144, kRoomPixels, kRoomPixels);
    tileSelect = new ImageView(client);
    tileSelect->setObjectName(QStringLiteral("tileSelect"));
    tileSelect->setGeometry(663, 48, kPickerWidth, kPickerHeight);
}

void Tfrm_main::createPickerPaging(QWidget* client) {
    PreviousPageButton =
        MakeButton(client, "PreviousPageButton", QStringLiteral("<-"), {664, 8, 25, 25}, true);
    MakeLabel(client, "Label19", QStringLiteral("Page"), {752, 16});
    PageNumberBox = MakeEdit(client, "PageNumberBox", QStringLiteral("1"), {784, 12, 17, 21});
    NextPageButton = MakeButton(client, "NextPageButton", QStringLiteral("->"), {856, 8, 25, 25}, true);
}

void Tfrm_main::connectHandlers() {
    connect(Open1, &QAction::triggered, this, &Tfrm_main::Open1Click);
    connect(Saveall1, &QAction::triggered, this, &Tfrm_main::Saveall1Click);
    connect(Exit1, &QAction::triggered, this, &Tfrm_main::Exit1Click);
    connect(CopyRoom1, &QAction::triggered, this, &Tfrm_main::CopyRoom1Click);
    connect(About1, &QAction::triggered, this, &Tfrm_main::About1Click);

    connect(Up_Button, &QPushButton::clicked, this, &Tfrm_main::Up_ButtonClick);
    connect(down_button, &QPushButton::clicked, this, &Tfrm_main::down_buttonClick);
    connect(Left_Button, &QPushButton::clicked, this, &Tfrm_main::Left_ButtonClick);
    connect(Right_Button, &QPushButton::clicked, this, &Tfrm_main::Right_ButtonClick);
    // Runs on every change of the text, typed or written by the program.
    connect(EntranceBlocksetBox, &QLineEdit::textChanged, this, &Tfrm_main::EntranceBlocksetBoxChange);

    connect(PreviousPageButton, &QPushButton::clicked, this, &Tfrm_main::PreviousPageButtonClick);
    connect(NextPageButton, &QPushButton::clicked, this, &Tfrm_main::NextPageButtonClick);
    connect(EditBG1, &QRadioButton::clicked, this, &Tfrm_main::EditBG1Click);
    connect(EditBG2, &QRadioButton::clicked, this, &Tfrm_main::EditBG2Click);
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

} // namespace korvu
