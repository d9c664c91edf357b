// The main window around File > Open: the state before any image, the first Open with room 97 and its
// header texts, stepping with wrap-around, the entrance blockset corrections, a second Open, load
// warnings and failed Opens.
#include "render/RoomView.h"
#include "render/TilePicker.h"
#include "ui/WindowFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>

using namespace korvu;
using namespace korvu::test;

// Checks the main window by working its named controls and comparing their texts, the session
// state and both pictures. Each test gets a fresh window with no image in it and opens one itself,
// so the state before Open can be tested as well as the state after. Dialogs go to a recording
// prompter, which hands out queued file paths and keeps the messages and questions for the tests
// to count. Tests with a _data partner run once for each row of its table.
class tst_MainWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<WindowFixture> f;

    template <typename T> T* control(const char* name) { return f->control<T>(name); }
    // The text of a box, a spin box or a label.
    QString text(const char* name) {
        // A combo box has no "text" property, so it is asked for its current entry; line edits,
        // spin boxes and labels all answer to the property below.
        if (auto* list = qobject_cast<QComboBox*>(control<QWidget>(name)))
            return list->currentText();
        return control<QWidget>(name)->property("text").toString();
    }
    void click(const char* name) { QTest::mouseClick(control<QPushButton>(name), Qt::LeftButton); }
    // Both views show exactly what the drawing library makes of the room on show now.
    void verifyViewsShowSession() {
        // Both expected pictures are drawn afresh from the session, so a view that missed a
        // repaint fails here. A failed QCOMPARE leaves only this helper: the test is marked
        // failed, but its caller runs on.
        QCOMPARE(f->roomView()->bitmap(), RoomViewOf(f->shown()));
        QCOMPARE(f->tilePicker()->bitmap(), PickerOf(f->shown()));
    }

