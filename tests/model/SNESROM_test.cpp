/*
 * Exercises TsnesROM against real files and in-memory images: how the first byte decides whether
 * 512 leading bytes are skipped, how offsets are bounds-checked, which sizes are refused, and how
 * saving behaves. Patterned images come from ImageBytes, and files live in a ScratchDir, so the
 * bytes on disk and the folder's contents can be compared exactly after each save. Tests that go
 * through Open or FromBytes need an image of at least kSmallestImage, while the others call the
 * constructor, which takes even an empty vector. Save failures are produced by passing SaveToFile
 * a FileOps from FailingAt, in which a single step is replaced and the rest stay real.
 */
#include "rom/AtomicFile.h"
#include "rom/RomOffsets.h"
#include "rom/SNESROM.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace korvu {
namespace {

namespace fs = std::filesystem;

constexpr int64_t kSmallestImage = offsets::kRoomLayoutsEnd; // 1555456 bytes without copier header
// Such tests must build the TsnesROM with its constructor, because Open would refuse 8192 bytes as
// too short.
constexpr int64_t kSmallFile = 8192;                         // for saving tests that need no size check

// A patterned image of `size` bytes whose first byte decides the copier header.
std::vector<uint8_t> ImageBytes(int64_t size, uint8_t firstByte) {
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    // The i / 251 term keeps the pattern from repeating every 256 bytes. With i * 7 alone, bytes 0
    // and 512 would both be 0; with it byte 512 is 2, so data shifted by the length of a copier
    // header no longer matches.
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = uint8_t(i * 7 + i / 251);
    // A size of 0 is allowed, and then there is no first byte to set.
    if (!bytes.empty())
        bytes[0] = firstByte;
    return bytes;
}

// A fresh folder per test, removed with everything in it.
class ScratchDir {
public:
    ScratchDir() {
        std::string pattern = ::testing::TempDir() + "korvu_rom_XXXXXX";
        // mkdtemp overwrites the X's in place, so it needs the string's own writable buffer, and
        // path_ may be set only afterwards. EXPECT is used because a fatal ASSERT returns from its
        // function, which a constructor does not permit.
        EXPECT_NE(::mkdtemp(pattern.data()), nullptr);
        path_ = pattern;
    }
    ~ScratchDir() { fs::remove_all(path_); }
    std::string File(const std::string& name) const { return path_ + "/" + name; }
    // Lists names only, without descending into subfolders. Directory iteration has no fixed
    // order, so the names are sorted to let tests compare them with an exact list, which also
    // exposes any leftover temporary file.
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(path_))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::string path_;
};

// Replaces whatever the path held. The stream closes when the function returns, so the bytes can
// be read back by the very next call.
void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A file that cannot be opened comes back as an empty vector, the same as an empty file.
std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A file of `size` bytes that takes no disk space, with the given first byte.
void WriteSparseFile(const std::string& path, int64_t size, uint8_t firstByte) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    // Extending a file with ftruncate leaves a hole that reads as zeros, so after the write below
    // only the first byte can be nonzero. A failing ASSERT here leaves just this helper; the
    // calling test goes on.
    ASSERT_EQ(::ftruncate(fd, off_t(size)), 0);
    ASSERT_EQ(::pwrite(fd, &firstByte, 1, 0), 1);
    ::close(fd);
}

// The mask drops the file-type bits that st_mode also carries, so the result can be compared with
// a plain mode such as 0640. stat follows symbolic links, so a link would report its target's
// bits.
mode_t PermissionBits(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0);
    return info.st_mode & 07777;
}

// --- Copier header and addressing ---------------------------------------------------------------

