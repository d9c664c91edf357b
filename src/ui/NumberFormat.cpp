#include "ui/NumberFormat.h"

namespace korvu {

QString HexNumberText(int64_t value) {
    constexpr int kMinDigits = 2;
    const QString digits = QStringLiteral("%1")
                               .arg(qulonglong(value < 0 ? -value : value), kMinDigits, 16, QLatin1Char('0'))
                               .toUpper();
    return (value < 0 ? QStringLiteral("-$") : QStringLiteral("$")) + digits;
}

QString NumberText(int64_t value, bool hexadecimal) {
    return hexadecimal ? HexNumberText(value) : QString::number(value);
}

} // namespace korvu
