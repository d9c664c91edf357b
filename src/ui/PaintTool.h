#pragma once
// The room view's painting tool: it turns the view's mouse events into edits of the room on show. The left
// button paints the brush (the selected tile, or a stamp) along a stroke, Shift + left button fills, the
// right button picks the tile under it and, dragged, frames the quadrants that become the stamp. The tool
// keeps the gesture under way and the brush, draws the brush preview and the capture frame over the view,
// and changes the work layout only through the document (gamedata/Brush, session/EditRecord). A finished
// gesture comes out as one applied change (editFinished) that the window makes a step of the history of.
#include "gamedata/Brush.h"
#include "session/EditRecord.h"
#include "ui/RoomTool.h"
#include "view/DocumentView.h"

#include <QImage>
#include <QObject>
#include <QRect>

#include <optional>

namespace korvu {

class ImageView;

class PaintTool final : public RoomTool {
    Q_OBJECT

public:
    // `view` is the room view the tool draws its preview and capture frame on.
    PaintTool(DocumentView& shown, ImageView& view, QObject* parent = nullptr);

    // The stamp the left button paints, or nothing when it paints the selected tile.
    const std::optional<Stamp>& stamp() const { return stampBrush; }
    void setStamp(std::optional<Stamp> stamp);

    // Paints the brush with its top-left at the quadrant under room pixel (x, y): part of the stroke under
    // way, or a change of its own (editFinished) when no stroke is.
    void paintAt(int x, int y);
    // Ends the gesture under way: a stroke becomes its change, a capture's frame goes.
    void finish() override;
    // The room's graphics or the selected tile changed: the preview is drawn anew.
    void graphicsChanged();
    void hidePreview();
    void putAway() override { hidePreview(); }
    // A stroke is under way: its steps are coming, its change comes at the release.
    bool stroking() const { return gesture == Gesture::Stroke; }

    void pressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y) override;
    void moved(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, int x, int y) override;
    void released(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y) override;

signals:
    // A gesture's change, already applied to the document (never empty). `text` names it for the history:
    // "Paint", "Stamp" or "Fill". A stroke's steps show as the document's changes as they are made.
    void editFinished(korvu::EditRecord record, const QString& text);
    // The right button picked a tile: the picker turns to it.
    void tilePicked();
    // The brush changed (a pick, a captured stamp or setStamp).
    void brushChanged();
    // Why a press did nothing, for the status bar.
    void refused(const QString& text);

private:
    enum class Gesture { None, Stroke, Fill, Capture };
    void beginStroke();
    void fillAt(int x, int y);
    void moveCapture(int x, int y);
    void finishCapture(int x, int y);
    Stamp brush() const;
    // Where a click would paint, under the pointer at room pixel (x, y); hidden outside the room.
    void showPreview(int x, int y);
    void refreshPreview();
    const QImage& brushPicture();

    DocumentView& shown;
    ImageView& view;
    Gesture gesture = Gesture::None;
    EditRecord stroke;                       // the stroke under way
    std::optional<QuadrantPos> lastStrokeAt; // where the stroke last put the brush (may be outside the room)
    std::optional<QuadrantPos> previewAt;    // the quadrant under the pointer while the preview shows
    QImage brushPictureCache;                // the brush as RenderBrushPicture draws it; null when stale
    QuadrantPos captureStart;                // the right-button press of a capture
    std::optional<Stamp> stampBrush;
};

} // namespace korvu
