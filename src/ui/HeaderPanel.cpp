/*
 * Shows a room's header values in boxes and reports what the user enters there, without changing
 * the room itself. showHeader keeps a copy of the texts it was given and fills the boxes from it;
 * that copy is what Esc, unreadable input and a switch of number format draw again. Entries leave
 * as signals: a number typed goes through boxCommitted, a tag or the pits box straight from its
 * control. Filling the boxes from code sets off none of these signals, so showing a header is
 * never mistaken for an edit. The boxes start disabled until enableEditing is called.
 */
#include "ui/HeaderPanel.h"

#include "ui/FormControls.h"
#include "ui/NumberFormat.h"
#include "ui/StatusTexts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace korvu {

namespace {

constexpr int kMaxHeaderByte = 255;      // a header byte
constexpr int kMaxMessageNumber = 65535; // the 16-bit telepathic message entry
constexpr int kTagValues = 256;          // a tag is a header byte; names exist for the first 64

// A list of every tag value, "3: NAME" ("64: unknown" past the names), disabled until an image is open.
// The box is as wide as its longest name, and so is its list.
QComboBox* MakeTagBox(QWidget* parent, const char* name) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    // Items are added in order from 0, so an item's index is its tag value. showHeader,
    // setTagNames and the tagChosen signal rely on that; sorting the list or leaving out a value
    // would shift the tags.
    for (int tag = 0; tag < kTagValues; ++tag)
        box->addItem(TagItemText(tag), tag);
    box->setMaxVisibleItems(20);
    box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The popup list gets room for its longest entry and the scroll bar beside it, so that the bar
    // covers no text.
    box->view()->setMinimumWidth(box->view()->sizeHintForColumn(0) +
                                 box->view()->verticalScrollBar()->sizeHint().width());
    // This comes after setMaxVisibleItems, because the completer copies that number once.
    MakeSearchable(box);
    box->setEnabled(false);
    return box;
}

// A display-only box shows the start of its text, also when the text is longer than the box.
void ShowText(QLineEdit* box, const std::string& text, bool hexadecimal) {
    // The view gives numbers in decimal; in hexadecimal a number is shown as "$61", other text as it is.
    const QString shown = QString::fromStdString(text);
    const std::optional<int32_t> number = hexadecimal ? ParseNumber(shown) : std::nullopt;
    // setText does not emit editingFinished, so text put in here is not reported as typed.
    box->setText(number ? NumberText(*number, true) : shown);
    box->setCursorPosition(0);
}

} // namespace

HeaderPanel::HeaderPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("roomHeader"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    // The two create functions make the boxes that the rest of the constructor uses, so they must
    // run before the tool tips, validators and connections are set.
    row->addWidget(createRoomNumbers(), 0, Qt::AlignBottom);
    row->addWidget(createDetails());
    row->addStretch(1);
    setToolTips();
    // The header bytes take 0-255, the message 0-65535; the boxes refuse anything else as it is typed.
    for (QLineEdit* box : {paletteBox, blocksetBox, tailBoxes[0], tailBoxes[1], tailBoxes[2], tailBoxes[3]})
        box->setValidator(new NumberValidator(0, kMaxHeaderByte, box));
    // While the text does not satisfy its validator, QLineEdit holds back the signals for Enter
    // and the end of editing. The layout box gets no validator, as it only shows its number.
    telepathicMessageBox->setValidator(new NumberValidator(0, kMaxMessageNumber, telepathicMessageBox));

    // The index sent with tagChosen is the tag value itself. Each connection copies its field,
    // since this array is gone by the time a signal arrives.
    const std::pair<QComboBox*, HeaderField> tags[] = {{tag1Box, HeaderField::Tag1},
                                                       {tag2Box, HeaderField::Tag2}};
    // activated, unlike currentIndexChanged, comes from the user's choice only.
    for (const auto& [box, field] : tags)
        connect(box, &QComboBox::activated, this,
                [this, field = field](int index) { emit tagChosen(field, index); });
    for (QLineEdit* box : {paletteBox, blocksetBox, tailBoxes[0], tailBoxes[1], tailBoxes[2], tailBoxes[3],
                           telepathicMessageBox}) {
        // editingFinished comes on Enter and also when the box loses the keyboard, so clicking
        // elsewhere takes the number too.
        connect(box, &QLineEdit::editingFinished, this, [this, box] { boxCommitted(box); });
        // Enter ends the typing: the keyboard goes back to the room view, so that a bare key pressed
        // later (2 for BG2) is never typed into the box. Esc puts the value the room holds back first.
        connect(box, &QLineEdit::returnPressed, this, &HeaderPanel::typingDone);
        box->installEventFilter(this);
        // Only a click gives a box the keyboard.
        box->setFocusPolicy(Qt::ClickFocus);
    }
    // The tag boxes get no event filter, so Esc in them keeps Qt's own meaning.
    for (QComboBox* box : {tag1Box, tag2Box})
        box->setFocusPolicy(Qt::ClickFocus);
}

