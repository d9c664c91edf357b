// Open and Save end to end on written image files: the load sequence through GameData::Load, and what a
// save after packing an unedited room does to the file.
#include "TestImages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace korvu {
namespace {

namespace fs = std::filesystem;

constexpr int32_t kTable = 0x150000;
constexpr int32_t kTableEnd = 0x158000;
constexpr int32_t kLayouts = 0x158000;

class SaveRoundTrip : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        path = fs::temp_directory_path() / ("korvu-gamedata-" + std::to_string(::getpid()) + ".sfc");
    }
    void TearDown() override { fs::remove(path); }

    bool CopierHeader() const { return GetParam(); }
    int32_t HeaderBytes() const { return CopierHeader() ? 512 : 0; }

    // Writes the content's image to the file and opens it through the load sequence.
    void WriteAndOpen(const RomContent& content) {
        std::string error;
        original = WriteRomImage(content, CopierHeader(), &error);
        ASSERT_FALSE(original.empty()) << error;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(original.data()), std::streamsize(original.size()));
        const LoadResult result = data.Load(path.string());
        ASSERT_TRUE(result.ok) << result.error;
        ASSERT_TRUE(result.warnings.empty()) << result.warnings.front();
        ASSERT_EQ(data.Rom()->headerOffset, HeaderBytes());
    }
    // Packs the room's unedited layout and saves; returns the file as written.
    std::vector<uint8_t> PackAndSave(int32_t room) {
        EXPECT_TRUE(data.PackWorkLayout(room, data.ExpandLayout(room)).empty());
        EXPECT_TRUE(data.Rom()->Save());
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    fs::path path;
    GameData data;
    std::vector<uint8_t> original;
};

TEST_P(SaveRoundTrip, WithoutEqualDefinitionsTheFileComesBackByteIdentical) {
    RomContent content = SmallContent();
    // Every definition different, naming only the 16x16 tiles the table has.
    const auto tiles = uint16_t(kSmallTile16Count);
    for (size_t d = 0; d < 4096; ++d) {
        content.tiles32[d] = {uint16_t(d % tiles), uint16_t(d / tiles % tiles), uint16_t(d / tiles / tiles),
                              0};
    }
    WriteAndOpen(content);
    EXPECT_EQ(PackAndSave(kSmallLayoutRoom), original);
}

TEST_P(SaveRoundTrip, UneditedSaveChangesOnlyTheTableAndTheRoomsLayout) {
    // SmallContent's definitions 16-4094 are all zero: room 142, which names 0-255, collapses onto 16.
    WriteAndOpen(SmallContent());
    const WorkLayout before = data.ExpandLayout(kSmallLayoutRoom);
    const std::vector<uint8_t> saved = PackAndSave(kSmallLayoutRoom);
    ASSERT_EQ(saved.size(), original.size());

    const int32_t layoutStart = kLayouts + kSmallLayoutRoom * 0x400;
    bool layoutChanged = false;
    for (size_t i = 0; i < saved.size(); ++i) {
        if (saved[i] == original[i]) {
            continue;
        }
        const int32_t offset = int32_t(i) - HeaderBytes();
        const bool inTable = offset >= kTable && offset < kTableEnd;
        const bool inLayout = offset >= layoutStart && offset < layoutStart + 0x400;
        ASSERT_TRUE(inTable || inLayout) << "byte at ROM offset " << offset << " changed";
        layoutChanged = layoutChanged || inLayout;
    }
    EXPECT_TRUE(layoutChanged);
    EXPECT_EQ(data.rooms[kSmallLayoutRoom].GetLayout(1, 17), 16);

    // Opened again, the room looks as before, up to equal definitions.
    ASSERT_TRUE(data.Load(path.string()).ok);
    EXPECT_EQ(data.ExpandLayout(kSmallLayoutRoom), before);
    EXPECT_EQ(data.rooms[kSmallLayoutRoom].GetLayout(1, 17), 16);
}

INSTANTIATE_TEST_SUITE_P(CopierHeader, SaveRoundTrip, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "WithHeader" : "WithoutHeader"; });

} // namespace
} // namespace korvu
