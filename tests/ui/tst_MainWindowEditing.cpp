// Mouse editing in the main window: painting with left press and drag (also drags that leave the view,
// through Qt's implicit grab), the right-button pick, picker selection and paging, and the edit layer,
// grid and show controls reaching both views.
#include "render/RoomView.h"
#include "render/TileDraw.h"
#include "render/TilePicker.h"
#include "session/FreeBlocks.h"
#include "ui/StatusTexts.h"
#include "ui/WindowFixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QWindow>

#include <set>
#include <tuple>

using namespace korvu;
using namespace korvu::test;

namespace {

using Ref = std::tuple<int, int, int>; // layer (1, 2), cell, quadrant

// The quadrants where the work layout differs from the stored layout of the room on show.
std::set<Ref> ChangedQuadrants(const DocumentView& shown) {
    // Expands the layout afresh from the room data on each call, so the baseline is what the data
    // stores for the room on show, not the state at the start of the test. A quadrant painted with
    // the tile it already stores therefore does not count as changed.
    const WorkLayout stored = shown.Data().ExpandLayout(shown.RoomNumber());
    std::set<Ref> changed;
    // The layout arrays count layers from 0, while a Ref, like QuadrantRef, counts them from 1. A
    // difference in layout[1] is reported as layer 2, hence the + 1 on insertion.
    for (int layer = 0; layer < 2; ++layer)
        for (int cell = 0; cell < kRoomCells; ++cell)
            for (int q = 0; q < 4; ++q)
                if (shown.Room().layout[size_t(layer)][size_t(cell)][size_t(q)] !=
                    stored[size_t(layer)][size_t(cell)][size_t(q)])
                    changed.insert({layer + 1, cell, q});
    return changed;
}

} // namespace

// The tests drive real widgets, then compare three things: the session behind f->shown(), the
// bitmaps the two views hold, and the labels. Gestures with a drag go through press, move and
// release below; plain clicks are mostly sent straight to the widget.
class tst_MainWindowEditing : public QObject {
    Q_OBJECT

    std::unique_ptr<WindowFixture> f;

    MainWindow& w() { return *f->window; }
    const PickerChoice& picker() { return f->shown().Picker(); }
    const ViewOptions& view() { return f->shown().Options(); }
    // Layer is 1 or 2, cell runs 0 to 255 row by row in a room of 16 by 16 cells, and quadrant is
    // 0 to 3: top-left, top-right, bottom-left, bottom-right.
    int tileAt(int layer, int cell, int quadrant) { return f->shown().TileAt({layer, cell, quadrant}); }
    // Both expected pictures are rendered anew from the session, so a view that missed a repaint
    // fails here even when the session itself is right. A failing QCOMPARE returns from this
    // helper only; the calling test is marked failed but runs on.
    void verifyViewsShowSession() {
        QCOMPARE(f->roomView()->bitmap(), RoomViewOf(f->shown()));
        QCOMPARE(f->tilePicker()->bitmap(), PickerOf(f->shown()));
    }
    // Mouse events as the platform delivers them to the window, so that Qt routes them (and its implicit
    // grab applies) as for a real mouse. Positions are in roomView's pixels.
    QPoint inWindow(QPoint viewPixel) { return f->roomView()->mapTo(&w(), viewPixel); }
    // The event goes to the native window, which exists only once the window has been shown, so
    // init must have succeeded. Pair each press with a release: the held button is state that
    // outlives the call.
    void press(Qt::MouseButton button, QPoint at) {
        QTest::mousePress(w().windowHandle(), button, {}, inWindow(at));
    }
    // No button is passed. QtTest reports the button of the last press as still held until its
    // release, which is what turns a move into a drag.
    void move(QPoint to) { QTest::mouseMove(w().windowHandle(), inWindow(to)); }
    void release(Qt::MouseButton button, QPoint at) {
        QTest::mouseRelease(w().windowHandle(), button, {}, inWindow(at));
    }
    // Works for tiles 0 to 531 while the picker is on page 1, so call it before turning pages.
    // Places are 16 pixels wide, 14 to a row: tile 20 is column 6, row 1, clicked at (99, 19). The
    // 3 pixels keep the click inside the place.
    void selectTile(int tile) { // through the picker, on page 1
        QTest::mouseClick(f->tilePicker(), Qt::LeftButton, {},
                          QPoint((tile % 14) * 16 + 3, (tile / 14) * 16 + 3));
        QCOMPARE(picker().selectedTile, tile);
    }

private slots:
    // Qt Test runs this before each test function and again for each data row, so no row sees the
    // paint, page or options of another. If the check fails, the test body is skipped.
    void init() {
        f = std::make_unique<WindowFixture>();
        QVERIFY(f->openAndShow());
    }
    void cleanup() { f.reset(); }

