#include "ui/DungeonMapWindow.h"

#include "view/DocumentView.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QScrollArea>
#include <QThread>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

namespace korvu {

namespace {

constexpr QRgb kFrameColour = 0xFFFFD700; // round the room on show, in the 2-pixel gap about it
constexpr int kFrameWidth = kMapGap;
constexpr QRgb kEditedMarkColour = 0xFFFF4040; // the corner mark of a room with pending edits
constexpr int kEditedMarkPixels = 10;
constexpr int kInitialWidth = 1100; // the window opens showing about half the map's width
constexpr int kInitialHeight = 700;

} // namespace

DungeonMapView::DungeonMapView(QWidget* parent) : QWidget(parent) {
    setFixedSize(MapSize(kDefaultMapScale));
    setCursor(Qt::PointingHandCursor);
}

void DungeonMapView::setPicture(const QImage& picture) {
    shown = picture;
    update();
}

void DungeonMapView::setFramedRoom(int room) {
    framed = room;
    update();
}

void DungeonMapView::setMarkedRooms(std::vector<int32_t> rooms) {
    marked = std::move(rooms);
    update();
}

void DungeonMapView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (shown.isNull())
        painter.fillRect(rect(), QColor::fromRgba(kMapBackground));
    else
        painter.drawImage(0, 0, shown);
    // A room with pending edits: a triangle in its top-right corner, with a dark edge to read on any room.
    for (const int32_t room : marked) {
        const QRect place = MapThumbnailRect(room, kDefaultMapScale);
        const QPoint corner = place.topRight() + QPoint(1, 0);
        const QPoint corners[] = {corner, corner + QPoint(-kEditedMarkPixels, 0),
                                  corner + QPoint(0, kEditedMarkPixels)};
        painter.setPen(QColor(Qt::black));
        painter.setBrush(QColor::fromRgba(kEditedMarkColour));
        painter.drawPolygon(corners, 3);
    }
    painter.setBrush(Qt::NoBrush);
    if (framed >= 0) {
        painter.setPen(QColor::fromRgba(kFrameColour));
        const QRect place = MapThumbnailRect(framed, kDefaultMapScale);
        for (int ring = 1; ring <= kFrameWidth; ++ring)
            painter.drawRect(place.adjusted(-ring, -ring, ring - 1, ring - 1));
    }
}

void DungeonMapView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const int room = MapRoomAt(event->position().toPoint(), kDefaultMapScale);
    if (room >= 0)
        emit roomClicked(room);
}

// One drawing of the map on its own thread, from a copy of the image made when it was asked for.
struct DungeonMapWindow::Job {
    std::atomic<bool> stop{false};
    QThread* thread = nullptr;
};

DungeonMapWindow::DungeonMapWindow(const DocumentView& shown, QWidget* parent)
    : QWidget(parent, Qt::Window), shown(shown) {
    setObjectName(QStringLiteral("DungeonMapWindow"));
    setWindowTitle(QStringLiteral("Dungeon Map"));
    auto* layout = new QVBoxLayout(this);
    mapView = new DungeonMapView;
    mapView->setObjectName(QStringLiteral("mapView"));
    scroll = new QScrollArea;
    scroll->setWidget(mapView);
    scroll->setBackgroundRole(QPalette::Dark);
    layout->addWidget(scroll, 1);
    auto* bottom = new QHBoxLayout;
    statusLabel = new QLabel(QStringLiteral("Click a room to go to it."));
    progressBar = new QProgressBar;
    progressBar->setRange(0, offsets::kRoomCount);
    progressBar->setVisible(false);
    bottom->addWidget(statusLabel, 1);
    bottom->addWidget(progressBar);
    layout->addLayout(bottom);
    resize(kInitialWidth, kInitialHeight);
    connect(mapView, &DungeonMapView::roomClicked, this, &DungeonMapWindow::roomClicked);
}

DungeonMapWindow::~DungeonMapWindow() {
    for (const std::unique_ptr<Job>& job : jobs)
        job->stop = true;
    for (const std::unique_ptr<Job>& job : jobs) {
        job->thread->wait();
        delete job->thread;
    }
}

void DungeonMapWindow::setEditedRooms(const std::vector<int32_t>& rooms) {
    mapView->setMarkedRooms(rooms);
}

void DungeonMapWindow::refresh() {
    if (!shown.IsOpen())
        return;
    for (const std::unique_ptr<Job>& job : jobs)
        job->stop = true;
    // What the room view would show: the entrance blockset and show choices, and the room on show with
    // its unsaved edits. The image is copied, so the editor may go on changing its own.
    ExportOptions options;
    options.entranceBlockset = shown.EntranceBlockset();
    options.showFlags = shown.Options().showFlags;
    options.editedRooms = shown.EditedRooms();
    auto image = std::make_shared<const TsnesROM>(*shown.Image());
    auto job = std::make_unique<Job>();
    Job* const started = job.get();
    started->thread = QThread::create([this, started, image, options] {
        const DungeonMap map =
            RenderDungeonMap(*image, options, kDefaultMapScale, [this, started](int32_t done, int32_t total) {
                QMetaObject::invokeMethod(
                    this, [this, started, done, total] { progressed(started, done, total); },
                    Qt::QueuedConnection);
                return !started->stop;
            });
        QMetaObject::invokeMethod(
            this, [this, started, map] { finished(started, map); }, Qt::QueuedConnection);
    });
    jobs.push_back(std::move(job));
    progressBar->setValue(0);
    progressBar->setVisible(true);
    statusLabel->setText(QStringLiteral("Drawing the map..."));
    started->thread->start(QThread::LowPriority);
}

void DungeonMapWindow::progressed(const Job* job, int done, int total) {
    if (jobs.empty() || jobs.back().get() != job)
        return; // an older drawing, stopping
    progressBar->setMaximum(total);
    progressBar->setValue(done);
}

void DungeonMapWindow::finished(Job* job, const DungeonMap& map) {
    const auto found =
        std::find_if(jobs.begin(), jobs.end(), [job](const auto& kept) { return kept.get() == job; });
    if (found == jobs.end())
        return;
    const bool newest = std::next(found) == jobs.end();
    job->thread->wait();
    delete job->thread;
    jobs.erase(found);
    if (!newest)
        return;
    progressBar->setVisible(false);
    if (!map.result.ok) {
        statusLabel->setText(map.result.cancelled ? QStringLiteral("Drawing the map was stopped.")
                                                  : QStringLiteral("Could not draw the map: ") +
                                                        QString::fromStdString(map.result.error));
        return;
    }
    statusLabel->setText(QStringLiteral("Click a room to go to it."));
    mapView->setPicture(map.picture);
    emit mapDrawn();
}

void DungeonMapWindow::setCurrentRoom(int room) {
    mapView->setFramedRoom(room);
    const QRect place = MapThumbnailRect(room, kDefaultMapScale);
    scroll->ensureVisible(place.center().x(), place.center().y(), place.width() / 2 + kMapGap,
                          place.height() / 2 + kMapGap);
}

} // namespace korvu
