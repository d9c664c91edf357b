#pragma once
// The demo image's 21 dungeon palettes and its palette-set table: each palette gives the rooms that use
// it their own stone, floor, water (or lava) and accent colours; wood and fire stay warm throughout.
#include "gamedata/RomWriter.h"

namespace korvu::demo {

inline constexpr int kDemoPaletteSets = 256; // one for every value of header byte 1

// Fills content.dungeonPalettes and content.paletteSets. Palette set s names dungeon palette s mod 21.
void BuildDemoPalettes(RomContent& content);

} // namespace korvu::demo
