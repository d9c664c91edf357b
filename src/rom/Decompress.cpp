// The game's graphics compression, as the decompressor reads it.
//
// A block is a run of commands ended by the byte 0xFF in header position (see CommandHeader.h for the
// one- and two-byte headers). Each command appends `count` bytes to the output:
//   0  copy:       `count` data bytes follow and are copied as they stand
//   1  repeat:     one byte v follows; v, v, v, ...
//   2  alternate:  two bytes a, b follow; a, b, a, b, ... (an odd count ends with a)
//   3  increment:  one byte v follows; v, v + 1, v + 2, ... modulo 256 (5, 6 and 7 decode alike)
//   4  back-copy:  a little-endian 16-bit position p follows; output bytes p, p + 1, ... are appended one
//                  at a time, so a run reaching into what this command writes repeats those bytes
// 0xFF in argument or data position is ordinary data. The block has no length field; the output area
// holds 2048 bytes, and a block that would produce more is cut off there.
#include "rom/CommandHeader.h"
#include "rom/globalVar.h"

#include <algorithm>
#include <climits>

namespace korvu {

namespace {

enum Command { kCopy = 0, kRepeat = 1, kAlternate = 2, kIncrement = 3, kBackCopy = 4 };

constexpr int32_t kHighByteShift = 8; // a back-copy position is stored low byte first

} // namespace

DecompressResult global::Decompress(int32_t romOffset, std::span<uint8_t, kDecompressCapacity> output) const {
    DecompressResult result;
    if (!rom)
        return result;
    const TsnesROM& image = *rom;

    // Kept wide so that stepping on from INT32_MAX cannot overflow; every such position lies past the end.
    int64_t position = romOffset;
    auto inImage = [&] { return position >= 0 && position < image.Size(); };
    auto next = [&] {
        const int32_t at = int32_t(std::min<int64_t>(position, INT32_MAX));
        ++position;
        return image.ReadByte(at); // 0xFF, counted, outside the image
    };
    int32_t& produced = result.produced;
    auto put = [&](uint8_t value) { output[size_t(produced++)] = value; };

    // Every pass either ends the loop or appends at least one byte, so there are at most 2048 passes.
    for (;;) {
        const bool headerInImage = inImage();
        const CommandHeader header{next()};
        if (!headerInImage)
            break; // the block runs off the end of the image without its terminator
        if (header.IsEnd()) {
            result.terminated = true;
            break;
        }
        if (produced >= kDecompressCapacity)
            break;
        const int32_t count =
            1 + (header.IsExtended() ? header.ExtendedLength(next()) : header.PlainLength());
        // A command that would run past the output area is cut off at its end, and decoding stops.
        const int32_t emit = std::min(count, kDecompressCapacity - produced);

        switch (header.Command()) {
        case kCopy:
            for (int32_t i = 0; i < emit; ++i)
                put(next());
            break;
        case kRepeat: {
            const uint8_t value = next();
            for (int32_t i = 0; i < emit; ++i)
                put(value);
            break;
        }
        case kAlternate: {
            const uint8_t first = next();
            const uint8_t second = next();
            for (int32_t i = 0; i < emit; ++i)
                put(i % 2 == 0 ? first : second);
            break;
        }
        case kBackCopy: {
            const int32_t low = next();
            const int32_t from = low | int32_t(next()) << kHighByteShift;
            // A position this call has not produced yet reads whatever the caller's area holds there;
            // one past the area reads 0. Nothing outside the area is ever read.
            for (int32_t i = 0; i < emit; ++i) {
                const int32_t source = from + i;
                put(source < kDecompressCapacity ? output[size_t(source)] : 0);
            }
            break;
        }
        default: { // kIncrement and its aliases 5, 6, 7
            const uint8_t value = next();
            for (int32_t i = 0; i < emit; ++i)
                put(uint8_t(value + i));
            break;
        }
        }
        if (emit < count)
            break;
    }
    return result;
}

} // namespace korvu
