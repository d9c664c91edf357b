// The built-in demo image: written by the image writer, the same bytes on every run, loads without a
// warning, and holds rooms worth looking at with room left in the definition table for editing.
#include "demo/DemoRom.h"
#include "gamedata/GameData.h"
#include "gamedata/door.h"
#include "rom/RomOffsets.h"
#include "rom/SNESROM.h"
#include "session/FreeBlocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>

namespace korvu {
namespace {

constexpr int32_t kEditorEntranceBlockset = 15;
constexpr int32_t kMinFreeDefinitions = 2000; // room for a user's edits
constexpr size_t kMinDistinctRooms = 120;
constexpr int32_t kRoomColumns = 16; // cells across a room

struct LoadedDemo {
    GameData romData;
    LoadResult result;
};

// Writing the image is the slow part: each is written once per test process, when first needed.
class DemoRom : public ::testing::Test {
protected:
    // The function-local static runs MakeDemoImage on the first call only, and that call alone
    // fills error. A test that reads error must therefore call Plain() first, or it sees the empty
    // string error starts with.
    static const std::vector<uint8_t>& Plain() {
        static const std::vector<uint8_t> image = MakeDemoImage(false, &error);
        return image;
    }
    // No error text is taken here, so a failed write of this variant shows up only through the
    // checks on the image itself, such as its size.
    static const std::vector<uint8_t>& Headed() {
        static const std::vector<uint8_t> image = MakeDemoImage(true);
        return image;
    }

    // EXPECT is used because gtest's ASSERT macros need a function returning void. When FromBytes
    // gives null, the failure is recorded with its reason, LoadImage is skipped and result stays
    // as constructed; callers check result.ok before they read romData.
    static std::unique_ptr<LoadedDemo> Load(const std::vector<uint8_t>& bytes) {
        auto demo = std::make_unique<LoadedDemo>();
        std::string why;
        auto image = TsnesROM::FromBytes(bytes, "demo.sfc", why);
        EXPECT_TRUE(image != nullptr) << why;
        if (image != nullptr)
            demo->result = demo->romData.LoadImage(std::move(image));
        return demo;
    }

