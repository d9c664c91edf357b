#pragma once
// The image document: the open image, its game data, a draft of every room edited since the last Save
// (its work layout, its record: header, message, object, door and sprite lists) and the undo history. A
// room without a draft reads from the image. Every change goes through Apply, the one path shared by the
// editor, korvu-cli and undo; it returns the edit that undoes it and what changed, and tells every
// listener, so views redraw what changed instead of refreshing by hand. Save writes every draft in one
// crash-safe write. Which room is on show, and how it is viewed, is a view's (session/DocumentView.h).
#include "gamedata/GameData.h"
#include "gamedata/TableLayout.h"
#include "rom/FileLock.h"
#include "rom/InPlaceWrite.h"
#include "rom/Patch.h"
#include "session/DocumentEdit.h"
#include "session/History.h"
#include "session/SpaceFile.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace korvu {

// A cell that kept its old 32x32 definition at Save because the table had no free one.
struct RoomOutOfSpaceCell {
    int32_t room = 0;
    OutOfSpaceCell cell;
};

struct SaveResult {
    bool written = false;                       // the file was written
    std::string error;                          // why not, naming the file, when !written
    std::vector<RoomOutOfSpaceCell> outOfSpace; // cells that kept their old definition (only when written)
    bool backupFailed = false; // a backup could not be written, so nothing was packed or saved
    // The image was written, but the record of the space its Save left free (NAME.korvu.json) was not:
    // why, naming that file.
    std::string spaceFileError;
};

// How Save writes back into the file.
struct SaveOptions {
    // Before this document's first write into its file: NAME.bak (when there is none yet) and
    // NAME.prev.bak, as rom/InPlaceWrite.h describes.
    bool keepBackups = false;
    // Store the drafts' work layouts into the image first (a Save); false writes the image's bytes and the
    // content drafts only (a patched image, whose definitions the packer must not renumber).
    bool packWorkLayout = true;
    // Rooms whose layout is packed again even without a pending layout edit, as the room a Save names:
    // korvu-cli edit packs every room it names (packing an unchanged layout of an image that loads whole
    // writes the same bytes; of one that does not, it writes the table as loaded).
    std::vector<int32_t> packAlso{};
    // Regions counted as free for this Save only, besides the document's (korvu-cli's --free-space).
    std::vector<ByteSpan> freeSpace{};
};

// What ApplyPatch did: the load of the patched image (its error, or its warnings), what changed, and the
// step of the history that undoes and redoes it ("Apply Patch NAME"), for the caller to record.
struct PatchResult {
    LoadResult load;
    ChangeSet changed;
    std::optional<HistoryStep> step;
};

class ImageDocument {
public:
    ImageDocument() = default;
    ImageDocument(const ImageDocument&) = delete;
    ImageDocument& operator=(const ImageDocument&) = delete;

    bool IsOpen() const { return data.IsLoaded() && data.Rom() != nullptr; }
    const GameData& Data() const { return data; }
    // The open image, or null.
    const TsnesROM* Image() const { return data.Rom(); }
    // The file the document reads from and saves into.
    const std::string& FileName() const;

    // File > Open: the load sequence; on success the drafts and the history start empty. On failure
    // nothing changes.
    LoadResult Open(const std::string& path);
    LoadResult OpenImage(std::unique_ptr<TsnesROM> image);
    // Open for one read, change and write back (korvu-cli): takes the file's lock (rom/FileLock.h) before
    // reading it and holds it until the document ends, so that no other KORVU writer changes the file
    // between this read and Save. When another writer holds the lock for longer than `patience`:
    // "PATH is being changed by another program", and nothing is opened.
    LoadResult OpenLocked(const std::string& path, std::chrono::milliseconds patience = kLockPatience);
    // The memory the image before the open one left for the next Open to read into (see OpenImage).
    std::vector<uint8_t> TakeSpareImageMemory() { return std::move(readMemory); }
    size_t LoadWarningCount() const { return loadWarnings; }
    // The file as this document opened it (kept until the next Open): the backup's content and the
    // "before" of Create Patch. Apply Patch and Save do not change it.
    const std::vector<uint8_t>& OpenedBytes() const;

