// The main window's file commands and Copy Room: Save checked against the model's bytes, the
// out-of-space message, a failed Save and a later one, Copy Room through the real room-number dialog,
// the unsaved-edits question with each answer, and About.
#include "render/RoomView.h"
#include "ui/EditorSettings.h"
#include "ui/WindowFixture.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>

using namespace korvu;
using namespace korvu::test;

namespace {

// Every one of the 4096 definitions is named by some room (rooms r and r + 8 name the same 512), and no
// two hold the same four tiles: a new combination finds no room in the table.
RomContent FullTable() {
    // Painting tile 1000 into quadrant 3 of a cell can't match here, because each definition ends
    // in 0, 0.
    RomContent content = DistinctRooms();
    // The first two tiles are the remainder and the quotient of d by 1311, so the pair gives d
    // back and no two are equal. Definition 1310 is {1310, 0, 0, 0}, 1311 is {0, 1, 0, 0} and 4095
    // is {162, 3, 0, 0}.
    for (size_t d = 0; d < content.tiles32.size(); ++d)
        content.tiles32[d] = {uint16_t(d % 1311), uint16_t(d / 1311), 0, 0};
    for (size_t r = 0; r < content.rooms.size(); ++r)
        for (size_t c = 0; c < size_t(kRoomCells); ++c) {
            // Room 97 has 97 % 8 = 1, so its BG1 cells name definitions from 512 on and its BG2
            // cells from 768 on.
            content.rooms[r].bg1Layout[c] = uint16_t(((r % 8) * 512 + c) % 4096);
            content.rooms[r].bg2Layout[c] = uint16_t(((r % 8) * 512 + 256 + c) % 4096);
        }
    return content;
}

// What runAction can do to the window. It is also the type of a test data column.
enum class Action { Step, Open, Exit, Close };

} // namespace

// QTest::addColumn and QFETCH carry values in a QVariant, which needs the type declared to Qt. The
// macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Action)
Q_DECLARE_METATYPE(Prompter::Answer)

class tst_MainWindowFiles : public QObject {
    Q_OBJECT

    std::unique_ptr<WindowFixture> f;

    // Valid only between init() and cleanup(), since the fixture owns the window.
    MainWindow& w() { return *f->window; }
    void paint(int tile, QPoint at) {
        f->shown().SelectTile(tile);
        // A real mouse click on the room view, so the window's own event handling is tested.
        // expectedAfter gives the same point straight to PaintAt.
        QTest::mouseClick(f->roomView(), Qt::LeftButton, {}, at);
    }
    // The image bytes the model writes for the fixture's image after the same paints and a pack.
    std::vector<uint8_t> expectedAfter(const std::vector<std::pair<int, QPoint>>& paints) {
        // Starts from the bytes kept in memory, not from the file, so a Save that has already
        // happened can't leak into the expectation. A test that opens another file has to set
        // f->path first or build its own model.
        auto model = ModelOf(f->contentBytes, f->path);
        for (const auto& [tile, at] : paints) {
            model->SelectTile(tile);
            model->PaintAt(at.x(), at.y());
        }
        return PackedBytes(*model);
    }
    void runAction(Action action) {
        switch (action) {
        case Action::Step:
            QTest::mouseClick(f->control<QPushButton>("stepRightButton"), Qt::LeftButton);
            break;
        case Action::Open:
            f->action("openAction")->trigger();
            break;
        case Action::Exit:
            f->action("exitAction")->trigger();
            break;
        case Action::Close:
            w().close();
            break;
        }
    }

private slots:
    // Qt Test calls this before each test function and before each data row, so every row starts
    // with a new window on an unedited image.
    void init() {
        f = std::make_unique<WindowFixture>();
        QVERIFY(f->openAndShow());
    }
    // Destroys the old window before init() builds the next; the assignment there would otherwise
    // drop it only after the new one exists.
    void cleanup() { f.reset(); }

