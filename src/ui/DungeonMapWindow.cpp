/*
 * Shows all rooms as one zoomable picture, drawn on a worker thread while the window stays usable.
 * refresh() copies the image and starts a Job, whose thread reports back through queued calls to
 * progressed() and finished() on the window's thread; only the newest job in `jobs` may touch the
 * progress bar or the picture. DungeonMapView paints and hit-tests in the pixels of the unscaled
 * map and applies its magnification on top. The window's zoom changes go through setScale(), which
 * also keeps the scroll position and saves the zoom. A clicked room and a typed one leave by the
 * same roomClicked, while setCurrentRoom() shows a room without sending it.
 */
#include "ui/DungeonMapWindow.h"

#include "gamedata/NameTables.h"
#include "ui/EditorSettings.h"
#include "ui/NumberFormat.h"
#include "ui/RoomNumberBox.h"
#include "ui/StatusTexts.h"
#include "view/DocumentView.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QThread>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace korvu {

namespace {

constexpr QRgb kFrameColour = 0xFFFFD700; // round the room on show, in the 2-pixel gap about it
constexpr int kFrameWidth = kMapGap;
constexpr QRgb kEditedMarkColour = 0xFFFF4040; // the corner mark of a room with pending edits
// In pixels of the unscaled map, so the mark grows and shrinks with the zoom.
constexpr int kEditedMarkPixels = 10;
constexpr int kInitialWidth = 1100; // the first time, the window opens this large
constexpr int kInitialHeight = 700;
constexpr double kZoomStep = 1.25; // each zoom step, in or out
constexpr double kMinScale = 0.1;  // 10 % to 800 % of the map picture
constexpr double kMaxScale = 8.0;
constexpr int kPercent = 100;
constexpr int kWheelNotch = 120; // QWheelEvent's angle delta of one notch
const QString kClickText = QStringLiteral("Click a room to go to it.");

// "Room 97 ($61): Crash, unknown - 64 · pending edits · H/W to 106, Stair1 to 107". A header byte that
// names no room is said so: "ST3 DL names room 200 (rooms 0-142)".
QString HoverText(int room, const Troom& record, bool edited) {
    QStringList parts;
    parts << QStringLiteral("Room %1 (%2): %3, %4")
                 .arg(room)
                 .arg(HexNumberText(room))
                 .arg(QString::fromStdString(TagText(record.GetTag1())),
                      QString::fromStdString(TagText(record.GetTag2())));
    if (edited)
        parts << QStringLiteral("pending edits");
    // Kept apart from `parts` so that the links are joined by commas into a single part of the
    // line.
    QStringList links;
    for (int32_t byte = 0; byte < kLinkBytes; ++byte) {
        // The link bytes lie next to each other in the header, starting at kHeaderHWByte.
        const int32_t to = record.header[kHeaderHWByte + size_t(byte)];
        switch (LinkKindOf(room, to)) {
        case LinkKind::None:
            break;
        case LinkKind::Room:
            links << QStringLiteral("%1 to %2").arg(QLatin1String(LinkByteName(byte))).arg(to);
            break;
        case LinkKind::BadRoom:
            links << QStringLiteral("%1 names room %2 (rooms 0-%3)")
                         .arg(QLatin1String(LinkByteName(byte)))
                         .arg(to)
                         .arg(offsets::kRoomCount - 1);
            break;
        }
    }
    if (!links.isEmpty())
        parts << links.join(QStringLiteral(", "));
    return parts.join(QStringLiteral(" · "));
}

} // namespace

