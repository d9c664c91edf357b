#pragma once
// Fixtures for tests that need a ROM image: a small content with distinctive values in every table, and
// the image or loaded container made from a content by the image writer.
#include "gamedata/GameData.h"
#include "gamedata/RomWriter.h"
#include "rom/SNESROM.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace korvu {

// Values SmallContent puts in, for tests that look them up.
inline constexpr int32_t kSmallRoom = 5;         // the room with a full header, objects, doors and sprites
inline constexpr int32_t kSmallTile16Count = 20; // 16x16 tiles in the table (the marker follows)
inline constexpr int32_t kSmallLayoutRoom = 142; // its BG1 cell c names definition c, BG2 cell c 255 - c

// Its image loads without warnings. Every table holds something that tells its entries apart:
// - sheets: sheet n tile t pixel p is (n + t + p / 8) mod 8 for sheets 0-43, sheet 92 is all 6 on even
//   pixels and 1 on odd ones (so tiles 0-15 of sheet 15 are told apart from sheet 15's own);
// - 16x16 tiles: kSmallTile16Count tiles, the first six with words that look like the end marker or
//   use every bit; 32x32 definition d: (d, d+1, d+2, d+3) for d below 16, zero above except 4095,
//   which no room names and which holds 16-bit extremes;
// - blocksets, palettes and palette sets: a distinct formula per table;
// - rooms: kSmallRoom has header bytes 10-22, layout number 7, objects in all three lists (including
//   the largest positions the format holds), two doors and two sprites; every room r has telepathic
//   message 1000 + r; kSmallLayoutRoom has the layouts described above;
// - pits-hurt list: rooms 3, 142 and 7;
// - door graphics: direction 0 type 0, direction 3 type 95, and the entry direction 0 type 52 shares
//   with direction 1 type 0.
RomContent SmallContent();

// Sets the door graphic of (direction, type) and of every (direction, type) sharing its table entry.
void SetDoorGraphic(RomContent& content, int32_t direction, int32_t type,
                    const std::array<uint16_t, 12>& words);

// The image of `content`, as TsnesROM::FromBytes opens it. Fails the running test and returns null when
// the content cannot be written.
std::unique_ptr<TsnesROM> ImageFrom(const RomContent& content, bool copierHeader = false,
                                    const std::string& fileName = "written.sfc");

// A container loaded from the image of a content. `result` tells how the load went.
struct LoadedImage {
    GameData romData;
    LoadResult result;
};
// Null (and a failed test) when the content cannot be written; else the loaded image, whatever the
// load reported.
std::unique_ptr<LoadedImage> LoadContent(const RomContent& content, bool copierHeader = false);

} // namespace korvu
