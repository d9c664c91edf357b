#include "demo/DemoRomPalettes.h"

#include "demo/DemoRomLayout.h"
#include "rom/RomOffsets.h"

#include <algorithm>
#include <array>

namespace korvu::demo {

namespace {

struct Rgb {
    int r, g, b;
};

uint16_t ToSnes(Rgb c) {
    auto five = [](int v) { return uint16_t(std::clamp(v, 0, 255) >> 3); };
    return uint16_t(five(c.r) | (five(c.g) << 5) | (five(c.b) << 10));
}

// Seven shades of a colour, darkest first: scaled down towards black, then lifted towards white.
std::array<uint16_t, 7> Ramp(Rgb mid) {
    static constexpr std::array<int, 7> kPercent = {18, 36, 56, 76, 96, 118, 142};
    std::array<uint16_t, 7> ramp{};
    for (size_t i = 0; i < ramp.size(); ++i) {
        const int p = kPercent[i];
        auto shade = [p](int v) { return p <= 100 ? v * p / 100 : v + (255 - v) * (p - 100) / 60; };
        ramp[i] = ToSnes({shade(mid.r), shade(mid.g), shade(mid.b)});
    }
    return ramp;
}

struct Theme {
    Rgb wall, floor, water, accent;
};

// Eleven dungeon moods; palettes 11-20 mix them.
constexpr std::array<Theme, 11> kThemes = {{
    {{112, 116, 128}, {150, 140, 120}, {60, 100, 180}, {120, 80, 160}}, // grey stone
    {{80, 96, 150}, {130, 140, 170}, {50, 110, 190}, {200, 160, 60}},   // blue keep
    {{88, 112, 80}, {140, 150, 110}, {60, 120, 140}, {180, 120, 60}},   // mossy ruin
    {{168, 136, 96}, {200, 176, 132}, {70, 130, 190}, {160, 60, 60}},   // sandstone
    {{150, 72, 56}, {160, 128, 112}, {220, 90, 30}, {90, 90, 90}},      // red brick over lava
    {{112, 88, 136}, {150, 130, 160}, {80, 90, 180}, {90, 170, 120}},   // purple crypt
    {{120, 168, 200}, {184, 216, 232}, {80, 140, 210}, {70, 90, 160}},  // ice cave
    {{72, 72, 80}, {104, 96, 96}, {50, 80, 130}, {170, 40, 40}},        // dark tower
    {{64, 128, 120}, {128, 160, 152}, {50, 100, 170}, {200, 180, 90}},  // teal temple
    {{152, 112, 64}, {176, 152, 104}, {230, 120, 40}, {80, 60, 120}},   // ochre mine over lava
    {{152, 96, 112}, {184, 144, 152}, {90, 110, 190}, {100, 150, 100}}, // rose palace
}};

constexpr std::array<Rgb, 7> kWood = {{{32, 16, 8},
                                       {88, 48, 24},
                                       {136, 80, 40},
                                       {176, 120, 64},
                                       {160, 128, 32},
                                       {224, 184, 64},
                                       {248, 232, 160}}};
constexpr std::array<Rgb, 7> kFire = {{{40, 16, 16},
                                       {128, 40, 24},
                                       {200, 64, 32},
                                       {240, 128, 48},
                                       {248, 200, 72},
                                       {248, 240, 176},
                                       {128, 80, 48}}};

Theme ThemeOf(int palette) {
    const size_t count = kThemes.size();
    if (palette < int(count))
        return kThemes[size_t(palette)];
    // A mix: the walls of one mood with the floor and water of another, a little darker.
    const Theme& a = kThemes[size_t(palette) % count];
    const Theme& b = kThemes[(size_t(palette) * 3 + 1) % count];
    auto darker = [](Rgb c) { return Rgb{c.r * 7 / 8, c.g * 7 / 8, c.b * 7 / 8}; };
    return Theme{darker(a.wall), b.floor, b.water, a.accent};
}

} // namespace

void BuildDemoPalettes(RomContent& content) {
    for (int p = 0; p < offsets::kDungeonPaletteCount; ++p) {
        const Theme theme = ThemeOf(p);
        const int wobble = (p * 5) % 9 - 4; // fire and wood drift a little from palette to palette
        std::array<std::array<uint16_t, 7>, 6> rows{};
        rows[kPaletteWall - 2] = Ramp(theme.wall);
        rows[kPaletteFloor - 2] = Ramp(theme.floor);
        rows[kPaletteWater - 2] = Ramp(theme.water);
        rows[kPaletteAccent - 2] = Ramp(theme.accent);
        for (size_t i = 0; i < 7; ++i) {
            rows[kPaletteWood - 2][i] = ToSnes({kWood[i].r + wobble, kWood[i].g, kWood[i].b - wobble});
            rows[kPaletteFire - 2][i] = ToSnes({kFire[i].r, kFire[i].g + wobble, kFire[i].b});
        }
        auto& palette = content.dungeonPalettes[size_t(p)];
        for (size_t row = 0; row < rows.size(); ++row) {
            // Colours 1-7 are what the editor shows; 8-15 are stored too and hold the row again, dimmed.
            for (size_t c = 0; c < 7; ++c)
                palette[row][c] = rows[row][c];
            for (size_t c = 7; c < size_t(offsets::kPaletteRowColours); ++c)
                palette[row][c] = uint16_t((rows[row][(c - 7) % 7] >> 1) & 0x3DEF);
        }
    }
    content.paletteSets.assign(size_t(kDemoPaletteSets), {});
    for (int s = 0; s < kDemoPaletteSets; ++s) {
        const int palette = s % offsets::kDungeonPaletteCount;
        // The first byte, halved, is the dungeon palette; its low bit is dropped, so use both values.
        const int first = palette * 2 + (s / offsets::kDungeonPaletteCount) % 2;
        content.paletteSets[size_t(s)] = {uint8_t(first), uint8_t(s & 0x7F), uint8_t((s * 3) & 0x7F),
                                          uint8_t((s * 7) & 0x7F)};
    }
}

} // namespace korvu::demo
