#pragma once
// The bodies of the three fuzz targets. The libFuzzer entry points call them, and the ordinary test suite
// replays every input kept under tests/data/fuzz-regressions through them.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace korvu::fuzz {

// The demo image, built once per process.
const std::vector<uint8_t>& DemoImage();

// The patched-demo input: a list of 4-byte patches, each a 24-bit little-endian ROM offset (taken modulo
// the image size) and the byte to store there. Trailing bytes that make no whole patch are ignored.
inline constexpr size_t kPatchSize = 4;
void ApplyPatches(std::vector<uint8_t>& image, const uint8_t* data, size_t size);

// The decompressor on arbitrary bytes (the block starts at offset 0 of an image made of them).
void RunDecompress(const uint8_t* data, size_t size);
// The load sequence on the raw input as a whole file, then the first room shown.
void RunLoadFile(const uint8_t* data, size_t size);
// The demo image patched by the input and opened; for each room the patch reached (a changed record, at
// most two, or else one named by the input's first byte): shown, painted, both views drawn, layout packed
// by a Save As into a scratch file in memory (its bytes counted, not written; its sprite names drawn only
// where the patch changed the sprite list). Needs a QGuiApplication.
void RunPatchedDemo(const uint8_t* data, size_t size);

} // namespace korvu::fuzz