DungeonMapView::DungeonMapView(QWidget* parent) : QWidget(parent) {
    setFixedSize(MapSize(kDefaultMapScale));
    setCursor(Qt::PointingHandCursor);
    // Without tracking, Qt sends move events only while a button is held, and hovering would
    // report no room.
    setMouseTracking(true);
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

void DungeonMapView::setLinks(std::vector<RoomLinks> rooms) {
    links = std::move(rooms);
    update();
}

void DungeonMapView::setLinksShown(bool on) {
    showLinks = on;
    update();
}

// The exact scale is kept and only the widget's size is rounded. It must be above 0, as roomAt()
// divides by it; the window clamps it before calling.
void DungeonMapView::setScale(double scale) {
    magnification = scale;
    const QSize map = MapSize(kDefaultMapScale);
    setFixedSize(int(std::lround(map.width() * scale)), int(std::lround(map.height() * scale)));
    update();
}

// Turns a widget point back into a map point: at scale 0.5, (100, 40) is (200, 80) on the map. It
// rounds down rather than towards zero, so a point just left of or above the map, at -0.4, becomes
// -1 and not 0. The callers take a negative result as no room.
int DungeonMapView::roomAt(QPoint point) const {
    const QPointF inMap = QPointF(point) / magnification;
    return MapRoomAt(QPoint(int(std::floor(inMap.x())), int(std::floor(inMap.y()))), kDefaultMapScale);
}

// The room's place in widget pixels, the reverse of roomAt(). toAlignedRect() rounds outwards, so
// a fractional scale cuts nothing off the room.
QRect DungeonMapView::roomRect(int room) const {
    const QRectF place = MapThumbnailRect(room, kDefaultMapScale);
    return QRectF(place.topLeft() * magnification, place.size() * magnification).toAlignedRect();
}

// Painted from the bottom up: picture, links, edit marks, then the frame, so that later parts stay
// visible over earlier ones.
void DungeonMapView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Smoothing is used only when the map is shrunk; enlarged, its pixels keep their sharp edges.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, magnification < 1.0);
    // From here on everything is placed in pixels of the unscaled map, and the painter does the
    // zooming.
    painter.scale(magnification, magnification);
    const QRect whole(QPoint(0, 0), MapSize(kDefaultMapScale));
    if (shown.isNull())
        painter.fillRect(whole, QColor::fromRgba(kMapBackground));
    else
        painter.drawImage(whole, shown);
    if (showLinks)
        DrawMapLinks(painter, links, kDefaultMapScale);
    // A room with pending edits: a triangle in its top-right corner, with a dark edge to read on any room.
    for (const int32_t room : marked) {
        const QRect place = MapThumbnailRect(room, kDefaultMapScale);
        // QRect's right edge is its last pixel, left + width - 1, so 1 is added to reach the true
        // corner: a room at 0 and 64 wide ends at 63, and the corner is at 64.
        const QPoint corner = place.topRight() + QPoint(1, 0);
        const QPoint corners[] = {corner, corner + QPoint(-kEditedMarkPixels, 0),
                                  corner + QPoint(0, kEditedMarkPixels)};
        painter.setPen(QColor(Qt::black));
        painter.setBrush(QColor::fromRgba(kEditedMarkColour));
        painter.drawPolygon(corners, 3);
    }
    // Clears the marks' fill; otherwise the frame's rectangles would be painted solid over the
    // room.
    painter.setBrush(Qt::NoBrush);
    if (framed >= 0) {
        painter.setPen(QColor::fromRgba(kFrameColour));
        const QRect place = MapThumbnailRect(framed, kDefaultMapScale);
        // An outline drawn by drawRect reaches one pixel past the rectangle's right and bottom,
        // hence `ring - 1` on those sides. Ring 1 then lies just outside the room on all four
        // sides, and each further ring one pixel further out.
        for (int ring = 1; ring <= kFrameWidth; ++ring)
            painter.drawRect(place.adjusted(-ring, -ring, ring - 1, ring - 1));
    }
}

void DungeonMapView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const int room = roomAt(event->position().toPoint());
    if (room >= 0)
        emit roomClicked(room);
}

void DungeonMapView::mouseMoveEvent(QMouseEvent* event) {
    const int room = roomAt(event->position().toPoint());
    // Only a change of room is reported, so the hover text is not built again for each pixel the
    // pointer moves.
    if (room != hovered) {
        hovered = room;
        emit roomHovered(room);
    }
}

void DungeonMapView::leaveEvent(QEvent*) {
    // Nothing is sent if the pointer was already over no room.
    if (hovered != -1) {
        hovered = -1;
        emit roomHovered(-1);
    }
}

