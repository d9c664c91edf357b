// Writers of one file at the same time: two processes replacing it together both succeed (neither's
// temporary file is taken away by the other's clean-up), two processes each changing one byte of it both
// keep their change, the file's lock survives the rename and makes a writer wait or say the file is busy,
// and a write back stops when the file is no longer what the writer read. The backups a write back keeps:
// never through a link under a backup's name, and NAME.bak only from an image.
#include "ScratchFiles.h"
#include "rom/AtomicFile.h"
#include "rom/FileLock.h"
#include "rom/InPlaceWrite.h"
#include "rom/SNESROM.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace korvu {
namespace {

namespace fs = std::filesystem;
using testing::ReadWholeFile;
using testing::ScratchFolder;
using testing::WriteWholeFile;

constexpr size_t kFileSize = 64 * 1024; // a few pages: quick to write, long enough to overlap

std::vector<uint8_t> Content(uint8_t fill) {
    std::vector<uint8_t> bytes(kFileSize, fill);
    bytes[0] = 0x78;
    return bytes;
}

// Runs `work` in `count` child processes at once; each child's exit status is what `work` returns.
// Returns the statuses in the order of the children.
std::vector<int> InChildren(int count, const std::function<int(int child)>& work) {
    std::vector<pid_t> children;
    for (int i = 0; i < count; ++i) {
        const pid_t child = ::fork();
        if (child == 0) {
            ::_exit(work(i));
        }
        children.push_back(child);
    }
    std::vector<int> statuses;
    for (const pid_t child : children) {
        int status = 0;
        ::waitpid(child, &status, 0);
        statuses.push_back(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
    }
    return statuses;
}

// Two processes replacing one file with whole new contents, many times each, at once: every save
// succeeds. (A save used to remove the temporary file of the other's save under way as a leftover.)
TEST(ConcurrentWriters, SavesOfOneFileFromTwoProcessesAllSucceed) {
    constexpr int kSavesEach = 150;
    ScratchFolder folder;
    const std::string path = folder.File("rom.sfc");
    WriteWholeFile(path, Content(1));
    const std::vector<int> failures = InChildren(2, [&](int child) {
        const std::vector<uint8_t> mine = Content(uint8_t(10 + child));
        int failed = 0;
        for (int i = 0; i < kSavesEach; ++i) {
            failed += AtomicWriteFile(path, mine, nullptr) ? 0 : 1;
        }
        return std::min(failed, 100);
    });
    EXPECT_EQ(failures, (std::vector<int>{0, 0}));
    const std::vector<uint8_t> now = ReadWholeFile(path);
    EXPECT_TRUE(now == Content(10) || now == Content(11));
    EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"rom.sfc"}));
}

// The clean-up before a save removes temporary files no process holds, and leaves the one a save under
// way holds (here this process, through a lock of its own on it).
TEST(ConcurrentWriters, TheCleanUpLeavesTheTemporaryFileOfASaveUnderWay) {
    ScratchFolder folder;
    const std::string path = folder.File("rom.sfc");
    WriteWholeFile(path, Content(1));
    struct Case {
        std::string name;
        bool held;
    };
    const Case cases[] = {{"rom.sfc.korvu-Held01", true}, {"rom.sfc.korvu-Dead01", false}};
    std::vector<int> locks;
    for (const Case& c : cases) {
        WriteWholeFile(folder.File(c.name), {1, 2, 3});
        if (c.held) {
            const int fd = ::open(folder.File(c.name).c_str(), O_RDONLY | O_CLOEXEC);
            ASSERT_GE(fd, 0);
            ASSERT_EQ(::flock(fd, LOCK_EX), 0);
            locks.push_back(fd);
        }
    }
    std::string error;
    ASSERT_TRUE(AtomicWriteFile(path, Content(2), &error)) << error;
    for (const Case& c : cases) {
        EXPECT_EQ(::access(folder.File(c.name).c_str(), F_OK) == 0, c.held) << c.name;
    }
    for (const int fd : locks) {
        ::close(fd);
    }
}

