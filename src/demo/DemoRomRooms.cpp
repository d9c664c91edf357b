/*
 * Generates every room of the demo image, with its layouts, objects, doors, sprites and header
 * bytes, from the room number and a random generator seeded with it. For each room a builder lays
 * materials on two grids, walls in bg1 and floors in bg2, and then doors, one floor plan, torches,
 * sprites and litter are added in that order. Pieces placed through the free-space test avoid what
 * earlier steps built or claimed, so the order of the calls matters. Materials become tile words
 * only at the end, after which both grids are committed to tile tables shared by all rooms and the
 * builder's lists are copied into the room's record.
 */
#include "demo/DemoRomRooms.h"

#include "demo/DemoRomArt.h"
#include "gamedata/door.h"
#include "rom/RomOffsets.h"

#include <array>

namespace korvu::demo {

namespace {

// The room's frame in 8x8 tiles: side and bottom walls are six tiles thick, the top wall four tiles of
// rim over four of brick face, so every door position lies on a wall.
constexpr int kWallThickness = 6;
constexpr int kTopRimRows = 4;
constexpr int kTopFaceRows = 4;
// The floor is a half-open range in both directions: kInnerRight and kInnerBottom are already
// wall. With the 64 tiles per row that object positions assume, the floor covers columns 6-57 and
// rows 8-57.
constexpr int kInnerLeft = kWallThickness;            // first floor column
constexpr int kInnerRight = kGrid - kWallThickness;   // first wall column on the right
constexpr int kInnerTop = kTopRimRows + kTopFaceRows; // first floor row
constexpr int kInnerBottom = kGrid - kWallThickness;  // first wall row at the bottom
constexpr int kTorchRow = kTopRimRows + 1;            // torches hang on the face

// Door slots by wall, in 8x8 tiles: top-wall doors of slot s (0-2) stand at x 112 + 128 s.
constexpr int kDoorTop = 0, kDoorBottom = 1, kDoorLeft = 2, kDoorRight = 3;
constexpr int kLowerHalfSlot = 6; // bottom and right walls of the whole room are the lower half's
constexpr int kDoorTypes = 4;     // door types 0-3: open, wooden, locked, shutter

// Sprites that live in dungeons, by sprite number.
constexpr std::array<uint8_t, 20> kDungeonSprites = {0x41, 0x42, 0x6D, 0x6E, 0x6F, 0x8B, 0x8F,
                                                     0x90, 0x91, 0xA7, 0x92, 0x8A, 0x61, 0xAA,
                                                     0x7C, 0x9B, 0x13, 0xE4, 0xD8, 0xE3};

// Tags by plan, and the ones any room may have.
constexpr uint8_t kTagNothing = 0;
constexpr uint8_t kTagKillToOpen = 10; // "Clear whole room to open"
constexpr uint8_t kTagWaterGate = 26;  // "Water gate"
constexpr uint8_t kTagHoles = 33;      // "Holes(0)"
constexpr uint8_t kTagChest = 50;      // "Clear Room for chest"
constexpr uint8_t kTagTorches = 51;    // "Light Torches to open"
constexpr uint8_t kTagPushBlock = 19;  // "Move block to open"
constexpr uint8_t kTagSwitchDoor = 23; // "Switch opens door(toggle)"

// Count must stay last because PlanOf draws below it. The numeric value also feeds each room's
// blockset and the layout bits of objectByte0, so reordering the plans changes those bytes as
// well.
enum class Plan { Pillars, Pool, Pits, Throne, Divided, Treasury, Stairwell, FourPools, Count };

constexpr int kRoomBlocksets = 32;
constexpr int kPalettes = offsets::kDungeonPaletteCount;

// Collects one room. Materials go straight into the grids, while stairs, pillars, grates and
// litter wait in overlays until Finish. The generator is held by reference and shared with the
// caller, which draws from it between calls, so an added or removed draw changes everything chosen
// later in that room.
class RoomBuilder {
public:
    RoomBuilder(int room, DemoRandom& rng) : room(room), rng(rng) {}

