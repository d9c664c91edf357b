// Find and replace of a 16x16 tile across every room of the demo image, on the document as the editor
// and korvu-cli hold it. Find every place of a tile in all 143 rooms against drawing one room anew (target
// 1: the Find dock fills no slower than a room shows); replace it everywhere, as one step of the history,
// against opening the image (target 2). Each for two tiles shown in every room: the median one by its
// count of places, and the demo's most common one (its floor, 90,458 places: the answer's size dominates).
#include "BenchFiles.h"
#include "RatioTable.h"
#include "Suites.h"
#include "rom/RomOffsets.h"
#include "session/EditRecord.h"
#include "session/TileSearch.h"
#include "view/DocumentView.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <set>
#include <tuple>

namespace korvu::bench {

namespace {

// The demo image opened, two tiles shown in every room (the median by places, the most common) and a tile
// no room shows.
struct SearchedImage {
    ImageDocument document;
    int32_t median = 0;
    int32_t common = 0;
    size_t medianPlaces = 0;
    size_t commonPlaces = 0;
    int32_t unused = -1;
};

SearchedImage& Searched() {
    static SearchedImage* image = [] {
        auto* made = new SearchedImage;
        made->document.Open(DemoImagePath());
        const std::vector<bool> used = TilesInUse(made->document);
        std::vector<std::pair<size_t, int32_t>> everywhere; // places, tile
        for (int32_t tile = 0; tile < int32_t(used.size()); ++tile) {
            if (!used[size_t(tile)]) {
                made->unused = tile;
                continue;
            }
            const std::vector<TilePlace> places = FindTile(made->document, tile, {});
            std::set<int32_t> rooms;
            for (const TilePlace& place : places)
                rooms.insert(place.room);
            if (rooms.size() == size_t(offsets::kRoomCount))
                everywhere.emplace_back(places.size(), tile);
        }
        std::sort(everywhere.begin(), everywhere.end());
        if (!everywhere.empty()) {
            std::tie(made->medianPlaces, made->median) = everywhere[everywhere.size() / 2];
            std::tie(made->commonPlaces, made->common) = everywhere.back();
        }
        return made;
    }();
    return *image;
}

void FindEveryRoom(benchmark::State& state, int32_t tile) {
    SearchedImage& image = Searched();
    for (auto _ : state) {
        const std::vector<TilePlace> places = FindTile(image.document, tile, {});
        benchmark::DoNotOptimize(places.data());
    }
}

// Each iteration replaces the tile by the unused one, or back: the same places each time, and each time
// every room's draft is made (or dropped) anew.
void ReplaceEveryRoom(benchmark::State& state, int32_t tile) {
    SearchedImage& image = Searched();
    if (image.unused < 0) {
        state.SkipWithError("the demo uses every tile");
        return;
    }
    bool back = false;
    for (auto _ : state) {
        const int32_t from = back ? image.unused : tile;
        const int32_t to = back ? tile : image.unused;
        const TileReplacement plan = PlanReplace(image.document, from, to, {});
        std::optional<HistoryStep> step = ApplyAsOneStep(image.document, plan.edits, "Replace Tile");
        if (step)
            image.document.Record(std::move(*step));
        back = !back;
    }
    if (back) { // the document as it was for the next figure
        const TileReplacement plan = PlanReplace(image.document, image.unused, tile, {});
        ApplyAsOneStep(image.document, plan.edits, "Replace Tile");
    }
}

} // namespace

void RegisterTileBenchmarks() {
    using benchmark::RegisterBenchmark;
    RegisterBenchmark("BM_FindTileEveryRoom/Median", [](benchmark::State& state) {
        FindEveryRoom(state, Searched().median);
    })->Unit(benchmark::kMicrosecond);
    RegisterBenchmark("BM_FindTileEveryRoom/MostCommon", [](benchmark::State& state) {
        FindEveryRoom(state, Searched().common);
    })->Unit(benchmark::kMicrosecond);
    RegisterBenchmark("BM_ReplaceTileEveryRoom/Median", [](benchmark::State& state) {
        ReplaceEveryRoom(state, Searched().median);
    })->Unit(benchmark::kMicrosecond);
    RegisterBenchmark("BM_ReplaceTileEveryRoom/MostCommon", [](benchmark::State& state) {
        ReplaceEveryRoom(state, Searched().common);
    })->Unit(benchmark::kMicrosecond);
    AddRatio({"find a tile in all rooms / draw one room", "BM_FindTileEveryRoom/Median",
              "BM_RedrawRoomView/Anew", 1.0, 1.0});
    AddRatio(
        {"  the most common tile", "BM_FindTileEveryRoom/MostCommon", "BM_RedrawRoomView/Anew", 1.0, 1.0});
    AddRatio({"replace a tile in all rooms / open demo", "BM_ReplaceTileEveryRoom/Median", "BM_OpenDemo", 1.0,
              2.0});
    AddRatio({"  the most common tile", "BM_ReplaceTileEveryRoom/MostCommon", "BM_OpenDemo", 1.0, 2.0});
    AddNote("find and replace: tiles shown in all 143 rooms, the median with " +
            std::to_string(Searched().medianPlaces) + " places, the most common with " +
            std::to_string(Searched().commonPlaces));
}

} // namespace korvu::bench
