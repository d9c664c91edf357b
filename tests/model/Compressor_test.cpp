/*
 * Checks that blocks made by Compress decompress to the exact input, stay within a size bound and
 * use a command kind that suits the data. RoundTrip passes a block through Decompress, while
 * CommandsIn walks the block's headers by itself, so the choice of commands is checked apart from
 * the bytes they produce. The inputs are built from random, repeating and rising runs.
 * EncodeCommand is tested separately, against header bytes written out by hand.
 */
#include "rom/Compressor.h"
#include "rom/Decompress.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <set>
#include <vector>

namespace korvu {
namespace {

using Bytes = std::vector<uint8_t>;

// Decompresses `block` the way the sheet loaders do: from an image, into a zero-filled area.
Bytes RoundTrip(const Bytes& block, DecompressResult& result) {
    Bytes image = {0x78}; // no copier header; the block starts at offset 1
    image.insert(image.end(), block.begin(), block.end());
    const TsnesROM rom(std::move(image), "test.sfc");
    std::array<uint8_t, kDecompressCapacity> area{};
    result = Decompress(rom, 1, area);
    return {area.begin(), area.begin() + result.produced};
}

// The command kinds a block is made of, read from its headers.
std::set<CompressCommand> CommandsIn(const Bytes& block) {
    std::set<CompressCommand> kinds;
    size_t at = 0;
    // 0xFF ends the block only where a header is expected; as data it is an ordinary byte. The
    // walk must therefore step over each command's arguments exactly.
    while (at < block.size() && block[at] != 0xFF) {
        const uint8_t header = block[at];
        int command = header >> 5;
        int count = (header & 0x1F) + 1;
        at += 1;
        // Command 7 marks a two-byte header with a 10-bit length. For 0xE4 0x20 the command is
        // (0xE4 >> 2) & 7 = 1 and the count is 0x20 + 1 = 33.
        if (command == 7) {
            command = (header >> 2) & 7;
            count = ((header & 3) << 8 | block[at]) + 1;
            at += 1;
        }
        // Commands 5-7 decode as command 3.
        kinds.insert(command > 4 ? CompressCommand::Increment : CompressCommand(command));
        // A copy carries `count` data bytes, alternate and back-copy carry two bytes, and the
        // others one.
        at += command == 0 ? size_t(count) : (command == 2 || command == 4) ? 2 : 1;
    }
    return kinds;
}

Bytes Random(size_t size, uint32_t seed) {
    // The C++ standard fixes the sequence of mt19937, so a seed gives the same bytes on every run
    // and the size bounds below stay valid.
    std::mt19937 generator(seed);
    Bytes bytes(size);
    for (uint8_t& b : bytes)
        b = uint8_t(generator());
    return bytes;
}

Bytes Repeated(const Bytes& pattern, size_t size) {
    Bytes bytes(size);
    // The pattern must not be empty, as its size is the divisor.
    for (size_t i = 0; i < size; ++i)
        bytes[i] = pattern[i % pattern.size()];
    return bytes;
}

Bytes Rising(uint8_t first, size_t size) {
    Bytes bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = uint8_t(first + i);
    return bytes;
}

Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes joined;
    for (const Bytes& part : parts)
        joined.insert(joined.end(), part.begin(), part.end());
    return joined;
}

TEST(Compress, DecompressesBackToTheInput) {
    struct Case {
        const char* name;
        Bytes input;
        // Counted from the commands a good block needs. For 2048 random bytes that is two copies
        // of 1024 with two header bytes apiece and the end byte: 2048 + 4 + 1 = 2053.
        size_t largest;          // the block may not be longer than this
        CompressCommand mustUse; // a command kind the block must contain
    };
    const Bytes random = Random(2048, 20240517);
    const Case cases[] = {
        {"empty", {}, 1, CompressCommand::Copy},
        {"one byte", {0xFF}, 3, CompressCommand::Repeat},
        {"all the same, 2048", Bytes(2048, 0xFF), 7, CompressCommand::Repeat},
        {"run of 33", Bytes(33, 0x07), 4, CompressCommand::Repeat},
        {"run of 1025", Join({Bytes(1025, 0x07), {0x01}}), 7, CompressCommand::Repeat},
        {"alternating, 2048", Repeated({0x12, 0xFE}, 2048), 9, CompressCommand::Alternate},
        {"alternating, odd", Repeated({0x00, 0xFF}, 41), 5, CompressCommand::Alternate},
        {"rising through the wrap", Rising(0xF0, 300), 4, CompressCommand::Increment},
        {"repeated pattern", Repeated(Random(50, 7), 2048), 50 + 2 + 2 * 4 + 1, CompressCommand::Backref},
        {"random", random, 2048 + 2 * 2 + 1, CompressCommand::Copy},
        {"mixed",
         Join({Random(40, 3), Bytes(70, 0x00), Rising(0x10, 40), Random(40, 3), Repeated({1, 2}, 9)}),
         40 + 2 + 3 + 3 + 4 + 3 + 1, CompressCommand::Backref},
    };
    std::set<CompressCommand> seen;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes block = Compress(c.input);
        ASSERT_FALSE(block.empty());
        EXPECT_EQ(block.back(), 0xFF);
        EXPECT_LE(block.size(), c.largest);
        DecompressResult result;
        EXPECT_EQ(RoundTrip(block, result), c.input);
        EXPECT_TRUE(result.terminated);
        const std::set<CompressCommand> kinds = CommandsIn(block);
        // Empty input compresses to the end byte alone, so there is no command to look for.
        if (!c.input.empty()) {
            EXPECT_TRUE(kinds.count(c.mustUse)) << "command " << int(c.mustUse) << " not used";
        }
        seen.insert(kinds.begin(), kinds.end());
    }
    // The cases together must bring out all five command kinds.
    EXPECT_EQ(seen.size(), 5u);
}

