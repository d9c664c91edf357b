/*
 * Builds a form with a row for each field an object, door or sprite can have, and shows just the
 * rows that fit the item on hand. ShowItem is the way in: it silences the editing controls, has
 * ShowObject, ShowDoor or ShowSprite fill them from the record, and remembers the item in
 * itemOnShow. A user's change comes back through the controls' signals, is checked against
 * itemOnShow and leaves as an edit request; the record is read here but not written. The hex and
 * userNames settings are kept for the next filling.
 */
#include "ui/SelectionPanel.h"

#include "gamedata/NameTables.h"
#include "gamedata/door.h"
#include "render/ObjectTiles.h"
#include "ui/FormControls.h"
#include "ui/NumberFormat.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace korvu {

namespace {

constexpr int32_t kObjectTypeMax = 32767; // T is b2 + 256 x b3 without b2's low bit: 15 bits
// The mask doubles as the spin box's maximum, which holds as long as it is a run of ones starting
// at bit 0; the type's mask below is used the same way.
constexpr int32_t kDoorSlotMax = int32_t(DoorWord::kSlotMask);
constexpr int32_t kDoorTypeMax = int32_t(DoorWord::kTypeMask);
constexpr int32_t kSpriteNumbers = 256; // a sprite entry's number is one byte
constexpr uint32_t kByteMask = 0xFF;

// Masks to one byte and pads to two digits, so 10 gives "0A" and 0x1A2 would give "A2".
QString Hex2(uint32_t byte) {
    return QStringLiteral("%1").arg(byte & kByteMask, 2, 16, QLatin1Char('0')).toUpper();
}

// Keeps the order of `bytes`: 0x1A, 0x02 becomes "1A 02". An empty vector gives an empty text.
QString BytesText(const std::vector<uint32_t>& bytes) {
    QStringList parts;
    for (const uint32_t byte : bytes) {
        parts << Hex2(byte);
    }
    return parts.join(QLatin1Char(' '));
}

// A sprite list's entry: "26 ($1A): Frog", the user's name over the built-in one.
QString SpriteItemText(int32_t number, const Names& names) {
    // `number` indexes the built-in table unchecked, so it has to lie in 0-255, as it does in the
    // loop of setNames.
    const QString named = Names::Of(names.sprites, number);
    const std::string_view name = spriteNames[size_t(number)];
    return NumberedName(number,
                        named.isEmpty() ? QString::fromLatin1(name.data(), qsizetype(name.size())) : named);
}

// Both numbers go through NumberText, so a point follows the same notation as the other numbers:
// (64, 32) or ($40, $20).
QString PointText(int64_t x, int64_t y, bool hexadecimal) {
    return QStringLiteral("(%1, %2)").arg(NumberText(x, hexadecimal), NumberText(y, hexadecimal));
}

// The box is made without a parent; adding it to the form later gives it one, and with that an
// owner. The range starts at 0, so a negative value can't be committed.
NumberSpinBox* MakeSpinBox(const char* name, int maximum, const QString& tip) {
    auto* box = new NumberSpinBox;
    box->setObjectName(QLatin1String(name));
    box->setRange(0, maximum);
    // An edit is asked for only when the value is committed (arrows, Enter, focus leaving), not at every
    // digit typed: "1" on the way to "12" would otherwise become an edit of its own.
    box->setKeyboardTracking(false);
    box->setToolTip(tip);
    return box;
}

QLabel* MakeValueLabel(const char* name) {
    auto* label = new QLabel;
    label->setObjectName(QLatin1String(name));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse); // so the bytes can be copied
    return label;
}

} // namespace