void DungeonMapView::wheelEvent(QWheelEvent* event) {
    if (!(event->modifiers() & Qt::ControlModifier)) {
        event->ignore(); // the scroll area scrolls
        return;
    }
    // Fine wheels and touchpads send parts of a notch, so these are added up until they make a
    // whole one. Three events of 50 give 50, 100, then 150: one step, with 30 carried over. The
    // division rounds towards zero, so turning the other way works alike.
    wheelRemainder += event->angleDelta().y();
    const int steps = wheelRemainder / kWheelNotch;
    wheelRemainder -= steps * kWheelNotch;
    if (steps != 0)
        emit zoomWheel(steps, event->position() / magnification);
    // Accepted even when no whole step has come together yet, so that the scroll area does not
    // scroll during a Ctrl zoom.
    event->accept();
}

// One drawing of the map on its own thread, from a copy of the image made when it was asked for.
struct DungeonMapWindow::Job {
    // Set by the window and read by the drawing thread in its progress callback, hence atomic. The
    // drawing ends at the first callback that sees it.
    std::atomic<bool> stop{false};
    // Deleted by hand, in finished() or in the window's destructor, and in both only after wait().
    QThread* thread = nullptr;
};

DungeonMapWindow::DungeonMapWindow(const DocumentView& shown, QWidget* parent)
    : QWidget(parent, Qt::Window), shown(shown) {
    // The name is also the key under which the window's geometry is saved, so it must be set
    // before restoreGeometry() below, and changing it would lose the saved place.
    setObjectName(QStringLiteral("DungeonMapWindow"));
    setWindowTitle(QStringLiteral("Dungeon Map"));
    auto* layout = new QVBoxLayout(this);
    createMenu();
    layout->setMenuBar(menu);
    auto* top = new QHBoxLayout;
    auto* roomCaption = new QLabel(QStringLiteral("Room:"));
    roomBox = new RoomNumberBox;
    roomBox->setObjectName(QStringLiteral("mapRoomBox"));
    roomBox->setRange(0, offsets::kRoomCount - 1);
    roomBox->setKeyboardTracking(false); // the room is gone to once typed (Enter or focus out)
    roomBox->setToolTip(QStringLiteral("Type a room (97, $61 or 0x61) and press Enter to go to it"));
    roomCaption->setBuddy(roomBox);
    // Only a click gives it the keyboard: the map's keys (+, -, L, Esc) reach the map when it opens.
    roomBox->setFocusPolicy(Qt::ClickFocus);
    top->addWidget(roomCaption);
    top->addWidget(roomBox);
    top->addStretch(1);
    layout->addLayout(top);
    mapView = new DungeonMapView;
    mapView->setObjectName(QStringLiteral("mapView"));
    scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("mapScroll"));
    scroll->setWidget(mapView);
    scroll->setBackgroundRole(QPalette::Dark);
    layout->addWidget(scroll, 1);
    auto* bottom = new QHBoxLayout;
    hoverLabel = new QLabel;
    hoverLabel->setObjectName(QStringLiteral("mapHoverLabel"));
    // With the Ignored policy a long hover text is cut off instead of forcing the window wider.
    hoverLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    statusLabel = new QLabel(kClickText);
    statusLabel->setObjectName(QStringLiteral("mapStatusLabel"));
    progressBar = new QProgressBar;
    progressBar->setRange(0, offsets::kRoomCount);
    progressBar->setVisible(false);
    bottom->addWidget(hoverLabel, 1);
    bottom->addWidget(statusLabel);
    bottom->addWidget(progressBar);
    layout->addLayout(bottom);
    // restoreGeometry() returns false when there is no usable saved geometry, as on the first
    // opening.
    if (!restoreGeometry(EditorSettings().windowGeometry(objectName())))
        resize(kInitialWidth, kInitialHeight);
    // A saved zoom of 0 stands for "fit to window"; setScale() writes it that way. The scroll area
    // may not have its final size yet, but a fitted map is fitted again by resizeEvent().
    const int percent = EditorSettings().mapZoom();
    if (percent == 0)
        setScale(fittedScale(), true, {});
    else
        setScale(percent / double(kPercent), false, {});
    connect(mapView, &DungeonMapView::roomClicked, this, &DungeonMapWindow::roomClicked);
    connect(mapView, &DungeonMapView::roomHovered, this, &DungeonMapWindow::showHovered);
    connect(mapView, &DungeonMapView::zoomWheel, this, [this](int steps, QPointF at) {
        // `steps` is negative when zooming out: 2 steps multiply the scale by 1.5625, -2 by 0.64.
        setScale(mapView->scale() * std::pow(kZoomStep, steps), false, at);
    });
    // setCurrentRoom() and setHexadecimal() block the box's signals, so what arrives here is a
    // room picked by the user.
    connect(roomBox, &QSpinBox::valueChanged, this, &DungeonMapWindow::roomClicked);
    connect(roomBox, &RoomNumberBox::notARoom, this,
            [this](const QString& typed) { statusLabel->setText(NotARoomText(typed)); });
    // Gives the keyboard back to the map after typing, so that its single-key shortcuts work
    // again.
    connect(roomBox, &RoomNumberBox::typingDone, this, [this] { mapView->setFocus(Qt::OtherFocusReason); });
    mapView->setFocusPolicy(Qt::ClickFocus);
    // Done last, because checking the action runs the handler from createMenu(), which needs
    // mapView to exist.
    linksAction->setChecked(EditorSettings().mapLinks());
}