    // A room as it shows now: its draft, or what the image holds. `room` 0-142.
    WorkLayout LayoutOf(int32_t room) const;
    // The room's layout draft, or null when its layout is the image's (ExpandLayout gives it).
    const WorkLayout* LayoutDraft(int32_t room) const;
    const Troom& RecordOf(int32_t room) const;
    int32_t TileAt(int32_t room, const QuadrantRef& where) const;
    // Rooms whose draft differs from the image: what Save would write. In room order.
    std::vector<int32_t> RoomsWithEdits() const;
    bool HasUnsavedEdits() const { return !RoomsWithEdits().empty(); }
    // Unsaved edits, or bytes of the image not yet written to its file (a patch applied, a Save that
    // failed): opening another file or quitting would lose them.
    bool HasUnwrittenChanges() const;

    // The one path of every change: makes `edit` and returns what undoes it and what changed (refused with
    // a reason and no change when it cannot be made). Listeners hear of every change made.
    Applied Apply(const DocumentEdit& edit);
    // Whether `room` takes its own copy of `table` at the next Save ("Only this room": an OwnTableEdit).
    bool OwnsCopy(int32_t room, SharedTable table) const { return ownCopies.count({room, table}) != 0; }
    // Whether `room` is on the pits-hurt list as the document holds it (a pending PitsHurtEdit, or the
    // image).
    bool PitsHurtOf(int32_t room) const;
    // The other rooms that share the table `edit` changes with `room` (the edit changes it for them too).
    std::vector<int32_t> RoomsSharingEdit(int32_t room, const ContentEdit& edit) const;
    // Applies an IPS or BPS patch to the image (behind its copier header, which stays) as one edit that can
    // be undone; every table is loaded from the result and the drafts stay. On failure (a bad patch, a result
    // that would not open, or a result that moves the tables of a room with pending content edits) nothing
    // changes and `load.error` says why, naming the patch.
    PatchResult ApplyPatch(std::span<const uint8_t> patch, const std::string& patchName);
    // ApplyPatch in two halves, for a caller that applies a long patch on a worker thread: PatchImage
    // patches `romFile` (a copy of Image()'s bytes, `romName` its file name) and checks that the result
    // opens, touching no document, so it may run on any thread (`watch` as rom/Patch.h's); ApplyPatched
    // then makes the result the document's image as ApplyPatch does, on the document's thread.
    static PatchApplied PatchImage(std::span<const uint8_t> romFile, const std::string& romName,
                                   std::span<const uint8_t> patch, const std::string& patchName,
                                   PatchWatch* watch = nullptr);
    PatchResult ApplyPatched(PatchApplied patched, const std::string& patchName);

    // The free space the user declared and the space earlier Saves left free, as NAME.korvu.json beside
    // the file holds them: what Save lays out the tables whose lists changed length in. Open starts with
    // none; the editor and korvu-cli give what the file beside the image holds.
    void SetSpaceFile(SpaceFile file) { spaceFile = std::move(file); }
    const SpaceFile& Space() const { return spaceFile; }
    // The map of the image's space as Save would lay tables out in it now: with the declared space, and
    // the room tables' bytes no pointer names since the image was opened (or its bytes replaced).
    ImageSpace MapSpace(const std::vector<ByteSpan>& alsoFree = {}) const;
    // What Save would say for lack of space now ("Not saved: ..."), or "" when every list whose length
    // changed finds a place.
    std::string SpaceShortage(const std::vector<ByteSpan>& alsoFree = {}) const;

    // The history. Record keeps a step already applied (the callers that make a step know where it ends:
    // a stroke at the release); Undo and Redo apply one step's edits and return what changed (empty when
    // there is nothing to undo or redo).
    void Record(HistoryStep step);
    ChangeSet Undo();
    ChangeSet Redo();
    const History& Steps() const { return history; }

    // Told of every change made through Apply, Undo and Redo, and of Open (an empty ChangeSet with
    // imageReplaced). Returns an id for RemoveListener.
    int32_t AddListener(std::function<void(const ChangeSet&)> listener);
    void RemoveListener(int32_t id);

    // The file as it is on disk now, when it is no longer what this document opened or last wrote into it
    // (another program changed or replaced it); nothing while it is, or when the file is gone.
    std::optional<ContentStamp> ChangeOnDisk() const;
    // The user chose to write over that change: `seen` becomes what Save may replace.
    void AcceptFileOnDisk(const ContentStamp& seen) { onDisk = seen; }