private slots:
    // Makes the window without opening an image; a test that needs rooms calls open() first.
    void init() { f = std::make_unique<WindowFixture>(); }
    void cleanup() { f.reset(); }

    void controlsBeforeAndAfterOpen_data() {
        // Column names and types must match the QFETCH calls in the test of the same name, or the
        // fetch aborts the run.
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("enabledBefore");
        QTest::addColumn<bool>("enabledAfter");
        // The control's object name doubles as the row's tag, so a failure names the control at
        // once.
        const auto row = [](const char* name, bool before, bool after) {
            QTest::newRow(name) << QString::fromLatin1(name) << before << after;
        };
        for (const char* step : {"stepUpButton", "stepDownButton", "stepLeftButton", "stepRightButton"})
            row(step, false, true);
        for (const char* choice :
             {"showBG1Box", "showBG2Box", "showObjectsBox", "showDoorsBox", "showSpritesBox", "editBG1Button",
              "editBG2Button", "noGridButton", "grid16Button", "grid32Button", "entranceBlocksetBox"})
            row(choice, false, true);
        // The one control that goes the other way: usable before an image is open, disabled
        // afterwards.
        row("entranceBox", true, false);
        // The room box goes to the room typed once there are rooms; the page is a label, never disabled.
        row("roomNumberBox", false, true);
        for (const char* page :
             {"previousPageButton", "nextPageButton", "roomView", "tilePicker", "pageNumberLabel"})
            row(page, true, true);
        // The header boxes a user may change; the layout number and ST4 DR only show.
        for (const char* header : {"blocksetBox", "paletteBox", "tag1Box", "tag2Box", "headerByte9Box",
                                   "headerByte12Box", "telepathicMessageBox", "pitsHurtBox"})
            row(header, false, true);
        for (const char* display : {"layoutBox", "headerByte13Box"})
            row(display, false, false);
    }
    void controlsBeforeAndAfterOpen() {
        QFETCH(QString, name);
        QFETCH(bool, enabledBefore);
        QFETCH(bool, enabledAfter);
        // Looked up as a plain QWidget because the rows name buttons, boxes, labels and views
        // alike. The null check must come before the first use, so that a renamed control fails
        // its row instead of crashing the run.
        QWidget* widget = f->window->findChild<QWidget*>(name);
        QVERIFY(widget != nullptr);
        QCOMPARE(widget->isEnabled(), enabledBefore);
        QVERIFY(f->open());
        QCOMPARE(widget->isEnabled(), enabledAfter);
    }

    void menusBeforeAndAfterOpen() {
        MainWindow& w = *f->window;
        QCOMPARE(w.windowTitle(), QStringLiteral("KORVU"));
        // The window starts as large as its panels ask for.
        QCOMPARE(w.size().expandedTo(w.sizeHint()), w.size());
        QCOMPARE(f->control<QMenu>("fileMenu")->title(), QStringLiteral("File"));
        QStringList fileItems;
        // Separators become "-", so the comparison fixes the grouping of the entries as well as
        // their order.
        for (QAction* item : f->control<QMenu>("fileMenu")->actions())
            fileItems << (item->isSeparator() ? QStringLiteral("-") : item->text());
        QCOMPARE(fileItems,
                 QStringList({"Open", "Open Recent", "Save", "Save As...", "-", "Export Room as PNG...",
                              "Export All Rooms...", "Export Room as Tiled Map...", "Import Tiled Map...",
                              "-", "Create Patch...", "Apply Patch...", "Expand Image...", "-", "Exit"}));
        QStringList menus;
        for (QAction* menu : w.menuBar()->actions())
            menus << menu->text();
        QCOMPARE(menus, QStringList({"File", "Edit", "View", "Room", "Extra Functions", "Help"}));
        QVERIFY(f->action("openAction")->isEnabled());
        QVERIFY(!f->action("saveRoomAction")->isEnabled());
        // A menu in the menu bar is greyed through its menuAction(), so that is the action to ask.
        QVERIFY(!f->control<QMenu>("extraMenu")->menuAction()->isEnabled());
        QCOMPARE(f->action("copyRoomAction")->text(), QStringLiteral("Copy Room"));
        QCOMPARE(f->control<QMenu>("helpMenu")->title(), QStringLiteral("Help"));
        // Gathered once, before Open, and checked on both sides of it: the same action objects
        // must turn from disabled to enabled. An action that needs an image belongs in this list.
        const std::initializer_list<QAction*> needImage = {
            f->action("exportRoomAction"),   f->action("exportAllAction"),   f->action("goToRoomAction"),
            f->action("stepUpAction"),       f->action("stepDownAction"),    f->action("stepLeftAction"),
            f->action("stepRightAction"),    f->action("cycleGridAction"),   f->action("editLayerBG1Action"),
            f->action("editLayerBG2Action"), f->action("createPatchAction"), f->action("applyPatchAction"),
            f->action("saveAsAction"),       f->action("exportTiledAction"), f->action("importTiledAction"),
            f->action("findTileAction"),     f->action("replaceTileAction"), f->action("regionToolAction"),
            f->action("copyRegionAction"),   f->action("cutRegionAction"),   f->action("pasteRegionAction"),
            f->action("selectAllAction"),    f->action("addStampAction"),    f->action("expandImageAction"),
            f->action("imageSpaceAction")};
        for (QAction* action : needImage)
            QVERIFY2(!action->isEnabled(), qPrintable(action->objectName()));
        QVERIFY(f->open());
        QVERIFY(f->action("saveRoomAction")->isEnabled());
        QVERIFY(f->control<QMenu>("extraMenu")->menuAction()->isEnabled());
        for (QAction* action : needImage)
            QVERIFY2(action->isEnabled(), qPrintable(action->objectName()));
        // Opening an image is no step of the history, so both stay disabled although an image is
        // now there.
        QVERIFY(!f->action("undoAction")->isEnabled()); // nothing done yet
        QVERIFY(!f->action("redoAction")->isEnabled());
    }

    void beforeOpenPageButtonsWorkAndViewsIgnoreTheMouse() {
        QCOMPARE(text("roomNumberBox"), QStringLiteral("0"));
        QCOMPARE(text("tag1Box"), QStringLiteral("0 ($00): Nothing"));
        QCOMPARE(text("headerByte9Box"), QStringLiteral("NA"));
        QCOMPARE(text("entranceBlocksetBox"), QStringLiteral("15"));
        QCOMPARE(control<QComboBox>("entranceBox")->currentText(), QStringLiteral("00"));
        QVERIFY(f->roomView()->bitmap().isNull()); // black background only

        // The label counts pages from 1 and the session from 0: label "2" goes with page 1.
        click("nextPageButton");
        QCOMPARE(text("pageNumberLabel"), QStringLiteral("2"));
        QCOMPARE(f->shown().Picker().page, 1);
        QCOMPARE(f->tilePicker()->bitmap(), PickerOf(f->shown())); // no tiles yet
        // From page 2 the first click leads to page 1 and the second wraps around to the last
        // page, 3.
        click("previousPageButton");
        click("previousPageButton");
        QCOMPARE(text("pageNumberLabel"), QStringLiteral("3"));

        // With no image a click must neither paint nor pick: the room view stays without a
        // picture, tile 0 stays selected and no message appears.
        QTest::mouseClick(f->roomView(), Qt::LeftButton, {}, QPoint(10, 10));
        QTest::mouseClick(f->tilePicker(), Qt::LeftButton, {}, QPoint(40, 40));
        QVERIFY(f->roomView()->bitmap().isNull());
        QCOMPARE(f->shown().Picker().selectedTile, 0);
        QCOMPARE(f->prompter->messages.size(), size_t(0));
    }

    void firstOpenShowsRoom97WithItsHeader() {
        QVERIFY(f->open());
        QCOMPARE(f->room(), 97);
        QCOMPARE(text("roomNumberBox"), QStringLiteral("97"));
        // Tags read as decimal number, hex number in brackets, then name: 30 is $1E.
        QCOMPARE(text("tag1Box"), QStringLiteral("30 ($1E): Crash"));
        QCOMPARE(text("tag2Box"), QStringLiteral("64 ($40): unknown"));
        // The fixture derives header values from the room number, so that a header read from the
        // wrong room shows up. For room 97 these are layout 1, palette 6, blockset 2 and message
        // 291.
        QCOMPARE(text("layoutBox"), QString::number(97 % 8));
        QCOMPARE(text("paletteBox"), QString::number(97 % 7));
        QCOMPARE(text("blocksetBox"), QString::number(97 % 5));
        QCOMPARE(text("telepathicMessageBox"), QString::number(97 * 3));
        // Bytes 9 to 12 hold the room number plus the byte's own index: 97 + 9 = 106 up to 97 + 12
        // = 109.
        QCOMPARE(QStringList({text("headerByte9Box"), text("headerByte10Box"), text("headerByte11Box"),
                              text("headerByte12Box"), text("headerByte13Box")}),
                 QStringList({"106", "107", "108", "109", "255"})); // header byte 13 is always 0xFF
        QVERIFY(control<QCheckBox>("pitsHurtBox")->isChecked());
        QCOMPARE(text("pageNumberLabel"), QStringLiteral("1"));
        QVERIFY(f->prompter->messages.empty()); // a clean image warns of nothing
        verifyViewsShowSession();
        QVERIFY(!f->roomView()->bitmap().isNull());

        // The next room differs in both tags and in the pits box, so this catches header controls
        // that are filled on Open but not on a step.
        click("stepRightButton");
        QCOMPARE(text("roomNumberBox"), QStringLiteral("98"));
        QCOMPARE(text("tag1Box"), QStringLiteral("31 ($1F): Crash"));
        QCOMPARE(text("tag2Box"), QStringLiteral("9 ($09): Clear Quadrant to open"));
        QVERIFY(!control<QCheckBox>("pitsHurtBox")->isChecked());
    }

    void stepButtonsWrapOverAllRooms_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("to");
        // Left and right move by 1, up and down by 16, all modulo the 143 rooms 0 to 142. Down
        // from 130 gives 146 - 143 = 3, and up from 5 gives -11 + 143 = 132. Down from 126 lands
        // on 142 exactly, the last room reached without wrapping.
        QTest::newRow("R on 142") << 142 << "stepRightButton" << 0;
        QTest::newRow("L on 0") << 0 << "stepLeftButton" << 142;
        QTest::newRow("D on 130") << 130 << "stepDownButton" << 3;
        QTest::newRow("U on 5") << 5 << "stepUpButton" << 132;
        QTest::newRow("D on 126") << 126 << "stepDownButton" << 142;
        QTest::newRow("U on 97") << 97 << "stepUpButton" << 81;
    }
    void stepButtonsWrapOverAllRooms() {
        QFETCH(int, from);
        QFETCH(QString, button);
        QFETCH(int, to);
        QVERIFY(f->open());
        f->window->ShowRoom(from);
        // The temporary byte array lives until the end of this statement, so the pointer is valid
        // for the whole call; kept in a variable of its own, it would dangle.
        click(button.toLatin1().constData());
        QCOMPARE(f->room(), to);
        QCOMPARE(text("roomNumberBox"), QString::number(to));
        // The layout on show must be the stored one of the room reached, which catches a step that
        // changes only the number.
        QCOMPARE(f->shown().Room().layout, f->shown().Data().ExpandLayout(to));
        verifyViewsShowSession();
        QVERIFY(f->prompter->questions.isEmpty()); // nothing to save: no question
    }

    void entranceBlocksetBoxCorrectsItsText_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("blockset");
        // Numbers are clamped to 0 to 31, so 40 gives 31 and -3 gives 0. Text that holds no
        // number, empty text included, falls back to 15.
        QTest::newRow("in range") << "7"
                                  << "7" << 7;
        QTest::newRow("too large") << "40"
                                   << "31" << 31;
        QTest::newRow("emptied") << ""
                                 << "15" << 15;
        QTest::newRow("negative") << "-3"
                                  << "0" << 0;
        QTest::newRow("text") << "abc"
                              << "15" << 15;
    }
    void entranceBlocksetBoxCorrectsItsText() {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(int, blockset);
        QVERIFY(f->open());
        const QImage before = f->roomView()->bitmap();
        // Paint first: a new entrance blockset keeps the edits.
        f->window->PaintCell(0, 0);
        // Kept to show that the correction redraws with another blockset but does not reload the
        // room, which would drop the painted cell.
        const auto edited = f->shown().Room().layout;
        control<QLineEdit>("entranceBlocksetBox")->setText(typed); // as a paste would
        QCOMPARE(text("entranceBlocksetBox"), shown);
        QCOMPARE(f->shown().EntranceBlockset(), blockset);
        QCOMPARE(f->shown().Room().layout, edited);
        QCOMPARE(f->room(), 97);
        QCOMPARE(text("tag2Box"), QStringLiteral("64 ($40): unknown"));
        verifyViewsShowSession();
        // 15 is the value the box starts with, so rows that end on it choose no other blockset and
        // no change of picture is asked for.
        if (blockset != 15)
            QVERIFY(f->roomView()->bitmap() != before);
    }

    void typingIntoTheEntranceBlocksetBox() {
        QVERIFY(f->open());
        QLineEdit* box = control<QLineEdit>("entranceBlocksetBox");
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, QStringLiteral("40")); // "4", then "40" becomes "31"
        QCOMPARE(box->text(), QStringLiteral("31"));
        QCOMPARE(f->shown().EntranceBlockset(), 31);
        // Correcting leaves the cursor at the end of "31": the first Backspace gives "3", which is
        // in range and stays, and the second empties the box.
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClick(box, Qt::Key_Backspace); // empty becomes "15"
        QCOMPARE(box->text(), QStringLiteral("15"));
        QCOMPARE(f->shown().EntranceBlockset(), 15);
    }

    // The edit layer, the shown parts and the selected tile start afresh; the grid is the one last chosen
    // (the editor remembers it, as it does between runs).
    void secondOpenResetsStateAndChoiceControls() {
        // Moves each choice away from its starting value before the second Open, so that a value
        // reset and a value kept can be told apart below.
        QVERIFY(f->open());
        click("stepRightButton");
        click("nextPageButton");
        QTest::mouseClick(f->control<QRadioButton>("editBG2Button"), Qt::LeftButton);
        QTest::mouseClick(f->control<QRadioButton>("grid16Button"), Qt::LeftButton);
        QTest::mouseClick(f->control<QCheckBox>("showSpritesBox"), Qt::LeftButton);
        QTest::mouseClick(f->tilePicker(), Qt::LeftButton, {}, QPoint(20, 0)); // tile 533 on page 2
        QCOMPARE(f->shown().Picker().selectedTile, 533);
        QCOMPARE(f->shown().Options().grid, GridMode::Quadrants16);

        QVERIFY(f->open());
        QCOMPARE(f->room(), 98); // the room last on show
        const PickerChoice& picker = f->shown().Picker();
        const ViewOptions& view = f->shown().Options();
        QCOMPARE(picker.selectedTile, 0);
        QCOMPARE(picker.page, 1); // kept, with its page box
        QCOMPARE(text("pageNumberLabel"), QStringLiteral("2"));
        QCOMPARE(view.editLayer, 1);
        QCOMPARE(view.grid, GridMode::Quadrants16);
        QCOMPARE(view.showFlags, kShowAll);
        // The buttons are checked besides the session, since resetting only one of the two would
        // leave the controls showing a choice that is not in force.
        QVERIFY(f->control<QRadioButton>("editBG1Button")->isChecked() &&
                !f->control<QRadioButton>("editBG2Button")->isChecked());
        QVERIFY(!f->control<QRadioButton>("noGridButton")->isChecked() &&
                f->control<QRadioButton>("grid16Button")->isChecked());
        QVERIFY(f->control<QCheckBox>("showSpritesBox")->isChecked());
        verifyViewsShowSession();
    }

    void fileOpenGoesThroughTheDialog() {
        // One path is queued for two Opens: the first dialog takes it, and the second finds none
        // and counts as cancelled.
        f->prompter->openPaths << f->path;
        f->action("openAction")->trigger();
        QCOMPARE(f->prompter->fileDialogs, 1);
        QCOMPARE(f->room(), 97);
        f->action("openAction")->trigger(); // cancelled: nothing changes
        QCOMPARE(f->prompter->fileDialogs, 2);
        QCOMPARE(text("roomNumberBox"), QStringLiteral("97"));
        QVERIFY(f->prompter->messages.empty());
    }

    void failedOpenNamesTheFileAndTheReason_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("exists");
        // A missing file and an empty one have the same content, so the "exists" column tells the
        // test whether to create the file at all.
        QTest::newRow("missing") << "missing.sfc" << QByteArray() << false;
        QTest::newRow("empty") << "empty.sfc" << QByteArray() << true;
        QTest::newRow("too small") << "small.sfc" << QByteArray(4096, '\x78') << true;
    }
    void failedOpenNamesTheFileAndTheReason() {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(bool, exists);
        const QString bad = f->dir.filePath(name);
        if (exists) {
            // The file is closed, and its bytes written out, when this block ends; OpenFile below
            // must not read it earlier.
            QFile file(bad);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        QVERIFY(!f->window->OpenFile(bad));
        QCOMPARE(f->prompter->messages.size(), size_t(1));
        const QString message = f->prompter->messages.front().text;
        QVERIFY2(message.contains(name), qPrintable(message));
        // The message must be more than four characters longer than the bare file name, which
        // leaves room for a reason without fixing its wording.
        QVERIFY2(message.size() > name.size() + 4, qPrintable(message)); // and a reason
        QVERIFY(!f->control<QPushButton>("stepUpButton")->isEnabled());  // still in the before-Open state
        QVERIFY(f->control<QComboBox>("entranceBox")->isEnabled());

        // A failed later Open leaves the open image and the window as they were.
        QVERIFY(f->open());
        // A painted cell makes the open room differ from the stored one, so the picture compared
        // below also shows that the failed Open kept the unsaved edit.
        f->window->PaintCell(0, 0);
        const QImage shown = f->roomView()->bitmap();
        QVERIFY(!f->window->OpenFile(bad));
        QVERIFY(f->shown().IsOpen());
        QCOMPARE(f->roomView()->bitmap(), shown);
        QVERIFY(f->control<QPushButton>("stepUpButton")->isEnabled());
    }

    void loadWarningsAreShownOnceInOneBox() {
        // A room blockset past the 32 blocksets is one of the things a load warns of.
        RomContent content = DistinctRooms();
        // Twelve is more than the message text lists: it must name blockset 40 and sum up the rest
        // as "2 more", while the details must name all twelve, 40 to 51.
        constexpr int kOddRooms = 12;
        for (int r = 0; r < kOddRooms; ++r)
            content.rooms[size_t(r)].header[2] = uint8_t(40 + r);
        const QString odd = f->dir.filePath(QStringLiteral("odd.sfc"));
        QVERIFY(WriteFile(odd, ImageBytes(content)));

        QVERIFY(f->window->OpenFile(odd));
        QCOMPARE(f->prompter->messages.size(), size_t(1));
        // A reference into the prompter's list, so nothing that could add a message may run while
        // it is in use.
        const RecordingPrompter::Message& shown = f->prompter->messages.front();
        QVERIFY2(shown.text.contains(QStringLiteral("odd.sfc")), qPrintable(shown.text));
        QVERIFY2(shown.text.contains(QStringLiteral("blockset 40")), qPrintable(shown.text));
        QVERIFY2(shown.text.contains(QStringLiteral("2 more")), qPrintable(shown.text));
        for (int r = 0; r < kOddRooms; ++r)
            QVERIFY2(shown.details.contains(QStringLiteral("blockset %1").arg(40 + r)),
                     qPrintable(shown.details));
        QCOMPARE(text("roomNumberBox"), QStringLiteral("97")); // and the room is on show all the same
    }
};

// Supplies main() with a QApplication, which widgets need. The .moc include after it is required
// because the Q_OBJECT class is declared in a source file, not a header.
QTEST_MAIN(tst_MainWindow)
#include "tst_MainWindow.moc"
