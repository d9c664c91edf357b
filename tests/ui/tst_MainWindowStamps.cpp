// Stamps and fill in the main window: a right-button drag frames quadrants of the edit layer and makes
// them the brush, a left press or drag paints the whole stamp from the quadrant under the pointer,
// clipped at the room's edges; a single right press and a picker choice go back to one tile; Shift + left
// press fills the 4-connected region of equal tiles, with the tile or the stamp's pattern.
#include "render/RoomView.h"
#include "ui/ViewMouse.h"
#include "ui/WindowFixture.h"

#include <QLabel>
#include <QRadioButton>
#include <QUndoStack>

using namespace korvu;
using namespace korvu::test;

// Drives a real window with synthetic mouse events and checks the outcome in the layout, the
// room's bitmap, the brush label and the undo stack. Expected layouts are built separately, by
// applying StampEdits to a copy of the layout through LayoutWith, so the window's painting is
// compared with the plain stamp functions. The fixture f is the shared state: init makes it anew
// for every test and data row, so brush, edits and history do not carry over.
class tst_MainWindowStamps : public QObject {
    Q_OBJECT

    std::unique_ptr<WindowFixture> f;

    MainWindow& w() { return *f->window; }
    ViewMouse room() { return {&w(), f->roomView()}; }
    const WorkLayout& layout() { return f->shown().Room().layout; }
    // The offsets 5 and 9 keep the point inside its 16-pixel quadrant, clear of the borders: {3,
    // 2} gives pixel (53, 41).
    static QPoint pixelOf(QuadrantPos pos) { return {pos.column * 16 + 5, pos.row * 16 + 9}; }
    // Gives quadrant (column, row) of BG1 a distinct tile: 1000 + row * 32 + column, so every stamp differs.
    void numberBG1() {
        std::vector<QuadrantEdit> edits;
        for (int row = 0; row < kQuadrantColumns; ++row)
            for (int column = 0; column < kQuadrantColumns; ++column)
                edits.push_back({RefOf({column, row}, kLayerBG1), 1000 + row * 32 + column});
        // These edits must not land on the window's undo stack: the tests count steps from 0 after
        // init.
        f->shown().ApplyEdits(edits);
    }
    // Returns a copy, and leaves the captured stamp as the window's brush for the presses that
    // follow.
    Stamp captureByDrag(QuadrantPos from, QuadrantPos to) {
        room().drag(Qt::RightButton, {pixelOf(from), pixelOf(to)});
        return w().stamp() ? *w().stamp() : Stamp{};
    }

private slots:
    void init() {
        f = std::make_unique<WindowFixture>();
        QVERIFY(f->openAndShow());
        numberBG1();
    }
    void cleanup() { f.reset(); }

    void rightDragCapturesTheFramedQuadrants_data() {
        QTest::addColumn<QPoint>("from"); // room pixels
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<int>("layer");
        QTest::addColumn<QRect>("quadrants"); // columns and rows framed
        // Pixels 16 to 60 touch columns 1 to 3 and pixels 16 to 40 rows 1 to 2, hence 3 x 2.
        QTest::newRow("down and right") << QPoint(16, 16) << QPoint(60, 40) << 1 << QRect(1, 1, 3, 2);
        QTest::newRow("up and left") << QPoint(60, 40) << QPoint(16, 16) << 1 << QRect(1, 1, 3, 2);
        QTest::newRow("BG2") << QPoint(16, 16) << QPoint(60, 40) << 2 << QRect(1, 1, 3, 2);
        // The press is in quadrant (30, 30); the end is held at the last one, (31, 31), which
        // leaves 2 x 2.
        QTest::newRow("past the bottom-right edge")
            << QPoint(485, 490) << QPoint(700, 600) << 1 << QRect(30, 30, 2, 2);
        QTest::newRow("past the top-left edge")
            << QPoint(20, 20) << QPoint(-50, -9) << 1 << QRect(0, 0, 2, 2);
    }
    void rightDragCapturesTheFramedQuadrants() {
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(int, layer);
        QFETCH(QRect, quadrants);
        if (layer == 2)
            QTest::mouseClick(f->control<QRadioButton>("editBG2Button"), Qt::LeftButton);
        // layout() returns a reference into the model, so a copy is needed to compare with later.
        const WorkLayout before = layout();
        const QImage roomBefore = f->roomView()->bitmap();
        room().press(Qt::RightButton, from);
        room().move(to);
        // The frame can be checked only while the button is down, as the release clears it.
        // Quadrants (1, 1, 3, 2) become pixels (16, 16, 48, 32).
        QCOMPARE(f->roomView()->selection(), QRect(quadrants.topLeft() * 16, quadrants.size() * 16));
        room().release(Qt::RightButton, to);

        QVERIFY(w().stamp().has_value());
        // QRect's right() and bottom() are the last column and row inside it, so (1, 1, 3, 2)
        // gives the inclusive corner {3, 2}.
        const Stamp expected =
            CaptureStamp(f->shown().Room().layout, layer, {quadrants.left(), quadrants.top()},
                         {quadrants.right(), quadrants.bottom()});
        QCOMPARE(*w().stamp(), expected);
        QCOMPARE(expected.columns, quadrants.width());
        QCOMPARE(f->control<QLabel>("brushStatus")->text(),
                 QStringLiteral("Brush: stamp %1 x %2").arg(quadrants.width()).arg(quadrants.height()));
        QVERIFY(f->roomView()->selection().isEmpty());
        // Capturing only reads the room: no tile, pixel or history step may change.
        QCOMPARE(layout(), before);
        QCOMPARE(f->roomView()->bitmap(), roomBefore);
        QCOMPARE(w().undoStack()->count(), 0);
    }

