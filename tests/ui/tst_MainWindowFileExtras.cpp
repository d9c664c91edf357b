// The main window's file extras: Open Recent (the last eight files, kept in the settings), a ROM file
// dropped on the window, the backups at the first save and their preference, the questions before writing
// over another program's change or into an image read with warnings, and the PNG export of the room on
// show and of every room with its cancellable progress.
#include "render/ExportRooms.h"
#include "render/RoomView.h"
#include "render/TileDraw.h"
#include "ui/DialogProgress.h"
#include "ui/EditorSettings.h"
#include "ui/PreferencesDialog.h"
#include "ui/ViewMouse.h"
#include "ui/WindowFixture.h"

#include <QAction>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>

#include <unistd.h>

using namespace korvu;
using namespace korvu::test;

// QtTest keeps the values of data rows by meta type, so these enums must be declared before
// addColumn and QFETCH can use them. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Prompter::Answer)
Q_DECLARE_METATYPE(Prompter::DiskAnswer)

class tst_MainWindowFileExtras : public QObject {
    Q_OBJECT

    std::unique_ptr<WindowFixture> f;

    // Both helpers read f when called, so they work only between init and cleanup, as do the
    // helpers below that use the window.
    MainWindow& w() { return *f->window; }
    ViewMouse room() { return {&w(), f->roomView()}; }
    // Another copy of the fixture's image in the test's folder.
    QString copyOfImage(const QString& name) {
        // The copies have the same bytes as the open file, so a test has to tell files apart by
        // path and not by content. Helpers that return a value stop with qFatal, because QVERIFY
        // contains a plain return and would not compile here.
        const QString path = f->dir.filePath(name);
        if (!WriteFile(path, f->contentBytes))
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }
    // Turns the menu into a list of texts, with "-" for a separator, so that the order, the
    // numbering and the fixed entries can be compared in one go.
    QStringList recentMenuTexts() {
        QStringList texts;
        for (QAction* item : f->control<QMenu>("openRecentMenu")->actions())
            texts << (item->isSeparator() ? QStringLiteral("-") : item->text());
        return texts;
    }
    // Finds the entry by the absolute path kept in its data; the visible text also has a number
    // and native separators. The action belongs to the menu, whose entries change with the files
    // opened, so the tests look it up again for each use.
    QAction* recentItem(const QString& path) {
        for (QAction* item : f->control<QMenu>("openRecentMenu")->actions())
            if (item->data().toString() == QFileInfo(path).absoluteFilePath())
                return item;
        qFatal("%s is not in Open Recent", qPrintable(path));
    }
    // Plays a drag as Qt delivers it: the drop is sent only if the enter event was accepted. The
    // mime data ends with this function while the callers wait for the file to open, so the window
    // must have taken the path by the time the drop event returns.
    bool drop(const QString& path) { // true when the window accepted the drag
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        const QPoint at(400, 300);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&w(), &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&w(), &dropped);
        return true;
    }
    QString openPath() { return QString::fromStdString(f->shown().Image()->FileName()); }
    // The fixture's image with room 97's BG1 naming definition `definition`, written over the open file in
    // place, as another program would; returns its bytes.
    std::vector<uint8_t> changedByAnother(uint16_t definition) {
        // Only room 97's BG1 layout is filled with another value, so the image stays readable and
        // still differs from the one that was opened. Calls with different definitions produce
        // different files, and so separate changes.
        RomContent content = DistinctRooms();
        content.rooms[97].bg1Layout.fill(definition);
        const std::vector<uint8_t> bytes = ImageBytes(content);
        if (!WriteFile(f->path, bytes))
            qFatal("cannot write %s", qPrintable(f->path));
        return bytes;
    }
    // What Save writes for the window's edits: its image with the work layout packed.
    std::vector<uint8_t> savedWithOurEdit() { return PackedBytes(f->shown()); }
    // The window becomes the active one again; what that asks is asked once the event loop comes round.
    void activate() {
        // The event is sent directly, which spares the test from moving the real focus between
        // windows. processEvents then lets the postponed question be asked and answered before the
        // caller counts the questions.
        QEvent activation(QEvent::ActivationChange);
        QApplication::sendEvent(&w(), &activation);
        QCoreApplication::processEvents();
    }
    // Paints the top left quadrant with the selected tile, the smallest edit that gives Save
    // something to write.
    void paint() { room().click(Qt::LeftButton, {1, 1}); }
    // This and readPng convert to RGB32 because comparing two QImages takes their pixel format
    // into account, and a PNG that is read back comes in the format the reader chose.
    QImage shownAsPng() { return Opaque(RoomViewOf(f->shown())).convertToFormat(QImage::Format_RGB32); }
    static QImage readPng(const QString& path) { return QImage(path).convertToFormat(QImage::Format_RGB32); }

