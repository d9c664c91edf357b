#pragma once
// The room view's Region tool (R): a left-button drag frames a rectangle of 16x16 places of the edit layer
// (with Shift, of both layers); Select All takes the whole room. The selection shows tinted with an
// outline. Copy puts its tiles on the clipboard (a MIME type of our own, gamedata/Region.h's text, and a
// picture for other programs); Cut and Delete give its places the selected tile, as painting would; Paste
// makes the clipboard's tiles follow the pointer half transparent, snapped to places, until a click places
// them (Esc cancels); a drag from inside the selection, or an arrow key, moves its tiles. Each change goes
// through the document (gamedata/Region.h's edits, session/EditRecord) and comes out as one applied change
// (editFinished) that the window makes one step of the history.
#include "gamedata/Region.h"
#include "session/EditRecord.h"
#include "ui/RoomTool.h"
#include "view/DocumentView.h"

#include <QImage>
#include <QRect>

#include <optional>

class QMimeData;

namespace korvu {

class ImageView;

class RegionTool final : public RoomTool {
    Q_OBJECT

public:
    RegionTool(DocumentView& shown, ImageView& view, QObject* parent = nullptr);

    // The selection (inside the room) and the layers it takes, or none.
    const std::optional<RegionRect>& selection() const { return selected; }
    RegionLayers layers() const { return selectedLayers; }
    // "Region 4 x 3 at 10, 5 (BG1)": size and top-left place; empty without a selection.
    QString selectionText() const;
    void select(const std::optional<RegionRect>& rect, RegionLayers layers);
    // Edit > Select All: the whole room, in the edit layer.
    void selectAll();
    // Edit > Copy, Cut, Delete, Paste.
    void copy();
    void cut();
    void deleteRegion();
    void paste();
    // A paste is waiting for its click.
    bool pasting() const { return pending.has_value(); }
    // Another room or image is on show: the selection and what is under way are dropped.
    void forget();

    void pressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y) override;
    void moved(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, int x, int y) override;
    void released(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y) override;
    // Arrow keys move the selection's tiles, Esc cancels a paste or drops the selection, Delete fills it.
    bool keyPressed(int key, Qt::KeyboardModifiers modifiers) override;
    void finish() override;
    void putAway() override;

signals:
    // A change already applied to the document (never empty), named for the history: "Cut Region",
    // "Delete Region", "Paste Region", "Move Region".
    void editFinished(korvu::EditRecord record, const QString& text);
    void selectionChanged();
    // What a command did or why it did nothing, for the status bar.
    void told(const QString& text);

private:
    enum class Gesture { None, Selecting, Moving };
    void apply(const std::vector<QuadrantEdit>& edits, const QString& text);
    void moveBy(int32_t columns, int32_t rows);
    // Shows `tiles` half transparent with their top-left at `topLeft` (clipped to the room).
    void showFloating(const RegionTiles& tiles, QuadrantPos topLeft);
    void hideFloating();
    void showSelection();
    QImage pictureOf(const RegionTiles& tiles) const;

    DocumentView& shown;
    ImageView& view;
    std::optional<RegionRect> selected;
    RegionLayers selectedLayers = RegionLayers::BG1;
    Gesture gesture = Gesture::None;
    QuadrantPos anchor;                 // the press of a drag
    QuadrantPos dragAt;                 // where a move's drag is now
    RegionTiles moving;                 // the tiles a move drags
    std::optional<RegionTiles> pending; // a paste waiting for its click
    QImage floatingPicture;             // of what follows the pointer
};

// The clipboard's content for a region: its text form under kRegionMimeType and `picture` as an image.
QMimeData* RegionMimeData(const RegionClip& clip, const QImage& picture);
// The region a clipboard holds, or nothing.
std::optional<RegionClip> RegionFromMimeData(const QMimeData* data);

} // namespace korvu
