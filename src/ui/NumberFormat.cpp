/*
 * Converts numbers to text and back for the editor's input boxes. The display mode affects only
 * the way out, through NumberText; the way in is ParseNumber, which knows no mode. The validator
 * and the spin box both build on ParseNumber, and the spin box borrows the validator for its own
 * checks, so both accept the same forms.
 */
#include "ui/NumberFormat.h"

#include "rom/NumberText.h"

#include <QLineEdit>

#include <algorithm>

namespace korvu {

namespace {

constexpr int kHexBase = 16;
constexpr int kDecimalBase = 10;

// The start of a number typed so far, with no digit yet: nothing, a sign or a hexadecimal prefix.
bool IsNumberStart(const QString& trimmed) {
    return trimmed.isEmpty() || trimmed == QLatin1String("$") || trimmed == QLatin1String("-") ||
           trimmed == QLatin1String("+") || trimmed.compare(QLatin1String("0x"), Qt::CaseInsensitive) == 0;
}

} // namespace

// The sign is split off first, so the digits are those of the magnitude and not of a two's
// complement pattern: 97 gives "$61", 5 gives "$05" and -1 gives "-$01".
QString HexNumberText(int64_t value) {
    constexpr int kMinDigits = 2;
    const QString digits =
        QStringLiteral("%1")
            .arg(qulonglong(value < 0 ? -value : value), kMinDigits, kHexBase, QLatin1Char('0'))
            .toUpper();
    return (value < 0 ? QStringLiteral("-$") : QStringLiteral("$")) + digits;
}

QString NumberText(int64_t value, bool hexadecimal) {
    return hexadecimal ? HexNumberText(value) : QString::number(value);
}

std::optional<int32_t> ParseNumber(const QString& text) {
    return ParseNumberText(text.trimmed().toStdString()); // korvu-cli's options read numbers the same way
}

NumberValidator::NumberValidator(int bottom, int top, QObject* parent)
    : QValidator(parent), bottom(bottom), top(top) {}

// The start check must come first, because a lone "$" or "-" does not parse and would be refused
// as Invalid, leaving no way to type "$61". With a range of 10 to 142, "97" is Acceptable, while
// "9" and "200" are Intermediate, since more typing or a deletion can still bring them into range.
QValidator::State NumberValidator::validate(QString& text, int&) const {
    const QString trimmed = text.trimmed();
    if (IsNumberStart(trimmed))
        return Intermediate;
    const std::optional<int32_t> value = ParseNumber(trimmed);
    if (!value)
        return Invalid;
    if (*value >= bottom && *value <= top)
        return Acceptable;
    return Intermediate; // the box refuses it when the typing ends
}

NumberSpinBox::NumberSpinBox(QWidget* parent) : QSpinBox(parent) {}

// The mode is stored before the text is made, as textFromValue() reads it. The value stays the
// same, so the text has to be rewritten by hand.
void NumberSpinBox::setHexadecimal(bool on) {
    hex = on;
    lineEdit()->setText(textFromValue(value()));
}

QValidator::State NumberSpinBox::validate(QString& text, int& position) const {
    // Built anew for each check, so it follows the spin box's range when that changes.
    return NumberValidator(minimum(), maximum(), nullptr).validate(text, position);
}

int NumberSpinBox::valueFromText(const QString& text) const {
    // Text that does not parse, such as a lone "$", keeps the current value.
    return ParseNumber(text).value_or(value());
}

QString NumberSpinBox::textFromValue(int number) const {
    return NumberText(number, hex);
}

} // namespace korvu
