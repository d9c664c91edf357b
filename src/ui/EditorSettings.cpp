/*
 * Reads and writes the editor's saved choices through a QSettings object made afresh for each
 * access, so nothing is cached here and the next read sees a change. Getters supply a default for
 * a missing key, and the zoom getters also clamp what they read; setters store what they are given
 * without checking it. The recent files are read, altered and written back as one whole list.
 */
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
// The lowest and the highest zoom; the lowest is also the default.
constexpr int kPickerZooms[] = {1, 2};
const QString kGeometryKey = QStringLiteral("geometry/");
const QString kRoomZoomKey = QStringLiteral("roomZoom");
constexpr int kRoomZooms[] = {1, 4};
const QString kGridKey = QStringLiteral("grid");
const QString kMapZoomKey = QStringLiteral("mapZoom");
constexpr int kMapZooms[] = {10, 800}; // percent; 0 is "fitted"
const QString kMapLinksKey = QStringLiteral("mapLinks");
const QString kHexadecimalKey = QStringLiteral("hexadecimal");
const QString kStampsFileKey = QStringLiteral("stampsFile");

// A relative path is resolved against the current directory. Symbolic links are not followed, so a
// file reached through two links counts as two entries.
QString Absolute(const QString& path) {
    return QFileInfo(path).absoluteFilePath();
}

void StoreRecentFiles(const QStringList& files) {
    QSettings().setValue(kRecentFilesKey, files);
}

} // namespace

QStringList EditorSettings::recentFiles() const {
    QStringList files = QSettings().value(kRecentFilesKey).toStringList();
    // Empty entries go before the cut, so that they take none of the kMaxRecentFiles places.
    files.removeAll(QString());
    return files.mid(0, kMaxRecentFiles);
}

void EditorSettings::addRecentFile(const QString& path) {
    const QString absolute = Absolute(path);
    QStringList files = recentFiles();
    // Removing before prepending moves a known file to the front instead of listing it twice: A,
    // B, C with C opened again becomes C, A, B.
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

QByteArray EditorSettings::windowGeometry(const QString& window) const {
    return QSettings().value(kGeometryKey + window).toByteArray();
}

void EditorSettings::setWindowGeometry(const QString& window, const QByteArray& geometry) {
    QSettings().setValue(kGeometryKey + window, geometry);
}

int EditorSettings::roomZoom() const {
    const int zoom = QSettings().value(kRoomZoomKey, kRoomZooms[0]).toInt();
    // The nearest bound is taken: a stored 9 reads as 4, and text that is no number converts to 0
    // and reads as 1.
    return std::clamp(zoom, kRoomZooms[0], kRoomZooms[1]);
}

void EditorSettings::setRoomZoom(int zoom) {
    QSettings().setValue(kRoomZoomKey, zoom);
}

GridMode EditorSettings::grid() const {
    return GridModeOf(QSettings().value(kGridKey, int(GridMode::None)).toInt());
}

void EditorSettings::setGrid(GridMode mode) {
    // The enumerator's number is what gets stored, so renumbering GridMode would change the
    // meaning of settings already saved.
    QSettings().setValue(kGridKey, int(mode));
}

int EditorSettings::mapZoom() const {
    const int percent = QSettings().value(kMapZoomKey, 0).toInt();
    // Zero is let through before the clamp, which would otherwise turn "fitted" into 10 percent.
    // Other values go to the nearest bound: 5 reads as 10, 1000 as 800.
    return percent == 0 ? 0 : std::clamp(percent, kMapZooms[0], kMapZooms[1]);
}

void EditorSettings::setMapZoom(int percent) {
    QSettings().setValue(kMapZoomKey, percent);
}

bool EditorSettings::mapLinks() const {
    return QSettings().value(kMapLinksKey, false).toBool();
}

void EditorSettings::setMapLinks(bool on) {
    QSettings().setValue(kMapLinksKey, on);
}

bool EditorSettings::hexadecimal() const {
    return QSettings().value(kHexadecimalKey, false).toBool();
}

void EditorSettings::setHexadecimal(bool on) {
    QSettings().setValue(kHexadecimalKey, on);
}

QString EditorSettings::stampsFile() const {
    const QString chosen = QSettings().value(kStampsFileKey).toString();
    // An empty path counts as none chosen, so storing one brings the default file back.
    if (!chosen.isEmpty())
        return chosen;
    // Qt only names this folder and does not create it; whoever writes the file has to make sure
    // that it exists.
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/stamps.txt");
}

void EditorSettings::setStampsFile(const QString& path) {
    QSettings().setValue(kStampsFileKey, path);
}

} // namespace korvu