    void stampPaintsFromItsTopLeftClippedAtTheEdges_data() {
        QTest::addColumn<QPoint>("at"); // quadrant column and row of the press
        QTest::newRow("inside") << QPoint(10, 12);
        // Of the stamp's 3 columns only 30 and 31 fit here; in the corner case below a single tile
        // of the 3 x 2 does.
        QTest::newRow("at the right edge") << QPoint(30, 5);
        QTest::newRow("in the bottom-right corner") << QPoint(31, 31);
    }
    void stampPaintsFromItsTopLeftClippedAtTheEdges() {
        QFETCH(QPoint, at);
        const Stamp stamp = captureByDrag({1, 1}, {3, 2});
        room().click(Qt::LeftButton, pixelOf({at.x(), at.y()}));

        QCOMPARE(w().undoStack()->count(), 1);
        // Stepping back gives the layout before the paint, and the redo then has to restore
        // exactly the painted one.
        w().undoStack()->undo();
        const WorkLayout before = layout();
        w().undoStack()->redo();
        QCOMPARE(layout(), LayoutWith(before, StampEdits(stamp, kLayerBG1, {at.x(), at.y()})));
        QCOMPARE(f->shown().TileAt(RefOf({at.x(), at.y()}, kLayerBG1)), stamp.tiles.front());
        QCOMPARE(f->roomView()->bitmap(), RoomViewOf(f->shown()));
    }

    void dragWithAStampPaintsAtEveryQuadrantPassedAsOneStep() {
        const Stamp stamp = captureByDrag({0, 0}, {2, 1});
        const WorkLayout before = layout();
        // The second point is 3 pixels further on in quadrant (10, 10), so it adds no position to
        // the expected path.
        room().drag(Qt::LeftButton, {pixelOf({10, 10}), pixelOf({10, 10}) + QPoint(3, 0), pixelOf({11, 10}),
                                     pixelOf({13, 11}), QPoint(600, 100)});
        WorkLayout expected = before;
        // Every position on the path between two events, (12, 10) or (12, 11) too, and on to the right
        // edge: (600, 100) is quadrant (37, 6), and positions outside the room paint nothing.
        std::vector<QuadrantPos> positions = {{10, 10}};
        const QuadrantPos points[] = {{10, 10}, {11, 10}, {13, 11}, {37, 6}};
        for (size_t i = 1; i < std::size(points); ++i) {
            // The line includes its start, which the previous line already ended with, so the
            // first position is skipped.
            const std::vector<QuadrantPos> line = QuadrantLine(points[i - 1], points[i]);
            positions.insert(positions.end(), line.begin() + 1, line.end());
        }
        // The start, 1 step to (11, 10), 2 to (13, 11) and 24 columns on to 37.
        QCOMPARE(positions.size(), size_t(1 + 1 + 2 + 24));
        // Order matters: the stamp is 3 wide and moves one quadrant at a time, so later placements
        // overwrite part of earlier ones.
        for (const QuadrantPos pos : positions)
            if (pos.column < kQuadrantColumns)
                expected = LayoutWith(expected, StampEdits(stamp, kLayerBG1, pos));
        QCOMPARE(layout(), expected);
        QCOMPARE(w().undoStack()->count(), 1);
        w().undoStack()->undo();
        QCOMPARE(layout(), before);
    }