DungeonMapWindow::~DungeonMapWindow() {
    roomBox->disconnect(this); // losing the focus to its destruction is no room typed
    // All jobs are told to stop before the first wait, so they wind down side by side rather than
    // one after another. The waits are needed because the threads use `this`, and a QThread must
    // not be deleted while it runs. Closing can therefore take until each drawing reaches its next
    // progress callback. Queued calls not yet delivered are dropped by Qt along with the window.
    for (const std::unique_ptr<Job>& job : jobs)
        job->stop = true;
    for (const std::unique_ptr<Job>& job : jobs) {
        job->thread->wait();
        delete job->thread;
    }
}

// Runs before mapView is made, so the handlers here may use it only when an action is triggered,
// not while the menu is being built.
void DungeonMapWindow::createMenu() {
    menu = new QMenuBar(this);
    menu->setObjectName(QStringLiteral("mapMenuBar"));
    QMenu* view = menu->addMenu(QStringLiteral("View"));
    view->setObjectName(QStringLiteral("mapViewMenu"));
    const auto add = [this, view](const char* name, const QString& text, const QList<QKeySequence>& keys) {
        QAction* action = view->addAction(text);
        action->setObjectName(QLatin1String(name));
        action->setShortcuts(keys);
        addAction(action); // its keys work with the menu closed
        return action;
    };
    // The equals key is included because on many keyboards it is the plus key without Shift.
    QAction* in = add("mapZoomInAction", QStringLiteral("Zoom In"),
                      {QKeySequence(Qt::Key_Plus), QKeySequence(Qt::Key_Equal), QKeySequence::ZoomIn});
    QAction* out = add("mapZoomOutAction", QStringLiteral("Zoom Out"),
                       {QKeySequence(Qt::Key_Minus), QKeySequence::ZoomOut});
    QAction* fit = add("mapFitAction", QStringLiteral("Fit to Window"), {QKeySequence(Qt::CTRL | Qt::Key_0)});
    view->addSeparator();
    linksAction = add("mapLinksAction", QStringLiteral("Links"), {QKeySequence(Qt::Key_L)});
    linksAction->setCheckable(true);
    linksAction->setToolTip(QStringLiteral("Arrows from each room to the rooms its header leads to (H/W, "
                                           "stairs); a red mark where it names a room past 142"));
    view->addSeparator();
    QAction* close = add("mapCloseAction", QStringLiteral("Close"), {QKeySequence(Qt::Key_Escape)});
    connect(in, &QAction::triggered, this, &DungeonMapWindow::zoomIn);
    connect(out, &QAction::triggered, this, &DungeonMapWindow::zoomOut);
    connect(fit, &QAction::triggered, this, &DungeonMapWindow::fitToWindow);
    connect(linksAction, &QAction::toggled, this, [this](bool on) {
        mapView->setLinksShown(on);
        EditorSettings().setMapLinks(on);
    });
    connect(close, &QAction::triggered, this, &QWidget::close);
}

