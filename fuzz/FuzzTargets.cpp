#include "FuzzTargets.h"

#include "gamedata/DemoRom.h"
#include "render/RoomView.h"
#include "render/TilePicker.h"
#include "session/RoomSession.h"

#include <array>
#include <cstdlib>

namespace korvu::fuzz {

const std::vector<uint8_t>& DemoImage() {
    static const std::vector<uint8_t> image = MakeDemoImage(false);
    return image;
}

std::vector<uint8_t> ApplyPatches(const std::vector<uint8_t>& image, const uint8_t* data, size_t size) {
    std::vector<uint8_t> patched = image;
    for (size_t at = 0; at + kPatchSize <= size; at += kPatchSize) {
        const size_t offset = size_t(data[at]) | size_t(data[at + 1]) << 8 | size_t(data[at + 2]) << 16;
        patched[offset % patched.size()] = data[at + 3];
    }
    return patched;
}

void RunDecompress(const uint8_t* data, size_t size) {
    global globals;
    globals.Init();
    globals.rom = std::make_unique<TsnesROM>(std::vector<uint8_t>(data, data + size), "fuzz");
    globals.rom->headerOffset = 0;
    std::array<uint8_t, kDecompressCapacity> output{};
    const DecompressResult result = globals.Decompress(0, output);
    if (result.produced < 0 || result.produced > kDecompressCapacity) {
        std::abort();
    }
}

void RunLoadFile(const uint8_t* data, size_t size) {
    std::string error;
    std::unique_ptr<TsnesROM> image =
        TsnesROM::FromBytes(std::vector<uint8_t>(data, data + size), "fuzz.sfc", error);
    if (!image) {
        return;
    }
    RoomSession session;
    session.OpenImage(std::move(image));
}

void RunPatchedDemo(const uint8_t* data, size_t size) {
    RoomSession session;
    session.OpenImage(std::make_unique<TsnesROM>(ApplyPatches(DemoImage(), data, size), "fuzz.sfc"));
    if (!session.IsOpen()) {
        return;
    }
    session.state.gridMode = kGrid16;
    for (int32_t room = 0; room < offsets::kRoomCount; ++room) {
        session.globals.currentRoom = room;
        session.ShowRoom();
        const QImage view = RenderRoomView(session);
        const QImage picker = RenderTilePicker(session);
        if (view.isNull() || picker.isNull()) {
            std::abort();
        }
        session.romData.PackWorkLayout();
    }
}

} // namespace korvu::fuzz
