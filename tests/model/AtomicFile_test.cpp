// Saving through links whose file does not exist yet, and the temporary files a killed save leaves.
// (Failing steps, permissions and links to existing files: SNESROM_test.cpp.)
#include "ScratchFiles.h"
#include "rom/AtomicFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace korvu {
namespace {

namespace fs = std::filesystem;
using testing::ReadWholeFile;
using testing::ScratchFolder;
using testing::WriteWholeFile;

const std::vector<uint8_t> kNewBytes = {0x78, 1, 2, 3, 4, 5};

bool Save(const std::string& path, std::string* error = nullptr) {
    return AtomicWriteFile(path, kNewBytes, error);
}

TEST(AtomicWriteFile, ALinkToAMissingFileCreatesThatFileAndStays) {
    struct Case {
        std::string name;
        std::vector<std::pair<std::string, std::string>> links; // link name -> what it points at
        std::string created;                                    // the file the save must create
    };
    const Case cases[] = {
        {"relative", {{"link.sfc", "roms/new.sfc"}}, "roms/new.sfc"},
        {"absolute", {{"link.sfc", "@/roms/new.sfc"}}, "roms/new.sfc"},
        {"chain", {{"link.sfc", "roms/hop.sfc"}, {"roms/hop.sfc", "new.sfc"}}, "roms/new.sfc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        fs::create_directory(folder.File("roms"));
        for (const auto& [link, to] : c.links) {
            fs::create_symlink(to[0] == '@' ? folder.Path() + to.substr(1) : to, folder.File(link));
        }
        std::string error;
        ASSERT_TRUE(Save(folder.File("link.sfc"), &error)) << error;
        EXPECT_EQ(ReadWholeFile(folder.File(c.created)), kNewBytes);
        for (const auto& [link, to] : c.links) {
            EXPECT_TRUE(fs::is_symlink(folder.File(link))) << link;
        }
        EXPECT_TRUE(fs::is_regular_file(folder.File(c.created)));
    }
}

TEST(AtomicWriteFile, ALinkLoopIsRefusedAndCreatesNothing) {
    ScratchFolder folder;
    fs::create_symlink("b.sfc", folder.File("a.sfc"));
    fs::create_symlink("a.sfc", folder.File("b.sfc"));
    std::string error;
    EXPECT_FALSE(Save(folder.File("a.sfc"), &error));
    EXPECT_EQ(error, "could not save " + folder.File("a.sfc") + ": Too many levels of symbolic links");
    EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"a.sfc", "b.sfc"}));
}

// A save removes what killed saves of the same file left, and nothing that only looks alike.
TEST(AtomicWriteFile, ASaveRemovesTheTemporaryFilesOfKilledSavesOfTheSameFile) {
    ScratchFolder folder;
    WriteWholeFile(folder.File("rom.sfc"), {0x78, 9});
    const std::vector<std::string> leftovers = {"rom.sfc.korvu-a1B2c3", "rom.sfc.korvu-ZZZZZZ"};
    const std::vector<std::string> keep = {
        "rom.sfc.backup",         // six letters, but not a temporary file's name
        "rom.sfc.korvu-abc",      // too short
        "rom.sfc.korvu-abc1234",  // too long
        "rom.sfc.korvu-ab.123",   // not what mkstemp makes
        "other.sfc.korvu-a1B2c3", // another file's
        "rom.sfc.korvu-folder",   // a folder
        "rom.sfc.korvu-linked",   // a link
    };
    for (const std::string& name : leftovers) {
        WriteWholeFile(folder.File(name), {1, 2, 3});
    }
    for (const std::string& name : keep) {
        if (name == "rom.sfc.korvu-folder") {
            fs::create_directory(folder.File(name));
        } else if (name == "rom.sfc.korvu-linked") {
            fs::create_symlink("rom.sfc.backup", folder.File(name));
        } else {
            WriteWholeFile(folder.File(name), {4, 5});
        }
    }

    std::string error;
    ASSERT_TRUE(Save(folder.File("rom.sfc"), &error)) << error;
    std::vector<std::string> expected = keep;
    expected.push_back("rom.sfc");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(folder.Entries(), expected);
    EXPECT_EQ(ReadWholeFile(folder.File("rom.sfc")), kNewBytes);
    EXPECT_EQ(ReadWholeFile(folder.File("rom.sfc.backup")), (std::vector<uint8_t>{4, 5}));
}

TEST(AtomicWriteFile, TheTemporaryFileIsNamedAfterTheTargetBesideIt) {
    ScratchFolder folder;
    std::string made;
    FileOps ops = RealFileOps();
    ops.makeTemp = [&made](char* pathTemplate) {
        made = pathTemplate;
        return RealFileOps().makeTemp(pathTemplate);
    };
    std::string error;
    ASSERT_TRUE(AtomicWriteFile(folder.File("rom.sfc"), kNewBytes, &error, ops)) << error;
    EXPECT_EQ(made, folder.File("rom.sfc.korvu-XXXXXX"));
}

} // namespace
} // namespace korvu
