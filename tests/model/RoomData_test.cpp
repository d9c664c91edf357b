// The room record: layouts, header, palette set, object/door lists and sprite lists with their ends.
#include "gamedata/RoomData.h"
#include "rom/SNESROM.h"

#include <gtest/gtest.h>

#include <vector>

namespace korvu {
namespace {

// An image whose byte 0 is 0x78 (no copier header) followed by `data` at offset 1.
TsnesROM ImageWith(const std::vector<uint8_t>& data, size_t zeroTail = 0) {
    // The leading byte puts the data at offset 1, which is why the tests read from 1, and why data
    // index i lies at image offset i + 1.
    std::vector<uint8_t> bytes{0x78};
    bytes.insert(bytes.end(), data.begin(), data.end());
    bytes.resize(bytes.size() + zeroTail, 0);
    return TsnesROM(std::move(bytes), "t.sfc");
}

// The object lists hold two numbers per entry, position then type, so a list with one object has
// size 2.
struct ObjectCase {
    const char* name;
    std::vector<uint8_t> data;
    int32_t layoutNumber;
    std::vector<int32_t> objects1, objects2, objects3, doors;
    bool ranPastEnd;
};

TEST(RoomData, ReadObjectsParsesListsAndTheirEnds) {
    // The data is a layout byte, then lists 1 and 2 each ended by FF FF, list 3 ended by F0 FF,
    // and door words ended by FF FF. The layout number skips the two lowest bits: 0x1C gives 7 and
    // 0x03 gives 0. In the entry cut short, the absent bytes count as 0xFF, so its type is 0xFFFF
    // >> 1 = 0x7FFF.
    const std::vector<ObjectCase> cases = {
        {"all lists empty", {0x1C, 0xFF, 0xFF, 0xFF, 0xFF, 0xF0, 0xFF, 0xFF, 0xFF}, 7, {}, {}, {}, {}, false},
        {"one object: P and T",
         {0x00, 0x10, 0x02, 0x21, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xF0, 0xFF, 0xFF, 0xFF},
         0,
         {288, 16},
         {},
         {},
         {},
         false},
        {"each list its own; list 3 gets P, T of its entry",
         {0x03, 1, 0,    2,    0, 3, 0, 4, 0,    0xFF, 0xFF, 5,   0,
          6,    0, 0xFF, 0xFF, 7, 0, 8, 0, 0xF0, 0xFF, 0xFF, 0xFF},
         0,
         {2, 1, 6, 2},
         {10, 3},
         {14, 4},
         {},
         false},
        {"F0 FF in list 1 is an object",
         {0x00, 0xF0, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xF0, 0xFF, 0xFF, 0xFF},
         0,
         {33120, 0},
         {},
         {},
         {},
         false},
        {"FF FF in list 3 is an object",
         {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x02, 0x00, 0xF0, 0xFF, 0xFF, 0xFF},
         0,
         {},
         {},
         {33150, 1},
         {},
         false},
        {"door words until FF FF",
         {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xF0, 0xFF, 0x21, 0x04, 0x00, 0xFF, 0xFF, 0xFF},
         0,
         {},
         {},
         {},
         {0x0421, 0xFF00},
         false},
        {"list 3 without its end stops at the image end",
         {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 2, 0},
         0,
         {},
         {},
         {2, 1},
         {},
         true},
        {"entry cut by the image end", {0x00, 0x01, 0x00}, 0, {2, 0x7FFF}, {}, {}, {}, true},
        {"FF FF inside an entry is no end",
         {0x00, 0x01, 0xFF, 0xFF, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xF0, 0xFF, 0xFF, 0xFF},
         0,
         {32642, 127},
         {},
         {},
         {},
         false},
        {"list 1's end marker in the image's last two bytes",
         {0x00, 1, 0, 2, 0, 0xFF, 0xFF},
         0,
         {2, 1},
         {},
         {},
         {},
         true},
        {"door list without its end",
         {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xF0, 0xFF, 0x21, 0x04},
         0,
         {},
         {},
         {},
         {0x0421},
         true},
    };
    for (const ObjectCase& c : cases) {
        const TsnesROM rom = ImageWith(c.data);
        Troom room;
        const ParseProblems problems = room.ReadObjects(rom, 1);
        EXPECT_EQ(room.layoutNumber, c.layoutNumber) << c.name;
        EXPECT_EQ(room.objects1, c.objects1) << c.name;
        EXPECT_EQ(room.objects2, c.objects2) << c.name;
        EXPECT_EQ(room.objects3, c.objects3) << c.name;
        EXPECT_EQ(room.doors, c.doors) << c.name;
        // Running past the end is reported without discarding anything: the entries read up to
        // there stay in the lists, and the lists after it stay empty.
        EXPECT_EQ(problems.ranPastEnd, c.ranPastEnd) << c.name;
        EXPECT_FALSE(problems.tooLong) << c.name;
    }
}

TEST(RoomData, ObjectAndSpriteParsesStopAtTheirOwnBound) {
    // A megabyte of zeros: object list 1 and the sprite list never meet their end markers.
    const TsnesROM rom = ImageWith({}, 1 << 20);
    Troom room;
    const ParseProblems objects = room.ReadObjects(rom, 1);
    // The two problems are told apart. The image is far longer than the bound, so the parse gives
    // up by itself; the last object entry starts at byte 1 + 4 x 8191 = 32765 and the last sprite
    // at 1 + 3 x 10922 = 32767, both below 0x8000.
    EXPECT_TRUE(objects.tooLong);
    EXPECT_FALSE(objects.ranPastEnd);
    // Every entry that starts before byte 0x8000 of the room's data is read: P and T of 8,192 entries
    // (from byte 1 on, after the layout byte), 10,923 sprites (from byte 1 on, after the skipped byte).
    EXPECT_EQ(room.objects1.size(), size_t(2 * 8192));
    // Hitting the bound ends the whole parse. List 2 is not started in the middle of list 1's
    // data.
    EXPECT_TRUE(room.objects2.empty());

    const ParseProblems sprites = room.ReadSprites(rom, 1);
    EXPECT_TRUE(sprites.tooLong);
    EXPECT_EQ(room.sprites.size(), size_t(10923));
}

struct SpriteCase {
    const char* name;
    std::vector<uint8_t> data;
    std::vector<SpriteEntry> sprites;
    bool ranPastEnd;
};

TEST(RoomData, ReadSpritesSkipsOneByteAndReversesEntries) {
    // An entry is stored as row, column, number, so 05 03 41 becomes {0x41, 3, 5}. The end is a
    // single 0xFF in the place of a row byte; the same value as a column or number belongs to the
    // sprite.
    const std::vector<SpriteCase> cases = {
        {"one sprite", {0x00, 0x05, 0x03, 0x41, 0xFF}, {{0x41, 3, 5}}, false},
        {"second byte FF: empty", {0x00, 0xFF, 0x05, 0x03, 0x41}, {}, false},
        {"first byte is skipped even when FF", {0xFF, 0x01, 0x02, 0x03, 0xFF}, {{3, 2, 1}}, false},
        {"FF only at an entry's start ends the list",
         {0x00, 0x01, 0xFF, 0xFF, 0xFF},
         {{0xFF, 0xFF, 1}},
         false},
        {"no end before the image end", {0x00, 0x01, 0x02, 0x03}, {{3, 2, 1}}, true},
    };
    for (const SpriteCase& c : cases) {
        const TsnesROM rom = ImageWith(c.data);
        Troom room;
        const ParseProblems problems = room.ReadSprites(rom, 1);
        EXPECT_EQ(room.sprites, c.sprites) << c.name;
        EXPECT_EQ(problems.ranPastEnd, c.ranPastEnd) << c.name;
    }
}

// The object and sprite lists read byte by byte through ReadByte, the plainest reading of the format:
// what the parse must give wherever the image ends and whatever bytes the lists hold.
struct PlainLists {
    // Position and type alternate here as they do in the room record, so the vectors can be
    // compared directly.
    std::vector<int32_t> objects[3];
    std::vector<int32_t> doors;
    std::vector<SpriteEntry> sprites;
};

// Has no length bound of its own, so it agrees with the parse only for data shorter than 0x8000
// bytes. It also asks ReadByte for up to three bytes past the image's end when an entry is cut,
// and takes what that returns as part of the entry.
PlainLists ReadListsPlainly(const TsnesROM& rom, int32_t offset) {
    PlainLists plain;
    const auto inside = [&](int32_t at) { return at < rom.Size(); };
    int32_t at = offset + 1;
    bool complete = true;
    for (int32_t list = 0; list < 3 && complete; ++list) {
        const uint8_t end0 = list == 2 ? 0xF0 : 0xFF;
        // Stays false if the image ends before this list's marker. That stops the later lists and
        // the doors, because without a marker there is no telling where they would start.
        complete = false;
        while (inside(at)) {
            // Tested only where an entry starts, since the position moves by 4 otherwise. A marker
            // that straddles two entries is read as object data.
            if (rom.ReadByte(at) == end0 && rom.ReadByte(at + 1) == 0xFF) {
                at += 2;
                complete = true;
                break;
            }
            const ObjectEntryBytes entry{rom.ReadByte(at), rom.ReadByte(at + 1), rom.ReadByte(at + 2),
                                         rom.ReadByte(at + 3)};
            plain.objects[list].push_back(entry.Position());
            plain.objects[list].push_back(entry.Type());
            at += 4;
        }
    }
    while (complete && inside(at) && !(rom.ReadByte(at) == 0xFF && rom.ReadByte(at + 1) == 0xFF)) {
        plain.doors.push_back(rom.ReadByte(at) + 256 * rom.ReadByte(at + 1));
        at += 2;
    }
    // Sprites are read from the same offset as the objects, independent of how far those got. Any
    // bytes will do for this comparison, and the first one is skipped in both formats.
    at = offset + 1;
    while (inside(at) && rom.ReadByte(at) != 0xFF) {
        plain.sprites.push_back(SpriteEntry{rom.ReadByte(at + 2), rom.ReadByte(at + 1), rom.ReadByte(at)});
        at += 3;
    }
    return plain;
}

TEST(RoomData, ListsReadAsByteByByteWhereverTheImageEnds) {
    // Short images of few distinct bytes, so that end markers come often, whole and split across entries,
    // cut by the image's end at every byte; then long ones where 0xFF is rare, so that lists run to
    // hundreds or thousands of entries before a marker (or the image's end) stops them.
    uint32_t seed = 12345;
    // A fixed seed makes every run use the same images, so a failing trial number can be repeated.
    // The arithmetic wraps at 32 bits, and the upper half is returned because the low bits of such
    // a generator repeat after short periods.
    const auto next = [&seed] {
        seed = seed * 1103515245 + 12345;
        return seed >> 16;
    };
    // Listing 0xFF twice gives it two chances in five, so markers form often even in images of
    // under 40 bytes.
    const uint8_t alphabet[] = {0x00, 0x01, 0xF0, 0xFF, 0xFF};
    for (int32_t trial = 0; trial < 460; ++trial) {
        const bool isLong = trial >= 400;
        // The first 400 trials go through the lengths 0 to 39 ten times, so the image also ends
        // right at the start offset. Long trials have 1000 to 9999 bytes, which stays below the
        // bound that the plain reader lacks.
        std::vector<uint8_t> data(isLong ? 1000 + next() % 9000 : size_t(trial % 40));
        for (uint8_t& byte : data) {
            // The other bytes go up to 0xF0 at most, so 0xFF comes only from the rare branch,
            // while F0 FF can still occur to end list 3.
            byte = isLong ? (next() % 400 == 0 ? 0xFF : uint8_t(next() % 0xF1))
                          : alphabet[next() % std::size(alphabet)];
        }
        if (isLong && trial % 2 == 0) { // a pair of 0xFF somewhere: an end marker wherever it is aligned
            // The range stops one short of the last byte, as the pair also writes the byte after
            // it.
            const size_t at = next() % (data.size() - 1);
            data[at] = data[at + 1] = 0xFF;
        }
        const TsnesROM rom = ImageWith(data);
        const PlainLists plain = ReadListsPlainly(rom, 1);
        Troom room;
        room.ReadObjects(rom, 1);
        EXPECT_EQ(room.objects1, plain.objects[0]) << trial;
        EXPECT_EQ(room.objects2, plain.objects[1]) << trial;
        EXPECT_EQ(room.objects3, plain.objects[2]) << trial;
        EXPECT_EQ(room.doors, plain.doors) << trial;
        room.ReadSprites(rom, 1);
        EXPECT_EQ(room.sprites, plain.sprites) << trial;
    }
}

TEST(RoomData, HeaderByte13IsAlwaysFF) {
    std::vector<uint8_t> data(20);
    for (size_t i = 0; i < data.size(); ++i) {
        data[i] = uint8_t(i + 1);
    }
    const TsnesROM rom = ImageWith(data);
    Troom room;
    // The last argument limits how many bytes come from the image. With 13, bytes 0 to 12 are
    // read; with 0, as further down, even byte 0 becomes 0xFF and the value from the earlier read
    // is gone.
    room.ReadHeader(rom, 1, 13);
    for (int32_t i = 0; i < 13; ++i) {
        EXPECT_EQ(room.header[size_t(i)], i + 1);
    }
    EXPECT_EQ(room.header[13], 0xFF); // the ROM holds 14 there
    EXPECT_EQ(room.GetPalette(), 2);
    EXPECT_EQ(room.GetBlockset(), 3);
    EXPECT_EQ(room.GetTag1(), 6);
    EXPECT_EQ(room.GetTag2(), 7);
    EXPECT_EQ(room.GetHeaderTail(), (std::array<uint8_t, 5>{10, 11, 12, 13, 0xFF}));

    room.ReadHeader(rom, 1, 0);
    EXPECT_EQ(room.header[0], 0xFF);

    // Image offset k holds the value k here, so four bytes read from offset 5 are 5, 6, 7 and 8.
    room.ReadPaletteSet(rom, 5);
    EXPECT_EQ(room.paletteSet, (std::array<int32_t, 4>{5, 6, 7, 8}));
}

TEST(RoomData, LayoutStoresBG2FirstAndWritesBackExactly) {
    std::vector<uint8_t> data(1024);
    for (size_t i = 0; i < data.size(); ++i) {
        data[i] = uint8_t(i * 7 + 3);
    }
    TsnesROM rom = ImageWith(data);
    Troom room;
    room.ReadLayout(rom, 1);
    // Cells are words with the low byte first, 256 to a layer. Layer 2 fills the first 512 bytes
    // and layer 1 the next 512, which puts the last cell of layer 1 at bytes 1022 and 1023.
    EXPECT_EQ(room.GetLayout(2, 0), data[0] | data[1] << 8);
    EXPECT_EQ(room.GetLayout(1, 0), data[512] | data[513] << 8);
    EXPECT_EQ(room.GetLayout(1, 255), data[1022] | data[1023] << 8);

    const std::vector<uint8_t> before = rom.data;
    room.WriteLayout(rom, 1);
    EXPECT_EQ(rom.data, before);
    EXPECT_TRUE(rom.IsModified()); // written, if unchanged

    room.SetLayout(1, 17, 0xABCD);
    room.SetLayout(2, 17, 0x0102);
    room.WriteLayout(rom, 1);
    // Cell 17 lies 34 bytes into its layer. Different values in the two layers show that neither
    // write landed in the other's half.
    EXPECT_EQ(rom.ReadWord(1 + 512 + 34), 0xABCD);
    EXPECT_EQ(rom.ReadWord(1 + 34), 0x0102);
}

TEST(RoomData, OtherLayersAndCellsNameNothing) {
    Troom room;
    // The one valid write uses 9 and the refused ones 5, so a stray write to this cell would show.
    // Layers other than 1 and 2 and cells outside 0 to 255 are ignored when set and give 0 when
    // read.
    room.SetLayout(1, 3, 9);
    room.SetLayout(0, 3, 5);
    room.SetLayout(3, 3, 5);
    room.SetLayout(1, 256, 5);
    room.SetLayout(1, -1, 5);
    EXPECT_EQ(room.GetLayout(1, 3), 9);
    EXPECT_EQ(room.GetLayout(2, 3), 0);
    EXPECT_EQ(room.GetLayout(0, 3), 0);
    EXPECT_EQ(room.GetLayout(3, 3), 0);
    EXPECT_EQ(room.GetLayout(1, 256), 0);
}

} // namespace
} // namespace korvu
