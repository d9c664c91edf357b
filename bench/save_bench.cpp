// Save: ImageDocument::Save (PackWorkLayout, then the crash-safe write: a temporary file written, flushed to
// disk, renamed over the image, its folder flushed) against writing the same bytes to a new file and
// flushing it. Wall time: waiting for the disk is what the user feels as a pause.
//
// Packing alone, for the hardest room: all 512 cells need new definitions, in a table 90% in use (the
// definitions in use first, the free ones at the top). Measured against the same write and flush, with
// the plain linear search per cell beside it to show what the index in PackWorkLayout saves.
#include "BenchFiles.h"
#include "RatioTable.h"
#include "Suites.h"
#include "view/DocumentView.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <memory>
#include <set>
#include <string>
#include <unistd.h>

namespace korvu::bench {

namespace {

constexpr int32_t kDefinitionBytes = 8; // four 16-bit tile numbers per stored definition
constexpr double kShareInUse = 0.9;     // of the 4096 definitions
constexpr mode_t kNewFileMode = 0666;   // as a save creates a new file

bool WriteAll(int fd, const std::vector<uint8_t>& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote <= 0) {
            return false;
        }
        done += size_t(wrote);
    }
    return true;
}

// The baseline: the image's bytes written to a new file and flushed to disk. Removing the file is not
// measured.
void BM_WriteAndFlushNewFile(benchmark::State& state) {
    const std::vector<uint8_t>& bytes = DemoImageBytes();
    int64_t number = 0;
    for (auto _ : state) {
        const std::string path = ScratchFolder() + "/plain-" + std::to_string(number++) + ".sfc";
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
        const bool ok = fd >= 0 && WriteAll(fd, bytes) && ::fsync(fd) == 0;
        if (fd >= 0) {
            ::close(fd);
        }
        state.PauseTiming();
        ::unlink(path.c_str());
        state.ResumeTiming();
        if (!ok) {
            state.SkipWithError("cannot write the scratch file");
            break;
        }
    }
}

// File > Save after one painted quadrant, as in the editor.
void BM_SaveDemo(benchmark::State& state) {
    ImageDocument document;
    DocumentView view{document};
    if (!view.Open(CopyOfDemoImage("save.sfc")).ok) {
        state.SkipWithError("cannot open the demo image");
        return;
    }
    const QuadrantRef first{kLayerBG1, 0, 0};
    for (auto _ : state) {
        const QuadrantEdit edit{first, (view.TileAt(first) + 1) % view.Data().Tile16Count()};
        view.ApplyEdits(std::span(&edit, 1));
        const SaveResult result = view.Document().Save();
        if (!result.written || !result.outOfSpace.empty()) {
            state.SkipWithError(("save failed: " + result.error).c_str());
            break;
        }
    }
}

// File > Save of pending edits in 20 rooms at once: one painted quadrant in each (a new combination, so
// each room takes over a definition) and the sprite of every fifth room moved: every record written, every
// layout packed in room order, then the one write.
void BM_SaveDrafts20(benchmark::State& state) {
    constexpr int32_t kRooms = 20;
    constexpr int32_t kRoomStep = 7;   // rooms 0, 7, ... 133: spread over the image
    constexpr int32_t kMovedEvery = 5; // of those, every fifth also moves its first sprite
    ImageDocument document;
    if (!document.Open(CopyOfDemoImage("drafts.sfc")).ok) {
        state.SkipWithError("cannot open the demo image");
        return;
    }
    const QuadrantRef first{kLayerBG1, 0, 0};
    int32_t round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++round;
        for (int32_t i = 0; i < kRooms; ++i) {
            const int32_t room = i * kRoomStep;
            const int32_t tile = (document.TileAt(room, first) + 1) % document.Data().Tile16Count();
            document.Apply(LayoutEdit{room, {QuadrantEdit{first, tile}}});
            if (i % kMovedEvery == 0 && !document.RecordOf(room).sprites.empty()) {
                document.Apply(RoomContentEdit{room, SpriteMove{0, 16 * (round % 2), 16}});
            }
        }
        state.ResumeTiming();
        const SaveResult result = document.Save();
        if (!result.written) {
            state.SkipWithError(("save failed: " + result.error).c_str());
            break;
        }
    }
}

// File > Save that moves every room's object and sprite data: each room's door and sprite lists one entry
// longer, so no table fits its old place; each goes to declared free space (sprite data in its bank), every
// pointer follows, and the freed bytes are recorded beside the image. Opening a fresh copy is not measured.
void BM_SaveMovingEveryList(benchmark::State& state) {
    // Unused by the demo image: bank $09 past its sprite lists, and the bytes past the last room layout.
    const std::vector<ByteSpan> declared = {{0x48800, 0x4DB00}, {0x17C000, 0x200000}};
    int64_t number = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ImageDocument document;
        if (!document.Open(CopyOfDemoImage("moving-" + std::to_string(number++ % 2) + ".sfc")).ok) {
            state.SkipWithError("cannot open the demo image");
            break;
        }
        document.SetSpaceFile(SpaceFile{declared, {}, 0});
        for (int32_t room = 0; room < offsets::kRoomCount; ++room) {
            document.Apply(RoomContentEdit{room, DoorAdd{0, 1, 2}});
            document.Apply(RoomContentEdit{room, SpriteAdd{16, 16, 1}});
        }
        state.ResumeTiming();
        const SaveResult result = document.Save();
        if (!result.written) {
            state.SkipWithError(("save failed: " + result.error).c_str());
            break;
        }
    }
}

