#pragma once
// What the editor keeps between runs, with QSettings under the application's organisation and name: the
// recently opened files, whether the first save keeps backups (NAME.bak, NAME.prev.bak), the tile
// picker's zoom, the main window's and the map's places and sizes, the room view's zoom and grid, the
// map's zoom and whether numbers show in hexadecimal. A value edited by hand out of range reads as the
// default.
#include "render/RoomOnShow.h"

#include <QByteArray>
#include <QStringList>

namespace korvu {

class EditorSettings {
public:
    static constexpr int kMaxRecentFiles = 8;

    // Most recent first, absolute paths, at most kMaxRecentFiles.
    QStringList recentFiles() const;
    // Puts `path` first (once), dropping the oldest beyond kMaxRecentFiles.
    void addRecentFile(const QString& path);
    void removeRecentFile(const QString& path);
    void clearRecentFiles();

    // On unless the user turned it off.
    bool keepBackup() const;
    void setKeepBackup(bool keep);

    // The tile picker's zoom, 1 or 2 (1 until the user chose another).
    int pickerZoom() const;
    void setPickerZoom(int zoom);

    // A window's place and size as QWidget::saveGeometry gives them, under the window's object name;
    // empty until it was first kept.
    QByteArray windowGeometry(const QString& window) const;
    void setWindowGeometry(const QString& window, const QByteArray& geometry);

    // The room view's zoom, 1-4 (1 until the user chose another).
    int roomZoom() const;
    void setRoomZoom(int zoom);

    // The grid over the room view and the picker (none until the user chose one).
    GridMode grid() const;
    void setGrid(GridMode mode);

    // The dungeon map's zoom in percent of its picture, 0 when the map is fitted to its window.
    int mapZoom() const;
    void setMapZoom(int percent);

    // The map's View > Links (off until the user turned it on).
    bool mapLinks() const;
    void setMapLinks(bool on);

    // View > Hexadecimal: numbers shown and read as $hex (off until the user turned it on).
    bool hexadecimal() const;
    void setHexadecimal(bool on);
    // The file the Stamps dock keeps its stamps in: stamps.txt in the user's data folder, unless another
    // was set (tests keep theirs apart).
    QString stampsFile() const;
    void setStampsFile(const QString& path);
};

} // namespace korvu
