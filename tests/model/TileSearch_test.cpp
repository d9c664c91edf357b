// Find and replace of 16x16 tiles across rooms on the demo image: the places found against a plain scan of
// every room's expanded layout (with and without pending edits), scopes of rooms and layers, the tiles no
// room uses, and a replace across rooms made, undone and redone as one step.
#include "demo/DemoRom.h"
#include "session/EditRecord.h"
#include "session/TileSearch.h"

#include <gtest/gtest.h>

#include <map>

namespace korvu {
namespace {

// Compares the tile search and replace with answers worked out the slow way from the layouts the
// document shows. Every test starts with its own document opened from the demo image; Scan and
// Counts read expanded layouts, while FindTile, TilesInUse and PlanReplace are the code under
// test. Replacing takes three steps: PlanReplace makes the edits, ApplyAsOneStep applies them and
// returns a history step, and Record files that step so that Undo and Redo can reach it.
class TileSearchTest : public ::testing::Test {
protected:
    // The image is made once and shared by all tests of the fixture; edits go to each test's own
    // document.
    static const std::vector<uint8_t>& Demo() {
        static const std::vector<uint8_t> image = MakeDemoImage(false);
        return image;
    }
    // A fatal failure here keeps the test body from running, so the bodies can rely on an open
    // document.
    void SetUp() override {
        std::string why;
        auto image = TsnesROM::FromBytes(Demo(), "demo.sfc", why);
        ASSERT_TRUE(image != nullptr) << why;
        ASSERT_TRUE(document.OpenImage(std::move(image)).ok);
    }
    // The plain answer: every quadrant of every room's layout as the document shows it.
    std::vector<TilePlace> Scan(int32_t tile, const TileScope& scope,
                                const std::vector<WorkLayout>& layouts) const {
        // The order is part of the answer, as the lists are compared element by element: rooms
        // ascending, BG1 before BG2, then cells and quadrants. Rooms are looked up in the scope
        // rather than walked from it, so {3, 0, 142, 3} gives rooms 0, 3, 142 and room 3 once.
        std::vector<TilePlace> places;
        for (int32_t room = 0; room < 143; ++room) {
            if (!scope.rooms.empty() &&
                std::find(scope.rooms.begin(), scope.rooms.end(), room) == scope.rooms.end())
                continue;
            // Indexed by room number, so `layouts` must hold all 143 rooms in order, even for a
            // narrow scope.
            const WorkLayout& layout = layouts[size_t(room)];
            // In a scope, layer 0 stands for both layers and an empty room list for every room.
            for (int32_t layer : {kLayerBG1, kLayerBG2}) {
                if (scope.layer != 0 && scope.layer != layer)
                    continue;
                for (int32_t cell = 0; cell < kRoomCells; ++cell)
                    for (int32_t q = 0; q < 4; ++q)
                        if (TileOf(layout, {layer, cell, q}) == tile)
                            places.push_back({room, {layer, cell, q}});
            }
        }
        return places;
    }
    // How many places show each tile.
    std::map<int32_t, size_t> Counts() const {
        // A tile gets an entry when it is first seen, so one that no room shows is absent rather
        // than present with a count of zero.
        std::map<int32_t, size_t> counts;
        for (int32_t room = 0; room < 143; ++room)
            for (const auto& layer : document.LayoutOf(room))
                for (const auto& cell : layer)
                    for (int32_t tile : cell)
                        ++counts[tile];
        return counts;
    }

