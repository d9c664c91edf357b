#include "ui/main.h"

#include "render/RoomView.h"
#include "render/TilePicker.h"
#include "ui/ImageView.h"
#include "ui/MessageBoxPrompter.h"
#include "ui/PromptNumberDialog.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

namespace korvu {

namespace {

constexpr QSize kClientSize{908, 667}; // the form's client area, menu bar not counted
constexpr int kFormFontPixels = 11;    // character height the form's positions were chosen for
constexpr int kWarningsListed = 10;    // load warnings shown in the box itself; all go to details
const QString kTitle = QStringLiteral("KORVU");

QString FromStd(const std::string& text) {
    return QString::fromStdString(text);
}

// A display-only box shows the start of its text, also when the text is longer than the box.
void ShowText(QLineEdit* box, const std::string& text) {
    box->setText(FromStd(text));
    box->setCursorPosition(0);
}

QString OutOfSpaceDetails(const std::vector<OutOfSpaceCell>& cells) {
    QStringList lines;
    lines.reserve(qsizetype(cells.size()));
    for (const OutOfSpaceCell& cell : cells)
        lines << QStringLiteral("BG%1 cell %2 kept its old block").arg(cell.layer).arg(cell.cell);
    return lines.join(QLatin1Char('\n'));
}

} // namespace

Tfrm_main::Tfrm_main(std::unique_ptr<Prompter> answers, QWidget* parent)
    : QMainWindow(parent), prompter(answers ? std::move(answers) : std::make_unique<MessageBoxPrompter>()) {
    setObjectName(QStringLiteral("frm_main"));
    setWindowTitle(kTitle);
    auto* client = new QWidget(this);
    client->setFixedSize(kClientSize);
    // The form was laid out for a narrow font 11 pixels high; the toolkit's family at that size, a little
    // condensed, keeps the captions clear of the boxes beside them.
    QFont formFont = client->font();
    formFont.setPixelSize(kFormFontPixels);
    formFont.setStretch(QFont::SemiCondensed);
    client->setFont(formFont);
    setCentralWidget(client);

    createMenus();
    createNavigationButtons(client);
    createRoomNumberBoxes(client);
    createShowPanel(client);
    createEditPanel(client);
    createGridPanel(client);
    createEntrancePanel(client);
    createHeaderPanel(client);
    createViews(client);
    createPickerPaging(client);
    connectHandlers();

    move(0, 0);
}

Tfrm_main::~Tfrm_main() = default;

// --- File and Help -------------------------------------------------------------------------------------

void Tfrm_main::Open1Click() {
    if (!mayDiscardEdits(Discarding::Image))
        return;
    const QString path = prompter->getOpenFileName(this);
    if (path.isEmpty())
        return;
    OpenFile(path);
}

bool Tfrm_main::OpenFile(const QString& path) {
    const LoadResult result = session.Open(QFile::encodeName(path).toStdString());
    if (!result.ok) {
        QString text = FromStd(result.error);
        if (!text.contains(QFileInfo(path).fileName()))
            text = path + QStringLiteral(": ") + text;
        prompter->warning(this, kTitle, text);
        return false;
    }
    enableAfterOpen();
    attachMouseHandlers();
    resetChoiceControls();
    fillHeaderPanel();
    RedrawTilePicker();
    RedrawRoomView();
    showLoadWarnings(path, result.warnings);
    return true;
}

void Tfrm_main::Saveall1Click() {
    saveRoom();
}

void Tfrm_main::Exit1Click() {
    close();
}

void Tfrm_main::About1Click() {
    prompter->information(
        this, QStringLiteral("About KORVU"),
        QStringLiteral("KORVU %1\n\nAn editor for the dungeon rooms of a SNES game's ROM image: "
                       "step through the rooms, repaint their two background layers "
                       "with 16x16 tiles and save them back into the image.")
            .arg(QStringLiteral(KORVU_VERSION)));
}

void Tfrm_main::CopyRoom1Click() {
    // A new dialog every time, so its edit box starts empty.
    TPromptNumDlg dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (session.CopyRoom(dialog.roomNumber))
        RedrawRoomView();
}

void Tfrm_main::closeEvent(QCloseEvent* event) {
    if (mayDiscardEdits(Discarding::Image))
        event->accept();
    else
        event->ignore();
}

bool Tfrm_main::saveRoom() {
    const SaveResult result = session.Save();
    if (!result.outOfSpace.empty())
        prompter->warning(this, kTitle, QStringLiteral("Out of space for 32x32 tiles!"),
                          OutOfSpaceDetails(result.outOfSpace));
    if (!result.written) {
        // The edits stay in the work layout; a later Save can still write them.
        prompter->warning(this, kTitle, QStringLiteral("Could not save\n\n") + FromStd(result.error));
        return false;
    }
    // Cells that found no free block kept their old ones: those edits are still only in the work layout.
    return !session.HasUnsavedEdits();
}

bool Tfrm_main::mayDiscardEdits(Discarding what) {
    // Stepping to another room drops only the work layout; another file or quitting also drops image
    // bytes that a failed Save could not write.
    const bool wouldLose =
        what == Discarding::WorkLayout ? session.HasUnsavedEdits() : session.HasUnwrittenChanges();
    if (!wouldLose)
        return true;
    const QString question = QStringLiteral("Save changes to room %1?").arg(session.globals.currentRoom);
    switch (prompter->askSaveChanges(this, question)) {
    case Prompter::Answer::Save:
        return saveRoom();
    case Prompter::Answer::Discard:
        return true;
    case Prompter::Answer::Cancel:
        break;
    }
    return false;
}

void Tfrm_main::enableAfterOpen() {
    EntranceBlocksetBox->setEnabled(true);
    EntranceComboBox->setEnabled(false);
    for (QPushButton* step : {Up_Button, down_button, Left_Button, Right_Button})
        step->setEnabled(true);
    EditBG1->setEnabled(true);
    EditBG2->setEnabled(true);
    for (QCheckBox* show : {ShowBG1Check, showBG2check, ShowSpritesCheck, ShowObjectsCheck, ShowDoorsCheck})
        show->setEnabled(true);
    E1->menuAction()->setEnabled(true);
    Saveall1->setEnabled(true);
    for (QRadioButton* grid : {NoLineCheck, Line1Check, Line2Check})
        grid->setEnabled(true);
}

void Tfrm_main::attachMouseHandlers() {
    if (mouseHandlersAttached)
        return;
    mouseHandlersAttached = true;
    connect(tileSelect, &ImageView::mousePressed, this, &Tfrm_main::tileSelectMouseDown);
    connect(RoomLayout, &ImageView::mouseMoved, this, &Tfrm_main::RoomLayoutMouseMove);
    connect(RoomLayout, &ImageView::mousePressed, this, &Tfrm_main::RoomLayoutMouseDown);
}

void Tfrm_main::resetChoiceControls() {
    // Open resets editLayer, showFlags and gridMode; the controls follow without running their handlers.
    const std::initializer_list<QAbstractButton*> choices = {
        ShowBG1Check, showBG2check, ShowObjectsCheck, ShowDoorsCheck, ShowSpritesCheck,
        EditBG1,      EditBG2,      NoLineCheck,      Line1Check,     Line2Check};
    std::vector<std::unique_ptr<QSignalBlocker>> blockers;
    for (QAbstractButton* choice : choices)
        blockers.push_back(std::make_unique<QSignalBlocker>(choice));
    for (QCheckBox* show : {ShowBG1Check, showBG2check, ShowObjectsCheck, ShowDoorsCheck, ShowSpritesCheck})
        show->setChecked(true);
    EditBG1->setChecked(true);
    NoLineCheck->setChecked(true);
}

void Tfrm_main::showLoadWarnings(const QString& path, const std::vector<std::string>& warnings) {
    if (warnings.empty())
        return;
    QStringList all;
    for (const std::string& warning : warnings)
        all << FromStd(warning);
    QStringList listed = all.mid(0, kWarningsListed);
    if (all.size() > kWarningsListed)
        listed << QStringLiteral("... and %1 more (see the details)").arg(all.size() - kWarningsListed);
    const QString text = QStringLiteral("%1 was opened, but parts of it could not be read as expected:\n\n%2")
                             .arg(QFileInfo(path).fileName(), listed.join(QLatin1Char('\n')));
    prompter->warning(this, kTitle, text, all.join(QLatin1Char('\n')));
}

// --- Room navigation and header panel ------------------------------------------------------------------

void Tfrm_main::ShowRoom() {
    session.ShowRoom();
    fillHeaderPanel();
    RedrawTilePicker();
    RedrawRoomView();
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
    if (!mayDiscardEdits(Discarding::WorkLayout))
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

// --- Mouse editing and picker paging ---------------------------------------------------------------------

void Tfrm_main::RoomLayoutMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y) {
    if (button == Qt::LeftButton) {
        PaintCell(x, y);
    } else if (button == Qt::RightButton) {
        // The picker turns to the page holding the picked tile and frames it; the room view stays.
        if (session.PickAt(x, y)) {
            showPageNumber();
            RedrawTilePicker();
        }
    }
}

void Tfrm_main::RoomLayoutMouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers, int x, int y) {
    if (buttons & Qt::LeftButton)
        PaintCell(x, y);
}