    static inline std::string error;
};

TEST_F(DemoRom, IsTheSameOnEveryRunWithOrWithoutCopierHeader) {
    const std::vector<uint8_t>& plain = Plain();
    const std::vector<uint8_t>& headed = Headed();
    // Valid only after the Plain() call above, which is what sets error.
    EXPECT_EQ(error, "");
    ASSERT_EQ(plain.size(), size_t(kDemoImageSize));
    // Both sizes are asserted, not just expected: the std::equal below reads plain.size() bytes
    // from headed after the copier header and would run past its end if headed were shorter.
    ASSERT_EQ(headed.size(), size_t(kDemoImageSize + kCopierHeaderSize));
    // Plain() would hand back its stored image, so the second run calls MakeDemoImage directly.
    // Comparing inside EXPECT_TRUE keeps gtest from printing two whole images on a mismatch.
    EXPECT_TRUE(plain == MakeDemoImage(false)) << "a second run gives other bytes";
    EXPECT_EQ(plain[0], kHeaderlessFirstByte);
    EXPECT_TRUE(std::equal(plain.begin(), plain.end(), headed.begin() + kCopierHeaderSize));
}

TEST_F(DemoRom, LoadsWithoutWarningsWithOrWithoutCopierHeader) {
    // The loop holds pointers so that the HasCopierHeader check can tell the two images apart by
    // address; this works because Headed() returns the same static object each time.
    for (const std::vector<uint8_t>* bytes : {&Plain(), &Headed()}) {
        auto demo = Load(*bytes);
        ASSERT_TRUE(demo->result.ok) << demo->result.error;
        // The streamed part is evaluated only when the check fails, so front() is never called on
        // an empty list.
        EXPECT_TRUE(demo->result.warnings.empty()) << demo->result.warnings.front();
        EXPECT_EQ(demo->romData.Rom()->HasCopierHeader(), bytes == &Headed());
    }
}

TEST_F(DemoRom, EveryTableHoldsUsableValues) {
    // This test looks at the content before it is turned into an image, so a bad index is reported
    // at its source and not as a load warning.
    const RomContent content = MakeDemoContent();
    ASSERT_EQ(content.sheets.size(), size_t(offsets::kLoadedSheetCount));
    ASSERT_EQ(content.rooms.size(), size_t(offsets::kRoomCount));
    ASSERT_LE(content.tiles16.size(), size_t(offsets::kTiles16MaxCount));
    // Every sheet is drawn, and every sheet a blockset names exists.
    for (size_t n = 0; n < content.sheets.size(); ++n) {
        // One nonzero pixel value in one tile is enough for the sheet to count as drawn.
        const bool drawn =
            std::any_of(content.sheets[n].begin(), content.sheets[n].end(), [](const auto& tile) {
                return std::any_of(tile.begin(), tile.end(), [](uint8_t v) { return v != 0; });
            });
        EXPECT_TRUE(drawn) << "sheet " << n;
        EXPECT_TRUE(std::all_of(content.sheets[n][0].begin(), content.sheets[n][0].end(),
                                [](uint8_t v) { return v == 0; }))
            << "tile 0 of sheet " << n << " is blank, so tile word 0 draws nothing";
    }
    for (const auto& entrance : content.entranceBlocksets)
        for (uint8_t sheet : entrance)
            EXPECT_LT(sheet, offsets::kLoadedSheetCount);
    for (const auto& room : content.roomBlocksets)
        for (uint8_t sheet : room)
            EXPECT_LT(sheet, offsets::kLoadedSheetCount);
    // The editor's start-up slots are what entrance blockset 15 holds.
    const std::array<uint8_t, 8> startSlots = {0, 1, 16, 7, 14, 35, 28, 15};
    EXPECT_EQ(content.entranceBlocksets[kEditorEntranceBlockset], startSlots);
    // Every 16x16 tile a definition names exists.
    for (const auto& definition : content.tiles32)
        for (uint16_t tile : definition)
            EXPECT_LT(tile, content.tiles16.size());
}

TEST_F(DemoRom, RoomsLookLikeDungeonRoomsAndDiffer) {
    auto demo = Load(Plain());
    ASSERT_TRUE(demo->result.ok);
    GameData& romData = demo->romData;
    // Two rooms count as the same layout only when both BG1 and BG2 match; a difference in either
    // layer makes a new entry.
    std::set<std::pair<std::array<int32_t, kRoomCells>, std::array<int32_t, kRoomCells>>> layouts;
    std::set<int32_t> objectTypes, palettes, blocksets, tags, doorTypes, sprites;
    int32_t pitsHurt = 0, messages = 0;
    for (int32_t r = 0; r < offsets::kRoomCount; ++r) {
        const Troom& room = romData.rooms[size_t(r)];
        layouts.insert({room.bg1Layout, room.bg2Layout});
        // Indexed as layer, cell, quadrant, with cells numbered row by row, 16 to a row. For i = 3
        // the edge loop visits cells 3 (top), 240 + 3 = 243 (bottom), 48 (left) and 63 (right);
        // corners are simply visited twice.
        const WorkLayout work = romData.ExpandLayout(r);
        // Walls round the edge: every edge cell of BG1 draws something in all four quadrants; the
        // middle of the room shows BG2's floor.
        for (int32_t i = 0; i < kRoomColumns; ++i)
            for (int32_t cell : {i, 240 + i, i * 16, i * 16 + 15})
                for (int32_t q = 0; q < 4; ++q)
                    EXPECT_NE(work[0][size_t(cell)][size_t(q)], 0) << "room " << r << " cell " << cell;
        // Cell 8 * 16 + 8 = 136 is row 8, column 8, on layer index 1, which is BG2.
        for (int32_t q = 0; q < 4; ++q)
            EXPECT_NE(work[1][size_t(8 * 16 + 8)][size_t(q)], 0) << "room " << r;
        // Each object takes two entries and its type is the second, so the walk starts at 1 and
        // steps by 2. An empty list adds nothing.
        for (const auto* list : {&room.objects1, &room.objects2, &room.objects3})
            for (size_t i = 1; i < list->size(); i += 2)
                objectTypes.insert((*list)[i]);
        EXPECT_FALSE(room.doors.empty()) << "room " << r;
        for (int32_t word : room.doors) {
            const DoorWord door{uint32_t(word)};
            EXPECT_NE(door.Type(), 9) << "type 9 draws nothing";
            EXPECT_LT(door.Type(), offsets::kDoorTypeCount);
            doorTypes.insert(door.Type());
        }
        EXPECT_FALSE(room.sprites.empty()) << "room " << r;
        for (const SpriteEntry& sprite : room.sprites)
            sprites.insert(sprite.number);
        // The byte is halved before counting, so 24 and 25 both count as palette 12 and cannot
        // pass for two.
        palettes.insert(room.GetPaletteSetByte(0) >> 1);
        blocksets.insert(room.GetBlockset());
        tags.insert(room.GetTag1());
        // This flag lives in a table of GameData indexed by room number, not in the room record.
        pitsHurt += romData.pitsHurt[size_t(r)] ? 1 : 0;
        messages += room.GetTelepathicMessage() != 0 ? 1 : 0;
    }
    // The counts from here on are lower bounds: some rooms may repeat a layout, and more variety
    // than asked for also passes.
    EXPECT_GE(layouts.size(), kMinDistinctRooms);
    EXPECT_GE(objectTypes.size(), 6u);
    EXPECT_TRUE(std::all_of(objectTypes.begin(), objectTypes.end(), [](int32_t t) { return t < 24; }));
    EXPECT_GE(doorTypes.size(), 4u);
    EXPECT_GE(sprites.size(), 10u);
    EXPECT_GE(palettes.size(), 15u);
    EXPECT_GE(blocksets.size(), 20u);
    EXPECT_GE(tags.size(), 5u);
    EXPECT_GT(pitsHurt, 0);
    EXPECT_GT(messages, 0);
}

TEST_F(DemoRom, LeavesDefinitionsFreeForEditing) {
    auto demo = Load(Plain());
    ASSERT_TRUE(demo->result.ok);
    // The forecast also wants a working layout; an all-zero one is passed, and only the now figure
    // is held against the minimum.
    EXPECT_GE(ForecastFreeBlocks(demo->romData, WorkLayout{}).now, kMinFreeDefinitions);
    EXPECT_GE(demo->romData.Tile16Count(), 100);
}

} // namespace
} // namespace korvu
