// The main window's view and keyboard: zoom 1x-4x with painting and picking at the same bitmap pixels,
// Ctrl + wheel, the panels around the room view that grows with the window, the status bar over both
// views, the title with file, room and unsaved mark, and the keyboard shortcuts.
#include "render/RoomView.h"
#include "render/TilePicker.h"
#include "session/FreeBlocks.h"
#include "ui/ViewMouse.h"
#include "ui/WindowFixture.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QUndoStack>
#include <QWheelEvent>

using namespace korvu;
using namespace korvu::test;

// Drives a shown main window with simulated mouse, wheel and key input, then compares its widgets
// with the session behind them. Each test function and each data row gets its own window from
// init(), and cleanup() destroys it, so no test relies on another's edits. The helpers address the
// views in bitmap pixels, which lets the same coordinates serve at any zoom. The expected figures
// rest on the starting state: room 97 on show, 1x zoom, BG1 as edit layer, no grid. Two tests also
// build a second MainWindow to see which choices are carried over to it.
Q_DECLARE_METATYPE(Prompter::Answer)

class tst_MainWindowView : public QObject {
    Q_OBJECT

    std::unique_ptr<WindowFixture> f;

    // Looked up through the fixture on each call, so it is valid only between init() and
    // cleanup().
    MainWindow& w() { return *f->window; }
    ViewMouse room() { return {&w(), f->roomView()}; }
    ViewMouse picker() { return {&w(), f->tilePicker()}; }
    // Where `widget` stands in the window's central widget.
    QRect placeInClient(QWidget* widget) {
        // mapTo() needs the central widget to be an ancestor of `widget`; it adds up the offsets
        // of all parents in between. QRect::right() and bottom() name the last pixel inside, so a
        // strict < between two of these rectangles means they do not overlap.
        return {widget->mapTo(w().centralWidget(), QPoint(0, 0)), widget->size()};
    }
    // Sends a wheel event at a bitmap pixel of the view; positive notches zoom in when Ctrl is
    // among the modifiers.
    void wheel(ImageView* view, QPoint pixel, int notches, Qt::KeyboardModifiers modifiers) {
        // The position is scaled with the zoom before the event: bitmap pixel (300, 200) is widget
        // point (300, 200) at 1x and (900, 600) at 3x.
        const QPointF at = QPointF(pixel) * view->zoom();
        // Qt counts wheel turns in eighths of a degree, and 120 of them make one usual notch, so 2
        // notches arrive as 240 in a single event.
        QWheelEvent event(at, view->mapToGlobal(at), QPoint(), QPoint(0, notches * 120), Qt::NoButton,
                          modifiers, Qt::NoScrollPhase, false);
        // sendEvent() delivers at once, so the caller can compare the zoom on the next line
        // without waiting.
        QApplication::sendEvent(view, &event);
    }

private slots:
    void init() {
        f = std::make_unique<WindowFixture>();
        // Qt Test does not run the test function when a check in init() fails, so the tests can
        // take an open file and a visible window for granted.
        QVERIFY(f->openAndShow(true));
    }
    void cleanup() { f.reset(); }

    // Size, place, zoom and grid outlast the window: a window made afterwards (the next run) starts with
    // them, and opening a file keeps the grid. The fixture's settings live in a folder of the tests' own.
    void windowRemembersItsSizePlaceZoomAndGrid() {
        w().setGeometry(QRect(QPoint(30, 40), QSize(700, 500)));
        // Read back instead of reusing the requested rectangle: the layout's minimum size or the
        // platform may have adjusted it, and the next window has to match what was really in
        // effect.
        const QRect placed = w().geometry();
        w().setZoom(3);
        QTest::mouseClick(f->control<QRadioButton>("grid32Button"), Qt::LeftButton);
        // close() returns false when the window refuses to close. Nothing has been edited here, so
        // it is expected to go through.
        QVERIFY(w().close());

        // Built while the first window object still exists, though closed. The fixture's control()
        // looks in its own window, so the checks below use the free Control() with `next`.
        MainWindow next(std::make_unique<RecordingPrompter>());
        QCOMPARE(next.geometry(), placed);
        QCOMPARE(next.zoom(), 3);
        // Place and zoom are compared before a file is open; the grid is compared afterwards,
        // because opening a file must not reset it.
        QVERIFY(next.OpenFile(f->path));
        QCOMPARE(next.Shown().Options().grid, GridMode::Cells32);
        QVERIFY(Control<QRadioButton>(next, "grid32Button")->isChecked());
        QCOMPARE(Control<ImageView>(next, "roomView")->zoom(), 3);
    }