    ImageDocument document;
};

TEST_F(TileSearchTest, FindsWhatAScanOfEveryRoomFindsInEveryScope) {
    // A pending edit: room 3 reads from its draft, not from the stored definitions.
    ASSERT_TRUE(document.Apply(LayoutEdit{3, {{{kLayerBG2, 40, 1}, 7}, {{kLayerBG1, 0, 0}, 1234}}}).Ok());
    const std::map<int32_t, size_t> counts = Counts();
    ASSERT_GT(counts.size(), 3u);
    // Four fixed numbers, two of them placed by the edit above, then tiles that really occur until
    // there are ten. A number may appear twice, which costs a repeated check and nothing more.
    std::vector<int32_t> tiles = {7, 1234, 0, 9999};
    for (const auto& [tile, count] : counts)
        if (tiles.size() < 10)
            tiles.push_back(tile);
    const std::vector<TileScope> scopes = {
        {{}, 0}, {{}, kLayerBG1}, {{}, kLayerBG2}, {{3, 0, 142, 3}, 0}, {{3}, kLayerBG2}};
    // Taken after the edit and once for all combinations, so Scan sees the pending change without
    // expanding every room again for each tile and scope.
    std::vector<WorkLayout> layouts;
    for (int32_t room = 0; room < 143; ++room)
        layouts.push_back(document.LayoutOf(room));
    for (const int32_t tile : tiles)
        for (const TileScope& scope : scopes)
            EXPECT_EQ(FindTile(document, tile, scope), Scan(tile, scope, layouts))
                << "tile " << tile << ", layer " << scope.layer << ", " << scope.rooms.size() << " rooms";
    EXPECT_EQ(FindTile(document, 1234, {}), (std::vector<TilePlace>{{3, {kLayerBG1, 0, 0}}}));
}

TEST_F(TileSearchTest, TilesInUseAreThoseSomeRoomShows) {
    // The pending edit puts tile 1 in room 9, so the comparison below includes a draft as well as
    // stored rooms.
    ASSERT_TRUE(document.Apply(LayoutEdit{9, {{{kLayerBG1, 5, 2}, 1}}}).Ok());
    const std::map<int32_t, size_t> counts = Counts();
    const std::vector<bool> used = TilesInUse(document);
    ASSERT_EQ(used.size(), size_t(document.Data().Tile16Count()));
    size_t unused = 0;
    for (int32_t tile = 0; tile < int32_t(used.size()); ++tile) {
        // A map holds a key at most once, so count is 1 for a tile some room shows and 0 for the
        // others.
        EXPECT_EQ(used[size_t(tile)], counts.count(tile) == 1) << "tile " << tile;
        unused += used[size_t(tile)] ? 0 : 1;
    }
    EXPECT_GT(unused, 0u) << "the demo should leave some tiles unused";
}

TEST_F(TileSearchTest, AReplaceAcrossRoomsIsOneStepThatUndoesAndRedoes) {
    // The tile shown in the most rooms.
    int32_t from = -1;
    // The set counts a room once however many places it has. The strict comparison keeps the
    // lowest tile number on a tie, because the map is walked in ascending order.
    size_t mostRooms = 0;
    for (const auto& [tile, count] : Counts()) {
        std::set<int32_t> rooms;
        for (const TilePlace& place : FindTile(document, tile, {}))
            rooms.insert(place.room);
        if (rooms.size() > mostRooms) {
            mostRooms = rooms.size();
            from = tile;
        }
    }
    ASSERT_GT(mostRooms, 1u);
    // The last tile of the table, so the replacement is a number the image defines.
    const int32_t to = document.Data().Tile16Count() - 1;
    const std::vector<TilePlace> before = FindTile(document, from, {});
    // Places that already show the new tile have to be counted before the replace; afterwards they
    // can't be told from the changed ones.
    const std::vector<TilePlace> alreadyTo = FindTile(document, to, {});
    // Copies of all layouts from before the replace, against which the undo is checked room by
    // room.
    std::vector<WorkLayout> layouts;
    for (int32_t room = 0; room < 143; ++room)
        layouts.push_back(document.LayoutOf(room));

    const TileReplacement plan = PlanReplace(document, from, to, {});
    EXPECT_EQ(plan.places, before.size());
    EXPECT_EQ(plan.Rooms(), mostRooms);
    std::optional<HistoryStep> step = ApplyAsOneStep(document, plan.edits, "Replace Tile");
    ASSERT_TRUE(step.has_value());
    EXPECT_EQ(step->room, -1) << "a step of several rooms names none";
    // Applying has already changed the document; recording adds the step to the history, which
    // then has exactly one entry however many rooms were edited.
    document.Record(std::move(*step));
    EXPECT_TRUE(FindTile(document, from, {}).empty());
    EXPECT_EQ(FindTile(document, to, {}).size(), before.size() + alreadyTo.size());
    for (const TilePlace& place : before)
        EXPECT_EQ(document.TileAt(place.room, place.where), to);

    ASSERT_EQ(document.Steps().Steps().size(), 1u);
    document.Undo();
    for (int32_t room = 0; room < 143; ++room)
        EXPECT_EQ(document.LayoutOf(room), layouts[size_t(room)]) << "room " << room;
    // Equal layouts aren't enough: after the undo no room may still count as edited.
    EXPECT_TRUE(document.RoomsWithEdits().empty());
    document.Redo();
    EXPECT_EQ(FindTile(document, from, {}).size(), 0u);
    EXPECT_EQ(document.RoomsWithEdits().size(), mostRooms);
}

TEST_F(TileSearchTest, AReplaceKeepsToItsRoomsAndLayer) {
    const int32_t from = Counts().begin()->first;
    const std::vector<TilePlace> all = FindTile(document, from, {});
    ASSERT_FALSE(all.empty());
    // Room and layer come from a place that was found, so the narrow scope is sure to contain at
    // least one match.
    const int32_t room = all.back().room;
    const int32_t layer = all.back().where.layer;
    const TileReplacement plan = PlanReplace(document, from, from + 1, {{room}, layer});
    ASSERT_EQ(plan.Rooms(), 1u);
    ASSERT_TRUE(ApplyAsOneStep(document, plan.edits, "Replace").has_value());
    for (const TilePlace& place : all) {
        // Places outside the scope must still show the old tile; checking the replaced ones alone
        // would miss a replace that went too far.
        const bool inScope = place.room == room && place.where.layer == layer;
        EXPECT_EQ(document.TileAt(place.room, place.where), inScope ? from + 1 : from);
    }
    EXPECT_TRUE(PlanReplace(document, 5, 5, {}).edits.empty()) << "a tile replaced by itself changes nothing";
}

// The singular is used for exactly 1, and zero takes the plural.
TEST(PlacesText, CountsPlacesAndRooms) {
    EXPECT_EQ(PlacesText(412, 37), "412 places in 37 rooms");
    EXPECT_EQ(PlacesText(1, 1), "1 place in 1 room");
    EXPECT_EQ(PlacesText(0, 0), "0 places in 0 rooms");
}

} // namespace
} // namespace korvu
