#pragma once
// The editing session: what the editor window and korvu-cli both do with an open image - open it, show a
// room (header panel texts, sheet slots and palette composed, work layout filled), paint, pick, copy a
// room, save. Every edit goes through ApplyEdits, the one path shared by painting, Copy Room and undo.
// Owns the two long-lived instances, `globals` and `romData`.
#include "gamedata/vornrom.h"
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
    // File > Save: pack the work layout and write the image to its file (or to `path`).
    SaveResult Save();
    SaveResult SaveAs(const std::string& path);
    // The same through chosen file operations (rom/AtomicFile.h), so tests can make a step fail.
    SaveResult SaveAs(const std::string& path, const FileOps& ops);

    global globals;
    Tvornrom romData{globals};
    EditingState state;

private:
    int32_t entranceBlockset = kDefaultEntranceBlockset;
};

} // namespace korvu