TEST(TsnesROM, CopierHeaderIsDecidedByTheFirstByteAlone) {
    struct Case {
        uint8_t firstByte;
        bool byteAt512Is78;
        int32_t headerOffset;
    };
    const Case cases[] = {
        {0x78, false, 0}, {0x00, false, 512}, {0xFF, false, 512}, {0x79, false, 512}, {0x00, true, 512},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "first byte " << int(c.firstByte));
        std::vector<uint8_t> bytes = ImageBytes(4096, c.firstByte);
        // Puts 0x78 where the image proper starts behind a header. The header must still be
        // recognised, since byte 512 has no say in the decision.
        if (c.byteAt512Is78)
            bytes[512] = 0x78;
        const TsnesROM rom(bytes, "rom.sfc");
        EXPECT_EQ(rom.headerOffset, c.headerOffset);
        EXPECT_EQ(rom.HasCopierHeader(), c.headerOffset != 0);
        // With first byte 0x00 the size is 4096 - 512 = 3584, and offset 0 means file byte 512.
        // With 0x78 the size is 4096 and offsets equal file positions.
        EXPECT_EQ(rom.Size(), 4096 - c.headerOffset);
        EXPECT_EQ(rom.ReadByte(0), bytes[size_t(c.headerOffset)]);
        EXPECT_EQ(rom.ReadByte(rom.Size() - 1), bytes.back());
        EXPECT_FALSE(rom.IsModified());
    }
}

TEST(TsnesROM, TinyFilesHaveNoNegativeSize) {
    const TsnesROM empty({}, "empty.sfc");
    EXPECT_FALSE(empty.HasCopierHeader());
    EXPECT_EQ(empty.Size(), 0);
    // The first byte promises a 512-byte header that 100 bytes cannot hold. The size must be
    // clamped to 0 instead of becoming -412, so that offset 0 already counts as past the end.
    const TsnesROM shortWithHeader(std::vector<uint8_t>(100, 0x00), "short.sfc");
    EXPECT_EQ(shortWithHeader.Size(), 0);
    EXPECT_EQ(shortWithHeader.ReadByte(0), kReadPastEnd);
}

TEST(TsnesROM, OffsetsOutsideTheImageNeverTouchMemory) {
    for (const uint8_t firstByte : {uint8_t(0x78), uint8_t(0x00)}) {
        TsnesROM rom(ImageBytes(2048, firstByte), "rom.sfc");
        // The copy covers the raw data with the copier header included, so a stray write into the
        // header shows up even though no valid offset reaches it.
        const std::vector<uint8_t> before = rom.data;
        // -1 and -512 would land inside the copier header if negative offsets were let through.
        const int32_t outside[] = {-1, -512, INT32_MIN, INT32_MAX, rom.Size(), rom.Size() + 1};
        for (const int32_t offset : outside) {
            SCOPED_TRACE(testing::Message() << "offset " << offset << ", header " << rom.headerOffset);
            const uint64_t readsBefore = rom.outOfRangeReads;
            EXPECT_EQ(rom.ReadByte(offset), kReadPastEnd);
            // Each refused read adds exactly one to the counter. A refused write is dropped
            // silently and must not mark the image as modified.
            EXPECT_EQ(rom.outOfRangeReads, readsBefore + 1);
            rom.WriteByte(offset, 0x5A);
            EXPECT_EQ(rom.data, before);
            EXPECT_FALSE(rom.IsModified());
        }
        // The second byte's offset would be INT32_MAX + 1, which does not fit in int32_t. Both
        // halves have to read as 0xFF without that sum wrapping round to a negative offset.
        EXPECT_EQ(rom.ReadWord(INT32_MAX), 0xFFFF);
        // A word whose second byte lies past the end keeps its first byte.
        EXPECT_EQ(rom.ReadWord(rom.Size() - 1), 0xFF00 | rom.data.back());
    }
}

