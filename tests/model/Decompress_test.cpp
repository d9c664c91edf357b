/*
 * Runs Decompress on hand-written blocks and checks the bytes produced, the end state and the
 * limits on both sides. ImageWithBlock ends the image right after the block, so reading too far
 * shows up in the image's count of out-of-range reads. Area surrounds the result with known bytes:
 * a chosen fill where nothing was produced and a guard zone behind the output. ExpectDecodes
 * combines these checks for well-formed blocks; the later tests cover full output, back-copies
 * from unproduced positions and blocks cut off by the image's end.
 */
#include "rom/Decompress.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <vector>

namespace korvu {
namespace {

constexpr int32_t kBlockAt = 16; // where the fixtures put a block (the image has no copier header)

// An image that holds `block` at kBlockAt and ends right after it.
TsnesROM ImageWithBlock(const std::vector<uint8_t>& block) {
    std::vector<uint8_t> bytes(size_t(kBlockAt), 0x78); // first byte 0x78: no copier header
    bytes.insert(bytes.end(), block.begin(), block.end());
    return TsnesROM(std::move(bytes), "test.sfc");
}

// The output area with a guard zone behind it, so that a write past 2048 bytes would show.
struct Area {
    static constexpr size_t kGuard = 64;
    static constexpr uint8_t kGuardByte = 0xC3;
    std::vector<uint8_t> bytes;

