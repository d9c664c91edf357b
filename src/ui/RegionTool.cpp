/*
 * Turns mouse presses, drags and keys on the room view into a selection, a floating preview and
 * edits of the document. A left press either places a waiting paste, starts a move or starts a new
 * selection; `moved` only updates the selection or the preview, and `finish` commits a move. Edits
 * go through `apply`, which changes the document and emits the record, after which the selection
 * is set to follow the tiles. At most one of a drag and a waiting paste is active, because `paste`
 * ends the drag first.
 */
#include "ui/RegionTool.h"

#include "render/TilePicker.h"
#include "ui/ImageView.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>

#include <algorithm>

namespace korvu {

namespace {

const QString kRegionMime = QString::fromLatin1(kRegionMimeType);

// Rows share the column limit, so the room counts as square. With 16-pixel places in a 512-pixel
// room, a drag that leaves at x = 520 still selects up to column 31.
QuadrantPos ClampedQuadrant(int x, int y) {
    const QuadrantPos at = QuadrantPosOfPixel(x, y);
    const auto clamp = [](int32_t v) { return std::clamp(v, 0, kQuadrantColumns - 1); };
    return QuadrantPos{clamp(at.column), clamp(at.row)};
}

QRect PixelsOfRegion(const RegionRect& rect) {
    return QRect(rect.topLeft.column * kQuadrantPixels, rect.topLeft.row * kQuadrantPixels,
                 rect.columns * kQuadrantPixels, rect.rows * kQuadrantPixels);
}

QString LayersText(RegionLayers layers) {
    switch (layers) {
    case RegionLayers::BG1:
        return QStringLiteral("BG1");
    case RegionLayers::BG2:
        return QStringLiteral("BG2");
    case RegionLayers::Both:
        break;
    }
    return QStringLiteral("BG1 and BG2");
}

} // namespace

// The caller owns the returned object until it hands it on; `copy` gives it to the clipboard,
// which takes ownership.
QMimeData* RegionMimeData(const RegionClip& clip, const QImage& picture) {
    auto* data = new QMimeData;
    data->setData(kRegionMime, QByteArray::fromStdString(EncodeRegion(clip)));
    if (!picture.isNull())
        data->setImageData(picture);
    return data;
}

// The null check matters because QClipboard::mimeData() can return null. A picture or text from
// another program lacks our format and gives nothing.
std::optional<RegionClip> RegionFromMimeData(const QMimeData* data) {
    if (data == nullptr || !data->hasFormat(kRegionMime))
        return std::nullopt;
    return DecodeRegion(data->data(kRegionMime).toStdString());
}

RegionTool::RegionTool(DocumentView& shown, ImageView& view, QObject* parent)
    : RoomTool(parent), shown(shown), view(view) {}

QString RegionTool::selectionText() const {
    if (!selected)
        return {};
    return QStringLiteral("Region %1 x %2 at %3, %4 (%5)")
        .arg(selected->columns)
        .arg(selected->rows)
        .arg(selected->topLeft.column)
        .arg(selected->topLeft.row)
        .arg(LayersText(selectedLayers));
}

// Stores only the part inside the room, so a rectangle wholly outside clears the selection. The
// early return keeps a drag within one place from redrawing and signalling on every mouse event.
// Both fields are set before the signal, so its slots read the new state.
void RegionTool::select(const std::optional<RegionRect>& rect, RegionLayers layers) {
    std::optional<RegionRect> inside;
    if (rect && !ClippedToRoom(*rect).Empty())
        inside = ClippedToRoom(*rect);
    if (inside == selected && layers == selectedLayers)
        return;
    selected = inside;
    selectedLayers = layers;
    showSelection();
    emit selectionChanged();
}

void RegionTool::showSelection() {
    view.setRegion(selected ? PixelsOfRegion(*selected) : QRect());
}

void RegionTool::selectAll() {
    // A move still being dragged is committed first; otherwise its offset would later be applied
    // to the whole room.
    finish();
    select(kWholeRoomRegion, RegionLayersOf(shown.Options().editLayer, false));
}

void RegionTool::copy() {
    if (!selected || !shown.IsOpen()) {
        emit told(QStringLiteral("Nothing to copy: drag out a region first"));
        return;
    }
    // The clip carries the image's tile count along with the tiles, so that `paste` can tell
    // whether the numbers fit another image.
    const RegionClip clip{CopyRegion(shown.Room().layout, *selected, selectedLayers),
                          shown.Data().Tile16Count()};
    QGuiApplication::clipboard()->setMimeData(RegionMimeData(clip, pictureOf(clip.tiles)));
    emit told(QStringLiteral("Copied %1").arg(selectionText()));
}

void RegionTool::cut() {
    if (!selected) {
        emit told(QStringLiteral("Nothing to cut: drag out a region first"));
        return;
    }
    // Copying has to come first: the fill below overwrites the tiles being cut.
    copy();
    apply(FillRegionEdits(*selected, selectedLayers, shown.Picker().selectedTile),
          QStringLiteral("Cut Region"));
}

void RegionTool::deleteRegion() {
    if (!selected)
        return;
    apply(FillRegionEdits(*selected, selectedLayers, shown.Picker().selectedTile),
          QStringLiteral("Delete Region"));
}

void RegionTool::paste() {
    finish();
    if (!shown.IsOpen())
        return;
    const std::optional<RegionClip> clip = RegionFromMimeData(QGuiApplication::clipboard()->mimeData());
    if (!clip) {
        emit told(QStringLiteral("The clipboard holds no region of a room"));
        return;
    }
    // The numbers name this image's tiles; a region from an image with more of them may name some this one
    // lacks.
    const int32_t tiles = shown.Data().Tile16Count();
    // Both conditions are needed. With 100 tiles here, a clip from an image with 120 that names
    // nothing above 99 fits and gives no warning; one naming tile 100 does. The paste goes on in
    // either case.
    if (clip->tileCount > tiles && clip->tiles.LargestTile() >= tiles)
        emit told(
            QStringLiteral("The region comes from an image with %1 16x16 tiles and names tiles up to %2; "
                           "this image has %3: the numbers past it name no tile")
                .arg(clip->tileCount)
                .arg(clip->tiles.LargestTile())
                .arg(tiles));
    else
        emit told(QStringLiteral("Click to place the region, Esc to cancel"));
    pending = clip->tiles;
    floatingPicture = pictureOf(*pending);
    // The preview starts at the selection, or at the room's corner, until the pointer moves.
    const QuadrantPos at = selected ? selected->topLeft : QuadrantPos{0, 0};
    showFloating(*pending, at);
}

// Drops a drag without committing it, unlike `finish`. `selectionChanged` is emitted only if there
// was a selection.
void RegionTool::forget() {
    gesture = Gesture::None;
    pending.reset();
    hideFloating();
    if (selected) {
        selected.reset();
        showSelection();
        emit selectionChanged();
    }
}

// A waiting paste takes precedence over selecting and moving. A press that maps to no place
// changes nothing, so the paste keeps waiting.
void RegionTool::pressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y) {
    if (button != Qt::LeftButton || !shown.IsOpen())
        return;
    if (gesture != Gesture::None)
        finish(); // its release never came
    const std::optional<QuadrantPos> at = QuadrantPosAt(x, y);
    if (pending) {
        if (!at)
            return;
        // `pending` is emptied before the edit is applied, so slots run by `editFinished` already
        // see `pasting()` as false.
        const RegionTiles tiles = *std::exchange(pending, std::nullopt);
        hideFloating();
        apply(PasteEdits(tiles, *at), QStringLiteral("Paste Region"));
        // The pasted places (inside the room) are the selection, in the layers pasted.
        const RegionLayers layers = tiles.layers.size() == 2            ? RegionLayers::Both
                                    : tiles.layers.front() == kLayerBG2 ? RegionLayers::BG2
                                                                        : RegionLayers::BG1;
        select(RegionRect{*at, tiles.columns, tiles.rows}, layers);
        return;
    }
    if (!at)
        return;
    // Shift starts a new selection even inside the old one, since it is also the key that asks for
    // both layers.
    if (selected && selected->Contains(*at) && !(modifiers & Qt::ShiftModifier)) {
        gesture = Gesture::Moving;
        anchor = *at;
        dragAt = *at;
        // These tiles serve only the preview. The document stays untouched during the drag, and
        // `moveBy` reads the layout again when it ends.
        moving = CopyRegion(shown.Room().layout, *selected, selectedLayers);
        floatingPicture = pictureOf(moving);
        return;
    }
    gesture = Gesture::Selecting;
    anchor = *at;
    select(RegionBetween(anchor, anchor),
           RegionLayersOf(shown.Options().editLayer, (modifiers & Qt::ShiftModifier) != 0));
}

