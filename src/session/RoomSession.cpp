#include "session/RoomSession.h"

#include "gamedata/NameTables.h"
#include "gamedata/RoomContentEdits.h"
#include "rom/AtomicFile.h"
#include "rom/Patch.h"
#include "rom/RomOffsets.h"

#include <algorithm>

namespace korvu {

namespace {

constexpr int32_t kRoomCount = offsets::kRoomCount;

// A room number wrapped into 0-142 (a true modulo, so any step or typed number lands on a room).
int32_t WrapRoom(int32_t number) {
    return ((number % kRoomCount) + kRoomCount) % kRoomCount;
}

} // namespace

LoadResult RoomSession::Open(const std::string& path) {
    runLock.Release();
    lockedForRun = false;
    std::string error;
    std::unique_ptr<TsnesROM> image = TsnesROM::Open(path, error, std::move(readMemory));
    if (!image) {
        return LoadResult{false, error, {}};
    }
    return OpenImage(std::move(image));
}

LoadResult RoomSession::OpenLocked(const std::string& path, std::chrono::milliseconds patience) {
    FileLock lock = FileLock::Acquire(path, patience);
    if (lock.status() == FileLock::Status::Busy || lock.status() == FileLock::Status::Failed) {
        return LoadResult{false, lock.error(), {}};
    }
    LoadResult result = Open(path);
    if (result.ok) {
        runLock = std::move(lock);
        lockedForRun = true;
    }
    return result;
}

LoadResult RoomSession::OpenImage(std::unique_ptr<TsnesROM> image) {
    if (!image) {
        return LoadResult{false, "no image to open", {}};
    }
    LoadResult result = LoadTables(std::move(image));
    if (!result.ok) {
        return result;
    }
    // The image's bytes are the file as opened until the first change of them, which copies them aside
    // first (KeepOpenedBytes): an Open that only looks copies nothing.
    imageIsAsOpened = true;
    onDisk.reset(); // the stamp of the bytes as opened, worked out when first compared
    writtenInPlace = false;
    return result;
}

const std::vector<uint8_t>& RoomSession::OpenedBytes() const {
    static const std::vector<uint8_t> none;
    if (!IsOpen()) {
        return none;
    }
    return imageIsAsOpened ? data.Rom()->data : openedBytes;
}

void RoomSession::KeepOpenedBytes() {
    if (imageIsAsOpened && IsOpen()) {
        // Into the memory the previous file's copy left, so that no fresh 2 MiB of pages is faulted in.
        openedBytes.assign(data.Rom()->data.begin(), data.Rom()->data.end());
        imageIsAsOpened = false;
    }
}

LoadResult RoomSession::LoadTables(std::unique_ptr<TsnesROM> image) {
    LoadResult result = data.LoadImage(std::move(image), &readMemory);
    if (!result.ok) {
        return result;
    }
    loadWarnings = result.warnings.size();
    // What File > Open resets; the picker page and the entrance blockset stay as they were.
    view = ViewOptions{kShowAll, kLayerBG1, GridMode::None};
    picker.selectedTile = 0;
    ShowRoom(room.number);
    return result;
}

LoadResult RoomSession::ApplyPatch(std::span<const uint8_t> patch, const std::string& patchName) {
    if (!IsOpen()) {
        return LoadResult{false, "no ROM image is open", {}};
    }
    const std::string path = data.Rom()->fileName;
    PatchApplied applied = korvu::ApplyPatch(data.Rom()->data, patch, path, patchName);
    if (!applied.ok) {
        return LoadResult{false, applied.error, {}};
    }
    std::string error;
    std::unique_ptr<TsnesROM> image = TsnesROM::FromBytes(std::move(applied.image), path, error);
    if (!image) {
        return LoadResult{false, "the image patched with " + patchName + " would not open: " + error, {}};
    }
    image->modified = true; // nothing of the patch is in the file yet
    // The file on disk is unchanged: its content stamp and the bytes as opened stay those of the file.
    KeepOpenedBytes();
    return LoadTables(std::move(image));
}

void RoomSession::ShowRoom(int32_t number) {
    room.number = WrapRoom(number);
    if (!IsOpen()) {
        return;
    }
    room = ShownRoom(data, room.number, entranceBlockset);
}

void RoomSession::StepRoom(int32_t delta) {
    ShowRoom(int32_t((int64_t(room.number) + delta) % kRoomCount));
}

void RoomSession::SetEntranceBlockset(int32_t value) {
    entranceBlockset = std::clamp(value, 0, kMaxEntranceBlockset);
    if (IsOpen()) {
        room.graphics = data.ComposeRoomGraphics(room.record, entranceBlockset);
    }
}

void RoomSession::StoreContentEdits() {
    Troom& loaded = data.rooms[size_t(room.number)];
    if (SameContents(room.record, loaded)) {
        return; // an unedited record is not written: its bytes may overlap another room's edited table
    }
    KeepOpenedBytes();
    WriteRoomTables(room.record, *data.Rom());
    // Every room reads the bytes just written: those that share a table with the room on show, and those
    // whose tables merely overlap one of its tables.
    data.RereadRoomTables();
}

std::vector<OutOfSpaceCell> RoomSession::PackRoomOnShow() {
    KeepOpenedBytes();
    std::vector<OutOfSpaceCell> outOfSpace = data.PackWorkLayout(room.number, room.layout);
    // Packing renumbered the room's stored layout: the shown record follows (its content edits are
    // already in the loaded record, StoreContentEdits having run first).
    room.record = data.rooms[size_t(room.number)];
    return outOfSpace;
}

void RoomSession::SetShown(uint32_t flag, bool shown) {
    view.showFlags = shown ? view.showFlags | flag : view.showFlags & ~flag;
}

void RoomSession::SetEditLayer(int32_t layer) {
    if (layer == kLayerBG1 || layer == kLayerBG2) {
        view.editLayer = layer;
    }
}

HeaderTexts RoomSession::Header() const {
    HeaderTexts texts;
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
    texts.pitsHurt = data.pitsHurt[size_t(number)];
    return texts;
}

int32_t RoomSession::TileAt(const QuadrantRef& where) const {
    if (!IsValid(where)) {
        return 0;
    }
    return room.layout[size_t(where.layer - 1)][size_t(where.cell)][size_t(where.quadrant)];
}

std::vector<QuadrantEdit> RoomSession::ApplyEdits(std::span<const QuadrantEdit> edits) {
    std::vector<QuadrantEdit> undo;
    for (const QuadrantEdit& edit : edits) {
        if (!IsValid(edit.where)) {
            continue;
        }
        int32_t& slot =
            room.layout[size_t(edit.where.layer - 1)][size_t(edit.where.cell)][size_t(edit.where.quadrant)];
        if (slot != edit.tile) {
            undo.push_back(QuadrantEdit{edit.where, slot});
            slot = edit.tile;
        }
    }
    std::reverse(undo.begin(), undo.end());
    return undo;
}

std::vector<QuadrantEdit> RoomSession::PaintAt(int32_t x, int32_t y) {
    const std::optional<QuadrantRef> where = QuadrantAt(x, y, view.editLayer);
    if (!where || !IsOpen()) {
        return {};
    }
    const QuadrantEdit edit{*where, picker.selectedTile};
    return ApplyEdits(std::span<const QuadrantEdit>(&edit, 1));
}

bool RoomSession::PickAt(int32_t x, int32_t y) {
    const std::optional<QuadrantRef> where = QuadrantAt(x, y, view.editLayer);
    if (!where || !IsOpen()) {
        return false;
    }
    // Not compared with the tile count: a value past the table turns the picker to an empty page.
    picker.selectedTile = TileAt(*where);
    picker.page = PickerPageOf(picker.selectedTile);
    return true;
}

bool RoomSession::SelectPickerTileAt(int32_t x, int32_t y) {
    const std::optional<int32_t> tile = PickerTileAt(x, y, picker.page);
    if (!tile || *tile >= data.Tile16Count()) {
        return false;
    }
    picker.selectedTile = *tile;
    return true;
}

void RoomSession::NextPage() {
    picker.page += 1;
    if (picker.page > kPickerPages - 1) {
        picker.page = 0;
    }
}

void RoomSession::PreviousPage() {
    picker.page -= 1;
    if (picker.page < 0) {
        picker.page = kPickerPages - 1;
    }
}

std::optional<std::vector<QuadrantEdit>> RoomSession::CopyRoom(int32_t from) {
    if (from < 0 || from >= kRoomCount || !IsOpen()) {
        return std::nullopt;
    }
    const WorkLayout copied = data.ExpandLayout(from);
    std::vector<QuadrantEdit> edits;
    edits.reserve(2 * kRoomCells * 4);
    for (int32_t layer = 0; layer < 2; ++layer) {
        for (int32_t cell = 0; cell < kRoomCells; ++cell) {
            for (int32_t q = 0; q < kQuadrantsPerCell; ++q) {
                edits.push_back(QuadrantEdit{QuadrantRef{layer + 1, cell, q},
                                             copied[size_t(layer)][size_t(cell)][size_t(q)]});
            }
        }
    }
    return ApplyEdits(edits);
}

ContentEditResult RoomSession::ApplyContentEdit(const ContentEdit& edit) {
    if (!IsOpen()) {
        return {"no ROM image is open", std::nullopt};
    }
    const ContentEdit undo = UndoOf(room.record, edit);
    Troom edited = room.record;
    const EditResult made = korvu::ApplyContentEdit(edited, edit, *data.Rom());
    if (!made.Ok()) {
        return {made.refusal, std::nullopt};
    }
    if (SameContents(edited, room.record)) {
        return {}; // already so: nothing to undo
    }
    room.record = std::move(edited);
    if (ChangesGraphics(edit)) {
        room.graphics = data.ComposeRoomGraphics(room.record, entranceBlockset);
    }
    return {{}, undo};
}

std::vector<int32_t> RoomSession::RoomsSharingEdit(const ContentEdit& edit) const {
    const std::optional<SharedTable> table = TableOf(edit);
    if (!IsOpen() || !table) {
        return {};
    }
    return RoomsSharing(data, room.number, *table);
}

bool RoomSession::HasUnsavedEdits() const {
    return IsOpen() && (room.layout != data.ExpandLayout(room.number) ||
                        !SameContents(room.record, data.rooms[size_t(room.number)]));
}

bool RoomSession::HasUnwrittenChanges() const {
    return IsOpen() && (data.Rom()->modified || HasUnsavedEdits());
}

const ContentStamp& RoomSession::OnDisk() const {
    if (!onDisk) {
        onDisk = ContentStamp::Of(OpenedBytes());
    }
    return *onDisk;
}

std::optional<ContentStamp> RoomSession::ChangeOnDisk() const {
    if (!IsOpen()) {
        return std::nullopt;
    }
    // A file that is gone loses nothing when Save writes it anew.
    const ContentStamp now = ContentStamp::OfFile(data.Rom()->fileName);
    return !now.exists || now == OnDisk() ? std::nullopt : std::optional<ContentStamp>(now);
}

SaveResult RoomSession::Save(const SaveOptions& options) {
    return Save(options, RealFileOps());
}

SaveResult RoomSession::Save(const SaveOptions& options, const FileOps& ops) {
    SaveResult result;
    if (!IsOpen()) {
        result.error = "no ROM image is open";
        return result;
    }
    TsnesROM& image = *data.Rom();
    const InPlaceWrite write(image.fileName, OnDisk(), lockedForRun ? &runLock : nullptr);
    if (!write.Ready()) {
        result.error = write.error();
        return result;
    }
    if (options.keepBackups && !writtenInPlace && !write.KeepBackups(OpenedBytes(), &result.error)) {
        result.backupFailed = true;
        return result;
    }
    StoreContentEdits();
    std::vector<OutOfSpaceCell> outOfSpace;
    if (options.packWorkLayout) {
        outOfSpace = PackRoomOnShow();
    }
    result.written = write.Write(image.data, &result.error, ops);
    // As in SaveAs: the cells that found no definition are reported only for a save that happened.
    if (result.written) {
        result.outOfSpace = std::move(outOfSpace);
        image.modified = false;
        onDisk = ContentStamp::Of(image.data);
        writtenInPlace = true;
    }
    return result;
}

SaveResult RoomSession::SaveAs(const std::string& path) {
    return SaveAs(path, RealFileOps());
}

SaveResult RoomSession::SaveAs(const std::string& path, const FileOps& ops) {
    return SaveAs(path, SaveOptions{}, ops);
}

SaveResult RoomSession::SaveAs(const std::string& path, const SaveOptions& options, const FileOps& ops) {
    SaveResult result;
    if (!IsOpen()) {
        result.error = "no ROM image is open";
        return result;
    }
    StoreContentEdits();
    std::vector<OutOfSpaceCell> outOfSpace;
    if (options.packWorkLayout) {
        outOfSpace = PackRoomOnShow();
    }
    result.written = data.Rom()->SaveToFile(path, &result.error, ops);
    // The cells that kept their old definition are news about a save that happened; when nothing was
    // written the save's failure is the one thing to report (the edits stay in the work layout).
    if (result.written) {
        result.outOfSpace = outOfSpace;
    }
    if (result.written && WriteTargetOf(path) == WriteTargetOf(data.Rom()->fileName)) {
        onDisk = ContentStamp::Of(data.Rom()->data); // written over its own file: what is there now
    }
    return result;
}

} // namespace korvu
