// View > Dungeon Map: the window opens from the menu and Ctrl+M, draws the map in the background with its
// progress while the editor goes on, frames the room on show, goes to a clicked room through the
// unsaved-edits question, and draws anew after Copy Room, Save, dropped edits and Apply Patch.
#include "render/DungeonMap.h"
#include "render/RoomView.h"
#include "rom/Patch.h"
#include "ui/DungeonMapWindow.h"
#include "ui/WindowFixture.h"

#include <QAction>
#include <QMenu>
#include <QProgressBar>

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
        QTest::mouseClick(map()->mapView, Qt::LeftButton, {},
                          MapThumbnailRect(room, kDefaultMapScale).center());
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