    void saveWritesThePackedLayout() {
        paint(5, {1, 1});
        // Cells are 32 pixels wide, 16 to a row, with 16-pixel quadrants: 100 / 32 = 3 with 4 left
        // over, both ways, gives cell 3 * 16 + 3 = 51, quadrant 0.
        paint(700, {100, 100});
        f->action("saveRoomAction")->trigger();
        QVERIFY2(f->prompter->messages.empty(), qPrintable(f->prompter->texts().join('\n')));
        // The whole file is compared, so a stray write outside the painted room would fail too.
        QVERIFY(ReadFile(f->path) == expectedAfter({{5, {1, 1}}, {700, {100, 100}}}));
        QVERIFY(!f->shown().Document().HasUnwrittenChanges());
        QCOMPARE(f->shown().TileAt({1, 51, 0}), 700); // the work layout stays as it was

        // The room shows its saved layout when shown again, without a question.
        QTest::mouseClick(f->control<QPushButton>("stepRightButton"), Qt::LeftButton);
        // Leaving room 97 and coming back makes the window show it anew, where an edit that Save
        // had lost would be missing.
        QTest::mouseClick(f->control<QPushButton>("stepLeftButton"), Qt::LeftButton);
        QVERIFY(f->prompter->questions.isEmpty());
        QCOMPARE(f->shown().TileAt({1, 0, 0}), 5);
        QCOMPARE(f->shown().TileAt({1, 51, 0}), 700);
    }

    // Nothing changed since Open: the file already holds what the window shows and is not written again.
    void saveOfAnUnchangedRoomWritesNothing() {
        // With the file gone, any write would make it exist again, even one of identical bytes.
        QVERIFY(QFile::remove(f->path));
        f->action("saveRoomAction")->trigger();
        QVERIFY(!QFile::exists(f->path));
        QCOMPARE(w().statusBar()->currentMessage(), QStringLiteral("No changes to save in rom.sfc"));
        QVERIFY(f->prompter->messages.empty());
    }

    // Two cells need a new definition and none is free. Save has to report both in one message,
    // write what it can and keep the edits.
    void outOfSpaceIsToldAndTheFileStillWritten() {
        const QString full = f->dir.filePath(QStringLiteral("full.sfc"));
        const std::vector<uint8_t> bytes = ImageBytes(FullTable());
        QVERIFY(WriteFile(full, bytes));
        QVERIFY(w().OpenFile(full));
        paint(1000, {20, 20});  // cell 0, quadrant 3: a new combination
        // 84 / 32 = 2 with 20 left over and 116 / 32 = 3 with 20 left over, so this is cell 3 * 16
        // + 2 = 50, in its lower right quadrant.
        paint(1000, {84, 116}); // cell 50, quadrant 3: another
        f->action("saveRoomAction")->trigger();

        // QCOMPARE leaves the test on a mismatch, so front() below is reached only when a message
        // exists.
        QCOMPARE(f->prompter->messages.size(), size_t(1));
        const RecordingPrompter::Message& shown = f->prompter->messages.front();
        QCOMPARE(shown.text, QStringLiteral("Out of space for 32x32 tiles!"));
        // The space after the number ends it, so a longer number with the same first digits can't
        // pass.
        QVERIFY2(shown.details.contains(QStringLiteral("BG1 cell 0 ")), qPrintable(shown.details));
        QVERIFY2(shown.details.contains(QStringLiteral("BG1 cell 50 ")), qPrintable(shown.details));

        // expectedAfter starts from the fixture's own image, so the model is built here from the
        // full table's bytes.
        auto model = ModelOf(bytes, full);
        model->SelectTile(1000);
        model->PaintAt(20, 20);
        model->PaintAt(84, 116);
        QVERIFY(ReadFile(full) == PackedBytes(*model));
        QVERIFY(f->shown().Document().HasUnsavedEdits()); // the cells kept their old blocks
        QCOMPARE(f->shown().TileAt({1, 0, 3}), 1000);
    }

