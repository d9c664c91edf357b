// The Selection dock on its own: what it shows of each kind of item, the note for object types the room
// view draws as a placeholder, the one edit each committed change of a field asks for, and that showing an
// item never asks for one.
#include "ui/NumberFormat.h"
#include "ui/SelectionPanel.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

using korvu::ContentEdit;
using korvu::RoomItemKind;
using korvu::RoomItemRef;
using korvu::SelectionPanel;

Q_DECLARE_METATYPE(RoomItemRef)

namespace {

// A room with a known object in list 1, an object of a type the view has no tiles for in list 3 (its b0
// carries a row bit, so the bytes differ from 2 x P), two doors and a sprite whose column byte has top bits
// set that placing it ignores.
korvu::Troom Fixture() {
    korvu::Troom room;
    room.objects1 = {288, 16}; // 10 02 21 00: tile column 16, row 2, type 16
    room.objectBytes[0] = {{0x10, 0x02, 0x21, 0x00}};
    room.objects3 = {0, 1, 130, 24}; // 41 00 31 00: carry bit set in b0, P 130, type 24
    room.objectBytes[2] = {{0x00, 0x00, 0x02, 0x00}, {0x41, 0x00, 0x31, 0x00}};
    room.doors = {0x0421, 0x2E70};       // bottom wall slot 2 type 2; top wall slot 7 type 23
    room.sprites = {{0x41, 0xE3, 0x05}}; // BlueSoldier, column 3, row 5
    return room;
}

// Which field rows the panel shows: each control's object name.
QStringList VisibleFields(const SelectionPanel& panel) {
    QStringList names;
    for (QWidget* field :
         std::initializer_list<QWidget*>{panel.placeLabel, panel.positionLabel, panel.bytesLabel,
                                         panel.objectTypeBox, panel.objectTypeNote, panel.spriteNumberBox,
                                         panel.doorDirectionBox, panel.doorSlotBox, panel.doorTypeBox}) {
        if (!field->isHidden())
            names << field->objectName();
    }
    return names;
}

ContentEdit TakeEdit(QSignalSpy& spy) {
    return qvariant_cast<ContentEdit>(spy.takeFirst().at(0));
}

} // namespace

class tst_SelectionPanel : public QObject {
    Q_OBJECT

private slots:
    void isTheSelectionDock() {
        SelectionPanel panel;
        QCOMPARE(panel.objectName(), QStringLiteral("selectionPanel"));
        QCOMPARE(panel.windowTitle(), QStringLiteral("Selection"));
        QCOMPARE(panel.kindLabel->text(), QStringLiteral("Nothing selected"));
        QVERIFY(VisibleFields(panel).isEmpty());
        QCOMPARE(panel.spriteNumberBox->count(), 256);
        QCOMPARE(panel.spriteNumberBox->itemText(0x1A), QStringLiteral("26 ($1A): Frog"));
        QCOMPARE(panel.spriteNumberBox->itemText(0xFF), QStringLiteral("255 ($FF): FF"));
        QCOMPARE(panel.spriteNumberBox->itemData(0xC0).toInt(), 0xC0);
        QCOMPARE(panel.doorDirectionBox->itemText(0), QStringLiteral("top wall"));
        QCOMPARE(panel.doorDirectionBox->itemText(3), QStringLiteral("right wall"));
        QCOMPARE(panel.objectTypeBox->maximum(), 32767);
        QCOMPARE(panel.doorSlotBox->maximum(), 15);
        QCOMPARE(panel.doorTypeBox->maximum(), 127);
    }

    void showsEachKind_data() {
        QTest::addColumn<RoomItemRef>("ref");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("position");
        QTest::addColumn<QString>("bytes");
        QTest::addColumn<QStringList>("fields");
        const QStringList common{"placeLabel", "positionLabel", "bytesLabel"};
        QTest::newRow("known object") << RoomItemRef{RoomItemKind::Object, 1, 0} << "Object"
                                      << "list 1, entry 0"
                                      << "(128, 16)"
                                      << "10 02 21 00" << common + QStringList{"objectTypeBox"};
        QTest::newRow("placeholder object")
            << RoomItemRef{RoomItemKind::Object, 3, 1} << "Object"
            << "list 3, entry 1"
            << "(8, 8)"
            << "41 00 31 00" << common + QStringList{"objectTypeBox", "objectTypeNote"};
        QTest::newRow("door") << RoomItemRef{RoomItemKind::Door, 0, 0} << "Door"
                              << "entry 0"
                              << "(368, 216), bottom wall, slot 2"
                              << "21 04"
                              << common + QStringList{"doorDirectionBox", "doorSlotBox", "doorTypeBox"};
        QTest::newRow("door in the lower half")
            << RoomItemRef{RoomItemKind::Door, 0, 1} << "Door"
            << "entry 1"
            << "(240, 288), top wall, slot 7"
            << "70 2E" << common + QStringList{"doorDirectionBox", "doorSlotBox", "doorTypeBox"};
        QTest::newRow("sprite") << RoomItemRef{RoomItemKind::Sprite, 0, 0} << "Sprite"
                                << "entry 0"
                                << "(48, 80)"
                                << "05 E3 41" << common + QStringList{"spriteNumberBox"};
    }
    void showsEachKind() {
        QFETCH(RoomItemRef, ref);
        const korvu::Troom room = Fixture();
        SelectionPanel panel;
        QSignalSpy edits(&panel, &SelectionPanel::editRequested);
        // Another kind first, so that the rows of the item before have to go.
        const RoomItemRef other = ref.kind == RoomItemKind::Sprite ? RoomItemRef{RoomItemKind::Door, 0, 1}
                                                                   : RoomItemRef{RoomItemKind::Sprite, 0, 0};
        panel.ShowItem(&room, other);
        panel.ShowItem(&room, ref);
        QTEST(panel.kindLabel->text(), "kind");
        QTEST(panel.placeLabel->text(), "place");
        QTEST(panel.positionLabel->text(), "position");
        QTEST(panel.bytesLabel->text(), "bytes");
        QTEST(VisibleFields(panel), "fields");
        QCOMPARE(edits.count(), 0); // filling the fields is no edit
    }

