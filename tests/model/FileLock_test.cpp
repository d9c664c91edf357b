// The lock of a file's writers when its lock file is already there (left by a killed run, another user's,
// read-only, a link), when the file is no file at all, and when its name is as long as a name can be.
#include "ScratchFiles.h"
#include "rom/AtomicFile.h"
#include "rom/FileLock.h"
#include "rom/InPlaceWrite.h"
#include "rom/SNESROM.h"

#include <gtest/gtest.h>

#include <array>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace korvu {
namespace {

namespace fs = std::filesystem;
using testing::ReadWholeFile;
using testing::ScratchFolder;
using testing::WriteWholeFile;

constexpr uid_t kOrdinaryUser = 65534; // nobody
constexpr gid_t kOrdinaryGroup = 65534;
constexpr size_t kFileSize = 64 * 1024;

std::vector<uint8_t> Content(uint8_t fill) {
    std::vector<uint8_t> bytes(kFileSize, fill);
    bytes[0] = kHeaderlessFirstByte;
    return bytes;
}

// Runs `work` in `count` child processes at once, each as the ordinary user; returns what each wrote
// back (its text), in the order of the children. Root only: the caller skips otherwise.
std::vector<std::string> AsOrdinaryUser(int count, const std::function<std::string(int child)>& work) {
    std::vector<std::pair<pid_t, int>> children;
    for (int i = 0; i < count; ++i) {
        std::array<int, 2> pipe{};
        EXPECT_EQ(::pipe(pipe.data()), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(pipe[0]);
            if (::setgroups(0, nullptr) != 0 ||
                ::setresgid(kOrdinaryGroup, kOrdinaryGroup, kOrdinaryGroup) != 0 ||
                ::setresuid(kOrdinaryUser, kOrdinaryUser, kOrdinaryUser) != 0)
                ::_exit(99);
            const std::string said = work(i);
            const ssize_t written = ::write(pipe[1], said.data(), said.size());
            ::_exit(written == ssize_t(said.size()) ? 0 : 98);
        }
        ::close(pipe[1]);
        children.emplace_back(child, pipe[0]);
    }
    std::vector<std::string> said;
    for (const auto& [child, fd] : children) {
        std::string text;
        char buffer[512];
        ssize_t got = 0;
        while ((got = ::read(fd, buffer, sizeof buffer)) > 0)
            text.append(buffer, size_t(got));
        ::close(fd);
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child ended with " << status;
        said.push_back(text);
    }
    return said;
}

std::string StatusName(FileLock::Status status) {
    switch (status) {
    case FileLock::Status::Locked:
        return "Locked";
    case FileLock::Status::Busy:
        return "Busy";
    case FileLock::Status::NoFolder:
        return "NoFolder";
    case FileLock::Status::Failed:
        return "Failed";
    case FileLock::Status::NotAFile:
        return "NotAFile";
    }
    return "?";
}

// A lock file that is there but that no process holds: an ordinary user takes it over when it can open
// it (for reading is enough), and is refused, the lock file named, when it cannot; a write without the
// lock never follows. (A lock file it could not open for writing used to count as a folder where no lock
// can be made, and the write went on unlocked.)
TEST(FileLock, ALockFileLeftBehindIsTakenOverOrReportedNeverSkipped) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "not running as root: these cases need a lock file of another user";
    struct Case {
        std::string name;
        std::function<void(const std::string& lockPath)> leave; // what was left under the lock's name
        bool folderWritable;
        std::string expected; // status, then the error when it is one
    };
    const auto leftByRoot = [](mode_t mode) {
        return [mode](const std::string& lockPath) {
            WriteWholeFile(lockPath, {});
            ASSERT_EQ(::chmod(lockPath.c_str(), mode), 0);
        };
    };
    const Case cases[] = {
        {"another user's lock file that can be read", leftByRoot(0644), true, "Locked"},
        {"one's own read-only lock file",
         [](const std::string& lockPath) {
             WriteWholeFile(lockPath, {});
             ASSERT_EQ(::chown(lockPath.c_str(), kOrdinaryUser, kOrdinaryGroup), 0);
             ASSERT_EQ(::chmod(lockPath.c_str(), 0444), 0);
         },
         true, "Locked"},
        {"another user's lock file that cannot be opened", leftByRoot(0600), true,
         "Failed could not lock @rom.sfc: @rom.sfc.korvu-lock: Permission denied"},
        {"a link under the lock file's name",
         [](const std::string& lockPath) { fs::create_symlink("elsewhere", lockPath); }, true,
         "Failed could not lock @rom.sfc: @rom.sfc.korvu-lock: Too many levels of symbolic links"},
        {"a readable lock file in a folder the user may not write", leftByRoot(0644), false, "Locked"},
        {"no lock file and a folder the user may not write", [](const std::string&) {}, false, "NoFolder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        const std::string path = folder.File("rom.sfc");
        WriteWholeFile(path, Content(1));
        ASSERT_EQ(::chown(path.c_str(), kOrdinaryUser, kOrdinaryGroup), 0);
        c.leave(folder.File("rom.sfc.korvu-lock"));
        ASSERT_EQ(::chmod(folder.Path().c_str(), 0755), 0);
        if (c.folderWritable) {
            ASSERT_EQ(::chown(folder.Path().c_str(), kOrdinaryUser, kOrdinaryGroup), 0);
        }
        const std::vector<std::string> said = AsOrdinaryUser(1, [&](int) {
            const FileLock lock = FileLock::Acquire(path, std::chrono::milliseconds(0));
            return StatusName(lock.status()) + (lock.Held() || lock.status() == FileLock::Status::NoFolder
                                                    ? std::string()
                                                    : " " + lock.error());
        });
        std::string expected = c.expected;
        for (size_t at = expected.find('@'); at != std::string::npos; at = expected.find('@'))
            expected.replace(at, 1, folder.Path() + "/");
        EXPECT_EQ(said, std::vector<std::string>{expected});
    }
}

// Two ordinary users' writes back of one file, each changing its own byte, while a lock file of root's
// lies beside it: each takes the lock in turn (or says the file is busy), and no change is lost.
TEST(FileLock, TwoWritesBackBesideAnotherUsersLockFileNeverLoseAChange) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "not running as root: this case needs a lock file of another user";
    constexpr int kPairs = 10;
    ScratchFolder folder;
    const std::string path = folder.File("rom.sfc");
    ASSERT_EQ(::chown(folder.Path().c_str(), kOrdinaryUser, kOrdinaryGroup), 0);
    for (int pair = 0; pair < kPairs; ++pair) {
        SCOPED_TRACE(pair);
        WriteWholeFile(path, Content(0));
        ASSERT_EQ(::chown(path.c_str(), kOrdinaryUser, kOrdinaryGroup), 0);
        WriteWholeFile(path + ".korvu-lock", {});
        const std::vector<std::string> said = AsOrdinaryUser(2, [&](int child) -> std::string {
            const FileLock lock = FileLock::Acquire(path);
            std::vector<uint8_t> bytes;
            int64_t size = 0;
            std::string error;
            if (!ReadImageFile(path, bytes, size, error) || bytes.size() != kFileSize)
                return "unread";
            const std::vector<uint8_t> opened = bytes;
            bytes[size_t(1 + child)] = 0xAA;
            if (WriteInPlace(path, opened, bytes, false, &lock, &error))
                return "written";
            return error;
        });
        const std::vector<uint8_t> now = ReadWholeFile(path);
        ASSERT_EQ(now.size(), kFileSize);
        for (size_t child = 0; child < 2; ++child) {
            SCOPED_TRACE(child);
            if (said[child] == "written")
                EXPECT_EQ(now[1 + child], 0xAA) << "reported written, but lost";
            else
                EXPECT_EQ(said[child], BusyMessage(path));
        }
        ::unlink((path + ".korvu-lock").c_str());
    }
}

