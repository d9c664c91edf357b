// File > Create Patch (from the untouched original the user names, NAME.bak proposed, to the file as saved,
// in the format of the dialog's filter; nothing written when the two are the same) and File > Apply Patch (to
// the image in memory, every table reloaded, one step of the history, the pending edits kept, unsaved until
// Save; a refused patch changes nothing).
#include "render/RoomView.h"
#include "rom/Patch.h"
#include "ui/ViewMouse.h"
#include "ui/WindowFixture.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QStatusBar>
#include <QUndoStack>

using namespace korvu;
using namespace korvu::test;

Q_DECLARE_METATYPE(Prompter::Answer)

namespace {

// The fixture's image with room 97's header and BG1 layout changed, written once.
const std::vector<uint8_t>& ChangedImage() {
    static const std::vector<uint8_t> bytes = [] {
        RomContent content = DistinctRooms();
        content.rooms[97].header[5] = 3;
        content.rooms[97].bg1Layout.fill(5);
        content.pitsHurtRooms = {98};
        return ImageBytes(content);
    }();
    return bytes;
}

} // namespace

class tst_MainWindowPatch : public QObject {
    Q_OBJECT

    std::unique_ptr<WindowFixture> f;

    MainWindow& w() { return *f->window; }
    void paint() { ViewMouse{&w(), f->roomView()}.click(Qt::LeftButton, {1, 1}); }
    QString writePatch(const QString& name, const std::vector<uint8_t>& bytes) {
        const QString path = f->dir.filePath(name);
        if (!WriteFile(path, bytes))
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }
    const std::vector<uint8_t>& image() { return f->shown().Image()->data; }

private slots:
    void init() {
        f = std::make_unique<WindowFixture>();
        QVERIFY(f->openAndShow());
    }
    void cleanup() { f.reset(); }

