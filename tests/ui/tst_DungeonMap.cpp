// View > Dungeon Map: the window opens from the menu and Ctrl+M, draws the map in the background with its
// progress while the editor goes on, frames the room on show, goes to a clicked room through the
// unsaved-edits question, and draws anew after Copy Room, Save, dropped edits and Apply Patch.
#include "render/DungeonMap.h"
#include "render/RoomView.h"
#include "rom/Patch.h"
#include "ui/DungeonMapWindow.h"
#include "ui/WindowFixture.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QScrollArea>
#include <QWheelEvent>

using namespace korvu;
using namespace korvu::test;

Q_DECLARE_METATYPE(Prompter::Answer)

namespace {

constexpr int kDrawTimeoutMs = 240000; // 143 rooms in a debug or sanitizer build on a busy machine

} // namespace

class tst_DungeonMap : public QObject {
    Q_OBJECT

    std::unique_ptr<WindowFixture> f;

    MainWindow& w() { return *f->window; }
    DungeonMapWindow* map() { return w().dungeonMap(); }
    bool waitForMap() {
        return QTest::qWaitFor([this] { return map() != nullptr && !map()->isDrawing(); }, kDrawTimeoutMs) &&
               !map()->picture().isNull();
    }
    // The map's thumbnail of `room` equals the drawing library's thumbnail of the room view as the
    // shown shows it now (its lower half, below the room number).
    bool thumbnailShowsSession(int room) {
        const QImage expected = Thumbnail(RoomViewOf(f->shown()), kDefaultMapScale);
        const QRect place = MapThumbnailRect(room, kDefaultMapScale);
        const int half = place.height() / 2;
        return map()->picture().copy(place.adjusted(0, half, 0, 0)) ==
               expected.copy(0, half, place.width(), half).convertToFormat(map()->picture().format());
    }
    void clickRoom(int room) {
        QTest::mouseClick(map()->mapView, Qt::LeftButton, {}, map()->mapView->roomRect(room).center());
    }
    QScrollArea* mapScroll() { return Control<QScrollArea>(*map(), "mapScroll"); }
    QAction* mapAction(const char* name) { return Control<QAction>(*map(), name); }
    // Whether the map view, as it paints now, shows `colour` anywhere.
    bool mapShows(QRgb colour) {
        const QImage painted = map()->mapView->grab().toImage().convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < painted.height(); ++y) {
            const QRgb* row = reinterpret_cast<const QRgb*>(painted.constScanLine(y));
            for (int x = 0; x < painted.width(); ++x)
                if (row[x] == colour)
                    return true;
        }
        return false;
    }
    // The pointer moved to `at` over the map view (sent to it: the place may lie outside the part in sight).
    void hoverAt(QPoint at) {
        QMouseEvent event(QEvent::MouseMove, at, map()->mapView->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(map()->mapView, &event);
    }
    void ctrlWheel(QPoint at, int notches) {
        QWheelEvent event(at, map()->mapView->mapToGlobal(at), QPoint(), QPoint(0, notches * 120),
                          Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(map()->mapView, &event);
    }

private slots:
    void init() {
        f = std::make_unique<WindowFixture>();
        QVERIFY(f->openAndShow(true));
    }
    void cleanup() { f.reset(); }

    void menuEntryNeedsAnImageAndOpensOneWindow() {
        WindowFixture unopened;
        QVERIFY(!unopened.control<QAction>("dungeonMapAction")->isEnabled());
        QCOMPARE(f->action("dungeonMapAction")->text(), QStringLiteral("Dungeon Map"));
        QCOMPARE(f->action("dungeonMapAction")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_M));
        QVERIFY(f->control<QMenu>("viewMenu")->actions().contains(f->action("dungeonMapAction")));
        QVERIFY(f->action("dungeonMapAction")->isEnabled());
        QVERIFY(map() == nullptr);
        QTest::keySequence(&w(), QKeySequence(Qt::CTRL | Qt::Key_M));
        QVERIFY(map() != nullptr);
        QVERIFY(map()->isVisible());
        QCOMPARE(map()->windowTitle(), QStringLiteral("Dungeon Map"));
        DungeonMapWindow* const first = map();
        f->action("dungeonMapAction")->trigger();
        QCOMPARE(map(), first);
    }

    void drawsInTheBackgroundWithProgress() {
        f->action("dungeonMapAction")->trigger();
        QVERIFY(map()->isDrawing());
        QVERIFY(map()->progressBar->isVisible());
        QVERIFY(map()->picture().isNull());
        QList<int> values;
        connect(map()->progressBar, &QProgressBar::valueChanged, this,
                [&values](int value) { values << value; });
        // The event loop runs while the map is drawn: the progress arrives through it.
        QVERIFY(waitForMap());
        QVERIFY(values.size() > 1);
        QCOMPARE(values.last(), 143);
        QVERIFY(!map()->progressBar->isVisible());
        QCOMPARE(map()->picture().size(), MapSize(kDefaultMapScale));
        QCOMPARE(map()->mapView->framedRoom(), 97);
        QVERIFY(thumbnailShowsSession(97));
    }

    void clickGoesToTheRoomKeepingTheEdits_data() {
        QTest::addColumn<bool>("edited");
        QTest::newRow("no edits") << false;
        QTest::newRow("edits kept") << true;
    }
    void clickGoesToTheRoomKeepingTheEdits() {
        QFETCH(bool, edited);
        f->action("dungeonMapAction")->trigger();
        QVERIFY(waitForMap());
        if (edited)
            w().PaintCell(1, 1);
        QCOMPARE(f->shown().Document().HasUnsavedEdits(), edited);
        QCOMPARE(map()->mapView->markedRooms(), edited ? std::vector<int32_t>{97} : std::vector<int32_t>{});
        clickRoom(5);
        QCOMPARE(f->room(), 5);
        QCOMPARE(f->control<QSpinBox>("roomNumberBox")->text(), QStringLiteral("5"));
        QVERIFY(f->prompter->questions.isEmpty());
        QCOMPARE(map()->mapView->framedRoom(), 5);
        QCOMPARE(f->shown().Document().HasUnsavedEdits(), edited);
        // A click in the gap between thumbnails, or on the room on show, changes nothing.
        QTest::mouseClick(map()->mapView, Qt::LeftButton, {}, QPoint(1, 1));
        clickRoom(5);
        QCOMPARE(f->room(), 5);
    }

    // The map opens fitted to its width (all 16 columns in sight) and stays fitted as the window grows;
    // + and - and Ctrl+wheel zoom it, Fit to Window fits it again; Esc closes it, and its place, size and
    // zoom are there again for the next run's map.
    void opensFittedZoomsAndKeepsItsPlace() {
        f->action("dungeonMapAction")->trigger();
        QVERIFY(QTest::qWaitForWindowExposed(map()));
        const auto allColumnsInSight = [this] {
            return map()->mapView->roomRect(15).right() < mapScroll()->viewport()->width() &&
                   map()->mapView->roomRect(0).left() >= 0;
        };
        QVERIFY(map()->isFitted());
        QVERIFY(allColumnsInSight());
        map()->resize(map()->width() / 2, map()->height());
        QVERIFY(map()->isFitted());
        QVERIFY(allColumnsInSight());
        const double fittedScale = map()->mapView->scale();
        QVERIFY(fittedScale < 1.0);

        // The keys go to the map, not into its Room box: + zooms where the keyboard is.
        map()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(map()));
        QVERIFY(map()->focusWidget() != Control<QSpinBox>(*map(), "mapRoomBox"));
        QTest::keyClick(map()->focusWidget() != nullptr ? map()->focusWidget() : map(), Qt::Key_Plus);
        QVERIFY(!map()->isFitted());
        QVERIFY(map()->mapView->scale() > fittedScale);
        QTest::keyClick(map(), Qt::Key_Minus);
        QCOMPARE(map()->mapView->scale(), fittedScale);
        const double before = map()->mapView->scale();
        ctrlWheel(map()->mapView->roomRect(97).center(), 2);
        QVERIFY(map()->mapView->scale() > before);
        // Zoomed, a click still lands on the room drawn under it.
        clickRoom(98);
        QCOMPARE(f->room(), 98);
        mapAction("mapFitAction")->trigger();
        QVERIFY(map()->isFitted());
        QVERIFY(allColumnsInSight());
        QTest::keyClick(map(), Qt::Key_Plus);
        const double zoomed = map()->mapView->scale();

        map()->setGeometry(QRect(QPoint(50, 60), QSize(640, 420)));
        const QRect placed = map()->geometry();
        QTest::keyClick(map(), Qt::Key_Escape);
        QVERIFY(!map()->isVisible());

        MainWindow next(std::make_unique<RecordingPrompter>());
        QVERIFY(next.OpenFile(f->path));
        Control<QAction>(next, "dungeonMapAction")->trigger();
        QVERIFY(next.dungeonMap() != nullptr);
        QCOMPARE(next.dungeonMap()->geometry(), placed);
        QVERIFY(!next.dungeonMap()->isFitted());
        QVERIFY(qAbs(next.dungeonMap()->mapView->scale() - zoomed) < 0.01);
    }

    // The Room box goes to the room typed (as Go to Room takes it) and names text that is no room; the
    // room under the pointer is named below the map with its tags and its pending edits.
    void roomBoxAndTheRoomUnderThePointer() {
        f->action("dungeonMapAction")->trigger();
        QVERIFY(QTest::qWaitForWindowExposed(map()));
        QSpinBox* box = Control<QSpinBox>(*map(), "mapRoomBox");
        QCOMPARE(box->value(), 97);
        for (const auto& [typed, room] : {std::pair{QStringLiteral("$05"), 5},
                                          {QStringLiteral("0x20"), 32},
                                          {QStringLiteral("12"), 12}}) {
            box->setFocus();
            box->selectAll();
            QTest::keyClicks(box, typed);
            QTest::keyClick(box, Qt::Key_Return);
            QCOMPARE(f->room(), room);
            QCOMPARE(map()->mapView->framedRoom(), room);
        }
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, QStringLiteral("200"));
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(f->room(), 12);
        QCOMPARE(Control<QLabel>(*map(), "mapStatusLabel")->text(),
                 QStringLiteral("'200' is not a room number (0-142)"));
        QCOMPARE(box->text(), QStringLiteral("12"));

        QLabel* hover = Control<QLabel>(*map(), "mapHoverLabel");
        hoverAt(map()->mapView->roomRect(97).center());
        QCOMPARE(hover->text(), QStringLiteral("Room 97 ($61): Crash, unknown - 64 · H/W to 106, Stair1 to "
                                               "107, Stair2 to 108, ST3 DL to 109"));
        w().ShowRoom(97);
        w().PaintCell(1, 1);
        hoverAt(map()->mapView->roomRect(140).center());
        QVERIFY(hover->text().startsWith(QStringLiteral("Room 140 ($8C): ")));
        QVERIFY(hover->text().contains(QStringLiteral("Stair2 names room 151 (rooms 0-142)")));
        hoverAt(map()->mapView->roomRect(97).center());
        QVERIFY(hover->text().contains(QStringLiteral(" · pending edits · ")));
        hoverAt(QPoint(0, 0)); // the margin: no room
        QCOMPARE(hover->text(), QString());
    }

    // View > Links: arrows between the rooms the headers name, a red mark on rooms naming one past 142
    // (the fixture's rooms 131 and up); off by default, remembered.
    void linksShowWhereHeadersLead() {
        f->action("dungeonMapAction")->trigger();
        QVERIFY(waitForMap());
        QAction* links = mapAction("mapLinksAction");
        QVERIFY(!links->isChecked());
        QVERIFY(!mapShows(kWarpLinkColour));
        QVERIFY(!mapShows(kBadLinkMarkColour));
        links->trigger();
        QVERIFY(map()->mapView->linksShown());
        QVERIFY(mapShows(kWarpLinkColour));
        QVERIFY(mapShows(kStairLinkColour));
        QVERIFY(mapShows(kBadLinkMarkColour));
        MainWindow next(std::make_unique<RecordingPrompter>());
        QVERIFY(next.OpenFile(f->path));
        Control<QAction>(next, "dungeonMapAction")->trigger();
        QVERIFY(next.dungeonMap()->mapView->linksShown());
    }

    void stepsMoveTheFrame() {
        f->action("dungeonMapAction")->trigger();
        QTest::keySequence(&w(), QKeySequence(Qt::ALT | Qt::Key_Down));
        QCOMPARE(map()->mapView->framedRoom(), 113);
        QTest::keySequence(&w(), QKeySequence(Qt::ALT | Qt::Key_Left));
        QCOMPARE(map()->mapView->framedRoom(), 112);
    }

    void followsCopyRoomUndoAndSave() {
        f->action("dungeonMapAction")->trigger();
        QVERIFY(waitForMap());
        const QImage before = map()->picture();
        // Copy Room: the room on show with the copied layout, unsaved.
        AnswerRoomDialog(QStringLiteral("3"));
        f->action("copyRoomAction")->trigger();
        QVERIFY(f->shown().Document().HasUnsavedEdits());
        QVERIFY(map()->isDrawing());
        QVERIFY(waitForMap());
        QVERIFY(map()->picture() != before);
        QVERIFY(thumbnailShowsSession(97));
        const QImage copied = map()->picture();
        // Another room on show: the copy stays, on the map too.
        f->control<QPushButton>("stepRightButton")->click();
        QCOMPARE(f->room(), 98);
        QVERIFY(!map()->isDrawing());
        QCOMPARE(map()->mapView->markedRooms(), std::vector<int32_t>{97});
        // Undone: room 97 shows again, as stored, and so does the map.
        f->action("undoAction")->trigger();
        QCOMPARE(f->room(), 97);
        QVERIFY(waitForMap());
        QCOMPARE(map()->picture(), before);
        QVERIFY(map()->mapView->markedRooms().empty());
        // Redone and saved: drawn anew from the saved image.
        f->action("redoAction")->trigger();
        QVERIFY(waitForMap());
        QCOMPARE(map()->picture(), copied);
        f->action("saveRoomAction")->trigger();
        QVERIFY(!f->shown().Document().HasUnsavedEdits());
        QVERIFY(map()->isDrawing());
        QVERIFY(waitForMap());
        QCOMPARE(map()->picture(), copied);
        QVERIFY(map()->mapView->markedRooms().empty());
    }

    void followsApplyPatch() {
        f->action("dungeonMapAction")->trigger();
        QVERIFY(waitForMap());
        const QImage before = map()->picture();
        RomContent content = DistinctRooms();
        content.rooms[97].bg1Layout.fill(5);
        const QString patch = f->dir.filePath(QStringLiteral("room97.bps"));
        QVERIFY(WriteFile(patch, CreateBps(f->contentBytes, ImageBytes(content))));
        f->prompter->openPaths = {patch};
        f->action("applyPatchAction")->trigger();
        QVERIFY(f->shown().Document().HasUnwrittenChanges());
        QVERIFY(map()->isDrawing());
        QVERIFY(waitForMap());
        QVERIFY(map()->picture() != before);
        QVERIFY(thumbnailShowsSession(97));
    }
};

QTEST_MAIN(tst_DungeonMap)
#include "tst_DungeonMap.moc"
