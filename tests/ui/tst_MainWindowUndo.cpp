// Undo and redo in the main window: a stroke, a stamp, a fill and a Copy Room are one step each, through
// the Edit menu and its keys; the views follow; another room or file starts a fresh history; a save marks
// the history clean and the title's mark follows the unsaved-edits state; undo in the middle of a stroke
// ends the stroke first.
#include "render/RoomView.h"
#include "ui/ViewMouse.h"
#include "ui/WindowFixture.h"

#include <QAction>
#include <QPushButton>
#include <QUndoStack>

using namespace korvu;
using namespace korvu::test;

namespace {

enum class Gesture { Stroke, Stamp, Fill, CopyRoom };

} // namespace

Q_DECLARE_METATYPE(Gesture)

class tst_MainWindowUndo : public QObject {
    Q_OBJECT

    std::unique_ptr<WindowFixture> f;

    MainWindow& w() { return *f->window; }
    ViewMouse room() { return {&w(), f->roomView()}; }
    const WorkLayout& layout() { return f->shown().Room().layout; }
    void verifyRoomViewShowsSession() { QCOMPARE(f->roomView()->bitmap(), RoomViewOf(f->shown())); }
    // What a gesture needs first: for the fill a region of equal tiles (room 97's quadrants all differ
    // from their neighbours), made outside the history.
    void prepare(Gesture gesture) {
        f->shown().SelectTile(7);
        if (gesture != Gesture::Fill)
            return;
        std::vector<QuadrantEdit> region;
        for (int column = 4; column < 8; ++column)
            region.push_back({RefOf({column, 3}, kLayerBG1), 5});
        f->shown().ApplyEdits(region);
        w().RedrawRoomView();
    }
    void perform(Gesture gesture) {
        switch (gesture) {
        case Gesture::Stroke:
            room().drag(Qt::LeftButton, {{1, 1}, {40, 1}, {80, 1}});
            break;
        case Gesture::Stamp:
            // 2 x 2 quadrants of the stored layout, put down across cell borders (every cell of room 97
            // holds the same four tiles, so a stamp aligned with the cells would change nothing).
            room().drag(Qt::RightButton, {{0, 0}, {20, 20}});
            room().drag(Qt::LeftButton, {{80, 80}, {112, 80}});
            break;
        case Gesture::Fill:
            room().click(Qt::LeftButton, {5 * 16, 3 * 16}, Qt::ShiftModifier);
            break;
        case Gesture::CopyRoom:
            AnswerRoomDialog(QStringLiteral("12"));
            f->action("copyRoomAction")->trigger();
            break;
        }
    }

private slots:
    void init() {
        f = std::make_unique<WindowFixture>();
        QVERIFY(f->openAndShow(true));
    }
    void cleanup() { f.reset(); }

    void eachGestureIsOneStep_data() {
        QTest::addColumn<Gesture>("gesture");
        QTest::addColumn<QString>("undoText");
        QTest::newRow("stroke") << Gesture::Stroke << "Undo Paint";
        QTest::newRow("stamp") << Gesture::Stamp << "Undo Stamp";
        QTest::newRow("fill") << Gesture::Fill << "Undo Fill";
        QTest::newRow("copy room") << Gesture::CopyRoom << "Undo Copy Room 12";
    }
    void eachGestureIsOneStep() {
        QFETCH(Gesture, gesture);
        QFETCH(QString, undoText);
        prepare(gesture);
        const WorkLayout before = layout();
        const bool editedBefore = w().Shown().Document().HasUnsavedEdits();
        perform(gesture);
        const WorkLayout after = layout();
        QVERIFY(after != before);
        QCOMPARE(w().undoStack()->count(), 1);
        QCOMPARE(f->action("undoAction")->text(), undoText);
        QVERIFY(f->action("undoAction")->isEnabled());
        QVERIFY(!f->action("redoAction")->isEnabled());
        QVERIFY(w().isWindowModified());

        f->action("undoAction")->trigger();
        QCOMPARE(layout(), before);
        verifyRoomViewShowsSession();
        QCOMPARE(w().isWindowModified(), editedBefore);
        QVERIFY(!f->action("undoAction")->isEnabled());
        QVERIFY(f->action("redoAction")->isEnabled());

        f->action("redoAction")->trigger();
        QCOMPARE(layout(), after);
        verifyRoomViewShowsSession();
        QVERIFY(w().isWindowModified());
    }

