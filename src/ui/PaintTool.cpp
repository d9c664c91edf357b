#include "ui/PaintTool.h"

#include "render/TilePicker.h"
#include "ui/ImageView.h"

#include <algorithm>
#include <utility>

namespace korvu {

namespace {

// Pointer positions far outside the view are brought this close to it: a stroke's line from there is
// clipped to the room anyway, and stays short.
constexpr int kStrokeReach = 2 * kRoomPixels;

// The quadrant under a pixel, brought to the room's edge when the pixel lies outside (a capture dragged
// past the view still frames up to the edge).
QuadrantPos ClampedQuadrant(int x, int y) {
    const QuadrantPos at = QuadrantPosOfPixel(x, y);
    const auto clamp = [](int32_t v) { return std::clamp(v, 0, kQuadrantColumns - 1); };
    return QuadrantPos{clamp(at.column), clamp(at.row)};
}

QRect ToQRect(const PixelRect& area) {
    return QRect(area.left, area.top, area.width, area.height);
}

// The room-view pixels of the quadrants between two corners.
QRect QuadrantRect(QuadrantPos a, QuadrantPos b) {
    return ToQRect(PixelsOf(a)) | ToQRect(PixelsOf(b));
}

} // namespace

PaintTool::PaintTool(DocumentView& shown, ImageView& view, QObject* parent)
    : RoomTool(parent), shown(shown), view(view) {}

void PaintTool::pressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y) {
    if (gesture != Gesture::None) {
        const Qt::MouseButton held = gesture == Gesture::Capture ? Qt::RightButton : Qt::LeftButton;
        if (button != held)
            return; // a second button during a gesture does nothing
        finish();   // the same button pressed again: its release never came (a grab was lost)
    }
    if (button == Qt::LeftButton) {
        // Painting a layer one cannot see would change the room unseen.
        const bool bg1 = shown.Options().editLayer == kLayerBG1;
        if ((shown.Options().showFlags & (bg1 ? kShowBG1 : kShowBG2)) == 0) {
            emit refused(QStringLiteral("BG%1 is hidden: show it to paint").arg(bg1 ? 1 : 2));
            return;
        }
        if (modifiers & Qt::ShiftModifier) {
            gesture = Gesture::Fill;
            fillAt(x, y);
            return;
        }
        beginStroke();
        paintAt(x, y);
    } else if (button == Qt::RightButton) {
        // The picker turns to the page holding the picked tile and frames it; the room view stays. The
        // brush is that one tile unless the button is dragged to other quadrants before its release.
        if (shown.PickAt(x, y)) {
            hidePreview(); // the capture's frame shows instead
            setStamp(std::nullopt);
            emit tilePicked();
            gesture = Gesture::Capture;
            captureStart = ClampedQuadrant(x, y);
        }
    }
}

void PaintTool::moved(Qt::MouseButtons buttons, Qt::KeyboardModifiers, int x, int y) {
    if (gesture != Gesture::Capture)
        showPreview(x, y);
    if (gesture == Gesture::Stroke && (buttons & Qt::LeftButton))
        paintAt(x, y);
    else if (gesture == Gesture::Capture && (buttons & Qt::RightButton))
        moveCapture(x, y);
}

void PaintTool::released(Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y) {
    if (button == Qt::LeftButton && (gesture == Gesture::Stroke || gesture == Gesture::Fill))
        finish();
    else if (button == Qt::RightButton && gesture == Gesture::Capture)
        finishCapture(x, y);
    if (gesture == Gesture::None)
        showPreview(x, y);
}

void PaintTool::beginStroke() {
    gesture = Gesture::Stroke;
    stroke = {};
    lastStrokeAt.reset();
}

void PaintTool::finish() {
    if (gesture == Gesture::Capture)
        view.setSelection({});
    if (gesture == Gesture::Stroke) {
        EditRecord done = std::exchange(stroke, {});
        if (!done.Empty())
            emit editFinished(std::move(done),
                              stampBrush ? QStringLiteral("Stamp") : QStringLiteral("Paint"));
    }
    gesture = Gesture::None;
}