    void zoomKeepsPaintingAndPickingOnTheSamePixels_data() {
        QTest::addColumn<int>("zoom");
        for (int zoom = 1; zoom <= 4; ++zoom)
            QTest::addRow("%dx", zoom) << zoom;
    }
    void zoomKeepsPaintingAndPickingOnTheSamePixels() {
        QFETCH(int, zoom);
        // The window starts at 1x, so zoom - 1 steps lead to the wanted one: none for the 1x row,
        // three for 4x.
        for (int i = 1; i < zoom; ++i)
            f->action("zoomInAction")->trigger();
        QCOMPARE(w().zoom(), zoom);
        QCOMPARE(f->roomView()->size(), QSize(512, 512) * zoom);
        QCOMPARE(f->tilePicker()->size(), QSize(224, 608)); // the picker has a zoom of its own
        // Zooming in ends at 4x and zooming out at 1x, and the actions are disabled there. At 2x
        // and 3x both are enabled.
        QCOMPARE(f->action("zoomInAction")->isEnabled(), zoom < 4);
        QCOMPARE(f->action("zoomOutAction")->isEnabled(), zoom > 1);
        QCOMPARE(f->control<QLabel>("zoomStatus")->text(), QString::number(zoom * 100) + '%');

        // Picker place (3, 2) of page 1, then the quadrant at room pixel (48, 20): cell 1, quadrant 3.
        picker().click(Qt::LeftButton, {3 * 16 + 15, 2 * 16});
        // The picker has 14 tiles of 16 pixels in a row (224 / 16). The click at (63, 32) is in
        // column 3 of row 2, which gives tile 31.
        QCOMPARE(f->shown().Picker().selectedTile, 2 * 14 + 3);
        room().click(Qt::LeftButton, {48, 20});
        // Cells are 32 pixels wide: x 48 is 16 pixels into cell 1 and so in its right half, and y
        // 20 is in the lower half, hence quadrant 3. Quadrants count 0 and 1 above, 2 and 3 below.
        QCOMPARE(f->shown().TileAt({1, 1, 3}), 31);
        // The neighbour on the left must still hold its stored tile. ExpandLayout() counts layers
        // from 0 and TileAt() from 1, so [0] and 1 both mean BG1.
        QCOMPARE(f->shown().TileAt({1, 1, 2}), f->shown().Data().ExpandLayout(97)[0][1][2]);
        // The pixels next to the quadrant's edge, (47, 20) and (48, 31), are in quadrants 2 and 3.
        room().click(Qt::RightButton, {47, 20});
        // A right click picks up the tile under the pointer. Pixel 47 is the last column of
        // quadrant 2, so a rounding error of one pixel would pick the freshly painted 31 instead.
        QVERIFY(f->shown().Picker().selectedTile != 31);
        // Row 31 is the last one of cell 1, so this tests the lower edge of the painted quadrant,
        // and the pick brings 31 back.
        room().click(Qt::RightButton, {48, 31});
        QCOMPARE(f->shown().Picker().selectedTile, 31);

        f->action("actualSizeAction")->trigger();
        QCOMPARE(f->roomView()->size(), QSize(512, 512));
    }

    void zoomedViewShowsSharpPixels() {
        f->action("zoomInAction")->trigger();
        f->action("zoomInAction")->trigger();
        f->action("zoomInAction")->trigger();
        // Three steps make 4x, so these 64 x 64 widget pixels show the top left 16 x 16 bitmap
        // pixels.
        const QImage shown = f->roomView()->grab(QRect(0, 0, 64, 64)).toImage();
        const QImage bitmap = f->roomView()->bitmap();
        // Widget pixels 4 to 7 must all equal bitmap pixel 1, and so on in both directions; a
        // smoothing scaler would blend colours at the borders and fail. The mask drops the alpha
        // byte, which may differ between a grabbed image and the bitmap.
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                QCOMPARE(shown.pixel(x, y) & 0xFFFFFF, bitmap.pixel(x / 4, y / 4) & 0xFFFFFF);
    }