// Two processes each change one byte of the same file in place, thirty times over: each takes the
// lock before it reads the file, so the second works on the first one's result, and both changes are
// there at the end. A writer that gives up says the file is busy and leaves its change out; none may
// report success with its change gone.
TEST(ConcurrentWriters, TwoWritesBackNeverLoseAChange) {
    constexpr int kPairs = 30;
    ScratchFolder folder;
    const std::string path = folder.File("rom.sfc");
    for (int pair = 0; pair < kPairs; ++pair) {
        SCOPED_TRACE(pair);
        WriteWholeFile(path, Content(0));
        const std::vector<int> statuses = InChildren(2, [&](int child) {
            const FileLock lock = FileLock::Acquire(path);
            std::vector<uint8_t> bytes;
            int64_t size = 0;
            std::string error;
            if (!ReadImageFile(path, bytes, size, error) || bytes.size() != kFileSize) {
                return 2;
            }
            const std::vector<uint8_t> opened = bytes;
            bytes[size_t(1 + child)] = 0xAA;
            if (WriteInPlace(path, opened, bytes, false, &lock, &error)) {
                return 0;
            }
            return error == BusyMessage(path) ? 1 : 3;
        });
        const std::vector<uint8_t> now = ReadWholeFile(path);
        ASSERT_EQ(now.size(), kFileSize);
        for (int child = 0; child < 2; ++child) {
            ASSERT_TRUE(statuses[size_t(child)] == 0 || statuses[size_t(child)] == 1)
                << "child " << child << " failed otherwise: " << statuses[size_t(child)];
            EXPECT_EQ(now[size_t(1 + child)] == 0xAA, statuses[size_t(child)] == 0)
                << "child " << child << " reported " << (statuses[size_t(child)] == 0 ? "success" : "busy");
        }
    }
    EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"rom.sfc"})) << "no lock or temporary file left";
}