// The demo image with its definition table 90% in use and a work layout whose 512 cells all hold
// contents no definition has, so every cell takes over a free definition until none is left.
class CrowdedTable {
public:
    CrowdedTable() {
        if (!romData.LoadImage(std::make_unique<TsnesROM>(DemoImageBytes(), "crowded.sfc")).ok) {
            return;
        }
        const int32_t inUse = int32_t(kShareInUse * double(romData.tiles32.size()));
        std::set<std::array<int32_t, 4>> defined;
        for (size_t j = 0; j < romData.tiles32.size(); ++j) {
            romData.tiles32[j].inUse = int32_t(j) < inUse;
            defined.insert(romData.tiles32[j].subTiles);
        }
        // Tile numbers from a fixed pseudo-random sequence: contents that repeat or exist are drawn again.
        uint32_t random = 1;
        const uint32_t tiles = uint32_t(romData.Tile16Count());
        for (auto& layer : workLayout) {
            for (auto& cell : layer) {
                do {
                    for (int32_t& quadrant : cell) {
                        random = random * 1664525u + 1013904223u;
                        quadrant = int32_t((random >> 8) % tiles);
                    }
                } while (defined.contains(cell));
                defined.insert(cell);
            }
        }
        tables = romData.tiles32;
        room = romData.rooms[size_t(kRoom)];
        ready = true;
    }

    // The table and the room's layout as they were before packing.
    void Restore() {
        romData.tiles32 = tables;
        romData.rooms[size_t(kRoom)] = room;
    }

    static constexpr int32_t kRoom = kFirstRoomShown;
    GameData romData;
    WorkLayout workLayout{};
    bool ready = false;

private:
    std::vector<Ttile32x32> tables;
    Troom room;
};

// The plain search: for every cell, all definitions scanned for an equal one, then for a free one. The
// same result as PackWorkLayout (its tests check that), written as directly as possible.
void PackByLinearSearch(GameData& romData, int32_t current, const WorkLayout& workLayout) {
    Troom& room = romData.rooms[size_t(current)];
    std::vector<Ttile32x32>& definitions = romData.tiles32;
    for (int32_t cell = 0; cell < kRoomCells; ++cell) {
        for (int32_t layerIndex = 0; layerIndex < 2; ++layerIndex) {
            const auto& content = workLayout[size_t(layerIndex)][size_t(cell)];
            size_t j = 0;
            while (j < definitions.size() && definitions[j].subTiles != content) {
                ++j;
            }
            if (j == definitions.size()) {
                j = 0;
                while (j < definitions.size() && definitions[j].inUse) {
                    ++j;
                }
                if (j == definitions.size()) {
                    continue; // out of space: the cell keeps its definition
                }
                definitions[j].SetSubTiles(content[0], content[1], content[2], content[3]);
            }
            definitions[j].inUse = true;
            room.SetLayout(layerIndex == 0 ? kLayerBG1 : kLayerBG2, cell, int32_t(j));
        }
    }
    TsnesROM& rom = *romData.Rom();
    for (size_t i = 0; i < definitions.size(); ++i) {
        definitions[i].WriteToRom(rom, offsets::kTiles32Table + kDefinitionBytes * int32_t(i));
    }
    room.WriteLayout(rom, offsets::kRoomLayouts + current * offsets::kRoomLayoutSize);
}

template <bool kLinear> void PackCrowded(benchmark::State& state) {
    CrowdedTable crowded;
    if (!crowded.ready) {
        state.SkipWithError("cannot open the demo image");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        crowded.Restore();
        state.ResumeTiming();
        if constexpr (kLinear) {
            PackByLinearSearch(crowded.romData, crowded.kRoom, crowded.workLayout);
        } else {
            benchmark::DoNotOptimize(crowded.romData.PackWorkLayout(crowded.kRoom, crowded.workLayout));
        }
    }
}

} // namespace

void RegisterSaveBenchmarks() {
    using benchmark::RegisterBenchmark;
    RegisterBenchmark("BM_WriteAndFlushNewFile", BM_WriteAndFlushNewFile)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    RegisterBenchmark("BM_SaveDemo", BM_SaveDemo)->Unit(benchmark::kMillisecond)->UseRealTime();
    RegisterBenchmark("BM_SaveDrafts20", BM_SaveDrafts20)->Unit(benchmark::kMillisecond)->UseRealTime();
    RegisterBenchmark("BM_SaveMovingEveryList", BM_SaveMovingEveryList)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    RegisterBenchmark("BM_PackWorkLayout/AllNew90", PackCrowded<false>)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    RegisterBenchmark("BM_PackLinearSearch/AllNew90", PackCrowded<true>)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    AddRatio({"save / write and flush a new file", "BM_SaveDemo", "BM_WriteAndFlushNewFile", 1.0, 2.0, 0.0,
              Clock::Wall});
    AddRatio({"save of drafts in 20 rooms / write and flush", "BM_SaveDrafts20", "BM_WriteAndFlushNewFile",
              1.0, 3.0, 0.0, Clock::Wall});
    AddRatio({"save moving every room's object and sprite data / write and flush", "BM_SaveMovingEveryList",
              "BM_WriteAndFlushNewFile", 1.0, 3.0, 0.0, Clock::Wall});
    AddRatio({"pack 512 new cells (90% used) / write", "BM_PackWorkLayout/AllNew90",
              "BM_WriteAndFlushNewFile", 1.0, 1.0, 0.0, Clock::Wall});
    AddRatio({"  linear search instead / write", "BM_PackLinearSearch/AllNew90", "BM_WriteAndFlushNewFile",
              1.0, 0.0, 0.0, Clock::Wall});
}

} // namespace korvu::bench