    void ctrlWheelZoomsAroundThePointer() {
        // Without Ctrl the wheel must leave the zoom alone.
        wheel(f->roomView(), {300, 200}, 1, Qt::NoModifier);
        QCOMPARE(w().zoom(), 1);
        // Each notch is one zoom step, so two notches in one event go from 1x to 3x.
        wheel(f->roomView(), {300, 200}, 2, Qt::ControlModifier);
        QCOMPARE(w().zoom(), 3);
        // The bitmap pixel under the pointer stays where it was in the visible part of the view.
        const QPoint scrolled(f->control<QScrollArea>("roomViewScroll")->horizontalScrollBar()->value(),
                              f->control<QScrollArea>("roomViewScroll")->verticalScrollBar()->value());
        // At 3x the pixel is at (900, 600) in the view. It stays under the pointer at (300, 200)
        // only if the scroll bars have moved to (600, 400); at 1x the whole view was visible and
        // nothing was scrolled.
        QCOMPARE(QPoint(300, 200) * 3 - scrolled, QPoint(300, 200));
        // Over the picker the wheel zooms the picker only, 1x or 2x.
        wheel(f->tilePicker(), {10, 10}, 3, Qt::ControlModifier);
        // Three notches would pass the picker's upper limit, so the zoom stops at 2x; the -5 turns
        // below stop at 1x in the same way.
        QCOMPARE(w().pickerZoom(), 2);
        QCOMPARE(w().zoom(), 3);
        wheel(f->tilePicker(), {10, 10}, -5, Qt::ControlModifier);
        QCOMPARE(w().pickerZoom(), 1);
        wheel(f->roomView(), {10, 10}, -5, Qt::ControlModifier);
        QCOMPARE(w().zoom(), 1);
    }

    // The room panel stands left of the room view, the header panel over it and the picker panel right
    // of it, its paging row over the picker. At the window's first size both views show whole at 1x; what
    // the window grows by goes to the room view, and the picker grows down with it.
    void panelsStandAroundTheRoomViewThatTakesTheWindowsGrowth() {
        auto* roomScroll = f->control<QScrollArea>("roomViewScroll");
        auto* pickerScroll = f->control<QScrollArea>("tilePickerScroll");
        const QRect roomArea = placeInClient(roomScroll);
        QVERIFY(placeInClient(f->control<QWidget>("roomPanel")).right() < roomArea.left());
        QVERIFY(placeInClient(f->control<QWidget>("headerPanel")).bottom() < roomArea.top());
        QVERIFY(roomArea.right() < placeInClient(pickerScroll).left());
        for (const char* paging :
             {"previousPageButton", "pageNumberLabel", "pageTilesLabel", "nextPageButton"})
            QVERIFY2(placeInClient(f->control<QWidget>(paging)).bottom() < placeInClient(pickerScroll).top(),
                     paging);
        QVERIFY(roomScroll->width() >= 512 && roomScroll->height() >= 512);
        QVERIFY(pickerScroll->width() >= 224 && pickerScroll->height() >= 608);
        // The sizes above include the scroll areas' frames, so hidden scroll bars are the real
        // proof that both views fit whole.
        for (QScrollArea* scroll : {roomScroll, pickerScroll}) {
            QVERIFY(!scroll->horizontalScrollBar()->isVisible());
            QVERIFY(!scroll->verticalScrollBar()->isVisible());
        }

        const QSize roomBefore = roomScroll->size();
        const QSize pickerBefore = pickerScroll->size();
        const QSize clientBefore = w().centralWidget()->size();
        w().resize(w().size() + QSize(300, 100));
        // The platform may deliver the resize of a shown window later, so this waits for the new
        // size before the panels are compared.
        QTRY_COMPARE(w().centralWidget()->size(), clientBefore + QSize(300, 100));
        // The room view takes all of the 300 x 100 growth; the picker keeps its width and gains
        // only the height.
        QCOMPARE(roomScroll->size(), roomBefore + QSize(300, 100));
        QCOMPARE(pickerScroll->size(), pickerBefore + QSize(0, 100));
        QVERIFY(placeInClient(roomScroll).right() < placeInClient(pickerScroll).left());

        // Zoomed, the views scroll.
        f->action("zoomInAction")->trigger();
        f->action("pickerZoom2xAction")->trigger();
        // At 2x the views are 1024 and 1216 pixels tall. The bars appear once the layout has been
        // processed, hence the waiting checks.
        QTRY_VERIFY(f->control<QScrollArea>("roomViewScroll")->verticalScrollBar()->isVisible());
        QTRY_VERIFY(f->control<QScrollArea>("tilePickerScroll")->verticalScrollBar()->isVisible());
    }

