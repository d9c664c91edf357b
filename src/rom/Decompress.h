#pragma once
// The game's graphics decompressor (the format is described in Decompress.cpp; Compressor.h is its
// inverse).
#include "rom/SNESROM.h"

#include <cstdint>
#include <span>

namespace korvu {

inline constexpr int32_t kDecompressCapacity = 2048; // bytes a decompressed graphics block may fill

struct DecompressResult {
    int32_t produced = 0;    // bytes written into the output area
    bool terminated = false; // the block ended with its 0xFF byte (not at the 2048-byte limit or image end)
    int32_t read = 0;        // bytes of the block inside the image that were read, its end byte included
};

// Unpacks the compressed graphics block at romOffset of `image` into `output`. Writes only the bytes it
// produces, never more than 2048.
DecompressResult Decompress(const TsnesROM& image, int32_t romOffset,
                            std::span<uint8_t, kDecompressCapacity> output);

} // namespace korvu