// The controls are made and filled first, laid out next and connected last, so filling the lists
// here sends nothing. Every row is added once and stays in the form; later changes of the item
// only show or hide rows.
SelectionPanel::SelectionPanel(QWidget* parent) : QDockWidget(QStringLiteral("Selection"), parent) {
    setObjectName(QStringLiteral("selectionPanel"));
    auto* body = new QWidget(this);
    form = new QFormLayout(body);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);

    kindLabel = new QLabel;
    kindLabel->setObjectName(QStringLiteral("kindLabel"));
    QFont heading = kindLabel->font();
    heading.setBold(true);
    kindLabel->setFont(heading);
    placeLabel = MakeValueLabel("placeLabel");
    positionLabel = MakeValueLabel("positionLabel");
    bytesLabel = MakeValueLabel("bytesLabel");
    bytesLabel->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    bytesLabel->setToolTip(QStringLiteral("The entry's bytes as the image stores them"));

    objectTypeBox = MakeSpinBox("objectTypeBox", kObjectTypeMax,
                                QStringLiteral("The object's type (0-%1)").arg(kObjectTypeMax));
    typeNameLabel = MakeValueLabel("typeNameLabel");
    typeNameLabel->setToolTip(QStringLiteral("The type's name in your names file (Edit > Names...)"));
    objectTypeNote = new QLabel;
    objectTypeNote->setObjectName(QStringLiteral("objectTypeNote"));
    // The note is a whole sentence, so it wraps instead of forcing the dock wide.
    objectTypeNote->setWordWrap(true);

    spriteNumberBox = new QComboBox;
    spriteNumberBox->setObjectName(QStringLiteral("spriteNumberBox"));
    spriteNumberBox->setToolTip(QStringLiteral("The sprite's number and name"));
    // Numbers are added in rising order without gaps, so row N is sprite N. ShowSprite and
    // setNames rely on that when they use a sprite number as a row.
    for (int32_t number = 0; number < kSpriteNumbers; ++number) {
        const std::string_view name = spriteNames[size_t(number)];
        spriteNumberBox->addItem(
            NumberedName(number, QString::fromLatin1(name.data(), qsizetype(name.size()))), number);
    }
    spriteNumberBox->setMaxVisibleItems(20);
    MakeSearchable(spriteNumberBox);

    doorDirectionBox = new QComboBox;
    doorDirectionBox->setObjectName(QStringLiteral("doorDirectionBox"));
    doorDirectionBox->setToolTip(QStringLiteral("The wall the door is in"));
    // The row is the door word's direction value: ShowDoor sets it as the current index and
    // RequestDoorEdit reads it back, so the walls must stay in this order.
    for (int32_t direction = 0; direction <= int32_t(DoorWord::kDirectionMask); ++direction) {
        doorDirectionBox->addItem(QString::fromStdString(WallName(direction)));
    }
    doorSlotBox = MakeSpinBox("doorSlotBox", kDoorSlotMax,
                              QStringLiteral("The door's place on its wall (0-%1)").arg(kDoorSlotMax));
    doorTypeBox =
        MakeSpinBox("doorTypeBox", kDoorTypeMax, QStringLiteral("The door's type (0-%1)").arg(kDoorTypeMax));

    form->addRow(kindLabel);
    form->addRow(QStringLiteral("Place:"), placeLabel);
    form->addRow(QStringLiteral("Position:"), positionLabel);
    form->addRow(QStringLiteral("Bytes:"), bytesLabel);
    form->addRow(QStringLiteral("Type:"), objectTypeBox);
    form->addRow(objectTypeNote);
    form->addRow(QStringLiteral("Name:"), typeNameLabel);
    form->addRow(QStringLiteral("Sprite:"), spriteNumberBox);
    form->addRow(QStringLiteral("Wall:"), doorDirectionBox);
    form->addRow(QStringLiteral("Slot:"), doorSlotBox);
    form->addRow(QStringLiteral("Door type:"), doorTypeBox);
    setWidget(body);

    // The kind is checked because the box outlives the item it was filled for: without an object
    // on show there is no list and index to name in the edit.
    connect(objectTypeBox, &QSpinBox::valueChanged, this, [this](int type) {
        if (itemOnShow && itemOnShow->kind == RoomItemKind::Object) {
            emit editRequested(ObjectTypeEdit{itemOnShow->list, itemOnShow->index, type});
        }
    });
    // A combo box reports row -1 when it has no current entry, which names no sprite. The number
    // is taken from the row's data, not from its text, which the user's names can change.
    connect(spriteNumberBox, &QComboBox::currentIndexChanged, this, [this](int row) {
        if (itemOnShow && itemOnShow->kind == RoomItemKind::Sprite && row >= 0) {
            emit editRequested(SpriteNumberEdit{itemOnShow->index, spriteNumberBox->itemData(row).toInt()});
        }
    });
    // The three door controls share one handler, since a door edit carries all three fields
    // whichever of them changed.
    connect(doorDirectionBox, &QComboBox::currentIndexChanged, this, &SelectionPanel::RequestDoorEdit);
    connect(doorSlotBox, &QSpinBox::valueChanged, this, &SelectionPanel::RequestDoorEdit);
    connect(doorTypeBox, &QSpinBox::valueChanged, this, &SelectionPanel::RequestDoorEdit);

    // Starts in the empty state, which also hides the field rows just added.
    ShowItem(nullptr, std::nullopt);
}

