#include "FuzzTargets.h"

#include "demo/DemoRom.h"
#include "render/Canvas.h"
#include "render/RoomView.h"
#include "render/TilePicker.h"
#include "rom/AtomicFile.h"
#include "rom/Decompress.h"
#include "view/DocumentView.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace korvu::fuzz {

namespace {

// What RunPatchedDemo paints into each room: tile numbers in steps of 9 up to 1400, so that some lie past
// the 16x16 table (1311 entries at most), at a place that moves 40 pixels to the right from room to room.
constexpr int32_t kPaintedTileStep = 9;
constexpr int32_t kPaintedTileRange = 1400;
constexpr int32_t kPaintStep = 40;
// Rooms drawn at most for the records a patch changed (a patch of a pointer table can move many).
constexpr size_t kMostRoomsDrawn = 2;
// What the decompressor's output area holds before the call, so that a stray write shows.
constexpr uint8_t kUntouchedByte = 0xA5;
// Sprites drawn at most in a room whose sprite list a patch changed (a real room has up to 16 or so).
constexpr size_t kMostSpritesDrawn = 24;
// Where the patched-demo target saves: a folder in memory, so that a million saves wear no disk.
constexpr const char* kMemoryFolder = "/dev/shm";

} // namespace

const std::vector<uint8_t>& DemoImage() {
    static const std::vector<uint8_t> image = MakeDemoImage(false);
    return image;
}

void ApplyPatches(std::vector<uint8_t>& image, const uint8_t* data, size_t size) {
    for (size_t at = 0; at + kPatchSize <= size; at += kPatchSize) {
        const size_t offset = size_t(data[at]) | size_t(data[at + 1]) << 8 | size_t(data[at + 2]) << 16;
        image[offset % image.size()] = data[at + 3];
    }
}

void RunDecompress(const uint8_t* data, size_t size) {
    TsnesROM image(std::vector<uint8_t>(data, data + size), "fuzz");
    image.headerOffset = 0;
    // The output area starts filled with a pattern: the decompressor writes only the bytes it produces,
    // so everything past them must still hold the pattern afterwards.
    std::array<uint8_t, kDecompressCapacity> output;
    output.fill(kUntouchedByte);
    const DecompressResult result = Decompress(image, 0, output);
    if (result.produced < 0 || result.produced > kDecompressCapacity) {
        std::abort();
    }
    for (size_t at = size_t(result.produced); at < output.size(); ++at) {
        if (output[at] != kUntouchedByte) {
            std::abort();
        }
    }
}

void RunLoadFile(const uint8_t* data, size_t size) {
    std::string error;
    // Copied with memcpy: under AddressSanitizer a vector built from a range copies byte by byte.
    std::vector<uint8_t> bytes(size);
    if (size > 0) {
        std::memcpy(bytes.data(), data, size);
    }
    std::unique_ptr<TsnesROM> image = TsnesROM::FromBytes(std::move(bytes), "fuzz.sfc", error);
    if (!image) {
        // A refusal always says why, naming the file.
        if (error.rfind("fuzz.sfc: ", 0) != 0) {
            std::abort();
        }
        return;
    }
    ImageDocument shownDocument;
    DocumentView shown{shownDocument};
    if (shown.OpenImage(std::move(image)).ok) {
        (void)shown.Header();
    }
}

namespace {

// The demo image as it loads without a patch, kept for the process: a patched load is compared with it to
// find the rooms the patch reached.
const DocumentView& PlainDemo() {
    static ImageDocument plainDocument;
    static DocumentView plain{plainDocument};
    static const bool loaded = plain.OpenImage(std::make_unique<TsnesROM>(DemoImage(), "demo.sfc")).ok;
    if (!loaded) {
        std::abort();
    }
    return plain;
}

bool SameRecord(const Troom& a, const Troom& b) {
    return a.bg1Layout == b.bg1Layout && a.bg2Layout == b.bg2Layout && a.header == b.header &&
           a.layoutNumber == b.layoutNumber && a.telepathicMessage == b.telepathicMessage &&
           a.paletteSet == b.paletteSet && a.objects1 == b.objects1 && a.objects2 == b.objects2 &&
           a.objects3 == b.objects3 && a.doors == b.doors && a.sprites == b.sprites;
}

// The rooms a patch can reach: those whose record or pits-hurt flag the patched load reads differently
// (at most kMostRoomsDrawn), or, when it changed no record, the one room named by the input's first byte.
// A patch of a shared table (graphics, palettes, blocksets, 16x16 and 32x32 tiles) reaches every room
// alike, and any one of them draws whatever the patch did to the table. Drawing all 143 rooms for every
// input made one input cost seconds under the sanitizers; a room drawn costs tens of milliseconds there
// (its sprite names most of all).
// The file the patched-demo target saves into, one per process, removed when the process ends.
class ScratchImage {
public:
    ScratchImage() {
        std::error_code error;
        const std::filesystem::path folder = std::filesystem::is_directory(kMemoryFolder, error)
                                                 ? std::filesystem::path(kMemoryFolder)
                                                 : std::filesystem::temp_directory_path();
        path = (folder / ("korvu-fuzz-" + std::to_string(::getpid()) + ".sfc")).string();
    }
    ~ScratchImage() {
        std::error_code error;
        std::filesystem::remove(path, error);
    }
    ScratchImage(const ScratchImage&) = delete;
    ScratchImage& operator=(const ScratchImage&) = delete;
    std::string path;
};

const std::string& ScratchImagePath() {
    static const ScratchImage scratch;
    return scratch.path;
}

// The save's system calls, all real but the writing of the bytes, which only counts them: the target
// checks what the packer stored in the document, and copying 2 MiB into a file cost more than the packing.
const FileOps& CountingWriteOps() {
    static const FileOps ops = [] {
        FileOps counting = RealFileOps();
        counting.write = [](int, const void*, size_t count) { return ssize_t(count); };
        return counting;
    }();
    return ops;
}

// Whether the patched load reads room `room`'s sprite list differently: its frames and names then draw
// something the unpatched demo does not (a name costs more to draw than the rest of the room together).
bool SpritesReached(const DocumentView& patched, int32_t room) {
    return patched.Data().rooms[size_t(room)].sprites != PlainDemo().Data().rooms[size_t(room)].sprites;
}

std::vector<int32_t> RoomsReached(const DocumentView& patched, const uint8_t* data, size_t size) {
    const GameData& plain = PlainDemo().Data();
    std::vector<int32_t> rooms;
    for (int32_t room = 0; room < offsets::kRoomCount && rooms.size() < kMostRoomsDrawn; ++room) {
        if (!SameRecord(patched.Data().rooms[size_t(room)], plain.rooms[size_t(room)]) ||
            patched.Data().pitsHurt[size_t(room)] != plain.pitsHurt[size_t(room)]) {
            rooms.push_back(room);
        }
    }
    if (rooms.empty()) {
        rooms.push_back(size > 0 ? data[0] % offsets::kRoomCount : 0);
    }
    return rooms;
}

} // namespace

