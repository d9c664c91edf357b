// IPS and BPS patches: round trips on written images and on small vectors, the layout of what is written
// (the "EOF" offset, long records, run-length records, truncation), what a bad patch is told, and the
// copier header kept out of the patch and in the result.
#include "TestImages.h"
#include "rom/Patch.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace korvu {
namespace {

using Bytes = std::vector<uint8_t>;

// The three bytes 0x45 0x4F 0x46 are the letters "EOF". An IPS offset is stored as three bytes,
// high byte first, so a record starting at this offset would read as the end of the patch.
constexpr size_t kEofOffset = 0x454F46;
// The tests expect this to be 8 MiB: the IPS case below ends its refusal with "larger than 8 MiB",
// and the BPS case builds kLimit + 1 and is told 8388609 bytes.
constexpr int64_t kLimit = kMaxImageSize;

Bytes Text(std::string_view text) {
    // Copies the characters without a terminating zero, so the result can be compared with, or
    // extended into, a patch.
    return Bytes(text.begin(), text.end());
}

// A headerless image of `size` bytes of varied content (never a long run), starting with 0x78.
Bytes Varied(size_t size) {
    Bytes bytes(size);
    // The fixed seed gives the same bytes for the same size on each call, so a test can count
    // exact patch sizes. The multiplication wraps at 32 bits, which is well defined for an
    // unsigned type.
    uint32_t state = 12345;
    for (uint8_t& byte : bytes) {
        state = state * 1103515245u + 12345u;
        // Takes bits 16 to 23 of the state, because the low bits of such a generator repeat after
        // very few steps and would give a regular pattern.
        byte = uint8_t(state >> 16);
    }
    // Size 0 is allowed and has no first byte to set. For other sizes the fixed first byte is what
    // makes ApplyPatch and CreatePatch take the bytes as an image without a copier header.
    if (!bytes.empty())
        bytes[0] = kHeaderlessFirstByte;
    return bytes;
}

struct IpsRecord {
    size_t offset = 0;
    // For a run this is the number of bytes it fills, not the space it takes in the patch: a run
    // of 60,000 bytes still takes 8 bytes there.
    size_t size = 0; // bytes written
    bool run = false;
};

// The records of an IPS patch and the truncation length after "EOF" (or -1). Fails the test on a patch
// that does not parse.
std::vector<IpsRecord> IpsRecords(const Bytes& patch, int64_t* truncation = nullptr) {
    std::vector<IpsRecord> records;
    // The patch must hold at least five bytes, since the comparison reads that many before
    // anything else is checked.
    EXPECT_EQ(Bytes(patch.begin(), patch.begin() + 5), Text("PATCH"));
    size_t at = 5;
    // Stops at the first record position whose three offset bytes spell "EOF", as an IPS reader
    // does. A record written at kEofOffset would therefore end the list early instead of appearing
    // in it.
    while (at + 3 <= patch.size() &&
           Bytes(patch.begin() + ptrdiff_t(at), patch.begin() + ptrdiff_t(at + 3)) != Text("EOF")) {
        IpsRecord record;
        record.offset = size_t(patch[at] << 16 | patch[at + 1] << 8 | patch[at + 2]);
        // Two bytes, high byte first, so a record holds at most 65535 bytes.
        const size_t size = size_t(patch[at + 3] << 8 | patch[at + 4]);
        at += 5;
        // A stored size of 0 marks a run: a two-byte count and one value byte follow in place of
        // data.
        record.run = size == 0;
        record.size = record.run ? size_t(patch[at] << 8 | patch[at + 1]) : size;
        // Skips what follows the five bytes already passed: two count bytes and one value byte for
        // a run, or the data itself. A run record thus takes 8 bytes and a data record 5 plus its
        // size.
        at += record.run ? 3 : size;
        records.push_back(record);
    }
    EXPECT_LE(at + 3, patch.size()) << "no EOF";
    at += 3;
    // Only exactly three bytes behind "EOF" count as a truncation length. With none, or with
    // another number of bytes, the caller gets -1.
    if (truncation != nullptr)
        *truncation =
            at + 3 == patch.size() ? int64_t(patch[at] << 16 | patch[at + 1] << 8 | patch[at + 2]) : -1;
    return records;
}

// BPS pieces for hand-made patches: a number, and a whole patch from its actions with correct CRC32s.
void Number(Bytes& out, uint64_t value) {
    while (true) {
        // Seven bits go out at a time, lowest first, and the high bit marks the last byte. For 300
        // the first byte is 0x2C with 2 left over, the 2 is lowered to 1, and the last byte is
        // 0x81.
        const uint8_t low = value & 0x7F;
        value >>= 7;
        if (value == 0) {
            out.push_back(0x80 | low);
            return;
        }
        out.push_back(low);
        // Another byte already implies that at least 1 remains, so that 1 is not stored. This
        // gives each number a single encoding: 127 is FF and 128 is 00 80. A reader adds the 1
        // back, so leaving this out would change all numbers above 127.
        --value;
    }
}

void Crc(Bytes& out, uint32_t crc) {
    // Lowest byte first, the order BPS uses for its three checksums.
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(crc >> (8 * i)));
}