    // A Save that writes nothing shows only its failure: the out-of-space message is about a save that
    // happened.
    void failedSaveOfCellsWithoutADefinitionShowsOnlyTheFailure() {
        EditorSettings().setKeepBackup(false); // the save itself is to fail here, not the backup before it
        const QString folder = f->dir.filePath(QStringLiteral("sub"));
        QVERIFY(QDir().mkpath(folder));
        const QString full = folder + QStringLiteral("/full.sfc");
        QVERIFY(WriteFile(full, ImageBytes(FullTable())));
        QVERIFY(w().OpenFile(full));
        paint(1000, {20, 20}); // a combination no definition holds
        // The folder has to go after OpenFile, which needs the file. Without it Save has nowhere
        // to write.
        QVERIFY(QDir(folder).removeRecursively());

        f->action("saveRoomAction")->trigger();
        // The table is full as well, so a Save that also reported the lack of space would give two
        // messages.
        QCOMPARE(f->prompter->messages.size(), size_t(1));
        const QString message = f->prompter->messages.front().text;
        QVERIFY2(message.startsWith(QStringLiteral("Could not save")), qPrintable(message));
        QCOMPARE(f->shown().TileAt({1, 0, 3}), 1000);
    }

    void failedSaveKeepsTheEditsForALaterSave() {
        EditorSettings().setKeepBackup(false); // the save itself is to fail here, not the backup before it
        const QString folder = f->dir.filePath(QStringLiteral("sub"));
        QVERIFY(QDir().mkpath(folder));
        const QString inFolder = folder + QStringLiteral("/rom.sfc");
        QVERIFY(WriteFile(inFolder, f->contentBytes));
        QVERIFY(w().OpenFile(inFolder));
        paint(5, {1, 1});
        QVERIFY(QDir(folder).removeRecursively());

        f->action("saveRoomAction")->trigger();
        QCOMPARE(f->prompter->messages.size(), size_t(1));
        const QString message = f->prompter->messages.front().text;
        QVERIFY2(message.startsWith(QStringLiteral("Could not save")), qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("rom.sfc")), qPrintable(message));
        QCOMPARE(f->shown().TileAt({1, 0, 0}), 5);
        // The document must still count as changed, or the later Save would find nothing to write.
        QVERIFY(f->shown().Document().HasUnwrittenChanges());

        // Exit asks; Save fails again, so the window stays open with the edits.
        f->prompter->answers = {Prompter::Answer::Save};
        f->action("exitAction")->trigger();
        QVERIFY(w().isVisible());
        QCOMPARE(f->prompter->messages.size(), size_t(2));