    void singleRightPressAndPickerChoiceGoBackToOneTile() {
        captureByDrag({1, 1}, {3, 2});
        // A press without a drag picks the tile under it, here 1000 + 4 * 32 + 7 = 1135.
        room().click(Qt::RightButton, pixelOf({7, 4}));
        QVERIFY(!w().stamp().has_value());
        QCOMPARE(f->shown().Picker().selectedTile, 1000 + 4 * 32 + 7);
        QCOMPARE(f->control<QLabel>("brushStatus")->text(),
                 QStringLiteral("Brush: tile %1").arg(1000 + 4 * 32 + 7));
        room().click(Qt::LeftButton, pixelOf({0, 0}));
        QCOMPARE(f->shown().TileAt(RefOf({0, 0}, kLayerBG1)), 1000 + 4 * 32 + 7);
        QCOMPARE(f->shown().TileAt(RefOf({1, 0}, kLayerBG1)), 1000 + 1); // one quadrant only

        // A stamp is captured again so that the picker choice has one to clear.
        captureByDrag({1, 1}, {3, 2});
        QVERIFY(w().stamp().has_value());
        // Pixel (66, 2) is in the picker's first row, fifth tile, so the choice is the page's
        // first tile plus 4.
        QTest::mouseClick(f->tilePicker(), Qt::LeftButton, {}, QPoint(16 * 4 + 2, 2));
        QVERIFY(!w().stamp().has_value());
        const int chosen = f->shown().Picker().page * kPickerPageTiles + 4; // the picks turned the page
        QCOMPARE(f->shown().Picker().selectedTile, chosen);
        QCOMPARE(f->control<QLabel>("brushStatus")->text(), QStringLiteral("Brush: tile %1").arg(chosen));
    }

    void shiftPressFillsTheConnectedRegion_data() {
        QTest::addColumn<bool>("withStamp");
        QTest::newRow("tile") << false;
        QTest::newRow("stamp pattern") << true;
    }
    void shiftPressFillsTheConnectedRegion() {
        QFETCH(bool, withStamp);
        // Tile 5 in quadrants (4..7, 3), (4, 4) and, touching only diagonally, (8, 4).
        std::vector<QuadrantEdit> region;
        for (const QuadrantPos pos : {QuadrantPos{4, 3}, QuadrantPos{5, 3}, QuadrantPos{6, 3},
                                      QuadrantPos{7, 3}, QuadrantPos{4, 4}, QuadrantPos{8, 4}})
            region.push_back({RefOf(pos, kLayerBG1), 5});
        f->shown().ApplyEdits(region);
        // A single tile is treated as a 1 x 1 stamp, so the same expectations serve both data
        // rows.
        Stamp brush = Stamp::OneTile(9);
        if (withStamp)
            brush = captureByDrag({20, 20}, {21, 20});
        else
            f->shown().SelectTile(9);
        const WorkLayout before = layout();

        room().press(Qt::LeftButton, pixelOf({5, 3}), Qt::ShiftModifier);
        room().move(pixelOf({20, 20})); // a drag after the fill paints nothing
        room().release(Qt::LeftButton, pixelOf({20, 20}));

        const auto tile = [this](int column, int row) {
            return f->shown().TileAt(RefOf({column, row}, kLayerBG1));
        };
        // The pattern is anchored at the pressed quadrant (5, 3), not at the region's corner.
        // Column 4 therefore asks for stamp column -1, and (4, 4) below for row 1 of a one-row
        // stamp: TileAt has to answer for offsets outside the stamp.
        for (int column = 4; column < 8; ++column)
            QCOMPARE(tile(column, 3), brush.TileAt(column - 5, 0));
        QCOMPARE(tile(4, 4), brush.TileAt(-1, 1));
        // Only a diagonal touches the region here, so the tile keeps its 5.
        QCOMPARE(tile(8, 4), 5);
        QCOMPARE(tile(20, 20), before[0][RefOf({20, 20}, 1).cell][RefOf({20, 20}, 1).quadrant]);
        // One step for the fill alone: neither the drag after it nor the edits that set up the
        // region count.
        QCOMPARE(w().undoStack()->count(), 1);
        QCOMPARE(f->roomView()->bitmap(), RoomViewOf(f->shown()));
        w().undoStack()->undo();
        QCOMPARE(layout(), before);
    }
};

// Qt Test runs the private slots as tests, apart from init, cleanup and the _data slots. The
// include below is needed because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(tst_MainWindowStamps)
#include "tst_MainWindowStamps.moc"
