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

// Qt Test drives a real window through its widgets and actions, then compares what the widgets
// show with what the session holds. A fixture supplies the window, a ready image file and a
// prompter that records messages, questions and file dialogs in place of real boxes. Slots ending
// in _data fill the rows for the slot of the same name. Nothing carries over between rows, so a
// test that needs an open image opens it itself.
class tst_Tfrm_main : public QObject {
    Q_OBJECT

    std::unique_ptr<WindowFixture> f;

    // Finds a child by its object name and type. A misspelt name or a wrong type ends the whole
    // run through qFatal, so callers can use the result without a null check. Object names are
    // therefore part of what these tests fix: renaming a control breaks them at run time, not at
    // compile time.
    template <typename T> T* control(const char* name) {
        T* found = f->window->findChild<T*>(QString::fromLatin1(name));
        if (found == nullptr)
            qFatal("no control %s", name);
        return found;
    }
    // The text of a box, a spin box or a label.
    QString text(const char* name) { return control<QWidget>(name)->property("text").toString(); }
    // Sends a real mouse click instead of calling a slot, so a disabled button does not react and
    // the signal connection is tested too.
    void click(const char* name) { QTest::mouseClick(control<QPushButton>(name), Qt::LeftButton); }
    // Both views show exactly what the drawing library makes of the session now.
    void verifyViewsShowSession() {
        // The expected picture is rendered afresh from the session, so this catches a view that
        // was not repainted after a change. It cannot catch an error in the drawing code, because
        // both sides come from it.
        QCOMPARE(f->window->RoomLayout->bitmap(), RoomViewOf(f->session()));
        QCOMPARE(f->window->tileSelect->bitmap(), PickerOf(f->session()));
    }

private slots:
    // Qt Test calls this before every test function and again before every data row, so each row
    // starts with a window that has no image. cleanup runs afterwards even when a check failed.
    void init() { f = std::make_unique<WindowFixture>(); }
    void cleanup() { f.reset(); }

