#pragma once
// The "Selection" dock of the room editor: what the item the Select tool picked is (an object of one of
// the three object lists, a door or a sprite), where the room view draws it, the bytes its entry is stored
// as, and the fields a user may change. The panel is a view: ShowItem fills it from the record, and a
// committed change of a field asks the window for the edit (editRequested) instead of changing the record;
// the window makes the edit and shows the item again, so the panel shows what the record holds.
#include "gamedata/ContentEdit.h"
#include "render/Names.h"
#include "render/RoomItems.h"
#include "ui/NumberFormat.h"

#include <QDockWidget>

#include <optional>

class QComboBox;
class QFormLayout;
class QLabel;
class QSpinBox;

namespace korvu {

class SelectionPanel : public QDockWidget {
    Q_OBJECT

public:
    explicit SelectionPanel(QWidget* parent = nullptr);

    // Shows item `ref` of `record`; with no record, no ref, or a ref the record lacks: "Nothing selected"
    // and every field hidden. Called after every change of the selection or the record (an undo too).
    // Never emits editRequested.
    void ShowItem(const Troom* record, const std::optional<RoomItemRef>& ref);
    // Positions, types and slots in hexadecimal ("$40") or decimal, from the next ShowItem on; the boxes
    // read both.
    void setHexadecimal(bool on);
    // The user's names (object and door types, sprites over the built-in names), from the next ShowItem
    // on; the sprite list shows them at once.
    void setNames(const Names& names);

    // What is shown, each control's object name being its member name.
    QLabel* kindLabel = nullptr;     // "Object", "Door", "Sprite" or "Nothing selected"
    QLabel* placeLabel = nullptr;    // "list 1, entry 2" for an object, "entry 0" for a door or sprite
    QLabel* positionLabel = nullptr; // top-left room pixel "(64, 32)"; a door adds its wall and slot
    QLabel* bytesLabel = nullptr;    // the entry's bytes in the order the image stores them, "1A 02 30 00"
    NumberSpinBox* objectTypeBox = nullptr;
    QLabel* objectTypeNote = nullptr;      // only for a type the room view draws as a placeholder
    QLabel* typeNameLabel = nullptr;       // the user's name of the object's or door's type, when named
    QComboBox* spriteNumberBox = nullptr;  // "26 ($1A): Frog" for each sprite number, the number as item
                                           // data; searchable by any part of the text
    QComboBox* doorDirectionBox = nullptr; // the four walls, in door-word direction order
    NumberSpinBox* doorSlotBox = nullptr;
    NumberSpinBox* doorTypeBox = nullptr;

signals:
    // The user committed a change of a field: the whole edit of the item on show (ObjectTypeEdit; DoorEdit
    // with the door's three fields; SpriteNumberEdit).
    void editRequested(const korvu::ContentEdit& edit);

private:
    bool ShowObject(const Troom& record, const RoomItemRef& ref);
    bool ShowDoor(const Troom& record, const RoomItemRef& ref);
    bool ShowSprite(const Troom& record, const RoomItemRef& ref);
    // Shows the rows of the controls in `shown` and hides every other field row.
    void ShowRows(std::initializer_list<QWidget*> shown);
    void RequestDoorEdit();

    QFormLayout* form = nullptr;
    std::optional<RoomItemRef> itemOnShow; // the item the fields belong to; none while nothing is shown
    bool hex = false;
    Names userNames;
};

} // namespace korvu
