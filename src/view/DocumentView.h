#pragma once
// A view onto the image document: which room is on show (its number, the graphics composed under the
// entrance blockset, its layout and record as the document holds them now), the show flags, the edit
// layer, the grid and the picker's choice. The document is the model; this is what one window or one
// korvu-cli run looks at. It follows every change of the document by itself (it listens to it), so undo,
// another view or a Save never leave it showing something stale. Its edits of the room on show go through
// the document's one path (ImageDocument::Apply) like every other edit.
#include "gamedata/ContentEdit.h"
#include "gamedata/RoomGeometry.h"
#include "render/RoomOnShow.h"
#include "session/ImageDocument.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace korvu {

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

class DocumentView {
public:
    explicit DocumentView(ImageDocument& document);
    ~DocumentView();
    DocumentView(const DocumentView&) = delete;
    DocumentView& operator=(const DocumentView&) = delete;

    ImageDocument& Document() { return document; }
    const ImageDocument& Document() const { return document; }
    bool IsOpen() const { return document.IsOpen(); }
    const GameData& Data() const { return document.Data(); }
    const TsnesROM* Image() const { return document.Image(); }

    // Opens through the document, then resets what File > Open resets: the grid to none, the edit layer to
    // BG1, every show flag on and the selected tile to 0 (the room on show, the picker page and the entrance
    // blockset stay). On failure nothing changes.
    LoadResult Open(const std::string& path);
    LoadResult OpenLocked(const std::string& path, std::chrono::milliseconds patience = kLockPatience);
    LoadResult OpenImage(std::unique_ptr<TsnesROM> image);
    // The same reset, for an image the document opened by itself.
    void ResetChoices();

    // What drawing and the panels read.
    const RoomOnShow& Room() const { return room; }
    int32_t RoomNumber() const { return room.number; }
    const ViewOptions& Options() const { return view; }
    const PickerChoice& Picker() const { return picker; }
    int32_t EntranceBlockset() const { return entranceBlockset; }
    HeaderTexts Header() const;

    // Room `number` as this view would show it: its layout and record as the document holds them, its
    // graphics composed under this view's entrance blockset.
    RoomOnShow RoomAsShown(int32_t number) const;
    // Every room with pending edits so (the export and the dungeon map draw them as they show).
    std::vector<RoomOnShow> EditedRooms() const;

    // Shows `number` wrapped into 0-142, as the document holds it (its pending edits included).
    void ShowRoom(int32_t number);
    // The room `delta` away (the step buttons: -16, +16, -1, +1), wrapped into 0-142.
    void StepRoom(int32_t delta);
    // A new entrance blockset (clamped to 0-31): graphics recomposed.
    void SetEntranceBlockset(int32_t entranceBlockset);

    // View options and the picker.
    void SetShowFlags(uint32_t flags) { view.showFlags = flags; }
    void SetShown(uint32_t flag, bool shown);
    void SetGridMode(GridMode mode) { view.grid = mode; }
    // 1 BG1 or 2 BG2; other values are ignored.
    void SetEditLayer(int32_t layer);
    // The tile painting stores; not compared with the table's size (a larger one paints that number).
    void SelectTile(int32_t tile) { picker.selectedTile = tile; }
    void SetPickerPage(int32_t page) { picker.page = page; }
    void NextPage();     // wraps 2 -> 0 (any page above 2 -> 0)
    void PreviousPage(); // wraps 0 -> 2
    // A press on the picker: selects the tile there if it exists.
    bool SelectPickerTileAt(int32_t x, int32_t y);
    // Right button on the room view: the edit layer's tile becomes the selected tile, the picker turns to
    // its page.
    bool PickAt(int32_t x, int32_t y);

    // Edits of the room on show, through the document. ApplyEdits stores the tiles and returns what undoes
    // them (the old values of the quadrants that changed, in reverse order); out-of-range references are
    // ignored.
    std::vector<QuadrantEdit> ApplyEdits(std::span<const QuadrantEdit> edits);
    int32_t TileAt(const QuadrantRef& where) const { return TileOf(room.layout, where); }
    // Left button on the room view: the selected tile into the edit layer at (x, y). Returns the undo edits
    // (empty when outside the view or unchanged).
    std::vector<QuadrantEdit> PaintAt(int32_t x, int32_t y);
    // Copy Room: the layout of room `from` as it shows now (its draft when it has one) into the room on
    // show. Returns the undo edits, or nullopt when the number is out of range.
    std::optional<std::vector<QuadrantEdit>> CopyRoom(int32_t from);
    // A change of what the room on show holds (header, message, an object, a door, a sprite), as a user
    // makes it: a header value the load would warn about is refused with its words (LoadWarningOf).
    ContentEditResult ApplyContentEdit(const ContentEdit& edit);
    // What the load would say of the room on show after `edit` (HeaderValueWarning for a header value),
    // or "" when it would say nothing of it.
    std::string LoadWarningOf(const ContentEdit& edit) const;
    // The other rooms that share the table `edit` changes with the room on show.
    std::vector<int32_t> RoomsSharingEdit(const ContentEdit& edit) const;

    // Brings the room on show in line with a change of the document (the view listens to the document, so
    // this runs for every change; views above it follow the same ChangeSet).
    void Follow(const ChangeSet& changed);

private:
    // The room on show read anew from the document (layout, record, graphics).
    void ReadRoom();

    ImageDocument& document;
    int32_t listener = 0;
    RoomOnShow room;
    ViewOptions view;
    PickerChoice picker;
    int32_t entranceBlockset = kDefaultEntranceBlockset;
};

} // namespace korvu
