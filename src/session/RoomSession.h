#pragma once
// The editing session: what the editor window and korvu-cli both do with an open image - open it, show a
// room (header panel texts, sheet slots and palette composed, work layout filled), paint, pick, copy a
// room, save. Every edit goes through ApplyEdits, the one path shared by painting, Copy Room and undo.
// Owns the two long-lived instances, `globals` and `romData`.
#include "gamedata/vornrom.h"
#include "rom/FileLock.h"
#include "rom/InPlaceWrite.h"
#include "rom/globalVar.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace korvu {

// The room view: 512x512 pixels, 16 x 16 cells of 32x32, each of four 16x16 quadrants.
inline constexpr int32_t kRoomPixels = 512;
inline constexpr int32_t kCellPixels = 32;
inline constexpr int32_t kQuadrantPixels = 16;
inline constexpr int32_t kRoomColumns = 16;

// The tile picker: 14 x 38 places of 16x16 pixels a page, three pages reachable with the page buttons.
inline constexpr int32_t kPickerColumns = 14;
inline constexpr int32_t kPickerRows = 38;
inline constexpr int32_t kPickerPageTiles = kPickerColumns * kPickerRows; // 532
inline constexpr int32_t kPickerWidth = kPickerColumns * 16;              // 224
inline constexpr int32_t kPickerHeight = kPickerRows * 16;                // 608
inline constexpr int32_t kPickerPages = 3;

// Bits of showFlags.
inline constexpr uint32_t kShowSprites = 1;
inline constexpr uint32_t kShowBG2 = 2;
inline constexpr uint32_t kShowBG1 = 4;
inline constexpr uint32_t kShowObjects = 8;
inline constexpr uint32_t kShowDoors = 16;
inline constexpr uint32_t kShowAll = 255; // what Open sets (bits 5-7 are never read)

// Grid modes. Note the order: mode 1 is the coarse 32-pixel grid.
inline constexpr int32_t kGridNone = 0;
inline constexpr int32_t kGrid32 = 1;
inline constexpr int32_t kGrid16 = 2;

inline constexpr int32_t kDefaultEntranceBlockset = 15;
inline constexpr int32_t kMaxEntranceBlockset = 31;

// The five fields of editing state the window owns and both views read.
struct EditingState {
    int32_t selectedTile = 0; // 16x16 tile that painting stores
    int32_t pickerPage = 0;   // picker page on show (0-2; higher after some right-button picks)
    int32_t editLayer = 1;    // 1 BG1, 2 BG2
    uint32_t showFlags = 0;   // what the room view draws
    int32_t gridMode = kGridNone;
};

// One quadrant of the work layout. layer is 1 (BG1) or 2 (BG2).
struct QuadrantRef {
    int32_t layer = 1;
    int32_t cell = 0;
    int32_t quadrant = 0;
    bool operator==(const QuadrantRef&) const = default;
};

// A tile stored into one quadrant.
struct QuadrantEdit {
    QuadrantRef where;
    int32_t tile = 0;
    bool operator==(const QuadrantEdit&) const = default;
};

// The cell and quadrant under a room-view pixel, or nothing outside 0-511.
std::optional<QuadrantRef> QuadrantAt(int32_t x, int32_t y, int32_t layer);
// Text of a tag box: the tag's name, or "unknown - N" for 64 and above.
std::string TagText(uint8_t tag);

// What the header panel shows for the room on show, as text.
struct HeaderTexts {
    std::string tag1, tag2;
    std::string room, layout, palette, blockset, telepathicMessage;
    std::array<std::string, 5> tail; // S0-S4: header bytes 9-13
    bool pitsHurt = false;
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
    RoomSession() { globals.Init(); }
    RoomSession(const RoomSession&) = delete;
    RoomSession& operator=(const RoomSession&) = delete;

    bool IsOpen() const { return romData.IsLoaded() && globals.rom != nullptr; }