    // View > Hexadecimal: the Room box, the header boxes, the status bar and the pending rooms show "$61";
    // every box reads decimal, $hex and 0xhex either way; the choice is there for the next window.
    void hexadecimalShowsAndReadsDollarNumbers() {
        auto* roomBox = f->control<QSpinBox>("roomNumberBox");
        auto* palette = f->control<QLineEdit>("paletteBox");
        QCOMPARE(roomBox->text(), QStringLiteral("97"));
        QVERIFY(!f->action("hexadecimalAction")->isChecked());
        QVERIFY(f->control<QMenu>("viewMenu")->actions().contains(f->action("hexadecimalAction")));
        f->action("hexadecimalAction")->trigger();
        // 97 is 6 * 16 + 1, so $61. Numbers below 16 are padded to two digits, as in $06, while
        // larger ones take as many as they need, as in $188.
        QCOMPARE(roomBox->text(), QStringLiteral("$61"));
        QCOMPARE(palette->text(), QStringLiteral("$06")); // room 97's palette: 97 mod 7
        QCOMPARE(f->control<QLineEdit>("headerByte9Box")->text(), QStringLiteral("$6A"));
        QCOMPARE(f->control<QLabel>("brushStatus")->text(), QStringLiteral("Brush: tile $00"));
        auto* entrance = f->control<QLineEdit>("entranceBlocksetBox");
        QCOMPARE(entrance->text(), QStringLiteral("$0F"));
        entrance->setText(QStringLiteral("$")); // on its way to a number: kept
        QCOMPARE(entrance->text(), QStringLiteral("$"));
        entrance->setText(QStringLiteral("$1E"));
        // The value is taken as soon as the text changes, with no Return needed.
        QCOMPARE(f->shown().EntranceBlockset(), 30);
        entrance->setText(QStringLiteral("$40")); // past the last blockset
        // $40 is 64; the box corrects its own text to the last blockset, 31, and the session
        // follows.
        QCOMPARE(entrance->text(), QStringLiteral("$1F"));
        QCOMPARE(f->shown().EntranceBlockset(), 31);
        // Pixel (64, 36) is in column 2 of cell row 1. With 16 cells in a row that is cell 18, or
        // $12, and its top left quadrant.
        room().move({64, 36});
        QCOMPARE(f->control<QLabel>("pointStatus")->text(),
                 QStringLiteral("Pixel $40, $24   Cell $12, quadrant $00   16x16 BG1 $188, BG2 $4A4   32x32 "
                                "BG1 $62, BG2 $129"));
        // Typed in any form.
        for (const auto& [typed, room] : {std::pair{QStringLiteral("0x62"), 98},
                                          {QStringLiteral("$10"), 16},
                                          {QStringLiteral("97"), 97}}) {
            // Selecting everything first makes the typed text replace the old number, and Return
            // commits it. Inside this loop `room` is the expected number and hides the helper of
            // that name. A plain 97 is read as decimal even though the box displays hexadecimal,
            // and coming last it returns the window to room 97.
            roomBox->setFocus();
            roomBox->selectAll();
            QTest::keyClicks(roomBox, typed);
            QTest::keyClick(roomBox, Qt::Key_Return);
            QCOMPARE(f->room(), room);
        }
        QCOMPARE(roomBox->text(), QStringLiteral("$61"));
        // One prepared answer for each of the two palette changes in the loop below.
        f->prompter->changeSharedAnswers = {Prompter::SharedAnswer::Change, Prompter::SharedAnswer::Change};
        for (const auto& [typed, value] : {std::pair{QStringLiteral("$03"), 3}, {QStringLiteral("4"), 4}}) {
            palette->setFocus();
            palette->selectAll();
            QTest::keyClicks(palette, typed);
            QTest::keyClick(palette, Qt::Key_Return);
            QCOMPARE(int(f->shown().Room().record.GetPalette()), value);
        }
        QCOMPARE(palette->text(), QStringLiteral("$04"));
        // Two changes to the same room list it once, in hexadecimal like the boxes.
        QCOMPARE(f->control<QLabel>("pendingRoomsLabel")->text(), QStringLiteral("Edited: $61"));

        // The first window is still open here, so the choice must be available to a new window
        // without the old one being closed.
        MainWindow next(std::make_unique<RecordingPrompter>());
        QVERIFY(Control<QAction>(next, "hexadecimalAction")->isChecked());
        QVERIFY(next.OpenFile(f->path));
        QCOMPARE(Control<QSpinBox>(next, "roomNumberBox")->text(), QStringLiteral("$61"));
        // Switching back rewrites the boxes at once, and decimal numbers have no padding: 4, not
        // 04.
        f->action("hexadecimalAction")->trigger();
        QCOMPARE(roomBox->text(), QStringLiteral("97"));
        QCOMPARE(palette->text(), QStringLiteral("4"));
    }

