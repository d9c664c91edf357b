// The main window's view and keyboard: zoom 1x-4x with painting and picking at the same bitmap pixels,
// Ctrl + wheel, the form's places at 1x and views that grow with the window, the status bar over both
// views, the title with file, room and unsaved mark, and the keyboard shortcuts.
#include "render/RoomView.h"
#include "render/TilePicker.h"
#include "session/FreeBlocks.h"
#include "ui/ViewMouse.h"
#include "ui/WindowFixture.h"

#include <QAction>
#include <QLabel>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QUndoStack>
#include <QWheelEvent>

using namespace korvu;
using namespace korvu::test;

Q_DECLARE_METATYPE(Prompter::Answer)

class tst_MainWindowView : public QObject {
    Q_OBJECT

    std::unique_ptr<WindowFixture> f;

    MainWindow& w() { return *f->window; }
    ViewMouse room() { return {&w(), w().roomView}; }
    ViewMouse picker() { return {&w(), w().tilePicker}; }
    QPoint placeInClient(QWidget* widget) { return widget->mapTo(w().centralWidget(), QPoint(0, 0)); }
    void wheel(ImageView* view, QPoint pixel, int notches, Qt::KeyboardModifiers modifiers) {
        const QPointF at = QPointF(pixel) * view->zoom();
        QWheelEvent event(at, view->mapToGlobal(at), QPoint(), QPoint(0, notches * 120), Qt::NoButton,
                          modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view, &event);
    }

private slots:
    void init() {
        f = std::make_unique<WindowFixture>();
        QVERIFY(f->openAndShow(true));
    }
    void cleanup() { f.reset(); }

    void zoomKeepsPaintingAndPickingOnTheSamePixels_data() {
        QTest::addColumn<int>("zoom");
        for (int zoom = 1; zoom <= 4; ++zoom)
            QTest::addRow("%dx", zoom) << zoom;
    }
    void zoomKeepsPaintingAndPickingOnTheSamePixels() {
        QFETCH(int, zoom);
        for (int i = 1; i < zoom; ++i)
            w().zoomInAction->trigger();
        QCOMPARE(w().zoom(), zoom);
        QCOMPARE(w().roomView->size(), QSize(512, 512) * zoom);
        QCOMPARE(w().tilePicker->size(), QSize(224, 608)); // the picker has a zoom of its own
        QCOMPARE(w().zoomInAction->isEnabled(), zoom < 4);
        QCOMPARE(w().zoomOutAction->isEnabled(), zoom > 1);
        QCOMPARE(w().zoomStatus->text(), QString::number(zoom * 100) + '%');

        // Picker place (3, 2) of page 1, then the quadrant at room pixel (48, 20): cell 1, quadrant 3.
        picker().click(Qt::LeftButton, {3 * 16 + 15, 2 * 16});
        QCOMPARE(f->shown().Picker().selectedTile, 2 * 14 + 3);
        room().click(Qt::LeftButton, {48, 20});
        QCOMPARE(f->shown().TileAt({1, 1, 3}), 31);
        QCOMPARE(f->shown().TileAt({1, 1, 2}), f->shown().Data().ExpandLayout(97)[0][1][2]);
        // The pixels next to the quadrant's edge, (47, 20) and (48, 31), are in quadrants 2 and 3.
        room().click(Qt::RightButton, {47, 20});
        QVERIFY(f->shown().Picker().selectedTile != 31);
        room().click(Qt::RightButton, {48, 31});
        QCOMPARE(f->shown().Picker().selectedTile, 31);

        w().actualSizeAction->trigger();
        QCOMPARE(w().roomView->size(), QSize(512, 512));
    }

    void zoomedViewShowsSharpPixels() {
        w().zoomInAction->trigger();
        w().zoomInAction->trigger();
        w().zoomInAction->trigger();
        const QImage shown = w().roomView->grab(QRect(0, 0, 64, 64)).toImage();
        const QImage bitmap = w().roomView->bitmap();
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                QCOMPARE(shown.pixel(x, y) & 0xFFFFFF, bitmap.pixel(x / 4, y / 4) & 0xFFFFFF);
    }

