#pragma once
// The editing session: the one owner of the open image's game data, the room on show (its number,
// graphics and work layout), the view options and the picker's choice. The editor window, korvu-cli and
// the export all go through it: open, show a room, step, paint, stamp, fill, pick, copy a room, save; and
// they read what they draw through its const views. Every change of the work layout goes through
// ApplyEdits, the one path shared by painting, stamps, fill, Copy Room and undo; every change of what the
// room holds (header, message, objects, doors, sprites) goes through ApplyContentEdit. Both stay pending
// in the room on show until Save writes them together.
#include "gamedata/GameData.h"
#include "rom/FileLock.h"
#include "rom/InPlaceWrite.h"
#include "session/ContentEdit.h"
#include "session/RoomGeometry.h"
#include "session/RoomOnShow.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace korvu {

// A tile stored into one quadrant.
struct QuadrantEdit {
    QuadrantRef where;
    int32_t tile = 0;
    bool operator==(const QuadrantEdit&) const = default;
};

// What the header panel shows for the room on show, as text.
struct HeaderTexts {
    std::string tag1, tag2;
    std::string room, layout, palette, blockset, telepathicMessage;
    std::array<std::string, 5> tail; // header bytes 9-13
    bool pitsHurt = false;
};

// What ApplyContentEdit did: refused (why, and nothing changed), or made; `undo` is the edit that gives
// the old contents back, none when the room already held the new value.
struct ContentEditResult {
    std::string refusal;
    std::optional<ContentEdit> undo;
    bool Ok() const { return refusal.empty(); }
};

struct SaveResult {
    bool written = false;                   // the file was written
    std::string error;                      // why not, naming the file, when !written
    std::vector<OutOfSpaceCell> outOfSpace; // cells that kept their old definition (only when written)
    bool backupFailed = false;              // a backup could not be written, so nothing was packed or saved
};

// How Save writes back into the file.
struct SaveOptions {
    // Before this session's first write: NAME.bak (when there is none yet) and NAME.prev.bak, as
    // rom/InPlaceWrite.h describes.
    bool keepBackups = false;
    // Store the work layout into the image first (a Save); false writes the image's bytes as they are
    // (a patched image, whose bytes the packer must not renumber).
    bool packWorkLayout = true;
};

class RoomSession {
public:
    RoomSession() = default;
    RoomSession(const RoomSession&) = delete;
    RoomSession& operator=(const RoomSession&) = delete;

    bool IsOpen() const { return data.IsLoaded() && data.Rom() != nullptr; }

    // What drawing and the panels read.
    const GameData& Data() const { return data; }
    const RoomOnShow& Room() const { return room; }
    int32_t RoomNumber() const { return room.number; }
    const ViewOptions& View() const { return view; }
    const PickerChoice& Picker() const { return picker; }
    // The open image, or null.
    const TsnesROM* Image() const { return data.Rom(); }

    // File > Open: the load sequence; on success resets the grid to none, the edit layer to BG1, every
    // show flag on and the selected tile to 0, and shows the room on show again. On failure nothing
    // changes.
    LoadResult Open(const std::string& path);
    LoadResult OpenImage(std::unique_ptr<TsnesROM> image);
    // The memory the image before the open one left for the next Open to read into, for a caller that
    // builds the next image in memory itself and hands it to OpenImage (the patched-demo fuzz target opens
    // one 2 MiB image per input); the next Open then reads into fresh memory.
    std::vector<uint8_t> TakeSpareImageMemory() { return std::move(readMemory); }
    // Applies an IPS or BPS patch to the image in memory (behind its copier header, which stays), then
    // loads every table from the result as Open does and shows the room on show again. The image keeps
    // its file name and counts as changed until saved. Unsaved edits of the work layout are dropped (the
    // caller asks first). On failure (a bad patch, or a result that would not open) nothing changes and
    // `error` says why, naming the patch.
    LoadResult ApplyPatch(std::span<const uint8_t> patch, const std::string& patchName);
    // Open for one read, change and write back (korvu-cli): takes the file's lock (rom/FileLock.h) before
    // reading it and holds it until the session ends, so that no other KORVU writer changes the file
    // between this read and Save; a second writer waits its turn and then works on this one's result.
    // When another writer holds the lock for longer than `patience`: "PATH is being changed by another
    // program", and nothing is opened.
    LoadResult OpenLocked(const std::string& path, std::chrono::milliseconds patience = kLockPatience);
    // How many warnings the load of the open image gave.
    size_t LoadWarningCount() const { return loadWarnings; }
    // The file as this session opened it (kept until the next Open): the backup's content and the
    // "before" of Create Patch. Apply Patch and Save do not change it.
    const std::vector<uint8_t>& OpenedBytes() const;

    // Shows `number` wrapped into 0-142: graphics composed, the work layout refilled from its stored
    // layout (unsaved edits are dropped; the caller asks first).
    void ShowRoom(int32_t number);
    // The room `delta` away (the step buttons: -16, +16, -1, +1), wrapped into 0-142.
    void StepRoom(int32_t delta);
    // A new entrance blockset (clamped to 0-31): graphics recomposed (with the pending palette and
    // blockset), edits kept.
    void SetEntranceBlockset(int32_t entranceBlockset);
    int32_t EntranceBlockset() const { return entranceBlockset; }
    HeaderTexts Header() const;

    // View options and the picker.
    void SetShowFlags(uint32_t flags) { view.showFlags = flags; }
    void SetShown(uint32_t flag, bool shown);
    void SetGridMode(GridMode mode) { view.grid = mode; }
    // 1 BG1 or 2 BG2; other values are ignored.
    void SetEditLayer(int32_t layer);
    // The tile painting stores; not compared with the table's size (a larger one paints that number).
    void SelectTile(int32_t tile) { picker.selectedTile = tile; }
    // The picker page on show (korvu-cli's --page; the window turns pages with NextPage, PreviousPage).
    void SetPickerPage(int32_t page) { picker.page = page; }

