// The main window's mouse editing: painting strokes with the selected tile or a stamp, the right-button
// pick and stamp capture, the fill, undo and redo; and the picker, its pages, the edit layer, grid and
// show choices.
#include "render/RoomView.h"
#include "render/TilePicker.h"
#include "ui/EditCommand.h"
#include "ui/ImageView.h"
#include "ui/PromptNumberDialog.h"
#include "ui/StatusTexts.h"
#include "ui/main.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStatusBar>
#include <QTimer>
#include <QUndoStack>

#include <algorithm>

namespace korvu {

namespace {

// Pointer positions far outside the view are brought this close to it: a stroke's line from there is
// clipped to the room anyway, and stays short.
constexpr int kStrokeReach = 2 * kRoomPixels;

// The room-view pixels of the quadrants a change stored into (either layer).
QRect PaintedArea(const EditRecord& painted) {
    QRect area;
    for (const QuadrantEdit& edit : painted.redo) {
        const int column = (edit.where.cell % kRoomColumns) * 2 + edit.where.quadrant % 2;
        const int row = (edit.where.cell / kRoomColumns) * 2 + edit.where.quadrant / 2;
        area |= QRect(column * kQuadrantPixels, row * kQuadrantPixels, kQuadrantPixels, kQuadrantPixels);
    }
    return area;
}

// The quadrant under a pixel, brought to the room's edge when the pixel lies outside (a capture dragged
// past the view still frames up to the edge).
QuadrantPos ClampedQuadrant(int x, int y) {
    const auto clamp = [](int v) { return std::clamp(v / kQuadrantPixels, 0, kQuadrantColumns - 1); };
    return QuadrantPos{x < 0 ? 0 : clamp(x), y < 0 ? 0 : clamp(y)};
}

// The room-view pixels of the quadrants between two corners.
QRect QuadrantRect(QuadrantPos a, QuadrantPos b) {
    const QPoint topLeft(std::min(a.column, b.column), std::min(a.row, b.row));
    const QPoint bottomRight(std::max(a.column, b.column), std::max(a.row, b.row));
    return QRect(topLeft * kQuadrantPixels, (bottomRight + QPoint(1, 1)) * kQuadrantPixels - QPoint(1, 1));
}

} // namespace

// --- Room view: strokes, fill, pick and capture ---------------------------------------------------------

void Tfrm_main::RoomLayoutMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y) {
    if (gesture != Gesture::None) {
        const Qt::MouseButton held = gesture == Gesture::Capture ? Qt::RightButton : Qt::LeftButton;
        if (button != held)
            return;      // a second button during a gesture does nothing
        finishGesture(); // the same button pressed again: its release never came (a grab was lost)
    }
    if (button == Qt::LeftButton) {
        // Painting a layer one cannot see would change the room unseen.
        const bool bg1 = session.View().editLayer == kLayerBG1;
        if ((session.View().showFlags & (bg1 ? kShowBG1 : kShowBG2)) == 0) {
            showStatusMessage(QStringLiteral("BG%1 is hidden: show it to paint").arg(bg1 ? 1 : 2));
            return;
        }
        if (modifiers & Qt::ShiftModifier) {
            gesture = Gesture::Fill;
            fillAt(x, y);
            return;
        }
        beginStroke();
        PaintCell(x, y);
    } else if (button == Qt::RightButton) {
        // The picker turns to the page holding the picked tile and frames it; the room view stays. The
        // brush is that one tile unless the button is dragged to other quadrants before its release.
        if (session.PickAt(x, y)) {
            hideBrushPreview(); // the capture's frame shows instead
            setStamp(std::nullopt);
            showPageNumber();
            RedrawTilePicker();
            gesture = Gesture::Capture;
            captureStart = ClampedQuadrant(x, y);
        }
    }
}

void Tfrm_main::RoomLayoutMouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers, int x, int y) {
    PointStatus->setText(RoomPointText(session, x, y));
    if (gesture != Gesture::Capture)
        showBrushPreview(x, y);
    if (gesture == Gesture::Stroke && (buttons & Qt::LeftButton))
        PaintCell(x, y);
    else if (gesture == Gesture::Capture && (buttons & Qt::RightButton))
        moveCapture(x, y);
}

void Tfrm_main::RoomLayoutMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y) {
    if (button == Qt::LeftButton && (gesture == Gesture::Stroke || gesture == Gesture::Fill))
        finishGesture();
    else if (button == Qt::RightButton && gesture == Gesture::Capture)
        finishCapture(x, y);
    if (gesture == Gesture::None)
        showBrushPreview(x, y);
}