    // A fill other than 0 lets a test tell bytes that were left alone from zeros that were
    // written.
    explicit Area(uint8_t fill = 0) : bytes(kDecompressCapacity + kGuard, kGuardByte) {
        std::fill_n(bytes.begin(), kDecompressCapacity, fill);
    }
    // The span covers the output part alone, so Decompress isn't told about the guard zone.
    std::span<uint8_t, kDecompressCapacity> Output() {
        return std::span<uint8_t, kDecompressCapacity>(bytes.data(), kDecompressCapacity);
    }
    bool GuardIntact() const {
        return std::all_of(bytes.begin() + kDecompressCapacity, bytes.end(),
                           [](uint8_t b) { return b == kGuardByte; });
    }
    std::vector<uint8_t> First(int32_t n) const { return {bytes.begin(), bytes.begin() + n}; }
};

// The block decodes to exactly `output`, ends at its terminator without reading outside the image, and
// the bytes after what it produced keep what the caller had there.
void ExpectDecodes(const std::vector<uint8_t>& block, const std::vector<uint8_t>& output) {
    const TsnesROM image = ImageWithBlock(block);
    Area area(0x5A);
    const DecompressResult result = Decompress(image, kBlockAt, area.Output());
    EXPECT_TRUE(result.terminated);
    EXPECT_EQ(image.outOfRangeReads, 0u);
    EXPECT_EQ(result.read, int32_t(block.size())); // the block's extent in the image, its end byte included
    ASSERT_EQ(result.produced, int32_t(output.size()));
    EXPECT_EQ(area.First(result.produced), output);
    // Looks at the byte just after the output, so this helper suits outputs shorter than the area:
    // after a full one, that byte would belong to the guard zone.
    EXPECT_EQ(area.bytes[size_t(result.produced)], 0x5A);
}

TEST(Decompress, ProducesEachCommandAsTheFormatSays) {
    struct Case {
        const char* name;
        std::vector<uint8_t> block;
        std::vector<uint8_t> output;
    };
    // The first block in order: 0x02 copies 3 bytes, 0x22 repeats 0xAA 3 times, 0x42 alternates
    // over 3 bytes, 0x63 counts up 4 from 5, 0x81 copies 2 bytes from output position 0, and 0xE4
    // 0x02 is the extended repeat of 3. A back-copy's position has its low byte first, so 0x01,
    // 0x00 means position 1.
    const Case cases[] = {
        {"worked example",
         {0x02, 0x11, 0x22, 0x33, 0x22, 0xAA, 0x42, 0x01, 0x02, 0x63, 0x05, 0x81, 0x00, 0x00, 0xE4, 0x02,
          0x77, 0xFF},
         {0x11, 0x22, 0x33, 0xAA, 0xAA, 0xAA, 0x01, 0x02, 0x01, 0x05, 0x06, 0x07, 0x08, 0x11, 0x22, 0x77,
          0x77, 0x77}},
        {"back-copy reads what it writes",
         {0x00, 0x11, 0x83, 0x00, 0x00, 0xFF},
         {0x11, 0x11, 0x11, 0x11, 0x11}},
        {"only the terminator", {0xFF}, {}},
        {"extended copy", {0xE0, 0x00, 0x41, 0xFF}, {0x41}},
        {"extended command 7 increments", {0xFC, 0x00, 0x10, 0xFF}, {0x10}},
        {"command 5 increments", {0xA1, 0xFE, 0xFF}, {0xFE, 0xFF}},
        {"command 6 increments", {0xC2, 0x30, 0xFF}, {0x30, 0x31, 0x32}},
        {"alternate, odd count", {0x44, 0x01, 0x02, 0xFF}, {0x01, 0x02, 0x01, 0x02, 0x01}},
        {"increment wraps", {0x63, 0xFE, 0xFF}, {0xFE, 0xFF, 0x00, 0x01}},
        {"FF as data", {0x20, 0xFF, 0xFF}, {0xFF}},
        {"FF as copied data", {0x01, 0xFF, 0xFF, 0xFF}, {0xFF, 0xFF}},
        {"back-copy from the middle", {0x03, 1, 2, 3, 4, 0x82, 0x01, 0x00, 0xFF}, {1, 2, 3, 4, 2, 3, 4}},
        {"extended length high bits", {0xE5, 0x01, 0x09, 0xFF}, std::vector<uint8_t>(258, 0x09)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectDecodes(c.block, c.output);
    }
}

// Copies, back-copies and repeats of every length up to 40 (past 32 in the extended form), which the
// decompressor moves in word-sized pieces: each writes exactly its bytes and nothing after them.
TEST(Decompress, RunsOfEveryLengthWriteExactlyTheirBytes) {
    using Bytes = std::vector<uint8_t>;
    const auto join = [](std::initializer_list<Bytes> parts) {
        Bytes joined;
        for (const Bytes& part : parts)
            joined.insert(joined.end(), part.begin(), part.end());
        return joined;
    };
    for (int32_t count = 1; count <= 40; ++count) {
        const int32_t length = count - 1;
        // The length field holds count - 1. Count 32 still fits the five bits of the short form; a
        // repeat of 33 becomes 0xE4, 0x20.
        const auto header = [&](int32_t command) -> Bytes {
            if (count <= 32)
                return {uint8_t(command << 5 | length)};
            return {uint8_t(0xE0 | command << 2 | length >> 8), uint8_t(length & 0xFF)};
        };
        Bytes data;
        // Rising values make a piece that is moved to the wrong place visible, which equal bytes
        // would hide.
        for (int32_t i = 0; i < count; ++i)
            data.push_back(uint8_t(0x10 + i));
        const struct {
            const char* name;
            Bytes block;
            Bytes output;
        } cases[] = {
            {"copy", join({header(0), data, {0xFF}}), data},
            {"back-copy of what came before", join({header(0), data, header(4), {0x00, 0x00, 0xFF}}),
             join({data, data})},
            {"repeat", join({header(1), {0x77, 0xFF}}), Bytes(size_t(count), 0x77)},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", count " + std::to_string(count));
            ExpectDecodes(c.block, c.output);
        }
    }
}

TEST(Decompress, StopsAtTheEndOfTheOutputArea) {
    struct Case {
        const char* name;
        std::vector<uint8_t> block;
        bool terminated;
    };
    // Two extended repeats of 1024 fill the area exactly.
    const std::vector<uint8_t> fill = {0xE7, 0xFF, 0x11, 0xE7, 0xFF, 0x22};
    // Takes a copy of `fill` for each case, so the shared prefix stays unchanged.
    auto with = [&](std::vector<uint8_t> tail) {
        std::vector<uint8_t> block = fill;
        block.insert(block.end(), tail.begin(), tail.end());
        return block;
    };
    // 0xE7 0xFE repeats (0x300 | 0xFE) + 1 = 1023 times, which after the first 1024 leaves one
    // free byte. The two-byte command that follows is cut after its first byte, and the 0xFF
    // behind it no longer counts as the end.
    const Case cases[] = {
        {"exactly full, then the terminator", with({0xFF}), true},
        {"exactly full, then one more command", with({0x20, 0x33, 0xFF}), false},
        {"a command runs past the end", {0xE7, 0xFF, 0x11, 0xE7, 0xFE, 0x22, 0x21, 0x33, 0xFF}, false},
        {"a back-copy runs past the end",
         {0xE7, 0xFF, 0x11, 0xF3, 0xFE, 0x00, 0x00, 0x81, 0x00, 0x00, 0xFF},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TsnesROM image = ImageWithBlock(c.block);
        Area area;
        const DecompressResult result = Decompress(image, kBlockAt, area.Output());
        // A command that is cut short counts with the bytes that fitted, so `produced` is exactly
        // the capacity in all four cases.
        EXPECT_EQ(result.produced, kDecompressCapacity);
        EXPECT_EQ(result.terminated, c.terminated);
        EXPECT_TRUE(area.GuardIntact());
        EXPECT_EQ(area.bytes[0], 0x11);
    }
}

TEST(Decompress, BackCopyAheadOfTheOutputReadsTheCallersArea) {
    // Positions 10 and 11 are not produced yet: they read what the caller left there. Position 2047
    // is the area's last byte; 2048 and beyond lie outside it and read 0.
    const TsnesROM image = ImageWithBlock({0x20, 0x01, 0x81, 0x0A, 0x00, 0x84, 0xFF, 0x07, 0xFF});
    Area area(0x5A);
    area.bytes[2047] = 0x99;
    const DecompressResult result = Decompress(image, kBlockAt, area.Output());
    EXPECT_TRUE(result.terminated);
    EXPECT_EQ(area.First(result.produced),
              (std::vector<uint8_t>{0x01, 0x5A, 0x5A, 0x99, 0x00, 0x00, 0x00, 0x00}));
    EXPECT_TRUE(area.GuardIntact());
}

TEST(Decompress, NeverReadsOutsideTheImage) {
    struct Case {
        const char* name;
        std::vector<uint8_t> block;
        int32_t offset;
        std::vector<uint8_t> output;
    };
    // A read past the image gives 0xFF, as the cut copy shows. In place of a header that looks
    // like an end byte, so `terminated` has to stay false for it. The extreme offsets also check
    // that moving the read position doesn't overflow.
    const Case cases[] = {
        {"block without terminator", {0x21, 0x44}, kBlockAt, {0x44, 0x44}},
        {"data cut by the image end", {0x03, 0x01, 0x02}, kBlockAt, {0x01, 0x02, 0xFF, 0xFF}},
        {"header at the image end", {}, kBlockAt, {}},
        {"negative offset", {0x20, 0x01, 0xFF}, -1, {}},
        {"lowest offset", {0x20, 0x01, 0xFF}, INT32_MIN, {}},
        {"highest offset", {0x20, 0x01, 0xFF}, INT32_MAX, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TsnesROM image = ImageWithBlock(c.block);
        Area area(0x5A);
        const DecompressResult result = Decompress(image, c.offset, area.Output());
        EXPECT_FALSE(result.terminated);
        ASSERT_EQ(result.produced, int32_t(c.output.size()));
        EXPECT_EQ(area.First(result.produced), c.output);
        EXPECT_GT(image.outOfRangeReads, 0u);
    }
}

TEST(Decompress, AnEmptyImageProducesNothing) {
    // Without any bytes, even the header read at offset 0 is outside the image; the caller's area
    // must stay as it was.
    const TsnesROM empty(std::vector<uint8_t>{}, "empty.sfc");
    Area area(0x5A);
    const DecompressResult result = Decompress(empty, 0, area.Output());
    EXPECT_EQ(result.produced, 0);
    EXPECT_FALSE(result.terminated);
    EXPECT_EQ(area.bytes[0], 0x5A);
}

TEST(Decompress, ReadsThroughTheCopierHeader) {
    std::vector<uint8_t> bytes(kCopierHeaderSize, 0x00); // first byte not 0x78: a header
    bytes.insert(bytes.end(), {0x78, 0x21, 0x0C, 0xFF});
    const TsnesROM image(std::move(bytes), "test.smc");
    Area area;
    // Offsets don't count the copier header: offset 1 is the 0x21 after the 0x78, although it sits
    // at kCopierHeaderSize + 1 in the bytes. 0x21 0x0C then repeats 0x0C twice.
    const DecompressResult result = Decompress(image, 1, area.Output());
    EXPECT_TRUE(result.terminated);
    EXPECT_EQ(area.First(result.produced), (std::vector<uint8_t>{0x0C, 0x0C}));
}

} // namespace
} // namespace korvu
