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

#include <cstdint>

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

} // namespace korvu
