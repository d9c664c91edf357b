#pragma once
// The benchmark groups of korvu_bench, registered by main() in this order. Each adds its benchmarks and
// the rows of the ratio table that compare them.
#include "gamedata/GameData.h"
#include "render/RoomOnShow.h"

namespace benchmark {
class State;
}
namespace korvu {
class GameData;
struct RoomOnShow;
struct ViewOptions;
} // namespace korvu

namespace korvu::bench {

void RegisterOpenBenchmarks();   // open_bench.cpp: the load sequence against reading the file
void RegisterRedrawBenchmarks(); // render_bench.cpp: room view and picker against a memset
void RegisterEditorBenchmarks(); // editor_bench.cpp: one paint event in the window against the redraw
void RegisterSaveBenchmarks();   // save_bench.cpp: Save and packing against writing and flushing a file
void RegisterExportBenchmarks(); // export_bench.cpp: exporting all rooms against encoding their PNGs
void RegisterSpaceBenchmarks();  // space_bench.cpp: korvu-cli space against korvu-cli info, as processes
// tiles_bench.cpp: find and replace of a tile in every room against drawing one room and opening the image
void RegisterTileBenchmarks();
// peer_bench.cpp (with --korvu-peer only): korvu-cli render/info of one room as whole processes against
// Tiled's tmxrasterizer drawing the same room from a map written here.
void RegisterPeerBenchmarks();
// render_bench.cpp: `view`'s room redrawn once per iteration with nothing of the last redraw to reuse:
// one palette colour changes before each, as the whole palette does when another room is shown.
// The room view drawn again and again, each time with palette 0 colour 1 changed, so that nothing of the
// last drawing can be kept.
void RedrawAnew(benchmark::State& state, const GameData& data, const RoomOnShow& room,
                const ViewOptions& view);
// Closes the editor window of editor_bench.cpp, before the QApplication goes.
void ReleaseWindows();
// main.cpp: the editor windows of the benchmarks list the files they open under File > Open Recent; this
// keeps that list in a settings file of Qt's test mode (under ~/.qttest), apart from the user's own.
void KeepSettingsApart();

// memory_bench.cpp: the resident memory of an empty window and of the editor with the demo image open,
// each measured in a child process of its own (this binary started again with kMemoryModeOption).
inline constexpr const char* kMemoryModeOption = "--korvu-memory=";
int RunMemoryMode(int argc, char** argv, const char* mode); // the child's work; returns its exit code
void MeasureMemory();                                       // starts both children, adds the notes

} // namespace korvu::bench