    void ctrlWheelZoomsAroundThePointer() {
        wheel(w().roomView, {300, 200}, 1, Qt::NoModifier);
        QCOMPARE(w().zoom(), 1);
        wheel(w().roomView, {300, 200}, 2, Qt::ControlModifier);
        QCOMPARE(w().zoom(), 3);
        // The bitmap pixel under the pointer stays where it was in the visible part of the view.
        const QPoint scrolled(w().roomViewScroll->horizontalScrollBar()->value(),
                              w().roomViewScroll->verticalScrollBar()->value());
        QCOMPARE(QPoint(300, 200) * 3 - scrolled, QPoint(300, 200));
        // Over the picker the wheel zooms the picker only, 1x or 2x.
        wheel(w().tilePicker, {10, 10}, 3, Qt::ControlModifier);
        QCOMPARE(w().pickerZoom(), 2);
        QCOMPARE(w().zoom(), 3);
        wheel(w().tilePicker, {10, 10}, -5, Qt::ControlModifier);
        QCOMPARE(w().pickerZoom(), 1);
        wheel(w().roomView, {10, 10}, -5, Qt::ControlModifier);
        QCOMPARE(w().zoom(), 1);
    }

    void formPlacesAtOneTimesAndViewsGrowWithTheWindow() {
        QCOMPARE(w().centralWidget()->size(), QSize(908, 667));
        QCOMPARE(placeInClient(w().roomView), QPoint(120, 144));
        QCOMPARE(w().roomViewScroll->size(), QSize(512, 512));
        QCOMPARE(placeInClient(w().tilePicker), QPoint(663, 48));
        QCOMPARE(w().tilePickerScroll->size(), QSize(224, 608));
        QCOMPARE(placeInClient(w().nextPageButton), QPoint(856, 8));
        for (QScrollArea* scroll : {w().roomViewScroll, w().tilePickerScroll}) {
            QVERIFY(!scroll->horizontalScrollBar()->isVisible());
            QVERIFY(!scroll->verticalScrollBar()->isVisible());
        }

        w().resize(w().size() + QSize(300, 100));
        QTRY_COMPARE(w().centralWidget()->size(), QSize(1208, 767));
        QCOMPARE(w().roomViewScroll->size(), QSize(512 + 200, 512 + 100));
        QCOMPARE(w().tilePickerScroll->size(), QSize(224 + 100, 608 + 100));
        QCOMPARE(placeInClient(w().tilePicker), QPoint(663 + 200, 48));
        QCOMPARE(placeInClient(w().nextPageButton), QPoint(856 + 200, 8));

        // Zoomed, the views scroll.
        w().zoomInAction->trigger();
        w().pickerZoom2xAction->trigger();
        QTRY_VERIFY(w().roomViewScroll->verticalScrollBar()->isVisible());
        QTRY_VERIFY(w().tilePickerScroll->verticalScrollBar()->isVisible());
    }

    void statusBarTellsWhatIsUnderThePointer() {
        room().move({48, 20});
        // The stored layout names definition 98 for every cell of room 97 (tiles 392-395) on BG1, and
        // 297 (tiles 1188-1191) on BG2.
        QCOMPARE(w().pointStatus->text(),
                 QStringLiteral(
                     "Pixel 48, 20   Cell 1, quadrant 3   16x16 BG1 395, BG2 1191   32x32 BG1 98, BG2 297"));
        f->shown().SelectTile(7);
        room().click(Qt::LeftButton, {48, 20});
        room().move({49, 21});
        QCOMPARE(w().pointStatus->text(), QStringLiteral("Pixel 49, 21   Cell 1, quadrant 3   16x16 BG1 7, "
                                                         "BG2 1191   32x32 BG1 98 (edited), BG2 297"));

        picker().move({16 * 2 + 1, 16 * 3});
        QCOMPARE(w().pointStatus->text(), QStringLiteral("16x16 tile 44"));
        QTest::mouseClick(w().previousPageButton, Qt::LeftButton); // page 3: tiles 1064-1310
        picker().move({223, 607});
        QCOMPARE(w().pointStatus->text(), QStringLiteral("No 16x16 tile 1595 in the table"));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(w().tilePicker, &leave);
        QVERIFY(w().pointStatus->text().isEmpty());
    }

