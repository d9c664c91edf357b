// The peer comparison (korvu_bench --korvu-peer, run by scripts/bench --peer): one room drawn by korvu-cli
// as a whole process - start, open the image, show the room, draw it, write the PNG - against Tiled's
// tmxrasterizer drawing the same room written as a Tiled map: two layers (BG2 under BG1) of 32 x 32
// tiles of 16x16 pixels, with a tileset of every 16x16 tile drawn by our own code in the room's palette.
// `info` of the same room is timed against the same peer, and `--version` shows the start-up alone.
//
// Each iteration starts the program once and waits for it. The ratio table compares the children's
// processor time (user + system, from wait4), which a loaded machine disturbs least, and shows the wall
// time beside it.
#include "BenchFiles.h"
#include "ChildProcess.h"
#include "RatioTable.h"
#include "Suites.h"
#include "gamedata/Brush.h"
#include "render/RoomView.h"
#include "render/TilePicker.h"
#include "view/DocumentView.h"

#include <QFile>
#include <QImage>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace korvu::bench {

namespace {

constexpr int32_t kPeerRoom = kFirstRoomShown; // the demo's own room, where the editor opens
constexpr int kChildRuns = 8;                  // processes started per repetition of each figure
const char* const kPeerProgram = "tmxrasterizer";

// The room's two layers as a Tiled map: `folder`/room.tmx and its tileset `folder`/room-tiles.png. The
// tileset holds every 16x16 tile of the image as the picker draws them (14 across), in the room's sheet
// slots and palette, transparent where a pixel is 0; a map tile is the tile's number + 1 (0: nothing,
// for a number past the table, which the room view does not draw either).
bool WritePeerMap(const DocumentView& view, const std::string& folder, std::string* error) {
    const int32_t count = view.Data().Tile16Count();
    const int32_t rows = (count + kPickerColumns - 1) / kPickerColumns;
    QImage tiles = NewBitmap(kPickerWidth, std::max(rows, 1) * 16);
    DrawTilePage(tiles, view.Data(), view.Room().graphics, 0, count);
    const std::string tilesPath = folder + "/room-tiles.png";
    if (!tiles.save(QString::fromStdString(tilesPath), "PNG")) {
        *error = "cannot write " + tilesPath;
        return false;
    }
    // layers[0] BG2 (drawn first), layers[1] BG1; each row by row from the top-left, as Tiled stores it.
    std::array<std::vector<int32_t>, 2> layers;
    for (int32_t index = 0; index < 2; ++index) {
        const int32_t layer = index == 0 ? kLayerBG2 : kLayerBG1;
        layers[size_t(index)].assign(size_t(kQuadrantColumns * kQuadrantColumns), 0);
        for (int32_t cell = 0; cell < kRoomCells; ++cell) {
            for (int32_t quadrant = 0; quadrant < 4; ++quadrant) {
                const QuadrantRef where{layer, cell, quadrant};
                const int32_t tile = view.TileAt(where);
                const QuadrantPos pos = PosOf(where);
                layers[size_t(index)][size_t(pos.row * kQuadrantColumns + pos.column)] =
                    tile >= 0 && tile < count ? tile + 1 : 0;
            }
        }
    }
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<map version=\"1.8\" orientation=\"orthogonal\" renderorder=\"right-down\" width=\"32\" "
        "height=\"32\" tilewidth=\"16\" tileheight=\"16\" infinite=\"0\" nextlayerid=\"3\" "
        "nextobjectid=\"1\">\n";
    xml += " <tileset firstgid=\"1\" name=\"room\" tilewidth=\"16\" tileheight=\"16\" tilecount=\"" +
           std::to_string(count) + "\" columns=\"" + std::to_string(kPickerColumns) + "\">\n";
    xml += "  <image source=\"room-tiles.png\" width=\"" + std::to_string(tiles.width()) + "\" height=\"" +
           std::to_string(tiles.height()) + "\"/>\n </tileset>\n";
    const std::array<const char*, 2> names = {"BG2", "BG1"};
    for (size_t index = 0; index < layers.size(); ++index) {
        xml += " <layer id=\"" + std::to_string(index + 1) + "\" name=\"" + names[index] +
               "\" width=\"32\" height=\"32\">\n  <data encoding=\"csv\">\n";
        for (size_t i = 0; i < layers[index].size(); ++i) {
            xml += std::to_string(layers[index][i]);
            xml += i + 1 == layers[index].size() ? "\n" : (i + 1) % kQuadrantColumns == 0 ? ",\n" : ",";
        }
        xml += "  </data>\n </layer>\n";
    }
    xml += "</map>\n";
    const std::string mapPath = folder + "/room.tmx";
    QFile map(QString::fromStdString(mapPath));
    if (!map.open(QIODevice::WriteOnly) || map.write(xml.data(), qint64(xml.size())) != qint64(xml.size())) {
        *error = "cannot write " + mapPath;
        return false;
    }
    return true;
}

struct PeerFiles {
    std::string image; // the demo image
    std::string map;   // room.tmx
    std::string png;   // where both programs write their picture
    std::string error; // why the comparison cannot run
};

// The peer's picture of the map against the room view with only BG2 and BG1 shown: where the peer left
// a pixel transparent the room view shows its black background. Says how many pixels differ.
std::string CheckPeerPicture(const DocumentView& view, const std::string& png) {
    const QImage peer = QImage(QString::fromStdString(png)).convertToFormat(QImage::Format_ARGB32);
    const QImage ours = RenderRoomView(view.Data(), view.Room(), view.Options());
    if (peer.size() != ours.size()) {
        return "the peer's picture is not 512x512";
    }
    int64_t differing = 0;
    for (int y = 0; y < ours.height(); ++y) {
        for (int x = 0; x < ours.width(); ++x) {
            const QRgb theirs = peer.pixel(x, y);
            const QRgb expected = qAlpha(theirs) == 0 ? 0u : (theirs & 0xFFFFFFu);
            differing += (ours.pixel(x, y) & 0xFFFFFFu) != expected ? 1 : 0;
        }
    }
    return std::to_string(differing) + " of " + std::to_string(ours.width() * ours.height()) +
           " pixels differ from the room view's two layers";
}

const PeerFiles& Files() {
    static const PeerFiles files = [] {
        PeerFiles made;
        made.image = DemoImagePath();
        made.map = ScratchFolder() + "/room.tmx";
        made.png = ScratchFolder() + "/peer-room.png";
        ImageDocument document;
        DocumentView view{document};
        if (!view.Open(made.image).ok) {
            made.error = "cannot open the demo image";
            return made;
        }
        view.ShowRoom(kPeerRoom);
        view.SetShowFlags(kShowBG1 | kShowBG2);
        if (!WritePeerMap(view, ScratchFolder(), &made.error)) {
            return made;
        }
        if (!RunChild({kPeerProgram, made.map, made.png}).ok) {
            made.error = "tmxrasterizer did not run (scripts/bench --peer installs Debian's tiled)";
            return made;
        }
        AddNote("peer map of room " + std::to_string(kPeerRoom) + ": " + CheckPeerPicture(view, made.png));
        return made;
    }();
    return files;
}

void TimeChildren(benchmark::State& state, const std::vector<std::string>& arguments) {
    if (!Files().error.empty()) {
        state.SkipWithError(Files().error.c_str());
        return;
    }
    TimeChildRuns(state, arguments);
}

const std::string kRoomNumber = std::to_string(kPeerRoom);

void BM_PeerRasterizeMap(benchmark::State& state) {
    TimeChildren(state, {kPeerProgram, Files().map, Files().png});
}

void BM_CliRenderRoom(benchmark::State& state) {
    TimeChildren(state, {KORVU_CLI_PATH, "render", Files().image, "--room", kRoomNumber, "-o", Files().png});
}

void BM_CliInfoRoom(benchmark::State& state) {
    TimeChildren(state, {KORVU_CLI_PATH, "info", Files().image, "--room", kRoomNumber});
}

void BM_CliVersion(benchmark::State& state) {
    TimeChildren(state, {KORVU_CLI_PATH, "--version"});
}

} // namespace