    // Must run before anything else, since Free and Torches read these materials. The order of the
    // fills matters too: rim covers the whole wall layer first, then the face and the empty
    // interior are cut out of it. Empty cells are where the floor layer is meant to show.
    void Walls() {
        bg2.Fill(0, 0, kGrid, kGrid, Material::Floor);
        bg1.Fill(0, 0, kGrid, kGrid, Material::Rim);
        bg1.Fill(kInnerLeft, kTopRimRows, kInnerRight - kInnerLeft, kTopFaceRows, Material::Face);
        bg1.Fill(kInnerLeft, kInnerTop, kInnerRight - kInnerLeft, kInnerBottom - kInnerTop, Material::Empty);
    }

    // A raised block: rim on top, two rows of brick face in front.
    void Block(int x, int y, int width, int height) {
        // The height must exceed 2 for any rim to remain: a block 6 high gets four rim rows and
        // two face rows. Blocks are not marked as taken, and Free rejects them because their bg1
        // cells are no longer Empty.
        bg1.Fill(x, y, width, height - 2, Material::Rim);
        bg1.Fill(x, y + height - 2, width, 2, Material::Face);
    }

    // True only if the whole rectangle lies on the grid, is unclaimed, has no wall over it and has
    // plain floor below. Water and pits therefore always refuse; carpet is accepted only when
    // carpetToo is set.
    bool Free(int x, int y, int width, int height, bool carpetToo = false) const {
        if (x < 0 || y < 0 || x + width > kGrid || y + height > kGrid)
            return false;
        for (int ty = y; ty < y + height; ++ty) {
            for (int tx = x; tx < x + width; ++tx) {
                const Material floor = bg2.At(tx, ty);
                if (taken[size_t(ty * kGrid + tx)] || bg1.At(tx, ty) != Material::Empty)
                    return false;
                if (floor != Material::Floor && !(carpetToo && floor == Material::Carpet))
                    return false;
            }
        }
        return true;
    }
    // Clips the rectangle to the grid, so a claim that reaches past an edge is harmless. It does
    // not test for earlier claims.
    void Take(int x, int y, int width, int height) {
        for (int ty = std::max(0, y); ty < std::min(kGrid, y + height); ++ty)
            for (int tx = std::max(0, x); tx < std::min(kGrid, x + width); ++tx)
                taken[size_t(ty * kGrid + tx)] = true;
    }

    // An object of `type` with its top-left corner at 8x8 tile (x, y): P = 2 x + 128 y.
    void Object(std::vector<int32_t>& list, int type, int x, int y, int width, int height) {
        // Each object is two consecutive entries, position then type, so the lists always have
        // even length. Tile (20, 10) gives 2 * 20 + 128 * 10 = 1320.
        list.push_back(2 * x + 128 * y);
        list.push_back(type);
        Take(x, y, width, height);
    }
    // Places nothing and returns false when the spot is not free. The plans ignore the result for
    // their fixed pieces, so such a piece is simply left out of the room.
    bool TryObject(std::vector<int32_t>& list, int type, int x, int y, int width, int height,
                   bool carpetToo = false) {
        if (!Free(x, y, width, height, carpetToo))
            return false;
        Object(list, type, x, y, width, height);
        return true;
    }
    // Up to `count` objects at random free places of the floor.
    void Scatter(std::vector<int32_t>& list, int type, int width, int height, int count) {
        // The cap on tries ends the loop in a crowded room, which then gets fewer objects than
        // asked for.
        for (int tries = 0; tries < 60 && count > 0; ++tries) {
            // Steps of two keep objects on even tiles, and the + 1 lets the last position touch
            // the far wall: a width of 2 gives columns 6, 8, up to 56, filling 56-57.
            const int x = kInnerLeft + 2 * rng.Below((kInnerRight - kInnerLeft - width) / 2 + 1);
            const int y = kInnerTop + 2 * rng.Below((kInnerBottom - kInnerTop - height) / 2 + 1);
            if (TryObject(list, type, x, y, width, height))
                --count;
        }
    }