    // Cells are 32 pixels wide and quadrants 16. For (48, 20) the cell is column 1, row 0, so 1;
    // the remainder (16, 20) lies in the right and lower half, so quadrant 3. In the last row 3 *
    // 16 + 5 gives cell 53. The two corner rows pin the ends of the range.
    void leftPressPaintsTheQuadrantUnderIt_data() {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<int>("cell");
        QTest::addColumn<int>("quadrant");
        QTest::newRow("top-left pixel") << QPoint(0, 0) << 0 << 0;
        QTest::newRow("bottom-right pixel") << QPoint(511, 511) << 255 << 3;
        QTest::newRow("48, 20") << QPoint(48, 20) << 1 << 3;
        QTest::newRow("row 3, column 5, top-right") << QPoint(5 * 32 + 20, 3 * 32 + 2) << 53 << 1;
    }
    void leftPressPaintsTheQuadrantUnderIt() {
        QFETCH(QPoint, at);
        QFETCH(int, cell);
        QFETCH(int, quadrant);
        selectTile(5);
        press(Qt::LeftButton, at);
        release(Qt::LeftButton, at);
        // Comparing the whole set proves both that the quadrant hit was painted and that no other
        // quadrant, on either layer, was touched.
        QCOMPARE(ChangedQuadrants(f->shown()), std::set<Ref>({{1, cell, quadrant}}));
        QCOMPARE(tileAt(1, cell, quadrant), 5);
        verifyViewsShowSession();
    }

    // Tile 0 is a real choice, not "nothing selected": a click before any pick must store it.
    // Pixel (40, 40) is cell 17 (column 1, row 1) with remainder (8, 8), so quadrant 0. The count
    // of 1 also needs the stored tile there to differ from 0.
    void firstPaintAfterOpenStoresTile0() {
        QCOMPARE(picker().selectedTile, 0);
        QTest::mouseClick(f->roomView(), Qt::LeftButton, {}, QPoint(40, 40));
        QCOMPARE(tileAt(1, 17, 0), 0);
        QCOMPARE(ChangedQuadrants(f->shown()).size(), size_t(1));
    }