void Tfrm_main::tileSelectMouseDown(Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) {
    SelectPickerTile(x, y);
}

void Tfrm_main::PaintCell(int x, int y) {
    // Points outside the view (a drag that left it) paint nothing; an unchanged quadrant needs no redraw.
    if (!session.PaintAt(x, y).empty())
        RedrawRoomView();
}

void Tfrm_main::SelectPickerTile(int x, int y) {
    if (session.SelectPickerTileAt(x, y))
        RedrawTilePicker();
}

void Tfrm_main::showPageNumber() {
    PageNumberBox->setText(QString::number(session.state.pickerPage + 1));
}

void Tfrm_main::PreviousPageButtonClick() {
    session.PreviousPage();
    showPageNumber();
    RedrawTilePicker();
}

void Tfrm_main::NextPageButtonClick() {
    session.NextPage();
    showPageNumber();
    RedrawTilePicker();
}

void Tfrm_main::EditBG1Click() {
    EditBG1->setChecked(true);
    EditBG2->setChecked(false);
    session.state.editLayer = kLayerBG1;
}

void Tfrm_main::EditBG2Click() {
    EditBG1->setChecked(false);
    EditBG2->setChecked(true);
    session.state.editLayer = kLayerBG2;
}

void Tfrm_main::setGridMode(int32_t mode) {
    session.state.gridMode = mode;
    RedrawTilePicker();
    RedrawRoomView();
}

