#pragma once
// The dungeon map: every room's view shrunk to a thumbnail, laid out in the grid the step buttons walk
// (16 columns: room n at column n mod 16, row n div 16, so U and D move a row, L and R a column), 2 pixels
// apart, each with its number in the top-left corner. Drawn by korvu-cli's map and the editor's Dungeon
// Map window through the same code, the rooms rendered on the export's worker threads.
#include "render/ExportRooms.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <array>
#include <cstdint>
#include <vector>

class QPainter;

namespace korvu {

inline constexpr int32_t kMapColumns = 16;             // as the step buttons walk: U and D step by 16
inline constexpr int32_t kMapGap = 2;                  // pixels between thumbnails and around them
inline constexpr int32_t kDefaultMapScale = 4;         // 512 / 4 = 128-pixel thumbnails
inline constexpr TColor32 kMapBackground = 0xFF303030; // the gaps, and the places of no room

// The scales a map can be drawn at: 2, 4 or 8.
bool IsMapScale(int32_t scale);
// Thumbnail side, the map's size, and where room `room`'s thumbnail lies, at a scale.
int32_t MapThumbnailSide(int32_t scale);
QSize MapSize(int32_t scale);
QRect MapThumbnailRect(int32_t room, int32_t scale);
// The room whose thumbnail holds the map point, or -1 (a gap, the margin, a place of no room).
int32_t MapRoomAt(QPoint point, int32_t scale);

// `view` shrunk by `scale`: each pixel the average (rounded) of red, green and blue over its scale x scale
// square, opaque.
QImage Thumbnail(const QImage& view, int32_t scale);
// The same thumbnail stored into 32-bit pixel rows (Format_RGB32's) at `rows`, `stride` bytes apart: the
// place of a room in the map.
void ShrinkInto(const QImage& view, int32_t scale, uchar* rows, qsizetype stride);

struct DungeonMap {
    QImage picture;      // null unless every room was drawn
    ExportResult result; // as the export reports it; `written` counts the rooms drawn
};

// Draws the map of `image` (an image that opens without error) under `options` (what the room view shows,
// and the edited room) at `scale`; `progress` as for the export, called on the caller's thread.
DungeonMap RenderDungeonMap(const TsnesROM& image, const ExportOptions& options, int32_t scale,
                            const ExportProgress& progress = {});
// The same from game data loaded already (korvu-cli's document), as RenderEveryRoom's.
DungeonMap RenderDungeonMap(const GameData& data, const ExportOptions& options, int32_t scale,
                            const ExportProgress& progress = {});

// --- Links: where each room's header sends the player ------------------------------------------------
// Header bytes 9-12 name rooms: byte 9 the room a hole or warp leads to, bytes 10-12 the rooms the stairs
// lead to. 0 names no room here (the rooms that lead nowhere hold 0), and neither does the room's own
// number; a number past the last room is an error of the header, marked on the map.

inline constexpr int32_t kLinkBytes = 4;                   // header bytes 9, 10, 11 and 12
inline constexpr int32_t kNoLink = 0;                      // a byte that leads nowhere
inline constexpr TColor32 kWarpLinkColour = 0xFF40E0FF;    // byte 9: hole or warp
inline constexpr TColor32 kStairLinkColour = 0xFFFFA040;   // bytes 10-12: stairs
inline constexpr TColor32 kBadLinkMarkColour = 0xFFFF3030; // a byte naming a room past the last
inline constexpr int32_t kBadLinkMarkPixels = 14;          // the mark's side, in the bottom-left corner

// A room's header bytes 9-12, as the document holds them now.
struct RoomLinks {
    int32_t room = 0;
    std::array<uint8_t, kLinkBytes> destinations{};
};

// What a link byte means for the map: no link, a link to a room, or a number past the last room.
enum class LinkKind { None, Room, BadRoom };
LinkKind LinkKindOf(int32_t from, int32_t destination);
// The byte's name as the header panel shows it: "H/W", "Stair1", "Stair2", "ST3 DL".
const char* LinkByteName(int32_t byte);

// An arrow from each room to each room its links name (warps in kWarpLinkColour, stairs in
// kStairLinkColour), and a warning mark in the bottom-left corner of each room with a byte past the last
// room, drawn on a painter over the map at `scale` (in the map picture's pixels). Two rooms that lead to
// each other get two arrows side by side.
void DrawMapLinks(QPainter& painter, const std::vector<RoomLinks>& rooms, int32_t scale);

} // namespace korvu