    // The one path every edit takes: stores each tile and returns what undoes it (the old values of
    // the quadrants that changed, in reverse order). Out-of-range references are ignored.
    std::vector<QuadrantEdit> ApplyEdits(std::span<const QuadrantEdit> edits);
    int32_t TileAt(const QuadrantRef& where) const;

    // The one path of every change of what the room on show holds: makes `edit` on its record, pending
    // until Save as the work layout is; a new palette or blockset composes the graphics again. Undo applies
    // the returned edit through here too.
    ContentEditResult ApplyContentEdit(const ContentEdit& edit);
    // The other rooms that share the table `edit` changes with the room on show (Save changes it for them
    // too): the editor asks first, korvu-cli notes it. Empty for the message, which no room shares.
    std::vector<int32_t> RoomsSharingEdit(const ContentEdit& edit) const;

    // Left button on the room view: the selected tile into the edit layer at (x, y). Returns the undo edits
    // (empty when outside the view or unchanged).
    std::vector<QuadrantEdit> PaintAt(int32_t x, int32_t y);
    // Right button on the room view: the edit layer's tile becomes the selected tile, the picker turns to
    // its page.
    bool PickAt(int32_t x, int32_t y);
    // A press on the picker: selects the tile there if it exists.
    bool SelectPickerTileAt(int32_t x, int32_t y);
    void NextPage();     // wraps 2 -> 0 (any page above 2 -> 0)
    void PreviousPage(); // wraps 0 -> 2
    // Copy Room: the work layout from room's stored layout, when room is 0-142. Returns the undo edits
    // through ApplyEdits, or nullopt when the number is out of range.
    std::optional<std::vector<QuadrantEdit>> CopyRoom(int32_t room);

    // The work layout differs from the stored layout of the room on show, or its record from the loaded
    // one (a content edit): showing another room would drop these edits (the step buttons ask first).
    bool HasUnsavedEdits() const;
    // Unsaved edits, or bytes of the image not yet written to its file (after a Save that failed):
    // opening another file or quitting would lose them (Open, Exit and closing the window ask first).
    bool HasUnwrittenChanges() const;
    // The file as it is on disk now, when it is no longer what this session opened or last wrote into it
    // (another program changed or replaced it); nothing while it is, or when the file is gone.
    std::optional<ContentStamp> ChangeOnDisk() const;
    // The user chose to write over that change: `seen`, the file as ChangeOnDisk found it, becomes what
    // Save may replace (a change made after it still stops Save).
    void AcceptFileOnDisk(const ContentStamp& seen) { onDisk = seen; }

    // File > Save: stores the room on show's content edits at their tables (rooms sharing a table follow),
    // packs the work layout and writes the image back into its file (rom/InPlaceWrite.h):
    // under the file's lock, and only while the file is still what this session opened or last wrote;
    // else "PATH is being changed by another program", and nothing is packed or written.
    SaveResult Save(const SaveOptions& options = {});
    // The same through chosen file operations (rom/AtomicFile.h), so tests can make a step fail.
    SaveResult Save(const SaveOptions& options, const FileOps& ops);
    // Stores the content edits, packs the work layout and writes the image to `path` as a whole new content
    // (korvu-cli's -o): no lock, comparison or backup.
    SaveResult SaveAs(const std::string& path);
    SaveResult SaveAs(const std::string& path, const FileOps& ops);
    // With options: packWorkLayout false writes the image's bytes as they are (keepBackups is not used).
    SaveResult SaveAs(const std::string& path, const SaveOptions& options,
                      const FileOps& ops = RealFileOps());

private:
    // Loads every table from `image` and shows the room on show with Open's view choices; what the
    // session knows of its file (opened bytes, the content on disk) is the caller's to set.
    LoadResult LoadTables(std::unique_ptr<TsnesROM> image);
    // The file as this session opened it or last wrote it (see onDisk).
    const ContentStamp& OnDisk() const;
    // Copies the image's bytes aside as the file as opened, before their first change since the Open.
    void KeepOpenedBytes();
    // Stores the room on show's content edits into the image and the loaded records (what Save writes);
    // done whether or not the layout is packed, so that no edit is dropped.
    void StoreContentEdits();
    // Stores the work layout into the image's definitions and the room's stored layout (what Save writes).
    std::vector<OutOfSpaceCell> PackRoomOnShow();

    GameData data;
    RoomOnShow room;
    ViewOptions view;
    PickerChoice picker;
    int32_t entranceBlockset = kDefaultEntranceBlockset;

    // What this session knows of its file.
    FileLock runLock;          // held from OpenLocked to the end of the session
    bool lockedForRun = false; // OpenLocked took runLock (it may hold no lock where none can be made)
    // The file as this session opened it or last wrote it; nothing until first needed after an Open, when
    // it is the stamp of OpenedBytes() (hashing 2 MiB would be a third of an Open's time).
    mutable std::optional<ContentStamp> onDisk;
    // The file as this session opened it: the image's own bytes while imageIsAsOpened, else this copy
    // (whose memory is kept from one file to the next).
    std::vector<uint8_t> openedBytes;
    bool imageIsAsOpened = false;
    std::vector<uint8_t> readMemory; // the bytes of the image before: memory for the next Open to read into
    bool writtenInPlace = false;     // Save has written into the file since it was opened
    size_t loadWarnings = 0;
};

} // namespace korvu