void RunPatchedDemo(const uint8_t* data, size_t size) {
    // One document for the process, opened anew on each input as File > Open opens another file: the load
    // rebuilds everything from the image (and keeps the room records' lists, which is what it promises).
    static ImageDocument shownDocument;
    static DocumentView shown{shownDocument};
    // The demo is copied into the memory of the image before, and with memcpy: a fresh 2 MiB faults in
    // 512 new pages on every input, and under AddressSanitizer a vector's copy is a byte loop.
    std::vector<uint8_t> patched = shown.Document().TakeSpareImageMemory();
    patched.resize(DemoImage().size());
    std::memcpy(patched.data(), DemoImage().data(), patched.size());
    ApplyPatches(patched, data, size);
    shown.OpenImage(std::make_unique<TsnesROM>(std::move(patched), "fuzz.sfc"));
    if (!shown.IsOpen()) {
        return;
    }
    // The window's two bitmaps, kept and cleared as a fresh one is, for every room drawn.
    static QImage view = RenderRoomView(shown.Data(), shown.Room(), shown.Options());
    static QImage picker =
        RenderTilePicker(shown.Data(), shown.Room().graphics, shown.Picker(), shown.Options().grid);
    if (view.isNull() || picker.isNull()) {
        std::abort();
    }
    // The grid mode, the picker page and the painted tile change with the room, so all three grids, all
    // pages (and a tile number past the table) are drawn, and the packing has a new combination to place.
    for (const int32_t room : RoomsReached(shown, data, size)) {
        shown.ShowRoom(room);
        shown.SetGridMode(GridModeOf(room % kGridModeCount));
        shown.SetEditLayer(1 + room % 2);
        shown.SetPickerPage(room % kPickerPages);
        shown.SelectTile((room * kPaintedTileStep) % kPaintedTileRange);
        shown.PaintAt(room * kPaintStep % kRoomPixels, room * kPaintStep / kRoomPixels * kCellPixels);
        const RoomOnShow& onShow = shown.Room();
        const ViewOptions& options = shown.Options();

        view.fill(kBackgroundColour);
        if (SpritesReached(shown, room)) {
            // The first sprites of the list: a patched pointer can give a list of hundreds, and each name
            // costs a millisecond under the sanitizers while drawing no differently from the first ones.
            RoomOnShow drawn = onShow;
            drawn.record.sprites.resize(std::min(drawn.record.sprites.size(), kMostSpritesDrawn));
            DrawRoom(view, shown.Data(), drawn, options.showFlags);
        } else {
            DrawRoom(view, shown.Data(), onShow, options.showFlags & ~kShowSprites);
        }
        DrawRoomGrid(view, options.grid);

        picker.fill(kBackgroundColour);
        const int32_t first = shown.Picker().page * kPickerPageTiles;
        DrawTilePage(picker, shown.Data(), onShow.graphics, first, first + kPickerPageTiles);
        DrawPickerGrid(picker, options.grid);
        DrawSelectionFrame(picker, shown.Picker().selectedTile, shown.Picker().page);

        // Save packs the work layout (into the scratch file in memory): every cell that found a definition
        // expands to its edit again.
        const WorkLayout edited = onShow.layout;
        const SaveResult saved = shown.Document().SaveCopy(ScratchImagePath(), {}, CountingWriteOps());
        if (!saved.written) {
            std::abort();
        }
        const std::vector<RoomOutOfSpaceCell>& full = saved.outOfSpace;
        const WorkLayout stored = shown.Data().ExpandLayout(room);
        for (int32_t layer = 0; layer < 2; ++layer) {
            for (int32_t cell = 0; cell < kRoomCells; ++cell) {
                const bool skipped = std::any_of(full.begin(), full.end(), [&](const RoomOutOfSpaceCell& c) {
                    return c.room == room && c.cell.layer == layer + 1 && c.cell.cell == cell;
                });
                if (!skipped && stored[size_t(layer)][size_t(cell)] != edited[size_t(layer)][size_t(cell)]) {
                    std::abort();
                }
            }
        }
    }
}

} // namespace korvu::fuzz