        // Only the folder comes back, not the file, so this Save has to produce the whole image
        // from memory.
        QVERIFY(QDir().mkpath(folder));
        f->action("saveRoomAction")->trigger();
        QCOMPARE(f->prompter->messages.size(), size_t(2));
        // expectedAfter builds its model with f->path, so it is pointed at the file that was
        // opened here.
        f->path = inFolder;
        QVERIFY(ReadFile(inFolder) == expectedAfter({{5, {1, 1}}}));
        QVERIFY(!f->shown().Document().HasUnwrittenChanges());
    }

    void copyRoomThroughTheDialog_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("copied"); // -1: nothing copied
        QTest::newRow("0") << "0" << 0;
        // 142 is the highest number accepted; 143 below copies nothing.
        QTest::newRow("142") << "142" << 142;
        QTest::newRow("the room on show copies itself as it shows: nothing changes") << "97" << -1;
        QTest::newRow("143") << "143" << -1;
        QTest::newRow("-1") << "-1" << -1;
        QTest::newRow("text") << "twelve" << -1;
        QTest::newRow("empty") << "" << -1;
    }
    void copyRoomThroughTheDialog() {
        QFETCH(QString, typed);
        QFETCH(int, copied);
        // The edit makes the work layout differ from the stored one. In the "97" row, a copy taken
        // from the stored room would lose tile 5 and fail.
        paint(5, {1, 1});
        // Moves the picker off its first page, so that a copy which reset the page would be
        // noticed.
        QTest::mouseClick(f->control<QPushButton>("nextPageButton"), Qt::LeftButton);
        // These are copies, not references, because the command may change the view they come
        // from.
        const WorkLayout before = f->shown().Room().layout;
        const PickerChoice pickerChoiceBefore = f->shown().Picker();
        const ViewOptions viewBefore = f->shown().Options();
        const QImage pickerBefore = f->tilePicker()->bitmap();

        // The answer has to be arranged before the trigger, since the dialog opens and closes
        // within it.
        AnswerRoomDialog(typed);
        f->action("copyRoomAction")->trigger();

        const DocumentView& s = f->shown();
        // A refused entry leaves the layout as painted. An accepted one replaces all of it, tile 5
        // included, with the stored layout of the typed room.
        QCOMPARE(s.Room().layout, copied < 0 ? before : s.Data().ExpandLayout(copied));
        QCOMPARE(f->room(), 97);
        QCOMPARE(f->control<QSpinBox>("roomNumberBox")->text(), QStringLiteral("97"));
        QCOMPARE(s.Picker().selectedTile, pickerChoiceBefore.selectedTile);
        QCOMPARE(s.Picker().page, pickerChoiceBefore.page);
        QCOMPARE(s.Options().editLayer, viewBefore.editLayer);
        QCOMPARE(f->tilePicker()->bitmap(), pickerBefore);
        // The bitmap on screen must match a fresh rendering of the document, so a copy without a
        // repaint fails.
        QCOMPARE(f->roomView()->bitmap(), RoomViewOf(s));
        QVERIFY(f->prompter->messages.empty());
    }

    void copyRoomCancelledCopiesNothingAndEachDialogStartsEmpty() {
        const WorkLayout before = f->shown().Room().layout;
        WhenRoomDialogShows([](RoomNumberDialog& dialog) {
            QTest::keyClicks(dialog.numberBox, QStringLiteral("12"));
            QTest::mouseClick(dialog.cancelButton, Qt::LeftButton);
        });
        f->action("copyRoomAction")->trigger();
        QCOMPARE(f->shown().Room().layout, before);

        // A value the box can't hold at the start: if the callback never ran, the comparison with
        // an empty string would fail.
        QString shownText = QStringLiteral("not seen");
        WhenRoomDialogShows([&shownText](RoomNumberDialog& dialog) {
            shownText = dialog.numberBox->text();
            QTest::keyClick(dialog.numberBox, Qt::Key_Escape);
        });
        f->action("copyRoomAction")->trigger();
        QCOMPARE(shownText, QString());
        QCOMPARE(f->shown().Room().layout, before);
    }

    void copyRoomThenSaveStoresTheCopyInTheRoomOnShow() {
        AnswerRoomDialog(QStringLiteral("12"));
        f->action("copyRoomAction")->trigger();
        f->action("saveRoomAction")->trigger();
        QVERIFY(f->prompter->messages.empty());

        const auto original = ModelOf(f->contentBytes, f->path);
        const auto saved = ModelOf(ReadFile(f->path), f->path);
        // Compared as expanded tiles, since packing may name other definitions that hold the same
        // tiles. The source room's stored numbers, below, must be untouched.
        QCOMPARE(saved->Data().ExpandLayout(97), original->Data().ExpandLayout(12));
        QCOMPARE(saved->Data().rooms[12].bg1Layout, original->Data().rooms[12].bg1Layout);
        QCOMPARE(saved->Data().rooms[12].bg2Layout, original->Data().rooms[12].bg2Layout);
    }

    void unsavedEditsAreAskedAbout_data() {
        QTest::addColumn<Action>("action");
        QTest::addColumn<Prompter::Answer>("answer");
        const std::pair<const char*, Action> actions[] = {
            {"open", Action::Open}, {"exit", Action::Exit}, {"close", Action::Close}};
        const std::pair<const char*, Prompter::Answer> answers[] = {{"save", Prompter::Answer::Save},
                                                                    {"discard", Prompter::Answer::Discard},
                                                                    {"cancel", Prompter::Answer::Cancel}};
        // Three actions by three answers give nine rows, named like "open, save".
        for (const auto& [actionName, action] : actions)
            for (const auto& [answerName, answer] : answers)
                QTest::addRow("%s, %s", actionName, answerName) << action << answer;
    }
    void unsavedEditsAreAskedAbout() {
        QFETCH(Action, action);
        QFETCH(Prompter::Answer, answer);
        paint(5, {1, 1});
        f->prompter->answers = {answer};
        // Used only by the rows that get as far as the file dialog. It names the same file, so
        // room 97 is expected after Open too.
        f->prompter->openPaths << f->path;
        runAction(action);

        // Comparing the whole list also proves that the question came only once.
        QCOMPARE(f->prompter->questions, QStringList({"Save changes to room 97?"}));
        const bool wentOn = answer != Prompter::Answer::Cancel;
        // Only Save may touch the file; after Discard and Cancel it must hold its original bytes.
        if (answer == Prompter::Answer::Save)
            QVERIFY(ReadFile(f->path) == expectedAfter({{5, {1, 1}}}));
        else
            QVERIFY(ReadFile(f->path) == f->contentBytes);
        // The question comes before the file dialog, so Cancel means that no dialog opens.
        QCOMPARE(f->prompter->fileDialogs, action == Action::Open && wentOn ? 1 : 0);
        const bool closing = action == Action::Exit || action == Action::Close;
        // The window is hidden only when Exit or Close went on. Open leaves it visible with any
        // answer.
        QCOMPARE(w().isVisible(), !(closing && wentOn));
        QCOMPARE(f->room(), 97);
        if (!wentOn) {
            QCOMPARE(f->shown().TileAt({1, 0, 0}), 5);
            QVERIFY(f->shown().Document().HasUnsavedEdits());
        }
        QVERIFY(f->prompter->messages.empty());
    }

    // Step, Open and Exit in turn on an unedited room: each must go through without a question.
    void withoutEditsNothingIsAsked() {
        f->prompter->openPaths << f->path;
        QTest::mouseClick(f->control<QPushButton>("stepRightButton"), Qt::LeftButton);
        QCOMPARE(f->room(), 98);
        f->action("openAction")->trigger();
        QCOMPARE(f->prompter->fileDialogs, 1);
        f->action("exitAction")->trigger();
        QVERIFY(!w().isVisible());
        QVERIFY(f->prompter->questions.isEmpty());
    }

    void aboutNamesTheProgramAndVersion() {
        f->action("aboutAction")->trigger();
        QCOMPARE(f->prompter->messages.size(), size_t(1));
        const QString text = f->prompter->messages.front().text;
        QVERIFY2(text.contains(QStringLiteral("KORVU")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral(KORVU_VERSION)), qPrintable(text));
    }

    // The window and the About box show the program's icon, in every size the build rendered from its SVG.
    void windowAndAboutShowTheProgramIcon() {
        const QIcon icon = w().windowIcon();
        for (const int size : {16, 32, 48, 64, 256}) {
            // Checked apart from the pixmap, because QIcon scales a larger image down when a size
            // is missing and would hide the gap.
            QVERIFY2(icon.availableSizes().contains(QSize(size, size)), qPrintable(QString::number(size)));
            const QImage image = icon.pixmap(QSize(size, size)).toImage();
            // Its corners are transparent, its middle is the opaque floor of the room.
            QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
            QCOMPARE(qAlpha(image.pixel(size / 2, size / 2)), 255);
        }
        f->action("aboutAction")->trigger();
        QCOMPARE(f->prompter->messages.size(), size_t(1));
        QCOMPARE(f->prompter->messages.front().kind, QStringLiteral("about"));
        // Compared as images, since QPixmap has no comparison of its pixels.
        QCOMPARE(f->prompter->messages.front().icon.pixmap(64).toImage(), icon.pixmap(64).toImage());
    }
};

// Supplies main() with the application object that widgets need. The moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(tst_MainWindowFiles)
#include "tst_MainWindowFiles.moc"
