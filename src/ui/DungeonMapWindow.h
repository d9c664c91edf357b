#pragma once
// View > Dungeon Map: a window with the dungeon map of the image open in the editor (the drawing library's
// map, the same picture as korvu-cli map), the room on show framed. A click on a room asks the main window
// to go there. The map is drawn on a background thread, with its progress shown, and the window keeps
// painting the last map meanwhile; a redraw asked for while one runs stops that one and starts afresh.
#include "render/DungeonMap.h"

#include <QImage>
#include <QWidget>

#include <atomic>
#include <memory>
#include <vector>

class QLabel;
class QProgressBar;
class QScrollArea;
class QThread;

namespace korvu {

class DocumentView;

// The map picture with the frame round the room on show; reports a click on a room.
class DungeonMapView : public QWidget {
    Q_OBJECT

public:
    explicit DungeonMapView(QWidget* parent = nullptr);
    void setPicture(const QImage& picture);
    void setFramedRoom(int room);
    void setMarkedRooms(std::vector<int32_t> rooms);
    const std::vector<int32_t>& markedRooms() const { return marked; }
    const QImage& picture() const { return shown; }
    int framedRoom() const { return framed; }

signals:
    void roomClicked(int room);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QImage shown;
    int framed = -1;
    std::vector<int32_t> marked; // rooms with pending edits
};

class DungeonMapWindow : public QWidget {
    Q_OBJECT

public:
    // Reads the image, the room on show and every room's pending edits from `shown` at each refresh.
    explicit DungeonMapWindow(const DocumentView& shown, QWidget* parent = nullptr);
    ~DungeonMapWindow() override;

    // The map is being drawn.
    bool isDrawing() const { return !jobs.empty(); }
    // The last map drawn in full (null before the first).
    const QImage& picture() const { return mapView->picture(); }

    DungeonMapView* mapView = nullptr;
    QProgressBar* progressBar = nullptr;
    QLabel* statusLabel = nullptr;

public slots:
    // Draws the map anew from the document as it is now, every room as it shows (pending edits included).
    void refresh();
    // Frames the room on show and scrolls it into sight.
    void setCurrentRoom(int room);
    // Marks the rooms with pending edits (a dot in the corner of each).
    void setEditedRooms(const std::vector<int32_t>& rooms);

signals:
    void roomClicked(int room);
    // A map has been drawn in full and is on show.
    void mapDrawn();

private:
    struct Job;
    void finished(Job* job, const DungeonMap& map);
    void progressed(const Job* job, int done, int total);

    const DocumentView& shown;
    QScrollArea* scroll = nullptr;
    std::vector<std::unique_ptr<Job>> jobs; // the newest last; older ones are stopping
};

} // namespace korvu