    void dragPaintsInsideAndNothingOutside_data() {
        QTest::addColumn<QPoint>("outside");
        QTest::newRow("past the right edge") << QPoint(530, 40);
        QTest::newRow("past the bottom edge") << QPoint(40, 600);
        QTest::newRow("past the left edge") << QPoint(-20, 40);
        QTest::newRow("past the top edge") << QPoint(40, -30);
    }
    void dragPaintsInsideAndNothingOutside() {
        QFETCH(QPoint, outside);
        selectTile(7);
        press(Qt::LeftButton, {5, 40});
        move({40, 40});
        move(outside);
        // A second move wholly outside: the stroke has to keep following the pointer there, since
        // the way back in starts from this point and not from where the pointer left.
        move(outside + QPoint(3, 3));
        move({100, 40}); // back inside with the button still held
        release(Qt::LeftButton, {100, 40});
        move({200, 200}); // no button held: paints nothing
        // The stroke paints the quadrants on its path from point to point, those inside the room only.
        std::set<Ref> path;
        // The same points as the gesture above, in the same order; change both together. The final
        // move to (200, 200) is left out on purpose, so a paint made without a button shows up as
        // a difference.
        const QPoint points[] = {{5, 40}, {40, 40}, outside, outside + QPoint(3, 3), {100, 40}};
        for (size_t i = 1; i < std::size(points); ++i) {
            const QuadrantPos from = QuadrantPosOfPixel(points[i - 1].x(), points[i - 1].y());
            const QuadrantPos to = QuadrantPosOfPixel(points[i].x(), points[i].y());
            // The line is walked in quadrant positions and clipped one by one, not cut at the edge
            // first. Positions beyond the room, negative or from 32 up, have no cell, so they must
            // be dropped before RefOf.
            for (const QuadrantPos& at : QuadrantLine(from, to))
                if (at.column >= 0 && at.row >= 0 && at.column < 32 && at.row < 32) {
                    const QuadrantRef ref = RefOf(at, kLayerBG1);
                    path.insert({ref.layer, ref.cell, ref.quadrant});
                }
        }
        // Guards the expected set itself. The press at (5, 40) is quadrant column 0 and the move
        // to (40, 40) is column 2, both in row 2; column 1 between them is cell 16, quadrant 1,
        // which no mouse event hit.
        QVERIFY(path.count({1, 16, 1}) == 1); // between the press and the first move: no gap
        QCOMPARE(ChangedQuadrants(f->shown()), path);
        verifyViewsShowSession();
    }

    void otherButtonsPaintNothingOnTheRoomView() {
        selectTile(7);
        const QImage before = f->roomView()->bitmap();
        press(Qt::MiddleButton, {40, 40});
        move({80, 40});
        release(Qt::MiddleButton, {80, 40});
        press(Qt::RightButton, {40, 40});
        move({80, 40});
        release(Qt::RightButton, {80, 40});
        QVERIFY(ChangedQuadrants(f->shown()).empty());
        QCOMPARE(f->roomView()->bitmap(), before);
        // The middle button still selects in the picker.
        QTest::mouseClick(f->tilePicker(), Qt::MiddleButton, {}, QPoint(2 * 16, 0));
        QCOMPARE(picker().selectedTile, 2);
    }

    // The page column counts from 0, the label from 1. A page holds 14 * 38 = 532 tiles, so 600 /
    // 532 gives page 1, 1100 gives 2 and 1600 gives 3, a page beyond the 1311 tiles of the table.
    void rightButtonPicksFromTheEditLayerAndTurnsThePage_data() {
        QTest::addColumn<int>("layer");
        QTest::addColumn<int>("tile");
        QTest::addColumn<int>("page");
        QTest::newRow("BG1, page 2") << 1 << 600 << 1;
        QTest::newRow("BG2, page 3") << 2 << 1100 << 2;
        QTest::newRow("BG1, page 1") << 1 << 3 << 0;
        QTest::newRow("past the table: page 4") << 1 << 1600 << 3;
    }
    void rightButtonPicksFromTheEditLayerAndTurnsThePage() {
        QFETCH(int, layer);
        QFETCH(int, tile);
        QFETCH(int, page);
        const std::vector<QuadrantEdit> put = {{{layer, 2, 1}, tile}};
        // Puts the tile into the session directly, without going through the view. The view's
        // bitmap stays as it was, which lets the last check tell whether the pick caused a redraw.
        f->shown().ApplyEdits(put);
        const QImage roomBefore = f->roomView()->bitmap(); // not redrawn after ApplyEdits above
        if (layer == 2)
            QTest::mouseClick(f->control<QRadioButton>("editBG2Button"), Qt::LeftButton);
        // Cell 2 starts at x = 64, and 20 pixels further is its right half, so this hits quadrant
        // 1 of cell 2, where the edit was put.
        press(Qt::RightButton, {64 + 20, 3});
        release(Qt::RightButton, {64 + 20, 3});
        QCOMPARE(picker().selectedTile, tile);
        QCOMPARE(picker().page, page);
        QCOMPARE(f->control<QLabel>("pageNumberLabel")->text(), QString::number(page + 1));
        QCOMPARE(f->tilePicker()->bitmap(), PickerOf(f->shown()));
        QCOMPARE(f->roomView()->bitmap(), roomBefore); // the room view is not redrawn
    }

