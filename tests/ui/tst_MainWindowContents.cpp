// Editing what a room holds in the main window: the Select tool picks, outlines, drags, nudges and steps
// through objects, doors and sprites, each move one undo step; the header boxes change the header and the
// message and the views follow; an edit of a table other rooms share asks first, once per room and table;
// Delete, Ctrl+D, Ctrl+1-3, Page Up and Page Down change the lists' length or order, one undo step each.
#include "RoomPointers.h"
#include "render/Names.h"
#include "render/RoomItems.h"
#include "ui/NamesDialog.h"
#include "ui/SelectionPanel.h"
#include "ui/ViewMouse.h"
#include "ui/WindowFixture.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QUndoStack>

using namespace korvu;
using namespace korvu::test;

namespace {

constexpr int kRoom = 97;       // the room the window opens on
constexpr int kHeaderShare = 5; // shares room 97's header
constexpr int kObjectShare = 3; // shares room 97's object data

int32_t PositionOf(int x, int y) {
    return (y / 8) * 128 + x / 4;
}

// The window fixture's rooms, with room 97 holding one object (a 32x32 square at (64, 64)), one door (top
// wall, slot 0) and one sprite (at (160, 192)), and rooms 5 and 3 pointing at its header and object data.
std::vector<uint8_t> RoomWithItems() {
    RomContent content = DistinctRooms();
    RoomContent& room = content.rooms[kRoom];
    room.objects1 = {PositionOf(64, 64), 6};
    room.doors = {uint16_t(1 << 9)};
    room.sprites = {{0x1A, 10, 12}};
    // Palette 3 names dungeon palette 2 (its first byte halved), whose colours differ from room 97's.
    content.paletteSets[3] = {4, 0, 0, 0};
    for (auto& row : content.dungeonPalettes[2])
        for (uint16_t& colour : row)
            colour ^= 0x001F;
    TsnesROM image(ImageBytes(content), "items.sfc");
    testing::ShareHeader(image, kRoom, kHeaderShare);
    testing::ShareObjectData(image, kRoom, kObjectShare);
    return image.data;
}

} // namespace

class tst_MainWindowContents : public QObject {
    Q_OBJECT

    std::unique_ptr<WindowFixture> f;

    MainWindow& w() { return *f->window; }
    ViewMouse view() { return {&w(), f->roomView()}; }
    const Troom& record() { return f->shown().Room().record; }
    void typeInto(QLineEdit* box, const QString& text) {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }

private slots:
    void init() {
        f = std::make_unique<WindowFixture>();
        f->contentBytes = RoomWithItems();
        QVERIFY(WriteFile(f->path, f->contentBytes));
        QVERIFY(f->openAndShow());
        QCOMPARE(f->room(), kRoom);
        f->action("selectToolAction")->trigger();
    }
    void cleanup() { f.reset(); }