    void statusBarTellsWhatIsUnderThePointer() {
        room().move({48, 20});
        // The stored layout names definition 98 for every cell of room 97 (tiles 392-395) on BG1, and
        // 297 (tiles 1188-1191) on BG2.
        QCOMPARE(f->control<QLabel>("pointStatus")->text(),
                 QStringLiteral(
                     "Pixel 48, 20   Cell 1, quadrant 3   16x16 BG1 395, BG2 1191   32x32 BG1 98, BG2 297"));
        f->shown().SelectTile(7);
        // Painting changes the 16x16 tile under the pointer, but the 32x32 number still names the
        // stored definition, now marked as edited. BG2 keeps both of its numbers.
        room().click(Qt::LeftButton, {48, 20});
        room().move({49, 21});
        QCOMPARE(f->control<QLabel>("pointStatus")->text(),
                 QStringLiteral("Pixel 49, 21   Cell 1, quadrant 3   16x16 BG1 7, "
                                "BG2 1191   32x32 BG1 98 (edited), BG2 297"));

        picker().move({16 * 2 + 1, 16 * 3});
        // Column 2 of row 3: 3 * 14 + 2 = 44.
        QCOMPARE(f->control<QLabel>("pointStatus")->text(), QStringLiteral("16x16 tile 44"));
        // Going back from page 1 wraps round to the last page. A page holds 14 * 38 = 532 tiles,
        // so page 3 starts at 1064.
        QTest::mouseClick(f->control<QPushButton>("previousPageButton"),
                          Qt::LeftButton); // page 3: tiles 1064-1310
        // The last pixel of the page is column 13 of row 37, place 531, and 1064 + 531 = 1595. The
        // table ends at 1310, so the status bar has to say that there is no such tile.
        picker().move({223, 607});
        QCOMPARE(f->control<QLabel>("pointStatus")->text(),
                 QStringLiteral("No 16x16 tile 1595 in the table"));
        // Leaving the view must clear the text, or it would go on describing a place the pointer
        // has left.
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(f->tilePicker(), &leave);
        QVERIFY(f->control<QLabel>("pointStatus")->text().isEmpty());
    }

    void statusBarForecastsFreeDefinitionsAndShowsTheBrush() {
        // Taken from the session's own forecast, so the test does not depend on how many
        // definitions the file has free.
        const int32_t freeNow = ForecastFreeBlocks(f->shown().Data(), f->shown().Room().layout).now;
        QCOMPARE(f->control<QLabel>("freeBlocksStatus")->text(),
                 QStringLiteral("Free 32x32: %1").arg(freeNow));
        QCOMPARE(f->control<QLabel>("brushStatus")->text(), QStringLiteral("Brush: tile 0"));
        picker().click(Qt::LeftButton, {16 * 5, 0});
        QCOMPARE(f->control<QLabel>("brushStatus")->text(), QStringLiteral("Brush: tile 5"));
        // All cells of room 97 start with the same four tiles. Tile 5 in quadrant 0 of cells 0 and
        // 1 therefore makes one shared new definition, and quadrant 2 of cell 2 makes a second:
        // two fewer after a save.
        room().click(Qt::LeftButton, {1, 1});   // cell 0: a new combination
        room().click(Qt::LeftButton, {33, 1});  // cell 1: the same one
        room().click(Qt::LeftButton, {65, 17}); // cell 2: another
        QCOMPARE(f->control<QLabel>("freeBlocksStatus")->text(),
                 QStringLiteral("Free 32x32: %1 (%2 after Save)").arg(freeNow).arg(freeNow - 2));
        f->action("saveRoomAction")->trigger();
        // After the save the forecast has become the present number, so the part in brackets
        // disappears.
        QCOMPARE(f->control<QLabel>("freeBlocksStatus")->text(),
                 QStringLiteral("Free 32x32: %1").arg(freeNow - 2));
    }