void RegionTool::moved(Qt::MouseButtons buttons, Qt::KeyboardModifiers, int x, int y) {
    if (pending) {
        if (const std::optional<QuadrantPos> at = QuadrantPosAt(x, y))
            showFloating(*pending, *at);
        return;
    }
    if (!(buttons & Qt::LeftButton))
        return;
    if (gesture == Gesture::Selecting) {
        // The layers chosen at the press are kept, so releasing Shift during the drag does not
        // change them.
        select(RegionBetween(anchor, ClampedQuadrant(x, y)), selectedLayers);
    } else if (gesture == Gesture::Moving && selected) {
        // Not clamped, so the region can be dragged partly out of the room. With the selection at
        // column 10, the press at 12 and the pointer at 15, the preview stands at 10 + 15 - 12 =
        // 13.
        dragAt = QuadrantPosOfPixel(x, y);
        showFloating(moving, QuadrantPos{selected->topLeft.column + dragAt.column - anchor.column,
                                         selected->topLeft.row + dragAt.row - anchor.row});
    }
}

// The release position counts even if no move event reported it. After a click that placed a
// paste, no gesture is active and `finish` does nothing.
void RegionTool::released(Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y) {
    if (button != Qt::LeftButton)
        return;
    if (gesture == Gesture::Moving)
        dragAt = QuadrantPosOfPixel(x, y);
    finish();
}