Stamp PaintTool::brush() const {
    return stampBrush ? *stampBrush : Stamp::OneTile(shown.Picker().selectedTile);
}

void PaintTool::paintAt(int x, int y) {
    if (!shown.IsOpen())
        return;
    const QuadrantPos at = QuadrantPosOfPixel(std::clamp(x, -kStrokeReach, kStrokeReach),
                                              std::clamp(y, -kStrokeReach, kStrokeReach));
    // A stroke paints every place on the line from where it last painted, however far the pointer went
    // between two events; a click paints the one place.
    std::vector<QuadrantPos> places;
    if (gesture == Gesture::Stroke && lastStrokeAt) {
        if (at == *lastStrokeAt)
            return; // the brush is already there
        places = QuadrantLine(*lastStrokeAt, at);
        places.erase(places.begin());
    } else {
        places = {at};
    }
    if (gesture == Gesture::Stroke)
        lastStrokeAt = at;
    const Stamp painting = brush();
    std::vector<QuadrantEdit> edits;
    for (const QuadrantPos& place : places) {
        // Places outside the view (a drag that left it) paint nothing.
        if (!IsInside(place))
            continue;
        const std::vector<QuadrantEdit> placed = StampEdits(painting, shown.Options().editLayer, place);
        edits.insert(edits.end(), placed.begin(), placed.end());
    }
    EditRecord painted = ApplyRecorded(shown.Document(), shown.RoomNumber(), edits);
    if (painted.Empty())
        return; // an unchanged quadrant needs no redraw
    if (gesture == Gesture::Stroke) {
        stroke.Append(painted);
    } else {
        emit editFinished(std::move(painted), QStringLiteral("Paint"));
    }
}

void PaintTool::fillAt(int x, int y) {
    const std::optional<QuadrantPos> at = QuadrantPosAt(x, y);
    if (!at)
        return;
    const std::vector<QuadrantEdit> edits =
        FillEdits(shown.Room().layout, shown.Options().editLayer, *at, brush());
    EditRecord filled = ApplyRecorded(shown.Document(), shown.RoomNumber(), edits);
    if (!filled.Empty())
        emit editFinished(std::move(filled), QStringLiteral("Fill"));
}

void PaintTool::moveCapture(int x, int y) {
    view.setSelection(QuadrantRect(captureStart, ClampedQuadrant(x, y)));
}

void PaintTool::finishCapture(int x, int y) {
    const QuadrantPos end = ClampedQuadrant(x, y);
    view.setSelection({});
    gesture = Gesture::None;
    // A press and release on one quadrant is the plain pick, already done at the press.
    if (end != captureStart)
        setStamp(CaptureStamp(shown.Room().layout, shown.Options().editLayer, captureStart, end));
}

void PaintTool::setStamp(std::optional<Stamp> stamp) {
    stampBrush = std::move(stamp);
    emit brushChanged();
    brushPictureCache = {};
    refreshPreview();
}

void PaintTool::graphicsChanged() {
    brushPictureCache = {};
    refreshPreview();
}

const QImage& PaintTool::brushPicture() {
    if (brushPictureCache.isNull())
        brushPictureCache = RenderBrushPicture(shown.Data(), shown.Room().graphics, brush());
    return brushPictureCache;
}

void PaintTool::showPreview(int x, int y) {
    const std::optional<QuadrantPos> at = QuadrantPosAt(x, y);
    if (!at || !shown.IsOpen()) {
        hidePreview();
        return;
    }
    previewAt = at;
    const int columns = stampBrush ? stampBrush->columns : 1;
    const int rows = stampBrush ? stampBrush->rows : 1;
    const QRect corner = ToQRect(PixelsOf(*at));
    const QRect area(corner.topLeft(), QSize(columns * corner.width(), rows * corner.height()));
    view.setPreview(area.intersected(ToQRect(kWholeRoom)), brushPicture());
}

void PaintTool::hidePreview() {
    previewAt.reset();
    view.setPreview({}, {});
}

void PaintTool::refreshPreview() {
    if (previewAt)
        showPreview(PixelsOf(*previewAt).left, PixelsOf(*previewAt).top);
}

} // namespace korvu
