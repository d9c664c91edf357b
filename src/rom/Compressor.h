#pragma once
// Packs bytes into the game's compressed graphics format, the exact inverse of Decompress:
// decompressing the result reproduces the input. Used by the image writer (tests and the demo image).
#include <cstdint>
#include <span>
#include <vector>

namespace korvu {

// Commands a compressed block is made of (header bits 7-5, or 4-2 of an extended header).
enum class CompressCommand : uint8_t {
    Copy = 0,      // count literal bytes follow
    Repeat = 1,    // one byte, repeated
    Alternate = 2, // two bytes a, b, a, b, ...
    Increment = 3, // v, v + 1, v + 2, ... (commands 5, 6 and 7 decode alike)
    Backref = 4,   // copy count bytes from an earlier output position
};

// Compresses `input` (at most 2048 bytes) into a block ending with 0xFF, choosing the shortest
// encoding it finds among all command kinds. Longer input cannot be read back through the 2048-byte
// output area, so it gives an empty vector (every real block holds at least its 0xFF).
std::vector<uint8_t> Compress(std::span<const uint8_t> input);

// Encodes one command, for tests that need a block made of a chosen command: header (plain when
// count <= 32, else extended) followed by `arguments` (the literal bytes for Copy). Empty when count is
// outside 1-1024 or the command is not one of the five above.
std::vector<uint8_t> EncodeCommand(CompressCommand command, int32_t count,
                                   std::span<const uint8_t> arguments);

} // namespace korvu