    void Door(int wall, int slot, int type) {
        DoorWord word{};
        word.value = uint32_t(wall) | (uint32_t(slot) << DoorWord::kSlotShift) |
                     (uint32_t(type) << DoorWord::kTypeShift);
        // The slot is stored as given, but its place along the wall is slot % 3, so slots 6-8
        // claim the same three places as 0-2. Side doors start at row (124 + 124 * along) / 8,
        // which is 15, 31 or 46.
        doors.push_back(uint16_t(word.value));
        // Keep the floor in front of the door clear.
        const int along = slot % 3;
        switch (wall) {
        case kDoorTop:
            // Covers the brick face as well as four floor rows, so the torch test also sees the
            // door.
            Take(14 + 16 * along, kTopRimRows, 4, kTopFaceRows + 4);
            break;
        case kDoorBottom:
            Take(14 + 16 * along, kInnerBottom - 4, 4, 4);
            break;
        case kDoorLeft:
            Take(kInnerLeft, (124 + 124 * along) / 8, 4, 5);
            break;
        default:
            Take(kInnerRight - 4, (124 + 124 * along) / 8, 4, 5);
            break;
        }
    }

    void Doors() {
        const int count = 1 + rng.Below(4);
        std::array<bool, 12> used{};
        for (int i = 0; i < count; ++i) {
            const int pick = rng.Below(12);
            // A repeated pick is skipped and not redrawn, so a room can end up with fewer doors
            // than count. The first pick is never a repeat, which guarantees at least one door.
            if (used[size_t(pick)])
                continue;
            used[size_t(pick)] = true;
            // One number holds wall and place: pick 10 gives wall 3 (right) and place 1, which
            // becomes slot 7.
            const int wall = pick / 3, along = pick % 3;
            const bool lower = wall == kDoorBottom || wall == kDoorRight;
            // The whole room's bottom and right walls are those of its lower half (slots 6-8).
            const int slot = along + (lower ? kLowerHalfSlot : 0);
            // Mostly types 0-3; now and then type 23, which shows door graphic 41.
            const int type = rng.Chance(10) ? 23 : rng.Below(kDoorTypes);
            Door(wall, slot, type);
        }
    }

    void Torches() {
        static constexpr std::array<int, 6> kColumns = {8, 10, 22, 38, 50, 52};
        for (int x : kColumns) {
            if (!rng.Chance(55))
                continue;
            // Free cannot be used here because it demands an Empty wall layer, while a torch needs
            // brick face under both of its rows.
            bool blocked = false;
            for (int tx = x; tx < x + 2; ++tx)
                blocked = blocked || taken[size_t(kTorchRow * kGrid + tx)] ||
                          bg1.At(tx, kTorchRow) != Material::Face ||
                          bg1.At(tx, kTorchRow + 1) != Material::Face;
            if (!blocked)
                Object(objects1, kObjectTorch, x, kTorchRow, 2, 2);
        }
    }

    // Litter on the floor, drawn in the wall layer so it lies over any floor.
    void Litter(int count) {
        for (int tries = 0; tries < 80 && count > 0; ++tries) {
            // Leaves out the last floor column as a start, so the two-tile moss patch still fits.
            const int x = kInnerLeft + rng.Below(kInnerRight - kInnerLeft - 1);
            const int y = kInnerTop + rng.Below(kInnerBottom - kInnerTop);
            const int kind = rng.Below(5);
            const int width = kind == 0 ? 2 : 1;
            if (!Free(x, y, width, 1))
                continue;
            const bool flip = rng.Chance(50);
            switch (kind) {
            case 0:
                Overlay(x, y, MakeWord(kSlotDecor, tile::kMoss, kPaletteMoss));
                Overlay(x + 1, y, MakeWord(kSlotDecor, tile::kMoss + 1, kPaletteMoss));
                break;
            case 1:
                Overlay(x, y, MakeWord(kSlotDecor, tile::kCracks, kPaletteFloor, flip));
                break;
            case 2:
                Overlay(x, y, MakeWord(kSlotDecor, tile::kBones, kPaletteMoss, flip));
                break;
            case 3:
                Overlay(x, y, MakeWord(kSlotDecor, tile::kRubble, kPaletteWall, flip));
                break;
            default:
                Overlay(x, y, MakeWord(kSlotDecor, tile::kPuddle, kPaletteWater));
                break;
            }
            Take(x, y, width, 1);
            --count;
        }
    }