bool HeaderPanel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
        qobject_cast<QLineEdit*>(watched) != nullptr) {
        // The stored text goes back before typingDone is sent. If the receiver moves the focus,
        // the box finishes its editing then, and it must hold the old value and not the half-typed
        // one. The tags are passed as they stand, since the stored texts do not include them.
        showHeader(shownHeader, tag1Box->currentIndex(), tag2Box->currentIndex());
        emit typingDone();
        // The key is used up here, so Esc does not travel on to the box or its parents.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// The boxes are deleted by QWidget's destructor, after this class's own members are gone. A signal
// reaching boxCommitted at that point would use destroyed data, so the connections are cut while
// the panel is still whole.
HeaderPanel::~HeaderPanel() {
    // A box with the focus reports its edit as its destruction takes the focus: not to the panel.
    for (QObject* box : findChildren<QWidget*>())
        box->disconnect(this);
}

QWidget* HeaderPanel::createRoomNumbers() {
    auto* numbers = new QWidget(this);
    auto* form = new QFormLayout(numbers);
    form->setContentsMargins(0, 0, 0, 0);
    form->setLabelAlignment(Qt::AlignRight);
    // The zeros only stand in until the first showHeader. The layout box is the one of these three
    // that enableEditing leaves out.
    layoutBox = MakeNumberEdit(numbers, "layoutBox", QStringLiteral("0"), 3);
    blocksetBox = MakeNumberEdit(numbers, "blocksetBox", QStringLiteral("0"), 3);
    paletteBox = MakeNumberEdit(numbers, "paletteBox", QStringLiteral("0"), 3);
    form->addRow(MakeLabel(numbers, "layoutCaption", QStringLiteral("Layout:")), layoutBox);
    form->addRow(MakeLabel(numbers, "blocksetCaption", QStringLiteral("Blockset")), blocksetBox);
    form->addRow(MakeLabel(numbers, "paletteCaption", QStringLiteral("Palette")), paletteBox);
    return numbers;
}

QWidget* HeaderPanel::createDetails() {
    auto* details = new QWidget(this);
    auto* column = new QVBoxLayout(details);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(1);
    column->addWidget(MakeLabel(details, "headerCaption", QStringLiteral("Room Header Details")));
    QFrame* panel = MakePanel(details, "headerPanel");
    column->addWidget(panel);
    auto* rows = new QVBoxLayout(panel);
    rows->setContentsMargins(8, 6, 8, 6);

    auto* tagRows = new QGridLayout;
    tag1Box = MakeTagBox(panel, "tag1Box");
    tag2Box = MakeTagBox(panel, "tag2Box");
    tagRows->addWidget(MakeLabel(panel, "tag1Caption", QStringLiteral("Tag1")), 0, 0);
    tagRows->addWidget(tag1Box, 0, 1);
    tagRows->addWidget(MakeLabel(panel, "tag2Caption", QStringLiteral("Tag2")), 1, 0);
    tagRows->addWidget(tag2Box, 1, 1);
    // An empty third column takes the spare width, so the tag boxes keep the width of their
    // contents.
    tagRows->setColumnStretch(2, 1);
    rows->addLayout(tagRows);

    // Each caption stands right before the box it names.
    const struct {
        // Entry i belongs to tailBoxes[i] and to header byte 9 + i: i = 3 is headerByte12Box. The
        // order must match the fields boxCommitted assigns, and there must be an entry for each
        // element of tailBoxes.
        const char* caption;
        const char* text;
        const char* box;
    } tail[] = {{"holeWarpCaption", "H/W", "headerByte9Box"},
                {"stair1Caption", "Stair1", "headerByte10Box"},
                {"stair2Caption", "Stair2", "headerByte11Box"},
                {"stair3Caption", "ST3 DL", "headerByte12Box"},
                {"stair4Caption", "ST4 DR", "headerByte13Box"}};
    auto* tailRow = new QHBoxLayout;
    for (size_t i = 0; i < tailBoxes.size(); ++i) {
        tailRow->addWidget(MakeLabel(panel, tail[i].caption, QString::fromLatin1(tail[i].text)));
        // "NA" stands in the box until a header is shown.
        tailBoxes[i] = MakeNumberEdit(panel, tail[i].box, QStringLiteral("NA"), 3);
        tailRow->addWidget(tailBoxes[i]);
        tailRow->addSpacing(4);
    }
    tailRow->addStretch(1);
    rows->addLayout(tailRow);

    auto* lastRow = new QHBoxLayout;
    lastRow->addWidget(MakeLabel(panel, "telepathicMessageCaption", QStringLiteral("Telepathic Message")));
    telepathicMessageBox = MakeNumberEdit(panel, "telepathicMessageBox", QStringLiteral("0"), 5);
    lastRow->addWidget(telepathicMessageBox);
    lastRow->addSpacing(16);
    pitsHurtBox = MakeCheckBox(panel, "pitsHurtBox", QStringLiteral("Pits Hurt"), false);
    lastRow->addWidget(pitsHurtBox);
    connect(pitsHurtBox, &QCheckBox::clicked, this, &HeaderPanel::pitsHurtChosen); // the user's clicks only
    lastRow->addStretch(1);
    rows->addLayout(lastRow);
    return details;
}

void HeaderPanel::setToolTips() {
    // A caption and the box it names say the same.
    const auto tip = [this](std::initializer_list<const char*> names, const QString& text) {
        // Controls are found by object name and a name with no match is passed over silently, so a
        // control renamed in the create functions loses its tip without any error.
        for (const char* name : names)
            if (auto* control = findChild<QWidget*>(QString::fromLatin1(name)))
                control->setToolTip(text);
    };
    tip({"layoutCaption", "layoutBox"}, QStringLiteral("The room's layout number (header)"));
    tip({"blocksetCaption", "blocksetBox"},
        QStringLiteral("The room's blockset (0-255): which graphics sheets it uses. Type a number and press "
                       "Enter"));
    tip({"paletteCaption", "paletteBox"},
        QStringLiteral("The room's palette number (0-255). Type a number and press Enter"));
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
        QStringLiteral("Falling into a pit in this room hurts instead of dropping a floor. The image keeps "
                       "a list of these rooms: Save lays it out again, moving it to free space when it "
                       "grows"));
}