    // File > Save: stores every room's content edits at their tables, then packs the work layout of every
    // room edited (and of options.packAlso), in room order, and writes the image back into its file
    // (rom/InPlaceWrite.h): under the file's lock, and only while the file is still what this document
    // opened or last wrote; else "PATH is being changed by another program", and nothing is packed or
    // written. The drafts are then folded into the image; the history stays.
    SaveResult Save(const SaveOptions& options = {});
    SaveResult Save(const SaveOptions& options, const FileOps& ops);
    // Stores the drafts and writes the image to `path` as a whole new content (korvu-cli's -o): no lock,
    // comparison or backup; the document keeps its file.
    SaveResult SaveCopy(const std::string& path, const SaveOptions& options = {},
                        const FileOps& ops = RealFileOps());
    // File > Save As: the same, then `path` is the document's file (its first Save keeps backups again).
    SaveResult SaveAs(const std::string& path, const SaveOptions& options = {},
                      const FileOps& ops = RealFileOps());

private:
    LoadResult LoadTables(std::unique_ptr<TsnesROM> image);
    // The document now reads a new image: drafts, history and what it knows of its file start afresh.
    void StartAfresh();
    const ContentStamp& OnDisk() const;
    void KeepOpenedBytes();
    Applied ApplyLayout(const LayoutEdit& edit);
    Applied ApplyContent(const RoomContentEdit& edit);
    Applied ApplyImageBytes(const ImageBytesEdit& edit);
    Applied ApplyOwnTable(const OwnTableEdit& edit);
    Applied ApplyPitsHurt(const PitsHurtEdit& edit);
    // The pits-hurt list's room numbers as the image holds them, in order.
    std::vector<uint16_t> PitsHurtList() const;
    ChangeSet ApplyStep(const std::vector<DocumentEdit>& edits);
    void Tell(const ChangeSet& changed);
    // Writes every content draft into the image and packs every layout draft (what Save writes), then
    // drops the drafts that are now in the image. Returns the cells that found no definition.
    std::vector<RoomOutOfSpaceCell> StoreDrafts(const SaveOptions& options);
    // The tables of the drafts whose lists changed length, as Save must place them.
    std::vector<TableToPlace> TablesToPlace() const;
    // Places those tables (written with every owner room's pointer), or says why there is no room and
    // writes nothing.
    std::string LayOutTables(const std::vector<ByteSpan>& alsoFree, bool write);
    // Why a Save cannot start: no image is open, or the lists that changed length find no room ("" when
    // it can).
    std::string SaveRefusal(const SaveOptions& options);
    // After a write of the image: the space its Save left free recorded beside `path`.
    void RecordFreedSpace(const std::string& path, SaveResult& result);
    // A room's draft dropped when it holds nothing the image does not.
    void DropDraftIfSaved(int32_t room);
    // Tells the listeners that a Save ran (whether or not it wrote): the title's mark may change.
    void TellSaved(bool draftsStored);

    GameData data;
    std::map<int32_t, WorkLayout> layoutDrafts; // rooms whose layout was edited since the last Save
    std::map<int32_t, Troom> recordDrafts;      // rooms whose contents were edited since the last Save
    std::set<int32_t> roomsEditedDirectly; // ... by an edit naming them (the rest through a shared table)
    std::set<std::pair<int32_t, SharedTable>> ownCopies; // rooms taking their own copy of a table at Save
    std::map<int32_t, bool> pitsHurtDrafts; // rooms put on or taken off the pits-hurt list since the Save
    History history;
    std::vector<std::pair<int32_t, std::function<void(const ChangeSet&)>>> listeners;
    int32_t nextListener = 1;

    // What the document knows of its file.
    FileLock runLock;
    bool lockedForRun = false;
    mutable std::optional<ContentStamp> onDisk;
    std::vector<uint8_t> openedBytes;
    bool imageIsAsOpened = false;
    std::vector<uint8_t> readMemory;
    bool writtenInPlace = false;
    size_t loadWarnings = 0;
    std::vector<std::string> replacedWarnings; // the load warnings of the last ImageBytesEdit
    SpaceFile spaceFile;                       // declared and recorded free space (NAME.korvu.json)
    std::vector<ByteSpan> openedRoomTables;    // the room tables' bytes as the image was loaded
    bool freedUnrecorded = false;              // a Save left space free that the file beside does not hold
};

} // namespace korvu
