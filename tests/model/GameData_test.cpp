// The container: opening, reloading (nothing of the previous file stays), the warning cap, and the
// expansion of stored layouts into the work layout.
#include "GameDataImage.h"
#include "session/FreeBlocks.h"
#include "view/DocumentView.h"

#include <gtest/gtest.h>

#include <tuple>

namespace korvu {
namespace {

using testing::Container;
using testing::TestImage;

// An image with `tiles` 16x16 tiles and the given rooms on the pits-hurt list.
TestImage ImageWithTilesAndPits(int32_t tiles, const std::vector<uint16_t>& pits) {
    TestImage image;
    for (int32_t i = 0; i < tiles; ++i) {
        image.PutWord(0x60000 + 8 * i, uint32_t(i + 1));
    }
    image.Put(0x60000 + 8 * tiles, {0x64, 0x1D, 0xC2, 0x30});
    image.PutWord(0x394EC, uint32_t(2 * (pits.size() - 1)));
    image.PutLongPointer(0x394F1, 0x40000);
    for (size_t i = 0; i < pits.size(); ++i) {
        image.PutWord(0x40000 + 2 * int32_t(i), pits[i]);
    }
    return image;
}

// Through the view, which loads every file into the same container and refills the work layout.
TEST(GameData, OpeningAgainLeavesNothingOfThePreviousFile) {
    ImageDocument document;
    DocumentView view{document};
    const GameData& data = view.Data();
    ASSERT_TRUE(view.OpenImage(ImageWithTilesAndPits(10, {5, 9}).Image()).ok);
    EXPECT_EQ(data.Tile16Count(), 10);
    EXPECT_TRUE(data.pitsHurt[5]);
    const QuadrantEdit edit{QuadrantRef{kLayerBG1, 0, 0}, 1234};
    view.ApplyEdits(std::span(&edit, 1));
    ASSERT_EQ(view.Room().layout[0][0][0], 1234);

    const LoadResult second = view.OpenImage(ImageWithTilesAndPits(3, {6}).Image());
    ASSERT_TRUE(second.ok);
    EXPECT_EQ(data.Tile16Count(), 3);
    EXPECT_EQ(data.tiles16.size(), 3u);
    EXPECT_EQ(data.Tile16(3), nullptr);
    EXPECT_EQ(data.Tile16(2)->tileWords[0], 3);
    EXPECT_FALSE(data.pitsHurt[5]);
    EXPECT_TRUE(data.pitsHurt[6]);
    EXPECT_EQ(data.rooms.size(), 143u);
    EXPECT_EQ(data.tiles8.size(), size_t(44 * 64));
    EXPECT_EQ(view.Room().layout[0][0][0], 0);
    EXPECT_EQ(view.RoomNumber(), 97); // kept across opens
    EXPECT_TRUE(data.IsLoaded());
    // The room on show is drawn with palettes composed from the new file.
    EXPECT_EQ(view.Room().graphics, data.ComposeRoomGraphics(97, view.EntranceBlockset()));
    EXPECT_EQ(view.Room().graphics.palette[0], FixedColours()[0]);
}

// Opening reuses the room records of the previous file (their lists keep their room): every field of every
// record must still come from the new file alone.
TEST(GameData, RoomRecordsOfTheNextFileKeepNothingOfThePrevious) {
    const auto fields = [](const Troom& room) {
        return std::tie(room.bg1Layout, room.bg2Layout, room.header, room.layoutNumber,
                        room.telepathicMessage, room.paletteSet, room.objects1, room.objects2, room.objects3,
                        room.doors, room.sprites, room.objectBytes, room.places);
    };
    const TestImage next = ImageWithTilesAndPits(3, {6});
    GameData fresh;
    ASSERT_TRUE(fresh.LoadImage(next.Image()).ok);

    GameData data;
    ASSERT_TRUE(data.LoadImage(ImageWithTilesAndPits(10, {5, 9}).Image()).ok);
    for (Troom& room : data.rooms) { // what a previous file could have left in a record
        room.bg1Layout.fill(7);
        room.bg2Layout.fill(8);
        room.header.fill(9);
        room.layoutNumber = 10;
        room.telepathicMessage = 11;
        room.paletteSet.fill(12);
        room.objects1 = {1, 2};
        room.objects2 = {3, 4};
        room.objects3 = {5, 6};
        room.doors = {0x0421};
        room.sprites = {SpriteEntry{1, 2, 3}};
        room.objectBytes = {{{ObjectEntryBytes{1, 2, 3, 4}}, {}, {}}};
        room.places = {1, 2, 3, 4, true, true, true, true};
    }
    ASSERT_TRUE(data.LoadImage(next.Image()).ok);
    ASSERT_EQ(data.rooms.size(), fresh.rooms.size());
    for (size_t r = 0; r < data.rooms.size(); ++r) {
        EXPECT_TRUE(fields(data.rooms[r]) == fields(fresh.rooms[r])) << "room " << r;
    }
}

TEST(GameData, AFileThatCannotBeOpenedReplacesNothing) {
    GameData data;
    ASSERT_TRUE(data.LoadImage(ImageWithTilesAndPits(4, {5}).Image()).ok);
    const TsnesROM* image = data.Rom();

    const LoadResult result = data.Load("/nonexistent/korvu/rom.sfc");
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("/nonexistent/korvu/rom.sfc"), std::string::npos);
    EXPECT_EQ(data.Rom(), image);
    EXPECT_EQ(data.Tile16Count(), 4);
    EXPECT_TRUE(data.pitsHurt[5]);
    EXPECT_TRUE(data.IsLoaded());