private slots:
    void init() {
        f = std::make_unique<WindowFixture>();
        // If this fails, QtTest skips the test body, so the tests start with the fixture's image
        // open and no edits made by them.
        QVERIFY(f->openAndShow());
    }
    // Frees the window before init makes the next one, so two fixtures do not exist side by side.
    void cleanup() { f.reset(); }

    // --- Open Recent -------------------------------------------------------------------------------------

    void recentFilesKeepTheLastEightMostRecentFirst() {
        // Built up newest first beside the real list. The file opened by the fixture counts as the
        // oldest entry.
        QStringList opened{QFileInfo(f->path).absoluteFilePath()};
        // Nine copies and the fixture's file make ten openings, so the two oldest, the fixture's
        // file and copy0, must have dropped off.
        for (int i = 0; i < 9; ++i) {
            const QString path = copyOfImage(QStringLiteral("copy%1.sfc").arg(i));
            QVERIFY(w().OpenFile(path));
            opened.prepend(QFileInfo(path).absoluteFilePath());
        }
        QVERIFY(!w().OpenFile(f->dir.filePath(QStringLiteral("missing.sfc")))); // a failed open is not kept
        // Clears what the failed opening reported, so that the check at the end of the test covers
        // just the steps from here on.
        f->prompter->messages.clear();
        QCOMPARE(EditorSettings().recentFiles(), opened.mid(0, 8));
        QStringList expectedMenu;
        // The ampersand makes the number the entry's mnemonic key, counted from 1 for the most
        // recent file.
        for (int i = 0; i < 8; ++i)
            expectedMenu << QStringLiteral("&%1 %2").arg(i + 1).arg(QDir::toNativeSeparators(opened[i]));
        expectedMenu << QStringLiteral("-") << QStringLiteral("Clear Recent Files");
        QCOMPARE(recentMenuTexts(), expectedMenu);

        // Opening one again moves it to the top, once.
        recentItem(opened[5])->trigger();
        // opened holds copy8 down to copy0, so index 5 is copy3, a file from the middle of the
        // list.
        QCOMPARE(openPath(), opened[5]);
        QCOMPARE(EditorSettings().recentFiles().front(), opened[5]);
        // Moving must take the old entry out: one occurrence, and still eight files in the list.
        QCOMPARE(EditorSettings().recentFiles().count(opened[5]), 1);
        QCOMPARE(EditorSettings().recentFiles().size(), 8);

        f->action("clearRecentAction")->trigger();
        QVERIFY(EditorSettings().recentFiles().isEmpty());
        QCOMPARE(recentMenuTexts(), QStringList({"-", "Clear Recent Files"}));
        // With no files left there is nothing to clear, so the entry stays in the menu but cannot
        // be chosen.
        QVERIFY(!f->action("clearRecentAction")->isEnabled());
        QVERIFY(f->prompter->messages.empty());
    }

    void recentFileOpensAfterTheUnsavedEditsQuestion_data() {
        QTest::addColumn<Prompter::Answer>("answer");
        QTest::newRow("discard") << Prompter::Answer::Discard;
        QTest::newRow("cancel") << Prompter::Answer::Cancel;
    }
    void recentFileOpensAfterTheUnsavedEditsQuestion() {
        QFETCH(Prompter::Answer, answer);
        const QString other = copyOfImage(QStringLiteral("other.sfc"));
        // Opening the second file first leaves the fixture's file in the list without being the
        // open one, so choosing it is a real change of file.
        QVERIFY(w().OpenFile(other));
        paint();
        // The answer is queued before the action is triggered, because the question is asked and
        // answered during that call.
        f->prompter->answers = {answer};
        recentItem(f->path)->trigger();
        QCOMPARE(f->prompter->questions, QStringList({"Save changes to room 97?"}));
        // Discard goes on to the chosen file and loses the edit; Cancel has to keep both the open
        // file and its edit, which the next two checks follow.
        const bool opened = answer == Prompter::Answer::Discard;
        QCOMPARE(openPath(), QFileInfo(opened ? f->path : other).absoluteFilePath());
        QCOMPARE(f->shown().Document().HasUnsavedEdits(), !opened);
    }

    void recentFileThatIsGoneLeavesTheList() {
        const QString other = copyOfImage(QStringLiteral("other.sfc"));
        QVERIFY(w().OpenFile(other));
        // The file disappears from disk while it is still listed, so the menu does not know of it
        // until the entry is chosen.
        QVERIFY(QFile::remove(f->path));
        recentItem(f->path)->trigger();
        QCOMPARE(f->prompter->messages.size(), size_t(1));
        QVERIFY(f->prompter->messages.front().text.contains(QStringLiteral("no longer exists")));
        QCOMPARE(EditorSettings().recentFiles(), QStringList({QFileInfo(other).absoluteFilePath()}));
        // One file, the separator and the clear entry are left.
        QCOMPARE(recentMenuTexts().size(), 3);
        // The failed choice must not close or replace the file that was open.
        QCOMPARE(openPath(), QFileInfo(other).absoluteFilePath());
    }

    // --- Drop
    // ------------------------------------------------------------------------------------------------

    void droppedFileIsOpened_data() {
        QTest::addColumn<bool>("edited");
        QTest::addColumn<Prompter::Answer>("answer");
        QTest::addColumn<bool>("opened");
        // Without edits no question may be asked, so the Cancel in this row would block the
        // opening only if one were asked after all.
        QTest::newRow("no edits") << false << Prompter::Answer::Cancel << true;
        QTest::newRow("edits discarded") << true << Prompter::Answer::Discard << true;
        QTest::newRow("edits kept") << true << Prompter::Answer::Cancel << false;
    }
    void droppedFileIsOpened() {
        QFETCH(bool, edited);
        QFETCH(Prompter::Answer, answer);
        QFETCH(bool, opened);
        const QString other = copyOfImage(QStringLiteral("dropped.sfc"));
        if (edited)
            paint();
        f->prompter->answers = {answer};
        QVERIFY(drop(other));
        // The file may be opened after the drop event has returned, so the test waits for the
        // question and the path instead of checking once. In the Cancel row the path never
        // changes, and the recorded question is what shows that the drop was handled.
        QTRY_COMPARE(f->prompter->questions.size(), edited ? 1 : 0);
        QTRY_COMPARE(openPath(), QFileInfo(opened ? other : f->path).absoluteFilePath());
        QCOMPARE(f->shown().Document().HasUnsavedEdits(), edited && !opened);
        // The title begins with the open file's name, so it must change along with the file and
        // stay when the opening was cancelled.
        QCOMPARE(w().windowTitle().startsWith(QStringLiteral("dropped.sfc")), opened);
    }

    void onlyOneLocalFileIsAcceptedAsADrop() {
        // Both addresses are valid local files, so the number of files alone is the reason for the
        // refusal. It has to come at the enter event, where the pointer can still show it.
        QMimeData two;
        two.setUrls({QUrl::fromLocalFile(f->path), QUrl::fromLocalFile(f->path)});
        QDragEnterEvent enterTwo(QPoint(400, 300), Qt::CopyAction, &two, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&w(), &enterTwo);
        QVERIFY(!enterTwo.isAccepted());
        // A single address this time, but not a local file, so it is refused for its kind.
        QMimeData web;
        web.setUrls({QUrl(QStringLiteral("https://example.com/rom.sfc"))});
        QDragEnterEvent enterWeb(QPoint(400, 300), Qt::CopyAction, &web, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&w(), &enterWeb);
        QVERIFY(!enterWeb.isAccepted());
    }

    // --- Backup
    // -----------------------------------------------------------------------------------------------

    void firstSaveKeepsTheFileAsOpened() {
        const QString backup = f->path + QStringLiteral(".bak");
        // Save writes nothing without a change, so each save in this test is preceded by painting
        // a different place.
        paint();
        f->action("saveRoomAction")->trigger();
        QVERIFY2(f->prompter->messages.empty(), qPrintable(f->prompter->texts().join('\n')));
        // The backup holds the bytes as they were at opening, so it must have been made before the
        // save replaced them.
        QVERIFY(ReadFile(backup) == f->contentBytes);
        const std::vector<uint8_t> firstSave = ReadFile(f->path);
        QVERIFY(firstSave != f->contentBytes);

        // Later saves of the same opening leave the backup alone.
        QVERIFY(QFile::remove(backup));
        room().click(Qt::LeftButton, {100, 100});
        f->action("saveRoomAction")->trigger();
        QVERIFY(!QFile::exists(backup));

        // A new opening keeps the file as it is then.
        QVERIFY(w().OpenFile(f->path));
        // Read before the third save, these bytes are what the new opening found: the result of
        // the two earlier saves, not the original image. NAME.bak is missing at this point, so it
        // can take them.
        const std::vector<uint8_t> reopened = ReadFile(f->path);
        room().click(Qt::LeftButton, {200, 200});
        f->action("saveRoomAction")->trigger();
        QVERIFY(ReadFile(backup) == reopened);
    }

    // The untouched original survives later openings: NAME.bak stays as it was before the first save ever,
    // NAME.prev.bak is the file as the latest opening found it.
    void backupsKeepTheOriginalAcrossOpenings() {
        paint();
        f->action("saveRoomAction")->trigger();
        // The state after the first save is what the second opening will find, and so what
        // NAME.prev.bak must hold at the end.
        const std::vector<uint8_t> firstSave = ReadFile(f->path);
        // After the first save the latest opening is also the first one, so this backup still
        // equals the original.
        QVERIFY(ReadFile(f->path + QStringLiteral(".prev.bak")) == f->contentBytes);

        QVERIFY(w().OpenFile(f->path));
        room().click(Qt::LeftButton, {200, 200});
        f->action("saveRoomAction")->trigger();
        QVERIFY2(f->prompter->messages.empty(), qPrintable(f->prompter->texts().join('\n')));
        // The second save must really have changed the file; otherwise the two backup checks below
        // would prove less.
        QVERIFY(ReadFile(f->path) != firstSave);
        QVERIFY(ReadFile(f->path + QStringLiteral(".bak")) == f->contentBytes);
        QVERIFY(ReadFile(f->path + QStringLiteral(".prev.bak")) == firstSave);
    }

    void noBackupWhenTurnedOff() {
        // The preference is changed while the window is already open, so it has to take effect at
        // the next save without a new opening.
        EditorSettings().setKeepBackup(false);
        paint();
        f->action("saveRoomAction")->trigger();
        QVERIFY(f->prompter->messages.empty());
        QVERIFY(!QFile::exists(f->path + QStringLiteral(".bak")));
        // Leaving out the backup must not keep the save itself from completing.
        QVERIFY(!f->shown().Document().HasUnwrittenChanges());
    }

    void backupThatCannotBeWrittenStopsTheSave() {
        const QString backup = f->path + QStringLiteral(".bak");
        // A folder with the backup's name makes writing that file fail for any user, root
        // included, which withheld permissions would not.
        QVERIFY(QDir().mkpath(backup)); // a folder where the backup would go
        paint();
        f->action("saveRoomAction")->trigger();
        QCOMPARE(f->prompter->messages.size(), size_t(1));
        const QString text = f->prompter->messages.front().text;
        QVERIFY2(text.startsWith(QStringLiteral("Could not keep a backup")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("rom.sfc.bak")), qPrintable(text));
        // The backup comes before the write, so when it fails the file keeps its old bytes and the
        // edit remains pending.
        QVERIFY(ReadFile(f->path) == f->contentBytes); // not saved
        QVERIFY(f->shown().Document().HasUnsavedEdits());
        QVERIFY(w().isWindowModified());

        // Asked at Exit, Save fails the same way and the window stays.
        f->prompter->answers = {Prompter::Answer::Save};
        // Exit asks about the edit and is told to save. As that save fails too, closing would lose
        // the edit.
        f->action("exitAction")->trigger();
        QVERIFY(w().isVisible());

        QVERIFY(QDir(backup).removeRecursively());
        // With the obstacle gone the same edit is saved, and the backup made now still has the
        // bytes from opening: the failed attempts did not count as the first save.
        f->action("saveRoomAction")->trigger();
        QVERIFY(ReadFile(backup) == f->contentBytes);
        QVERIFY(!f->shown().Document().HasUnwrittenChanges());
    }

    void preferencesDialogStoresTheBackupChoice_data() {
        QTest::addColumn<bool>("ok");
        QTest::newRow("OK") << true;
        QTest::newRow("Cancel") << false;
    }
    void preferencesDialogStoresTheBackupChoice() {
        QFETCH(bool, ok);
        bool shownTicked = false;
        // Scheduled before the action is triggered, because trigger blocks while the modal dialog
        // runs; the timer then fires inside the dialog's own event loop.
        QTimer::singleShot(0, qApp, [&] {
            auto* dialog = qobject_cast<PreferencesDialog*>(QApplication::activeModalWidget());
            // Without the dialog there is nothing to click and a different modal window might wait
            // for ever, so the program is stopped here.
            if (dialog == nullptr)
                qFatal("the Preferences dialog is not on show");
            shownTicked = dialog->keepBackupCheck->isChecked();
            // One click unticks the box, so the two ways of closing lead to different results.
            QTest::mouseClick(dialog->keepBackupCheck, Qt::LeftButton);
            dialog->buttons->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
        });
        f->action("preferencesAction")->trigger();
        QVERIFY(shownTicked);
        // OK stores the unticked box, so false is expected; Cancel drops the click and the setting
        // remains true.
        QCOMPARE(EditorSettings().keepBackup(), !ok);
    }

    // --- Changes by another program, images read with warnings
    // ----------------------------------------------------------------------------------------------------

    void saveAsksBeforeWritingOverAChangeOnDisk_data() {
        QTest::addColumn<Prompter::DiskAnswer>("answer");
        QTest::newRow("overwrite") << Prompter::DiskAnswer::Overwrite;
        QTest::newRow("reload") << Prompter::DiskAnswer::Reload;
        QTest::newRow("cancel") << Prompter::DiskAnswer::Cancel;
    }
    void saveAsksBeforeWritingOverAChangeOnDisk() {
        QFETCH(Prompter::DiskAnswer, answer);
        paint();
        // Our bytes are worked out before the file on disk is changed; they are what Overwrite has
        // to write.
        const std::vector<uint8_t> ours = savedWithOurEdit();
        // The other program's change comes after the edit, so at Save both sides have something to
        // lose.
        const std::vector<uint8_t> theirs = changedByAnother(7);
        f->prompter->diskAnswers = {answer};
        f->action("saveRoomAction")->trigger();
        QCOMPARE(f->prompter->questions, QStringList{QStringLiteral("rom.sfc changed on disk.")});
        switch (answer) {
        case Prompter::DiskAnswer::Overwrite:
            // The file is replaced as a whole by our version; the other program's change is not
            // merged in.
            QVERIFY(ReadFile(f->path) == ours);
            QVERIFY(!f->shown().Document().HasUnwrittenChanges());
            break;
        case Prompter::DiskAnswer::Reload:
            QVERIFY(ReadFile(f->path) == theirs);
            // Reload takes in the file from disk and gives up our edit, so nothing is left to
            // save.
            QVERIFY(f->shown().Image()->data == theirs);
            QVERIFY(!w().isWindowModified());
            break;
        case Prompter::DiskAnswer::Cancel:
            QVERIFY(ReadFile(f->path) == theirs);
            // Cancel writes nothing and keeps the edit, which is why the next Save meets the same
            // conflict and has to ask again.
            QVERIFY(f->shown().Document().HasUnwrittenChanges());
            f->action("saveRoomAction")->trigger(); // asked again at the next Save
            QCOMPARE(f->prompter->questions.size(), 2);
            QVERIFY(ReadFile(f->path) == theirs);
            break;
        }
        QVERIFY2(f->prompter->messages.empty(), qPrintable(f->prompter->texts().join('\n')));
    }

    // Coming back to the window after another program changed the file asks once per change.
    void activationAsksOnceAboutEachChangeOnDisk() {
        paint();
        changedByAnother(7);
        activate();
        QCOMPARE(f->prompter->questions, QStringList{QStringLiteral("rom.sfc changed on disk.")}); // Cancel
        // The file has not changed since the question was answered, so a second activation must
        // stay quiet; otherwise each return to the window would ask again.
        activate();
        QCOMPARE(f->prompter->questions.size(), 1);

        // The edit outlived the cancelled question, so it is still part of what Overwrite will
        // write.
        const std::vector<uint8_t> ours = savedWithOurEdit();
        // A new value makes this a further change on disk, which deserves a question of its own.
        changedByAnother(8);
        f->prompter->diskAnswers = {Prompter::DiskAnswer::Overwrite};
        activate();
        QCOMPARE(f->prompter->questions.size(), 2);
        // Overwrite given at activation writes the file there and then, without a separate Save.
        QVERIFY(ReadFile(f->path) == ours);
        // The window's own write has also changed the file on disk; it must not be taken for
        // another program's change.
        activate();
        QCOMPARE(f->prompter->questions.size(), 2);
        QVERIFY2(f->prompter->messages.empty(), qPrintable(f->prompter->texts().join('\n')));
    }

    void firstSaveOfAnImageWithWarningsAsks_data() {
        QTest::addColumn<bool>("save");
        QTest::newRow("save") << true;
        QTest::newRow("cancel") << false;
    }
    void firstSaveOfAnImageWithWarningsAsks() {
        QFETCH(bool, save);
        // Two mebibytes of zeros: large enough to be opened, but with parts that cannot be read as
        // room data, so the loading leaves warnings.
        const std::vector<uint8_t> zeros(2 * 1024 * 1024, 0);
        const QString path = f->dir.filePath(QStringLiteral("zeros.sfc"));
        QVERIFY(WriteFile(path, zeros));
        QVERIFY(w().OpenFile(path));
        const size_t warnings = f->shown().Document().LoadWarningCount();
        // The question is worded in the plural, so the expected text below holds only for more
        // than one warning.
        QVERIFY(warnings > 1);
        // The paint has to change the room, or Save would have nothing to write and no reason to
        // ask; so the tile is chosen here instead of relying on the one selected at the start.
        f->shown().SelectTile(1);
        paint();
        f->prompter->saveAnywayAnswers = {save};
        f->action("saveRoomAction")->trigger();
        const QString question =
            QStringLiteral(
                "zeros.sfc loaded with %1 warnings: parts of it could not be read. Save into it anyway?")
                .arg(warnings);
        QCOMPARE(f->prompter->questions, QStringList{question});
        // The file differs from the zeros exactly when the answer was to save, and the window
        // stays modified exactly when it was not.
        QCOMPARE(ReadFile(path) != zeros, save);
        QCOMPARE(w().isWindowModified(), !save);

        // Once answered with Save, later saves of this opening do not ask; after Cancel the next one asks.
        paint();
        f->action("saveRoomAction")->trigger();
        QCOMPARE(f->prompter->questions.size(), save ? 1 : 2);
    }

    // As editors do for the owner: a file without its owner's write bit is saved into only when the user
    // says so (root could write it anyway); the answer Save holds while the file is open, Cancel writes
    // nothing. The mode stays.
    void saveIntoAFileWithoutItsOwnersWriteBitAsks_data() {
        QTest::addColumn<bool>("save");
        QTest::newRow("save") << true;
        QTest::newRow("cancel") << false;
    }
    void saveIntoAFileWithoutItsOwnersWriteBitAsks() {
        QFETCH(bool, save);
        // Read permission for the owner, the group and others, with no write bit at all.
        const QFileDevice::Permissions readOnly =
            QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
        QVERIFY(QFile::setPermissions(f->path, readOnly));
        // Root writes it anyway once asked to; another user's Save then says why it could not.
        const bool writable = ::access(QFile::encodeName(f->path).constData(), W_OK) == 0;
        paint();
        f->prompter->saveAnywayAnswers = {save};
        f->action("saveRoomAction")->trigger();
        QCOMPARE(f->prompter->questions,
                 QStringList{QStringLiteral(
                     "rom.sfc is read-only: its owner may not write it. Save into it anyway?")});
        // Two things must hold for the file to change: the user agreed and the system lets this
        // process write.
        QCOMPARE(ReadFile(f->path) != f->contentBytes, save && writable);
        // An error is due in one case alone: the user agreed but the system refused. After Cancel
        // there is nothing to report.
        QCOMPARE(f->prompter->messages.empty(), !save || writable);
        // Qt reports the current user's rights in a digit of their own, beside those of the owner,
        // the group and others. The mask leaves that digit out, because it depends on who runs the
        // test.
        QCOMPARE(QFile::permissions(f->path) & 0x7077, readOnly);

        paint();
        f->prompter->saveAnywayAnswers = {false};
        f->action("saveRoomAction")->trigger();
        QCOMPARE(f->prompter->questions.size(), save ? 1 : 2);
    }

    // --- Export
    // --------------------------------------------------------------------------------------------------

    void exportRoomWritesWhatTheViewShows() {
        paint();
        // The grid is switched on so that the comparison shows whether the export follows the
        // view's settings and not just the room's tiles.
        QTest::mouseClick(f->control<QRadioButton>("grid16Button"), Qt::LeftButton);
        const QString png = f->dir.filePath(QStringLiteral("shown.png"));
        f->prompter->savePaths << png;
        f->action("exportRoomAction")->trigger();
        // The proposed name lies in the ROM's folder and has the room number padded to three
        // digits, so files sort in room order.
        QCOMPARE(f->prompter->suggestedPaths,
                 QStringList({QFileInfo(f->path).absoluteDir().filePath(QStringLiteral("room-097.png"))}));
        QVERIFY(f->prompter->messages.empty());
        QCOMPARE(readPng(png), shownAsPng());
        QVERIFY2(w().statusBar()->currentMessage().contains(QStringLiteral("exported")),
                 qPrintable(w().statusBar()->currentMessage()));

        // Cancelled: nothing written.
        QVERIFY(QFile::remove(png));
        // The one queued path has been used up, so the prompter returns none, as when the user
        // closes the file dialog.
        f->action("exportRoomAction")->trigger();
        QVERIFY(!QFile::exists(png));

        // Into a folder that does not exist: told, naming the file.
        f->prompter->savePaths << f->dir.filePath(QStringLiteral("missing/room.png"));
        f->action("exportRoomAction")->trigger();
        // No message was recorded up to here, so this one belongs to the failed write.
        QCOMPARE(f->prompter->messages.size(), size_t(1));
        QVERIFY2(f->prompter->messages.front().text.contains(QStringLiteral("room.png")),
                 qPrintable(f->prompter->messages.front().text));
    }

    void exportAllWritesEveryRoomAsTheViewWouldShowIt() {
        paint(); // room 97 is exported with its unsaved edit
        // Hiding the sprites checks that the view's settings apply to all the exported rooms, not
        // just to the one on show.
        QTest::mouseClick(f->control<QCheckBox>("showSpritesBox"), Qt::LeftButton);
        const QString folder = f->dir.filePath(QStringLiteral("all"));
        // The path is only put together here and no folder is made, so the export has to create
        // it.
        f->prompter->folders << folder;
        f->action("exportAllAction")->trigger();
        QVERIFY2(f->prompter->messages.empty(), qPrintable(f->prompter->texts().join('\n')));
        // Rooms are numbered 0 to 142, which makes 143 files.
        QCOMPARE(QDir(folder).entryList({QStringLiteral("*.png")}, QDir::Files).size(), 143);
        // The last progress report must reach the total, or a progress bar would stop short of its
        // end.
        QCOMPARE(f->prompter->reports.back(), std::make_pair(143, 143));
        QCOMPARE(readPng(QDir(folder).filePath(QStringLiteral("room-097.png"))), shownAsPng());
        QVERIFY2(w().statusBar()->currentMessage().startsWith(QStringLiteral("143 rooms exported")),
                 qPrintable(w().statusBar()->currentMessage()));

        // Room 98 as the view shows it once stepped to (the edit discarded, sprites still hidden).
        f->prompter->answers = {Prompter::Answer::Discard};
        // Stepping to the neighbour lets the view itself draw room 98, which was exported without
        // ever having been on show.
        QTest::mouseClick(f->control<QPushButton>("stepRightButton"), Qt::LeftButton);
        QCOMPARE(readPng(QDir(folder).filePath(QStringLiteral("room-098.png"))), shownAsPng());
    }

    void exportAllCanBeCancelled() {
        const QString folder = f->dir.filePath(QStringLiteral("cancelled"));
        f->prompter->folders << folder;
        // The prompter asks to stop after two reports, long before the 143 rooms are done.
        f->prompter->cancelAfter = 2;
        f->action("exportAllAction")->trigger();
        QVERIFY(f->prompter->messages.empty());
        const int written = int(QDir(folder).entryList({QStringLiteral("*.png")}, QDir::Files).size());
        // The check is for a range, since a few more rooms may be written before the cancellation
        // is noticed. What matters is that the files stay and the export ends early.
        QVERIFY2(written >= 2 && written < 143, qPrintable(QString::number(written)));
        // The number in the message is compared with the files counted on disk, so it has to tell
        // what was really written.
        QCOMPARE(w().statusBar()->currentMessage(),
                 QStringLiteral("Export cancelled: %1 of 143 rooms written to %2")
                     .arg(written)
                     .arg(QDir::toNativeSeparators(folder)));
    }

    void progressDialogReportsCancel() {
        DialogProgress progress(&w(), QStringLiteral("Exporting"));
        // The return value tells the exporting code whether to go on: true here, and false once
        // the user has cancelled.
        QVERIFY(progress.report(1, 143));
        QCOMPARE(progress.dialog().maximum(), 143);
        QCOMPARE(progress.dialog().value(), 1);
        // A QProgressDialog normally waits before it appears; this one has to be on screen from
        // the first report.
        QVERIFY(progress.dialog().isVisible());
        // Does what the dialog's Cancel button does, without needing the button.
        progress.dialog().cancel();
        QVERIFY(!progress.report(2, 143));
    }
};

// Supplies main with a QApplication, which the windows need, and runs the slots of the class. The
// moc include below is required because the class is declared in this source file.
QTEST_MAIN(tst_MainWindowFileExtras)
#include "tst_MainWindowFileExtras.moc"
