// The room-number dialog on its own: what OK, Enter, Cancel, Esc and the close button leave in
// roomNumber, shown modally as Copy Room shows it.
#include "ui/PromptNumberDialog.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

using korvu::kNoRoomNumber;
using korvu::TPromptNumDlg;

namespace {

// Shows the dialog modally, lets `act` end it, and returns exec()'s result. Should `act` leave it open,
// the dialog is ended with done(-1) so that the test fails instead of hanging.
int RunModal(TPromptNumDlg& dialog, std::function<void(TPromptNumDlg&)> act) {
    // A zero-delay timer fires only once an event loop runs, so `act` starts inside exec() below,
    // with the dialog already up. Calling `act` directly here would run it before the dialog is
    // shown.
    QTimer::singleShot(0, &dialog, [&dialog, act = std::move(act)] {
        act(dialog);
        // -1 is neither Rejected (0) nor Accepted (1), so a comparison of the result with either
        // one fails.
        if (dialog.isVisible())
            dialog.done(-1);
    });
    // Blocks until the dialog ends. The dialog belongs to the caller, which can still read
    // roomNumber from it afterwards.
    return dialog.exec();
}

} // namespace

class tst_PromptNumDlg : public QObject {
    Q_OBJECT

private slots:
    void looksAsLaidOut() {
        TPromptNumDlg dialog;
        QCOMPARE(dialog.objectName(), QStringLiteral("PromptNumDlg"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Enter Room Number (0-142)"));
        QCOMPARE(dialog.size(), QSize(221, 99));
        QCOMPARE(dialog.OKBtn->text(), QStringLiteral("OK"));
        QCOMPARE(dialog.CancelBtn->text(), QStringLiteral("Cancel"));
        QVERIFY(dialog.OKBtn->isDefault());
        QVERIFY(dialog.Edit1->text().isEmpty());
        // Tab goes from OK to Cancel to the box, although the box has the focus when the dialog
        // opens, as okTakesTheTypedNumber checks.
        QCOMPARE(dialog.OKBtn->nextInFocusChain(), dialog.CancelBtn);
        QCOMPARE(dialog.CancelBtn->nextInFocusChain(), dialog.Edit1);
    }

    void okTakesTheTypedNumber_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("roomNumber");
        QTest::newRow("zero") << "0" << 0;
        QTest::newRow("last room") << "142" << 142;
        // The dialog reads the number but does not hold it to the 0-142 of its title: 143 and -1
        // come back as typed.
        QTest::newRow("past the last room, the caller rejects it") << "143" << 143;
        QTest::newRow("negative") << "-1" << -1;
        QTest::newRow("explicit plus") << "+7" << 7;
        QTest::newRow("text") << "twelve" << kNoRoomNumber;
        QTest::newRow("number then text") << "12a" << kNoRoomNumber;
        QTest::newRow("empty") << "" << kNoRoomNumber;
        // One more than 2147483647, the largest signed 32-bit value.
        QTest::newRow("past 32 bits") << "2147483648" << kNoRoomNumber;
        QTest::newRow("hexadecimal after 0x") << "0x10" << 16;
        // 6 * 16 + 1 = 97. The same digits without a prefix would be read as decimal.
        QTest::newRow("hexadecimal after $") << "$61" << 97;
        QTest::newRow("hexadecimal, capitals") << "0X8E" << 142;
        QTest::newRow("blanks around") << " 12 " << 12;
        QTest::newRow("a prefix alone") << "$" << kNoRoomNumber;
        // A sign is accepted before decimal digits, as in "+7" above, but not after a hexadecimal
        // prefix.
        QTest::newRow("a signed hexadecimal") << "$-1" << kNoRoomNumber;
        QTest::newRow("two prefixes") << "$0x10" << kNoRoomNumber;
        QTest::newRow("not hexadecimal digits") << "0x1g" << kNoRoomNumber;
        QTest::newRow("hexadecimal past 32 bits") << "$100000000" << kNoRoomNumber;
    }
    void okTakesTheTypedNumber() {
        QFETCH(QString, typed);
        QFETCH(int, roomNumber);
        TPromptNumDlg dialog;
        QWidget* focused = nullptr;
        const int result = RunModal(dialog, [&typed, &focused](TPromptNumDlg& shown) {
            // Read before any input, because the click on OK can move the focus. keyClicks sends
            // its keys to Edit1 whether or not it has the focus, so the typing alone would not
            // prove this.
            focused = shown.focusWidget();
            QTest::keyClicks(shown.Edit1, typed);
            QTest::mouseClick(shown.OKBtn, Qt::LeftButton);
        });
        QCOMPARE(focused, dialog.Edit1); // typing goes straight into the box
        // Holds for the unreadable rows too: OK closes the dialog even on "twelve", and only
        // roomNumber tells the caller that there was no number.
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(dialog.roomNumber, roomNumber);
    }

    void enterPressesOk() {
        TPromptNumDlg dialog;
        const int result = RunModal(dialog, [](TPromptNumDlg& shown) {
            QTest::keyClicks(shown.Edit1, QStringLiteral("12"));
            // The key goes to the box, not to the button: QDialog answers Return by clicking its
            // default button, which is why OK has to stay the default.
            QTest::keyClick(shown.Edit1, Qt::Key_Return);
        });
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(dialog.roomNumber, 12);
    }

    void everyOtherEndIsCancel_data() {
        QTest::addColumn<int>("how");
        QTest::newRow("Cancel button") << 0;
        QTest::newRow("Esc") << 1;
        QTest::newRow("close button") << 2;
    }
    void everyOtherEndIsCancel() {
        QFETCH(int, how);
        TPromptNumDlg dialog;
        const int result = RunModal(dialog, [how](TPromptNumDlg& shown) {
            // A number that OK would take is typed first, so the check of roomNumber below shows
            // that cancelling drops it and not merely that the box was empty.
            QTest::keyClicks(shown.Edit1, QStringLiteral("12"));
            if (how == 0)
                QTest::mouseClick(shown.CancelBtn, Qt::LeftButton);
            else if (how == 1)
                QTest::keyClick(shown.Edit1, Qt::Key_Escape);
            else
                shown.close();
        });
        QCOMPARE(result, int(QDialog::Rejected));
        QCOMPARE(dialog.roomNumber, kNoRoomNumber);
    }
};

QTEST_MAIN(tst_PromptNumDlg)
#include "tst_PromptNumDlg.moc"