    EXPECT_FALSE(data.LoadImage(nullptr).ok);
    EXPECT_EQ(data.Rom(), image);
}

TEST(GameData, WarningsAreCapped) {
    GameData data;
    TestImage tiny(0x100); // every table lies past the end
    const LoadResult result = data.LoadImage(tiny.Image());
    ASSERT_TRUE(result.ok);
    ASSERT_EQ(result.warnings.size(), 201u);
    EXPECT_EQ(result.warnings.front(), "graphics sheet 0 at 0x1FFFFF runs past the end of the image");
    EXPECT_EQ(result.warnings.back().rfind("... and ", 0), 0u) << result.warnings.back();
    EXPECT_EQ(data.warnings, result.warnings);
}

// A loaded container without an image: 4096 definitions, definition d holding 10d .. 10d + 3; 143 rooms.
struct Layouts : ::testing::Test {
    Layouts() {
        data.tiles32.assign(4096, Ttile32x32{});
        for (int32_t d = 0; d < 4096; ++d) {
            data.tiles32[size_t(d)].SetSubTiles(10 * d, 10 * d + 1, 10 * d + 2, 10 * d + 3);
        }
        data.rooms.assign(143, Troom{});
    }
    GameData data;
};

TEST_F(Layouts, ShowingARoomExpandsEachLayerFromItsOwnEntries) {
    Troom& room = data.rooms[30];
    room.bg1Layout.fill(7);
    for (int32_t cell = 0; cell < 256; ++cell) {
        room.bg2Layout[size_t(cell)] = cell;
    }
    room.bg2Layout[100] = 4096; // names no definition
    room.bg1Layout[200] = 0xFFFF;
    const WorkLayout layout = ShownRoom(data, 30, kDefaultEntranceBlockset).layout;
    for (const int32_t cell : {0, 100, 255}) {
        EXPECT_EQ(layout[0][size_t(cell)], (std::array<int32_t, 4>{70, 71, 72, 73})) << cell;
    }
    EXPECT_EQ(layout[1][5], (std::array<int32_t, 4>{50, 51, 52, 53}));
    EXPECT_EQ(layout[1][100], (std::array<int32_t, 4>{}));
    EXPECT_EQ(layout[0][200], (std::array<int32_t, 4>{}));
    EXPECT_EQ(data.ExpandLayout(30), layout);
}

// What Copy Room fills the work layout from.
TEST_F(Layouts, ExpandingAnotherRoomChangesNoRecordOrFlag) {
    data.rooms[12].bg1Layout.fill(3);
    const std::vector<Troom> before = data.rooms;
    const WorkLayout filled = data.ExpandLayout(12);
    EXPECT_EQ(filled[0][9], (std::array<int32_t, 4>{30, 31, 32, 33}));
    EXPECT_EQ(data.rooms[30].bg1Layout, before[30].bg1Layout);
    EXPECT_EQ(data.rooms[12].bg1Layout, before[12].bg1Layout);
    EXPECT_EQ(ForecastFreeBlocks(data, WorkLayout{}).now, 4096);

    EXPECT_EQ(data.ExpandLayout(143), WorkLayout{}); // no such room
    EXPECT_EQ(data.ExpandLayout(-1), WorkLayout{});
}

} // namespace
} // namespace korvu
