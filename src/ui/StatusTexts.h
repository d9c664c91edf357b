#pragma once
// The texts of the editor's status bar and title: what lies under the pointer in the room view or the
// tile picker, the brush, the free 32x32 definitions and the window title.
#include "gamedata/Brush.h"
#include "render/Names.h"
#include "session/FreeBlocks.h"
#include "view/DocumentView.h"

#include <QString>

#include <optional>
#include <vector>

namespace korvu {

// The numbers of the texts under the pointer and of the brush are in hexadecimal ("$61") when
// `hexadecimal` (View > Hexadecimal), else decimal.
// Over room-view pixel (x, y): the pixel, the cell and quadrant, the 16x16 tile numbers of both layers
// there and the 32x32 definitions the cell's stored layout names ("edited" when the cell's tiles no
// longer match its definition). Empty outside the room or with no image open.
QString RoomPointText(const DocumentView& shown, int x, int y, bool hexadecimal = false);
// In the Select tool, over room-view pixel (x, y): the pixel and the topmost shown item there
// ("Pixel 70, 64   object 0 of list 1: type 6 at (64, 64)"), else as RoomPointText.
// The user's name of an object's or door's type follows the item's summary ("... type 6 at (64, 64): Pot").
QString SelectPointText(const DocumentView& shown, int x, int y, bool hexadecimal = false,
                        const Names& names = {});
// A tag box's entry: "3 ($03): NAME", or "64 ($40): unknown" past the 64 named tags.
// `name`, when not empty, is the user's name over the built-in one.
QString TagItemText(int tag, const QString& name = {});
// Over picker pixel (x, y): the number of the 16x16 tile there, or that the place holds none.
QString PickerPointText(const DocumentView& shown, int x, int y, bool hexadecimal = false);
QString BrushText(const std::optional<Stamp>& stamp, int32_t selectedTile, bool hexadecimal = false);
QString FreeBlocksText(const FreeBlocks& blocks);
QString ZoomText(int zoom);
// Beside the picker's page number: "tiles 0-531", the tiles the page holds, or "no tiles" after the last.
QString PageTilesText(int32_t page, int32_t tilesOnPage);
// What the room-number dialogs say of text that names no room: "'abc' is not a room number (0-142)".
QString NotARoomText(const QString& typed);
// After File > Save: "Saved rom.sfc".
QString SavedText(const QString& fileName);
// "rom.sfc[*] - room 97 - KORVU" ([*] is where Qt shows the unsaved-edits mark), with "- 2 rooms edited"
// before "KORVU" while rooms have pending edits; or "KORVU".
QString WindowTitle(const QString& fileName, int32_t room, size_t roomsEdited = 0);
// "room 5", "rooms 3 and 97", "rooms 3, 12 and 97": rooms as a question names them (at least one).
QString RoomsText(const std::vector<int32_t>& rooms);

} // namespace korvu
