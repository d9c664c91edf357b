/*
 * Keeps one room of the document ready for drawing and turns a user's actions into edits of the
 * document. Edits go one way: a method builds an edit, the document applies it and reports the
 * change, and Follow then copies the changed parts back into the room held here. Nothing else
 * writes edited contents into that room, so the editing methods depend on the listener being
 * registered. Choosing a room reads it whole, while the entrance blockset touches only its
 * graphics. The document must outlive the view, which holds a reference to it and deregisters on
 * destruction.
 */
#include "view/DocumentView.h"

#include "gamedata/NameTables.h"
#include "rom/RomOffsets.h"

#include <algorithm>

namespace korvu {

namespace {

constexpr int32_t kRoomCount = offsets::kRoomCount;

// A room number wrapped into 0-142 (a true modulo, so any step or typed number lands on a room).
int32_t WrapRoom(int32_t number) {
    // In C++ the remainder takes the sign of the left side, so it is made positive and reduced
    // once more: -1 gives -1, then 142, and stays 142; 143 gives 0. The first % also keeps the
    // addition from overflowing.
    return ((number % kRoomCount) + kRoomCount) % kRoomCount;
}

} // namespace

DocumentView::DocumentView(ImageDocument& document) : document(document) {
    // The callback holds this view's address, so the view must not move or be copied, and the
    // destructor has to take the callback back. ReadRoom then covers a document that is already
    // open.
    listener = document.AddListener([this](const ChangeSet& changed) { Follow(changed); });
    ReadRoom();
}

DocumentView::~DocumentView() {
    document.RemoveListener(listener);
}

LoadResult DocumentView::Open(const std::string& path) {
    LoadResult result = document.Open(path);
    // Only a successful load resets the choices. The room is not read here; Follow does that when
    // the document reports that the image was replaced.
    if (result.ok) {
        ResetChoices();
    }
    return result;
}

LoadResult DocumentView::OpenLocked(const std::string& path, std::chrono::milliseconds patience) {
    LoadResult result = document.OpenLocked(path, patience);
    if (result.ok) {
        ResetChoices();
    }
    return result;
}

LoadResult DocumentView::OpenImage(std::unique_ptr<TsnesROM> image) {
    LoadResult result = document.OpenImage(std::move(image));
    if (result.ok) {
        ResetChoices();
    }
    return result;
}

void DocumentView::ResetChoices() {
    // What File > Open resets; the picker page and the entrance blockset stay as they were.
    view = ViewOptions{kShowAll, kLayerBG1, GridMode::None};
    // Since the page stays, the selected tile 0 need not be on the page the picker shows.
    picker.selectedTile = 0;
}

void DocumentView::ReadRoom() {
    if (!document.IsOpen()) {
        return;
    }
    // The record is taken from the document because room.record still holds the earlier room at
    // this point.
    room.graphics = document.Data().ComposeRoomGraphics(document.RecordOf(room.number), entranceBlockset);
    room.layout = document.LayoutOf(room.number);
    room.record = document.RecordOf(room.number);
}

void DocumentView::Follow(const ChangeSet& changed) {
    if (!document.IsOpen()) {
        return;
    }
    if (changed.imageReplaced) {
        ReadRoom();
        return;
    }
    // A change that does not name the room on show leaves nothing to copy.
    const RoomChange* mine = changed.Room(room.number);
    if (mine == nullptr) {
        return;
    }
    if ((mine->parts & kLayoutPart) != 0) {
        // Only the quadrants stored: a stroke's step copies a handful of numbers, not the whole layout.
        for (const QuadrantRef& where : mine->quadrants) {
            // The change says only where something was stored; the value comes from the document,
            // so it is the current one whichever edit or undo caused the change.
            TileSlot(room.layout, where) = document.TileAt(room.number, where);
        }
    }
    // The record has to be renewed before the graphics below, which are composed from room.record.
    if ((mine->parts & kContentParts) != 0) {
        room.record = document.RecordOf(room.number);
    }
    if ((mine->parts & kGraphicsPart) != 0) {
        room.graphics = document.Data().ComposeRoomGraphics(room.record, entranceBlockset);
    }
}

RoomOnShow DocumentView::RoomAsShown(int32_t number) const {
    const Troom& record = document.RecordOf(number);
    return RoomOnShow{number, document.Data().ComposeRoomGraphics(record, entranceBlockset),
                      document.LayoutOf(number), record};
}

std::vector<RoomOnShow> DocumentView::EditedRooms() const {
    std::vector<RoomOnShow> rooms;
    for (const int32_t number : document.RoomsWithEdits()) {
        // The room on show is already up to date here, so it is copied and its graphics are not
        // composed again.
        rooms.push_back(number == room.number ? room : RoomAsShown(number));
    }
    return rooms;
}

void DocumentView::ShowRoom(int32_t number) {
    room.number = WrapRoom(number);
    ReadRoom();
}

void DocumentView::StepRoom(int32_t delta) {
    // The sum is made in 64 bits so that a very large delta cannot overflow, and it is reduced
    // before it is narrowed. ShowRoom puts a negative rest right: room 5 and -16 give -11, then
    // 132.
    ShowRoom(int32_t((int64_t(room.number) + delta) % kRoomCount));
}

void DocumentView::SetEntranceBlockset(int32_t value) {
    // The value is kept even with no image open, and ReadRoom uses it for the next room it reads.
    entranceBlockset = std::clamp(value, 0, kMaxEntranceBlockset);
    if (document.IsOpen()) {
        room.graphics = document.Data().ComposeRoomGraphics(room.record, entranceBlockset);
    }
}

void DocumentView::SetShown(uint32_t flag, bool shown) {
    view.showFlags = shown ? view.showFlags | flag : view.showFlags & ~flag;
}

void DocumentView::SetEditLayer(int32_t layer) {
    if (layer == kLayerBG1 || layer == kLayerBG2) {
        view.editLayer = layer;
    }
}

HeaderTexts DocumentView::Header() const {
    HeaderTexts texts;
    // With no image every text stays empty and pitsHurt stays false.
    if (!IsOpen()) {
        return texts;
    }
    const int32_t number = room.number;
    const Troom& record = room.record; // with its pending edits
    texts.tag1 = TagText(record.GetTag1());
    texts.tag2 = TagText(record.GetTag2());
    texts.room = std::to_string(number);
    texts.layout = std::to_string(record.GetLayoutNumber());
    texts.palette = std::to_string(record.GetPalette());
    texts.blockset = std::to_string(record.GetBlockset());
    texts.telepathicMessage = std::to_string(record.GetTelepathicMessage());
    const std::array<uint8_t, 5> tail = record.GetHeaderTail();
    for (size_t i = 0; i < tail.size(); ++i) {
        texts.tail[i] = std::to_string(tail[i]);
    }
    texts.pitsHurt = document.PitsHurtOf(number); // with a pending change of the list
    return texts;
}

std::vector<QuadrantEdit> DocumentView::ApplyEdits(std::span<const QuadrantEdit> edits) {
    Applied applied = document.Apply(LayoutEdit{room.number, {edits.begin(), edits.end()}});
    // No undo means there is nothing to take back, so the caller can use an empty list as the sign
    // that no history step is needed.
    if (!applied.undo) {
        return {};
    }
    return std::move(std::get<LayoutEdit>(*applied.undo).quadrants);
}

std::vector<QuadrantEdit> DocumentView::PaintAt(int32_t x, int32_t y) {
    const std::optional<QuadrantRef> where = QuadrantAt(x, y, view.editLayer);
    if (!where || !IsOpen()) {
        return {};
    }
    const QuadrantEdit edit{*where, picker.selectedTile};
    // The span points at a local variable, which is enough because ApplyEdits copies the edits
    // into the LayoutEdit it passes on.
    return ApplyEdits(std::span<const QuadrantEdit>(&edit, 1));
}

bool DocumentView::PickAt(int32_t x, int32_t y) {
    const std::optional<QuadrantRef> where = QuadrantAt(x, y, view.editLayer);
    if (!where || !IsOpen()) {
        return false;
    }
    // Not compared with the tile count: a value past the table turns the picker to an empty page.
    picker.selectedTile = TileAt(*where);
    picker.page = PickerPageOf(picker.selectedTile);
    return true;
}

bool DocumentView::SelectPickerTileAt(int32_t x, int32_t y) {
    const std::optional<int32_t> tile = PickerTileAt(x, y, picker.page);
    // Places after the last tile of the table cannot be selected here, unlike in PickAt, which
    // takes whatever number the layout holds.
    if (!tile || *tile >= Data().Tile16Count()) {
        return false;
    }
    picker.selectedTile = *tile;
    return true;
}

void DocumentView::NextPage() {
    picker.page += 1;
    // SetPickerPage stores its value unchecked, so this test also brings a page far above the last
    // back to 0.
    if (picker.page > kPickerPages - 1) {
        picker.page = 0;
    }
}

void DocumentView::PreviousPage() {
    picker.page -= 1;
    if (picker.page < 0) {
        picker.page = kPickerPages - 1;
    }
}

std::optional<std::vector<QuadrantEdit>> DocumentView::CopyRoom(int32_t from) {
    // nullopt says the copy could not be made; an empty list says it was made but changed nothing.
    if (from < 0 || from >= kRoomCount || !IsOpen()) {
        return std::nullopt;
    }
    const WorkLayout copied = document.LayoutOf(from);
    std::vector<QuadrantEdit> edits;
    edits.reserve(2 * kRoomCells * kQuadrantsPerCell);
    for (int32_t layer = 0; layer < 2; ++layer) {
        for (int32_t cell = 0; cell < kRoomCells; ++cell) {
            for (int32_t q = 0; q < kQuadrantsPerCell; ++q) {
                // The layout array counts layers from 0 and QuadrantRef from 1, hence the added
                // one: copied[0] goes to BG1.
                edits.push_back(QuadrantEdit{QuadrantRef{layer + 1, cell, q},
                                             copied[size_t(layer)][size_t(cell)][size_t(q)]});
            }
        }
    }
    return ApplyEdits(edits);
}

std::string DocumentView::LoadWarningOf(const ContentEdit& edit) const {
    const auto* header = std::get_if<HeaderEdit>(&edit);
    if (!header || !Image()) {
        return {};
    }
    return HeaderValueWarning(*Image(), room.number, room.record.places.header, header->field, header->value);
}

ContentEditResult DocumentView::ApplyContentEdit(const ContentEdit& edit) {
    // A header value the load would warn about is refused in the load's own words: saved, it would open
    // with that warning (and korvu-cli would refuse to edit the image without --force). The document
    // itself takes such values, so that undoing an edit gives back a value the image came with.
    if (std::string warning = LoadWarningOf(edit); !warning.empty()) {
        return {std::move(warning), std::nullopt};
    }
    Applied applied = document.Apply(RoomContentEdit{room.number, edit});
    if (!applied.Ok()) {
        return {applied.refusal, std::nullopt};
    }
    // Tested after the refusal, since neither case has an undo. Here the room already held the
    // value, and the empty result counts as Ok.
    if (!applied.undo) {
        return {};
    }
    // The room number is dropped from the undo, and this method always edits the room on show, so
    // the undo belongs to the room that is on show now.
    return {{}, std::get<RoomContentEdit>(*applied.undo).edit};
}

std::vector<int32_t> DocumentView::RoomsSharingEdit(const ContentEdit& edit) const {
    return document.RoomsSharingEdit(room.number, edit);
}

} // namespace korvu