// A path that is no regular file (a device, a folder, a FIFO) gets no lock file beside it: its read says
// what is wrong.
TEST(FileLock, NoLockFileIsMadeBesideWhatIsNoFile) {
    ScratchFolder folder;
    ASSERT_EQ(::mkfifo(folder.File("fifo").c_str(), 0644), 0);
    fs::create_directory(folder.File("folder"));
    for (const std::string name : {"fifo", "folder"}) {
        SCOPED_TRACE(name);
        const FileLock lock = FileLock::Acquire(folder.File(name), std::chrono::milliseconds(0));
        EXPECT_EQ(StatusName(lock.status()), "NotAFile");
        EXPECT_EQ(lock.error(), "could not lock " + folder.File(name) + ": not a regular file");
    }
    EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"fifo", "folder"}));
    const FileLock device = FileLock::Acquire("/dev/null", std::chrono::milliseconds(0));
    EXPECT_EQ(StatusName(device.status()), "NotAFile");
    EXPECT_FALSE(fs::exists("/dev/null.korvu-lock"));
}

// A file whose name is as long as the folder allows has a lock (whose name is cut short and made unique
// by a hash of the whole name) and can be written back, no name left longer than allowed.
TEST(FileLock, AFileWithTheLongestNameIsLockedAndWrittenBack) {
    ScratchFolder folder;
    const size_t longest = LongestNameIn(folder.Path());
    for (const size_t length : {longest - 11, longest - 10, longest}) {
        SCOPED_TRACE(length);
        const std::string name(length, 'r');
        const std::string path = folder.File(name);
        WriteWholeFile(path, Content(1));
        std::string error;
        EXPECT_TRUE(WriteInPlace(path, Content(1), Content(2), false, nullptr, &error)) << error;
        EXPECT_EQ(ReadWholeFile(path), Content(2));
        EXPECT_EQ(folder.Entries(), std::vector<std::string>{name}) << "no lock or temporary file left";
        const FileLock held = FileLock::Acquire(path);
        ASSERT_TRUE(held.Held()) << held.error();
        EXPECT_EQ(FileLock::Acquire(path, std::chrono::milliseconds(0)).status(), FileLock::Status::Busy);
        fs::remove(path);
    }
    // Names cut to the same start keep locks of their own.
    const std::string a(longest - 1, 'a');
    EXPECT_NE(FileLock::LockFileName(a + "1", longest), FileLock::LockFileName(a + "2", longest));
    EXPECT_LE(FileLock::LockFileName(a + "1", longest).size(), longest);
    EXPECT_EQ(FileLock::LockFileName("rom.sfc", longest), "rom.sfc.korvu-lock");
}

} // namespace
} // namespace korvu
