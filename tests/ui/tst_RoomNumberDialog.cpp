// The room-number dialog on its own: what OK, Enter, Cancel, Esc and the close button leave in
// roomNumber, shown modally as Copy Room shows it.
#include "ui/RoomNumberDialog.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

using korvu::kNoRoomNumber;
using korvu::RoomNumberDialog;

namespace {

// Shows the dialog modally, lets `act` end it, and returns exec()'s result. Should `act` leave it open,
// the dialog is ended with done(-1) so that the test fails instead of hanging.
int RunModal(RoomNumberDialog& dialog, std::function<void(RoomNumberDialog&)> act) {
    // The call is queued, not made here: it runs when exec() starts handling events, so `act`
    // meets a visible, modal dialog. Without the queue, exec() would block before `act` had a
    // chance to end it.
    QTimer::singleShot(0, &dialog, [&dialog, act = std::move(act)] {
        act(dialog);
        // A dialog that `act` ended is hidden by now and keeps its own result. Only one still open
        // gets -1, which matches neither Accepted (1) nor Rejected (0).
        if (dialog.isVisible())
            dialog.done(-1);
    });
    return dialog.exec();
}

} // namespace

// Each test builds its own dialog, so no typed text or result carries over from one data row to
// the next.
class tst_RoomNumberDialog : public QObject {
    Q_OBJECT

private slots:
    void looksAsLaidOut() {
        RoomNumberDialog dialog;
        QCOMPARE(dialog.objectName(), QStringLiteral("roomNumberDialog"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Enter Room Number (0-142)"));
        QCOMPARE(dialog.size(), QSize(221, 99));
        QCOMPARE(dialog.okButton->text(), QStringLiteral("OK"));
        QCOMPARE(dialog.cancelButton->text(), QStringLiteral("Cancel"));
        // enterPressesOk depends on this: Return typed in the box reaches OK only through the
        // default button.
        QVERIFY(dialog.okButton->isDefault());
        QVERIFY(dialog.numberBox->text().isEmpty());
        QCOMPARE(dialog.okButton->nextInFocusChain(), dialog.cancelButton);
        QCOMPARE(dialog.cancelButton->nextInFocusChain(), dialog.numberBox);
    }

    void okTakesTheTypedNumber_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("roomNumber");
        QTest::newRow("zero") << "0" << 0;
        QTest::newRow("last room") << "142" << 142;
        // Range checking is left to the caller: a readable number outside 0-142 is stored
        // unchanged, here 143 and in the next row -1.
        QTest::newRow("past the last room, the caller rejects it") << "143" << 143;
        QTest::newRow("negative") << "-1" << -1;
        QTest::newRow("explicit plus") << "+7" << 7;
        QTest::newRow("text") << "twelve" << kNoRoomNumber;
        QTest::newRow("number then text") << "12a" << kNoRoomNumber;
        QTest::newRow("empty") << "" << kNoRoomNumber;
        QTest::newRow("past 32 bits") << "2147483648" << kNoRoomNumber;
        QTest::newRow("hexadecimal after 0x") << "0x10" << 16;
        QTest::newRow("hexadecimal after $") << "$61" << 97;
        // 8 * 16 + 14 = 142, the last room again; both the prefix and the digits may be capitals.
        QTest::newRow("hexadecimal, capitals") << "0X8E" << 142;
        QTest::newRow("blanks around") << " 12 " << 12;
        QTest::newRow("a prefix alone") << "$" << kNoRoomNumber;
        QTest::newRow("a signed hexadecimal") << "$-1" << kNoRoomNumber;
        // Only one prefix is taken off: after "$" the rest, "0x10", must be plain hexadecimal
        // digits, and "x" is not one.
        QTest::newRow("two prefixes") << "$0x10" << kNoRoomNumber;
        QTest::newRow("not hexadecimal digits") << "0x1g" << kNoRoomNumber;
        // This is 2 to the power 32, which needs 33 bits; it gives no number instead of wrapping
        // round to 0.
        QTest::newRow("hexadecimal past 32 bits") << "$100000000" << kNoRoomNumber;
    }
    void okTakesTheTypedNumber() {
        QFETCH(QString, typed);
        QFETCH(int, roomNumber);
        RoomNumberDialog dialog;
        QWidget* focused = nullptr;
        const int result = RunModal(dialog, [&typed, &focused](RoomNumberDialog& shown) {
            // Taken first, while the focus is still where opening the dialog put it; the typing
            // and the click below name their widgets and so do not depend on it.
            focused = shown.focusWidget();
            QTest::keyClicks(shown.numberBox, typed);
            QTest::mouseClick(shown.okButton, Qt::LeftButton);
        });
        QCOMPARE(focused, dialog.numberBox); // typing goes straight into the box
        // Every row expects Accepted, readable or not, so a caller has to compare roomNumber with
        // kNoRoomNumber as well as look at the result.
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(dialog.roomNumber, roomNumber);
    }

    void enterPressesOk() {
        RoomNumberDialog dialog;
        const int result = RunModal(dialog, [](RoomNumberDialog& shown) {
            QTest::keyClicks(shown.numberBox, QStringLiteral("12"));
            QTest::keyClick(shown.numberBox, Qt::Key_Return);
        });
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(dialog.roomNumber, 12);
    }

    void everyOtherEndIsCancel_data() {
        // The number selects the branch in the test below: 0 clicks Cancel, 1 sends Esc to the
        // box, and anything else closes the window.
        QTest::addColumn<int>("how");
        QTest::newRow("Cancel button") << 0;
        QTest::newRow("Esc") << 1;
        QTest::newRow("close button") << 2;
    }
    void everyOtherEndIsCancel() {
        QFETCH(int, how);
        RoomNumberDialog dialog;
        const int result = RunModal(dialog, [how](RoomNumberDialog& shown) {
            QTest::keyClicks(shown.numberBox, QStringLiteral("12"));
            if (how == 0)
                QTest::mouseClick(shown.cancelButton, Qt::LeftButton);
            else if (how == 1)
                QTest::keyClick(shown.numberBox, Qt::Key_Escape);
            else
                shown.close();
        });
        // Rejected also proves that the gesture itself ended the dialog, since RunModal would have
        // returned -1 for one left open.
        QCOMPARE(result, int(QDialog::Rejected));
        // The typed 12 must not come through, although enterPressesOk gets 12 from the same text.
        QCOMPARE(dialog.roomNumber, kNoRoomNumber);
    }
};

QTEST_MAIN(tst_RoomNumberDialog)
#include "tst_RoomNumberDialog.moc"
