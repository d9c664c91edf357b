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
#include "rom/Decompress.h"
#include "rom/CommandHeader.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace korvu {

namespace {

enum Command { kCopy = 0, kRepeat = 1, kAlternate = 2, kIncrement = 3, kBackCopy = 4 };

constexpr int32_t kHighByteShift = 8; // a back-copy position is stored low byte first

} // namespace

DecompressResult Decompress(const TsnesROM& image, int32_t romOffset,
                            std::span<uint8_t, kDecompressCapacity> output) {
    DecompressResult result;

    // The block is read from the image's bytes from romOffset to the image's end; a read beyond them goes
    // through ReadByte, which returns 0xFF and counts it. Kept wide so that stepping on from INT32_MAX
    // cannot overflow; every such position lies past the end.
    const int64_t imageSize = image.Size();
    const std::span<const uint8_t> source = romOffset >= 0 && romOffset < imageSize
                                                ? image.Bytes(romOffset, int32_t(imageSize - romOffset))
                                                : std::span<const uint8_t>();
    const int64_t available = int64_t(source.size());
    int64_t read = 0; // bytes of the block read so far
    auto next = [&] {
        if (read < available)
            return source[size_t(read++)];
        const int32_t at = int32_t(std::min<int64_t>(int64_t(romOffset) + read++, INT32_MAX));
        return image.ReadByte(at); // 0xFF, counted, outside the image
    };
    uint8_t* const out = output.data();
    int32_t& produced = result.produced;

    // Every pass either ends the loop or appends at least one byte, so there are at most 2048 passes.
    for (;;) {
        const bool headerInImage = read < available;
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
        uint8_t* const to = out + produced;

        switch (header.Command()) {
        case kCopy:
            if (read + emit <= available) { // the whole run inside the image
                std::memcpy(to, source.data() + read, size_t(emit));
                read += emit;
            } else {
                for (int32_t i = 0; i < emit; ++i)
                    to[i] = next();
            }
            break;
        case kRepeat:
            std::memset(to, next(), size_t(emit));
            break;
        case kAlternate: {
            const uint8_t first = next();
            const uint8_t second = next();
            for (int32_t i = 0; i < emit; ++i)
                to[i] = i % 2 == 0 ? first : second;
            break;
        }
        case kBackCopy: {
            const int32_t low = next();
            const int32_t from = low | int32_t(next()) << kHighByteShift;
            if (from + emit <= produced) { // reads only bytes produced before this command
                std::memcpy(to, out + from, size_t(emit));
                break;
            }
            // A run that reaches into what it writes repeats those bytes, so it goes one byte at a time.
            // A position this call has not produced yet reads whatever the caller's area holds there;
            // one past the area reads 0. Nothing outside the area is ever read.
            for (int32_t i = 0; i < emit; ++i) {
                const int32_t at = from + i;
                to[i] = at < kDecompressCapacity ? out[at] : 0;
            }
            break;
        }
        default: { // kIncrement and its aliases 5, 6, 7
            const uint8_t value = next();
            for (int32_t i = 0; i < emit; ++i)
                to[i] = uint8_t(value + i);
            break;
        }
        }
        produced += emit;
        if (emit < count)
            break;
    }
    result.read = int32_t(std::min(read, available));
    return result;
}

} // namespace korvu
