#pragma once
// View > Dungeon Map: a window with the dungeon map of the image open in the editor (the drawing library's
// map, the same picture as korvu-cli map), the room on show framed. A click on a room, or a room typed into
// its Room box, asks the main window to go there. The map is drawn on a background thread, with its
// progress shown, and the window keeps painting the last map meanwhile; a redraw asked for while one runs
// stops that one and starts afresh.
// It opens fitted to its width (all 16 columns in sight) and stays fitted as it is resized, until the user
// zooms (Ctrl+wheel, + and -, its View menu); View > Fit to Window fits it again. The zoom, its place and
// its size are kept for the next run. The room under the pointer is named below the map with its tags,
// whether it has pending edits and where its header leads; View > Links draws those links as arrows. Esc
// closes it.
#include "render/DungeonMap.h"

#include <QImage>
#include <QWidget>

#include <atomic>
#include <memory>
#include <vector>

class QAction;
class QLabel;
class QMenuBar;
class QProgressBar;
class QScrollArea;
class QThread;

namespace korvu {

class DocumentView;
class RoomNumberBox;

// The map picture at a zoom, with the frame round the room on show, the marks of the rooms with pending
// edits and, when shown, the links; reports a click on a room, the room under the pointer and Ctrl+wheel.
class DungeonMapView : public QWidget {
    Q_OBJECT

public:
    explicit DungeonMapView(QWidget* parent = nullptr);
    void setPicture(const QImage& picture);
    void setFramedRoom(int room);
    void setMarkedRooms(std::vector<int32_t> rooms);
    void setLinks(std::vector<RoomLinks> links);
    void setLinksShown(bool on);
    // Widget pixels per map pixel; the widget takes the map's size at it.
    void setScale(double scale);
    double scale() const { return magnification; }
    const std::vector<int32_t>& markedRooms() const { return marked; }
    const QImage& picture() const { return shown; }
    int framedRoom() const { return framed; }
    bool linksShown() const { return showLinks; }
    // The room at a point of the widget, or -1.
    int roomAt(QPoint point) const;
    // Where room `room` lies in the widget.
    QRect roomRect(int room) const;

signals:
    void roomClicked(int room);
    // The pointer moved onto another room, or off every room (-1).
    void roomHovered(int room);
    // Ctrl+wheel: `steps` notches in (positive) or out, around the map point `at`.
    void zoomWheel(int steps, QPointF at);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    QImage shown;
    int framed = -1;
    int hovered = -1;
    std::vector<int32_t> marked; // rooms with pending edits
    std::vector<RoomLinks> links;
    bool showLinks = false;
    double magnification = 1.0;
    int wheelRemainder = 0;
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
    // Fitted to the window's width, or zoomed by the user.
    bool isFitted() const { return fitted; }
    // Keeps the window's place and size for the next run (done when it is hidden, and by the main window
    // as it closes).
    void keepPlace();
    // The Room box in hexadecimal ("$61") or decimal; it reads both.
    void setHexadecimal(bool on);

    DungeonMapView* mapView = nullptr;
    QProgressBar* progressBar = nullptr;
    QLabel* statusLabel = nullptr;
    QLabel* hoverLabel = nullptr; // the room under the pointer
    RoomNumberBox* roomBox = nullptr;

public slots:
    // Draws the map anew from the document as it is now, every room as it shows (pending edits included).
    void refresh();
    // Frames the room on show and scrolls it into sight.
    void setCurrentRoom(int room);
    // Marks the rooms with pending edits (a dot in the corner of each).
    void setEditedRooms(const std::vector<int32_t>& rooms);
    void zoomIn();
    void zoomOut();
    // Back to the map fitted to the window's width.
    void fitToWindow();

signals:
    void roomClicked(int room);
    // A map has been drawn in full and is on show.
    void mapDrawn();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    struct Job;
    void finished(Job* job, const DungeonMap& map);
    void progressed(const Job* job, int done, int total);
    void createMenu();
    // The zoom `scale` (widget pixels per map pixel), with the map point `at` kept where it is in sight.
    void setScale(double scale, bool fit, QPointF at);
    double fittedScale() const;
    void showHovered(int room);
    // Every room's header bytes 9-12 as the document holds them now.
    void readLinks();

    const DocumentView& shown;
    QMenuBar* menu = nullptr;
    QAction* linksAction = nullptr;
    QScrollArea* scroll = nullptr;
    bool fitted = true;
    int hoveredRoom = -1;
    std::vector<std::unique_ptr<Job>> jobs; // the newest last; older ones are stopping
};

} // namespace korvu