    void titleShowsFileRoomAndUnsavedMark() {
        // windowTitle() returns the text with its [*] placeholder, whether or not Qt displays the
        // mark there, so the mark itself is checked through isWindowModified().
        QCOMPARE(w().windowTitle(), QStringLiteral("rom.sfc[*] - room 97 - KORVU"));
        QVERIFY(!w().isWindowModified());
        room().click(Qt::LeftButton, {1, 1});
        QVERIFY(w().isWindowModified());
        QCOMPARE(w().windowTitle(), QStringLiteral("rom.sfc[*] - room 97 - 1 room edited - KORVU"));
        // Stepping to another room keeps the edits of room 97 pending, so the count and the mark
        // stay.
        QTest::mouseClick(f->control<QPushButton>("stepRightButton"), Qt::LeftButton);
        QCOMPARE(w().windowTitle(), QStringLiteral("rom.sfc[*] - room 98 - 1 room edited - KORVU"));
        QVERIFY(w().isWindowModified());
        QCOMPARE(w().findChild<QLabel*>(QStringLiteral("pendingRoomsLabel"))->text(),
                 QStringLiteral("Edited: 97"));
        room().click(Qt::LeftButton, {1, 1});
        QCOMPARE(w().windowTitle(), QStringLiteral("rom.sfc[*] - room 98 - 2 rooms edited - KORVU"));
        QVERIFY(f->control<QSpinBox>("roomNumberBox")
                    ->toolTip()
                    .contains(QStringLiteral("Rooms with unsaved edits: 97, 98")));
        // One save takes in the edits of both rooms, not only those of the room on show.
        f->action("saveRoomAction")->trigger();
        QCOMPARE(w().windowTitle(), QStringLiteral("rom.sfc[*] - room 98 - KORVU"));
        QVERIFY(!w().isWindowModified());
    }

    void shortcutsActOnTheWindow_data() {
        // The keys to press, then the state expected after them: room, edit layer, grid number and
        // zoom. A row changes only what its keys act on and repeats the starting values 97, 1, 0
        // and 1 for the rest.
        QTest::addColumn<QKeySequence>("keys");
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("editLayer");
        QTest::addColumn<int>("gridMode");
        QTest::addColumn<int>("zoom");
        QTest::newRow("Alt+Right") << QKeySequence(Qt::ALT | Qt::Key_Right) << 98 << 1 << 0 << 1;
        QTest::newRow("Alt+Left") << QKeySequence(Qt::ALT | Qt::Key_Left) << 96 << 1 << 0 << 1;
        // Rooms are arranged 16 to a row, so up and down move by 16: 97 - 16 = 81 and 97 + 16 =
        // 113.
        QTest::newRow("Alt+Up") << QKeySequence(Qt::ALT | Qt::Key_Up) << 81 << 1 << 0 << 1;
        QTest::newRow("Alt+Down") << QKeySequence(Qt::ALT | Qt::Key_Down) << 113 << 1 << 0 << 1;
        QTest::newRow("2") << QKeySequence(Qt::Key_2) << 97 << 2 << 0 << 1;
        QTest::newRow("2 then 1") << QKeySequence(Qt::Key_2, Qt::Key_1) << 97 << 1 << 0 << 1;
        // The grid key goes round in the order 0, 2, 1, 0, as this row and the next two show with
        // one, two and three presses.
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
        // A QKeySequence holds up to four keys and serves here as a plain list. Each key is sent
        // as a sequence of its own, so "2 then 1" triggers two shortcuts, not one chord.
        for (int i = 0; i < keys.count(); ++i)
            QTest::keySequence(&w(), QKeySequence(keys[i]));
        QCOMPARE(f->room(), shown);
        QCOMPARE(f->control<QSpinBox>("roomNumberBox")->text(), QString::number(shown));
        QCOMPARE(f->shown().Options().editLayer, editLayer);
        // The buttons must follow the shortcuts too, otherwise the panel would contradict the
        // session.
        QCOMPARE(f->control<QRadioButton>("editBG2Button")->isChecked(), editLayer == 2);
        QCOMPARE(NumberOf(f->shown().Options().grid), gridMode);
        QCOMPARE(f->control<QRadioButton>("noGridButton")->isChecked(), gridMode == NumberOf(GridMode::None));
        // The view's bitmap is unscaled, so this comparison holds for the zoom rows as well.
        QCOMPARE(f->roomView()->bitmap(), RoomViewOf(f->shown()));
        QCOMPARE(w().zoom(), zoom);
    }

