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
constexpr int32_t kChunk = 8;         // bytes a run moves at a time

// Runs of a block are short (most under 32 bytes), and the library's memcpy and memset, and the string
// instructions compilers put in their place, take long to start for them: a sheet unpacks about twice as
// fast with runs moved eight bytes at a time. Both write exactly `count` bytes.

// Copies count bytes between areas that do not overlap.
void CopyRun(uint8_t* to, const uint8_t* from, int32_t count) {
    if (count >= kChunk) {
        for (int32_t i = 0; i + kChunk <= count; i += kChunk) {
            std::memcpy(to + i, from + i, kChunk);
        }
        // The last eight bytes again, which covers the rest without writing past it.
        std::memcpy(to + count - kChunk, from + count - kChunk, kChunk);
        return;
    }
    int32_t at = 0; // below eight: a 4-, a 2- and a 1-byte piece, as the bits of count say
    if (count & 4) {
        std::memcpy(to, from, 4);
        at = 4;
    }
    if (count & 2) {
        std::memcpy(to + at, from + at, 2);
        at += 2;
    }
    if (count & 1) {
        to[at] = from[at];
    }
}

// Stores value count times.
void FillRun(uint8_t* to, uint8_t value, int32_t count) {
    const uint64_t eight = value * 0x0101010101010101ULL; // the byte in every byte of a word
    if (count >= kChunk) {
        for (int32_t i = 0; i + kChunk <= count; i += kChunk) {
            std::memcpy(to + i, &eight, kChunk);
        }
        std::memcpy(to + count - kChunk, &eight, kChunk);
        return;
    }
    int32_t at = 0; // below eight: a 4-, a 2- and a 1-byte piece, as the bits of count say
    if (count & 4) {
        std::memcpy(to, &eight, 4);
        at = 4;
    }
    if (count & 2) {
        std::memcpy(to + at, &eight, 2);
        at += 2;
    }
    if (count & 1) {
        to[at] = value;
    }
}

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
                CopyRun(to, source.data() + read, emit);
                read += emit;
            } else {
                for (int32_t i = 0; i < emit; ++i)
                    to[i] = next();
            }
            break;
        case kRepeat:
            FillRun(to, next(), emit);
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
                CopyRun(to, out + from, emit);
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