// The gesture is cleared before the move is applied, so a slot that calls `finish` again cannot
// commit it twice. Without a release, the move ends at the last known `dragAt`; a drag back to its
// start gives 0, 0 and makes no edit.
void RegionTool::finish() {
    const Gesture ending = std::exchange(gesture, Gesture::None);
    if (ending == Gesture::Moving) {
        hideFloating();
        moveBy(dragAt.column - anchor.column, dragAt.row - anchor.row);
    }
}

void RegionTool::putAway() {
    // Must precede `forget`, which would discard a move in progress instead of committing it.
    finish();
    forget(); // another tool: the selection and a paste waiting go
}

// Returns true for the keys handled here, even when there was nothing to do. With a paste waiting,
// the first Esc cancels it and a second one drops the selection.
bool RegionTool::keyPressed(int key, Qt::KeyboardModifiers) {
    switch (key) {
    case Qt::Key_Escape:
        if (pending) {
            pending.reset();
            hideFloating();
            emit told(QStringLiteral("Paste cancelled"));
        } else {
            select(std::nullopt, selectedLayers);
        }
        return true;
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        deleteRegion();
        return true;
    case Qt::Key_Left:
        moveBy(-1, 0);
        return true;
    case Qt::Key_Right:
        moveBy(1, 0);
        return true;
    case Qt::Key_Up:
        moveBy(0, -1);
        return true;
    case Qt::Key_Down:
        moveBy(0, 1);
        return true;
    default:
        return false;
    }
}

void RegionTool::moveBy(int32_t columns, int32_t rows) {
    if (!selected || (columns == 0 && rows == 0) || !shown.IsOpen())
        return;
    // A copy, because slots of `editFinished` run inside `apply` and may change `selected`, while
    // the new place is computed afterwards.
    const RegionRect from = *selected;
    apply(MoveRegionEdits(shown.Room().layout, from, selectedLayers, columns, rows,
                          shown.Picker().selectedTile),
          QStringLiteral("Move Region"));
    // The selection goes with its tiles (what is left of it inside the room).
    const RegionRect to{{from.topLeft.column + columns, from.topLeft.row + rows}, from.columns, from.rows};
    if (ClippedToRoom(to).Empty())
        select(std::nullopt, selectedLayers);
    else
        select(to, selectedLayers);
}

// An empty record is not emitted, so an edit that changed nothing adds no step to the history.
void RegionTool::apply(const std::vector<QuadrantEdit>& edits, const QString& text) {
    if (!shown.IsOpen())
        return;
    EditRecord made = ApplyRecorded(shown.Document(), shown.RoomNumber(), edits);
    if (!made.Empty())
        emit editFinished(std::move(made), text);
}

QImage RegionTool::pictureOf(const RegionTiles& tiles) const {
    if (tiles.Empty() || !shown.IsOpen())
        return {};
    // BG2 under BG1, as the room view draws them.
    QImage picture(tiles.columns * kQuadrantPixels, tiles.rows * kQuadrantPixels, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    // Draws from the last layer to the first. The test precedes the decrement, so two layers give
    // 1, then 0, and the unsigned index stops there without wrapping into the body.
    for (size_t index = tiles.layers.size(); index-- > 0;) {
        const Stamp layer{tiles.columns, tiles.rows, tiles.tiles[index]};
        painter.drawImage(0, 0, RenderBrushPicture(shown.Data(), shown.Room().graphics, layer));
    }
    return picture;
}

// `floatingPicture` must already hold the picture of `tiles`. At column -1 the area starts at x =
// -16 and the visible part at 0, so the copy starts 16 pixels into the picture.
void RegionTool::showFloating(const RegionTiles& tiles, QuadrantPos topLeft) {
    const QRect area(topLeft.column * kQuadrantPixels, topLeft.row * kQuadrantPixels,
                     tiles.columns * kQuadrantPixels, tiles.rows * kQuadrantPixels);
    const QRect room(0, 0, kRoomPixels, kRoomPixels);
    const QRect inside = area.intersected(room);
    if (inside.isEmpty()) {
        hideFloating();
        return;
    }
    // The preview draws its picture from the frame's top-left: the part cut off at the left or top goes.
    view.setPreview(inside, floatingPicture.copy(inside.translated(-area.topLeft())));
}

void RegionTool::hideFloating() {
    view.setPreview({}, {});
}

} // namespace korvu
