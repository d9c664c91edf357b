/*
 * Asks for a room number in one of two forms: a small fixed one, or one for going to or copying a
 * room, laid out around a line of text. The second constructor delegates to the first and
 * rearranges its widgets. Both forms end in `confirm` or `reject`, which set `roomNumber` before
 * the dialog closes. Only the copy form has a preview, redrawn by `showPreview` whenever the typed
 * text changes.
 */
#include "ui/RoomNumberDialog.h"

#include "ui/NumberFormat.h"

#include <QBoxLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>

namespace korvu {

namespace {

constexpr QSize kClientSize{221, 99};
constexpr QRect kOkGeometry{20, 56, 75, 25};
constexpr QRect kCancelGeometry{116, 54, 75, 25};
constexpr QRect kEditGeometry{40, 16, 113, 21};
constexpr int kPreviewPixels = 132; // the 512x512 room at a quarter, in a frame
constexpr int32_t kLastRoom = 142;  // rooms 0-142

} // namespace

// Checks the notation, not the range: callers have to compare the result with the rooms that
// exist.
std::optional<int32_t> ParseRoomNumber(const QString& text) {
    return ParseNumber(text);
}

// CustomizeWindowHint drops the default title bar buttons, so only the title and the close button
// asked for here remain.
RoomNumberDialog::RoomNumberDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("roomNumberDialog"));
    setWindowTitle(QStringLiteral("Enter Room Number (0-142)"));
    setFixedSize(kClientSize);

    okButton = new QPushButton(QStringLiteral("OK"), this);
    okButton->setObjectName(QStringLiteral("okButton"));
    okButton->setGeometry(kOkGeometry);
    okButton->setDefault(true); // Enter presses it
    connect(okButton, &QPushButton::clicked, this, &RoomNumberDialog::confirm);

    cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    cancelButton->setGeometry(kCancelGeometry);
    // A push button in a dialog is auto-default unless told otherwise, and would take over Enter
    // from OK once focused.
    cancelButton->setAutoDefault(false);
    connect(cancelButton, &QPushButton::clicked, this, &RoomNumberDialog::cancel);

    numberBox = new QLineEdit(this);
    numberBox->setObjectName(QStringLiteral("numberBox"));
    numberBox->setGeometry(kEditGeometry);

    setTabOrder(okButton, cancelButton);
    setTabOrder(cancelButton, numberBox);
}

RoomNumberDialog::RoomNumberDialog(Purpose purpose, int32_t roomOnShow, QWidget* parent)
    : RoomNumberDialog(parent) {
    const bool copying = purpose == Purpose::CopyRoom;
    setWindowTitle(copying ? QStringLiteral("Copy Room") : QStringLiteral("Go to Room"));
    before =
        new QLabel(copying ? QStringLiteral("Copy the layout of room") : QStringLiteral("Go to room"), this);
    // When copying, the room on show is the target and the typed number is the source.
    after = new QLabel(copying ? QStringLiteral("into room %1").arg(roomOnShow)
                               : QStringLiteral("(0-142, or hexadecimal as $61 or 0x61)"),
                       this);
    before->setBuddy(numberBox);
    // Wide enough for the five characters of a hexadecimal room number, plus 16 pixels for the
    // margins and frame.
    numberBox->setFixedWidth(numberBox->fontMetrics().horizontalAdvance(QStringLiteral("0x000")) + 16);
    numberBox->setToolTip(QStringLiteral("A room number, 0-142: decimal, or hexadecimal as $61 or 0x61"));
    if (!copying) {
        numberBox->setText(QString::number(roomOnShow)); // selected when shown: typing replaces it
    }
    // The form's fixed places give way to a layout sized for the line.
    setMinimumSize(0, 0);
    // The delegated constructor fixed both limits at 221 x 99, so both have to be lifted before
    // the layout can set the size.
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    auto* line = new QHBoxLayout;
    line->addWidget(before);
    line->addWidget(numberBox);
    line->addWidget(after);
    line->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);
    auto* all = new QVBoxLayout(this);
    all->addLayout(line);
    if (copying) {
        preview = new QLabel(this);
        preview->setObjectName(QStringLiteral("copyPreview"));
        preview->setFixedSize(kPreviewPixels, kPreviewPixels);
        preview->setAlignment(Qt::AlignCenter);
        preview->setFrameShape(QFrame::StyledPanel);
        preview->setToolTip(QStringLiteral("The room whose layout would be copied, as it shows now"));
        all->addWidget(preview, 0, Qt::AlignHCenter);
        connect(numberBox, &QLineEdit::textChanged, this, &RoomNumberDialog::showPreview);
    }
    all->addLayout(buttons);
    // Ties the window to the layout's size hint: the user cannot resize it, and the copy form gets
    // the extra height its preview needs.
    all->setSizeConstraint(QLayout::SetFixedSize);
}

// `source` is kept and called on later text changes, so whatever it captures must live as long as
// it can be called. The preview is drawn at once for text already in the box.
void RoomNumberDialog::setPreviewSource(std::function<QImage(int32_t room)> source) {
    previewSource = std::move(source);
    showPreview();
}

void RoomNumberDialog::showPreview() {
    if (preview == nullptr)
        return;
    const std::optional<int32_t> room = ParseRoomNumber(numberBox->text());
    // `previewSource` is called only for rooms 0 to 142. Typing 1420 shows rooms 1, 14 and 142 in
    // turn, then "no room" at the last digit.
    if (!previewSource || !room || *room < 0 || *room > kLastRoom) {
        preview->setPixmap({});
        preview->setText(QStringLiteral("no room"));
        return;
    }
    const QImage picture = previewSource(*room);
    // 132 - 4 = 128 pixels, a quarter of 512, which leaves 2 pixels on each side for the frame.
    preview->setPixmap(QPixmap::fromImage(picture.scaled(kPreviewPixels - 4, kPreviewPixels - 4,
                                                         Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

// Text that is not a number still accepts the dialog, so the caller must look at `roomNumber` and
// not only at the result code. A number such as 200 is passed on unchanged.
void RoomNumberDialog::confirm() {
    roomNumber = ParseRoomNumber(numberBox->text()).value_or(kNoRoomNumber);
    accept();
}

void RoomNumberDialog::cancel() {
    reject();
}

// QDialog sends Esc and the close button here as well, so a single override covers each way of
// cancelling. The number is reset first because the base call emits signals whose slots may read
// it.
void RoomNumberDialog::reject() {
    roomNumber = kNoRoomNumber;
    QDialog::reject();
}

// Centres the window with its frame on the part of the screen not taken by task bars or docks.
void RoomNumberDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (const QScreen* shownOn = screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(shownOn->availableGeometry().center());
        move(frame.topLeft());
    }
    // The one thing to do here is type a number, so typing goes to the edit box at once.
    numberBox->setFocus();
    // Selecting the text lets the first digit typed replace the room number filled in for Go to
    // Room.
    numberBox->selectAll();
}

} // namespace korvu