// The target checksum comes from the caller, so a test can state a wrong one, or any value when
// the patch should be refused before the result is compared. The source checksum and the patch's
// own are computed and therefore correct.
Bytes HandMadeBps(const Bytes& source, size_t targetSize, const Bytes& actions, uint32_t targetCrc) {
    Bytes patch = Text("BPS1");
    Number(patch, source.size());
    Number(patch, targetSize);
    // The length of the metadata, none here. With sizes below 128 the header is 4 + 1 + 1 + 1
    // bytes, which is why the errors expected below name patch offset 7 for the first action.
    Number(patch, 0);
    patch.insert(patch.end(), actions.begin(), actions.end());
    Crc(patch, Crc32(source));
    Crc(patch, targetCrc);
    // Must come last: it covers all bytes before it, including the two checksums just appended.
    Crc(patch, Crc32(patch));
    return patch;
}

// Action numbers: (length - 1) << 2 | action; copy offsets: distance << 1 | sign.
uint64_t Act(uint64_t length, int action) {
    // The length must be at least 1, as 0 would wrap around. Actions are 0 SourceRead, 1
    // TargetRead, 2 SourceCopy and 3 TargetCopy, so Act(5, 3) is 4 << 2 | 3 = 19.
    return ((length - 1) << 2) | uint64_t(action);
}
uint64_t Rel(int64_t delta) {
    // The sign sits in the lowest bit, so Rel(5) is 10 and Rel(-7) is 15.
    return (uint64_t(delta < 0 ? -delta : delta) << 1) | (delta < 0 ? 1 : 0);
}

// Creating then applying gives back `modified`, in both formats.
void ExpectRoundTrips(const Bytes& original, const Bytes& modified) {
    // Calls the functions for each format directly, not CreatePatch and ApplyPatch, so the copier
    // header and first-byte rules play no part and a vector may be empty or start with any byte.
    const PatchBuild ips = CreateIps(original, modified);
    // A failed ASSERT leaves only this helper, not the test that called it: the BPS half is
    // skipped, and the caller goes on with its next case.
    ASSERT_EQ(ips.error, "");
    const PatchApplied fromIps = ApplyIps(original, ips.patch, "p.ips", kLimit);
    ASSERT_TRUE(fromIps.ok) << fromIps.error;
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing image bytes; only the label and
    // the trace name show which case failed.
    EXPECT_TRUE(fromIps.image == modified) << "IPS";
    const Bytes bps = CreateBps(original, modified);
    const PatchApplied fromBps = ApplyBps(original, bps, "p.bps", "rom.sfc", kLimit);
    ASSERT_TRUE(fromBps.ok) << fromBps.error;
    EXPECT_TRUE(fromBps.image == modified) << "BPS";
}

TEST(Patch, Crc32IsTheZipCrc) {
    // The well-known check value of CRC-32 for the digits 1 to 9. It pins down polynomial, bit
    // order and final inversion at once, which the patches built here could not do, as they use
    // the same Crc32 on both sides.
    EXPECT_EQ(Crc32(Text("123456789")), 0xCBF43926u);
    EXPECT_EQ(Crc32({}), 0u);
}