    void fileShortcuts() {
        QTest::keySequence(&w(), QKeySequence(Qt::CTRL | Qt::Key_O));
        // No path was queued for the dialog, so the count of dialogs is what shows that the key
        // worked.
        QCOMPARE(f->prompter->fileDialogs, 1);
        room().click(Qt::LeftButton, {1, 1});
        QTest::keySequence(&w(), QKeySequence(Qt::CTRL | Qt::Key_S));
        QVERIFY(!f->shown().Document().HasUnwrittenChanges());
        // Comparing the bytes on disk shows that the save reached the file and did not merely
        // clear the session's state.
        QVERIFY(ReadFile(f->path) != f->contentBytes);
        // Quitting comes after the save, when no unwritten changes are left to ask about.
        QTest::keySequence(&w(), QKeySequence(Qt::CTRL | Qt::Key_Q));
        QVERIFY(!w().isVisible());
    }

    void goToRoomAsksForANumberAndKeepsTheEdits_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("shown");
        // The valid rooms run from 0 to 142. The rows take both ends, the first number past them
        // and a text that is no number; the last two must leave room 97 on show.
        QTest::newRow("0") << "0" << 0;
        QTest::newRow("142") << "142" << 142;
        QTest::newRow("143: no such room") << "143" << 97;
        QTest::newRow("text") << "x" << 97;
    }
    void goToRoomAsksForANumberAndKeepsTheEdits() {
        QFETCH(QString, typed);
        QFETCH(int, shown);
        room().click(Qt::LeftButton, {1, 1});
        // The answer has to be prepared before the key press, because the room is compared
        // directly after it.
        AnswerRoomDialog(typed);
        QTest::keySequence(&w(), QKeySequence(Qt::CTRL | Qt::Key_G));
        QCOMPARE(f->room(), shown);
        QCOMPARE(f->control<QSpinBox>("roomNumberBox")->text(), QString::number(shown));
        // Leaving a room with edits asks nothing, since they are kept and room 97 stays listed
        // whichever room is shown.
        QVERIFY(f->prompter->questions.isEmpty());
        QCOMPARE(f->shown().Document().RoomsWithEdits(), std::vector<int32_t>{97});
    }

    void digitsTypedIntoTheBlocksetBoxAreText() {
        f->control<QLineEdit>("entranceBlocksetBox")->setFocus();
        f->control<QLineEdit>("entranceBlocksetBox")->selectAll();
        // 2 and 1 are also the shortcuts for the edit layers, so with the focus in a line edit
        // they must arrive as text. The first digit replaces the selection and the second is added
        // to it, giving 21.
        QTest::keyClicks(f->control<QLineEdit>("entranceBlocksetBox"), QStringLiteral("2"));
        QCOMPARE(f->control<QLineEdit>("entranceBlocksetBox")->text(), QStringLiteral("2"));
        QTest::keyClicks(f->control<QLineEdit>("entranceBlocksetBox"), QStringLiteral("1"));
        QCOMPARE(f->control<QLineEdit>("entranceBlocksetBox")->text(), QStringLiteral("21"));
        QCOMPARE(f->shown().Options().editLayer, 1);
        QCOMPARE(f->shown().EntranceBlockset(), 21);
        f->control<QPushButton>("stepUpButton")
            ->setFocus(); // anywhere but a line edit the digits choose the edit layer
        // The same key on a button does switch the layer, and the box keeps its 21.
        QTest::keyClick(f->control<QPushButton>("stepUpButton"), Qt::Key_2);
        QCOMPARE(f->shown().Options().editLayer, 2);
        QCOMPARE(f->control<QLineEdit>("entranceBlocksetBox")->text(), QStringLiteral("21"));
    }
};

// Supplies main() with a QApplication, which widgets need. The .moc include after it is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(tst_MainWindowView)
#include "tst_MainWindowView.moc"