    // A 16x16 or larger structure piece drawn in the wall layer (stairs, pillars, grates).
    void Structure(int firstTile, int columns, int rows, int x, int y) {
        // Tiles are numbered row by row from firstTile: for the 4x4 stairs, which start at 16, row
        // 2 and column 1 draw tile 25.
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                Overlay(x + c, y + r, MakeWord(kSlotStructure, firstTile + r * columns + c, kPaletteWall));
        // The overlay leaves bg1 Empty until Finish, so this claim is the only thing that keeps
        // later pieces off the structure. The spot itself is not tested first.
        Take(x, y, columns, rows);
    }

    void Sprites(int count) {
        for (int tries = 0; tries < 80 && count > 0; ++tries) {
            // Sprite positions count in 16x16 cells, two tiles each, hence the halving here and
            // the doubling for Free and Take. Columns run from 3 to 27.
            const int column = kInnerLeft / 2 + rng.Below((kInnerRight - kInnerLeft) / 2 - 1);
            const int row = kInnerTop / 2 + rng.Below((kInnerBottom - kInnerTop) / 2 - 1);
            if (!Free(column * 2, row * 2, 2, 2))
                continue;
            Take(column * 2, row * 2, 2, 2);
            const uint8_t number = kDungeonSprites[size_t(rng.Below(int(kDungeonSprites.size())))];
            // The high bits of the position bytes are stored and not drawn; give some rooms a few.
            const uint8_t high = uint8_t(rng.Chance(20) ? 0x20 : 0);
            // Columns stay below 32, so the 0x20 bit never collides with the position: column 12
            // becomes 0x2C, and its low five bits still read 12.
            sprites.push_back({number, uint8_t(column | high), uint8_t(row)});
            --count;
        }
    }

    // --- Plans ---------------------------------------------------------------------------------
    void PlanPillars() {
        if (rng.Chance(50)) {
            for (int y : {18, 40})
                for (int x : {16, 44})
                    Block(x, y, 4, 6);
        } else {
            for (int y : {16, 30, 44})
                for (int x : {14, 48}) {
                    Structure(tile::kPillar, 2, 2, x, y);
                }
        }
        Scatter(objects3, kObjectPot, 2, 2, 2 + rng.Below(3));
    }

    void PlanPool() {
        const int width = 16 + 4 * rng.Below(5), height = 12 + 4 * rng.Below(5);
        // Centres the pool across the room and puts its middle at row 34. The largest, 32 by 28,
        // covers columns 16-47 and rows 20-47, clear of the strips claimed for doors.
        const int x = 32 - width / 2, y = 32 - height / 2 + 2;
        bg2.Fill(x, y, width, height, Material::Water);
        // The island turns back into plain floor, so pots, sprites and litter can land on it.
        if (rng.Chance(50)) // an island
            bg2.Fill(30, y + height / 2 - 2, 4, 4, Material::Floor);
        Scatter(objects3, kObjectPot, 2, 2, rng.Below(3));
    }

    void PlanPits() {
        const int count = 1 + rng.Below(3);
        for (int i = 0; i < count; ++i) {
            const int width = 6 + 2 * rng.Below(6), height = 6 + 2 * rng.Below(5);
            // Keeps each pit at least four tiles from the walls, outside the door strips: a width
            // of 16 starts between columns 10 and 36 and ends by column 51. Pits are not tested
            // against each other and may merge.
            const int x = kInnerLeft + 4 + 2 * rng.Below((kInnerRight - kInnerLeft - width - 8) / 2);
            const int y = kInnerTop + 4 + 2 * rng.Below((kInnerBottom - kInnerTop - height - 8) / 2);
            bg2.Fill(x, y, width, height, Material::Pit);
        }
        Scatter(objects3, kObjectCandle, 1, 2, 2 + rng.Below(3));
    }