TEST(Patch, BothFormatsRoundTripEveryKindOfChange) {
    // Several times 65535 bytes, so that the long cases below cannot fit in one IPS record.
    const Bytes base = Varied(300000);
    struct Case {
        const char* name;
        // Takes the image by value, so each case edits its own copy and base stays the same for
        // the next one.
        std::function<Bytes(Bytes)> change;
    };
    const Case cases[] = {
        {"identical", [](Bytes b) { return b; }},
        {"one byte",
         [](Bytes b) {
             b[1000] ^= 0xFF;
             return b;
         }},
        {"first and last byte",
         [](Bytes b) {
             // A headerless image whose first byte changes is refused by ApplyPatch, but ApplyIps
             // and ApplyBps must still carry the change.
             b[0] = 0x79;
             b.back() ^= 1;
             return b;
         }},
        {"scattered with short gaps",
         [](Bytes b) {
             // Changes 34 bytes, from 500 to 599, with two equal bytes between neighbours.
             // Bridging such a gap costs two data bytes, while a new IPS record costs five for its
             // offset and size.
             for (size_t i = 500; i < 600; i += 3)
                 b[i] ^= 0x5A;
             return b;
         }},
        {"a long run",
         [](Bytes b) {
             // 70,000 bytes exceed one run record, so the run needs at least two, such as 65535
             // and 4465.
             std::fill(b.begin() + 70000, b.begin() + 140000, uint8_t(0xEE));
             return b;
         }},
        {"runs inside changed data",
         [](Bytes b) {
             // The run of 30 zeros has 40 changed bytes before it and 30 after it, so a writer
             // that switches to a run must resume data at the right byte.
             for (size_t i = 2000; i < 2100; ++i)
                 b[i] = uint8_t(i);
             std::fill(b.begin() + 2040, b.begin() + 2070, uint8_t(0));
             return b;
         }},
        {"a long change of varied bytes",
         [](Bytes b) {
             // Adding 1 changes each of the 200,000 bytes, even 0xFF, which becomes 0. Three full
             // records hold 196,605 bytes, so at least four are needed.
             for (size_t i = 10; i < 200010; ++i)
                 b[i] = uint8_t(b[i] + 1);
             return b;
         }},
        {"grown",
         [](Bytes b) {
             b.resize(b.size() + 70000, 0xAB);
             // Splits the added run, leaving 69,995 equal bytes before this one and 4 after it.
             b[b.size() - 5] = 1;
             return b;
         }},
        {"grown by zeros",
         [](Bytes b) {
             // The new bytes equal what growing an image fills in by itself, so the patch must
             // still carry the new length, or the result would end 1000 bytes early.
             b.resize(b.size() + 1000, 0);
             return b;
         }},
        {"shortened",
         [](Bytes b) {
             b.erase(b.end() - 12345, b.end()); // (resize to a smaller size trips a GCC overflow warning)
             return b;
         }},
        {"shortened and changed",
         [](Bytes b) {
             b.resize(1000);
             // The last byte that remains is changed too, so the patch needs both a record and a
             // truncation length.
             b[999] ^= 1;
             return b;
         }},
        {"emptied", [](Bytes) { return Bytes{}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectRoundTrips(base, c.change(base));
    }
    SCOPED_TRACE("from empty");
    // With nothing in the source to read or copy, the patch has to supply the whole image.
    ExpectRoundTrips({}, base);
}

TEST(Patch, RoundTripsOnWrittenImagesWithAndWithoutCopierHeader) {
    const RomContent content = SmallContent();
    RomContent edited = content;
    // Three small edits in different kinds of content: a room's layout, a byte of its header and a
    // tile. They change little of the image, which the size check below relies on.
    edited.rooms[kSmallRoom].bg1Layout.fill(7);
    edited.rooms[kSmallRoom].header[1] = 3;
    edited.tiles32[12] = {1, 2, 3, 4};
    // [header] of each: the writer compresses every sheet, so each image is written once.
    const std::unique_ptr<TsnesROM> originals[2] = {ImageFrom(content, false), ImageFrom(content, true)};
    const std::unique_ptr<TsnesROM> modifieds[2] = {ImageFrom(edited, false), ImageFrom(edited, true)};
    for (const bool originalHeader : {false, true}) {
        for (const bool romHeader : {false, true}) {
            for (const PatchFormat format : {PatchFormat::Ips, PatchFormat::Bps}) {
                SCOPED_TRACE(::testing::Message() << "original header " << originalHeader << ", ROM header "
                                                  << romHeader << ", BPS " << (format == PatchFormat::Bps));
                const TsnesROM& original = *originals[originalHeader];
                // Taking the other header state means that each patch is made from one image with
                // a header and one without.
                const TsnesROM& modified = *modifieds[!originalHeader]; // the headers play no part
                const PatchBuild built = CreatePatch(format, original.data, modified.data);
                ASSERT_EQ(built.error, "");
                // If the 512 header bytes were not skipped on both sides, the images would be
                // compared out of step and nearly all bytes would count as changed.
                EXPECT_LT(built.patch.size(), 4096u) << "only the changes are in the patch";
                // The ROM patched here may differ from the original in having a header. The patch
                // must fit either way, since its offsets and checksums concern only the image
                // behind the header.
                const PatchApplied applied =
                    ApplyPatch(originals[romHeader]->data, built.patch, "rom.sfc", "p");
                ASSERT_TRUE(applied.ok) << applied.error;
                // The ROM's header (or none) in front, the modified image behind it.
                EXPECT_TRUE(applied.image == modifieds[romHeader]->data);
            }
        }
    }
}

TEST(Patch, CopierHeadersAreNeitherComparedNorPatched) {
    Bytes headerless = Varied(4000);
    // The header's first byte is 0x11, not the 0x78 of a headerless image, so the whole is read as
    // having a header.
    Bytes withHeader(512, 0x11);
    withHeader.insert(withHeader.end(), headerless.begin(), headerless.end());
    for (const PatchFormat format : {PatchFormat::Ips, PatchFormat::Bps}) {
        // Compared with a patch from the same image to itself, so neither the 512 extra bytes nor
        // the different file sizes may leave a trace.
        const PatchBuild same = CreatePatch(format, withHeader, headerless);
        const Bytes empty = format == PatchFormat::Ips ? CreateIps(headerless, headerless).patch
                                                       : CreateBps(headerless, headerless);
        EXPECT_TRUE(same.patch == empty) << "the images are equal behind their headers";
    }
    // An IPS record at offset 0 lands behind the header, which stays as it was.
    const Bytes patch = {'P', 'A', 'T', 'C', 'H', 0, 0, 0, 0, 2, 0x78, 0xAA, 'E', 'O', 'F'};
    const PatchApplied applied = ApplyPatch(withHeader, patch, "rom.sfc", "p.ips");
    ASSERT_TRUE(applied.ok) << applied.error;
    EXPECT_TRUE(std::equal(applied.image.begin(), applied.image.begin() + 512, withHeader.begin()));
    // The record writes 0x78 and 0xAA at image offsets 0 and 1, which are 512 and 513 of the file.
    // It keeps 0x78 as the image's first byte.
    EXPECT_EQ(applied.image[513], 0xAA);
    EXPECT_EQ(applied.image.size(), withHeader.size());
}

TEST(Patch, IpsRecordsNeverStartAtTheEofOffset) {
    // Reaches 100 bytes past the offset, enough for the longest change below, which ends 40 bytes
    // past it.
    const Bytes original = Varied(kEofOffset + 100);
    struct Case {
        const char* name;
        size_t from, to; // changed bytes
        uint8_t value;   // 0: varied, else a run of this value
    };
    // The last case starts exactly one full record before the offset: 65535 changed bytes end at
    // kEofOffset, and ten more follow. A writer that cuts at the maximum size would start its next
    // record on the forbidden offset.
    const Case cases[] = {
        {"a byte at the offset", kEofOffset, kEofOffset + 1, 0},
        {"data from the offset on", kEofOffset, kEofOffset + 40, 0},
        {"a run from the offset on", kEofOffset, kEofOffset + 40, 0x33},
        {"a long record ending where another would start", kEofOffset - 65535, kEofOffset + 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes modified = original;
        for (size_t i = c.from; i < c.to; ++i)
            modified[i] = c.value != 0 ? c.value : uint8_t(modified[i] + 1);
        const PatchBuild ips = CreateIps(original, modified);
        ASSERT_EQ(ips.error, "");
        // IpsRecords would stop at such a record instead of listing it, so the comparison of the
        // applied image below is needed as well to show that nothing was lost.
        for (const IpsRecord& record : IpsRecords(ips.patch))
            EXPECT_NE(record.offset, kEofOffset);
        const PatchApplied applied = ApplyIps(original, ips.patch, "p.ips", kLimit);
        ASSERT_TRUE(applied.ok) << applied.error;
        EXPECT_TRUE(applied.image == modified);
    }
}

TEST(Patch, IpsRecordsAreAtMost65535BytesAndLongRunsAreRunLength) {
    Bytes original = Varied(400000);
    Bytes modified = original;
    for (size_t i = 1000; i < 151000; ++i) // 150,000 changed bytes of no run
        modified[i] = uint8_t(modified[i] + 1);
    std::fill(modified.begin() + 200000, modified.begin() + 340000, uint8_t(0x42)); // 140,000 of one value
    // Either form costs 8 bytes here: 5 + 3 as data, or 5 + 2 + 1 as a run.
    std::fill(modified.begin() + 360000, modified.begin() + 360003, uint8_t(0x43)); // 3: too short to pay
    const PatchBuild ips = CreateIps(original, modified);
    ASSERT_EQ(ips.error, "");
    size_t runBytes = 0;
    for (const IpsRecord& record : IpsRecords(ips.patch)) {
        EXPECT_LE(record.size, 65535u);
        if (record.run)
            runBytes += record.size;
    }
    // 140,000 bytes need at least three run records, such as 65535 + 65535 + 8930. An exact sum
    // also shows that the varied data and the three equal bytes went out as data.
    EXPECT_EQ(runBytes, 140000u) << "the long run and nothing else goes in run-length records";
    // The 150,000 changed bytes must be stored as they are. The 200 on top leave room for the
    // record headers, the run records, the three-byte change and the eight bytes of "PATCH" and
    // "EOF".
    EXPECT_LT(ips.patch.size(), 150000u + 200u);
    ExpectRoundTrips(original, modified);
}

TEST(Patch, IpsOfAShorterImageEndsWithItsLength) {
    const Bytes original = Varied(5000);
    // Starts at a value that neither check expects, so a helper that left it alone would fail the
    // first one; the 4321 then left in it does the same for the second.
    int64_t truncation = 0;
    IpsRecords(CreateIps(original, Bytes(original.begin(), original.begin() + 4321)).patch, &truncation);
    EXPECT_EQ(truncation, 4321);
    IpsRecords(CreateIps(original, original).patch, &truncation);
    EXPECT_EQ(truncation, -1);
}

TEST(Patch, IdenticalImagesGiveEmptyValidPatches) {
    const Bytes image = Varied(1000);
    EXPECT_TRUE(CreateIps(image, image).patch == Text("PATCHEOF"));
    const Bytes bps = CreateBps(image, image);
    // The bound is 24 and the patch can take 23: 4 for "BPS1", 2 + 2 + 1 for the sizes and the
    // empty metadata, 2 for a SourceRead of 1000 bytes and 12 for the checksums.
    EXPECT_LT(bps.size(), 4u + 3 * 2 + 2 + 12) << "the header, one SourceRead and the CRC32s";
    const PatchApplied applied = ApplyBps(image, bps, "p.bps", "rom.sfc", kLimit);
    ASSERT_TRUE(applied.ok) << applied.error;
    EXPECT_TRUE(applied.image == image);
}

TEST(Patch, IpsCannotReachPast16MiB) {
    const Bytes original(0x1000010, 0);
    Bytes modified = original;
    // Offset 0x1000004 does not fit in the three bytes of a record offset, whose highest value is
    // 0xFFFFFF.
    modified[0x1000004] = 1;
    const PatchBuild ips = CreateIps(original, modified);
    EXPECT_TRUE(ips.patch.empty());
    EXPECT_NE(ips.error.find("past 16 MiB"), std::string::npos) << ips.error;
    modified[0x1000004] = 0;
    modified[0xFFFFFF] = 1; // the last byte a record can start at
    // Only the writer is asked here, and it accepts an image above kLimit; that limit is given to
    // the apply functions.
    EXPECT_EQ(CreateIps(original, modified).error, "");
}

TEST(Patch, BadIpsPatchesAreRefusedNamingTheProblem) {
    const Bytes image = Varied(100);
    struct Case {
        const char* name;
        Bytes patch;
        std::string error;
    };
    // Adds "PATCH" in front, so the first record starts at patch offset 5, the number the expected
    // errors name.
    const auto patch = [](std::initializer_list<uint8_t> records) {
        Bytes bytes = Text("PATCH");
        bytes.insert(bytes.end(), records);
        return bytes;
    };
    // In the size limit case two bytes start at 0x7FFFFF, the last offset inside 8 MiB. The first
    // would fit, but the record ends at 8,388,609, one past the limit, and is refused whole.
    const Case cases[] = {
        {"no header", Text("PATCXEOF"), "p.ips: not an IPS patch (it does not start with \"PATCH\")"},
        {"empty", {}, "p.ips: not an IPS patch (it does not start with \"PATCH\")"},
        {"no EOF", patch({0, 0, 1, 0, 1, 9}),
         "p.ips: the patch ends without \"EOF\" (it may have been cut short)"},
        {"no records and no EOF", patch({}),
         "p.ips: the patch ends without \"EOF\" (it may have been cut short)"},
        {"data cut short", patch({0, 0, 1, 0, 4, 9, 9}),
         "p.ips: the record at patch offset 5 (image offset 0x1) runs past the end of the patch"},
        {"size cut short", patch({0, 0, 1, 0}),
         "p.ips: the record at patch offset 5 (image offset 0x1) runs past the end of the patch"},
        {"run cut short", patch({0, 0, 2, 0, 0, 0, 5}),
         "p.ips: the record at patch offset 5 (image offset 0x2) runs past the end of the patch"},
        {"past the size limit", patch({0x7F, 0xFF, 0xFF, 0, 2, 1, 1, 'E', 'O', 'F'}),
         "p.ips: the record at image offset 0x7FFFFF would make the image larger than 8 MiB"},
        {"junk after EOF", patch({'E', 'O', 'F', 1, 2}),
         "p.ips: 2 bytes follow \"EOF\" (only a 3-byte truncation length may)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PatchApplied applied = ApplyIps(image, c.patch, "p.ips", kLimit);
        EXPECT_FALSE(applied.ok);
        EXPECT_EQ(applied.error, c.error);
        // A refusal hands back no image, so a caller cannot take a half-patched one for a result.
        EXPECT_TRUE(applied.image.empty());
    }
}

TEST(Patch, IpsRecordsPastTheEndGrowTheImageUpToTheLimit) {
    const Bytes image = Varied(10);
    // Two bytes of data at offset 20, then a run of three 9s at offset 30. The image of 10 bytes
    // therefore grows to 33, and the gaps at 10 to 19 and 22 to 29 must read as zero.
    const Bytes patch = {'P', 'A', 'T', 'C', 'H', 0, 0, 20, 0,   2,   7,  8,
                         0,   0,   30,  0,   0,   0, 3, 9,  'E', 'O', 'F'};
    const PatchApplied applied = ApplyIps(image, patch, "p.ips", 33);
    ASSERT_TRUE(applied.ok) << applied.error;
    Bytes expected = image;
    expected.resize(33, 0);
    expected[20] = 7;
    expected[21] = 8;
    std::fill(expected.begin() + 30, expected.end(), uint8_t(9));
    EXPECT_TRUE(applied.image == expected);
    // One byte less than the result needs: a limit of 33 is still allowed, 32 is not.
    EXPECT_FALSE(ApplyIps(image, patch, "p.ips", 32).ok);
}

TEST(Patch, BpsAppliesEveryActionIncludingBackwardCopies) {
    const Bytes source = {10, 11, 12, 13, 14, 15, 16, 17};
    // SourceRead 2 -> 10 11; TargetRead 1 2 3; SourceCopy 3 from source 5 -> 15 16 17; SourceCopy 2 from
    // source 1 (back 7 from 8) -> 11 12; TargetCopy 4 from target 2 -> 1 2 3 15; TargetCopy 5 from target 13,
    // overlapping its own output -> five more 15; TargetCopy 3 from target 0 (back 18 from 18) -> 10 11 1.
    Bytes actions;
    // SourceRead has no offset: it reads the source at the position being written in the target,
    // and leaves the position used by SourceCopy at 0.
    Number(actions, Act(2, 0));
    Number(actions, Act(3, 1));
    // The literal bytes of a TargetRead follow its action number directly.
    actions.insert(actions.end(), {1, 2, 3});
    // SourceCopy and TargetCopy each keep a position of their own. An offset is relative to where
    // the last copy of the same kind ended, not to the start of the data or to the output.
    Number(actions, Act(3, 2));
    Number(actions, Rel(5)); // source copy position 0 -> 5, then 8
    Number(actions, Act(2, 2));
    Number(actions, Rel(-7)); // 8 -> 1, then 3
    Number(actions, Act(4, 3));
    Number(actions, Rel(2)); // target copy position 0 -> 2, then 6
    // 14 bytes are written at this point and the copy starts at 13, so it reads bytes it has
    // itself just written. It has to go byte by byte; a block copy of five bytes would read past
    // what exists.
    Number(actions, Act(5, 3));
    Number(actions, Rel(7)); // 6 -> 13: the last byte written so far, repeated forward
    Number(actions, Act(3, 3));
    Number(actions, Rel(-18)); // 18 -> 0
    const Bytes target = {10, 11, 1, 2, 3, 15, 16, 17, 11, 12, 1, 2, 3, 15, 15, 15, 15, 15, 15, 10, 11, 1};
    const Bytes patch = HandMadeBps(source, target.size(), actions, Crc32(target));
    const PatchApplied applied = ApplyBps(source, patch, "p.bps", "rom.sfc", kLimit);
    ASSERT_TRUE(applied.ok) << applied.error;
    EXPECT_TRUE(applied.image == target);
}

TEST(Patch, BpsWritesRunsAsTargetCopiesOnlyWhereThatIsShorter) {
    const Bytes source = Varied(100000);
    Bytes target = source;
    std::fill(target.begin() + 1000, target.begin() + 61000, uint8_t(0x99));
    const Bytes bps = CreateBps(source, target);
    // One byte written at 1000 and a TargetCopy of the other 59,999 from it take 1 + 1 + 3 + 2 = 7
    // bytes. The rest of the patch is its header, the unchanged parts and the checksums.
    EXPECT_LT(bps.size(), 40u) << "a run of 60,000 bytes costs a few bytes";
    ExpectRoundTrips(source, target);
}

TEST(Patch, BadBpsPatchesAreRefusedBeforeAnythingIsWritten) {
    const Bytes source = Varied(64);
    Bytes target = source;
    target[10] = 0;
    const Bytes good = CreateBps(source, target);
    const std::string crcs = Crc32Text(Crc32(source));

    // Changed behind the header and in front of the checksums, which stay as written, so the patch
    // no longer matches its own CRC32.
    Bytes damaged = good;
    damaged[8] ^= 1;
    // Keeps the size of 64 bytes, so only the checksum can tell it from the right image.
    Bytes otherImage = source;
    otherImage[3] ^= 1;
    Bytes readPastSource; // SourceRead of 65 bytes from a 64-byte source
    Number(readPastSource, Act(65, 0));
    Bytes unwritten; // TargetCopy from where nothing is written yet
    Number(unwritten, Act(4, 3));
    Number(unwritten, Rel(0));
    Bytes behindSource; // SourceCopy from before the source
    Number(behindSource, Act(1, 2));
    Number(behindSource, Rel(-1));
    // Ten bytes, tried below against a target of 9, where the action goes too far, and one of 11,
    // where it stops short.
    Bytes shortOfTarget;
    Number(shortOfTarget, Act(10, 0));

    struct Case {
        const char* name;
        Bytes image;
        Bytes patch;
        std::string error;
    };
    // The hand-made patches carry a correct checksum of their own, so they get past the damage
    // check to the fault being tested. Most state 0 as target CRC32, yet the error expected is
    // about the actions. "BPS2" is too short as well, but the wrong header is to be named first.
    const Case cases[] = {
        {"damaged", source, damaged,
         "p.bps is damaged (its CRC32 is " + Crc32Text(Crc32(std::span(damaged).first(damaged.size() - 4))) +
             ", it states " + Crc32Text(Crc32(std::span(good).first(good.size() - 4))) + ")"},
        {"cut short", source, Bytes(good.begin(), good.end() - 1), "p.bps is damaged"},
        {"too short", source, Text("BPS1"), "p.bps is damaged (too short for a BPS patch)"},
        {"no header", source, Text("BPS2"), "p.bps: not a BPS patch (it does not start with \"BPS1\")"},
        {"another image", otherImage, good,
         "p.bps was made for another image (CRC32 " + crcs + ", 64 bytes); rom.sfc has CRC32 " +
             Crc32Text(Crc32(otherImage)) + ", 64 bytes"},
        {"another size", Bytes(source.begin(), source.end() - 1), good, "p.bps was made for another image"},
        {"wrong result", source,
         HandMadeBps(
             source, 64,
             [] {
                 Bytes a;
                 Number(a, Act(64, 0));
                 return a;
             }(),
             1234),
         "p.bps: the patched image's CRC32 is " + crcs + ", not the 000004D2 the patch expects"},
        {"reads past the source", source, HandMadeBps(source, 65, readPastSource, 0),
         "p.bps is not a valid BPS patch: the SourceRead at patch offset 7 reads past the end of the source"},
        {"copies what is not written", source, HandMadeBps(source, 4, unwritten, 0),
         "p.bps is not a valid BPS patch: the TargetCopy at patch offset 7 reads target bytes not yet "
         "written"},
        {"copies before the source", source, HandMadeBps(source, 1, behindSource, 0),
         "p.bps is not a valid BPS patch: the SourceCopy at patch offset 7 reads outside the source"},
        {"writes past the target", source, HandMadeBps(source, 9, shortOfTarget, 0),
         "p.bps is not a valid BPS patch: the action at patch offset 7 writes past the end of the target"},
        {"falls short of the target", source, HandMadeBps(source, 11, shortOfTarget, 0),
         "p.bps is not a valid BPS patch: its actions write 10 of the target's 11 bytes"},
        {"too large", source, HandMadeBps(source, kLimit + 1, {}, 0),
         "p.bps makes an image of 8388609 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PatchApplied applied = ApplyBps(c.image, c.patch, "p.bps", "rom.sfc", kLimit);
        EXPECT_FALSE(applied.ok);
        // Compares only the beginning, as some cases above give just the start of the message,
        // such as "p.bps is damaged".
        EXPECT_EQ(applied.error.substr(0, c.error.size()), c.error);
        EXPECT_TRUE(applied.image.empty());
    }
}

TEST(Patch, ApplyTellsTheFormatByItsFirstBytesAndKeepsAHeaderlessImageHeaderless) {
    const Bytes image = Varied(100);
    EXPECT_EQ(ApplyPatch(image, Text("IPS?"), "rom.sfc", "p").error,
              "p: not a patch (it starts with neither \"PATCH\" of IPS nor \"BPS1\" of BPS)");
    Bytes changed = image;
    changed[0] = 0x00;
    // Both patches are valid and would apply, but the result would start with 0x00. Only
    // ApplyPatch, which decides by the first byte whether there is a header, has a reason to
    // refuse them.
    for (const Bytes& patch : {CreateIps(image, changed).patch, CreateBps(image, changed)}) {
        const PatchApplied applied = ApplyPatch(image, patch, "rom.sfc", "p");
        EXPECT_FALSE(applied.ok);
        EXPECT_EQ(applied.error,
                  "p changes the first byte of rom.sfc, which has no copier header, from 0x78: "
                  "the result would be read as having one");
    }
}

// A patch that cuts an image short is named with what the result would be: nothing at all, or too short
// for an image (its size and the least an image needs), with or without a copier header. (Truncation to 0
// bytes used to read as a change of the first byte, and a short result as a fault of ROM.)
TEST(Patch, ApplyNamesWhatIsWrongWithACutShortResult) {
    // A patch without records that only cuts the image: "PATCH", "EOF" and the new size in three
    // bytes, high byte first.
    const auto truncation = [](uint32_t size) {
        Bytes patch = Text("PATCHEOF");
        for (const int shift : {16, 8, 0})
            patch.push_back(uint8_t(size >> shift));
        return patch;
    };
    Bytes headerless(size_t(2) << 20, 0x11);
    headerless[0] = 0x78;
    Bytes withHeader(size_t(kCopierHeaderSize), 0);
    withHeader.insert(withHeader.end(), headerless.begin(), headerless.end());
    struct Case {
        std::string name;
        // A reference, so that cases share the two large images, which are declared before them
        // and outlive them.
        const Bytes& rom;
        uint32_t size; // what the IPS truncates the image to
        std::string error;
    };
    // The truncation length counts the image alone, while the sizes in the messages count the
    // file: 1000 becomes 1512 behind a header, and the least size grows by the same 512. Cutting
    // to 0 is refused as empty even where 512 header bytes would remain.
    const Case cases[] = {
        {"to nothing", headerless, 0,
         "p.ips truncates the image of rom.sfc to 0 bytes: nothing of it would be left"},
        {"to nothing behind a header", withHeader, 0,
         "p.ips truncates the image of rom.sfc to 0 bytes: nothing of it would be left"},
        {"too short", headerless, 1000,
         "p.ips would make rom.sfc too short for a ROM image (1000 bytes; at least 1555456 needed)"},
        {"too short behind a header", withHeader, 1000,
         "p.ips would make rom.sfc too short for a ROM image (1512 bytes; at least 1555968 needed)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PatchApplied applied = ApplyPatch(c.rom, truncation(c.size), "rom.sfc", "p.ips");
        EXPECT_FALSE(applied.ok);
        EXPECT_EQ(applied.error, c.error);
        EXPECT_TRUE(applied.image.empty());
    }
    // Cut short to a size an image can have, the result is one.
    const PatchApplied shorter =
        ApplyPatch(headerless, truncation(uint32_t(headerless.size() - 1)), "rom.sfc", "p.ips");
    // 2,097,151 bytes is still above the 1,555,456 an image needs, so being cut short is not by
    // itself a reason to refuse.
    EXPECT_TRUE(shorter.ok) << shorter.error;
    EXPECT_EQ(shorter.image.size(), headerless.size() - 1);
}

// An IPS record for the tests below: a run of `size` bytes of `value`, or `size` bytes of data.
void AppendIpsRecord(Bytes& patch, size_t offset, size_t size, bool run, uint8_t value) {
    // The casts keep the low 24 bits of the offset and the low 16 of the size, so callers must
    // stay within those ranges. Data needs a size of at least 1, because a stored size of 0 would
    // be read as a run.
    patch.insert(patch.end(), {uint8_t(offset >> 16), uint8_t(offset >> 8), uint8_t(offset)});
    if (run) {
        patch.insert(patch.end(), {0, 0, uint8_t(size >> 8), uint8_t(size), value});
        return;
    }
    patch.insert(patch.end(), {uint8_t(size >> 8), uint8_t(size)});
    // Steps of 7 make neighbouring bytes differ, so data written one place off, or taken for a
    // run, shows in the comparison.
    for (size_t i = 0; i < size; ++i)
        patch.push_back(uint8_t(value + i * 7));
}

// ApplyIps keeps long runs pending and fills each byte once at the end; ApplyIpsPlain writes every record
// as it comes. Later records win either way: runs over runs (the same span again, a part of one, one
// inside another), data inside a pending run, short runs cutting long ones into short pieces, records
// growing the image, and a truncation.
TEST(Patch, IpsPendingRunsWriteWhatThePlainApplyWrites) {
    const Bytes image = Varied(3000);
    const auto patchOf = [](const std::vector<std::tuple<size_t, size_t, bool, uint8_t>>& records,
                            int64_t truncateTo = -1) {
        Bytes patch = Text("PATCH");
        for (const auto& [offset, size, run, value] : records)
            AppendIpsRecord(patch, offset, size, run, value);
        patch.insert(patch.end(), {'E', 'O', 'F'});
        // 0 is a real truncation length, to an empty image, so only a negative value leaves it
        // out.
        if (truncateTo >= 0)
            patch.insert(patch.end(),
                         {uint8_t(truncateTo >> 16), uint8_t(truncateTo >> 8), uint8_t(truncateTo)});
        return patch;
    };
    // In the fifth patch the runs grow 3000 bytes to 3800, with a gap from 3300 to 3500 that
    // nothing writes, and the cut at 3400 falls inside it. The sixth has runs of length 0 inside
    // and beside a long one, which must change nothing.
    std::vector<Bytes> patches = {
        patchOf({{100, 1000, true, 1}, {100, 1000, true, 2}, {100, 1000, true, 3}}),
        patchOf({{100, 1000, true, 1}, {400, 10, false, 9}, {100, 1000, true, 1}, {500, 10, false, 9}}),
        patchOf({{100, 1000, true, 1}, {300, 300, true, 2}, {200, 1000, true, 3}, {250, 2, false, 4}}),
        patchOf({{100, 600, true, 1}, {200, 10, true, 2}, {300, 10, true, 3}, {650, 10, false, 4}}),
        patchOf({{2900, 400, true, 5}, {3500, 300, true, 6}, {3000, 50, false, 7}}, 3400),
        patchOf({{0, 1, false, 0x78}, {10, 0, true, 1}, {5, 2000, true, 8}, {1000, 0, true, 9}}),
    };
    // And random patches of long and short runs and data, overlapping everywhere.
    uint32_t state = 99;
    const auto next = [&state](uint32_t below) {
        state = state * 1664525u + 1013904223u;
        // Drops the weak low eight bits before taking the remainder. The result lies from 0 to
        // below - 1.
        return (state >> 8) % below;
    };
    for (int i = 0; i < 300; ++i) {
        std::vector<std::tuple<size_t, size_t, bool, uint8_t>> records;
        const int count = 1 + int(next(40));
        for (int r = 0; r < count; ++r) {
            const bool run = next(3) != 0;
            // Offsets reach 3599 and runs 1500 bytes, so records may end as late as 5099, well
            // past the image's 3000 bytes. The added 1 keeps data records from having size 0.
            records.emplace_back(next(3600), 1 + next(run ? 1500 : 200), run, uint8_t(next(256)));
        }
        // About one patch in four is truncated, to anything from 0 to 3999 bytes. That may be
        // longer than the patched image, and both functions must agree there too.
        patches.push_back(patchOf(records, next(4) == 0 ? int64_t(next(4000)) : -1));
    }
    for (size_t i = 0; i < patches.size(); ++i) {
        const PatchApplied plain = ApplyIpsPlain(image, patches[i], "p.ips", kLimit);
        const PatchApplied pending = ApplyIps(image, patches[i], "p.ips", kLimit);
        ASSERT_TRUE(plain.ok) << plain.error;
        ASSERT_TRUE(pending.ok) << pending.error;
        // Numbers below 6 are the patches written out above; the random ones follow.
        EXPECT_TRUE(pending.image == plain.image) << "patch " << i;
    }
}

// A long apply on a worker thread: it says how far into the patch it has read, and a cancel stops it with
// no image.
TEST(Patch, ALongApplyReportsHowFarItReadAndStopsWhenCancelled) {
    const Bytes image = Varied(40000);
    // 10,000 runs over the same 1000 bytes make about 80,000 bytes of patch for a small image, so
    // the apply has plenty to read and can report its progress on the way.
    Bytes ips = Text("PATCH");
    for (int r = 0; r < 10000; ++r)
        AppendIpsRecord(ips, 100, 1000, true, uint8_t(r));
    ips.insert(ips.end(), {'E', 'O', 'F'});
    Bytes changed = image;
    // Changes 10,000 single bytes with three equal ones between them, so that the BPS patch is
    // long as well.
    for (size_t i = 1; i < changed.size(); i += 4)
        changed[i] ^= 0xFF;
    const Bytes bps = CreateBps(image, changed);
    for (const Bytes* patch : std::vector<const Bytes*>{&ips, &bps}) {
        PatchWatch watch;
        const PatchApplied applied = ApplyPatch(image, *patch, "rom.sfc", "p", &watch);
        ASSERT_TRUE(applied.ok) << applied.error;
        EXPECT_FALSE(applied.cancelled);
        EXPECT_GT(watch.patchRead.load(), 0u);
        // The count is the last position reported during the apply. It is not moved to the end
        // when the apply finishes, so it must not be taken as a sign of completion.
        EXPECT_LT(watch.patchRead.load(), patch->size());

        PatchWatch cancelled;
        // Set before the call, so the test does not depend on timing: the first look at the flag
        // must stop the apply.
        cancelled.cancel = true;
        const PatchApplied stopped = ApplyPatch(image, *patch, "rom.sfc", "p", &cancelled);
        EXPECT_FALSE(stopped.ok);
        // A cancel leaves ok false just as an error does; this flag is what tells the two apart.
        EXPECT_TRUE(stopped.cancelled);
        EXPECT_TRUE(stopped.image.empty());
    }
}

TEST(Patch, FormatOfAName) {
    // The extension counts in any case and only in the last part of the path: "a.ips/b" names a
    // file without one. An unknown or missing extension gives no format rather than a default.
    EXPECT_EQ(PatchFormatOfName("a/b.ips"), PatchFormat::Ips);
    EXPECT_EQ(PatchFormatOfName("B.BPS"), PatchFormat::Bps);
    EXPECT_EQ(PatchFormatOfName("a.ips/b"), std::nullopt);
    EXPECT_EQ(PatchFormatOfName("patch"), std::nullopt);
    EXPECT_EQ(PatchFormatOfName("x.ups"), std::nullopt);
}

} // namespace
} // namespace korvu