// The blockers last until the method returns, so they cover all the filling below. Without them,
// showing an item after an edit or an undo could ask for another edit.
void SelectionPanel::ShowItem(const Troom* record, const std::optional<RoomItemRef>& ref) {
    // Filling the controls is not the user changing them.
    const QSignalBlocker blockType(objectTypeBox);
    const QSignalBlocker blockSprite(spriteNumberBox);
    const QSignalBlocker blockDirection(doorDirectionBox);
    const QSignalBlocker blockSlot(doorSlotBox);
    const QSignalBlocker blockDoorType(doorTypeBox);

    bool shown = false;
    // HasItem must come before the Show methods, which index the record's lists without checking.
    // A stale ref, such as one to an entry since removed, ends in the empty state instead.
    if (record != nullptr && ref && HasItem(*record, *ref)) {
        switch (ref->kind) {
        case RoomItemKind::Object:
            shown = ShowObject(*record, *ref);
            break;
        case RoomItemKind::Door:
            shown = ShowDoor(*record, *ref);
            break;
        case RoomItemKind::Sprite:
            shown = ShowSprite(*record, *ref);
            break;
        }
    }
    if (shown) {
        itemOnShow = ref;
        return;
    }
    // Clearing itemOnShow is what stops the hidden boxes from asking for edits: they keep their
    // last values, but the handlers find no item to apply them to.
    itemOnShow.reset();
    kindLabel->setText(QStringLiteral("Nothing selected"));
    for (QLabel* label : {placeLabel, positionLabel, bytesLabel, objectTypeNote, typeNameLabel}) {
        label->clear();
    }
    ShowRows({});
}

bool SelectionPanel::ShowObject(const Troom& record, const RoomItemRef& ref) {
    // An object list holds two numbers per object, the second being its type: entry 2 has its type
    // at element 2 * 2 + 1 = 5.
    const int32_t type = record.ObjectList(ref.list)[size_t(2 * ref.index + 1)];
    const QPoint place = ItemPlace(record, ref);
    kindLabel->setText(QStringLiteral("Object"));
    placeLabel->setText(QStringLiteral("list %1, entry %2").arg(ref.list).arg(ref.index));
    positionLabel->setText(PointText(place.x(), place.y(), hex));
    bytesLabel->setText(BytesText(ItemStoredBytes(record, ref)));
    objectTypeBox->setValue(type);
    const bool placeholder = !IsKnownObjectType(type);
    // The text is set in both cases, so a known type also clears a note left by the object shown
    // before.
    objectTypeNote->setText(placeholder ? QStringLiteral("The room view has no tiles for type %1: it draws a "
                                                         "yellow %2x%2 outline in its place.")
                                              .arg(type)
                                              .arg(kUnknownObjectMarkerSide)
                                        : QString());
    typeNameLabel->setText(Names::Of(userNames.objectTypes, type));
    const bool named = !typeNameLabel->text().isEmpty();
    // A null pointer stands for a row left out: it equals none of the fields ShowRows looks up, so
    // that row is hidden.
    ShowRows({placeLabel, positionLabel, bytesLabel, objectTypeBox, placeholder ? objectTypeNote : nullptr,
              named ? typeNameLabel : nullptr});
    return true;
}

