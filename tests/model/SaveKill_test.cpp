// Saving killed at random moments: a child process saves two different images over one file, one after
// the other, without end; the test kills it with SIGKILL after a random delay, many times over. Whenever
// it dies, the file must be exactly one of the two images (never a mix, never short), and beside it at
// most one temporary file, that of the save it was killed in.
#include "ScratchFiles.h"
#include "rom/SNESROM.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <random>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace korvu {
namespace {

using testing::ReadWholeFile;
using testing::ScratchFolder;
using testing::WriteWholeFile;

constexpr size_t kImageSize = 2 * 1024 * 1024; // as large as the images the editor writes
constexpr int kRounds = 100;
constexpr uint32_t kSeed = 20240611; // fixed, so that a failure can be run again alike
constexpr const char* kTempPrefix = "rom.sfc.korvu-";

std::vector<uint8_t> Image(uint8_t salt) {
    std::vector<uint8_t> bytes(kImageSize);
    for (size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = uint8_t(i * 13 + i / 509 + salt);
    }
    bytes[0] = 0x78; // no copier header
    return bytes;
}

// The child: saves `first` and `second` over `path` in turn until it is killed, after telling `ready`
// that it is about to start. Never returns.
[[noreturn]] void SaveForever(const std::vector<uint8_t>& first, const std::vector<uint8_t>& second,
                              const std::string& path, int ready) {
    TsnesROM a(first, path);
    TsnesROM b(second, path);
    const char go = 1;
    if (::write(ready, &go, 1) != 1) {
        ::_exit(1);
    }
    for (;;) {
        if (!a.Save() || !b.Save()) {
            ::_exit(1);
        }
    }
}

TEST(SaveKill, AKilledSaveLeavesTheOldOrTheNewImageAndOneTemporaryFileAtMost) {
    ScratchFolder folder;
    const std::string path = folder.File("rom.sfc");
    const std::vector<uint8_t> oldImage = Image(0);
    const std::vector<uint8_t> newImage = Image(1);
    WriteWholeFile(path, oldImage);

    // Kills land anywhere from before the first save to the third: the delays scale with how long one
    // save takes on this machine. The child starts with the new image, so a kill after its first save
    // finds the new one, after its second the old one again.
    const auto start = std::chrono::steady_clock::now();
    TsnesROM probe(oldImage, path);
    ASSERT_TRUE(probe.Save());
    const auto oneSave =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    std::mt19937 random(kSeed);
    std::uniform_int_distribution<int64_t> delay(0, 2 * std::max<int64_t>(oneSave.count(), 1000));

    int sawOld = 0, sawNew = 0, sawTemp = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            SaveForever(newImage, oldImage, path, ready[1]);
        }
        // The delay runs from the child's first save on, however long starting the child took. (With
        // its own end closed here, the read ends also when the child dies before it writes.)
        ::close(ready[1]);
        char go = 0;
        const ssize_t got = ::read(ready[0], &go, 1);
        ::close(ready[0]);
        ::usleep(useconds_t(delay(random)));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_EQ(got, 1);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself: a save failed";

        const std::vector<uint8_t> now = ReadWholeFile(path);
        ASSERT_EQ(now.size(), kImageSize);
        ASSERT_TRUE(now == oldImage || now == newImage) << "the file mixes the two images";
        (now == oldImage ? sawOld : sawNew) += 1;

        int temps = 0;
        for (const std::string& name : folder.Entries()) {
            if (name == "rom.sfc") {
                continue;
            }
            ASSERT_EQ(name.rfind(kTempPrefix, 0), 0u) << name;
            ASSERT_LE(std::filesystem::file_size(folder.File(name)), kImageSize);
            ++temps;
        }
        ASSERT_LE(temps, 1);
        sawTemp += temps;
    }
    // The kills hit both finished saves and saves under way; otherwise the test proved little.
    EXPECT_GT(sawNew, 0);
    EXPECT_GT(sawTemp, 0);
    RecordProperty("old", sawOld);
    RecordProperty("new", sawNew);
    RecordProperty("mid-save", sawTemp);
}

} // namespace
} // namespace korvu