    void controlsBeforeAndAfterOpen_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("enabledBefore");
        QTest::addColumn<bool>("enabledAfter");
        // The control's object name doubles as the row name, so a failure report names the control
        // directly.
        const auto row = [](const char* name, bool before, bool after) {
            QTest::newRow(name) << QString::fromLatin1(name) << before << after;
        };
        for (const char* step : {"Up_Button", "down_button", "Left_Button", "Right_Button"})
            row(step, false, true);
        for (const char* choice :
             {"ShowBG1Check", "showBG2check", "ShowObjectsCheck", "ShowDoorsCheck", "ShowSpritesCheck",
              "EditBG1", "EditBG2", "NoLineCheck", "Line1Check", "Line2Check", "EntranceBlocksetBox"})
            row(choice, false, true);
        // The one control that goes the other way: usable before Open and disabled after it.
        row("EntranceComboBox", true, false);
        // The room box goes to the room typed once there are rooms; the page is a label, never disabled.
        row("RoomNumBox", false, true);
        for (const char* page :
             {"PreviousPageButton", "NextPageButton", "RoomLayout", "tileSelect", "PageNumberBox"})
            row(page, true, true);
        // These boxes only display header values, so Open fills them but must not enable them.
        for (const char* display : {"layoutBox", "blocksetBox", "PaletteBox", "RoomHeaderTag1",
                                    "RoomHeaderTag2", "S0", "S4", "TelepathicMsgBox", "PitsHurtCheck"})
            row(display, false, false);
    }
    void controlsBeforeAndAfterOpen() {
        QFETCH(QString, name);
        QFETCH(bool, enabledBefore);
        QFETCH(bool, enabledAfter);
        // Looks the widget up directly instead of through control, so an unknown name fails this
        // row and the remaining rows still run. The same pointer is read again after Open, which
        // means Open has to switch the existing widget and not replace it.
        QWidget* widget = f->window->findChild<QWidget*>(name);
        QVERIFY(widget != nullptr);
        QCOMPARE(widget->isEnabled(), enabledBefore);
        QVERIFY(f->open());
        QCOMPARE(widget->isEnabled(), enabledAfter);
    }

    void menusBeforeAndAfterOpen() {
        Tfrm_main& w = *f->window;
        QCOMPARE(w.windowTitle(), QStringLiteral("KORVU"));
        QCOMPARE(w.centralWidget()->size(), QSize(908, 667));
        QCOMPARE(w.F1->title(), QStringLiteral("File"));
        QStringList fileItems;
        // A separator has no text of its own, so it is recorded as "-" to make its position part
        // of the comparison.
        for (QAction* item : w.F1->actions())
            fileItems << (item->isSeparator() ? QStringLiteral("-") : item->text());
        QCOMPARE(fileItems,
                 QStringList({"Open", "Open Recent", "Save", "-", "Export Room as PNG...",
                              "Export All Rooms...", "-", "Create Patch...", "Apply Patch...", "-", "Exit"}));
        QStringList menus;
        for (QAction* menu : w.menuBar()->actions())
            menus << menu->text();
        QCOMPARE(menus, QStringList({"File", "Edit", "View", "Room", "Extra Functions", "Help"}));
        QVERIFY(w.Open1->isEnabled());
        QVERIFY(!w.Saveall1->isEnabled());
        QVERIFY(!w.E1->menuAction()->isEnabled());
        QCOMPARE(w.CopyRoom1->text(), QStringLiteral("Copy Room"));
        QCOMPARE(w.Help1->title(), QStringLiteral("Help"));
        // One list serves both loops, so an action added here is checked as disabled before Open
        // and as enabled after it.
        const std::initializer_list<QAction*> needImage = {
            w.ExportRoom1, w.ExportAll1, w.GoToRoom1,    w.StepUp1,      w.StepDown1,    w.StepLeft1,
            w.StepRight1,  w.CycleGrid1, w.EditLayerBG1, w.EditLayerBG2, w.CreatePatch1, w.ApplyPatch1};
        for (QAction* action : needImage)
            QVERIFY2(!action->isEnabled(), qPrintable(action->objectName()));
        QVERIFY(f->open());
        QVERIFY(w.Saveall1->isEnabled());
        QVERIFY(w.E1->menuAction()->isEnabled());
        for (QAction* action : needImage)
            QVERIFY2(action->isEnabled(), qPrintable(action->objectName()));
        QVERIFY(!w.Undo1->isEnabled()); // nothing done yet
        QVERIFY(!w.Redo1->isEnabled());
    }

    void beforeOpenPageButtonsWorkAndViewsIgnoreTheMouse() {
        Tfrm_main& w = *f->window;
        QCOMPARE(text("RoomNumBox"), QStringLiteral("0"));
        QCOMPARE(text("RoomHeaderTag1"), QStringLiteral("Nothing"));
        QCOMPARE(text("S0"), QStringLiteral("NA"));
        QCOMPARE(text("EntranceBlocksetBox"), QStringLiteral("15"));
        QCOMPARE(control<QComboBox>("EntranceComboBox")->currentText(), QStringLiteral("00"));
        QVERIFY(w.RoomLayout->bitmap().isNull()); // black background only

        // The session counts pages from 0 and the box from 1, so page 1 is shown as "2". Two steps
        // back then go from index 1 to 0 and wrap to the last page, shown as "3".
        click("NextPageButton");
        QCOMPARE(text("PageNumberBox"), QStringLiteral("2"));
        QCOMPARE(f->session().Picker().page, 1);
        QCOMPARE(w.tileSelect->bitmap(), PickerOf(f->session())); // no tiles yet
        click("PreviousPageButton");
        click("PreviousPageButton");
        QCOMPARE(text("PageNumberBox"), QStringLiteral("3"));

        // Without an image a click must neither paint nor pick a tile, and it must do so silently:
        // the message list stays empty.
        QTest::mouseClick(w.RoomLayout, Qt::LeftButton, {}, QPoint(10, 10));
        QTest::mouseClick(w.tileSelect, Qt::LeftButton, {}, QPoint(40, 40));
        QVERIFY(w.RoomLayout->bitmap().isNull());
        QCOMPARE(f->session().Picker().selectedTile, 0);
        QCOMPARE(f->prompter->messages.size(), size_t(0));
    }

    // The expected numbers follow from the room number, so a header read from the wrong room shows
    // up. For 97 the remainders are 1, 6 and 2 and the message is 291; for 98 the same sums would
    // give 2, 0, 3 and 294. S0 to S3 are 97 + 9 to 97 + 12.
    void firstOpenShowsRoom97WithItsHeader() {
        QVERIFY(f->open());
        QCOMPARE(f->room(), 97);
        QCOMPARE(text("RoomNumBox"), QStringLiteral("97"));
        QCOMPARE(text("RoomHeaderTag1"), QStringLiteral("Crash"));
        QCOMPARE(text("RoomHeaderTag2"), QStringLiteral("unknown - 64"));
        QCOMPARE(text("layoutBox"), QString::number(97 % 8));
        QCOMPARE(text("PaletteBox"), QString::number(97 % 7));
        QCOMPARE(text("blocksetBox"), QString::number(97 % 5));
        QCOMPARE(text("TelepathicMsgBox"), QString::number(97 * 3));
        QCOMPARE(QStringList({text("S0"), text("S1"), text("S2"), text("S3"), text("S4")}),
                 QStringList({"106", "107", "108", "109", "255"})); // header byte 13 is always 0xFF
        QVERIFY(control<QCheckBox>("PitsHurtCheck")->isChecked());
        QCOMPARE(text("PageNumberBox"), QStringLiteral("1"));
        QVERIFY(f->prompter->messages.empty()); // a clean image warns of nothing
        verifyViewsShowSession();
        QVERIFY(!f->window->RoomLayout->bitmap().isNull());

        // The next room shares the first tag but differs in the second tag and in the pits flag,
        // which proves that a step refreshes the header controls and not just the room number.
        click("Right_Button");
        QCOMPARE(text("RoomNumBox"), QStringLiteral("98"));
        QCOMPARE(text("RoomHeaderTag1"), QStringLiteral("Crash"));
        QCOMPARE(text("RoomHeaderTag2"), QStringLiteral("Clear Quadrant to open")); // tag 9
        QVERIFY(!control<QCheckBox>("PitsHurtCheck")->isChecked());
    }

    // There are 143 rooms, 0 to 142. Left and right move by 1, up and down by 16, and the result
    // wraps by the room count: 130 + 16 = 146 becomes 3, and 5 - 16 = -11 becomes 132. The rows
    // for 126 and 97 stay in range, and 126 lands exactly on the last room.
    void stepButtonsWrapOverAllRooms_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("to");
        QTest::newRow("R on 142") << 142 << "Right_Button" << 0;
        QTest::newRow("L on 0") << 0 << "Left_Button" << 142;
        QTest::newRow("D on 130") << 130 << "down_button" << 3;
        QTest::newRow("U on 5") << 5 << "Up_Button" << 132;
        QTest::newRow("D on 126") << 126 << "down_button" << 142;
        QTest::newRow("U on 97") << 97 << "Up_Button" << 81;
    }
    void stepButtonsWrapOverAllRooms() {
        QFETCH(int, from);
        QFETCH(QString, button);
        QFETCH(int, to);
        QVERIFY(f->open());
        f->window->ShowRoom(from);
        // The temporary Latin-1 copy lives until the end of this statement, so the pointer stays
        // valid throughout the click.
        click(button.toLatin1().constData());
        QCOMPARE(f->room(), to);
        QCOMPARE(text("RoomNumBox"), QString::number(to));
        // The layout must equal a fresh expansion of the target room's data, so a step that
        // changed only the number would fail here.
        QCOMPARE(f->session().Room().layout, f->session().Data().ExpandLayout(to));
        verifyViewsShowSession();
        QVERIFY(f->prompter->questions.isEmpty()); // nothing to save: no question
    }

    // Numbers are clamped to 0 to 31, while text that is no number, including empty text, falls
    // back to 15. So "-3" gives 0 but "abc" gives 15.
    void entranceBlocksetBoxCorrectsItsText_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("blockset");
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
        const QImage before = f->window->RoomLayout->bitmap();
        // Paint first: a new entrance blockset keeps the edits.
        f->window->PaintCell(0, 0);
        // Taken after the edit, so reloading the room on a blockset change would lose the painted
        // cell and fail the comparison below.
        const auto edited = f->session().Room().layout;
        // setText replaces the text in one step and emits textChanged but not textEdited, so the
        // correction must not depend on the latter.
        control<QLineEdit>("EntranceBlocksetBox")->setText(typed); // as a paste would
        QCOMPARE(text("EntranceBlocksetBox"), shown);
        QCOMPARE(f->session().EntranceBlockset(), blockset);
        QCOMPARE(f->session().Room().layout, edited);
        QCOMPARE(f->room(), 97);
        QCOMPARE(text("RoomHeaderTag2"), QStringLiteral("unknown - 64"));
        verifyViewsShowSession();
        // The box already starts at 15, so the rows that end there give no reason to expect a
        // different picture.
        if (blockset != 15)
            QVERIFY(f->window->RoomLayout->bitmap() != before);
    }

    // Here the correction runs after every key, while the user is still typing, so intermediate
    // texts count as well.
    void typingIntoTheEntranceBlocksetBox() {
        QVERIFY(f->open());
        QLineEdit* box = control<QLineEdit>("EntranceBlocksetBox");
        box->setFocus();
        // Selecting the old text lets the first key replace it; otherwise the digits would be
        // added to what is already there.
        box->selectAll();
        QTest::keyClicks(box, QStringLiteral("40")); // "4", then "40" becomes "31"
        QCOMPARE(box->text(), QStringLiteral("31"));
        QCOMPARE(f->session().EntranceBlockset(), 31);
        // The first Backspace turns "31" into "3", which is in range and stays. It also relies on
        // the cursor standing at the end after the corrected text was put in.
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClick(box, Qt::Key_Backspace); // empty becomes "15"
        QCOMPARE(box->text(), QStringLiteral("15"));
        QCOMPARE(f->session().EntranceBlockset(), 15);
    }

    // Moves the room, page, layer, grid, sprite flag and tile away from their starting values
    // first, so that the second Open has something to reset. Room and page survive it; the other
    // four go back to their defaults.
    void secondOpenResetsStateAndChoiceControls() {
        Tfrm_main& w = *f->window;
        QVERIFY(f->open());
        click("Right_Button");
        click("NextPageButton");
        QTest::mouseClick(w.EditBG2, Qt::LeftButton);
        QTest::mouseClick(w.Line1Check, Qt::LeftButton);
        QTest::mouseClick(w.ShowSpritesCheck, Qt::LeftButton);
        QTest::mouseClick(w.tileSelect, Qt::LeftButton, {}, QPoint(20, 0)); // tile 533 on page 2
        QCOMPARE(f->session().Picker().selectedTile, 533);
        QCOMPARE(f->session().View().grid, GridMode::Quadrants16);

        QVERIFY(f->open());
        QCOMPARE(f->room(), 98); // the room last on show
        const PickerChoice& picker = f->session().Picker();
        const ViewOptions& view = f->session().View();
        QCOMPARE(picker.selectedTile, 0);
        QCOMPARE(picker.page, 1); // kept, with its page box
        QCOMPARE(text("PageNumberBox"), QStringLiteral("2"));
        QCOMPARE(view.editLayer, 1);
        QCOMPARE(view.grid, GridMode::None);
        QCOMPARE(view.showFlags, kShowAll);
        // The session values above and the controls here are checked separately, because resetting
        // one does not by itself update the other.
        QVERIFY(w.EditBG1->isChecked() && !w.EditBG2->isChecked());
        QVERIFY(w.NoLineCheck->isChecked() && !w.Line1Check->isChecked());
        QVERIFY(w.ShowSpritesCheck->isChecked());
        verifyViewsShowSession();
    }

    // The prompter is given a single path. The first dialog uses it up, and the second has none to
    // return, which stands for a cancelled dialog. The dialog count shows that the second trigger
    // really asked.
    void fileOpenGoesThroughTheDialog() {
        f->prompter->openPaths << f->path;
        f->window->Open1->trigger();
        QCOMPARE(f->prompter->fileDialogs, 1);
        QCOMPARE(f->room(), 97);
        f->window->Open1->trigger(); // cancelled: nothing changes
        QCOMPARE(f->prompter->fileDialogs, 2);
        QCOMPARE(text("RoomNumBox"), QStringLiteral("97"));
        QVERIFY(f->prompter->messages.empty());
    }

    void failedOpenNamesTheFileAndTheReason_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("exists");
        QTest::newRow("missing") << "missing.sfc" << QByteArray() << false;
        QTest::newRow("empty") << "empty.sfc" << QByteArray() << true;
        QTest::newRow("too small") << "small.sfc" << QByteArray(4096, '\x78') << true;
    }
    void failedOpenNamesTheFileAndTheReason() {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(bool, exists);
        const QString bad = f->dir.filePath(name);
        // The missing row skips this block, so its path points to nothing. In the other rows the
        // QFile goes out of scope at the closing brace, which flushes and closes it before
        // OpenFile reads it.
        if (exists) {
            QFile file(bad);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        QVERIFY(!f->window->OpenFile(bad));
        QCOMPARE(f->prompter->messages.size(), size_t(1));
        const QString message = f->prompter->messages.front().text;
        QVERIFY2(message.contains(name), qPrintable(message));
        // The length check rejects a message that is little more than the file name, without
        // fixing the wording of the reason.
        QVERIFY2(message.size() > name.size() + 4, qPrintable(message)); // and a reason
        QVERIFY(!f->window->Up_Button->isEnabled());                     // still in the before-Open state
        QVERIFY(f->window->EntranceComboBox->isEnabled());

        // A failed later Open leaves the open image and the window as they were.
        QVERIFY(f->open());
        // Gives the open image an edit, so the failed Open has unsaved work to preserve as well as
        // a loaded file.
        f->window->PaintCell(0, 0);
        const QImage shown = f->window->RoomLayout->bitmap();
        QVERIFY(!f->window->OpenFile(bad));
        QVERIFY(f->session().IsOpen());
        QCOMPARE(f->window->RoomLayout->bitmap(), shown);
        QVERIFY(f->window->Up_Button->isEnabled());
    }

    // Twelve odd rooms yield twelve warnings but one message. Its text lists the first ten and
    // sums up the rest as "2 more", while the details carry the full list.
    void loadWarningsAreShownOnceInOneBox() {
        // A room blockset past the 32 blocksets is one of the things a load warns of.
        RomContent content = DistinctRooms();
        constexpr int kOddRooms = 12;
        // Rooms 0 to 11 get blocksets 40 to 51, a different number for each, so every warning can
        // be told apart. Room 97 is left alone and can still be the one on show.
        for (int r = 0; r < kOddRooms; ++r)
            content.rooms[size_t(r)].header[2] = uint8_t(40 + r);
        const QString odd = f->dir.filePath(QStringLiteral("odd.sfc"));
        QVERIFY(WriteFile(odd, ImageBytes(content)));

        // Warnings do not make a load fail: OpenFile still returns true.
        QVERIFY(f->window->OpenFile(odd));
        QCOMPARE(f->prompter->messages.size(), size_t(1));
        const RecordingPrompter::Message& shown = f->prompter->messages.front();
        QVERIFY2(shown.text.contains(QStringLiteral("odd.sfc")), qPrintable(shown.text));
        QVERIFY2(shown.text.contains(QStringLiteral("blockset 40")), qPrintable(shown.text));
        QVERIFY2(shown.text.contains(QStringLiteral("2 more")), qPrintable(shown.text));
        for (int r = 0; r < kOddRooms; ++r)
            QVERIFY2(shown.details.contains(QStringLiteral("blockset %1").arg(40 + r)),
                     qPrintable(shown.details));
        QCOMPARE(text("RoomNumBox"), QStringLiteral("97")); // and the room is on show all the same
    }
};

// Supplies main with an application object and runs the private slots. The moc include after it is
// needed because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(tst_Tfrm_main)
#include "tst_Tfrm_main.moc"