    void statusBarForecastsFreeDefinitionsAndShowsTheBrush() {
        const int32_t freeNow = ForecastFreeBlocks(f->shown().Data(), f->shown().Room().layout).now;
        QCOMPARE(w().freeBlocksStatus->text(), QStringLiteral("Free 32x32: %1").arg(freeNow));
        QCOMPARE(w().brushStatus->text(), QStringLiteral("Brush: tile 0"));
        picker().click(Qt::LeftButton, {16 * 5, 0});
        QCOMPARE(w().brushStatus->text(), QStringLiteral("Brush: tile 5"));
        room().click(Qt::LeftButton, {1, 1});   // cell 0: a new combination
        room().click(Qt::LeftButton, {33, 1});  // cell 1: the same one
        room().click(Qt::LeftButton, {65, 17}); // cell 2: another
        QCOMPARE(w().freeBlocksStatus->text(),
                 QStringLiteral("Free 32x32: %1 (%2 after Save)").arg(freeNow).arg(freeNow - 2));
        w().saveRoomAction->trigger();
        QCOMPARE(w().freeBlocksStatus->text(), QStringLiteral("Free 32x32: %1").arg(freeNow - 2));
    }

    void titleShowsFileRoomAndUnsavedMark() {
        QCOMPARE(w().windowTitle(), QStringLiteral("rom.sfc[*] - room 97 - KORVU"));
        QVERIFY(!w().isWindowModified());
        room().click(Qt::LeftButton, {1, 1});
        QVERIFY(w().isWindowModified());
        QCOMPARE(w().windowTitle(), QStringLiteral("rom.sfc[*] - room 97 - 1 room edited - KORVU"));
        QTest::mouseClick(w().stepRightButton, Qt::LeftButton);
        QCOMPARE(w().windowTitle(), QStringLiteral("rom.sfc[*] - room 98 - 1 room edited - KORVU"));
        QVERIFY(w().isWindowModified());
        QCOMPARE(w().findChild<QLabel*>(QStringLiteral("pendingRoomsLabel"))->text(),
                 QStringLiteral("Edited: 97"));
        room().click(Qt::LeftButton, {1, 1});
        QCOMPARE(w().windowTitle(), QStringLiteral("rom.sfc[*] - room 98 - 2 rooms edited - KORVU"));
        QVERIFY(w().roomNumberBox->toolTip().contains(QStringLiteral("Rooms with unsaved edits: 97, 98")));
        w().saveRoomAction->trigger();
        QCOMPARE(w().windowTitle(), QStringLiteral("rom.sfc[*] - room 98 - KORVU"));
        QVERIFY(!w().isWindowModified());
    }

