/*
 * Checks typed room numbers late, at Enter or on losing focus, instead of at each keystroke.
 * `validate` tolerates wrong text, and `refuseText` later reports it and restores the text of the
 * current value.
 */
#include "ui/RoomNumberBox.h"

#include "ui/RoomNumberDialog.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace korvu {

RoomNumberBox::RoomNumberBox(QWidget* parent) : NumberSpinBox(parent) {}

QValidator::State RoomNumberBox::validate(QString& text, int&) const {
    const std::optional<int32_t> room = ParseRoomNumber(text);
    if (room && *room >= minimum() && *room <= maximum())
        return QValidator::Acceptable;
    // Anything else typed stays in the box as typed, to be named if it is still no room at Enter.
    constexpr qsizetype kLongestTyping = 16;
    // Invalid would block the keystroke and leave `20` of a typed `200`; Intermediate lets it
    // stand, up to 16 characters.
    return text.size() <= kLongestTyping ? QValidator::Intermediate : QValidator::Invalid;
}

bool RoomNumberBox::refuseText() {
    QString text = lineEdit()->text();
    int position = 0;
    if (validate(text, position) == QValidator::Acceptable)
        return false;
    emit notARoom(text);
    lineEdit()->setText(textFromValue(value()));
    return true;
}

void RoomNumberBox::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        lineEdit()->setText(textFromValue(value()));
        emit typingDone();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (!refuseText())
            QSpinBox::keyPressEvent(event); // takes the room typed
        // Refused text is already replaced here, so a focus change caused by this signal does not
        // report it twice.
        emit typingDone();
        return;
    }
    QSpinBox::keyPressEvent(event);
}

void RoomNumberBox::focusOutEvent(QFocusEvent* event) {
    // Runs before the base class, which would otherwise correct the text before it was reported.
    refuseText();
    QSpinBox::focusOutEvent(event);
}

} // namespace korvu
