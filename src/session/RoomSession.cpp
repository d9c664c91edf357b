#include "session/RoomSession.h"

#include "rom/AtomicFile.h"
#include "rom/Patch.h"
#include "rom/RomOffsets.h"

#include <algorithm>

namespace korvu {

namespace {

constexpr int32_t kRoomCount = offsets::kRoomCount;

bool ValidRef(const QuadrantRef& where) {
    return (where.layer == kLayerBG1 || where.layer == kLayerBG2) && where.cell >= 0 &&
           where.cell < kRoomCells && where.quadrant >= 0 && where.quadrant < 4;
}

} // namespace

std::optional<QuadrantRef> QuadrantAt(int32_t x, int32_t y, int32_t layer) {
    if (x < 0 || y < 0 || x >= kRoomPixels || y >= kRoomPixels) {
        return std::nullopt;
    }
    const int32_t cell = x / kCellPixels + (y / kCellPixels) * kRoomColumns;
    const int32_t quadrant = (x % kCellPixels) / kQuadrantPixels + 2 * ((y % kCellPixels) / kQuadrantPixels);
    return QuadrantRef{layer, cell, quadrant};
}

std::string TagText(uint8_t tag) {
    if (tag < roomTagNames.size()) {
        return std::string(roomTagNames[tag]);
    }
    return "unknown - " + std::to_string(tag);
}

LoadResult RoomSession::Open(const std::string& path) {
    runLock.Release();
    lockedForRun = false;
    std::string error;
    std::unique_ptr<TsnesROM> image = TsnesROM::Open(path, error);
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
    // The file as opened, kept for the backups and Create Patch. Copied into the spare buffer, whose
    // memory the previous open left, so that opening again does not fault in 2 MiB of fresh pages.
    spareBytes.assign(image->data.begin(), image->data.end());
    LoadResult result = LoadTables(std::move(image));
    if (!result.ok) {
        return result;
    }
    onDisk = ContentStamp::Of(spareBytes);
    openedBytes.swap(spareBytes);
    writtenInPlace = false;
    return result;
}

LoadResult RoomSession::LoadTables(std::unique_ptr<TsnesROM> image) {
    const std::string path = image->fileName;
    LoadResult result = romData.LoadImage(std::move(image));
    if (!result.ok) {
        return result;
    }
    loadWarnings = result.warnings.size();
    globals.romFileName = path;
    // What File > Open resets; the picker page and the entrance blockset stay as they were.
    state.gridMode = kGridNone;
    state.editLayer = kLayerBG1;
    state.showFlags = kShowAll;
    state.selectedTile = 0;
    ShowRoom();
    return result;
}

LoadResult RoomSession::ApplyPatch(std::span<const uint8_t> patch, const std::string& patchName) {
    if (!IsOpen()) {
        return LoadResult{false, "no ROM image is open", {}};
    }
    const std::string& path = globals.rom->fileName;
    PatchApplied applied = korvu::ApplyPatch(globals.rom->data, patch, path, patchName);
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
    return LoadTables(std::move(image));
}

void RoomSession::ShowRoom() {
    // Step buttons move by at most 16, so one correction would do; a true modulo keeps any caller safe.
    globals.currentRoom = ((globals.currentRoom % kRoomCount) + kRoomCount) % kRoomCount;
    if (!IsOpen()) {
        return;
    }
    ComposeRoomGraphics();
    romData.FillWorkLayout(globals.currentRoom);
}

void RoomSession::StepRoom(int32_t delta) {
    globals.currentRoom += delta;
    ShowRoom();
}

void RoomSession::ComposeRoomGraphics() {
    if (!IsOpen()) {
        return;
    }
    const Troom& room = romData.rooms[size_t(globals.currentRoom)];
    romData.ComposeSheetSlots(entranceBlockset, room.GetBlockset());
    // The first palette-set byte, halved, names the dungeon palette.
    romData.ComposePalette(room.GetPaletteSetByte(0) >> 1);
}

void RoomSession::SetEntranceBlockset(int32_t value) {
    entranceBlockset = std::clamp(value, 0, kMaxEntranceBlockset);
    ComposeRoomGraphics();
}

HeaderTexts RoomSession::Header() const {
    HeaderTexts texts;
    if (!IsOpen()) {
        return texts;
    }
    const int32_t number = globals.currentRoom;
    const Troom& room = romData.rooms[size_t(number)];
    texts.tag1 = TagText(room.GetTag1());
    texts.tag2 = TagText(room.GetTag2());
    texts.room = std::to_string(number);
    texts.layout = std::to_string(room.GetLayoutNumber());
    texts.palette = std::to_string(room.GetPalette());
    texts.blockset = std::to_string(room.GetBlockset());
    texts.telepathicMessage = std::to_string(room.GetTelepathicMessage());
    const std::array<uint8_t, 5> tail = room.GetHeaderTail();
    for (size_t i = 0; i < tail.size(); ++i) {
        texts.tail[i] = std::to_string(tail[i]);
    }
    texts.pitsHurt = romData.pitsHurt[size_t(number)];
    return texts;
}

int32_t RoomSession::TileAt(const QuadrantRef& where) const {
    if (!ValidRef(where)) {
        return 0;
    }
    return romData.workLayout[size_t(where.layer - 1)][size_t(where.cell)][size_t(where.quadrant)];
}

std::vector<QuadrantEdit> RoomSession::ApplyEdits(std::span<const QuadrantEdit> edits) {
    std::vector<QuadrantEdit> undo;
    for (const QuadrantEdit& edit : edits) {
        if (!ValidRef(edit.where)) {
            continue;
        }
        int32_t& slot = romData.workLayout[size_t(edit.where.layer - 1)][size_t(edit.where.cell)]
                                          [size_t(edit.where.quadrant)];
        if (slot != edit.tile) {
            undo.push_back(QuadrantEdit{edit.where, slot});
            slot = edit.tile;
        }
    }
    std::reverse(undo.begin(), undo.end());
    return undo;
}

std::vector<QuadrantEdit> RoomSession::PaintAt(int32_t x, int32_t y) {
    const std::optional<QuadrantRef> where = QuadrantAt(x, y, state.editLayer);
    if (!where || !IsOpen()) {
        return {};
    }
    const QuadrantEdit edit{*where, state.selectedTile};
    return ApplyEdits(std::span<const QuadrantEdit>(&edit, 1));
}

bool RoomSession::PickAt(int32_t x, int32_t y) {
    const std::optional<QuadrantRef> where = QuadrantAt(x, y, state.editLayer);
    if (!where || !IsOpen()) {
        return false;
    }
    // Not compared with tile16Count: a value past the table turns the picker to an empty page.
    state.selectedTile = TileAt(*where);
    state.pickerPage = state.selectedTile / kPickerPageTiles;
    return true;
}

bool RoomSession::SelectPickerTileAt(int32_t x, int32_t y) {
    if (x < 0 || y < 0 || x >= kPickerWidth || y >= kPickerHeight) {
        return false;
    }
    const int32_t index = x / 16 + (y / 16) * kPickerColumns + state.pickerPage * kPickerPageTiles;
    if (index >= globals.tile16Count) {
        return false;
    }
    state.selectedTile = index;
    return true;
}

void RoomSession::NextPage() {
    state.pickerPage += 1;
    if (state.pickerPage > kPickerPages - 1) {
        state.pickerPage = 0;
    }
}

void RoomSession::PreviousPage() {
    state.pickerPage -= 1;
    if (state.pickerPage < 0) {
        state.pickerPage = kPickerPages - 1;
    }
}

std::optional<std::vector<QuadrantEdit>> RoomSession::CopyRoom(int32_t room) {
    if (room < 0 || room >= kRoomCount || !IsOpen()) {
        return std::nullopt;
    }
    const WorkLayout copied = romData.ExpandLayout(room);
    std::vector<QuadrantEdit> edits;
    edits.reserve(2 * kRoomCells * 4);
    for (int32_t layer = 0; layer < 2; ++layer) {
        for (int32_t cell = 0; cell < kRoomCells; ++cell) {
            for (int32_t q = 0; q < 4; ++q) {
                edits.push_back(QuadrantEdit{QuadrantRef{layer + 1, cell, q},
                                             copied[size_t(layer)][size_t(cell)][size_t(q)]});
            }
        }
    }
    return ApplyEdits(edits);
}

bool RoomSession::HasUnsavedEdits() const {
    return IsOpen() && romData.workLayout != romData.ExpandLayout(globals.currentRoom);
}

bool RoomSession::HasUnwrittenChanges() const {
    return IsOpen() && (globals.rom->modified || HasUnsavedEdits());
}

std::optional<ContentStamp> RoomSession::ChangeOnDisk() const {
    if (!IsOpen()) {
        return std::nullopt;
    }
    // A file that is gone loses nothing when Save writes it anew.
    const ContentStamp now = ContentStamp::OfFile(globals.rom->fileName);
    return !now.exists || now == onDisk ? std::nullopt : std::optional<ContentStamp>(now);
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
    TsnesROM& image = *globals.rom;
    const InPlaceWrite write(image.fileName, onDisk, lockedForRun ? &runLock : nullptr);
    if (!write.Ready()) {
        result.error = write.error();
        return result;
    }
    if (options.keepBackups && !writtenInPlace && !write.KeepBackups(openedBytes, &result.error)) {
        result.backupFailed = true;
        return result;
    }
    std::vector<OutOfSpaceCell> outOfSpace;
    if (options.packWorkLayout) {
        outOfSpace = romData.PackWorkLayout(globals.currentRoom, romData.workLayout);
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
    SaveResult result;
    if (!IsOpen()) {
        result.error = "no ROM image is open";
        return result;
    }
    const std::vector<OutOfSpaceCell> outOfSpace =
        romData.PackWorkLayout(globals.currentRoom, romData.workLayout);
    result.written = globals.rom->SaveToFile(path, &result.error, ops);
    // The cells that kept their old definition are news about a save that happened; when nothing was
    // written the save's failure is the one thing to report (the edits stay in the work layout).
    if (result.written) {
        result.outOfSpace = outOfSpace;
    }
    if (result.written && WriteTargetOf(path) == WriteTargetOf(globals.rom->fileName)) {
        onDisk = ContentStamp::Of(globals.rom->data); // written over its own file: what is there now
    }
    return result;
}

} // namespace korvu
