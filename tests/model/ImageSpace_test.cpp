// The map of an image's space: every table's exact bytes with its owner rooms, overlaps found, and free
// space only of the three kinds (room table bytes no pointer names, declared regions, expanded space).
#include "TestImages.h"

#include "demo/DemoRom.h"
#include "gamedata/ImageSpace.h"
#include "gamedata/ImageTables.h"
#include "rom/LoRom.h"
#include "rom/RomOffsets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace korvu {

namespace {

using namespace offsets;

std::unique_ptr<LoadedImage> LoadBytes(std::vector<uint8_t> bytes) {
    auto loaded = std::make_unique<LoadedImage>();
    std::string error;
    std::unique_ptr<TsnesROM> image = TsnesROM::FromBytes(std::move(bytes), "space.sfc", error);
    EXPECT_TRUE(image) << error;
    loaded->result = loaded->romData.LoadImage(std::move(image));
    return loaded;
}

std::vector<uint8_t> Written(const RomContent& content) {
    std::string error;
    std::vector<uint8_t> bytes = WriteRomImage(content, false, &error);
    EXPECT_FALSE(bytes.empty()) << error;
    return bytes;
}

// The span of `table` owned by `room`, or null.
const SpaceSpan* SpanOf(const ImageSpace& space, const std::string& table, int32_t room) {
    for (const SpaceSpan& span : space.spans) {
        if (span.table == table && std::ranges::find(span.owners, room) != span.owners.end())
            return &span;
    }
    return nullptr;
}

void PutSpritePointer(std::vector<uint8_t>& bytes, int32_t room, int32_t target) {
    const LoRomAddress address = PcToLoRom(target);
    bytes[size_t(kSpritePointerTable + 2 * room)] = address.low;
    bytes[size_t(kSpritePointerTable + 2 * room + 1)] = address.high;
}

// Per byte of the image: whether some span of the map holds it, computed byte by byte (the oracle of the
// free-space tests).
std::vector<bool> OccupiedBytes(const ImageSpace& space) {
    std::vector<bool> occupied(size_t(space.imageSize), false);
    for (const SpaceSpan& span : space.spans)
        for (int32_t at = std::max(span.start, 0); at < std::min(span.end, space.imageSize); ++at)
            occupied[size_t(at)] = true;
    return occupied;
}

} // namespace