    void createPatchHoldsWhatWasSavedSinceOpening_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QByteArray>("magic");
        QTest::newRow("IPS") << "IPS patch (*.ips)"
                             << "fix"
                             << "fix.ips" << QByteArray("PATCH");
        QTest::newRow("BPS") << "BPS patch (*.bps)"
                             << "fix"
                             << "fix.bps" << QByteArray("BPS1");
        QTest::newRow("name kept") << "BPS patch (*.bps)"
                                   << "fix.patch"
                                   << "fix.patch" << QByteArray("BPS1");
    }
    void createPatchHoldsWhatWasSavedSinceOpening() {
        QFETCH(QString, filter);
        QFETCH(QString, typed);
        QFETCH(QString, written);
        QFETCH(QByteArray, magic);
        paint();
        f->action("saveRoomAction")->trigger();
        ViewMouse{&w(), f->roomView()}.click(Qt::LeftButton, {100, 100}); // not saved yet
        f->prompter->answers = {Prompter::Answer::Save};
        const QString backup = f->path + QStringLiteral(".bak"); // the file before the first save
        f->prompter->openPaths = {backup};
        f->prompter->savePaths = {f->dir.filePath(typed)};
        f->prompter->chosenFilters = {filter};
        f->action("createPatchAction")->trigger();

        QCOMPARE(f->prompter->questions.size(), 1);
        QCOMPARE(f->prompter->openStarts, QStringList{backup});
        QCOMPARE(f->prompter->saveTitles,
                 QStringList{QStringLiteral("Create Patch from rom.sfc.bak to rom.sfc")});
        QCOMPARE(f->prompter->suggestedPaths, QStringList{f->dir.filePath(QStringLiteral("rom.ips"))});
        QVERIFY2(f->prompter->messages.empty(), qPrintable(f->prompter->texts().join('\n')));
        QVERIFY(!f->shown().Document().HasUnwrittenChanges());
        const std::vector<uint8_t> saved = ReadFile(f->path);
        QVERIFY(saved != f->contentBytes);
        const std::vector<uint8_t> patch = ReadFile(f->dir.filePath(written));
        QVERIFY(QByteArray(reinterpret_cast<const char*>(patch.data()), qsizetype(patch.size()))
                    .startsWith(magic));
        // Both saves since the original, and only them.
        const PatchApplied applied = ApplyPatch(f->contentBytes, patch, "rom.sfc", "fix");
        QVERIFY2(applied.ok, applied.error.c_str());
        QVERIFY(applied.image == saved);
    }

    void createPatchAsksAboutUnsavedEditsFirst_data() {
        QTest::addColumn<Prompter::Answer>("answer");
        QTest::addColumn<bool>("originalAsked");
        QTest::newRow("cancel") << Prompter::Answer::Cancel << false;
        QTest::newRow("discard") << Prompter::Answer::Discard << true;
    }
    void createPatchAsksAboutUnsavedEditsFirst() {
        QFETCH(Prompter::Answer, answer);
        QFETCH(bool, originalAsked);
        paint();
        f->prompter->answers = {answer};
        f->prompter->openPaths = {f->path};
        const QString patchPath = f->dir.filePath(QStringLiteral("fix.ips"));
        f->prompter->savePaths = {patchPath};
        f->action("createPatchAction")->trigger();
        QCOMPARE(f->prompter->questions.size(), 1);
        QCOMPARE(f->prompter->openStarts.size(), originalAsked ? 1 : 0);
        QVERIFY(ReadFile(f->path) == f->contentBytes);    // not saved
        QVERIFY(f->shown().Document().HasUnsavedEdits()); // the edit is kept either way
        QVERIFY(!QFile::exists(patchPath));
        QVERIFY(f->prompter->suggestedPaths.isEmpty());
        if (originalAsked) {
            // No backup yet: the dialog starts in the image's folder. What is saved is the file itself.
            QCOMPARE(f->prompter->openStarts, QStringList{f->dir.path()});
            QCOMPARE(f->prompter->texts(),
                     QStringList{QStringLiteral("rom.sfc and rom.sfc are the same: no patch written")});
        }
    }

    // Saved, closed and opened again: the file as opened holds every change, but the backup of the first
    // save is the original. The patch goes from it; an original that holds what is saved (a copy with a
    // copier header in front, too) writes no patch and says so, naming both files.
    void createPatchAfterAReopenComparesWithTheBackup() {
        paint();
        f->action("saveRoomAction")->trigger();
        const std::vector<uint8_t> saved = ReadFile(f->path);
        QVERIFY(f->open());
        const QString backup = f->path + QStringLiteral(".bak");
        f->prompter->openPaths = {backup};
        f->prompter->savePaths = {f->dir.filePath(QStringLiteral("fix.bps"))};
        f->prompter->chosenFilters = {QStringLiteral("BPS patch (*.bps)")};
        f->action("createPatchAction")->trigger();
        QCOMPARE(f->prompter->openStarts, QStringList{backup});
        QVERIFY2(f->prompter->messages.empty(), qPrintable(f->prompter->texts().join('\n')));
        const PatchApplied applied = ApplyPatch(
            f->contentBytes, ReadFile(f->dir.filePath(QStringLiteral("fix.bps"))), "rom.sfc", "fix");
        QVERIFY2(applied.ok, applied.error.c_str());
        QVERIFY(applied.image == saved);

        std::vector<uint8_t> headed(512, 0);
        headed.insert(headed.end(), saved.begin(), saved.end());
        const QString copy = writePatch(QStringLiteral("copy.smc"), headed);
        f->prompter->openPaths = {copy};
        f->prompter->savePaths = {f->dir.filePath(QStringLiteral("same.ips"))};
        f->action("createPatchAction")->trigger();
        QCOMPARE(f->prompter->texts(),
                 QStringList{QStringLiteral("copy.smc and rom.sfc are the same: no patch written")});
        QVERIFY(!QFile::exists(f->dir.filePath(QStringLiteral("same.ips"))));
        QCOMPARE(f->prompter->suggestedPaths.size(), 1); // the save dialog of the first patch only

        // Cancelled, or an original that cannot be read: nothing written, the reason shown.
        f->prompter->openPaths = {};
        f->action("createPatchAction")->trigger();
        f->prompter->openPaths = {f->dir.filePath(QStringLiteral("missing.sfc"))};
        f->action("createPatchAction")->trigger();
        QCOMPARE(f->prompter->messages.size(), size_t(2));
        QVERIFY(f->prompter->texts().last().startsWith(QStringLiteral("Could not read the original")));
        QCOMPARE(f->prompter->suggestedPaths.size(), 1);
    }

    void applyPatchIsOneStepThatKeepsTheDraftsAndIsUnsavedUntilSave() {
        const QString patch =
            writePatch(QStringLiteral("fix.bps"), CreateBps(f->contentBytes, ChangedImage()));
        ViewMouse{&w(), f->roomView()}.click(Qt::LeftButton, {1, 300}); // a draft of room 97, kept
        const int32_t painted = f->shown().TileAt(QuadrantRef{kLayerBG1, 9 * 16, 0});
        QCOMPARE(f->shown().Document().RoomsWithEdits(), std::vector<int32_t>{97});
        const int tag1 = f->control<QComboBox>("tag1Box")->currentIndex();
        f->prompter->openPaths = {patch};
        f->action("applyPatchAction")->trigger();

        QVERIFY(f->prompter->questions.isEmpty()); // nothing is lost: nothing to ask
        QCOMPARE(f->prompter->openFilters.size(), 1);
        QVERIFY2(f->prompter->messages.empty(), qPrintable(f->prompter->texts().join('\n')));
        QVERIFY(image() == ChangedImage());
        QVERIFY(ReadFile(f->path) == f->contentBytes); // nothing written yet
        QCOMPARE(f->control<QSpinBox>("roomNumberBox")->text(), QStringLiteral("97"));
        QCOMPARE(f->control<QComboBox>("tag1Box")->currentIndex(), 3);
        QCOMPARE(w().undoStack()->count(), 2);
        QCOMPARE(f->action("undoAction")->text(), QStringLiteral("Undo Apply Patch fix.bps"));
        QCOMPARE(f->shown().TileAt(QuadrantRef{kLayerBG1, 9 * 16, 0}), painted);
        QVERIFY(w().isWindowModified());
        QCOMPARE(f->roomView()->bitmap(), RoomViewOf(f->shown()));

        // Undone, the image's bytes are those of the file again; the paint stays.
        f->action("undoAction")->trigger();
        QVERIFY(image() == f->contentBytes);
        QCOMPARE(f->control<QComboBox>("tag1Box")->currentIndex(), tag1);
        QCOMPARE(f->shown().TileAt(QuadrantRef{kLayerBG1, 9 * 16, 0}), painted);
        QCOMPARE(f->roomView()->bitmap(), RoomViewOf(f->shown()));
        f->action("redoAction")->trigger();
        QVERIFY(image() == ChangedImage());

        f->action("saveRoomAction")->trigger();
        QVERIFY(!w().isWindowModified());
        const auto saved = ModelOf(ReadFile(f->path), f->path);
        QCOMPARE(saved->Room().record.GetTag1(), 3);
        QCOMPARE(saved->TileAt(QuadrantRef{kLayerBG1, 9 * 16, 0}), painted);
    }

    // The patch is read and applied with a progress dialog: Cancel leaves the image, the history and the
    // drafts as they were; left to finish, the patch is applied as one step.
    void applyPatchShowsProgressAndCancelChangesNothing_data() {
        QTest::addColumn<int>("cancelAfter");
        QTest::addColumn<bool>("applied");
        QTest::newRow("cancelled") << 1 << false;
        QTest::newRow("finished") << 0 << true;
    }
    void applyPatchShowsProgressAndCancelChangesNothing() {
        QFETCH(int, cancelAfter);
        QFETCH(bool, applied);
        const QString patch =
            writePatch(QStringLiteral("fix.bps"), CreateBps(f->contentBytes, ChangedImage()));
        paint();
        const QImage before = f->roomView()->bitmap();
        f->prompter->cancelAfter = cancelAfter;
        f->prompter->openPaths = {patch};
        f->action("applyPatchAction")->trigger();

        QCOMPARE(f->prompter->progressTexts, QStringList{QStringLiteral("Applying fix.bps...")});
        QVERIFY(!f->prompter->reports.empty());
        for (const auto& [done, total] : f->prompter->reports)
            QVERIFY(done >= 0 && done <= total);
        QVERIFY2(f->prompter->messages.empty(), qPrintable(f->prompter->texts().join('\n')));
        QVERIFY(image() == (applied ? ChangedImage() : f->contentBytes));
        QCOMPARE(w().undoStack()->count(), applied ? 2 : 1);
        QCOMPARE(f->shown().Document().RoomsWithEdits(), std::vector<int32_t>{97}); // the paint stays
        if (!applied) {
            QCOMPARE(f->roomView()->bitmap(), before);
            QVERIFY2(w().statusBar()->currentMessage().contains(QStringLiteral("cancelled")),
                     qPrintable(w().statusBar()->currentMessage()));
        }
    }

    void refusedPatchShowsWhyAndChangesNothing_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("patch");
        QTest::addColumn<QString>("why");
        const auto bytes = [](const std::vector<uint8_t>& v) {
            return QByteArray(reinterpret_cast<const char*>(v.data()), qsizetype(v.size()));
        };
        QTest::newRow("another image")
            << "other.bps" << bytes(CreateBps(ChangedImage(), DistinctRoomsImage()))
            << "other.bps was made for another image";
        std::vector<uint8_t> damaged = CreateBps(DistinctRoomsImage(), ChangedImage());
        damaged[6] ^= 1;
        QTest::newRow("damaged") << "damaged.bps" << bytes(damaged) << "damaged.bps is damaged";
        QTest::newRow("not a patch") << "text.ips" << QByteArray("hello") << "text.ips: not a patch";
        QTest::newRow("no EOF") << "cut.ips" << QByteArray("PATCH")
                                << "cut.ips: the patch ends without \"EOF\"";
    }
    void refusedPatchShowsWhyAndChangesNothing() {
        QFETCH(QString, name);
        QFETCH(QByteArray, patch);
        QFETCH(QString, why);
        const QString path = writePatch(name, {patch.begin(), patch.end()});
        paint();
        const QImage before = f->roomView()->bitmap();
        f->prompter->openPaths = {path};
        f->action("applyPatchAction")->trigger();
        QCOMPARE(f->prompter->messages.size(), size_t(1));
        const QString text = f->prompter->messages.front().text;
        QVERIFY2(text.startsWith(QStringLiteral("Could not apply the patch")), qPrintable(text));
        QVERIFY2(text.contains(why), qPrintable(text));
        QVERIFY(image() == f->contentBytes);
        QCOMPARE(f->shown().Document().RoomsWithEdits(), std::vector<int32_t>{97}); // the paint stays
        QCOMPARE(w().undoStack()->count(), 1);
        QCOMPARE(f->roomView()->bitmap(), before);
    }
};

QTEST_MAIN(tst_MainWindowPatch)
#include "tst_MainWindowPatch.moc"
