// The Region tool in the main window: a drag frames places of the edit layer (Shift: both), shown tinted
// and in the status bar; copy in one room and paste in another through the clipboard, with the paste's
// half-transparent preview following the pointer and Esc cancelling it; cut, Delete and moves by drag and
// arrow keys; each change one undo step.
#include "gamedata/Region.h"
#include "ui/RegionTool.h"
#include "ui/ViewMouse.h"
#include "ui/WindowFixture.h"

#include <QClipboard>
#include <QLabel>
#include <QMimeData>
#include <QUndoStack>

using namespace korvu;
using namespace korvu::test;

class tst_MainWindowRegion : public QObject {
    Q_OBJECT

    std::unique_ptr<WindowFixture> f;

    MainWindow& w() { return *f->window; }
    ViewMouse room() { return {&w(), f->roomView()}; }
    const WorkLayout& layout() { return f->shown().Room().layout; }
    static QPoint pixelOf(QuadrantPos pos) { return {pos.column * 16 + 5, pos.row * 16 + 9}; }
    static QRect placesPixels(QuadrantPos topLeft, int columns, int rows) {
        return {topLeft.column * 16, topLeft.row * 16, columns * 16, rows * 16};
    }
    int tileAt(QuadrantPos pos, int layer = kLayerBG1) { return TileOf(layout(), RefOf(pos, layer)); }
    // Gives place (column, row) of BG1 tile 1000 + 32 * row + column and of BG2 that plus 100.
    void numberLayers() {
        std::vector<QuadrantEdit> edits;
        for (int row = 0; row < kQuadrantColumns; ++row)
            for (int column = 0; column < kQuadrantColumns; ++column) {
                edits.push_back({RefOf({column, row}, kLayerBG1), 1000 + row * 32 + column});
                edits.push_back({RefOf({column, row}, kLayerBG2), 100 + row * 32 + column});
            }
        f->shown().ApplyEdits(edits);
    }
    void selectByDrag(QuadrantPos from, QuadrantPos to, Qt::KeyboardModifiers modifiers = {}) {
        room().press(Qt::LeftButton, pixelOf(from), modifiers);
        room().move(pixelOf(to));
        room().release(Qt::LeftButton, pixelOf(to), modifiers);
    }
    int steps() { return w().undoStack()->count(); }

private slots:
    void init() {
        f = std::make_unique<WindowFixture>();
        QVERIFY(f->openAndShow(true));
        numberLayers();
        f->action("regionToolAction")->trigger();
    }
    void cleanup() { f.reset(); }

    void aDragFramesPlacesShownTintedAndInTheStatusBar() {
        selectByDrag({5, 6}, {2, 3});
        QCOMPARE(f->roomView()->region(), placesPixels({2, 3}, 4, 4));
        QCOMPARE(f->control<QLabel>("regionStatus")->text(), QStringLiteral("Region 4 x 4 at 2, 3 (BG1)"));
        selectByDrag({30, 30}, {40, 40}, Qt::ShiftModifier); // past the edge: up to it; Shift: both layers
        QCOMPARE(f->control<QLabel>("regionStatus")->text(),
                 QStringLiteral("Region 2 x 2 at 30, 30 (BG1 and BG2)"));
        f->action("selectAllAction")->trigger();
        QCOMPARE(f->roomView()->region(), QRect(0, 0, 512, 512));
        QTest::keyClick(f->roomView(), Qt::Key_Escape);
        QCOMPARE(f->roomView()->region(), QRect());
    }

    void copyInOneRoomAndPasteInAnotherWithAPreview() {
        selectByDrag({1, 1}, {2, 2}, Qt::ShiftModifier);
        f->action("copyRegionAction")->trigger();
        const QMimeData* clip = QGuiApplication::clipboard()->mimeData();
        QVERIFY(clip != nullptr);
        QVERIFY(clip->hasFormat(QString::fromLatin1(kRegionMimeType)));
        QVERIFY(clip->hasImage());
        QCOMPARE(qvariant_cast<QImage>(clip->imageData()).size(), QSize(32, 32));

        const int before = steps();
        w().ShowRoom(98);
        const WorkLayout original = layout();
        f->action("pasteRegionAction")->trigger();
        room().move(pixelOf({10, 4}));
        QCOMPARE(f->roomView()->preview(), placesPixels({10, 4}, 2, 2));
        QVERIFY(!f->roomView()->previewBrush().isNull());
        QTest::keyClick(f->roomView(), Qt::Key_Escape);
        QCOMPARE(f->roomView()->preview(), QRect());
        room().click(Qt::LeftButton, pixelOf({10, 4}));
        QVERIFY2(layout() == original, "a cancelled paste places nothing");

        f->action("pasteRegionAction")->trigger();
        room().move(pixelOf({31, 4})); // partly outside: clipped at the right edge
        room().click(Qt::LeftButton, pixelOf({31, 4}));
        QCOMPARE(tileAt({31, 4}), 1000 + 33);
        QCOMPARE(tileAt({31, 5}), 1000 + 65);
        QCOMPARE(tileAt({31, 5}, kLayerBG2), 100 + 65);
        QCOMPARE(tileAt({30, 4}), TileOf(original, RefOf({30, 4}, kLayerBG1)));
        QCOMPARE(steps(), before + 1);
        QCOMPARE(f->roomView()->bitmap(), RoomViewOf(f->shown()));
        f->action("undoAction")->trigger();
        QCOMPARE(layout(), original);
    }

    void cutDeleteAndMovesAreEachOneStep() {
        f->shown().SelectTile(7);
        selectByDrag({4, 4}, {5, 4});
        const int before = steps();
        f->action("cutRegionAction")->trigger();
        QCOMPARE(tileAt({4, 4}), 7);
        QCOMPARE(tileAt({5, 4}), 7);
        const std::optional<RegionClip> cut = RegionFromMimeData(QGuiApplication::clipboard()->mimeData());
        QVERIFY(cut.has_value());
        QCOMPARE(cut->tiles.tiles[0], (std::vector<int32_t>{1000 + 132, 1000 + 133}));
        f->action("undoAction")->trigger();
        QCOMPARE(tileAt({4, 4}), 1000 + 132);

        QTest::keyClick(f->roomView(), Qt::Key_Delete);
        QCOMPARE(tileAt({5, 4}), 7);
        f->action("undoAction")->trigger();

        // An arrow key moves the tiles one place; the place left takes the selected tile.
        f->roomView()->setFocus();
        QTest::keyClick(f->roomView(), Qt::Key_Down);
        QCOMPARE(tileAt({4, 5}), 1000 + 132);
        QCOMPARE(tileAt({4, 4}), 7);
        QCOMPARE(f->roomView()->region(), placesPixels({4, 5}, 2, 1));
        // A drag from inside the selection moves it by the places dragged.
        room().drag(Qt::LeftButton, {pixelOf({4, 5}), pixelOf({6, 6}), pixelOf({7, 8})});
        QCOMPARE(tileAt({7, 8}), 1000 + 132);
        QCOMPARE(tileAt({8, 8}), 1000 + 133);
        QCOMPARE(steps(),
                 before + 2); // an undone step goes when the next is made: the arrow's and the drag's
        for (int i = 0; i < 2; ++i)
            f->action("undoAction")->trigger();
        QCOMPARE(tileAt({4, 4}), 1000 + 132);
        QCOMPARE(tileAt({7, 8}), 1000 + 263);
    }
};

QTEST_MAIN(tst_MainWindowRegion)
#include "tst_MainWindowRegion.moc"
