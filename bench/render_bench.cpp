// How long the redraws take that painting triggers once per mouse event: the whole room view (both
// layers, objects, doors, sprite frames and names, grid) and a full tile-picker page, each measured
// against a memset of a bitmap of the same size in the same run. The room view is measured twice: as
// during a stroke (one quadrant changed since the last redraw) and drawn wholly anew (the palette changed,
// as when another room is shown). Targets: a room redraw at most 10 memsets of the 512x512 bitmap (goal
// 4), a picker page at most 10 memsets of its own.
//
// The room is demo-like but built in code: every 8x8 tile of every sheet filled, all 1311 16x16 tiles in
// use, both layers full, about 30 objects, 8 doors and 10 sprites.
#include "RatioTable.h"
#include "Suites.h"
#include "render/RoomBaseCache.h"
#include "render/RoomView.h"
#include "render/TileBlit.h"
#include "render/TilePicker.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace korvu::bench {

void RedrawAnew(benchmark::State& state, const GameData& data, const RoomOnShow& room,
                const ViewOptions& view) {
    RoomOnShow changing = room;
    TColor32& colour = changing.graphics.palette[1];
    constexpr TColor32 kColourChange = 0x00080808; // a visible change of the colour part
    for (auto _ : state) {
        colour ^= kColourChange;
        QImage picture = RenderRoomView(data, changing, view);
        benchmark::DoNotOptimize(picture.constBits());
    }
}

namespace {

// Deterministic pseudo-random numbers, so every run draws the same room.
class Lcg {
public:
    uint32_t Next() {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    }
    int32_t Below(int32_t bound) { return int32_t(Next() % uint32_t(bound)); }

private:
    uint32_t state = 12345;
};

constexpr int32_t kBenchRoom = kFirstRoomShown;

// What a redraw is a function of: the game data, the room on show, the view and the picker.
struct DrawnRoom {
    GameData data;
    RoomOnShow room;
    ViewOptions view;
    PickerChoice picker;
};

std::unique_ptr<DrawnRoom> DemoLikeRoom() {
    auto drawn = std::make_unique<DrawnRoom>();
    Lcg random;
    GameData& romData = drawn->data;
    RoomOnShow& shown = drawn->room;

    for (size_t i = 0; i < shown.graphics.palette.size(); ++i) {
        shown.graphics.palette[i] = i % 8 == 0 ? 0 : 0xFF000000u | (random.Next() & 0xF8F8F8u);
    }
    // Tiles of real graphics: mostly coloured, about one pixel in six transparent.
    romData.tiles8.resize(size_t(kTiles8Count));
    for (Ttile8x8& tile : romData.tiles8) {
        for (uint8_t& pixel : tile.pixels) {
            pixel = random.Below(6) == 0 ? 0 : uint8_t(1 + random.Below(7));
        }
    }
    romData.tiles16.resize(size_t(offsets::kTiles16MaxCount));
    for (Ttile16x16& tile : romData.tiles16) {
        for (int32_t& word : tile.tileWords) {
            word = int32_t(random.Next() & 0xFFFF);
        }
    }
    for (auto& layer : shown.layout) {
        for (auto& cell : layer) {
            for (int32_t& quadrant : cell) {
                quadrant = random.Below(romData.Tile16Count());
            }
        }
    }
    for (auto& wall : romData.doorGfx) {
        for (Tdoor& door : wall) {
            for (int32_t& word : door.tileWords) {
                word = int32_t(random.Next() & 0xFFFF);
            }
        }
    }

    romData.rooms.resize(size_t(offsets::kRoomCount));
    Troom& room = romData.rooms[size_t(kBenchRoom)];
    for (auto* list : {&room.objects1, &room.objects2, &room.objects3}) {
        for (int i = 0; i < 10; ++i) {
            list->push_back(2 * random.Below(4096)); // anywhere in the picture
            list->push_back(random.Below(24));
        }
    }
    for (int i = 0; i < 8; ++i) {
        const int32_t type = 1 + random.Below(40);
        room.doors.push_back(type << 9 | random.Below(16) << 4 | random.Below(4));
    }
    for (int i = 0; i < 10; ++i) {
        room.sprites.push_back(
            {uint8_t(random.Below(256)), uint8_t(random.Below(32)), uint8_t(random.Below(32))});
    }

    shown.number = kBenchRoom;
    drawn->view = ViewOptions{kShowAll, kLayerBG1, GridMode::Quadrants16};
    drawn->picker = PickerChoice{100, 0};
    return drawn;
}

DrawnRoom& Drawn() {
    static const std::unique_ptr<DrawnRoom> drawn = DemoLikeRoom();
    return *drawn;
}

void MemsetBitmap(benchmark::State& state, int width, int height) {
    QImage bitmap(width, height, QImage::Format_ARGB32);
    uchar* bits = bitmap.bits();
    const size_t bytes = size_t(bitmap.sizeInBytes());
    for (auto _ : state) {
        std::memset(bits, 0, bytes);
        benchmark::DoNotOptimize(bits);
        benchmark::ClobberMemory();
    }
}

void BM_MemsetRoomBitmap(benchmark::State& state) {
    MemsetBitmap(state, kRoomPixels, kRoomPixels);
}
void BM_MemsetPickerBitmap(benchmark::State& state) {
    MemsetBitmap(state, kPickerWidth, kPickerHeight);
}

// As during a stroke: before each redraw the next BG1 quadrant gets another tile.
void BM_RedrawRoomView(benchmark::State& state) {
    DrawnRoom& drawn = Drawn();
    auto& quadrants = drawn.room.layout[0];
    const int32_t tiles = drawn.data.Tile16Count();
    size_t next = 0;
    RoomBaseCache cache; // as the room view keeps one
    for (auto _ : state) {
        int32_t& tile = quadrants[(next / 4) % quadrants.size()][next % 4];
        tile = (tile + 1) % tiles;
        ++next;
        QImage picture = RenderRoomView(drawn.data, drawn.room, drawn.view, cache);
        benchmark::DoNotOptimize(picture.constBits());
    }
}

void BM_RedrawRoomViewAnew(benchmark::State& state) {
    const DrawnRoom& drawn = Drawn();
    RedrawAnew(state, drawn.data, drawn.room, drawn.view);
}

void BM_RedrawTilePicker(benchmark::State& state) {
    const DrawnRoom& drawn = Drawn();
    for (auto _ : state) {
        QImage picture = RenderTilePicker(drawn.data, drawn.room.graphics, drawn.picker, drawn.view.grid);
        benchmark::DoNotOptimize(picture.constBits());
    }
}

// A benchmark run with another tile loop selected, and the best one selected again afterwards.
void WithKernel(TileKernel kernel, void (*run)(benchmark::State&), benchmark::State& state) {
    const TileKernel best = SelectTileKernel(kernel);
    run(state);
    SelectTileKernel(best);
}

} // namespace