    // File > Open: the load sequence; on success resets gridMode 0, editLayer 1, showFlags 255,
    // selectedTile 0 and shows globals.currentRoom. On failure nothing changes.
    LoadResult Open(const std::string& path);
    LoadResult OpenImage(std::unique_ptr<TsnesROM> image);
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
    const std::vector<uint8_t>& OpenedBytes() const { return openedBytes; }

    // Wraps currentRoom into 0-142, composes sheet slots and palette, refills the work layout.
    void ShowRoom();
    // currentRoom += delta, then ShowRoom (the step buttons: -16, +16, -1, +1).
    void StepRoom(int32_t delta);
    // Sheet slots and palette of the room on show, with the current entrance blockset.
    void ComposeRoomGraphics();
    // A new entrance blockset (clamped to 0-31): graphics recomposed, edits kept.
    void SetEntranceBlockset(int32_t entranceBlockset);
    int32_t EntranceBlockset() const { return entranceBlockset; }
    HeaderTexts Header() const;

    // The one path every edit takes: stores each tile and returns what undoes it (the old values of
    // the quadrants that changed, in reverse order). Out-of-range references are ignored.
    std::vector<QuadrantEdit> ApplyEdits(std::span<const QuadrantEdit> edits);
    int32_t TileAt(const QuadrantRef& where) const;

    // Left button on the room view: selectedTile into the edit layer at (x, y). Returns the undo edits
    // (empty when outside the view or unchanged).
    std::vector<QuadrantEdit> PaintAt(int32_t x, int32_t y);
    // Right button on the room view: the edit layer's tile becomes selectedTile, picker turns to its page.
    bool PickAt(int32_t x, int32_t y);
    // A press on the picker: selects the tile there if it exists.
    bool SelectPickerTileAt(int32_t x, int32_t y);
    void NextPage();     // wraps 2 -> 0 (any page above 2 -> 0)
    void PreviousPage(); // wraps 0 -> 2
    // Copy Room: the work layout from room's stored layout, when room is 0-142. Returns the undo edits
    // through ApplyEdits, or nullopt when the number is out of range.
    std::optional<std::vector<QuadrantEdit>> CopyRoom(int32_t room);

    // The work layout differs from the stored layout of the room on show: showing another room would
    // drop these edits (the step buttons ask first).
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

    // File > Save: packs the work layout and writes the image back into its file (rom/InPlaceWrite.h):
    // under the file's lock, and only while the file is still what this session opened or last wrote;
    // else "PATH is being changed by another program", and nothing is packed or written.
    SaveResult Save(const SaveOptions& options = {});
    // The same through chosen file operations (rom/AtomicFile.h), so tests can make a step fail.
    SaveResult Save(const SaveOptions& options, const FileOps& ops);
    // Packs the work layout and writes the image to `path` as a whole new content (korvu-cli's -o): no
    // lock, comparison or backup.
    SaveResult SaveAs(const std::string& path);
    SaveResult SaveAs(const std::string& path, const FileOps& ops);

    global globals;
    Tvornrom romData{globals};
    EditingState state;

private:
    // Loads every table from `image` and shows the room on show with Open's view choices; what the
    // session knows of its file (opened bytes, the content on disk) is the caller's to set.
    LoadResult LoadTables(std::unique_ptr<TsnesROM> image);

    int32_t entranceBlockset = kDefaultEntranceBlockset;

    // What this session knows of its file.
    FileLock runLock;                 // held from OpenLocked to the end of the session
    bool lockedForRun = false;        // OpenLocked took runLock (it may hold no lock where none can be made)
    ContentStamp onDisk;              // the file as this session opened it or last wrote it
    std::vector<uint8_t> openedBytes; // the file as this session opened it
    std::vector<uint8_t> spareBytes;  // the file the session had open before: memory for the next Open
    bool writtenInPlace = false;      // Save has written into the file since it was opened
    size_t loadWarnings = 0;
};

} // namespace korvu