    void keysUndoAndRedo_data() {
        QTest::addColumn<QKeySequence>("redo");
        QTest::newRow("Ctrl+Shift+Z") << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
        QTest::newRow("Ctrl+Y") << QKeySequence(Qt::CTRL | Qt::Key_Y);
    }
    void keysUndoAndRedo() {
        QFETCH(QKeySequence, redo);
        const WorkLayout stored = layout();
        prepare(Gesture::Stroke);
        perform(Gesture::Stroke);
        const WorkLayout painted = layout();
        QTest::keySequence(&w(), QKeySequence(Qt::CTRL | Qt::Key_Z));
        QCOMPARE(layout(), stored);
        QTest::keySequence(&w(), redo);
        QCOMPARE(layout(), painted);
        verifyRoomViewShowsSession();
    }

    // The history belongs to the document: another room keeps it, another file starts a fresh one.
    void anotherRoomKeepsTheHistory_data() {
        QTest::addColumn<QString>("way");
        QTest::newRow("step button") << "step";
        QTest::newRow("go to room") << "goto";
    }
    void anotherRoomKeepsTheHistory() {
        QFETCH(QString, way);
        prepare(Gesture::Stroke);
        const WorkLayout stored = layout();
        perform(Gesture::Stroke);
        const WorkLayout painted = layout();
        if (way == QStringLiteral("step")) {
            QTest::mouseClick(f->control<QPushButton>("stepRightButton"), Qt::LeftButton);
        } else {
            AnswerRoomDialog(QStringLiteral("3"));
            f->action("goToRoomAction")->trigger();
        }
        QVERIFY(f->prompter->questions.isEmpty());
        QCOMPARE(w().undoStack()->count(), 1);
        QCOMPARE(f->action("undoAction")->text(), QStringLiteral("Undo Paint"));
        // Undone from there, the step shows its room first.
        f->action("undoAction")->trigger();
        QCOMPARE(f->room(), 97);
        QCOMPARE(layout(), stored);
        verifyRoomViewShowsSession();
        f->action("redoAction")->trigger();
        QCOMPARE(layout(), painted);
    }

    void anotherFileStartsAFreshHistory() {
        prepare(Gesture::Stroke);
        perform(Gesture::Stroke);
        f->action("undoAction")->trigger(); // something to redo as well
        perform(Gesture::Stroke);
        f->prompter->answers = {Prompter::Answer::Discard};
        f->prompter->openPaths << f->path;
        f->action("openAction")->trigger();
        QCOMPARE(f->prompter->questions.size(), 1);
        QCOMPARE(w().undoStack()->count(), 0);
        QVERIFY(!f->action("undoAction")->isEnabled());
        QVERIFY(!f->action("redoAction")->isEnabled());
        QCOMPARE(f->action("undoAction")->text(), QStringLiteral("Undo"));
    }

    void saveMarksTheHistoryCleanAndTheMarkFollowsTheEdits() {
        QVERIFY(!w().isWindowModified());
        prepare(Gesture::Stroke);
        perform(Gesture::Stroke);
        QVERIFY(w().isWindowModified());
        QVERIFY(!w().undoStack()->isClean());
        f->action("saveRoomAction")->trigger();
        QVERIFY2(f->prompter->messages.empty(), qPrintable(f->prompter->texts().join('\n')));
        QVERIFY(w().undoStack()->isClean());
        QVERIFY(!w().isWindowModified());
        f->action("undoAction")->trigger(); // the room now differs from what was saved
        QVERIFY(w().isWindowModified());
        f->action("redoAction")->trigger();
        QVERIFY(!w().isWindowModified());
    }

    void undoDuringAStrokeEndsTheStrokeFirst() {
        const WorkLayout stored = layout();
        f->shown().SelectTile(9);
        room().click(Qt::LeftButton, {200, 200}); // a first step, so that Undo is enabled
        const WorkLayout firstStep = layout();
        room().press(Qt::LeftButton, {1, 1});
        room().move({40, 1});
        f->action("undoAction")
            ->trigger(); // e.g. Ctrl+Z with the button still held: undoes the stroke so far
        QCOMPARE(layout(), firstStep);
        room().move({80, 1}); // the stroke is over: nothing more is painted
        room().release(Qt::LeftButton, {80, 1});
        QCOMPARE(layout(), firstStep);
        QCOMPARE(w().undoStack()->count(), 2);
        f->action("redoAction")->trigger();
        QCOMPARE(f->shown().TileAt({1, 0, 0}), 9);
        QCOMPARE(f->shown().TileAt({1, 1, 0}), 9);
        QVERIFY(f->shown().TileAt({1, 2, 1}) != 9);
        f->action("undoAction")->trigger();
        f->action("undoAction")->trigger();
        QCOMPARE(layout(), stored);
    }
};

QTEST_MAIN(tst_MainWindowUndo)
#include "tst_MainWindowUndo.moc"
