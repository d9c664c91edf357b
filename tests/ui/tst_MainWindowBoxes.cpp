// The window's typing boxes never hold a silently wrong value: the Room box takes a room as Go to Room does
// and names what is none, and after Enter or Esc a box gives the keyboard back to the room view, so that a
// bare key pressed later (2 for BG2) is never typed into it.
#include "ui/WindowFixture.h"

#include <QAction>
#include <QLineEdit>
#include <QSpinBox>
#include <QStatusBar>
#include <QUndoStack>

using namespace korvu;
using namespace korvu::test;

class tst_MainWindowBoxes : public QObject {
    Q_OBJECT

    std::unique_ptr<WindowFixture> f;

    MainWindow& w() { return *f->window; }
    // Clicks into a box, selects what it holds and types `text`, then `key`.
    template <typename Box> void type(Box* box, const QString& text, Qt::Key key) {
        QTest::mouseClick(box, Qt::LeftButton);
        QVERIFY(box->hasFocus());
        box->selectAll();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, key);
    }

private slots:
    void init() {
        f = std::make_unique<WindowFixture>();
        QVERIFY(f->openAndShow(true));
    }
    void cleanup() { f.reset(); }

    void theRoomBoxTakesWhatGoToRoomTakes_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("shown"); // -1: no room, the room on show stays and the status bar says so
        QTest::newRow("decimal") << "12" << 12;
        QTest::newRow("$hex") << "$61" << 97;
        QTest::newRow("0xhex") << "0x20" << 32;
        QTest::newRow("last") << "142" << 142;
        QTest::newRow("past the last: not cut to 20") << "200" << -1;
        QTest::newRow("hex past the last") << "0x200" << -1;
        QTest::newRow("text") << "abc" << -1;
    }
    void theRoomBoxTakesWhatGoToRoomTakes() {
        QFETCH(QString, typed);
        QFETCH(int, shown);
        auto* box = f->control<QSpinBox>("roomNumberBox");
        f->shown().ShowRoom(5);
        w().ShowRoom(5);
        type(box, typed, Qt::Key_Return);
        if (shown < 0) {
            QCOMPARE(f->room(), 5);
            QCOMPARE(box->text(), QStringLiteral("5"));
            QCOMPARE(w().statusBar()->currentMessage(),
                     QStringLiteral("'%1' is not a room number (0-142)").arg(typed));
        } else {
            QCOMPARE(f->room(), shown);
            QCOMPARE(box->text(), QString::number(shown));
        }
        QVERIFY(f->roomView()->hasFocus());
    }

    // A stray digit saved a wrong blockset: typed 12 and Enter in the Blockset box, then "2" meant for the
    // edit layer.
    void enterGivesTheKeyboardBackAndAStrayDigitReachesTheRoomView() {
        auto* blockset = f->control<QLineEdit>("blocksetBox");
        type(blockset, QStringLiteral("12"), Qt::Key_Return);
        QCOMPARE(f->shown().Room().record.GetBlockset(), 12);
        QVERIFY(f->roomView()->hasFocus());
        QTest::keyClick(&w(), Qt::Key_2);
        QCOMPARE(f->shown().Options().editLayer, kLayerBG2);
        QCOMPARE(blockset->text(), QStringLiteral("12"));
        QCOMPARE(f->shown().Room().record.GetBlockset(), 12);
        QCOMPARE(w().undoStack()->count(), 1);
    }

    void escPutsTheRoomsValueBackAndMakesNoEdit() {
        auto* palette = f->control<QLineEdit>("paletteBox");
        const QString before = palette->text();
        type(palette, QStringLiteral("3"), Qt::Key_Escape);
        QCOMPARE(palette->text(), before);
        QVERIFY(f->roomView()->hasFocus());
        QCOMPARE(w().undoStack()->count(), 0);
        QVERIFY(f->shown().Document().RoomsWithEdits().empty());
    }

    // A header value the load would warn about is refused with the load's own words in the status bar; the
    // box shows the room's value again and nothing is edited. Palette set 9 names dungeon palette 21.
    void aValueTheLoadWouldWarnAboutIsRefusedInItsWords_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("said"); // after "room N: "
        QTest::newRow("blockset 219") << "blocksetBox"
                                      << "219"
                                      << "names room blockset 219 (blocksets 0-31)";
        QTest::newRow("blockset 32") << "blocksetBox"
                                     << "32"
                                     << "names room blockset 32 (blocksets 0-31)";
        QTest::newRow("palette set past the palettes") << "paletteBox"
                                                       << "9"
                                                       << "selects dungeon palette 21 (palettes 0-20)";
    }
    void aValueTheLoadWouldWarnAboutIsRefusedInItsWords() {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, said);
        RomContent content = DistinctRooms();
        content.paletteSets[9] = {42, 0, 0, 0};
        QVERIFY(WriteFile(f->path, ImageBytes(content)));
        QVERIFY(f->open());
        QVERIFY(f->shown().Data().warnings.empty());
        auto* field = f->control<QLineEdit>(box.toLatin1().constData());
        const QString before = field->text();
        type(field, typed, Qt::Key_Return);
        const QString message = w().statusBar()->currentMessage();
        QVERIFY2(message.startsWith(QStringLiteral("room %1: ").arg(f->room())) && message.endsWith(said),
                 qPrintable(message));
        QCOMPARE(field->text(), before);
        QCOMPARE(w().undoStack()->count(), 0);
        QVERIFY(f->shown().Document().RoomsWithEdits().empty());
    }
};

QTEST_MAIN(tst_MainWindowBoxes)
#include "tst_MainWindowBoxes.moc"