// The scroll bar's width is taken off whether or not the bar is showing, so the result does not
// jump when it appears. With a scroll area 1020 wide, a 1-pixel frame and an 18-pixel bar, 1000
// pixels are left; a map 2000 wide would then get a scale of 0.5.
double DungeonMapWindow::fittedScale() const {
    // The map's whole width in the scroll area's width, less a vertical scroll bar.
    const int width =
        scroll->width() - 2 * scroll->frameWidth() - scroll->verticalScrollBar()->sizeHint().width();
    return std::clamp(double(width) / MapSize(kDefaultMapScale).width(), kMinScale, kMaxScale);
}

// `at` is a point in pixels of the unscaled map; a null point, (0, 0), stands for the centre of
// the view. `fit` says whether the map goes on following the window's width: zooming by hand
// passes false and so ends the fitting.
void DungeonMapWindow::setScale(double scale, bool fit, QPointF at) {
    fitted = fit;
    scale = std::clamp(scale, kMinScale, kMaxScale);
    // The map point under the pointer (or the view's centre) stays where it is in sight.
    const QPointF centre(scroll->viewport()->width() / 2.0, scroll->viewport()->height() / 2.0);
    const QPointF scrolled(scroll->horizontalScrollBar()->value(), scroll->verticalScrollBar()->value());
    const QPointF point = at.isNull() ? (scrolled + centre) / mapView->scale() : at;
    // Where the point is seen now, measured with the old scale, so it must be worked out before
    // the view is scaled. Say the scale is 1, the view is scrolled by 200 and the point is at 300:
    // it is seen at 100. At scale 1.25 the point moves to 375, so the new scroll value is 275 and
    // it is still seen at 100.
    const QPointF inViewport = point * mapView->scale() - scrolled;
    // The view takes its new size before the scroll bars are set, because they limit a value to
    // the range that this size gives.
    mapView->setScale(scale);
    const QPointF now = point * scale - inViewport;
    scroll->horizontalScrollBar()->setValue(int(std::lround(now.x())));
    scroll->verticalScrollBar()->setValue(int(std::lround(now.y())));
    // Saved as a whole percentage, 1.25 as 125. The smallest scale saves as 10, so 0 is free to
    // mean "fit".
    EditorSettings().setMapZoom(fit ? 0 : int(std::lround(scale * kPercent)));
}

void DungeonMapWindow::zoomIn() {
    setScale(mapView->scale() * kZoomStep, false, {});
}

void DungeonMapWindow::zoomOut() {
    setScale(mapView->scale() / kZoomStep, false, {});
}

void DungeonMapWindow::fitToWindow() {
    setScale(fittedScale(), true, {});
}

void DungeonMapWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Only a fitted map follows the window's size; a zoom set by hand stays.
    if (fitted)
        setScale(fittedScale(), true, {});
}

void DungeonMapWindow::hideEvent(QHideEvent* event) {
    // Closing the window hides it, so its place is saved on that path too.
    keepPlace();
    QWidget::hideEvent(event);
}

void DungeonMapWindow::setHexadecimal(bool on) {
    const QSignalBlocker quiet(roomBox); // the same room in another form
    roomBox->setHexadecimal(on);
}

void DungeonMapWindow::keepPlace() {
    EditorSettings().setWindowGeometry(objectName(), saveGeometry());
}

void DungeonMapWindow::showHovered(int room) {
    // Remembered even when it is -1, as setEditedRooms() uses it to rebuild the text for the room
    // still under the pointer.
    hoveredRoom = room;
    if (room < 0 || !shown.IsOpen()) {
        hoverLabel->clear();
        return;
    }
    const std::vector<int32_t> edited = shown.Document().RoomsWithEdits();
    const bool pending = std::find(edited.begin(), edited.end(), room) != edited.end();
    hoverLabel->setText(HoverText(room, shown.Document().RecordOf(room), pending));
}

