#include "ui/ProgramIcon.h"

#include <QDir>

namespace korvu {

QIcon ProgramIcon() {
    // Every size the build rendered; Qt picks the nearest for each use.
    QIcon icon;
    const QDir sizes(QStringLiteral(":/icons"));
    for (const QString& name : sizes.entryList({QStringLiteral("korvu-*.png")}, QDir::Files))
        icon.addFile(sizes.filePath(name));
    return icon;
}

} // namespace korvu