void RegisterPeerBenchmarks() {
    struct Figure {
        const char* name;
        void (*function)(benchmark::State&);
    };
    for (const Figure& figure :
         {Figure{"BM_PeerRasterizeMap", BM_PeerRasterizeMap}, Figure{"BM_CliRenderRoom", BM_CliRenderRoom},
          Figure{"BM_CliInfoRoom", BM_CliInfoRoom}, Figure{"BM_CliVersion", BM_CliVersion}}) {
        benchmark::RegisterBenchmark(figure.name, figure.function)
            ->UseManualTime()
            ->Iterations(kChildRuns)
            ->Unit(benchmark::kMillisecond);
    }
    for (const Clock clock : {Clock::ChildProcessor, Clock::Wall}) {
        AddRatio({"cli render, one room / tmxrasterizer", "BM_CliRenderRoom", "BM_PeerRasterizeMap", 1.0, 0.8,
                  0.0, clock});
        AddRatio({"cli info, one room / tmxrasterizer", "BM_CliInfoRoom", "BM_PeerRasterizeMap", 1.0, 0.8,
                  0.0, clock});
        AddRatio({"cli --version (start-up) / tmxrasterizer", "BM_CliVersion", "BM_PeerRasterizeMap", 1.0,
                  0.0, 0.0, clock});
    }
}

} // namespace korvu::bench