// Images written by the image writer hold no overlap, and each room's three tables are spans of exactly
// the length their codecs give, owned by the rooms that point at them.
TEST(ImageSpace, WrittenImagesMapEveryRoomTableWithItsOwnersAndNoOverlap) {
    struct Case {
        const char* name;
        RomContent content;
    };
    const Case cases[] = {
        {"demo", MakeDemoContent()}, {"small", SmallContent()}, {"empty", RomContent::Empty()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto loaded = LoadBytes(Written(c.content));
        ASSERT_TRUE(loaded->result.ok);
        const GameData& data = loaded->romData;
        const ImageSpace space = MapImageSpace(data);
        for (const SpaceOverlap& overlap : space.overlaps)
            ADD_FAILURE() << OverlapWarning(space, overlap);
        EXPECT_TRUE(space.free.empty());
        EXPECT_TRUE(std::ranges::is_sorted(space.spans, {}, &SpaceSpan::start));
        for (int32_t r = 0; r < kRoomCount; ++r) {
            const Troom& room = data.rooms[size_t(r)];
            const struct {
                const char* table;
                int32_t start;
                int32_t bytes;
            } expected[] = {
                {"room header", room.places.header, kHeaderStoredBytes},
                {"room object data", room.places.objectData,
                 ObjectDataBytes(room.ObjectEntryCounts(), room.doors.size())},
                {"room sprite data", room.places.spriteData, SpriteDataBytes(room.sprites.size())},
            };
            for (const auto& table : expected) {
                const SpaceSpan* span = SpanOf(space, table.table, r);
                ASSERT_NE(span, nullptr) << table.table << " of room " << r;
                EXPECT_EQ(span->start, table.start) << table.table << " of room " << r;
                EXPECT_EQ(span->end, table.start + table.bytes) << table.table << " of room " << r;
                EXPECT_TRUE(span->roomTable);
            }
        }
        // A table several rooms point at is one span with all of them as owners.
        for (const char* table : {"room header", "room object data", "room sprite data"}) {
            std::set<int32_t> starts;
            int32_t owners = 0;
            for (const SpaceSpan& span : space.spans) {
                if (span.table == table) {
                    EXPECT_TRUE(starts.insert(span.start).second) << table << " at " << span.start;
                    owners += int32_t(span.owners.size());
                }
            }
            EXPECT_EQ(owners, kRoomCount) << table;
        }
        for (const char* table : {"32x32 definitions", "16x16 tiles", "room layouts", "pits-hurt list",
                                  "door tables", "graphics sheet", "dungeon palette", "pointer"}) {
            EXPECT_TRUE(std::ranges::any_of(space.spans, [&](const SpaceSpan& s) {
                return s.table == table;
            })) << table;
        }
    }
}

TEST(ImageSpace, SharedPointersAreOneSpanWithSeveralOwners) {
    std::vector<uint8_t> bytes = Written(SmallContent());
    const auto original = LoadBytes(bytes);
    // Rooms 1 and 2 point at room kSmallRoom's sprite data.
    const int32_t target = original->romData.rooms[size_t(kSmallRoom)].places.spriteData;
    PutSpritePointer(bytes, 1, target);
    PutSpritePointer(bytes, 2, target);
    const auto loaded = LoadBytes(bytes);
    const ImageSpace space = MapImageSpace(loaded->romData);
    const SpaceSpan* span = SpanOf(space, "room sprite data", kSmallRoom);
    ASSERT_NE(span, nullptr);
    EXPECT_EQ(span->owners, (std::vector<int32_t>{1, 2, kSmallRoom}));
    EXPECT_TRUE(space.overlaps.empty());
}

// A room's sprite data placed inside another's: the overlap is found and named.
TEST(ImageSpace, AnOverlapIsFoundAndReported) {
    std::vector<uint8_t> bytes = Written(SmallContent());
    const auto original = LoadBytes(bytes);
    const Troom& small = original->romData.rooms[size_t(kSmallRoom)];
    ASSERT_EQ(small.sprites.size(), 2u);
    // Room 9 reads the last byte of room 5's first entry as its kept byte, then room 5's second entry.
    const int32_t into = small.places.spriteData + SpriteEntryStart(1) - 1;
    PutSpritePointer(bytes, 9, into);
    const auto loaded = LoadBytes(bytes);
    ASSERT_EQ(loaded->romData.rooms[9].sprites.size(), 1u);
    const ImageSpace space = MapImageSpace(loaded->romData);
    ASSERT_EQ(space.overlaps.size(), 1u);
    const SpaceOverlap& overlap = space.overlaps.front();
    EXPECT_EQ(overlap.start, into);
    EXPECT_EQ(overlap.end, small.places.spriteData + SpriteDataBytes(2));
    EXPECT_EQ(space.spans[overlap.first].owners, std::vector<int32_t>{kSmallRoom});
    EXPECT_EQ(space.spans[overlap.second].owners, std::vector<int32_t>{9});
    const std::string warning = OverlapWarning(space, overlap);
    EXPECT_NE(warning.find("room sprite data of room 5 ("), std::string::npos) << warning;
    EXPECT_NE(warning.find("overlaps room sprite data of room 9"), std::string::npos) << warning;
}

// Free space is exactly the declared candidates of each kind without any byte a table occupies, each byte
// under its first reason.
TEST(ImageSpace, FreeSpaceIsOnlyOfTheThreeKindsAndNeverATablesByte) {
    std::vector<uint8_t> bytes = Written(SmallContent());
    const auto original = LoadBytes(bytes);
    const std::vector<ByteSpan> openedRoomTables = RoomTableSpans(original->romData);
    const Troom& small = original->romData.rooms[size_t(kSmallRoom)];
    const ByteSpan oldSprites{small.places.spriteData,
                              small.places.spriteData + SpriteDataBytes(small.sprites.size())};
    // Room 5's sprites now share room 0's list: its old list is named by no pointer.
    PutSpritePointer(bytes, kSmallRoom, original->romData.rooms[0].places.spriteData);
    const auto moved = LoadBytes(bytes);
    const int32_t size = moved->romData.Rom()->Size();

    struct Case {
        const char* name;
        SpaceDeclarations declarations;
        std::vector<FreeSpan> expectedExactly; // empty: checked against the byte oracle only
    };
    const Case cases[] = {
        {"nothing declared", {}, {}},
        {"(a) a moved list's old bytes",
         {openedRoomTables, {}, 0},
         {{oldSprites.start, oldSprites.end, FreeKind::Unnamed}}},
        {"(b) a region over the 32x32 table and past it",
         {{}, {{kRoomLayoutsEnd - 16, kRoomLayoutsEnd + 32}}, 0},
         {{kRoomLayoutsEnd, kRoomLayoutsEnd + 32, FreeKind::Declared}}},
        {"(b) outside the image is cut off", {{}, {{size - 4, size + 100}}, 0}, {}},
        {"(c) expanded space", {{}, {}, 0x180000}, {}},
        {"(a) before (b) before (c)", {openedRoomTables, {{oldSprites.start, 0x1C0000}}, 0x180000}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ImageSpace space = MapImageSpace(moved->romData, c.declarations);
        if (!c.expectedExactly.empty()) {
            EXPECT_EQ(space.free, c.expectedExactly);
        }
        // The oracle: byte by byte, the first kind whose candidates hold the byte, unless a table does.
        const std::vector<bool> occupied = OccupiedBytes(space);
        std::vector<int> kind(size_t(size), -1);
        const auto mark = [&](const std::vector<ByteSpan>& spans, FreeKind k) {
            for (const ByteSpan& span : spans)
                for (int32_t at = std::max(span.start, 0); at < std::min(span.end, size); ++at)
                    if (!occupied[size_t(at)] && kind[size_t(at)] < 0)
                        kind[size_t(at)] = int(k);
        };
        mark(c.declarations.formerRoomTables, FreeKind::Unnamed);
        mark(c.declarations.declared, FreeKind::Declared);
        if (c.declarations.expandedFrom > 0)
            mark({{c.declarations.expandedFrom, size}}, FreeKind::Expanded);
        std::vector<int> mapped(size_t(size), -1);
        int32_t previousEnd = 0;
        for (const FreeSpan& span : space.free) {
            EXPECT_GE(span.start, previousEnd) << "free spans overlap or are out of order";
            previousEnd = span.end;
            for (int32_t at = span.start; at < span.end; ++at)
                mapped[size_t(at)] = int(span.kind);
        }
        EXPECT_TRUE(mapped == kind);
    }
}

// The banks sprite and header data must stay in, and the free bytes counted in them.
TEST(ImageSpace, FixedBanksAreTheSpriteAndHeaderBanks) {
    const auto banks = FixedBanks();
    ASSERT_EQ(banks.size(), 2u);
    EXPECT_EQ(banks[0].start, 0x48000);
    EXPECT_EQ(banks[0].end, 0x50000);
    EXPECT_EQ(banks[0].bank, 0x09);
    EXPECT_EQ(banks[1].start, 0xF8000);
    EXPECT_EQ(banks[1].end, 0x100000);
    EXPECT_EQ(banks[1].bank, 0x1F);
    ImageSpace space;
    space.free = {{0x47FF0, 0x48010, FreeKind::Declared}, {0x4FFF0, 0x50010, FreeKind::Unnamed}};
    EXPECT_EQ(FreeBytesIn(space, banks[0].start, banks[0].end), 0x20);
    EXPECT_EQ(FreeBytesOf(space, FreeKind::Unnamed), 0x20);
}

} // namespace korvu