    void shortcutsActOnTheWindow_data() {
        QTest::addColumn<QKeySequence>("keys");
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("editLayer");
        QTest::addColumn<int>("gridMode");
        QTest::addColumn<int>("zoom");
        QTest::newRow("Alt+Right") << QKeySequence(Qt::ALT | Qt::Key_Right) << 98 << 1 << 0 << 1;
        QTest::newRow("Alt+Left") << QKeySequence(Qt::ALT | Qt::Key_Left) << 96 << 1 << 0 << 1;
        QTest::newRow("Alt+Up") << QKeySequence(Qt::ALT | Qt::Key_Up) << 81 << 1 << 0 << 1;
        QTest::newRow("Alt+Down") << QKeySequence(Qt::ALT | Qt::Key_Down) << 113 << 1 << 0 << 1;
        QTest::newRow("2") << QKeySequence(Qt::Key_2) << 97 << 2 << 0 << 1;
        QTest::newRow("2 then 1") << QKeySequence(Qt::Key_2, Qt::Key_1) << 97 << 1 << 0 << 1;
        QTest::newRow("Ctrl+Shift+G") << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_G) << 97 << 1 << 2 << 1;
        QTest::newRow("Ctrl+Shift+G twice")
            << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_G, Qt::CTRL | Qt::SHIFT | Qt::Key_G) << 97 << 1
            << 1 << 1;
        QTest::newRow("Ctrl+Shift+G three times")
            << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_G, Qt::CTRL | Qt::SHIFT | Qt::Key_G,
                            Qt::CTRL | Qt::SHIFT | Qt::Key_G)
            << 97 << 1 << 0 << 1;
        QTest::newRow("Ctrl++") << QKeySequence(Qt::CTRL | Qt::Key_Plus) << 97 << 1 << 0 << 2;
        QTest::newRow("Ctrl+=") << QKeySequence(Qt::CTRL | Qt::Key_Equal) << 97 << 1 << 0 << 2;
        QTest::newRow("Ctrl++, Ctrl+-")
            << QKeySequence(Qt::CTRL | Qt::Key_Plus, Qt::CTRL | Qt::Key_Minus) << 97 << 1 << 0 << 1;
        QTest::newRow("Ctrl++ twice, Ctrl+0")
            << QKeySequence(Qt::CTRL | Qt::Key_Plus, Qt::CTRL | Qt::Key_Plus, Qt::CTRL | Qt::Key_0) << 97 << 1
            << 0 << 1;
    }
    void shortcutsActOnTheWindow() {
        QFETCH(QKeySequence, keys);
        QFETCH(int, shown);
        QFETCH(int, editLayer);
        QFETCH(int, gridMode);
        QFETCH(int, zoom);
        for (int i = 0; i < keys.count(); ++i)
            QTest::keySequence(&w(), QKeySequence(keys[i]));
        QCOMPARE(f->room(), shown);
        QCOMPARE(w().roomNumberBox->text(), QString::number(shown));
        QCOMPARE(f->shown().Options().editLayer, editLayer);
        QCOMPARE(w().editBG2Button->isChecked(), editLayer == 2);
        QCOMPARE(NumberOf(f->shown().Options().grid), gridMode);
        QCOMPARE(w().noGridButton->isChecked(), gridMode == NumberOf(GridMode::None));
        QCOMPARE(w().roomView->bitmap(), RoomViewOf(f->shown()));
        QCOMPARE(w().zoom(), zoom);
    }

    void fileShortcuts() {
        QTest::keySequence(&w(), QKeySequence(Qt::CTRL | Qt::Key_O));
        QCOMPARE(f->prompter->fileDialogs, 1);
        room().click(Qt::LeftButton, {1, 1});
        QTest::keySequence(&w(), QKeySequence(Qt::CTRL | Qt::Key_S));
        QVERIFY(!f->shown().Document().HasUnwrittenChanges());
        QVERIFY(ReadFile(f->path) != f->contentBytes);
        QTest::keySequence(&w(), QKeySequence(Qt::CTRL | Qt::Key_Q));
        QVERIFY(!w().isVisible());
    }

    void goToRoomAsksForANumberAndKeepsTheEdits_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("shown");
        QTest::newRow("0") << "0" << 0;
        QTest::newRow("142") << "142" << 142;
        QTest::newRow("143: no such room") << "143" << 97;
        QTest::newRow("text") << "x" << 97;
    }
    void goToRoomAsksForANumberAndKeepsTheEdits() {
        QFETCH(QString, typed);
        QFETCH(int, shown);
        room().click(Qt::LeftButton, {1, 1});
        AnswerRoomDialog(typed);
        QTest::keySequence(&w(), QKeySequence(Qt::CTRL | Qt::Key_G));
        QCOMPARE(f->room(), shown);
        QCOMPARE(w().roomNumberBox->text(), QString::number(shown));
        QVERIFY(f->prompter->questions.isEmpty());
        QCOMPARE(f->shown().Document().RoomsWithEdits(), std::vector<int32_t>{97});
    }

    void digitsTypedIntoTheBlocksetBoxAreText() {
        w().entranceBlocksetBox->setFocus();
        w().entranceBlocksetBox->selectAll();
        QTest::keyClicks(w().entranceBlocksetBox, QStringLiteral("2"));
        QCOMPARE(w().entranceBlocksetBox->text(), QStringLiteral("2"));
        QTest::keyClicks(w().entranceBlocksetBox, QStringLiteral("1"));
        QCOMPARE(w().entranceBlocksetBox->text(), QStringLiteral("21"));
        QCOMPARE(f->shown().Options().editLayer, 1);
        QCOMPARE(f->shown().EntranceBlockset(), 21);
        w().stepUpButton->setFocus(); // anywhere but a line edit the digits choose the edit layer
        QTest::keyClick(w().stepUpButton, Qt::Key_2);
        QCOMPARE(f->shown().Options().editLayer, 2);
        QCOMPARE(w().entranceBlocksetBox->text(), QStringLiteral("21"));
    }
};

QTEST_MAIN(tst_MainWindowView)
#include "tst_MainWindowView.moc"