TEST(TsnesROM, BytesGivesARangeOnlyWhenItLiesWhollyInsideTheImage) {
    for (const uint8_t firstByte : {uint8_t(0x78), uint8_t(0x00)}) {
        const TsnesROM rom(ImageBytes(2048, firstByte), "rom.sfc");
        SCOPED_TRACE(testing::Message() << "header " << rom.headerOffset);
        const int32_t size = rom.Size();
        struct Case {
            int32_t offset;
            int32_t count;
            bool inside;
        };
        // The pairs sit on both sides of each limit: size - 8 plus 8 ends exactly at the end, size
        // - 7 plus 8 is one byte over. The pair -512 and 512 would cover the copier header
        // precisely, and 1 plus INT32_MAX overflows if the end is computed in 32 bits. A count of
        // zero or less also gives an empty span.
        const Case cases[] = {{0, 1, true},         {0, size, true},       {size - 8, 8, true},
                              {size - 7, 8, false}, {size, 1, false},      {-1, 2, false},
                              {-512, 512, false},   {INT32_MAX, 1, false}, {0, 0, false},
                              {0, -1, false},       {INT32_MIN, 4, false}, {1, INT32_MAX, false}};
        for (const Case& c : cases) {
            const std::span<const uint8_t> bytes = rom.Bytes(c.offset, c.count);
            EXPECT_EQ(!bytes.empty(), c.inside) << c.offset << " + " << c.count;
            if (c.inside) {
                // The same bytes ReadByte gives, behind the copier header.
                EXPECT_EQ(bytes.size(), size_t(c.count));
                EXPECT_EQ(bytes.front(), rom.ReadByte(c.offset));
                EXPECT_EQ(bytes.back(), rom.ReadByte(c.offset + c.count - 1));
            }
        }
        // A refused range is no out-of-range read: Bytes leaves the counter alone, unlike
        // ReadByte.
        EXPECT_EQ(rom.outOfRangeReads, 0u);
    }
}

TEST(TsnesROM, WriteLandsBehindTheCopierHeaderAndSurvivesSave) {
    ScratchDir dir;
    const std::string path = dir.File("rom.smc");
    const std::vector<uint8_t> original = ImageBytes(kSmallestImage + kCopierHeaderSize, 0x00);
    WriteFile(path, original);
    std::string error;
    auto rom = TsnesROM::Open(path, error);
    ASSERT_TRUE(rom) << error;
    EXPECT_FALSE(rom->IsModified());

    rom->WriteByte(0x1000, 0xAB);
    EXPECT_EQ(rom->ReadByte(0x1000), 0xAB);
    EXPECT_TRUE(rom->IsModified());
    ASSERT_TRUE(rom->Save(&error)) << error;
    EXPECT_FALSE(rom->IsModified());

    std::vector<uint8_t> expected = original;
    // Image offset 0x1000 lies 0x200 (512) bytes further on in the file. Comparing the whole file
    // also proves that the header is written back unchanged.
    expected[0x1200] = 0xAB;
    EXPECT_EQ(ReadFile(path), expected);
}

TEST(TsnesROM, SaveWithoutWritesReproducesTheFile) {
    for (const uint8_t firstByte : {uint8_t(0x78), uint8_t(0x21)}) {
        ScratchDir dir;
        const std::string path = dir.File("rom.sfc");
        // The extra 777 bytes give the file an odd length, so a save that rounded the size or cut
        // the tail would be noticed. With first byte 0x21 the image behind the header is 1555721
        // bytes long, still above the minimum.
        const std::vector<uint8_t> original = ImageBytes(kSmallestImage + 777, firstByte);
        WriteFile(path, original);
        std::string error;
        auto rom = TsnesROM::Open(path, error);
        ASSERT_TRUE(rom) << error;
        ASSERT_TRUE(rom->Save(&error)) << error;
        EXPECT_EQ(ReadFile(path), original);
        EXPECT_EQ(dir.Entries(), std::vector<std::string>{"rom.sfc"});
    }
}

// --- Refusing files that cannot be an image -------------------------------------------------------

