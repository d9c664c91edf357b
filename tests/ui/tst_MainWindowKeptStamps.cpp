// Stamps that last: Edit > Add Stamp puts the Region tool's selection into the Stamps dock, kept in the
// stamps file; a window made again shows it, and a click makes it the brush. Copy Room's dialog shows the
// source room as a picture.
#include "ui/ViewMouse.h"
#include "ui/WindowFixture.h"

#include <QLabel>
#include <QListWidget>

using namespace korvu;
using namespace korvu::test;

class tst_MainWindowKeptStamps : public QObject {
    Q_OBJECT

    std::unique_ptr<WindowFixture> f;

    MainWindow& w() { return *f->window; }
    ViewMouse room() { return {&w(), f->roomView()}; }
    static QPoint pixelOf(QuadrantPos pos) { return {pos.column * 16 + 5, pos.row * 16 + 9}; }

private slots:
    void init() {
        f = std::make_unique<WindowFixture>();
        QVERIFY(f->openAndShow());
    }
    void cleanup() { f.reset(); }

    void aStampAddedIsKeptAndUsedAfterTheWindowIsMadeAgain() {
        std::vector<QuadrantEdit> edits;
        for (int i = 0; i < 4; ++i)
            edits.push_back({RefOf({2 + i % 2, 3 + i / 2}, kLayerBG1), 500 + i});
        f->shown().ApplyEdits(edits);
        f->action("regionToolAction")->trigger();
        room().drag(Qt::LeftButton, {pixelOf({2, 3}), pixelOf({3, 4})});
        f->action("addStampAction")->trigger();
        QCOMPARE(f->control<QListWidget>("stampsList")->count(), 1);
        QVERIFY(f->control<QListWidget>("stampsList")
                    ->item(0)
                    ->text()
                    .startsWith(QStringLiteral("Stamp 1 (2 x 2)")));

        // Another window, as after the editor is started again.
        f->window = std::make_unique<MainWindow>(std::make_unique<RecordingPrompter>());
        QVERIFY(f->openAndShow());
        auto* list = f->control<QListWidget>("stampsList");
        QCOMPARE(list->count(), 1);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
        QVERIFY(w().stamp().has_value());
        QCOMPARE(*w().stamp(), (Stamp{2, 2, {500, 501, 502, 503}}));
        room().click(Qt::LeftButton, pixelOf({20, 20}));
        QCOMPARE(f->shown().TileAt(RefOf({21, 21}, kLayerBG1)), 503);
    }

    void copyRoomsDialogShowsTheSourceRoom() {
        WhenRoomDialogShows([](RoomNumberDialog& dialog) {
            QVERIFY(dialog.preview != nullptr);
            QCOMPARE(dialog.preview->text(), QStringLiteral("no room"));
            QTest::keyClicks(dialog.numberBox, QStringLiteral("5"));
            QVERIFY(!dialog.preview->pixmap().isNull());
            dialog.cancel();
        });
        f->action("copyRoomAction")->trigger();
    }
};

QTEST_MAIN(tst_MainWindowKeptStamps)
#include "tst_MainWindowKeptStamps.moc"
