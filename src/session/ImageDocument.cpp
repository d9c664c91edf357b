#include "session/ImageDocument.h"

#include "gamedata/ImageTables.h"
#include "gamedata/RoomContentEdits.h"
#include "gamedata/RoomListEdits.h"
#include "rom/AtomicFile.h"
#include "rom/LoRom.h"
#include "rom/Patch.h"
#include "rom/RomOffsets.h"

#include <algorithm>
#include <map>
#include <ranges>
#include <set>

namespace korvu {

namespace {

constexpr int32_t kRoomCount = offsets::kRoomCount;

bool IsRoom(int32_t room) {
    return room >= 0 && room < kRoomCount;
}

// The parts of a room a content edit changes.
uint32_t PartsOf(const ContentEdit& edit) {
    struct Parts {
        uint32_t operator()(const HeaderEdit&) const { return kHeaderPart; }
        uint32_t operator()(const MessageEdit&) const { return kMessagePart; }
        uint32_t operator()(const ObjectMove&) const { return kObjectsPart; }
        uint32_t operator()(const ObjectTypeEdit&) const { return kObjectsPart; }
        uint32_t operator()(const ObjectBytesEdit&) const { return kObjectsPart; }
        uint32_t operator()(const DoorEdit&) const { return kDoorsPart; }
        uint32_t operator()(const SpriteMove&) const { return kSpritesPart; }
        uint32_t operator()(const SpriteNumberEdit&) const { return kSpritesPart; }
        uint32_t operator()(const ObjectAdd&) const { return kObjectsPart; }
        uint32_t operator()(const ObjectInsert&) const { return kObjectsPart; }
        uint32_t operator()(const ObjectRemove&) const { return kObjectsPart; }
        uint32_t operator()(const DoorAdd&) const { return kDoorsPart; }
        uint32_t operator()(const DoorInsert&) const { return kDoorsPart; }
        uint32_t operator()(const DoorRemove&) const { return kDoorsPart; }
        uint32_t operator()(const SpriteAdd&) const { return kSpritesPart; }
        uint32_t operator()(const SpriteInsert&) const { return kSpritesPart; }
        uint32_t operator()(const SpriteRemove&) const { return kSpritesPart; }
    };
    return std::visit(Parts{}, edit) | (ChangesGraphics(edit) ? kGraphicsPart : 0);
}

// Whether a content draft made on one load of the image can be written into another: its tables lie at
// the same places and hold as many entries (the lists keep their length where the image stores them).
bool SameTableShapes(const Troom& draft, const Troom& loaded) {
    for (size_t list = 0; list < draft.objectBytes.size(); ++list) {
        if (draft.objectBytes[list].size() != loaded.objectBytes[list].size()) {
            return false;
        }
    }
    return draft.places == loaded.places && draft.doors.size() == loaded.doors.size() &&
           draft.sprites.size() == loaded.sprites.size();
}

// Writes `draft`, an edited record of a room whose record as loaded is `loaded`, into `image`, which held
// `original` before any draft was written. Rooms' tables may overlap without sharing a pointer (a header
// that starts one byte into another's), so a byte this record writes as it was loaded, and that an
// earlier draft changed, keeps that change. A room edited directly has every other byte written as writing
// its whole record writes it (an entry the load read short is written whole); a room that only follows a
// shared table gets the bytes that changed.
void WriteRecord(const Troom& loaded, const Troom& draft, bool editedDirectly,
                 const std::vector<uint8_t>& original, TsnesROM& image) {
    // Only the bytes the two records' tables cover can differ between writing either into `original`:
    // what each writes there, by index into the image's bytes (the later of two writes to one byte wins).
    const auto written = [&image](const Troom& record) {
        std::map<size_t, uint8_t> bytes;
        for (const TableByte& byte : RoomTableBytes(record)) {
            const int64_t at = int64_t(byte.offset) + image.headerOffset;
            if (byte.offset >= 0 && at < int64_t(image.data.size())) {
                bytes[size_t(at)] = byte.value;
            }
        }
        return bytes;
    };
    const std::map<size_t, uint8_t> asLoaded = written(loaded);
    const std::map<size_t, uint8_t> edited = written(draft);
    std::set<size_t> covered;
    for (const auto* bytes : {&asLoaded, &edited}) {
        for (const auto& [at, value] : *bytes) {
            covered.insert(at);
        }
    }
    const auto valueIn = [&original](const std::map<size_t, uint8_t>& bytes, size_t at) {
        const auto it = bytes.find(at);
        return it != bytes.end() ? it->second : original[at];
    };
    for (const size_t i : covered) {
        const uint8_t value = valueIn(edited, i);
        const bool changedHere = value != valueIn(asLoaded, i);
        const bool untouchedSoFar = editedDirectly && image.data[i] == original[i];
        if (value != image.data[i] && (changedHere || untouchedSoFar)) {
            image.data[i] = value;
            image.SetModified(true);
        }
    }
}

} // namespace

// --- Opening -------------------------------------------------------------------------------------------

const std::string& ImageDocument::FileName() const {
    static const std::string none;
    return IsOpen() ? data.Rom()->FileName() : none;
}

LoadResult ImageDocument::Open(const std::string& path) {
    runLock.Release();
    lockedForRun = false;
    std::string error;
    std::unique_ptr<TsnesROM> image = TsnesROM::Open(path, error, std::move(readMemory));
    if (!image) {
        return LoadResult{false, error, {}};
    }
    return OpenImage(std::move(image));
}

LoadResult ImageDocument::OpenLocked(const std::string& path, std::chrono::milliseconds patience) {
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

LoadResult ImageDocument::OpenImage(std::unique_ptr<TsnesROM> image) {
    if (!image) {
        return LoadResult{false, "no image to open", {}};
    }
    LoadResult result = LoadTables(std::move(image));
    if (!result.ok) {
        return result;
    }
    StartAfresh();
    ChangeSet opened;
    opened.imageReplaced = true;
    Tell(opened);
    return result;
}

void ImageDocument::StartAfresh() {
    layoutDrafts.clear();
    recordDrafts.clear();
    ownCopies.clear();
    pitsHurtDrafts.clear();
    spaceFile = {};
    freedUnrecorded = false;
    roomsEditedDirectly.clear();
    history.Clear();
    // The image's bytes are the file as opened until the first change of them, which copies them aside
    // first (KeepOpenedBytes): an Open that only looks copies nothing.
    imageIsAsOpened = true;
    onDisk.reset(); // the stamp of the bytes as opened, worked out when first compared
    writtenInPlace = false;
}

LoadResult ImageDocument::LoadTables(std::unique_ptr<TsnesROM> image) {
    LoadResult result = data.LoadImage(std::move(image), &readMemory);
    if (result.ok) {
        loadWarnings = result.warnings.size();
        openedRoomTables = RoomTableSpans(data);
    }
    return result;
}

const std::vector<uint8_t>& ImageDocument::OpenedBytes() const {
    static const std::vector<uint8_t> none;
    if (!IsOpen()) {
        return none;
    }
    return imageIsAsOpened ? data.Rom()->data : openedBytes;
}

void ImageDocument::KeepOpenedBytes() {
    if (imageIsAsOpened && IsOpen()) {
        // Into the memory the previous file's copy left, so that no fresh 2 MiB of pages is faulted in.
        openedBytes.assign(data.Rom()->data.begin(), data.Rom()->data.end());
        imageIsAsOpened = false;
    }
}

// --- Rooms as they show -----------------------------------------------------------------------------------

WorkLayout ImageDocument::LayoutOf(int32_t room) const {
    const auto draft = layoutDrafts.find(room);
    if (draft != layoutDrafts.end()) {
        return draft->second;
    }
    return IsOpen() && IsRoom(room) ? data.ExpandLayout(room) : WorkLayout{};
}

const WorkLayout* ImageDocument::LayoutDraft(int32_t room) const {
    const auto draft = layoutDrafts.find(room);
    return draft != layoutDrafts.end() ? &draft->second : nullptr;
}

const Troom& ImageDocument::RecordOf(int32_t room) const {
    static const Troom none;
    const auto draft = recordDrafts.find(room);
    if (draft != recordDrafts.end()) {
        return draft->second;
    }
    return IsOpen() && IsRoom(room) ? data.rooms[size_t(room)] : none;
}

int32_t ImageDocument::TileAt(int32_t room, const QuadrantRef& where) const {
    const auto draft = layoutDrafts.find(room);
    if (draft != layoutDrafts.end()) {
        return TileOf(draft->second, where);
    }
    return TileOf(LayoutOf(room), where);
}

std::vector<int32_t> ImageDocument::RoomsWithEdits() const {
    std::vector<int32_t> rooms;
    for (const auto& [room, layout] : layoutDrafts) {
        rooms.push_back(room);
    }
    for (const auto& [room, record] : recordDrafts) {
        rooms.push_back(room);
    }
    for (const auto& [room, on] : pitsHurtDrafts) {
        rooms.push_back(room);
    }
    std::sort(rooms.begin(), rooms.end());
    rooms.erase(std::unique(rooms.begin(), rooms.end()), rooms.end());
    return rooms;
}

bool ImageDocument::HasUnwrittenChanges() const {
    return IsOpen() && (data.Rom()->IsModified() || HasUnsavedEdits());
}

void ImageDocument::DropDraftIfSaved(int32_t room) {
    const auto layout = layoutDrafts.find(room);
    if (layout != layoutDrafts.end() && layout->second == data.ExpandLayout(room)) {
        layoutDrafts.erase(layout);
    }
    const auto record = recordDrafts.find(room);
    const bool ownsACopy = std::any_of(ownCopies.begin(), ownCopies.end(),
                                       [room](const auto& own) { return own.first == room; });
    if (record != recordDrafts.end() && !ownsACopy &&
        SameContents(record->second, data.rooms[size_t(room)])) {
        recordDrafts.erase(record);
        roomsEditedDirectly.erase(room);
    }
}

// --- Edits ------------------------------------------------------------------------------------------------

Applied ImageDocument::Apply(const DocumentEdit& edit) {
    if (!IsOpen()) {
        return Applied{"no ROM image is open", std::nullopt, {}};
    }
    const auto* layout = std::get_if<LayoutEdit>(&edit);
    const auto* content = std::get_if<RoomContentEdit>(&edit);
    const auto* own = std::get_if<OwnTableEdit>(&edit);
    const auto* pits = std::get_if<PitsHurtEdit>(&edit);
    Applied applied = layout != nullptr    ? ApplyLayout(*layout)
                      : content != nullptr ? ApplyContent(*content)
                      : own != nullptr     ? ApplyOwnTable(*own)
                      : pits != nullptr    ? ApplyPitsHurt(*pits)
                                           : ApplyImageBytes(std::get<ImageBytesEdit>(edit));
    if (!applied.changed.Empty()) {
        Tell(applied.changed);
    }
    return applied;
}

Applied ImageDocument::ApplyLayout(const LayoutEdit& edit) {
    if (!IsRoom(edit.room)) {
        return Applied{
            "room " + std::to_string(edit.room) + " is not a room number (0-142)", std::nullopt, {}};
    }
    auto draft = layoutDrafts.find(edit.room);
    const bool newDraft = draft == layoutDrafts.end();
    if (newDraft) {
        draft = layoutDrafts.emplace(edit.room, data.ExpandLayout(edit.room)).first;
    }
    WorkLayout& layout = draft->second;
    LayoutEdit undo{edit.room, {}};
    std::vector<QuadrantRef> stored;
    undo.quadrants.reserve(edit.quadrants.size()); // a replace across rooms brings thousands
    stored.reserve(edit.quadrants.size());
    for (const QuadrantEdit& quadrant : edit.quadrants) {
        if (!IsValid(quadrant.where)) {
            continue; // out-of-range references are ignored
        }
        int32_t& slot = TileSlot(layout, quadrant.where);
        if (slot != quadrant.tile) {
            undo.quadrants.push_back(QuadrantEdit{quadrant.where, slot});
            stored.push_back(quadrant.where);
            slot = quadrant.tile;
        }
    }
    if (undo.quadrants.empty()) {
        if (newDraft) {
            layoutDrafts.erase(draft);
        }
        return {};
    }
    std::reverse(undo.quadrants.begin(), undo.quadrants.end());
    // A draft this edit made differs from the stored layout where it changed a tile; an older one may have
    // come back to it, but only when every tile this edit stored is the stored layout's again (checked
    // first: a stroke stores a quadrant at a time, and comparing the whole layout each time would cost
    // more than drawing it). (The record draft is not touched by a layout edit.)
    const bool storedAgain = std::all_of(stored.begin(), stored.end(), [&](const QuadrantRef& where) {
        return TileSlot(layout, where) == data.StoredTile(edit.room, where);
    });
    if (!newDraft && storedAgain) {
        DropDraftIfSaved(edit.room);
    }
    ChangeSet changed;
    changed.Add(edit.room, kLayoutPart, stored);
    return Applied{{}, DocumentEdit{std::move(undo)}, std::move(changed)};
}

std::vector<int32_t> ImageDocument::RoomsSharingEdit(int32_t room, const ContentEdit& edit) const {
    const std::optional<SharedTable> table = TableOf(edit);
    if (!IsOpen() || !IsRoom(room) || !table) {
        return {};
    }
    if (OwnsCopy(room, *table)) {
        return {}; // its own copy from the next Save on
    }
    std::vector<int32_t> others = RoomsSharing(data, room, *table);
    std::erase_if(others, [this, &table](int32_t other) { return OwnsCopy(other, *table); });
    return others;
}

namespace {

const char* TableName(SharedTable table) {
    switch (table) {
    case SharedTable::Header:
        return "header";
    case SharedTable::Objects:
        return "object data";
    case SharedTable::Sprites:
        return "sprite data";
    }
    return "";
}

uint32_t PartsOfTable(SharedTable table) {
    switch (table) {
    case SharedTable::Header:
        return kHeaderPart;
    case SharedTable::Objects:
        return kObjectsPart | kDoorsPart;
    case SharedTable::Sprites:
        return kSpritesPart;
    }
    return 0;
}

} // namespace

bool ImageDocument::PitsHurtOf(int32_t room) const {
    if (!IsRoom(room)) {
        return false;
    }
    const auto draft = pitsHurtDrafts.find(room);
    return draft != pitsHurtDrafts.end() ? draft->second : data.pitsHurt[size_t(room)];
}

std::vector<uint16_t> ImageDocument::PitsHurtList() const {
    // C div 2 + 1 room numbers of 16 bits, C the length word (as the load reads it).
    const TsnesROM& rom = *data.Rom();
    const int32_t length = rom.ReadWord(offsets::kPitsHurtLength);
    const int32_t list = PitsHurtListOffset(rom);
    std::vector<uint16_t> rooms;
    for (int32_t n = length, i = 0; n >= 0; n -= 2, ++i) {
        rooms.push_back(uint16_t(rom.ReadWord(list + 2 * i)));
    }
    return rooms;
}

Applied ImageDocument::ApplyPitsHurt(const PitsHurtEdit& edit) {
    if (!IsRoom(edit.room)) {
        return Applied{
            "room " + std::to_string(edit.room) + " is not a room number (0-142)", std::nullopt, {}};
    }
    if (PitsHurtOf(edit.room) == edit.on) {
        return {}; // already so: nothing to undo
    }
    if (!edit.on) {
        // The game reads at least one number: the list cannot be emptied.
        bool another = false;
        for (int32_t room = 0; room < kRoomCount && !another; ++room) {
            another = room != edit.room && PitsHurtOf(room);
        }
        const bool otherNumbers = std::ranges::any_of(
            PitsHurtList(), [](uint16_t number) { return number >= uint16_t(kRoomCount); });
        if (!another && !otherNumbers) {
            return Applied{"room " + std::to_string(edit.room) +
                               " is the only room on the pits-hurt list, which cannot be empty",
                           std::nullopt,
                           {}};
        }
    }
    if (data.pitsHurt[size_t(edit.room)] == edit.on) {
        pitsHurtDrafts.erase(edit.room);
    } else {
        pitsHurtDrafts[edit.room] = edit.on;
    }
    ChangeSet changed;
    changed.Add(edit.room, kHeaderPart);
    return Applied{{}, DocumentEdit{PitsHurtEdit{edit.room, !edit.on}}, std::move(changed)};
}

Applied ImageDocument::ApplyOwnTable(const OwnTableEdit& edit) {
    if (!IsRoom(edit.room)) {
        return Applied{
            "room " + std::to_string(edit.room) + " is not a room number (0-142)", std::nullopt, {}};
    }
    const std::pair<int32_t, SharedTable> key{edit.room, edit.table};
    if (edit.own == OwnsCopy(edit.room, edit.table)) {
        return {}; // already so: nothing to undo
    }
    if (edit.own) {
        std::vector<int32_t> others = RoomsSharing(data, edit.room, edit.table);
        std::erase_if(others, [this, &edit](int32_t other) { return OwnsCopy(other, edit.table); });
        if (others.empty()) {
            return Applied{"room " + std::to_string(edit.room) + " shares its " + TableName(edit.table) +
                               " with no other room: it is its own already",
                           std::nullopt,
                           {}};
        }
        // The draft holds the room's copy, as the table holds it now.
        recordDrafts.emplace(edit.room, RecordOf(edit.room));
        roomsEditedDirectly.insert(edit.room);
        ownCopies.insert(key);
    } else {
        ownCopies.erase(key);
        DropDraftIfSaved(edit.room);
    }
    ChangeSet changed;
    changed.Add(edit.room, PartsOfTable(edit.table));
    return Applied{{}, DocumentEdit{OwnTableEdit{edit.room, edit.table, !edit.own}}, std::move(changed)};
}

Applied ImageDocument::ApplyContent(const RoomContentEdit& edit) {
    if (!IsRoom(edit.room)) {
        return Applied{
            "room " + std::to_string(edit.room) + " is not a room number (0-142)", std::nullopt, {}};
    }
    const Troom& record = RecordOf(edit.room);
    const ContentEdit undo = UndoOf(record, edit.edit);
    Troom edited = record;
    const EditResult made = korvu::ApplyContentEdit(edited, edit.edit, *data.Rom());
    if (!made.Ok()) {
        return Applied{made.refusal, std::nullopt, {}};
    }
    if (SameContents(edited, record)) {
        return {}; // already so: nothing to undo
    }
    const uint32_t parts = PartsOf(edit.edit);
    recordDrafts[edit.room] = std::move(edited);
    roomsEditedDirectly.insert(edit.room);
    DropDraftIfSaved(edit.room);
    ChangeSet changed;
    changed.Add(edit.room, parts);
    // A shared table changes for every room that points at it, as the saved image will show it.
    for (const int32_t other : RoomsSharingEdit(edit.room, edit.edit)) {
        Troom shared = RecordOf(other);
        if (korvu::ApplyContentEdit(shared, edit.edit, *data.Rom()).Ok() &&
            !SameContents(shared, RecordOf(other))) {
            recordDrafts[other] = std::move(shared);
            DropDraftIfSaved(other);
            changed.Add(other, parts);
        }
    }
    return Applied{{}, DocumentEdit{RoomContentEdit{edit.room, undo}}, std::move(changed)};
}

Applied ImageDocument::ApplyImageBytes(const ImageBytesEdit& edit) {
    if (!edit.bytes) {
        return Applied{"no image bytes", std::nullopt, {}};
    }
    const std::string path = data.Rom()->FileName();
    std::string error;
    std::unique_ptr<TsnesROM> image = TsnesROM::FromBytes(*edit.bytes, path, error);
    if (!image) {
        return Applied{error, std::nullopt, {}};
    }
    auto before = std::make_shared<const std::vector<uint8_t>>(data.Rom()->data);
    // The records the drafts were made on, as the image held them.
    std::map<int32_t, Troom> loadedBefore;
    for (const auto& [room, draft] : recordDrafts) {
        loadedBefore.emplace(room, data.rooms[size_t(room)]);
    }
    // The file on disk is unchanged: its content stamp and the bytes as opened stay those of the file.
    KeepOpenedBytes();
    const size_t warningsBefore = loadWarnings;
    LoadResult loaded = LoadTables(std::move(image));
    if (!loaded.ok) {
        return Applied{loaded.error, std::nullopt, {}};
    }
    // A pending content edit is written at the places its tables had when it was made: a new image that
    // moved them, or changed their length, cannot take it.
    for (const auto& [room, draft] : recordDrafts) {
        if (!SameTableShapes(loadedBefore.at(room), data.rooms[size_t(room)])) {
            std::string ignored;
            (void)LoadTables(TsnesROM::FromBytes(*before, path, ignored));
            loadWarnings = warningsBefore;
            data.Rom()->SetModified(ContentStamp::Of(data.Rom()->data) != OnDisk());
            return Applied{"it moves the tables of room " + std::to_string(room) +
                               ", which has unsaved changes of its contents: save or undo them first",
                           std::nullopt,
                           {}};
        }
    }
    data.Rom()->SetModified(ContentStamp::Of(data.Rom()->data) != OnDisk());
    for (const int32_t room : RoomsWithEdits()) {
        DropDraftIfSaved(room);
    }
    replacedWarnings = std::move(loaded.warnings);
    ChangeSet changed;
    changed.imageReplaced = true;
    return Applied{{}, DocumentEdit{ImageBytesEdit{std::move(before)}}, std::move(changed)};
}

PatchResult ImageDocument::ApplyPatch(std::span<const uint8_t> patch, const std::string& patchName) {
    if (!IsOpen()) {
        PatchResult result;
        result.load = LoadResult{false, "no ROM image is open", {}};
        return result;
    }
    return ApplyPatched(PatchImage(data.Rom()->data, data.Rom()->FileName(), patch, patchName), patchName);
}

PatchApplied ImageDocument::PatchImage(std::span<const uint8_t> romFile, const std::string& romName,
                                       std::span<const uint8_t> patch, const std::string& patchName,
                                       PatchWatch* watch) {
    PatchApplied patched = korvu::ApplyPatch(romFile, patch, romName, patchName, watch);
    if (!patched.ok)
        return patched;
    std::string error;
    if (!TsnesROM::FromBytes(patched.image, romName, error)) {
        PatchApplied refused;
        refused.error = "the image patched with " + patchName + " would not open: " + error;
        return refused;
    }
    return patched;
}

PatchResult ImageDocument::ApplyPatched(PatchApplied patched, const std::string& patchName) {
    PatchResult result;
    if (!IsOpen()) {
        result.load = LoadResult{false, "no ROM image is open", {}};
        return result;
    }
    if (!patched.ok) {
        result.load = LoadResult{false, patched.error, {}};
        return result;
    }
    auto bytes = std::make_shared<const std::vector<uint8_t>>(std::move(patched.image));
    ImageBytesEdit redo{bytes};
    Applied applied = Apply(redo);
    if (!applied.Ok()) {
        const bool movesDrafts = applied.refusal.rfind("it moves", 0) == 0;
        result.load = LoadResult{
            false, movesDrafts ? "cannot apply " + patchName + ": " + applied.refusal : applied.refusal, {}};
        return result;
    }
    result.load.ok = true;
    result.load.warnings = replacedWarnings;
    result.changed = applied.changed;
    if (applied.undo) {
        const std::string name = patchName.substr(patchName.find_last_of('/') + 1);
        result.step = HistoryStep{"Apply Patch " + name, -1, {std::move(redo)}, {std::move(*applied.undo)}};
    }
    return result;
}

// --- History ----------------------------------------------------------------------------------------------

void ImageDocument::Record(HistoryStep step) {
    if (!step.redo.empty()) {
        history.Push(std::move(step));
    }
}

ChangeSet ImageDocument::ApplyStep(const std::vector<DocumentEdit>& edits) {
    ChangeSet changed;
    for (const DocumentEdit& edit : edits) {
        // A step gives back states the document held before: it cannot be refused.
        changed.Merge(Apply(edit).changed);
    }
    return changed;
}

ChangeSet ImageDocument::Undo() {
    if (!history.CanUndo()) {
        return {};
    }
    history.StepBack();
    return ApplyStep(history.Steps()[history.Index()].undo);
}

ChangeSet ImageDocument::Redo() {
    if (!history.CanRedo()) {
        return {};
    }
    history.StepForward();
    return ApplyStep(history.Steps()[history.Index() - 1].redo);
}

int32_t ImageDocument::AddListener(std::function<void(const ChangeSet&)> listener) {
    listeners.emplace_back(nextListener, std::move(listener));
    return nextListener++;
}

void ImageDocument::RemoveListener(int32_t id) {
    std::erase_if(listeners, [id](const auto& listener) { return listener.first == id; });
}

void ImageDocument::Tell(const ChangeSet& changed) {
    // A copy: a listener may add or remove listeners.
    const auto told = listeners;
    for (const auto& [id, listener] : told) {
        listener(changed);
    }
}

// --- The file ---------------------------------------------------------------------------------------------

const ContentStamp& ImageDocument::OnDisk() const {
    if (!onDisk) {
        onDisk = ContentStamp::Of(OpenedBytes());
    }
    return *onDisk;
}

std::optional<ContentStamp> ImageDocument::ChangeOnDisk() const {
    if (!IsOpen()) {
        return std::nullopt;
    }
    // A file that is gone loses nothing when Save writes it anew.
    const ContentStamp now = ContentStamp::OfFile(data.Rom()->FileName());
    return !now.exists || now == OnDisk() ? std::nullopt : std::optional<ContentStamp>(now);
}

// --- Space ------------------------------------------------------------------------------------------------

ImageSpace ImageDocument::MapSpace(const std::vector<ByteSpan>& alsoFree) const {
    if (!IsOpen()) {
        return {};
    }
    SpaceDeclarations declarations = spaceFile.Declarations();
    declarations.formerRoomTables.insert(declarations.formerRoomTables.end(), openedRoomTables.begin(),
                                         openedRoomTables.end());
    declarations.declared.insert(declarations.declared.end(), alsoFree.begin(), alsoFree.end());
    return MapImageSpace(data, declarations);
}

std::string ImageDocument::SpaceShortage(const std::vector<ByteSpan>& alsoFree) const {
    if (!IsOpen()) {
        return {};
    }
    const std::vector<TableToPlace> tables = TablesToPlace();
    return tables.empty() ? std::string() : PlanTableLayout(MapSpace(alsoFree), tables).shortage;
}

std::vector<TableToPlace> ImageDocument::TablesToPlace() const {
    std::vector<TableToPlace> tables;
    const TsnesROM& rom = *data.Rom();
    // The rooms whose table of a kind lies at `at`, as loaded: every one of them follows the table.
    // (Not those taking their own copy of it: theirs is placed below.)
    const auto roomsAt = [this](int32_t RoomTablePlaces::*place, SharedTable table, int32_t at) {
        std::vector<int32_t> rooms;
        for (int32_t r = 0; r < kRoomCount; ++r) {
            if (data.rooms[size_t(r)].places.*place == at && !OwnsCopy(r, table)) {
                rooms.push_back(r);
            }
        }
        return rooms;
    };
    std::set<std::pair<MovableTable, int32_t>> seen; // each table once, by kind and place
    for (const auto& [room, draft] : recordDrafts) {
        const Troom& loaded = data.rooms[size_t(room)];
        const int32_t objects = loaded.places.objectData;
        if (!OwnsCopy(room, SharedTable::Objects) &&
            (draft.ObjectEntryCounts() != loaded.ObjectEntryCounts() ||
             draft.doors.size() != loaded.doors.size()) &&
            seen.insert({MovableTable::Objects, objects}).second) {
            const int32_t size = ObjectDataBytes(loaded.ObjectEntryCounts(), loaded.doors.size());
            tables.push_back({MovableTable::Objects,
                              {objects, objects + size},
                              ObjectTableBytes(draft, rom),
                              roomsAt(&RoomTablePlaces::objectData, SharedTable::Objects, objects)});
        }
        const int32_t sprites = loaded.places.spriteData;
        if (!OwnsCopy(room, SharedTable::Sprites) && draft.sprites.size() != loaded.sprites.size() &&
            seen.insert({MovableTable::Sprites, sprites}).second) {
            const int32_t size = SpriteDataBytes(loaded.sprites.size());
            tables.push_back({MovableTable::Sprites,
                              {sprites, sprites + size},
                              SpriteTableBytes(draft, rom),
                              roomsAt(&RoomTablePlaces::spriteData, SharedTable::Sprites, sprites)});
        }
    }
    // The pits-hurt list: the image's numbers in their order, those taken off left out, those put on added.
    if (!pitsHurtDrafts.empty()) {
        const std::vector<uint16_t> old = PitsHurtList();
        std::vector<uint8_t> bytes;
        const auto append = [&bytes](uint16_t number) {
            bytes.push_back(uint8_t(number & 0xFF));
            bytes.push_back(uint8_t(number >> 8));
        };
        for (const uint16_t number : old) {
            const auto draft = pitsHurtDrafts.find(number);
            if (draft == pitsHurtDrafts.end() || draft->second) {
                append(number);
            }
        }
        for (const auto& [room, on] : pitsHurtDrafts) {
            if (on) {
                append(uint16_t(room));
            }
        }
        const int32_t start = PitsHurtListOffset(rom);
        tables.push_back(
            {MovableTable::PitsHurt, {start, start + 2 * int32_t(old.size())}, std::move(bytes), {}});
    }
    // "Only this room": each copy is a new table, in new space; the shared one stays for the others.
    for (const auto& [room, table] : ownCopies) {
        const Troom& draft = recordDrafts.at(room);
        switch (table) {
        case SharedTable::Header: {
            const StoredHeader header = EncodeHeader(draft.header);
            tables.push_back({MovableTable::Header, {}, {header.begin(), header.end()}, {room}});
            break;
        }
        case SharedTable::Objects:
            tables.push_back({MovableTable::Objects, {}, ObjectTableBytes(draft, rom), {room}});
            break;
        case SharedTable::Sprites:
            tables.push_back({MovableTable::Sprites, {}, SpriteTableBytes(draft, rom), {room}});
            break;
        }
    }
    return tables;
}

std::string ImageDocument::LayOutTables(const std::vector<ByteSpan>& alsoFree, bool write) {
    if (!IsOpen()) {
        return {};
    }
    const std::vector<TableToPlace> tables = TablesToPlace();
    if (tables.empty()) {
        return {};
    }
    const TableLayoutPlan plan = PlanTableLayout(MapSpace(alsoFree), tables);
    if (!plan.Ok() || !write) {
        return plan.shortage;
    }
    TsnesROM& rom = *data.Rom();
    for (size_t i = 0; i < tables.size(); ++i) {
        const TableToPlace& table = tables[i];
        const int32_t start = plan.placed[i].start;
        for (size_t k = 0; k < table.bytes.size(); ++k) {
            rom.WriteByte(start + int32_t(k), table.bytes[k]);
        }
        // Every room that pointed at the table points at its new place; the drafts' entries go there.
        const LoRomAddress address = PcToLoRom(start);
        if (table.kind == MovableTable::PitsHurt) {
            // One pointer names the pits-hurt list, and its length word C makes the game read C / 2 + 1.
            const int32_t length = int32_t(table.bytes.size()) - 2;
            rom.WriteByte(offsets::kPitsHurtLength, uint8_t(length & 0xFF));
            rom.WriteByte(offsets::kPitsHurtLength + 1, uint8_t(length >> 8));
            rom.WriteByte(offsets::kPitsHurtPointer, address.low);
            rom.WriteByte(offsets::kPitsHurtPointer + 1, address.high);
            rom.WriteByte(offsets::kPitsHurtPointer + 2, address.bank);
        }
        for (const int32_t room : table.rooms) {
            auto draft = recordDrafts.find(room);
            if (table.kind == MovableTable::Objects) {
                const int32_t entry = offsets::kObjectPointerTable + 3 * room;
                rom.WriteByte(entry, address.low);
                rom.WriteByte(entry + 1, address.high);
                rom.WriteByte(entry + 2, address.bank);
                if (draft != recordDrafts.end()) {
                    draft->second.places.objectData = start;
                }
            } else if (table.kind == MovableTable::Header) {
                // The header pointers are 16-bit entries of a table found through a LoROM address.
                const int32_t pointers = LoRomToPc(rom.ReadByte(offsets::kHeaderPointerAddr),
                                                   rom.ReadByte(offsets::kHeaderPointerAddr + 1),
                                                   rom.ReadByte(offsets::kHeaderPointerAddr + 2));
                const int32_t entry = pointers + 2 * room;
                rom.WriteByte(entry, address.low);
                rom.WriteByte(entry + 1, address.high);
                if (draft != recordDrafts.end()) {
                    draft->second.places.header = start;
                }
            } else {
                const int32_t entry = offsets::kSpritePointerTable + 2 * room;
                rom.WriteByte(entry, address.low);
                rom.WriteByte(entry + 1, address.high);
                if (draft != recordDrafts.end()) {
                    draft->second.places.spriteData = start;
                }
            }
        }
    }
    if (!plan.freed.empty()) {
        spaceFile.freed.insert(spaceFile.freed.end(), plan.freed.begin(), plan.freed.end());
        freedUnrecorded = true;
    }
    return {};
}

void ImageDocument::RecordFreedSpace(const std::string& path, SaveResult& result) {
    if (!freedUnrecorded) {
        return;
    }
    std::string error;
    if (WriteSpaceFile(path, spaceFile, error)) {
        freedUnrecorded = false;
    } else {
        result.spaceFileError = error;
    }
}

std::vector<RoomOutOfSpaceCell> ImageDocument::StoreDrafts(const SaveOptions& options) {
    // Every room edited is saved as a Save of that room alone saved it: its layout packed too.
    std::set<int32_t> packed(roomsEditedDirectly.begin(), roomsEditedDirectly.end());
    // What the rooms hold first, each edited record at its tables: an unedited record is not written, as
    // its bytes may overlap another room's edited table.
    if (!recordDrafts.empty()) {
        KeepOpenedBytes();
        // The tables whose lists changed length first, each at its place with every pointer at it (Save
        // checked there is room); the drafts' entries are then written there.
        (void)LayOutTables(options.freeSpace, true);
        const std::vector<uint8_t> original = data.Rom()->data;
        for (const auto& [room, record] : recordDrafts) {
            WriteRecord(data.rooms[size_t(room)], record, roomsEditedDirectly.count(room) != 0, original,
                        *data.Rom());
        }
        // Every room reads the bytes just written: those that share a table with an edited room, and
        // those whose tables merely overlap one of its tables.
        data.RereadRoomTables();
        recordDrafts.clear();
        roomsEditedDirectly.clear();
        ownCopies.clear();
        data.LoadPitsHurt();
        pitsHurtDrafts.clear();
    } else if (!pitsHurtDrafts.empty()) {
        KeepOpenedBytes();
        (void)LayOutTables(options.freeSpace, true);
        data.LoadPitsHurt();
        pitsHurtDrafts.clear();
    }
    std::vector<RoomOutOfSpaceCell> outOfSpace;
    if (!options.packWorkLayout) {
        return outOfSpace;
    }
    // Then the layouts, one room after another in room order, each packed as saving it alone would.
    for (const auto& [room, layout] : layoutDrafts) {
        packed.insert(room);
    }
    for (const int32_t room : options.packAlso) {
        if (IsRoom(room)) {
            packed.insert(room);
        }
    }
    if (!packed.empty()) {
        KeepOpenedBytes();
    }
    const std::vector<int32_t> rooms(packed.begin(), packed.end());
    const std::vector<std::vector<OutOfSpaceCell>> cells =
        data.PackWorkLayouts(rooms, [this](int32_t room) { return LayoutOf(room); });
    for (size_t n = 0; n < rooms.size(); ++n) {
        for (const OutOfSpaceCell& cell : cells[n]) {
            outOfSpace.push_back(RoomOutOfSpaceCell{rooms[n], cell});
        }
    }
    // A room whose cells found no definition keeps its draft: those cells are still to be saved.
    for (auto it = layoutDrafts.begin(); it != layoutDrafts.end();) {
        it = it->second == data.ExpandLayout(it->first) ? layoutDrafts.erase(it) : std::next(it);
    }
    return outOfSpace;
}

void ImageDocument::TellSaved(bool draftsStored) {
    ChangeSet saved;
    saved.saved = true;
    // The stored layouts were renumbered and the records reread: the rooms show the same, but views that
    // keep what they drew from compare it anew.
    saved.imageReplaced = draftsStored;
    Tell(saved);
}

SaveResult ImageDocument::Save(const SaveOptions& options) {
    return Save(options, RealFileOps());
}

std::string ImageDocument::SaveRefusal(const SaveOptions& options) {
    if (!IsOpen()) {
        return "no ROM image is open";
    }
    return LayOutTables(options.freeSpace, false);
}

SaveResult ImageDocument::Save(const SaveOptions& options, const FileOps& ops) {
    SaveResult result;
    if (result.error = SaveRefusal(options); !result.error.empty()) {
        return result;
    }
    TsnesROM& image = *data.Rom();
    const InPlaceWrite write(image.FileName(), OnDisk(), lockedForRun ? &runLock : nullptr);
    if (!write.Ready()) {
        result.error = write.error();
        return result;
    }
    if (options.keepBackups && !writtenInPlace && !write.KeepBackups(OpenedBytes(), &result.error)) {
        result.backupFailed = true;
        return result;
    }
    const bool hadDrafts = HasUnsavedEdits();
    std::vector<RoomOutOfSpaceCell> outOfSpace = StoreDrafts(options);
    result.written = write.Write(image.data, &result.error, ops);
    // The cells that found no definition are reported only for a save that happened.
    if (result.written) {
        result.outOfSpace = std::move(outOfSpace);
        image.SetModified(false);
        onDisk = ContentStamp::Of(image.data);
        writtenInPlace = true;
        RecordFreedSpace(image.FileName(), result);
    }
    TellSaved(hadDrafts);
    return result;
}

SaveResult ImageDocument::SaveCopy(const std::string& path, const SaveOptions& options, const FileOps& ops) {
    SaveResult result;
    if (result.error = SaveRefusal(options); !result.error.empty()) {
        return result;
    }
    const bool hadDrafts = HasUnsavedEdits();
    std::vector<RoomOutOfSpaceCell> outOfSpace = StoreDrafts(options);
    result.written = data.Rom()->SaveToFile(path, &result.error, ops);
    if (result.written && freedUnrecorded) {
        // The copy's own record beside it; the document's file keeps its record as it is.
        std::string error;
        if (!WriteSpaceFile(path, spaceFile, error)) {
            result.spaceFileError = error;
        }
    }
    // The cells that kept their old definition are news about a save that happened; when nothing was
    // written the save's failure is the one thing to report.
    if (result.written) {
        result.outOfSpace = std::move(outOfSpace);
    }
    if (result.written && WriteTargetOf(path) == WriteTargetOf(data.Rom()->FileName())) {
        onDisk = ContentStamp::Of(data.Rom()->data); // written over its own file: what is there now
    }
    TellSaved(hadDrafts);
    return result;
}

SaveResult ImageDocument::SaveAs(const std::string& path, const SaveOptions& options, const FileOps& ops) {
    if (IsOpen() && WriteTargetOf(path) == WriteTargetOf(data.Rom()->FileName())) {
        return Save(options, ops);
    }
    SaveResult result;
    if (result.error = SaveRefusal(options); !result.error.empty()) {
        return result;
    }
    // The new file is written as the document's own from now on: under its lock, replacing what is
    // there now (the user chose it), with that file's backups first as for a first save.
    const InPlaceWrite write(path, ContentStamp::OfFile(path));
    if (!write.Ready()) {
        result.error = write.error();
        return result;
    }
    if (options.keepBackups && ContentStamp::OfFile(path).exists) {
        std::vector<uint8_t> existing;
        int64_t size = 0;
        std::string error;
        if (!ReadImageFile(path, existing, size, error)) {
            result.error = path + ": " + error;
            return result;
        }
        if (!write.KeepBackups(existing, &result.error)) {
            result.backupFailed = true;
            return result;
        }
    }
    const bool hadDrafts = HasUnsavedEdits();
    std::vector<RoomOutOfSpaceCell> outOfSpace = StoreDrafts(options);
    TsnesROM& image = *data.Rom();
    result.written = write.Write(image.data, &result.error, ops);
    if (result.written) {
        result.outOfSpace = std::move(outOfSpace);
        runLock.Release();
        lockedForRun = false;
        image.SetFileName(path);
        image.SetModified(false);
        KeepOpenedBytes();
        onDisk = ContentStamp::Of(image.data);
        writtenInPlace = true;
        RecordFreedSpace(path, result);
    }
    TellSaved(hadDrafts);
    return result;
}

} // namespace korvu
