#pragma once
// The Room box: a spin box that takes a room as Go to Room does (decimal, `$hex`, `0xhex`) and never drops
// what was typed. Text that is no room (`200`, `abc`) is not cut down to one that is (`20`): on Enter, or
// when the box loses the keyboard, it is reported (notARoom, for the status bar) and the room on show
// comes back. It shows the room in decimal or, set so, in hexadecimal ("$61"). Enter and Esc end the typing
// (typingDone), so the window can give the keyboard back to the room view.
#include "ui/NumberFormat.h"

namespace korvu {

class RoomNumberBox final : public NumberSpinBox {
    Q_OBJECT

public:
    explicit RoomNumberBox(QWidget* parent = nullptr);

signals:
    // `typed` names no room 0-142; the box shows the room on show again.
    void notARoom(const QString& typed);
    // Enter or Esc: the typing is over (after the room typed was taken, or the old one put back).
    void typingDone();

protected:
    QValidator::State validate(QString& text, int& position) const override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // When the text is no room: says so and shows the room on show again. True when it was no room.
    bool refuseText();
};

} // namespace korvu