    void pickerPressSelectsAnExistingTile_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<int>("selected"); // -1: the selection stays
        QTest::newRow("page 1, last place") << 0 << QPoint(223, 607) << 531;
        QTest::newRow("page 2, last place") << 1 << QPoint(223, 607) << 1063;
        QTest::newRow("page 3, first place") << 2 << QPoint(1, 1) << 1064;
        QTest::newRow("page 3, last tile") << 2 << QPoint(8 * 16, 17 * 16) << 1310;
        QTest::newRow("page 3, past the last tile") << 2 << QPoint(9 * 16, 17 * 16) << -1;
        QTest::newRow("page 3, last place") << 2 << QPoint(223, 607) << -1;
    }
    void pickerPressSelectsAnExistingTile() {
        QFETCH(int, page);
        QFETCH(QPoint, at);
        QFETCH(int, selected);
        // The rows below rest on this count. Two full pages take tiles 0 to 1063, so page 3 starts
        // at 1064; column 8, row 17 is place 17 * 14 + 8 = 246, tile 1310, the last one. The place
        // to its right is empty.
        QCOMPARE(f->shown().Data().Tile16Count(), 1311);
        selectTile(9);
        for (int i = 0; i < page; ++i)
            QTest::mouseClick(f->control<QPushButton>("nextPageButton"), Qt::LeftButton);
        const QImage pickerBefore = f->tilePicker()->bitmap();
        QTest::mouseClick(f->tilePicker(), Qt::LeftButton, {}, at);
        // Tile 9 was selected before paging, so a press on an empty place must leave it selected
        // rather than clear it or store a number past the table.
        QCOMPARE(picker().selectedTile, selected < 0 ? 9 : selected);
        QCOMPARE(f->tilePicker()->bitmap(), PickerOf(f->shown()));
        if (selected >= 0)
            QVERIFY(f->tilePicker()->bitmap() != pickerBefore); // the frame moved onto the page
    }

    // With 1311 tiles there are three regular pages, so stepping back from the first lands on
    // index 2 and stepping forward from there returns to 0.
    void pageButtonsWrap() {
        const auto page = [this] { return f->control<QLabel>("pageNumberLabel")->text(); };
        QTest::mouseClick(f->control<QPushButton>("previousPageButton"), Qt::LeftButton);
        QCOMPARE(page(), QStringLiteral("3"));
        QCOMPARE(picker().page, 2);
        verifyViewsShowSession();
        QTest::mouseClick(f->control<QPushButton>("nextPageButton"), Qt::LeftButton);
        QCOMPARE(page(), QStringLiteral("1"));
        QCOMPARE(picker().page, 0);
        verifyViewsShowSession();

        // After a pick past the table the page box shows page 4; "->" goes back to page 1, "<-" steps down.
        const std::vector<QuadrantEdit> put = {{{1, 0, 0}, 1600}};
        f->shown().ApplyEdits(put);
        QTest::mouseClick(f->roomView(), Qt::RightButton, {}, QPoint(1, 1));
        QCOMPARE(page(), QStringLiteral("4"));
        QTest::mouseClick(f->control<QPushButton>("previousPageButton"), Qt::LeftButton);
        QCOMPARE(page(), QStringLiteral("3"));
        // The step back has left page 4, so the same pick is made again to return there; the room
        // still holds tile 1600 in that quadrant.
        QTest::mouseClick(f->roomView(), Qt::RightButton, {}, QPoint(1, 1));
        QTest::mouseClick(f->control<QPushButton>("nextPageButton"), Qt::LeftButton);
        QCOMPARE(page(), QStringLiteral("1"));
    }

    void editLayerChoosesTheLayerPainted() {
        QTest::mouseClick(f->control<QRadioButton>("editBG2Button"), Qt::LeftButton);
        QCOMPARE(view().editLayer, 2);
        QVERIFY(f->control<QRadioButton>("editBG2Button")->isChecked() &&
                !f->control<QRadioButton>("editBG1Button")->isChecked());
        selectTile(11);
        QTest::mouseClick(f->roomView(), Qt::LeftButton, {}, QPoint(33, 0));
        QCOMPARE(ChangedQuadrants(f->shown()), std::set<Ref>({{2, 1, 0}}));

        // Hiding BG2 hides the change but keeps it.
        QTest::mouseClick(f->control<QCheckBox>("showBG2Box"), Qt::LeftButton);
        QCOMPARE(view().showFlags, kShowAll & ~kShowBG2);
        // The show flags affect drawing only: the session still returns the painted tile while its
        // layer is hidden.
        QCOMPARE(tileAt(2, 1, 0), 11);
        verifyViewsShowSession();

        QTest::mouseClick(f->control<QRadioButton>("editBG1Button"), Qt::LeftButton);
        QCOMPARE(view().editLayer, 1);
        QTest::mouseClick(f->roomView(), Qt::LeftButton, {}, QPoint(33, 0));
        // The same pixel was painted with tile 11 on each layer in turn. Both entries must be
        // present, so painting BG1 may not disturb the earlier change on BG2, even while BG2 is
        // hidden.
        QCOMPARE(ChangedQuadrants(f->shown()), std::set<Ref>({{1, 1, 0}, {2, 1, 0}}));
    }

    void gridButtonsReachBothViews_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("gridMode");
        QTest::newRow("16x16") << "grid16Button" << NumberOf(GridMode::Quadrants16);
        QTest::newRow("32x32") << "grid32Button" << NumberOf(GridMode::Cells32);
    }
    // The pictures taken before the click serve twice: they must differ while a grid is on, and
    // must come back exactly when it is turned off. Without the first check a grid drawn in
    // neither view could pass.
    void gridButtonsReachBothViews() {
        QFETCH(QString, button);
        QFETCH(int, gridMode);
        const QImage roomBefore = f->roomView()->bitmap();
        const QImage pickerBefore = f->tilePicker()->bitmap();
        QTest::mouseClick(w().findChild<QRadioButton*>(button), Qt::LeftButton);
        QCOMPARE(NumberOf(view().grid), gridMode);
        verifyViewsShowSession();
        QVERIFY(f->roomView()->bitmap() != roomBefore);
        QVERIFY(f->tilePicker()->bitmap() != pickerBefore);
        QTest::mouseClick(f->control<QRadioButton>("noGridButton"), Qt::LeftButton);
        QCOMPARE(view().grid, GridMode::None);
        QCOMPARE(f->roomView()->bitmap(), roomBefore);
        QCOMPARE(f->tilePicker()->bitmap(), pickerBefore);
    }

    void showBoxesChangeOnlyTheirBit_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<uint>("bit");
        QTest::newRow("Sprites") << "showSpritesBox" << uint(kShowSprites);
        QTest::newRow("BG2") << "showBG2Box" << uint(kShowBG2);
        QTest::newRow("BG1") << "showBG1Box" << uint(kShowBG1);
        QTest::newRow("Object") << "showObjectsBox" << uint(kShowObjects);
        QTest::newRow("Doors") << "showDoorsBox" << uint(kShowDoors);
    }
    // All flags start set, so the first click clears exactly one bit and the second must restore
    // the full set. The picker's picture has to stay the same, as these flags concern the room
    // view alone.
    void showBoxesChangeOnlyTheirBit() {
        QFETCH(QString, box);
        QFETCH(uint, bit);
        QCheckBox* check = w().findChild<QCheckBox*>(box);
        const QImage pickerBefore = f->tilePicker()->bitmap();
        QTest::mouseClick(check, Qt::LeftButton);
        QCOMPARE(view().showFlags, kShowAll & ~bit);
        verifyViewsShowSession();
        QCOMPARE(f->tilePicker()->bitmap(), pickerBefore);
        QTest::mouseClick(check, Qt::LeftButton);
        QCOMPARE(view().showFlags, kShowAll);
        verifyViewsShowSession();
    }

    void steppingAwayAndBackKeepsThePaint() {
        selectTile(5);
        QTest::mouseClick(f->roomView(), Qt::LeftButton, {}, QPoint(1, 1));
        const auto painted = ChangedQuadrants(f->shown());
        QCOMPARE(painted.size(), size_t(1));
        QTest::mouseClick(f->control<QPushButton>("stepRightButton"), Qt::LeftButton);
        // The neighbouring room must show no changes, so the paint belongs to its own room and
        // does not travel with the view.
        QVERIFY(ChangedQuadrants(f->shown()).empty());
        QTest::mouseClick(f->control<QPushButton>("stepLeftButton"), Qt::LeftButton);
        QCOMPARE(f->room(), 97);
        QCOMPARE(ChangedQuadrants(f->shown()), painted);
        verifyViewsShowSession();
        QVERIFY(f->prompter->questions.isEmpty());
    }

    // During a stroke the view copies and repaints only the quadrants painted, and the free-definition
    // forecast waits for the event loop: the screen must still show the whole room as drawn, at every
    // zoom, and the forecast must catch up.
    void strokeKeepsTheScreenAndTheForecastRight_data() {
        QTest::addColumn<int>("zoom");
        QTest::newRow("1x") << 1;
        QTest::newRow("3x") << 3;
    }
    // Mouse positions are in the zoomed view's pixels, so the same points reach different
    // quadrants: (300, 200) at 3x is room pixel (100, 66). All of them stay below 512 and so
    // inside the view at 1x as well.
    void strokeKeepsTheScreenAndTheForecastRight() {
        QFETCH(int, zoom);
        selectTile(9);
        w().setZoom(zoom);
        press(Qt::LeftButton, {8, 8});
        for (const QPoint to :
             {QPoint(24, 8), QPoint(40, 30), QPoint(300, 200), QPoint(90, 400), QPoint(95, 404)})
            move(to);
        // The brush preview under the pointer is drawn over the picture: away, the screen shows the room.
        QEvent leave(QEvent::Leave);
        // sendEvent delivers at once and leaves ownership with the caller, so an event on the
        // stack is fine here. The preview is gone before the grab below.
        QApplication::sendEvent(f->roomView(), &leave);
        const int side = kRoomPixels * zoom;
        // The default scaling mode does no smoothing, so each room pixel becomes a plain block of
        // zoom by zoom pixels and the grab can be compared exactly.
        const QImage drawn = Opaque(RoomViewOf(f->shown())).scaled(side, side);
        QCOMPARE(f->roomView()->bitmap(), RoomViewOf(f->shown()));
        QCOMPARE(f->roomView()->grab(QRect(0, 0, side, side)).toImage().convertToFormat(QImage::Format_RGB32),
                 drawn);
        const QString forecast =
            FreeBlocksText(ForecastFreeBlocks(f->shown().Data(), f->shown().Room().layout));
        // Checked while the button is still down. The retrying compare runs the event loop until
        // the label matches or the wait times out; a plain compare could read the label before the
        // delayed update.
        QTRY_COMPARE(f->control<QLabel>("freeBlocksStatus")->text(), forecast);
        release(Qt::LeftButton, {95, 404});
        // Releasing adds no paint, so the text computed before it still holds and must be on show
        // immediately, without another wait.
        QCOMPARE(f->control<QLabel>("freeBlocksStatus")->text(), forecast);
    }
};

QTEST_MAIN(tst_MainWindowEditing)
#include "tst_MainWindowEditing.moc"
