// Where Save puts the room tables whose length changed: in place when they fit, else in free space of
// their region and within one bank, old bytes left free for the tables placed after them, and the exact
// message when space is short.
#include "gamedata/TableLayout.h"

#include <gtest/gtest.h>

namespace korvu {

namespace {

// A map with room tables at the given spans (one owner each) and the given free spans, 4 MiB large.
ImageSpace SpaceWith(const std::vector<ByteSpan>& tables, const std::vector<ByteSpan>& free) {
    ImageSpace space;
    space.imageSize = 0x400000;
    // The index becomes the owner, so two spans of one case belong to different owners even where
    // they overlap.
    for (size_t i = 0; i < tables.size(); ++i)
        space.spans.push_back(
            {tables[i].start, tables[i].end, "room sprite data", "room sprite data", {int32_t(i)}, true});
    for (const ByteSpan& span : free)
        space.free.push_back({span.start, span.end, FreeKind::Declared});
    return space;
}

// The fill byte 0x11 has no bearing on the expected results: the cases look at sizes, starts and
// freed spans, not at table contents.
TableToPlace Table(MovableTable kind, ByteSpan old, int32_t size, std::vector<int32_t> rooms = {}) {
    return TableToPlace{kind, old, std::vector<uint8_t>(size_t(size), 0x11), std::move(rooms)};
}

} // namespace

// Each case gives the tables already in the image, the declared free spans and the tables to
// place, then expects the new starts and the spans left free afterwards. Spans are half-open, so
// {A, A + 10} is ten bytes and the next table may start at A + 10.
TEST(TableLayout, EachTableGoesInPlaceOrToTheFirstFreeBytesOfItsRegion) {
    constexpr int32_t A = 0x4E000; // in the sprite bank
    constexpr int32_t B = 0x4E100;
    constexpr int32_t F = 0x4F000;
    struct Case {
        const char* name;
        std::vector<ByteSpan> tables;
        std::vector<ByteSpan> free;
        std::vector<TableToPlace> place;
        std::vector<int32_t> starts;
        std::vector<ByteSpan> freed;
    };
    // Order matters in the case with two tables: the first grows from 20 to 30 bytes, takes all of
    // F to F + 30 and frees A to A + 20, which is exactly what the second needs for its 20 bytes.
    // In the last case the size stays 10, yet the table must move because A + 4 to A + 10 also
    // belongs to another owner; for the same reason just A to A + 4 becomes free.
    const Case cases[] = {
        {"shrinks in place",
         {{A, A + 10}},
         {},
         {Table(MovableTable::Sprites, {A, A + 10}, 7)},
         {A},
         {{A + 7, A + 10}}},
        {"grows into the free bytes after it",
         {{A, A + 10}},
         {{A + 10, A + 20}},
         {Table(MovableTable::Sprites, {A, A + 10}, 15)},
         {A},
         {}},
        {"grows and moves to free space",
         {{A, A + 10}},
         {{F, F + 100}},
         {Table(MovableTable::Sprites, {A, A + 10}, 15)},
         {F},
         {{A, A + 10}}},
        {"moves into the bytes another table left in the same Save",
         {{A, A + 20}, {B, B + 5}},
         {{F, F + 30}},
         {Table(MovableTable::Sprites, {A, A + 20}, 30), Table(MovableTable::Sprites, {B, B + 5}, 20)},
         {F, A},
         {{B, B + 5}}},
        {"a new copy of a table", {}, {{F, F + 8}}, {Table(MovableTable::Sprites, {}, 8)}, {F}, {}},
        {"object data anywhere, the expanded half included",
         {{A, A + 4}},
         {{0x300000, 0x300100}},
         {Table(MovableTable::Objects, {A, A + 4}, 40)},
         {0x300000},
         {{A, A + 4}}},
        {"not over another table's bytes in its old place",
         {{A, A + 10}, {A + 4, A + 10}},
         {{F, F + 10}},
         {Table(MovableTable::Sprites, {A, A + 10}, 10)},
         {F},
         {{A, A + 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TableLayoutPlan plan = PlanTableLayout(SpaceWith(c.tables, c.free), c.place);
        // A fatal check, since the starts and freed spans mean nothing without a plan; it also
        // ends the test, so the cases after a failing one don't run.
        ASSERT_TRUE(plan.Ok()) << plan.shortage;
        std::vector<int32_t> starts;
        for (const PlacedTable& placed : plan.placed)
            starts.push_back(placed.start);
        // Compared in sequence: the starts are expected in the order the tables were handed in,
        // not by address, as {F, A} shows.
        EXPECT_EQ(starts, c.starts);
        EXPECT_EQ(plan.freed, c.freed);
    }
}

// A refusal has to give the number of missing bytes, the bank where the kind of table is tied to
// one, and the rooms concerned, with "room" or "rooms" to suit their number.
TEST(TableLayout, ShortSpaceIsRefusedWithTheExactMessage) {
    struct Case {
        const char* name;
        std::vector<ByteSpan> tables;
        std::vector<ByteSpan> free;
        std::vector<TableToPlace> place;
        std::string message;
    };
    // First case: the tables need 10 + 12 = 22 bytes, while bank $09 offers 5 declared bytes and
    // the 4 + 4 old ones, 13 in all, so 9 are missing; the span at 0x60000 lies in another bank
    // and doesn't count. Last case: the 32 free bytes are cut by the bank boundary at 0x48000 into
    // two runs of 16, so a table of 24 bytes is 8 short although the total would be enough.
    const Case cases[] = {
        {"sprite data outside its bank does not help",
         {{0x4E000, 0x4E004}, {0x4E010, 0x4E014}},
         {{0x4E020, 0x4E025}, {0x60000, 0x61000}},
         {Table(MovableTable::Sprites, {0x4E000, 0x4E004}, 10, {12}),
          Table(MovableTable::Sprites, {0x4E010, 0x4E014}, 12, {97})},
         "Not saved: sprite data needs 9 more bytes in bank $09 (rooms 12, 97). Free some (remove sprites, "
         "or declare free space) and save again."},
        {"a header has its own bank",
         {},
         {},
         {Table(MovableTable::Header, {}, 13, {5})},
         "Not saved: header data needs 13 more bytes in bank $1F (room 5). Free some (declare free space) "
         "and save again."},
        {"a table never runs over a bank's end",
         {},
         {{0x47FF0, 0x48010}},
         {Table(MovableTable::Objects, {}, 0x18, {3})},
         "Not saved: object data needs 8 more bytes (room 3). Free some (remove objects or doors, declare "
         "free space, or expand the image) and save again."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TableLayoutPlan plan = PlanTableLayout(SpaceWith(c.tables, c.free), c.place);
        EXPECT_FALSE(plan.Ok());
        // The whole text is compared, so a change to the wording of the message has to be made
        // here as well.
        EXPECT_EQ(plan.shortage, c.message);
    }
}

} // namespace korvu