// What a write back finds under the lock. The lock is on FILE.korvu-lock, so it holds across the rename
// that replaces the file; it is gone once released.
TEST(InPlaceWrite, WritesOnlyUnderTheLockAndWhileTheFileIsWhatWasRead) {
    struct Case {
        std::string name;
        std::function<void(const std::string& path, FileLock& other)> meanwhile; // before the write back
        bool written;
    };
    const Case cases[] = {
        {"nothing happened", [](const std::string&, FileLock&) {}, true},
        {"another writer holds the lock",
         [](const std::string& path, FileLock& other) { other = FileLock::Acquire(path); }, false},
        {"another writer holds the lock across its own save",
         [](const std::string& path, FileLock& other) {
             other = FileLock::Acquire(path);
             ASSERT_TRUE(AtomicWriteFile(path, Content(7), nullptr));
         },
         false},
        {"another program changed the file",
         [](const std::string& path, FileLock&) { ASSERT_TRUE(AtomicWriteFile(path, Content(7), nullptr)); },
         false},
        {"another program removed the file (nothing is lost by writing it anew)",
         [](const std::string& path, FileLock&) { ::unlink(path.c_str()); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        const std::string path = folder.File("rom.sfc");
        WriteWholeFile(path, Content(1));
        FileLock other;
        c.meanwhile(path, other);
        const std::vector<uint8_t> before = ReadWholeFile(path);
        std::string error;
        {
            const InPlaceWrite write(path, ContentStamp::Of(Content(1)), nullptr,
                                     std::chrono::milliseconds(0));
            EXPECT_EQ(write.Write(Content(2), &error), c.written) << error;
        }
        if (c.written) {
            EXPECT_EQ(ReadWholeFile(path), Content(2));
        } else {
            EXPECT_EQ(error, path + " is being changed by another program");
            EXPECT_EQ(ReadWholeFile(path), before);
        }
        other.Release();
        std::vector<std::string> expected;
        if (::access(path.c_str(), F_OK) == 0) {
            expected.push_back("rom.sfc");
        }
        EXPECT_EQ(folder.Entries(), expected) << "the lock file goes with the lock";
    }
}

TEST(InPlaceWrite, TheLockOfALinkIsTheLockOfTheFileItNames) {
    ScratchFolder folder;
    const std::string path = folder.File("rom.sfc");
    WriteWholeFile(path, Content(1));
    ASSERT_EQ(::symlink("rom.sfc", folder.File("link.sfc").c_str()), 0);
    const FileLock held = FileLock::Acquire(folder.File("link.sfc"));
    ASSERT_TRUE(held.Held());
    const FileLock other = FileLock::Acquire(path, std::chrono::milliseconds(0));
    EXPECT_EQ(other.status(), FileLock::Status::Busy);
    EXPECT_EQ(other.error(), path + " is being changed by another program");
}

// An image as large as a real one (a .bak is only made from bytes that can be an image), filled with
// `fill` after the first byte.
std::vector<uint8_t> Image(uint8_t fill) {
    std::vector<uint8_t> bytes(size_t(2) << 20, fill);
    bytes[0] = kHeaderlessFirstByte;
    return bytes;
}

// A backup is written as the lock file is opened: what lies under a backup's name that is not a regular
// file (a link to a file of the user's, a dangling link, a link to a regular file that would pass for the
// original, a folder, a FIFO) is a refusal naming it, with no backup and no image written and the file a
// link names untouched. (Backups used to follow such links.)
TEST(InPlaceWrite, ABackupNameThatIsNoRegularFileIsARefusalAndNothingIsWritten) {
    struct Case {
        std::string name;
        std::string backup;                               // the name taken
        std::function<void(const std::string& at)> plant; // what is put under that name
        std::string reason;                               // after "could not save NAME: "
    };
    const Case cases[] = {
        {"a link to a file of the user's", ".prev.bak",
         [](const std::string& at) { fs::create_symlink("precious.txt", at); },
         "a symbolic link, not a regular file"},
        {"a dangling link", ".bak", [](const std::string& at) { fs::create_symlink("elsewhere/new", at); },
         "a symbolic link, not a regular file"},
        {"a link to a regular file, which is no original", ".bak",
         [](const std::string& at) { fs::create_symlink("precious.txt", at); },
         "a symbolic link, not a regular file"},
        {"a folder", ".prev.bak", [](const std::string& at) { fs::create_directory(at); }, "Is a directory"},
        {"a FIFO", ".prev.bak", [](const std::string& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0); },
         "not a regular file"},
    };
    const std::vector<uint8_t> precious = {'k', 'e', 'e', 'p'};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        const std::string path = folder.File("rom.sfc");
        WriteWholeFile(path, Image(1));
        WriteWholeFile(folder.File("precious.txt"), precious);
        fs::create_directory(folder.File("elsewhere"));
        c.plant(path + c.backup);
        const std::vector<std::string> before = folder.Entries();
        std::string error;
        EXPECT_FALSE(WriteInPlace(path, Image(1), Image(2), true, nullptr, &error));
        EXPECT_EQ(error, "could not save " + path + c.backup + ": " + c.reason);
        EXPECT_EQ(ReadWholeFile(path), Image(1));
        EXPECT_EQ(ReadWholeFile(folder.File("precious.txt")), precious);
        EXPECT_FALSE(fs::exists(folder.File("elsewhere/new")));
        EXPECT_EQ(folder.Entries(), before) << "no backup made, no lock or temporary file left";
    }
}

// A hard link under a backup's name is a regular file: the backup replaces the name, and the other
// name's file keeps its content.
TEST(InPlaceWrite, ABackupReplacesAHardLinkedNameNotItsFile) {
    ScratchFolder folder;
    const std::string path = folder.File("rom.sfc");
    WriteWholeFile(path, Image(1));
    const std::vector<uint8_t> precious = {'k', 'e', 'e', 'p'};
    WriteWholeFile(folder.File("precious.txt"), precious);
    fs::create_hard_link(folder.File("precious.txt"), path + ".prev.bak");
    std::string error;
    ASSERT_TRUE(WriteInPlace(path, Image(1), Image(2), true, nullptr, &error)) << error;
    EXPECT_EQ(ReadWholeFile(path), Image(2));
    EXPECT_EQ(ReadWholeFile(path + ".prev.bak"), Image(1));
    EXPECT_EQ(ReadWholeFile(folder.File("precious.txt")), precious);
}