void Tfrm_main::beginStroke() {
    gesture = Gesture::Stroke;
    stroke = {};
    lastStrokeAt.reset();
}

void Tfrm_main::finishGesture() {
    if (gesture == Gesture::Capture)
        RoomLayout->setSelection({});
    if (gesture == Gesture::Stroke)
        pushEdit(std::exchange(stroke, {}), stampBrush ? QStringLiteral("Stamp") : QStringLiteral("Paint"));
    gesture = Gesture::None;
}

void Tfrm_main::PaintCell(int x, int y) {
    if (!session.IsOpen())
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
    const Stamp brush = stampBrush ? *stampBrush : Stamp::OneTile(session.Picker().selectedTile);
    std::vector<QuadrantEdit> edits;
    for (const QuadrantPos& place : places) {
        // Places outside the view (a drag that left it) paint nothing.
        if (!QuadrantPosAt(place.column * kQuadrantPixels, place.row * kQuadrantPixels))
            continue;
        const std::vector<QuadrantEdit> placed = StampEdits(brush, session.View().editLayer, place);
        edits.insert(edits.end(), placed.begin(), placed.end());
    }
    EditRecord painted = ApplyRecorded(session, edits);
    if (painted.Empty())
        return; // an unchanged quadrant needs no redraw
    if (gesture == Gesture::Stroke) {
        stroke.Append(painted);
        quadrantsPainted(painted);
    } else {
        pushEdit(std::move(painted), QStringLiteral("Paint"));
    }
}

void Tfrm_main::fillAt(int x, int y) {
    const std::optional<QuadrantPos> at = QuadrantPosAt(x, y);
    if (!at)
        return;
    const Stamp brush = stampBrush ? *stampBrush : Stamp::OneTile(session.Picker().selectedTile);
    const std::vector<QuadrantEdit> edits = FillEdits(session, session.View().editLayer, *at, brush);
    pushEdit(ApplyRecorded(session, edits), QStringLiteral("Fill"));
}

void Tfrm_main::moveCapture(int x, int y) {
    RoomLayout->setSelection(QuadrantRect(captureStart, ClampedQuadrant(x, y)));
}

void Tfrm_main::finishCapture(int x, int y) {
    const QuadrantPos end = ClampedQuadrant(x, y);
    RoomLayout->setSelection({});
    gesture = Gesture::None;
    // A press and release on one quadrant is the plain pick, already done at the press.
    if (end != captureStart)
        setStamp(CaptureStamp(session, session.View().editLayer, captureStart, end));
}

void Tfrm_main::setStamp(std::optional<Stamp> stamp) {
    stampBrush = std::move(stamp);
    updateBrushStatus();
    brushPictureCache = {};
    refreshBrushPreview();
}

const QImage& Tfrm_main::brushPicture() {
    if (brushPictureCache.isNull())
        brushPictureCache =
            RenderBrushPicture(session.Data(), session.Room().graphics,
                               stampBrush ? *stampBrush : Stamp::OneTile(session.Picker().selectedTile));
    return brushPictureCache;
}

void Tfrm_main::showBrushPreview(int x, int y) {
    const std::optional<QuadrantPos> at = QuadrantPosAt(x, y);
    if (!at || !session.IsOpen()) {
        hideBrushPreview();
        return;
    }
    previewAt = at;
    const int columns = stampBrush ? stampBrush->columns : 1;
    const int rows = stampBrush ? stampBrush->rows : 1;
    const QRect area(at->column * kQuadrantPixels, at->row * kQuadrantPixels, columns * kQuadrantPixels,
                     rows * kQuadrantPixels);
    RoomLayout->setPreview(area.intersected(QRect(0, 0, kRoomPixels, kRoomPixels)), brushPicture());
}

void Tfrm_main::hideBrushPreview() {
    previewAt.reset();
    RoomLayout->setPreview({}, {});
}

void Tfrm_main::refreshBrushPreview() {
    if (previewAt)
        showBrushPreview(previewAt->column * kQuadrantPixels, previewAt->row * kQuadrantPixels);
}

void Tfrm_main::pushEdit(EditRecord record, const QString& text) {
    if (record.Empty())
        return;
    undo->push(new EditCommand(session, std::move(record), text, [this] { editsChanged(); }));
    editsChanged();
}

void Tfrm_main::editsChanged() {
    RedrawRoomView();
    updateTitle();
    updateFreeBlocks();
}