    // Each kind: a click selects and outlines it, a drag moves it on its grid as one step, an arrow key
    // moves it one step more, and undo takes both back.
    void selectDragNudgeAndUndo_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QPoint>("grab");      // a pixel of the item
        QTest::addColumn<QPoint>("dragTo");    // where the drag lets go
        QTest::addColumn<QRect>("dragged");    // the item's area after the drag
        QTest::addColumn<QRect>("nudged");     // and after the Right key
        QTest::addColumn<QString>("stepName"); // the undo step's text
        QTest::newRow("object") << int(RoomItemKind::Object) << QPoint(70, 70) << QPoint(93, 101)
                                << QRect(88, 96, 32, 32) << QRect(96, 96, 32, 32) << "Move Object";
        QTest::newRow("door") << int(RoomItemKind::Door) << QPoint(120, 40) << QPoint(250, 40)
                              << QRect(240, 32, 32, 24) << QRect(368, 32, 32, 24) << "Change Door";
        QTest::newRow("sprite") << int(RoomItemKind::Sprite) << QPoint(165, 197) << QPoint(200, 230)
                                << QRect(192, 224, 16, 16) << QRect(208, 224, 16, 16) << "Move Sprite";
    }
    void selectDragNudgeAndUndo() {
        QFETCH(int, kind);
        QFETCH(QPoint, grab);
        QFETCH(QPoint, dragTo);
        QFETCH(QRect, dragged);
        QFETCH(QRect, nudged);
        QFETCH(QString, stepName);
        const RoomItemRef item{RoomItemKind(kind), kind == int(RoomItemKind::Object) ? 1 : 0, 0};
        const Troom before = record();
        f->prompter->changeSharedAnswers = {
            Prompter::SharedAnswer::Change}; // the objects and doors are shared with room 3

        view().click(Qt::LeftButton, grab);
        QCOMPARE(ItemAt(record(), kShowAll, grab), std::optional<RoomItemRef>(item));
        QImage outlined = RoomViewOf(f->shown());
        DrawSelectionOutline(outlined, ItemArea(record(), item));
        QCOMPARE(f->roomView()->bitmap(), outlined);
        QVERIFY(f->roomView()->bitmap() != RoomViewOf(f->shown()));
        QVERIFY(!w().isWindowModified()); // selecting is no edit

        view().drag(Qt::LeftButton, {grab, grab + QPoint(3, 3), dragTo});
        QCOMPARE(ItemArea(record(), item), dragged);
        QCOMPARE(w().undoStack()->count(), 1); // the whole drag
        QCOMPARE(w().undoStack()->text(0), stepName + QStringLiteral(" (room 97)"));
        QVERIFY(w().isWindowModified());

        QTest::keyClick(f->roomView(), Qt::Key_Right);
        QCOMPARE(ItemArea(record(), item), nudged);
        QCOMPARE(w().undoStack()->count(), 2);

        f->action("undoAction")->trigger();
        QCOMPARE(ItemArea(record(), item), dragged);
        f->action("undoAction")->trigger();
        QVERIFY(SameContents(record(), before)); // bytes and all
        QVERIFY(!w().isWindowModified());
        outlined = RoomViewOf(f->shown());
        DrawSelectionOutline(outlined, ItemArea(record(), item));
        QCOMPARE(f->roomView()->bitmap(), outlined);
    }

    // Tab steps through the shown items in stored order; the status bar names the item under the pointer;
    // the Paint tool shows no outline.
    void tabStatusAndTools() {
        view().click(Qt::LeftButton, QPoint(400, 400)); // nothing there
        QTest::keyClick(f->roomView(), Qt::Key_Tab);
        QImage outlined = RoomViewOf(f->shown());
        DrawSelectionOutline(outlined, QRect(64, 64, 32, 32)); // the object: list 1 comes first
        QCOMPARE(f->roomView()->bitmap(), outlined);
        QTest::keyClick(f->roomView(), Qt::Key_Tab);
        QTest::keyClick(f->roomView(), Qt::Key_Tab);
        outlined = RoomViewOf(f->shown());
        DrawSelectionOutline(outlined, QRect(160, 192, 16, 16)); // then the door, then the sprite
        QCOMPARE(f->roomView()->bitmap(), outlined);

        view().move(QPoint(120, 40));
        QCOMPARE(f->control<QLabel>("pointStatus")->text(),
                 QStringLiteral("Pixel 120, 40   door 0: type 1, top wall, slot 0"));
        f->action("paintToolAction")->trigger();
        QCOMPARE(f->roomView()->bitmap(), RoomViewOf(f->shown()));
        view().move(QPoint(121, 40));
        QVERIFY(f->control<QLabel>("pointStatus")->text().contains(QStringLiteral("Cell")));
    }

    // The Selection panel shows with the Select tool, follows the selection and the record (an undo too),
    // and its fields make edits as the boxes do.
    void selectionPanelEditsTheItem() {
        QVERIFY(f->control<SelectionPanel>("selectionPanel")->isVisible());
        QCOMPARE(f->control<SelectionPanel>("selectionPanel")->kindLabel->text(),
                 QStringLiteral("Nothing selected"));
        view().click(Qt::LeftButton, QPoint(165, 197));
        QCOMPARE(f->control<SelectionPanel>("selectionPanel")->kindLabel->text(), QStringLiteral("Sprite"));
        QCOMPARE(f->control<SelectionPanel>("selectionPanel")->positionLabel->text(),
                 QStringLiteral("(160, 192)"));
        f->control<SelectionPanel>("selectionPanel")->spriteNumberBox->setCurrentIndex(0x20);
        QCOMPARE(int(record().sprites[0].number), 0x20);
        QCOMPARE(w().undoStack()->text(0), QStringLiteral("Set Sprite Number (room 97)"));

        view().click(Qt::LeftButton, QPoint(70, 70));
        QCOMPARE(f->control<SelectionPanel>("selectionPanel")->kindLabel->text(), QStringLiteral("Object"));
        f->control<SelectionPanel>("selectionPanel")
            ->objectTypeBox->setValue(300); // shared with room 3: cancelled
        QCOMPARE(record().objects1[1], 6);
        QCOMPARE(f->control<SelectionPanel>("selectionPanel")->objectTypeBox->value(), 6);
        f->prompter->changeSharedAnswers = {Prompter::SharedAnswer::Change};
        f->control<SelectionPanel>("selectionPanel")->objectTypeBox->setValue(300);
        QCOMPARE(record().objects1[1], 300);
        QVERIFY(f->control<SelectionPanel>("selectionPanel")
                    ->objectTypeNote->isVisible()); // drawn as a placeholder
        f->action("undoAction")->trigger();
        QCOMPARE(f->control<SelectionPanel>("selectionPanel")->objectTypeBox->value(), 6);
        QCOMPARE(w().undoStack()->count(), 2);
    }

    // A moved sprite is a pending edit of the document like a painted tile: leaving the room keeps it and
    // asks nothing; undo, from another room, shows the room again and takes the move back.
    void leavingTheRoomKeepsContentEdits() {
        view().click(Qt::LeftButton, QPoint(165, 197));
        QTest::keyClick(f->roomView(), Qt::Key_Right);
        QCOMPARE(f->shown().Document().RoomsWithEdits(), std::vector<int32_t>{kRoom});
        f->action("stepRightAction")->trigger();
        QVERIFY(f->prompter->questions.isEmpty());
        QCOMPARE(f->room(), kRoom + 1);
        f->action("stepLeftAction")->trigger();
        QCOMPARE(ItemArea(record(), {RoomItemKind::Sprite, 0, 0}), QRect(176, 192, 16, 16));
        f->action("stepRightAction")->trigger();
        f->action("undoAction")->trigger();
        QCOMPARE(f->room(), kRoom);
        QCOMPARE(ItemArea(record(), {RoomItemKind::Sprite, 0, 0}), QRect(160, 192, 16, 16));
        QVERIFY(f->shown().Document().RoomsWithEdits().empty());
    }

    // Ctrl+D duplicates the selection after itself, Ctrl+3 adds a sprite at the pointer (the number last
    // selected), Page Up moves the selection earlier, Delete removes it: one undo step each, and undo takes
    // each back.
    void listKeysEachMakeOneStep() {
        view().click(Qt::LeftButton, QPoint(165, 197));
        const SpriteEntry sprite = record().sprites[0];
        QTest::keyClick(f->roomView(), Qt::Key_D, Qt::ControlModifier);
        QCOMPARE(record().sprites.size(), size_t(2));
        QVERIFY(record().sprites[1] == sprite);
        QVERIFY(w().undoStack()->undoText().startsWith(QStringLiteral("Insert Sprite")));
        view().move(QPoint(300, 310));
        QTest::keyClick(f->roomView(), Qt::Key_3, Qt::ControlModifier);
        QCOMPARE(record().sprites.size(), size_t(3));
        QCOMPARE(SpritePixelOf(record().sprites[2]).x, 288);
        QCOMPARE(SpritePixelOf(record().sprites[2]).y, 304);
        QCOMPARE(record().sprites[2].number, sprite.number);
        QVERIFY(w().undoStack()->undoText().startsWith(QStringLiteral("Add Sprite")));
        QTest::keyClick(f->roomView(), Qt::Key_PageUp);
        QCOMPARE(SpritePixelOf(record().sprites[1]).x, 288);
        QVERIFY(record().sprites[2] == sprite);
        QVERIFY(w().undoStack()->undoText().startsWith(QStringLiteral("Move Earlier")));
        QTest::keyClick(f->roomView(), Qt::Key_Delete);
        QCOMPARE(record().sprites.size(), size_t(2));
        QVERIFY(record().sprites[1] == sprite);
        QCOMPARE(w().undoStack()->count(), 4);
        for (const size_t count : {3, 3, 2, 1}) {
            f->action("undoAction")->trigger();
            QCOMPARE(record().sprites.size(), count);
        }
        QVERIFY(record().sprites[0] == sprite);
        QVERIFY(f->shown().Document().RoomsWithEdits().empty());
    }

    // Ctrl+C copies the selected item; Ctrl+V in another room adds it at the end of that room's list, where
    // it stood (one step), and undo takes it back. Nothing copied: Ctrl+V says so.
    void copyAndPasteAnItemToAnotherRoom() {
        view().click(Qt::LeftButton, QPoint(165, 197));
        QCOMPARE(f->action("pasteRegionAction")->text(), QStringLiteral("Paste Item"));
        QTest::keyClick(f->roomView(), Qt::Key_V, Qt::ControlModifier);
        QVERIFY(w().statusBar()->currentMessage().startsWith(QStringLiteral("Nothing to paste")));
        const SpriteEntry sprite = record().sprites[0];
        QTest::keyClick(f->roomView(), Qt::Key_C, Qt::ControlModifier);
        f->action("stepRightAction")->trigger();
        QCOMPARE(f->room(), kRoom + 1);
        const size_t before = record().sprites.size();
        f->prompter->changeSharedAnswers = {Prompter::SharedAnswer::Change};
        QTest::keyClick(f->roomView(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(record().sprites.size(), before + 1);
        QVERIFY(record().sprites.back() == sprite);
        QVERIFY(w().undoStack()->undoText().startsWith(QStringLiteral("Insert Sprite")));
        QCOMPARE(w().undoStack()->count(), 1);
        f->action("undoAction")->trigger();
        QCOMPARE(record().sprites.size(), before);
        QVERIFY(f->shown().Document().RoomsWithEdits().empty());
    }

    // The names file: read when a window is made (a broken one is one warning, and the window starts and
    // works), shown in the Selection panel, the status bar and the tag and sprite lists; Edit > Names...
    // edits it, refusing a text with a problem. The file lives in this test's own home.
    void namesFileIsReadShownAndEdited() {
        QTemporaryDir home;
        const QByteArray realHome = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(home.path()));
        const QString path = DefaultNamesPath();
        QVERIFY(path.startsWith(home.path()));
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        const auto remake = [this] {
            f = std::make_unique<WindowFixture>();
            f->contentBytes = RoomWithItems();
            QVERIFY(WriteFile(f->path, f->contentBytes));
            QVERIFY(f->openAndShow());
            f->action("selectToolAction")->trigger();
        };
        auto* panel = f->control<SelectionPanel>("selectionPanel");

        QVERIFY(WriteFile(path, {'{', '"', 't', 'a', 'g', 's', '"', ':'}));
        remake();
        QTRY_COMPARE(f->prompter->messages.size(), size_t(1));
        QVERIFY2(f->prompter->texts().front().startsWith(path + QStringLiteral(": not a names file")),
                 qPrintable(f->prompter->texts().front()));
        QVERIFY(w().names().empty());

        const QByteArray good = R"({"objectTypes": {"6": "Pot"}, "tags": {"30": "Falls in"},
                                    "sprites": {"$E3": "Fairy fountain"}})";
        QVERIFY(WriteFile(path, std::vector<uint8_t>(good.begin(), good.end())));
        remake();
        panel = f->control<SelectionPanel>("selectionPanel");
        QTest::qWait(0);
        QVERIFY(f->prompter->messages.empty());
        QCOMPARE(f->control<QComboBox>("tag1Box")->currentText(), QStringLiteral("30 ($1E): Falls in"));
        QCOMPARE(panel->spriteNumberBox->itemText(0xE3), QStringLiteral("227 ($E3): Fairy fountain"));
        view().click(Qt::LeftButton, QPoint(70, 70));
        QCOMPARE(panel->typeNameLabel->text(), QStringLiteral("Pot"));
        QVERIFY(panel->typeNameLabel->isVisible());
        view().move(QPoint(71, 71));
        QVERIFY2(f->control<QLabel>("pointStatus")->text().endsWith(QStringLiteral(": Pot")),
                 qPrintable(f->control<QLabel>("pointStatus")->text()));

        // Edit > Names...: a text with a problem is not saved; a good one is, and shows at once.
        QTimer::singleShot(0, qApp, [] {
            auto* dialog = qobject_cast<NamesDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr)
                qFatal("the names dialog is not on show");
            QVERIFY(dialog->textBox->toPlainText().contains(QStringLiteral("Fairy fountain")));
            dialog->textBox->setPlainText(QStringLiteral("{\"objectTypes\": {\"x\": \"Pot\"}}"));
            dialog->saveButton->click();
            QVERIFY(dialog->isVisible());
            QVERIFY(dialog->problemLabel->text().contains(QStringLiteral("not a number")));
            dialog->textBox->setPlainText(QStringLiteral("{\"objectTypes\": {\"6\": \"Jar\"}}"));
            dialog->saveButton->click();
            if (dialog->isVisible())
                dialog->reject();
        });
        f->action("namesAction")->trigger();
        QCOMPARE(panel->typeNameLabel->text(), QStringLiteral("Jar"));
        QCOMPARE(f->control<QComboBox>("tag1Box")->currentText(), QStringLiteral("30 ($1E): Crash"));
        QCOMPARE(ReadNamesFile(path).names.objectTypes,
                 (std::map<int32_t, QString>{{6, QStringLiteral("Jar")}}));

        f.reset();
        qputenv("HOME", realHome);
        remake(); // for cleanup
    }

    // The tag lists are searched by any part of a name: typing "rash" offers the tags holding it (30 and
    // 31, "Crash"), and choosing one is an edit as a choice from the list is. Text that names no tag
    // goes back to the tag chosen.
    void tagListsAreSearchedByAnyPartOfAName() {
        f->prompter->changeSharedAnswers = {Prompter::SharedAnswer::Change};
        auto* tags = f->control<QComboBox>("tag1Box");
        QCOMPARE(tags->currentText(), QStringLiteral("30 ($1E): Crash"));
        QTest::mouseClick(tags->lineEdit(), Qt::LeftButton);
        tags->lineEdit()->selectAll();
        QTest::keyClicks(tags->lineEdit(), QStringLiteral("rash"));
        QCompleter* search = tags->completer();
        QCOMPARE(search->completionCount(), 2);
        QCOMPARE(search->completionModel()->index(1, 0).data().toString(), QStringLiteral("31 ($1F): Crash"));
        QVERIFY(search->popup()->isVisible());
        QTest::keyClick(search->popup(), Qt::Key_Down);
        QTest::keyClick(search->popup(), Qt::Key_Down);
        QTest::keyClick(search->popup(), Qt::Key_Return);
        QCOMPARE(int(record().GetTag1()), 31);
        QCOMPARE(tags->currentText(), QStringLiteral("31 ($1F): Crash"));
        QCOMPARE(w().undoStack()->count(), 1);
        // Hexadecimal digits find a tag by its number too.
        tags->lineEdit()->selectAll();
        QTest::keyClicks(tags->lineEdit(), QStringLiteral("($0C)"));
        QCOMPARE(search->completionCount(), 1);
        // Junk typed and left: the box shows the tag chosen; nothing changed.
        tags->lineEdit()->selectAll();
        QTest::keyClicks(tags->lineEdit(), QStringLiteral("zzz"));
        f->roomView()->setFocus();
        QCOMPARE(tags->currentText(), QStringLiteral("31 ($1F): Crash"));
        QCOMPARE(w().undoStack()->count(), 1);
    }

    // A header box's number or a tag chosen: the room shows it (a palette composes the graphics anew),
    // one undo step each, and Save writes it.
    void headerEditsRedrawAndSave() {
        f->prompter->changeSharedAnswers = {
            Prompter::SharedAnswer::Change}; // the header is shared with room 5
        const QImage before = f->roomView()->bitmap();
        typeInto(f->control<QLineEdit>("paletteBox"), QStringLiteral("3"));
        QCOMPARE(int(record().GetPalette()), 3);
        QCOMPARE(f->roomView()->bitmap(), RoomViewOf(f->shown()));
        QVERIFY(f->roomView()->bitmap() != before);
        QCOMPARE(f->tilePicker()->bitmap(), PickerOf(f->shown()));
        QCOMPARE(w().undoStack()->text(0), QStringLiteral("Set Palette (room 97)"));

        f->control<QComboBox>("tag1Box")->setCurrentIndex(12);
        emit f->control<QComboBox>("tag1Box")->activated(12); // as a choice from the list
        QCOMPARE(int(record().GetTag1()), 12);
        typeInto(f->control<QLineEdit>("telepathicMessageBox"), QStringLiteral("4660"));
        QCOMPARE(record().GetTelepathicMessage(), 4660);
        QCOMPARE(w().undoStack()->count(), 3);
        QCOMPARE(f->prompter->questions.size(), 1); // once for the header

        f->action("undoAction")->trigger();
        QCOMPARE(f->control<QLineEdit>("telepathicMessageBox")->text(), QString::number(kRoom * 3));
        f->action("redoAction")->trigger();
        f->action("saveRoomAction")->trigger();
        const auto saved = ModelOf(ReadFile(f->path), f->path);
        saved->ShowRoom(kRoom);
        QCOMPARE(int(saved->Room().record.GetPalette()), 3);
        QCOMPARE(int(saved->Room().record.GetTag1()), 12);
        QCOMPARE(saved->Room().record.GetTelepathicMessage(), 4660);
        saved->ShowRoom(kHeaderShare);
        QCOMPARE(int(saved->Room().record.GetPalette()), 3); // the shared header
    }

    // "Only this room": the room takes its own copy of the shared header (a step of its own), the edit
    // changes that copy alone, and undo gives the shared header back.
    void sharedTableOnlyThisRoom() {
        f->prompter->changeSharedAnswers = {Prompter::SharedAnswer::OnlyThisRoom};
        const int palette = f->shown().Document().RecordOf(kHeaderShare).GetPalette();
        const int tag = f->shown().Document().RecordOf(kHeaderShare).GetTag1();
        typeInto(f->control<QLineEdit>("paletteBox"), QStringLiteral("3"));
        QCOMPARE(int(record().GetPalette()), 3);
        QCOMPARE(int(f->shown().Document().RecordOf(kHeaderShare).GetPalette()), palette);
        QVERIFY(f->shown().Document().OwnsCopy(kRoom, SharedTable::Header));
        QCOMPARE(w().undoStack()->count(), 2);
        QCOMPARE(f->prompter->questions.size(), 1);
        // Its own copy: the next edit asks nothing.
        f->control<QComboBox>("tag1Box")->setCurrentIndex(12);
        emit f->control<QComboBox>("tag1Box")->activated(12);
        QCOMPARE(int(record().GetTag1()), 12);
        QCOMPARE(int(f->shown().Document().RecordOf(kHeaderShare).GetTag1()), tag);
        QCOMPARE(f->prompter->questions.size(), 1);
        for (int i = 0; i < 3; ++i)
            f->action("undoAction")->trigger();
        QVERIFY(!f->shown().Document().OwnsCopy(kRoom, SharedTable::Header));
        QCOMPARE(int(record().GetPalette()), palette);
        QVERIFY(!f->shown().Document().HasUnsavedEdits());
    }

    // Pits Hurt clicked puts the room on the list or takes it off (a step each), never emptying the list.
    void pitsHurtClicked() {
        auto* box = f->control<QCheckBox>("pitsHurtBox");
        QVERIFY(box->isChecked()); // room 97 is the only room on the list
        box->click();
        QVERIFY(box->isChecked());
        QCOMPARE(w().undoStack()->count(), 0);
        QVERIFY(w().statusBar()->currentMessage().contains("cannot be empty"));

        f->action("stepRightAction")->trigger();
        box->click();
        QVERIFY(f->shown().Document().PitsHurtOf(kRoom + 1));
        f->action("stepLeftAction")->trigger();
        box->click();
        QVERIFY(!box->isChecked());
        QVERIFY(!f->shown().Document().PitsHurtOf(kRoom));
        QCOMPARE(w().undoStack()->count(), 2);
        f->action("undoAction")->trigger();
        f->action("undoAction")->trigger();
        QCOMPARE(f->room(), kRoom + 1); // undo shows the room its step changed
        QVERIFY(!box->isChecked());
        QVERIFY(f->shown().Document().PitsHurtOf(kRoom));
        QVERIFY(!f->shown().Document().HasUnsavedEdits());
    }

    // The question names the rooms; Cancel changes nothing (a drag is taken back), Change goes on and is
    // not asked again for that room and table.
    void sharedTableQuestion() {
        typeInto(f->control<QLineEdit>("blocksetBox"), QStringLiteral("4"));
        QCOMPARE(f->prompter->questions,
                 QStringList({"Room 97 shares its header with room 5. Change it for all of them?"}));
        QCOMPARE(int(record().GetBlockset()), kRoom % 5);
        QCOMPARE(f->control<QLineEdit>("blocksetBox")->text(), QString::number(kRoom % 5));
        QCOMPARE(w().undoStack()->count(), 0);

        const Troom before = record();
        view().drag(Qt::LeftButton, {QPoint(70, 70), QPoint(80, 80), QPoint(102, 70)});
        QCOMPARE(f->prompter->questions.size(), 2);
        QCOMPARE(f->prompter->questions.back(),
                 QStringLiteral("Room 97 shares its objects with room 3. Change it for all of them?"));
        QVERIFY(SameContents(record(), before));
        QCOMPARE(f->roomView()->bitmap().isNull(), false);

        f->prompter->changeSharedAnswers = {Prompter::SharedAnswer::Change};
        view().drag(Qt::LeftButton, {QPoint(70, 70), QPoint(80, 80), QPoint(102, 70)});
        QCOMPARE(ItemArea(record(), {RoomItemKind::Object, 1, 0}), QRect(96, 64, 32, 32));
        QTest::keyClick(f->roomView(), Qt::Key_Down);
        QCOMPARE(ItemArea(record(), {RoomItemKind::Object, 1, 0}), QRect(96, 72, 32, 32));
        QCOMPARE(f->prompter->questions.size(), 3); // not again for the objects
        QCOMPARE(w().undoStack()->count(), 2);
        // The sprites are the room's own: no question.
        view().click(Qt::LeftButton, QPoint(165, 197));
        QTest::keyClick(f->roomView(), Qt::Key_Left);
        QCOMPARE(f->prompter->questions.size(), 3);
        QCOMPARE(w().undoStack()->count(), 3);
    }
};

QTEST_MAIN(tst_MainWindowContents)
#include "tst_MainWindowContents.moc"