TEST(TsnesROM, FromBytesChecksBothEndsOfTheSizeRange) {
    struct Case {
        int64_t size;
        uint8_t firstByte;
        std::string error; // "" when accepted
    };
    const Case cases[] = {
        {0, 0x78, "mem.sfc: file is empty"},
        {1000, 0x78, "mem.sfc: file is too short for a ROM image (1000 bytes; at least 1555456 needed)"},
        {kSmallestImage - 1, 0x78,
         "mem.sfc: file is too short for a ROM image (1555455 bytes; at least 1555456 needed)"},
        {kSmallestImage, 0x78, ""},
        // With a copier header the same length is 512 bytes short.
        {kSmallestImage, 0x00,
         "mem.sfc: file is too short for a ROM image (1555456 bytes; at least 1555968 needed)"},
        {kSmallestImage + 512, 0x00, ""},
        {kMaxImageSize, 0x78, ""},
        {kMaxImageSize + 1, 0x78,
         "mem.sfc: file is too large for a ROM image (8388609 bytes; at most 8388608 allowed)"},
        {kMaxImageSize + 512, 0x00, ""},
        {kMaxImageSize + 513, 0x00,
         "mem.sfc: file is too large for a ROM image (8389121 bytes; at most 8389120 allowed)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " bytes, first byte " << int(c.firstByte));
        std::string error;
        // The vector is filled with the first byte throughout, as acceptance depends on nothing
        // but the length and that byte. A header raises both limits by 512.
        auto rom = TsnesROM::FromBytes(std::vector<uint8_t>(size_t(c.size), c.firstByte), "mem.sfc", error);
        EXPECT_EQ(rom != nullptr, c.error.empty());
        EXPECT_EQ(error, c.error);
        if (rom) {
            EXPECT_EQ(rom->FileName(), "mem.sfc");
        }
    }
}

TEST(TsnesROM, OpenNamesTheFileAndTheReason) {
    ScratchDir dir;
    struct Case {
        std::string name;
        std::function<void(const std::string&)> make;
        std::string reason;
    };
    // The limit quoted depends on the first byte: 8389120 for the file starting with 0x00, 8388608
    // for the one starting with 0x78. The shift for 4 GiB is done in int64_t because 1 << 32 does
    // not fit in an int.
    const Case cases[] = {
        {"missing.sfc", [](const std::string&) {}, "cannot read the file (No such file or directory)"},
        {"folder.sfc", [](const std::string& p) { fs::create_directory(p); },
         "cannot read the file (Is a directory)"},
        {"empty.sfc", [](const std::string& p) { WriteFile(p, {}); }, "file is empty"},
        {"short.sfc", [](const std::string& p) { WriteFile(p, ImageBytes(1000, 0x78)); },
         "file is too short for a ROM image (1000 bytes; at least 1555456 needed)"},
        // Far too large: refused from its length without being read whole.
        {"huge.sfc", [](const std::string& p) { WriteSparseFile(p, int64_t(1) << 32, 0x00); },
         "file is too large for a ROM image (4294967296 bytes; at most 8389120 allowed)"},
        {"large.sfc", [](const std::string& p) { WriteSparseFile(p, kMaxImageSize + 1, 0x78); },
         "file is too large for a ROM image (8388609 bytes; at most 8388608 allowed)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.File(c.name);
        c.make(path);
        std::string error;
        EXPECT_EQ(TsnesROM::Open(path, error), nullptr);
        EXPECT_EQ(error, path + ": " + c.reason);
    }
}

TEST(TsnesROM, OpenAcceptsTheLargestImageWithHeader) {
    ScratchDir dir;
    const std::string path = dir.File("big.smc");
    // This is the longest file Open takes, 8388608 + 512 = 8389120 bytes. The size reported
    // afterwards leaves the header out.
    WriteSparseFile(path, kMaxImageSize + kCopierHeaderSize, 0x00);
    std::string error;
    auto rom = TsnesROM::Open(path, error);
    ASSERT_TRUE(rom) << error;
    EXPECT_EQ(rom->Size(), kMaxImageSize);
    EXPECT_EQ(rom->FileName(), path);
}

// --- Saving safely --------------------------------------------------------------------------------

// Hooks that fail one step with a chosen errno.
FileOps FailingAt(const std::string& step, int error) {
    // Starts from the working operations and replaces the named one. A misspelt step would replace
    // nothing, the save would succeed, and the caller's EXPECT_FALSE would fail.
    FileOps ops = RealFileOps();
    // Reports failure as a system call does, with -1 and errno set, because the reason in the
    // save's error message is checked against the text for that errno.
    auto fail = [error] {
        errno = error;
        return -1;
    };
    if (step == "checkWritable")
        ops.checkWritable = [fail](const char*) { return fail(); };
    if (step == "makeTemp")
        ops.makeTemp = [fail](char*) { return fail(); };
    if (step == "write") {
        // The first chunk really reaches the temporary file, then the disk is full.
        auto calls = std::make_shared<int>(0);
        // The first call writes half of what it was asked for, such as 4096 of 8192 bytes, so a
        // partly filled temporary file exists when the next call fails. The counter is held by
        // shared_ptr so that copies of this hook count together.
        ops.write = [calls, fail](int fd, const void* bytes, size_t count) -> ssize_t {
            if ((*calls)++ == 0)
                return ::write(fd, bytes, count / 2);
            return fail();
        };
    }
    // A write that returns 0 sets no errno. The save must treat it as a full disk, since simply
    // trying again for the remaining bytes would loop for ever.
    if (step == "write makes no progress")
        ops.write = [](int, const void*, size_t) -> ssize_t { return 0; };
    if (step == "setMode")
        ops.setMode = [fail](int, mode_t) { return fail(); };
    if (step == "sync")
        ops.sync = [fail](int) { return fail(); };
    if (step == "close") {
        // The descriptor is really closed first, so the test leaks none; only the reported result
        // is a failure. Calling fail last also makes sure errno holds the chosen value.
        ops.close = [fail](int fd) {
            ::close(fd);
            return fail();
        };
    }
    if (step == "rename")
        ops.rename = [fail](const char*, const char*) { return fail(); };
    return ops;
}

TEST(TsnesROM, AFailedSaveLeavesTheFileAndTheEditsAlone) {
    struct Case {
        std::string step;
        int error;
        std::string reason;
    };
    const Case cases[] = {
        {"checkWritable", EACCES, "Permission denied"}, // a read-only file stays as it is
        {"makeTemp", EACCES, "Permission denied"},
        {"write", ENOSPC, "No space left on device"},
        {"write makes no progress", 0, "No space left on device"},
        {"setMode", EPERM, "Operation not permitted"},
        {"sync", EIO, "Input/output error"},
        {"close", EIO, "Input/output error"},
        {"rename", EROFS, "Read-only file system"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        ScratchDir dir;
        const std::string path = dir.File("rom.sfc");
        const std::vector<uint8_t> original = ImageBytes(kSmallFile, 0x78);
        WriteFile(path, original);
        auto rom = std::make_unique<TsnesROM>(original, path);
        // The edit exists only in memory, so after a failed save the file must still equal the
        // original while the object keeps the new byte.
        rom->WriteByte(0x20, 0x99);
        std::string error;

        EXPECT_FALSE(rom->SaveToFile(path, &error, FailingAt(c.step, c.error)));
        EXPECT_EQ(error, "could not save " + path + ": " + c.reason);
        // Staying modified is what tells a caller that the edits have not reached the disk.
        EXPECT_TRUE(rom->IsModified());
        EXPECT_EQ(ReadFile(path), original);
        EXPECT_EQ(dir.Entries(), std::vector<std::string>{"rom.sfc"}); // no temporary file left

        // The edit is still there for the next try.
        ASSERT_TRUE(rom->Save(&error)) << error;
        EXPECT_FALSE(rom->IsModified());
        EXPECT_EQ(ReadFile(path)[0x20], 0x99);
    }
}

TEST(TsnesROM, SaveCompletesShortWritesAndToleratesAnUnflushableFolder) {
    ScratchDir dir;
    const std::string path = dir.File("rom.sfc");
    TsnesROM rom(ImageBytes(kSmallFile, 0x78), path);
    FileOps ops = RealFileOps();
    // Accepts at most 4093 bytes per call, a number that does not divide the file size. If all
    // 8192 bytes are requested at once, they go out as 4093, 4093 and 6, so the save has to
    // continue from where each call stopped.
    ops.write = [](int fd, const void* bytes, size_t count) {
        return ::write(fd, bytes, std::min<size_t>(count, 4093));
    };
    // Some file systems cannot flush a folder; the content is in place by then, so the save stands.
    ops.syncDirectory = [](const std::string&) {
        errno = EINVAL;
        return -1;
    };
    std::string error;
    ASSERT_TRUE(rom.SaveToFile(path, &error, ops)) << error;
    EXPECT_EQ(ReadFile(path), rom.data);
}

TEST(TsnesROM, SaveToAnUncreatablePathAnswersFalseAndKeepsTheImage) {
    ScratchDir dir;
    TsnesROM rom(ImageBytes(kSmallFile, 0x78), dir.File("rom.sfc"));
    rom.WriteByte(5, 0x42);
    const std::vector<uint8_t> edited = rom.data;
    struct Case {
        std::string path;
        std::string reason;
    };
    // An empty reason means that only the start of the message is checked, as the system's wording
    // for that path may differ. dir.File("") is the scratch folder itself with a trailing slash.
    const Case cases[] = {
        {dir.File("no-such-folder/rom.sfc"), "No such file or directory"},
        {"/proc/korvu-rom.sfc", ""}, // a folder no one can create files in, not even root
        {dir.File(""), "Is a directory"},
        {"", "No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string error;
        EXPECT_FALSE(rom.SaveToFile(c.path, &error));
        // rfind with position 0 can match only at the start, so this asks whether the message
        // begins with the given text.
        EXPECT_EQ(error.rfind("could not save " + c.path + ": ", 0), 0u) << error;
        if (!c.reason.empty()) {
            EXPECT_EQ(error, "could not save " + c.path + ": " + c.reason);
        }
        EXPECT_TRUE(rom.IsModified());
        EXPECT_EQ(rom.data, edited);
    }
    // The image's own path has not been written yet, so an empty folder shows that no failed
    // attempt left a temporary file behind.
    EXPECT_TRUE(dir.Entries().empty());

    // A later save to a writable path writes every earlier edit.
    std::string error;
    // Failed saves to other paths must not change where Save writes: it still uses the path given
    // to the constructor.
    ASSERT_TRUE(rom.Save(&error)) << error;
    EXPECT_EQ(ReadFile(dir.File("rom.sfc")), edited);
}

TEST(TsnesROM, SaveKeepsPermissionsAndGivesNewFilesTheUmask) {
    ScratchDir dir;
    const std::string existing = dir.File("kept.sfc");
    TsnesROM rom(ImageBytes(kSmallFile, 0x78), existing);
    WriteFile(existing, rom.data);
    ASSERT_EQ(::chmod(existing.c_str(), 0640), 0);
    std::string error;
    ASSERT_TRUE(rom.Save(&error)) << error;
    // The mode has to be carried over explicitly when a save replaces the file with a new one,
    // because a file made by mkstemp starts out as 0600.
    EXPECT_EQ(PermissionBits(existing), mode_t(0640));

    // A new file should get 0666 with the mask's bits removed, and 0666 & ~027 is 0640. The mask
    // belongs to the whole process, so the result is kept in a variable and the old mask restored
    // before an ASSERT can leave the test.
    const mode_t oldMask = ::umask(027);
    const bool saved = rom.SaveToFile(dir.File("new.sfc"), &error);
    ::umask(oldMask);
    ASSERT_TRUE(saved) << error;
    EXPECT_EQ(PermissionBits(dir.File("new.sfc")), mode_t(0640));
}

TEST(TsnesROM, SaveThroughASymbolicLinkWritesItsTargetAndKeepsTheLink) {
    ScratchDir dir;
    fs::create_directory(dir.File("roms"));
    const std::string target = dir.File("roms/real.sfc");
    const std::string link = dir.File("link.sfc");
    const std::vector<uint8_t> original = ImageBytes(kSmallestImage, 0x78);
    WriteFile(target, original);
    // The link's text is relative, so it resolves from the folder holding the link and not from
    // the working directory. The save has to follow it in the same way to find the target.
    fs::create_symlink("roms/real.sfc", link);

    std::string error;
    auto rom = TsnesROM::Open(link, error);
    ASSERT_TRUE(rom) << error;
    rom->WriteByte(0x100, 0x17);
    ASSERT_TRUE(rom->Save(&error)) << error;

    // Renaming a new file onto the link's own path would turn the link into a regular file and
    // leave the target with its old content.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link), "roms/real.sfc");
    EXPECT_EQ(ReadFile(target)[0x100], 0x17);
    // The link's folder must hold no temporary file either, just the link and the subfolder.
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"link.sfc", "roms"}));
    EXPECT_EQ(fs::directory_iterator(dir.File("roms"))->path().filename(), "real.sfc");
}

} // namespace
} // namespace korvu