    void PlanThrone() {
        bg2.Fill(28, 12, 8, kInnerBottom - 12, Material::Carpet);
        // The emblem lies on the carpet just filled in, so it needs carpetToo; without it Free
        // would refuse the spot.
        TryObject(objects2, kObjectEmblem, 28, 12, 4, 4, true);
        for (int y : {20, 34, 48}) {
            TryObject(objects3, kObjectStatue, 20, y, 4, 4);
            TryObject(objects3, kObjectStatue, 40, y, 4, 4);
        }
        TryObject(objects3, kObjectBrazier, 20, 10, 4, 3);
        TryObject(objects3, kObjectBrazier, 40, 10, 4, 3);
    }

    void PlanDivided() {
        // The opening is eight tiles wide. With gap 28 the left block fills columns 6-27 and the
        // right one 36-57, leaving 28-35 to walk through.
        const int gap = 26 + 2 * rng.Below(4);
        Block(kInnerLeft, 30, gap - kInnerLeft, 4);
        Block(gap + 8, 30, kInnerRight - gap - 8, 4);
        Scatter(objects3, kObjectPot, 2, 2, 2);
        Scatter(objects3, kObjectCandle, 1, 2, 2);
    }

    void PlanTreasury() {
        TryObject(objects2, kObjectEmblem, 30, 28, 4, 4);
        const int chests = 1 + rng.Below(3);
        for (int i = 0; i < chests; ++i)
            TryObject(objects3, kObjectChest, 24 + 6 * i, 20, 2, 2);
        Scatter(objects3, kObjectPot, 2, 2, 3 + rng.Below(4));
        // The pots are scattered first, so a brazier is dropped if a pot already stands in its
        // place.
        TryObject(objects3, kObjectBrazier, 14, 44, 4, 3);
        TryObject(objects3, kObjectBrazier, 46, 44, 4, 3);
    }

    void PlanStairwell() {
        const int x = rng.Chance(50) ? 10 : 50, y = rng.Chance(50) ? 12 : 48;
        Structure(tile::kStairs, 4, 4, x, y);
        Structure(tile::kGrate, 2, 2, 30, 30);
        Scatter(objects3, kObjectStatue, 4, 4, 1);
    }

    void PlanFourPools() {
        // Water or pit is drawn separately for each of the four, so one room can hold both.
        for (int y : {14, 40})
            for (int x : {12, 42})
                bg2.Fill(x, y, 10, 8, rng.Chance(70) ? Material::Water : Material::Pit);
        TryObject(objects2, kObjectEmblem, 30, 30, 4, 4);
    }

    // Litter and structure pieces go into the wall layer, over its empty places, once its materials
    // are tiled.
    void Overlay(int x, int y, uint16_t word) { overlays.push_back({x, y, word}); }
    void Finish(uint32_t seed) {
        // The wall layer is tiled first because the floor layer's tiling takes it as input.
        // Overlays go in last, since they are finished tile words and not materials.
        bg1.TileMaterials(seed, nullptr);
        bg2.TileMaterials(seed + 1, &bg1);
        for (const auto& piece : overlays)
            bg1.Put(piece.x, piece.y, piece.word);
    }

