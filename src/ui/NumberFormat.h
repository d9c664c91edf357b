#pragma once
// Numbers as the editor shows and reads them, in one place: decimal ("97") or, under View > Hexadecimal,
// as ROM hackers write them ("$61"). Whatever the mode, every box reads both: decimal, `$hex` and `0xhex`.
// The boxes here hold their mode themselves; the window sets it on each.
#include <QSpinBox>
#include <QString>
#include <QValidator>

#include <cstdint>
#include <optional>

namespace korvu {

// "$61": "$" and at least two upper-case hexadecimal digits (a negative number keeps its sign: "-$01").
QString HexNumberText(int64_t value);
// `value` in decimal, or as HexNumberText when `hexadecimal`.
QString NumberText(int64_t value, bool hexadecimal);
// A number as ROM hackers write it: decimal with an optional sign ("97", "-1", "+7"), or hexadecimal after
// "$" or "0x" ("$61", "0x61"); blanks around it are allowed. Nothing for any other text or a number
// beyond 32 bits.
std::optional<int32_t> ParseNumber(const QString& text);

// For a line edit that takes a number in `bottom`..`top` in any of ParseNumber's forms: text on its way to
// one ("", "$", "0x", digits past the top) may stand while typing; other text cannot be typed.
class NumberValidator final : public QValidator {
public:
    NumberValidator(int bottom, int top, QObject* parent);
    State validate(QString& text, int& position) const override;

private:
    int bottom;
    int top;
};

// A spin box that shows its value in decimal or hexadecimal and reads either.
class NumberSpinBox : public QSpinBox {
    Q_OBJECT

public:
    explicit NumberSpinBox(QWidget* parent = nullptr);
    void setHexadecimal(bool on);
    bool hexadecimal() const { return hex; }

protected:
    QValidator::State validate(QString& text, int& position) const override;
    int valueFromText(const QString& text) const override;
    QString textFromValue(int value) const override;

private:
    bool hex = false;
};

} // namespace korvu
