// Find and replace of a 16x16 tile across every room of the demo image, on the document as the editor
// and korvu-cli hold it. Find every place of a tile in all 143 rooms against drawing one room anew (target
// 1: the Find dock fills no slower than a room shows); replace it everywhere, as one step of the history,
// against opening the image (target 2).
#include "BenchFiles.h"
#include "RatioTable.h"
#include "Suites.h"
#include "session/EditRecord.h"
#include "session/TileSearch.h"
#include "view/DocumentView.h"

#include <benchmark/benchmark.h>

#include <set>

namespace korvu::bench {

namespace {

// The demo image opened, the tile it shows in the most rooms and a tile no room shows.
struct SearchedImage {
    ImageDocument document;
    int32_t common = 0;
    int32_t unused = -1;
    size_t rooms = 0;
};

SearchedImage& Searched() {
    static SearchedImage* image = [] {
        auto* made = new SearchedImage;
        made->document.Open(DemoImagePath());
        const std::vector<bool> used = TilesInUse(made->document);
        for (int32_t tile = 0; tile < int32_t(used.size()); ++tile) {
            if (!used[size_t(tile)]) {
                made->unused = tile;
                continue;
            }
            std::set<int32_t> rooms;
            for (const TilePlace& place : FindTile(made->document, tile, {}))
                rooms.insert(place.room);
            if (rooms.size() > made->rooms) {
                made->rooms = rooms.size();
                made->common = tile;
            }
        }
        return made;
    }();
    return *image;
}

void BM_FindTileEveryRoom(benchmark::State& state) {
    SearchedImage& image = Searched();
    for (auto _ : state) {
        const std::vector<TilePlace> places = FindTile(image.document, image.common, {});
        benchmark::DoNotOptimize(places.data());
    }
}

// Each iteration replaces the common tile by the unused one, or back: the same places each time, and each
// time every room's draft is made (or dropped) anew.
void BM_ReplaceTileEveryRoom(benchmark::State& state) {
    SearchedImage& image = Searched();
    if (image.unused < 0) {
        state.SkipWithError("the demo uses every tile");
        return;
    }
    bool back = false;
    for (auto _ : state) {
        const int32_t from = back ? image.unused : image.common;
        const int32_t to = back ? image.common : image.unused;
        const TileReplacement plan = PlanReplace(image.document, from, to, {});
        std::optional<HistoryStep> step = ApplyAsOneStep(image.document, plan.edits, "Replace Tile");
        if (step)
            image.document.Record(std::move(*step));
        back = !back;
    }
}

} // namespace

void RegisterTileBenchmarks() {
    benchmark::RegisterBenchmark("BM_FindTileEveryRoom", BM_FindTileEveryRoom)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_ReplaceTileEveryRoom", BM_ReplaceTileEveryRoom)
        ->Unit(benchmark::kMicrosecond);
    AddRatio({"find a tile in all rooms / draw one room", "BM_FindTileEveryRoom", "BM_RedrawRoomView/Anew",
              1.0, 1.0});
    AddRatio({"replace a tile in all rooms / open demo", "BM_ReplaceTileEveryRoom", "BM_OpenDemo", 1.0, 2.0});
    AddNote("find and replace: the demo's most widespread tile, shown in " +
            std::to_string(Searched().rooms) + " of 143 rooms");
}

} // namespace korvu::bench
