/*
 * Asks for a room number in a small fixed window and leaves the answer in `roomNumber`. OK parses
 * the text and accepts, while the ways of cancelling meet in reject(), which sets kNoRoomNumber.
 * Accepting alone does not prove that a number was typed, so the field must be looked at as well.
 */
#include "ui/PromptNumberDialog.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace korvu {

namespace {

// The children are placed by hand in these pixels, without a layout, so the window must keep this
// size. OK spans x 20 to 95 and Cancel starts at 116, inside the width of 221.
constexpr QSize kClientSize{221, 99};
constexpr QRect kOkGeometry{20, 56, 75, 25};
constexpr QRect kCancelGeometry{116, 54, 75, 25};
constexpr QRect kEditGeometry{40, 16, 113, 21};

} // namespace

TPromptNumDlg::TPromptNumDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("PromptNumDlg"));
    setWindowTitle(QStringLiteral("Enter Room Number (0-142)"));
    setFixedSize(kClientSize);

    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setGeometry(kOkGeometry);
    OKBtn->setDefault(true); // Enter presses it
    connect(OKBtn, &QPushButton::clicked, this, &TPromptNumDlg::OKBtnClick);

    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setGeometry(kCancelGeometry);
    // Push buttons in a dialog are auto-default, so Cancel would become the default button on
    // getting the focus; this leaves that role with OK.
    CancelBtn->setAutoDefault(false);
    connect(CancelBtn, &QPushButton::clicked, this, &TPromptNumDlg::CancelBtnClick);

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(kEditGeometry);

    setTabOrder(OKBtn, CancelBtn);
    setTabOrder(CancelBtn, Edit1);
}

// Reads decimal only: "12" gives 12, while "$12", "abc" or an empty box give kNoRoomNumber. The
// range in the title is not applied here, so "200" gives 200.
void TPromptNumDlg::OKBtnClick() {
    bool isNumber = false;
    const int value = Edit1->text().toInt(&isNumber, 10); // false also outside the 32-bit range
    roomNumber = isNumber ? value : kNoRoomNumber;
    accept();
}

void TPromptNumDlg::CancelBtnClick() {
    reject();
}

// Esc and the window's close button arrive here too, not just Cancel. The reset keeps a number
// from an earlier OK from surviving when the dialog is used again.
void TPromptNumDlg::reject() {
    roomNumber = kNoRoomNumber;
    QDialog::reject();
}

void TPromptNumDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (const QScreen* shownOn = screen()) {
        // The frame, title bar included, is what gets centred, within the part of the screen that
        // taskbars leave free.
        QRect frame = frameGeometry();
        frame.moveCenter(shownOn->availableGeometry().center());
        move(frame.topLeft());
    }
    // The one thing to do here is type a number, so typing goes to the edit box at once.
    Edit1->setFocus();
}

} // namespace korvu