// The layout box and the fifth tail box are left out and stay disabled, so their text can be shown
// but not typed over. Nothing in this class disables the boxes again.
void HeaderPanel::enableEditing() {
    for (QWidget* box : std::initializer_list<QWidget*>{paletteBox, blocksetBox, tag1Box, tag2Box,
                                                        tailBoxes[0], tailBoxes[1], tailBoxes[2],
                                                        tailBoxes[3], telepathicMessageBox, pitsHurtBox})
        box->setEnabled(true);
}

void HeaderPanel::showHeader(const HeaderTexts& header, int tag1, int tag2) {
    // Several callers pass shownHeader itself, so the parameter may be this very member: it must
    // not be cleared or partly changed before the boxes below are filled from it.
    shownHeader = header;
    // setCurrentIndex does not emit activated, so no tagChosen follows. The same holds for
    // setChecked below, which does not emit clicked.
    tag1Box->setCurrentIndex(tag1);
    tag2Box->setCurrentIndex(tag2);
    ShowText(layoutBox, header.layout, hex);
    ShowText(paletteBox, header.palette, hex);
    ShowText(blocksetBox, header.blockset, hex);
    pitsHurtBox->setChecked(header.pitsHurt);
    ShowText(telepathicMessageBox, header.telepathicMessage, hex);
    // The texts are matched to the boxes by position, so header.tail must not have more entries
    // than tailBoxes.
    for (size_t i = 0; i < header.tail.size(); ++i)
        ShowText(tailBoxes[i], header.tail[i], hex);
}

void HeaderPanel::setTagNames(const std::map<int32_t, QString>& names) {
    for (QComboBox* box : {tag1Box, tag2Box}) {
        // The entries are renamed in place with the box's signals held back, so the chosen tag
        // stays chosen and listeners hear nothing. Clearing and refilling the list would lose the
        // choice.
        const QSignalBlocker quiet(box);
        for (int tag = 0; tag < box->count(); ++tag) {
            const auto found = names.find(tag);
            box->setItemText(tag, TagItemText(tag, found == names.end() ? QString() : found->second));
        }
    }
}

void HeaderPanel::setHexadecimal(bool on) {
    hex = on;
    // The boxes are filled again from the stored texts, not converted from what they show, so 97
    // becomes $61 and later 97 again. A number still being typed is lost.
    showHeader(shownHeader, tag1Box->currentIndex(), tag2Box->currentIndex());
}

void HeaderPanel::boxCommitted(QLineEdit* box) {
    const std::optional<int32_t> number = ParseNumber(box->text());
    const bool ok = number.has_value();
    const int value = number.value_or(0);
    // Text that gives no number, such as an empty box, is not reported; the whole header is drawn
    // again, which puts the old value back. The 0 from value_or is therefore never sent for it.
    if (!ok) {
        showHeader(shownHeader, tag1Box->currentIndex(), tag2Box->currentIndex());
        return;
    }
    // The message number has a signal of its own, since it is 16 bits wide and the fields below
    // are single header bytes.
    if (box == telepathicMessageBox) {
        emit messageTyped(value);
        return;
    }
    // The box is matched by its address to find its field. The number is sent even when it equals
    // the old one, and shownHeader is not updated here: until showHeader is called with the new
    // values, Esc still brings back the earlier ones.
    const std::pair<QLineEdit*, HeaderField> fields[] = {
        {paletteBox, HeaderField::Palette},  {blocksetBox, HeaderField::Blockset},
        {tailBoxes[0], HeaderField::HW},     {tailBoxes[1], HeaderField::Stair1},
        {tailBoxes[2], HeaderField::Stair2}, {tailBoxes[3], HeaderField::ST3DL}};
    for (const auto& [fieldBox, field] : fields)
        if (fieldBox == box)
            emit numberTyped(field, value);
}

} // namespace korvu
