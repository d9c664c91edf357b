#include "ui/EditorSettings.h"

#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <algorithm>

namespace korvu {

namespace {

const QString kRecentFilesKey = QStringLiteral("recentFiles");
const QString kKeepBackupKey = QStringLiteral("keepBackup");
const QString kPickerZoomKey = QStringLiteral("pickerZoom");
constexpr int kPickerZooms[] = {1, 2};
const QString kStampsFileKey = QStringLiteral("stampsFile");

QString Absolute(const QString& path) {
    return QFileInfo(path).absoluteFilePath();
}

void StoreRecentFiles(const QStringList& files) {
    QSettings().setValue(kRecentFilesKey, files);
}

} // namespace

QStringList EditorSettings::recentFiles() const {
    QStringList files = QSettings().value(kRecentFilesKey).toStringList();
    files.removeAll(QString());
    return files.mid(0, kMaxRecentFiles);
}

void EditorSettings::addRecentFile(const QString& path) {
    const QString absolute = Absolute(path);
    QStringList files = recentFiles();
    files.removeAll(absolute);
    files.prepend(absolute);
    StoreRecentFiles(files.mid(0, kMaxRecentFiles));
}

void EditorSettings::removeRecentFile(const QString& path) {
    QStringList files = recentFiles();
    files.removeAll(Absolute(path));
    StoreRecentFiles(files);
}

void EditorSettings::clearRecentFiles() {
    StoreRecentFiles({});
}

bool EditorSettings::keepBackup() const {
    return QSettings().value(kKeepBackupKey, true).toBool();
}

void EditorSettings::setKeepBackup(bool keep) {
    QSettings().setValue(kKeepBackupKey, keep);
}

int EditorSettings::pickerZoom() const {
    const int zoom = QSettings().value(kPickerZoomKey, kPickerZooms[0]).toInt();
    return std::clamp(zoom, kPickerZooms[0], kPickerZooms[1]); // a hand-edited value stays in range
}

void EditorSettings::setPickerZoom(int zoom) {
    QSettings().setValue(kPickerZoomKey, zoom);
}

QString EditorSettings::stampsFile() const {
    const QString chosen = QSettings().value(kStampsFileKey).toString();
    if (!chosen.isEmpty())
        return chosen;
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/stamps.txt");
}

void EditorSettings::setStampsFile(const QString& path) {
    QSettings().setValue(kStampsFileKey, path);
}

} // namespace korvu