// The document must be open; both callers check this first. The header bytes are passed on as they
// are, including those that name no room, so that the drawing can mark them.
void DungeonMapWindow::readLinks() {
    std::vector<RoomLinks> links;
    links.reserve(size_t(offsets::kRoomCount));
    for (int32_t room = 0; room < offsets::kRoomCount; ++room) {
        const Troom& record = shown.Document().RecordOf(room);
        RoomLinks made{room, {}};
        for (int32_t byte = 0; byte < kLinkBytes; ++byte)
            made.destinations[size_t(byte)] = record.header[kHeaderHWByte + size_t(byte)];
        links.push_back(made);
    }
    mapView->setLinks(std::move(links));
}

// Brings the marks, links and hover text up to date after an edit. The picture itself stays as it
// was until the next refresh().
void DungeonMapWindow::setEditedRooms(const std::vector<int32_t>& rooms) {
    mapView->setMarkedRooms(rooms);
    if (shown.IsOpen())
        readLinks(); // a header edit changes the links at once
    showHovered(hoveredRoom);
}

void DungeonMapWindow::refresh() {
    if (!shown.IsOpen())
        return;
    // Earlier drawings are asked to stop but not waited for, so the window does not freeze. They
    // stay in `jobs` until their finished() call arrives.
    for (const std::unique_ptr<Job>& job : jobs)
        job->stop = true;
    readLinks();
    // What the room view would show: the entrance blockset and show choices, and the room on show with
    // its unsaved edits. The image is copied, so the editor may go on changing its own.
    ExportOptions options;
    options.entranceBlockset = shown.EntranceBlockset();
    options.showFlags = shown.Options().showFlags;
    options.editedRooms = shown.EditedRooms();
    // Shared with the thread's function, which keeps the copy alive for as long as it draws.
    auto image = std::make_shared<const TsnesROM>(*shown.Image());
    auto job = std::make_unique<Job>();
    // The plain pointer serves the thread and tells the queued calls which job they belong to;
    // ownership moves into `jobs` below.
    Job* const started = job.get();
    started->thread = QThread::create([this, started, image, options] {
        // This runs on the drawing thread, which must not touch widgets, so progress and result
        // are queued to the window's thread. finished() is queued after a stopped or failed
        // drawing as well, as it is what cleans up the job.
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
    // Added before the thread starts, so finished() can find it, and added last, which is what
    // marks it as the newest.
    jobs.push_back(std::move(job));
    progressBar->setValue(0);
    progressBar->setVisible(true);
    statusLabel->setText(QStringLiteral("Drawing the map..."));
    started->thread->start(QThread::LowPriority);
}

void DungeonMapWindow::progressed(const Job* job, int done, int total) {
    // Only the pointers are compared; `job` is not read here.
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
    // Must be worked out before the erase below, which makes `found` invalid.
    const bool newest = std::next(found) == jobs.end();
    // The call was queued from inside the thread's function, so the thread may still be finishing.
    // It must have ended before it is deleted.
    job->thread->wait();
    delete job->thread;
    // Destroys the Job, so `job` must not be used after this line.
    jobs.erase(found);
    // The result of a replaced drawing is thrown away, and the progress bar is left to the newer
    // one.
    if (!newest)
        return;
    progressBar->setVisible(false);
    // On failure or a stop the previous picture stays on show, and mapDrawn is not sent.
    if (!map.result.ok) {
        statusLabel->setText(map.result.cancelled ? QStringLiteral("Drawing the map was stopped.")
                                                  : QStringLiteral("Could not draw the map: ") +
                                                        QString::fromStdString(map.result.error));
        return;
    }
    statusLabel->setText(kClickText);
    mapView->setPicture(map.picture);
    emit mapDrawn();
}

void DungeonMapWindow::setCurrentRoom(int room) {
    mapView->setFramedRoom(room);
    {
        // Without the blocker, setValue() would send valueChanged and so roomClicked, as if the
        // user had picked the room.
        const QSignalBlocker quiet(roomBox); // showing the room is not typing one
        roomBox->setValue(room);
    }
    const QRect place = mapView->roomRect(room);
    // The margins are counted from the room's centre, so half its size plus the gap brings the
    // whole room and its frame into sight: a room shown 100 pixels wide asks for 50 + kMapGap on
    // each side.
    scroll->ensureVisible(place.center().x(), place.center().y(), place.width() / 2 + kMapGap,
                          place.height() / 2 + kMapGap);
}

} // namespace korvu