// NAME.bak is made once and never replaced, so it is made only from bytes that can be an image: after
// the user chose to write over a file another program cut short, the image as the session opened it is
// the original; when neither is one, no NAME.bak is made until a later save. (The cut-short file used to
// become NAME.bak for good.)
TEST(InPlaceWrite, TheOriginalBackupIsMadeOnlyFromAnImage) {
    const std::vector<uint8_t> cutShort(100, kHeaderlessFirstByte);
    struct Case {
        std::string name;
        std::vector<uint8_t> opened; // the file as the session opened it
        std::vector<uint8_t> now;    // what another program left, which the user chose to write over
        std::optional<std::vector<uint8_t>> original; // NAME.bak afterwards (nullopt: none)
    };
    const Case cases[] = {
        {"the file as it is now is an image", Image(1), Image(3), Image(3)},
        {"the file was cut short", Image(1), cutShort, Image(1)},
        {"neither is an image", cutShort, std::vector<uint8_t>(50, kHeaderlessFirstByte), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        const std::string path = folder.File("rom.sfc");
        WriteWholeFile(path, c.now);
        std::string error;
        const InPlaceWrite write(path, ContentStamp::Of(c.now));
        ASSERT_TRUE(write.Ready()) << write.error();
        ASSERT_TRUE(write.KeepBackups(c.opened, &error)) << error;
        ASSERT_TRUE(write.Write(Image(2), &error)) << error;
        EXPECT_EQ(ReadWholeFile(path + ".prev.bak"), c.opened);
        EXPECT_EQ(fs::exists(path + ".bak"), c.original.has_value());
        if (c.original) {
            EXPECT_EQ(ReadWholeFile(path + ".bak"), *c.original);
        }
    }
}

// A name as long as the folder allows keeps both backups: their names are cut short with a hash of the
// whole name where NAME.bak or NAME.prev.bak would run past the longest name, and stay NAME.bak and
// NAME.prev.bak where they fit. Two long names cut to the same start keep backups of their own.
TEST(InPlaceWrite, BackupsOfTheLongestNamesGetNamesThatFit) {
    ScratchFolder folder;
    const size_t longest = LongestNameIn(folder.Path());
    for (const size_t length : {longest - 9, longest - 8, longest - 4, longest - 1, longest}) {
        SCOPED_TRACE(length);
        for (const char last : {'1', '2'}) {
            const std::string name = std::string(length - 1, 'r') + last;
            const std::string path = folder.File(name);
            WriteWholeFile(path, Image(1));
            std::string error;
            ASSERT_TRUE(WriteInPlace(path, Image(1), Image(2), true, nullptr, &error)) << error;
            EXPECT_EQ(ReadWholeFile(path), Image(2));
            for (const char* suffix : {kBackupSuffix, kPreviousBackupSuffix}) {
                const std::string backup = BackupPathOf(path, suffix);
                EXPECT_EQ(ReadWholeFile(backup), Image(1)) << backup;
                const std::string backupName = fs::path(backup).filename().string();
                EXPECT_LE(backupName.size(), longest);
                if (length + std::strlen(suffix) <= longest)
                    EXPECT_EQ(backupName, name + suffix);
                else
                    EXPECT_EQ(backupName.substr(backupName.size() - std::strlen(suffix) - 17, 1), "-");
            }
        }
        EXPECT_EQ(folder.Entries().size(), 6u) << "two files, each with its two backups";
        for (const std::string& entry : folder.Entries())
            fs::remove(folder.File(entry));
    }
}

} // namespace
} // namespace korvu