TEST(Compress, RefusesMoreThanTheAreaHolds) {
    // An empty result means refusal. It can't be confused with compressed empty input, which still
    // has its end byte.
    EXPECT_TRUE(Compress(Bytes(kDecompressCapacity + 1, 0)).empty());
    EXPECT_FALSE(Compress(Bytes(kDecompressCapacity, 0)).empty());
}

TEST(EncodeCommand, WritesPlainAndExtendedHeaders) {
    struct Case {
        CompressCommand command;
        int32_t count;
        Bytes arguments;
        Bytes encoded;
    };
    // Count 300 is stored as 299 = 0x12B: the high bits 1 go into the header, 0xE0 | 3 << 2 | 1 =
    // 0xED, and 0x2B follows. Counts up to 32 fit the one-byte form. Count 0, count 1025 and
    // command 5 can't be encoded and give no bytes.
    const Case cases[] = {
        {CompressCommand::Copy, 1, {0x41}, {0x00, 0x41}},
        {CompressCommand::Repeat, 3, {0xAA}, {0x22, 0xAA}},
        {CompressCommand::Alternate, 32, {1, 2}, {0x5F, 1, 2}},
        {CompressCommand::Increment, 4, {0x05}, {0x63, 0x05}},
        {CompressCommand::Backref, 2, {0x00, 0x00}, {0x81, 0x00, 0x00}},
        {CompressCommand::Repeat, 33, {0x77}, {0xE4, 0x20, 0x77}},
        {CompressCommand::Increment, 300, {0x10}, {0xED, 0x2B, 0x10}},
        {CompressCommand::Backref, 1024, {0x34, 0x02}, {0xF3, 0xFF, 0x34, 0x02}},
        {CompressCommand::Copy, 0, {}, {}},
        {CompressCommand::Repeat, 1025, {0x00}, {}},
        {CompressCommand(5), 1, {0x00}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "command " << int(c.command) << ", count " << c.count);
        EXPECT_EQ(EncodeCommand(c.command, c.count, c.arguments), c.encoded);
    }
}

} // namespace
} // namespace korvu