void Tfrm_main::quadrantsPainted(const EditRecord& painted) {
    showRoomPicture(PaintedArea(painted));
    updateTitle();
    // The forecast looks at every definition: once per pass of the event loop is enough while the
    // stroke goes on, and the view is shown first. The release brings it up to date at once.
    if (!freeBlocksPending) {
        freeBlocksPending = true;
        QTimer::singleShot(0, this, [this] {
            freeBlocksPending = false;
            updateFreeBlocks();
        });
    }
}

void Tfrm_main::CopyRoom1Click() {
    finishGesture();
    // A new dialog every time, so its edit box starts empty.
    const std::optional<int32_t> room = roomFromDialog(true);
    if (!room)
        return;
    if (std::optional<std::vector<QuadrantEdit>> undone = session.CopyRoom(*room)) {
        pushEdit(RecordOfApplied(session, std::move(*undone)), QStringLiteral("Copy Room %1").arg(*room));
        refreshDungeonMap();
    }
}

void Tfrm_main::Undo1Click() {
    finishGesture();
    undo->undo();
}

void Tfrm_main::Redo1Click() {
    finishGesture();
    undo->redo();
}

// --- Picker and its pages
// -----------------------------------------------------------------------------------

void Tfrm_main::tileSelectMouseDown(Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) {
    SelectPickerTile(x, y);
}

void Tfrm_main::tileSelectMouseMove(Qt::MouseButtons, Qt::KeyboardModifiers, int x, int y) {
    PointStatus->setText(session.IsOpen() ? PickerPointText(session, x, y) : QString());
}

void Tfrm_main::SelectPickerTile(int x, int y) {
    if (session.SelectPickerTileAt(x, y)) {
        RedrawTilePicker();
        setStamp(std::nullopt); // choosing a tile goes back to a one-tile brush
    }
}

void Tfrm_main::showPageNumber() {
    PageNumberBox->setText(QString::number(session.Picker().page + 1));
}

void Tfrm_main::PreviousPageButtonClick() {
    session.PreviousPage();
    showPageNumber();
    RedrawTilePicker();
}

void Tfrm_main::NextPageButtonClick() {
    session.NextPage();
    showPageNumber();
    RedrawTilePicker();
}

// --- Edit layer, grid and show choices
// ------------------------------------------------------------------------

void Tfrm_main::setEditLayer(int32_t layer) {
    EditBG1->setChecked(layer == kLayerBG1);
    EditBG2->setChecked(layer == kLayerBG2);
    session.SetEditLayer(layer);
}

void Tfrm_main::EditBG1Click() {
    setEditLayer(kLayerBG1);
}

void Tfrm_main::EditBG2Click() {
    setEditLayer(kLayerBG2);
}

void Tfrm_main::setGridMode(GridMode mode) {
    session.SetGridMode(mode);
    RedrawTilePicker();
    RedrawRoomView();
}

// Each grid button acts when it becomes the selected one; the one losing the selection does nothing.
void Tfrm_main::NoLineCheckClick() {
    if (NoLineCheck->isChecked())
        setGridMode(GridMode::None);
}

void Tfrm_main::Line1CheckClick() {
    if (Line1Check->isChecked())
        setGridMode(GridMode::Quadrants16);
}

void Tfrm_main::Line2CheckClick() {
    if (Line2Check->isChecked())
        setGridMode(GridMode::Cells32);
}

void Tfrm_main::CycleGrid1Click() {
    // In the order the buttons stand: None, 16x16, 32x32, None. Selecting one runs its handler.
    if (NoLineCheck->isChecked())
        Line1Check->setChecked(true);
    else if (Line1Check->isChecked())
        Line2Check->setChecked(true);
    else
        NoLineCheck->setChecked(true);
}

void Tfrm_main::setShowFlag(uint32_t bit, bool shown) {
    session.SetShown(bit, shown);
    RedrawRoomView();
}

void Tfrm_main::ShowSpritesCheckClick() {
    setShowFlag(kShowSprites, ShowSpritesCheck->isChecked());
}
void Tfrm_main::showBG2checkClick() {
    setShowFlag(kShowBG2, showBG2check->isChecked());
}
void Tfrm_main::ShowBG1CheckClick() {
    setShowFlag(kShowBG1, ShowBG1Check->isChecked());
}
void Tfrm_main::ShowObjectsCheckClick() {
    setShowFlag(kShowObjects, ShowObjectsCheck->isChecked());
}
void Tfrm_main::ShowDoorsCheckClick() {
    setShowFlag(kShowDoors, ShowDoorsCheck->isChecked());
}

} // namespace korvu