void RegisterRedrawBenchmarks() {
    using benchmark::RegisterBenchmark;
    RegisterBenchmark("BM_MemsetRoomBitmap", BM_MemsetRoomBitmap)->Unit(benchmark::kMicrosecond);
    RegisterBenchmark("BM_RedrawRoomView", BM_RedrawRoomView)->Unit(benchmark::kMicrosecond);
    RegisterBenchmark("BM_RedrawRoomView/Anew", BM_RedrawRoomViewAnew)->Unit(benchmark::kMicrosecond);
    RegisterBenchmark("BM_MemsetPickerBitmap", BM_MemsetPickerBitmap)->Unit(benchmark::kMicrosecond);
    RegisterBenchmark("BM_RedrawTilePicker", BM_RedrawTilePicker)->Unit(benchmark::kMicrosecond);
    AddRatio(
        {"room redraw in a stroke / memset", "BM_RedrawRoomView", "BM_MemsetRoomBitmap", 1.0, 10.0, 4.0});
    AddRatio({"room redraw anew / memset", "BM_RedrawRoomView/Anew", "BM_MemsetRoomBitmap", 1.0, 10.0, 4.0});

    // The room redraws once more with each of the other tile loops this processor has (the ones above use
    // the best), to show what a processor without it would see.
    const TileKernel best = SelectTileKernel(TileKernel::Plain);
    SelectTileKernel(best);
    for (const TileKernel kernel : {TileKernel::Plain, TileKernel::Avx2}) {
        if (kernel == best || !TileKernelSupported(kernel)) {
            continue;
        }
        const std::string loop = kernel == TileKernel::Plain ? "Plain" : "Avx2";
        const std::string stroke = "BM_RedrawRoomView/" + loop;
        const std::string anew = "BM_RedrawRoomView/Anew/" + loop;
        RegisterBenchmark(stroke.c_str(), [kernel](benchmark::State& state) {
            WithKernel(kernel, BM_RedrawRoomView, state);
        })->Unit(benchmark::kMicrosecond);
        RegisterBenchmark(anew.c_str(), [kernel](benchmark::State& state) {
            WithKernel(kernel, BM_RedrawRoomViewAnew, state);
        })->Unit(benchmark::kMicrosecond);
        AddRatio({"  the same, " + loop + " tile loop", stroke, "BM_MemsetRoomBitmap", 1.0, 10.0, 4.0});
        AddRatio({"  anew, " + loop + " tile loop", anew, "BM_MemsetRoomBitmap", 1.0, 10.0, 4.0});
    }
    AddRatio(
        {"picker page / memset of its bitmap", "BM_RedrawTilePicker", "BM_MemsetPickerBitmap", 1.0, 10.0});
}

} // namespace korvu::bench
