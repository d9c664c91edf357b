#pragma once
// What the editor keeps between runs, with QSettings under the application's organisation and name: the
// recently opened files, whether the first save keeps backups (NAME.bak, NAME.prev.bak), and the tile
// picker's zoom.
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
    // The file the Stamps dock keeps its stamps in: stamps.txt in the user's data folder, unless another
    // was set (tests keep theirs apart).
    QString stampsFile() const;
    void setStampsFile(const QString& path);
};

} // namespace korvu