    void fieldsHoldTheItemsValues() {
        const korvu::Troom room = Fixture();
        SelectionPanel panel;
        panel.ShowItem(&room, RoomItemRef{RoomItemKind::Door, 0, 1});
        QCOMPARE(panel.doorDirectionBox->currentIndex(), 0);
        QCOMPARE(panel.doorSlotBox->value(), 7);
        QCOMPARE(panel.doorTypeBox->value(), 23);
        panel.ShowItem(&room, RoomItemRef{RoomItemKind::Sprite, 0, 0});
        QCOMPARE(panel.spriteNumberBox->currentText(), QStringLiteral("65 ($41): BlueSoldier"));
        panel.ShowItem(&room, RoomItemRef{RoomItemKind::Object, 3, 1});
        QCOMPARE(panel.objectTypeBox->value(), 24);
    }

    void placeholderNoteFollowsTheType_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("noted");
        QTest::newRow("first known") << 0 << false;
        QTest::newRow("last known") << 23 << false;
        QTest::newRow("first placeholder") << 24 << true;
        QTest::newRow("largest type") << 32767 << true;
    }
    void placeholderNoteFollowsTheType() {
        QFETCH(int, type);
        QFETCH(bool, noted);
        korvu::Troom room;
        room.objects2 = {0, type};
        SelectionPanel panel;
        panel.ShowItem(&room, RoomItemRef{RoomItemKind::Object, 2, 0});
        QCOMPARE(panel.objectTypeBox->value(), type);
        QCOMPARE(!panel.objectTypeNote->isHidden(), noted);
        if (noted) {
            QVERIFY(panel.objectTypeNote->text().contains(QString::number(type)));
            QVERIFY(panel.objectTypeNote->text().contains(QStringLiteral("outline")));
        }
    }

    void eachFieldAsksForItsEditOnce() {
        const korvu::Troom room = Fixture();
        SelectionPanel panel;
        QSignalSpy edits(&panel, &SelectionPanel::editRequested);

        // Typing is no edit until Enter commits it; Enter again changes nothing.
        panel.ShowItem(&room, RoomItemRef{RoomItemKind::Object, 3, 1});
        panel.objectTypeBox->selectAll();
        QTest::keyClicks(panel.objectTypeBox, "305");
        QCOMPARE(edits.count(), 0);
        QTest::keyClick(panel.objectTypeBox, Qt::Key_Return);
        QTest::keyClick(panel.objectTypeBox, Qt::Key_Return);
        QCOMPARE(edits.count(), 1);
        QCOMPARE(TakeEdit(edits), ContentEdit(korvu::ObjectTypeEdit{3, 1, 305}));
        QTest::keyClick(panel.objectTypeBox, Qt::Key_Up);
        QCOMPARE(edits.count(), 1);
        QCOMPARE(TakeEdit(edits), ContentEdit(korvu::ObjectTypeEdit{3, 1, 306}));

        // In hexadecimal: the fields and the position show "$..", and a type typed in any form is read.
        panel.setHexadecimal(true);
        panel.ShowItem(&room, RoomItemRef{RoomItemKind::Object, 3, 1});
        QCOMPARE(panel.objectTypeBox->text(), korvu::NumberText(panel.objectTypeBox->value(), true));
        QVERIFY(panel.objectTypeBox->text().startsWith(QLatin1Char('$')));
        QVERIFY2(panel.positionLabel->text().startsWith(QStringLiteral("($")),
                 qPrintable(panel.positionLabel->text()));
        for (const auto& [typed, type] : {std::pair{"$132", 0x132}, {"0x20", 0x20}, {"40", 40}}) {
            panel.objectTypeBox->selectAll();
            QTest::keyClicks(panel.objectTypeBox, typed);
            QTest::keyClick(panel.objectTypeBox, Qt::Key_Return);
            QCOMPARE(edits.count(), 1);
            QCOMPARE(TakeEdit(edits), ContentEdit(korvu::ObjectTypeEdit{3, 1, type}));
        }
        panel.setHexadecimal(false);

        // Each door field asks for the whole door: the changed field and the other two as shown.
        panel.ShowItem(&room, RoomItemRef{RoomItemKind::Door, 0, 1});
        panel.doorDirectionBox->setCurrentIndex(2);
        QCOMPARE(edits.count(), 1);
        QCOMPARE(TakeEdit(edits), ContentEdit(korvu::DoorEdit{1, 2, 7, 23}));
        panel.ShowItem(&room, RoomItemRef{RoomItemKind::Door, 0, 1}); // as the window does after an edit
        QTest::keyClick(panel.doorSlotBox, Qt::Key_Down);
        QCOMPARE(edits.count(), 1);
        QCOMPARE(TakeEdit(edits), ContentEdit(korvu::DoorEdit{1, 0, 6, 23}));
        panel.ShowItem(&room, RoomItemRef{RoomItemKind::Door, 0, 1});
        panel.doorTypeBox->selectAll();
        QTest::keyClicks(panel.doorTypeBox, "96");
        QTest::keyClick(panel.doorTypeBox, Qt::Key_Enter);
        QCOMPARE(edits.count(), 1);
        QCOMPARE(TakeEdit(edits), ContentEdit(korvu::DoorEdit{1, 0, 7, 96}));

        panel.ShowItem(&room, RoomItemRef{RoomItemKind::Sprite, 0, 0});
        panel.spriteNumberBox->setCurrentIndex(0x1A);
        QCOMPARE(edits.count(), 1);
        QCOMPARE(TakeEdit(edits), ContentEdit(korvu::SpriteNumberEdit{0, 0x1A}));

        // The list is searched by any part of a name: "frog" (any case) finds sprite 0x1A alone.
        panel.ShowItem(&room, RoomItemRef{RoomItemKind::Sprite, 0, 0});
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        panel.spriteNumberBox->lineEdit()->setFocus();
        panel.spriteNumberBox->lineEdit()->selectAll();
        QTest::keyClicks(panel.spriteNumberBox->lineEdit(), QStringLiteral("FROG"));
        QCompleter* search = panel.spriteNumberBox->completer();
        QCOMPARE(search->completionCount(), 1);
        QTest::keyClick(search->popup(), Qt::Key_Down);
        QTest::keyClick(search->popup(), Qt::Key_Return);
        QVERIFY(edits.count() >= 1);
        QCOMPARE(TakeEdit(edits), ContentEdit(korvu::SpriteNumberEdit{0, 0x1A}));
    }

    void nothingSelected_data() {
        QTest::addColumn<bool>("withRecord");
        QTest::addColumn<std::optional<RoomItemRef>>("ref");
        QTest::newRow("no record") << false << std::optional(RoomItemRef{RoomItemKind::Sprite, 0, 0});
        QTest::newRow("no item") << true << std::optional<RoomItemRef>();
        QTest::newRow("object past its list")
            << true << std::optional(RoomItemRef{RoomItemKind::Object, 1, 1});
        QTest::newRow("no such object list")
            << true << std::optional(RoomItemRef{RoomItemKind::Object, 4, 0});
        QTest::newRow("negative index") << true << std::optional(RoomItemRef{RoomItemKind::Object, 3, -1});
        QTest::newRow("door past the list") << true << std::optional(RoomItemRef{RoomItemKind::Door, 0, 2});
        QTest::newRow("sprite past the list")
            << true << std::optional(RoomItemRef{RoomItemKind::Sprite, 0, 1});
    }
    void nothingSelected() {
        QFETCH(bool, withRecord);
        QFETCH(std::optional<RoomItemRef>, ref);
        const korvu::Troom room = Fixture();
        SelectionPanel panel;
        QSignalSpy edits(&panel, &SelectionPanel::editRequested);
        panel.ShowItem(&room, RoomItemRef{RoomItemKind::Door, 0, 0});
        panel.ShowItem(withRecord ? &room : nullptr, ref);
        QCOMPARE(panel.kindLabel->text(), QStringLiteral("Nothing selected"));
        QVERIFY(VisibleFields(panel).isEmpty());
        // The door's fields belong to no item now: changing them asks for nothing.
        panel.doorSlotBox->setValue(9);
        panel.objectTypeBox->setValue(3);
        QCOMPARE(edits.count(), 0);
    }
};

QTEST_MAIN(tst_SelectionPanel)
#include "tst_SelectionPanel.moc"