// Each grid button acts when it becomes the selected one; the one losing the selection does nothing.
void Tfrm_main::NoLineCheckClick() {
    if (NoLineCheck->isChecked())
        setGridMode(kGridNone);
}

void Tfrm_main::Line1CheckClick() {
    if (Line1Check->isChecked())
        setGridMode(kGrid16);
}

void Tfrm_main::Line2CheckClick() {
    if (Line2Check->isChecked())
        setGridMode(kGrid32);
}

void Tfrm_main::setShowFlag(uint32_t bit, bool shown) {
    if (shown)
        session.state.showFlags |= bit;
    else
        session.state.showFlags &= ~bit;
    RedrawRoomView();
}

void Tfrm_main::ShowSpritesCheckClick() {
    setShowFlag(kShowSprites, ShowSpritesCheck->isChecked());
}
void Tfrm_main::showBG2checkClick() {
    setShowFlag(kShowBG2, showBG2check->isChecked());
}
void Tfrm_main::ShowBG1CheckClick() {
    setShowFlag(kShowBG1, ShowBG1Check->isChecked());
}
void Tfrm_main::ShowObjectsCheckClick() {
    setShowFlag(kShowObjects, ShowObjectsCheck->isChecked());
}
void Tfrm_main::ShowDoorsCheckClick() {
    setShowFlag(kShowDoors, ShowDoorsCheck->isChecked());
}

} // namespace korvu