    int room;
    DemoRandom& rng;
    LayerGrid bg1, bg2;
    // Claimed cells, row by row (y * kGrid + x). Doors, objects, structures, sprites and litter
    // all mark their cells here.
    std::array<bool, kGrid * kGrid> taken{};
    std::vector<int32_t> objects1, objects2, objects3;
    std::vector<uint16_t> doors;
    std::vector<SpriteEntry> sprites;
    struct Piece {
        int x, y;
        uint16_t word;
    };
    std::vector<Piece> overlays;
};

Plan PlanOf(int room, DemoRandom& rng) {
    constexpr int kFirstRoomShown = 97; // the editor opens on this room: make it the throne room
    // Returns without drawing, so this room's later choices start from the generator's first
    // number.
    if (room == kFirstRoomShown)
        return Plan::Throne;
    return Plan(rng.Below(int(Plan::Count)));
}

} // namespace

void BuildDemoRooms(RomContent& content, TileTables& tables) {
    content.rooms.assign(size_t(offsets::kRoomCount), RoomContent{});
    content.pitsHurtRooms.clear();
    for (int r = 0; r < offsets::kRoomCount; ++r) {
        // A fresh generator per room keeps rooms independent: changing the draws in one leaves the
        // choices in the others as they were.
        DemoRandom rng(uint32_t(r) + 1);
        RoomBuilder builder(r, rng);
        builder.Walls();
        const Plan plan = PlanOf(r, rng);
        // Doors come before the plan so that their strips are already claimed when its objects
        // look for room.
        builder.Doors();
        uint8_t tag1 = kTagNothing, tag2 = kTagNothing;
        switch (plan) {
        case Plan::Pillars:
            builder.PlanPillars();
            tag1 = rng.Chance(30) ? kTagPushBlock : kTagNothing;
            break;
        case Plan::Pool:
            builder.PlanPool();
            tag1 = kTagWaterGate;
            break;
        case Plan::Pits:
            builder.PlanPits();
            tag1 = kTagHoles;
            if (rng.Chance(60))
                content.pitsHurtRooms.push_back(uint16_t(r));
            break;
        case Plan::Throne:
            builder.PlanThrone();
            tag1 = kTagTorches;
            break;
        case Plan::Divided:
            builder.PlanDivided();
            tag1 = kTagSwitchDoor;
            break;
        case Plan::Treasury:
            builder.PlanTreasury();
            tag1 = kTagChest;
            break;
        case Plan::Stairwell:
            builder.PlanStairwell();
            break;
        default:
            builder.PlanFourPools();
            tag1 = kTagKillToOpen;
            if (rng.Chance(50))
                content.pitsHurtRooms.push_back(uint16_t(r));
            break;
        }
        if (rng.Chance(20))
            tag2 = uint8_t(1 + rng.Below(63));
        builder.Torches();
        builder.Sprites(1 + rng.Below(5));
        builder.Litter(4 + rng.Below(10));
        builder.Finish(uint32_t(r) * 31 + 5);

        RoomContent& out = content.rooms[size_t(r)];
        out.bg1Layout = builder.bg1.Commit(tables);
        out.bg2Layout = builder.bg2.Commit(tables);
        const int palette = (r * 8 + rng.Below(3)) % kPalettes;
        // Palette sets repeat every 21 entries. Palette 18 is reached through set 18, whose first
        // byte is 36, or set 39, whose first byte is 37; halved, both give 18.
        const int paletteSet = palette + (rng.Chance(30) ? kPalettes : 0); // same palette, odd first byte
        const int blockset = (r * 7 + int(plan)) % kRoomBlocksets;
        const bool stairs = plan == Plan::Stairwell;
        // Braced initialisers are evaluated left to right, so the draws happen in the order
        // written, and moving an entry changes the values that follow. The two entries after the
        // three small draws are nonzero only in stairwell rooms.
        out.header = {uint8_t(r & 0x3F),
                      uint8_t(paletteSet),
                      uint8_t(blockset),
                      uint8_t(rng.Below(4)),
                      uint8_t(rng.Below(8)),
                      tag1,
                      tag2,
                      uint8_t(rng.Below(4)),
                      uint8_t(rng.Below(4)),
                      uint8_t(rng.Below(3)),
                      uint8_t(stairs ? 1 + rng.Below(142) : 0),
                      uint8_t(stairs && rng.Chance(50) ? 1 + rng.Below(142) : 0),
                      uint8_t(rng.Chance(15) ? rng.Below(256) : 0)};
        const int layoutNumber = int(plan);
        // The plan number sits above two bits of the room number: room 97 with the throne plan (3)
        // gives 12 | 1 = 13.
        out.objectByte0 = uint8_t((layoutNumber << 2) | (r & 3));
        out.objects1 = builder.objects1;
        out.objects2 = builder.objects2;
        out.objects3 = builder.objects3;
        out.doors = builder.doors;
        out.sprites = builder.sprites;
        out.telepathicMessage = uint16_t(r % 5 == 0 ? (r * 37) % 400 : 0);
    }
    // The list never leaves here empty; room 0 stands in when no room was drawn. Otherwise the
    // entries are in ascending room order.
    if (content.pitsHurtRooms.empty())
        content.pitsHurtRooms.push_back(0);
}

} // namespace korvu::demo