bool SelectionPanel::ShowDoor(const Troom& record, const RoomItemRef& ref) {
    // One number in the record packs the door's direction, slot and type; DoorWord takes them
    // apart for the labels and boxes below.
    const DoorWord door{uint32_t(record.doors[size_t(ref.index)])};
    const QPoint place = ItemPlace(record, ref);
    kindLabel->setText(QStringLiteral("Door"));
    placeLabel->setText(QStringLiteral("entry %1").arg(ref.index));
    // The first arg call fills %1 and %2 together and leaves %3 for the slot, which is written in
    // decimal here even when the point is in hexadecimal.
    positionLabel->setText(
        QStringLiteral("%1, %2, slot %3")
            .arg(PointText(place.x(), place.y(), hex), QString::fromStdString(WallName(door.Direction())))
            .arg(door.Slot()));
    bytesLabel->setText(BytesText(ItemStoredBytes(record, ref)));
    doorDirectionBox->setCurrentIndex(door.Direction());
    doorSlotBox->setValue(door.Slot());
    doorTypeBox->setValue(door.Type());
    // Door types have their own names, apart from object types, though both kinds share this label
    // and row.
    typeNameLabel->setText(Names::Of(userNames.doorTypes, int32_t(door.Type())));
    const bool named = !typeNameLabel->text().isEmpty();
    ShowRows({placeLabel, positionLabel, bytesLabel, doorDirectionBox, doorSlotBox, doorTypeBox,
              named ? typeNameLabel : nullptr});
    return true;
}

bool SelectionPanel::ShowSprite(const Troom& record, const RoomItemRef& ref) {
    const SpriteEntry& sprite = record.sprites[size_t(ref.index)];
    const QPoint place = ItemPlace(record, ref);
    kindLabel->setText(QStringLiteral("Sprite"));
    placeLabel->setText(QStringLiteral("entry %1").arg(ref.index));
    positionLabel->setText(PointText(place.x(), place.y(), hex));
    bytesLabel->setText(BytesText(ItemStoredBytes(record, ref)));
    // The sprite's number serves directly as the row. No name row is shown for a sprite, because
    // the list's entry already carries its name.
    spriteNumberBox->setCurrentIndex(sprite.number);
    ShowRows({placeLabel, positionLabel, bytesLabel, spriteNumberBox});
    return true;
}

// The flag is kept for the position labels, which are written again only by the next ShowItem,
// while the boxes switch now. Their signals are blocked so that a change of notation can't pass
// for a change of value.
void SelectionPanel::setHexadecimal(bool on) {
    hex = on;
    const QSignalBlocker blockType(objectTypeBox);
    const QSignalBlocker blockSlot(doorSlotBox);
    const QSignalBlocker blockDoorType(doorTypeBox);
    for (NumberSpinBox* box : {objectTypeBox, doorSlotBox, doorTypeBox})
        box->setHexadecimal(on);
}

// The names are stored before the loop, which reads them back from userNames. Only the entries'
// texts are replaced, not their data, so the sprite numbers sent with edits stay the same. The
// name label waits for the next ShowItem.
void SelectionPanel::setNames(const Names& names) {
    userNames = names;
    const QSignalBlocker quiet(spriteNumberBox);
    for (int32_t number = 0; number < kSpriteNumbers; ++number)
        spriteNumberBox->setItemText(number, SpriteItemText(number, userNames));
}

// Goes through the full set of field rows, so one call is enough to move from any kind of item to
// another. A field added to the form must be listed here too, or its row stays visible for every
// kind. The heading is left out on purpose: it shows in the empty state as well.
void SelectionPanel::ShowRows(std::initializer_list<QWidget*> shown) {
    for (QWidget* field : std::initializer_list<QWidget*>{
             placeLabel, positionLabel, bytesLabel, objectTypeBox, objectTypeNote, typeNameLabel,
             spriteNumberBox, doorDirectionBox, doorSlotBox, doorTypeBox}) {
        // Works on the whole row, so the caption beside a field goes with it.
        form->setRowVisible(field, std::find(shown.begin(), shown.end(), field) != shown.end());
    }
}

// Reads all three controls, so the fields the user left alone go out with the values ShowDoor gave
// them: with direction 1, slot 3 and type 2 on show, raising the slot sends 1, 4, 2.
void SelectionPanel::RequestDoorEdit() {
    if (itemOnShow && itemOnShow->kind == RoomItemKind::Door) {
        emit editRequested(DoorEdit{itemOnShow->index, doorDirectionBox->currentIndex(), doorSlotBox->value(),
                                    doorTypeBox->value()});
    }
}

} // namespace korvu
