// The window on the image as one document: drafts of several rooms kept while stepping between them, one
// Save of all of them, the History dock with every step and its room, undo of a step in another room, Save
// As, and the question before the file is left.
#include "ui/ViewMouse.h"
#include "ui/WindowFixture.h"

#include <QAction>
#include <QDockWidget>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QUndoStack>
#include <QUndoView>

using namespace korvu;
using namespace korvu::test;

class tst_MainWindowDocument : public QObject {
    Q_OBJECT

    std::unique_ptr<WindowFixture> f;

    MainWindow& w() { return *f->window; }
    ViewMouse room() { return {&w(), f->roomView()}; }
    void goTo(int number) {
        auto* box = f->control<QSpinBox>("roomNumberBox");
        box->setValue(number);
    }
    // Paints tile `tile` into the top-left quadrant of the room on show.
    void paint(int tile) {
        f->shown().SelectTile(tile);
        room().click(Qt::LeftButton, {1, 1});
    }
    int32_t topLeft() { return f->shown().TileAt(QuadrantRef{kLayerBG1, 0, 0}); }

private slots:
    void init() {
        f = std::make_unique<WindowFixture>();
        QVERIFY(f->openAndShow());
    }
    void cleanup() { f.reset(); }

    void draftsOfSeveralRoomsStayAndOneSaveWritesThemAll() {
        goTo(3);
        paint(9);
        goTo(97);
        paint(11);
        goTo(3);
        QCOMPARE(topLeft(), 9);
        QCOMPARE(f->roomView()->bitmap(), RoomViewOf(f->shown()));
        goTo(97);
        QCOMPARE(topLeft(), 11);
        QVERIFY(f->prompter->questions.isEmpty());
        QCOMPARE(f->shown().Document().RoomsWithEdits(), (std::vector<int32_t>{3, 97}));
        QVERIFY(w().isWindowModified());
        QVERIFY(w().windowTitle().contains(QStringLiteral("2 rooms edited")));

        f->action("saveRoomAction")->trigger();
        QVERIFY2(f->prompter->messages.empty(), qPrintable(f->prompter->texts().join('\n')));
        QVERIFY(!w().isWindowModified());
        const auto saved = ModelOf(ReadFile(f->path), f->path);
        QCOMPARE(saved->Document().TileAt(3, QuadrantRef{kLayerBG1, 0, 0}), 9);
        QCOMPARE(saved->Document().TileAt(97, QuadrantRef{kLayerBG1, 0, 0}), 11);
        QCOMPARE(w().undoStack()->count(), 2); // the history outlives the save
    }

    void historyDockListsEachStepWithItsRoomAndAClickGoesThere() {
        goTo(3);
        paint(9);
        goTo(97);
        paint(11);
        goTo(12);
        auto* history = f->control<QDockWidget>("historyDock");
        QVERIFY(!history->isVisible());
        f->action("historyAction")->trigger();
        QVERIFY(history->isVisible());
        auto* list = f->control<QUndoView>("historyView");
        QCOMPARE(list->model()->rowCount(), 3); // the file as opened, then each step
        QCOMPARE(list->model()->index(1, 0).data().toString(), QStringLiteral("Paint (room 3)"));
        QCOMPARE(list->model()->index(2, 0).data().toString(), QStringLiteral("Paint (room 97)"));

        // A click on the file as opened goes back past both steps; the room of the last one undone shows.
        list->setCurrentIndex(list->model()->index(0, 0));
        QCOMPARE(f->room(), 3);
        QCOMPARE(topLeft(), f->shown().Data().ExpandLayout(3)[0][0][0]);
        QVERIFY(f->shown().Document().RoomsWithEdits().empty());
        QCOMPARE(f->roomView()->bitmap(), RoomViewOf(f->shown()));
        // And forward again to the last step: room 97 shows its paint.
        list->setCurrentIndex(list->model()->index(2, 0));
        QCOMPARE(f->room(), 97);
        QCOMPARE(topLeft(), 11);
        QCOMPARE(f->roomView()->bitmap(), RoomViewOf(f->shown()));
    }

    void undoOfAStepInAnotherRoomShowsThatRoom() {
        goTo(3);
        const int32_t stored = topLeft();
        paint(9);
        goTo(50);
        QCOMPARE(f->action("undoAction")->text(), QStringLiteral("Undo Paint"));
        f->action("undoAction")->trigger();
        QCOMPARE(f->room(), 3);
        QCOMPARE(f->control<QSpinBox>("roomNumberBox")->value(), 3);
        QCOMPARE(topLeft(), stored);
        QCOMPARE(f->roomView()->bitmap(), RoomViewOf(f->shown()));
        goTo(60);
        f->action("redoAction")->trigger();
        QCOMPARE(f->room(), 3);
        QCOMPARE(topLeft(), 9);
    }

    void saveAsWritesTheNewFileAndGoesOnWithIt() {
        paint(9);
        const QString other = f->dir.filePath(QStringLiteral("copy.sfc"));
        f->prompter->savePaths = {other};
        f->action("saveAsAction")->trigger();
        QVERIFY2(f->prompter->messages.empty(), qPrintable(f->prompter->texts().join('\n')));
        QVERIFY(ReadFile(f->path) == f->contentBytes); // the file opened is left as it was
        QVERIFY(w().windowTitle().startsWith(QStringLiteral("copy.sfc")));
        QVERIFY(!w().isWindowModified());
        QCOMPARE(ModelOf(ReadFile(other), other)->Document().TileAt(97, QuadrantRef{kLayerBG1, 0, 0}), 9);
        // Save now writes into the new file.
        goTo(98);
        paint(10);
        f->action("saveRoomAction")->trigger();
        QCOMPARE(ModelOf(ReadFile(other), other)->Document().TileAt(98, QuadrantRef{kLayerBG1, 0, 0}), 10);
        QVERIFY(ReadFile(f->path) == f->contentBytes);
    }

    void leavingTheFileAsksAboutEveryRoomsEdits() {
        goTo(3);
        paint(9);
        goTo(97);
        paint(11);
        f->prompter->answers = {Prompter::Answer::Cancel};
        w().close();
        QCOMPARE(f->prompter->questions, QStringList({"Save changes to rooms 3 and 97?"}));
        QVERIFY(w().isVisible());
        QCOMPARE(f->shown().Document().RoomsWithEdits(), (std::vector<int32_t>{3, 97}));
    }
};

QTEST_MAIN(tst_MainWindowDocument)
#include "tst_MainWindowDocument.moc"
