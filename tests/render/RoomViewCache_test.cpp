// The room view's cache of its base (BG2, second object list, BG1), an object its owner passes to
// RenderRoomView: whatever changes between two redraws, the picture through it must be what a fresh
// drawing gives, and it redraws only the quadrants that changed when nothing but the work layout did. The
// first redraw of new inputs keeps no base; the second keeps it. Also the speed tricks against their
// plain twins.
#include "RenderFixture.h"
#include "render/RoomBase.h"
#include "render/RoomBaseCache.h"
#include "render/RoomView.h"
#include "render/SpriteNameText.h"
#include "render/TileBlit.h"

#include <QFont>
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace korvu::test {
namespace {

constexpr int kAllQuadrants = 1024;
constexpr int32_t kRoom = 5;

// Deterministic pseudo-random numbers.
class Lcg {
public:
    explicit Lcg(uint32_t seed) : state(seed) {}
    int32_t Below(int32_t bound) {
        state = state * 1664525u + 1013904223u;
        return int32_t((state >> 8) % uint32_t(bound));
    }

private:
    uint32_t state;
};

// What a room view is drawn from: the game data, the room on show and the view options.
struct Scene {
    GameData data;
    RoomOnShow room;
    ViewOptions view;
};

// A scene whose every tile has pixels, both layers full, objects of known and unknown types in all three
// lists (the second list's overlapping the quadrants the cases change), doors, sprites and the 16 grid.
std::unique_ptr<Scene> BusyScene(uint32_t seed) {
    auto scene = std::make_unique<Scene>();
    Lcg random(seed);
    RoomGraphics& graphics = scene->room.graphics;
    GameData& romData = scene->data;
    for (size_t i = 0; i < graphics.palette.size(); ++i) {
        graphics.palette[i] = 0xFF000000u | uint32_t(random.Below(0x1000000));
    }
    romData.tiles8.resize(size_t(kTiles8Count));
    for (Ttile8x8& tile : romData.tiles8) {
        for (uint8_t& pixel : tile.pixels) {
            pixel = uint8_t(random.Below(3) == 0 ? 0 : random.Below(8));
        }
    }
    for (uint8_t& slot : graphics.sheetSlots) {
        slot = uint8_t(random.Below(44));
    }
    romData.tiles16.resize(300);
    for (Ttile16x16& tile : romData.tiles16) {
        for (int32_t& word : tile.tileWords) {
            word = random.Below(0x10000);
        }
    }
    for (auto& layer : scene->room.layout) {
        for (auto& cell : layer) {
            for (int32_t& quadrant : cell) {
                quadrant = random.Below(romData.Tile16Count() + 20); // some past the table: nothing drawn
            }
        }
    }
    romData.rooms.resize(size_t(kRoom + 1));
    Troom& room = romData.rooms[size_t(kRoom)];
    room.objects2 = {0, 3, 2, 30, 130, 7, 1000, 2}; // at (0, 0), (8, 0), (8, 8): over quadrant 0 and 1
    for (auto* list : {&room.objects1, &room.objects2, &room.objects3}) {
        for (int i = 0; i < 6; ++i) {
            list->push_back(2 * random.Below(4096));
            list->push_back(random.Below(28)); // 24-27: unknown types, drawn as outlines
        }
    }
    for (int i = 0; i < 4; ++i) {
        room.doors.push_back((1 + random.Below(40)) << 9 | random.Below(12) << 4 | random.Below(4));
    }
    room.sprites = {{3, 4, 5}, {200, 20, 9}};
    romData.doorGfx[0][5].tileWords.fill(0x0C41);
    scene->room.number = kRoom;
    scene->room.record = room;
    scene->view.showFlags = kShowAll;
    scene->view.grid = GridMode::Quadrants16;
    return scene;
}

// What the room view shows: through the cache.
QImage Rendered(const Scene& scene, RoomBaseCache& cache) {
    return RenderRoomView(scene.data, scene.room, scene.view, cache);
}

// What a fresh drawing gives, without the cache.
QImage DrawnAnew(const Scene& scene) {
    QImage bitmap = NewBitmap(kRoomPixels, kRoomPixels);
    DrawRoom(bitmap, scene.data, scene.room, scene.view.showFlags);
    DrawRoomGrid(bitmap, scene.view.grid);
    return bitmap;
}

void ExpectSamePicture(const QImage& cached, const QImage& anew, const std::string& what) {
    const Changes changes = ChangesBetween(anew, cached);
    EXPECT_EQ(changes.count, 0) << what << ": differs in " << changes.count << " pixels within x "
                                << changes.bounds.left() << "-" << changes.bounds.right() << ", y "
                                << changes.bounds.top() << "-" << changes.bounds.bottom();
}

struct Change {
    const char* what;
    std::function<void(Scene&)> apply;
    int quadrantsDrawn; // by the redraw after the change
};

TEST(RoomViewCache, EveryRedrawEqualsAFreshDrawingAndOnlyChangedQuadrantsAreDrawnAgain) {
    const std::vector<Change> changes = {
        {"nothing", [](Scene&) {}, 0},
        {"one BG1 quadrant", [](Scene& s) { s.room.layout[0][17][2] = 7; }, 1},
        {"one BG2 quadrant under objects of the second list", [](Scene& s) { s.room.layout[1][0][1] = 8; },
         1},
        {"the same quadrant in both layers",
         [](Scene& s) {
             s.room.layout[0][40][3] = 1;
             s.room.layout[1][40][3] = 2;
         },
         1},
        {"a quadrant to a tile past the table", [](Scene& s) { s.room.layout[0][3][0] = 5000; }, 1},
        {"many quadrants",
         [](Scene& s) {
             for (auto& cell : s.room.layout[0]) {
                 cell[0] = (cell[0] + 1) % 300;
             }
         },
         kAllQuadrants},
        {"a palette colour", [](Scene& s) { s.room.graphics.palette[9] ^= 0x00101010; }, kAllQuadrants},
        {"a sheet slot",
         [](Scene& s) { s.room.graphics.sheetSlots[3] = uint8_t((s.room.graphics.sheetSlots[3] + 1) % 44); },
         kAllQuadrants},
        {"a sheet slot to a sheet that is not loaded", [](Scene& s) { s.room.graphics.sheetSlots[2] = 200; },
         kAllQuadrants},
        {"a pixel of a tile in a slot's sheet",
         [](Scene& s) {
             uint8_t& pixel =
                 s.data.tiles8[size_t(s.room.graphics.sheetSlots[1] * kTilesPerSheet + 4)].pixels[9];
             pixel = uint8_t((pixel + 1) % 8);
         },
         kAllQuadrants},
        {"a word of a 16x16 tile", [](Scene& s) { s.data.tiles16[42].tileWords[1] ^= 0x4000; },
         kAllQuadrants},
        {"the 16x16 table shortened", [](Scene& s) { s.data.tiles16.resize(250); }, kAllQuadrants},
        {"the 16x16 table lengthened: quadrants past it now name tiles",
         [](Scene& s) { s.data.tiles16.resize(320); }, kAllQuadrants},
        {"the objects of the second list", [](Scene& s) { s.room.record.objects2[1] = 11; }, kAllQuadrants},
        {"BG1 hidden", [](Scene& s) { s.view.showFlags &= ~kShowBG1; }, kAllQuadrants},
        {"objects hidden", [](Scene& s) { s.view.showFlags &= ~kShowObjects; }, kAllQuadrants},
        {"sprites, doors and the grid changed only",
         [](Scene& s) {
             s.view.showFlags &= ~(kShowSprites | kShowDoors);
             s.view.grid = GridMode::Cells32;
             s.room.record.objects1.clear();
         },
         0},
        {"an empty room record", [](Scene& s) { s.room.record = Troom{}; }, kAllQuadrants},
    };
    for (const Change& change : changes) {
        const std::unique_ptr<Scene> scene = BusyScene(1);
        RoomBaseCache cache;
        Rendered(*scene, cache);
        Rendered(*scene, cache); // the second redraw of the same inputs keeps the base
        change.apply(*scene);
        const QImage cached = Rendered(*scene, cache);
        ExpectSamePicture(cached, DrawnAnew(*scene), change.what);
        EXPECT_EQ(cache.LastDrawnQuadrants(), change.quadrantsDrawn) << change.what;
    }
}

TEST(RoomViewCache, ASecondDocumentIsToldApartByWhatItHoldsNotWhereItLies) {
    const std::unique_ptr<Scene> first = BusyScene(1);
    const std::unique_ptr<Scene> same = BusyScene(1);
    const std::unique_ptr<Scene> other = BusyScene(2);
    RoomBaseCache cache;
    Rendered(*first, cache);
    Rendered(*first, cache);
    ExpectSamePicture(Rendered(*same, cache), DrawnAnew(*same), "an equal view");
    EXPECT_EQ(cache.LastDrawnQuadrants(), 0);
    ExpectSamePicture(Rendered(*other, cache), DrawnAnew(*other), "another view");
    EXPECT_EQ(cache.LastDrawnQuadrants(), kAllQuadrants);
}

TEST(RoomViewCache, NewInputsAreDrawnStraightAwayAndKeptAtTheSecondRedraw) {
    const std::unique_ptr<Scene> scene = BusyScene(4);
    RoomBaseCache cache;
    for (const int drawn : {kAllQuadrants, kAllQuadrants, 0}) {
        ExpectSamePicture(Rendered(*scene, cache), DrawnAnew(*scene), "unchanged");
        EXPECT_EQ(cache.LastDrawnQuadrants(), drawn);
    }
    scene->room.graphics.palette[3] ^= 0x00202020;
    scene->room.layout[1][9][1] = 3; // changed twice before the base is kept again
    ExpectSamePicture(Rendered(*scene, cache), DrawnAnew(*scene), "new palette");
    scene->room.layout[1][9][2] = 4;
    ExpectSamePicture(Rendered(*scene, cache), DrawnAnew(*scene), "kept after a layout change");
    EXPECT_EQ(cache.LastDrawnQuadrants(), kAllQuadrants);
}

// Two owners (two windows, two worker threads) each keep their own base: one's redraws never show the
// other's room, and each still redraws only what changed in its own.
TEST(RoomViewCache, EachOwnersCacheKeepsItsOwnRoom) {
    const std::unique_ptr<Scene> first = BusyScene(5);
    const std::unique_ptr<Scene> second = BusyScene(6);
    RoomBaseCache firstCache;
    RoomBaseCache secondCache;
    for (int redraw = 0; redraw < 2; ++redraw) {
        Rendered(*first, firstCache);
        Rendered(*second, secondCache);
    }
    first->room.layout[0][33][1] = 2;
    second->room.layout[1][70][0] = 9;
    ExpectSamePicture(Rendered(*first, firstCache), DrawnAnew(*first), "the first owner's room");
    EXPECT_EQ(firstCache.LastDrawnQuadrants(), 1);
    ExpectSamePicture(Rendered(*second, secondCache), DrawnAnew(*second), "the second owner's room");
    EXPECT_EQ(secondCache.LastDrawnQuadrants(), 1);
}

TEST(RoomViewCache, AForgottenBaseIsDrawnAnewAndKeptAgain) {
    const std::unique_ptr<Scene> scene = BusyScene(7);
    RoomBaseCache cache;
    Rendered(*scene, cache);
    Rendered(*scene, cache);
    cache.Forget();
    for (const int drawn : {kAllQuadrants, kAllQuadrants, 0}) {
        ExpectSamePicture(Rendered(*scene, cache), DrawnAnew(*scene), "after Forget");
        EXPECT_EQ(cache.LastDrawnQuadrants(), drawn);
    }
}

// The picture without a cache, as korvu-cli and the export draw it (the base over the background in one
// go), is the plain drawing into a cleared bitmap, for every combination of the show flags and grids.
TEST(RoomViewCache, APictureWithoutACacheIsTheFreshDrawing) {
    const std::unique_ptr<Scene> scene = BusyScene(8);
    constexpr uint32_t kEveryReadFlag = kShowSprites | kShowBG2 | kShowBG1 | kShowObjects | kShowDoors;
    for (uint32_t flags = 0; flags <= kEveryReadFlag; ++flags) {
        for (const GridMode grid : {GridMode::None, GridMode::Cells32, GridMode::Quadrants16}) {
            scene->view.showFlags = flags;
            scene->view.grid = grid;
            ExpectSamePicture(RenderRoomView(scene->data, scene->room, scene->view), DrawnAnew(*scene),
                              "flags " + std::to_string(flags) + ", grid " + std::to_string(int(grid)));
        }
    }
}

// With each tile loop: the cache draws BG2 with background where a drawing anew keeps the cleared bitmap.
TEST(RoomViewCache, AStrokeOfSingleQuadrantsKeepsThePictureRight) {
    for (const TileKernel kernel : {TileKernel::Plain, TileKernel::Avx2}) {
        if (!TileKernelSupported(kernel)) {
            continue;
        }
        const TileKernel previous = SelectTileKernel(kernel);
        const std::unique_ptr<Scene> scene = BusyScene(3);
        RoomBaseCache cache;
        Lcg random(7);
        for (int step = 0; step < 40; ++step) {
            const int layer = random.Below(2);
            const int cell = random.Below(kRoomCells);
            scene->room.layout[size_t(layer)][size_t(cell)][size_t(random.Below(4))] = random.Below(320);
            ExpectSamePicture(Rendered(*scene, cache), DrawnAnew(*scene), "step " + std::to_string(step));
        }
        SelectTileKernel(previous);
    }
}

// --- The speed tricks against their plain twins --------------------------------------------------------

// The vector tile loop stores, pixel for pixel, what the plain loop stores, over a whole busy room.
TEST(SpeedTwins, TheAvx2TileLoopDrawsWhatThePlainLoopDraws) {
    if (!TileKernelSupported(TileKernel::Avx2)) {
        GTEST_SKIP() << "this processor lacks AVX2";
    }
    for (const uint32_t seed : {11u, 12u}) {
        const std::unique_ptr<Scene> scene = BusyScene(seed);
        const TileKernel previous = SelectTileKernel(TileKernel::Plain);
        const QImage plain = DrawnAnew(*scene);
        SelectTileKernel(TileKernel::Avx2);
        ExpectSamePicture(DrawnAnew(*scene), plain, "seed " + std::to_string(seed));
        SelectTileKernel(previous);
    }
}

// Both layers of a quadrant in one pass store what BG2 with the background and then BG1 over it store:
// tiles past the table, words naming no tile and flips included, with each tile loop, over old pixels.
TEST(SpeedTwins, BothLayersInOnePassDrawWhatTwoSingleLayerDrawsDo) {
    const std::unique_ptr<Scene> scene = BusyScene(13);
    for (const TileKernel kernel : {TileKernel::Plain, TileKernel::Avx2}) {
        if (!TileKernelSupported(kernel)) {
            continue;
        }
        const TileKernel previous = SelectTileKernel(kernel);
        QImage paired = Filled(kRoomPixels, kRoomPixels, 0x12345678);
        QImage twice = paired;
        {
            TilePainter pair(paired, scene->data, scene->room.graphics);
            TilePainter single(twice, scene->data, scene->room.graphics);
            const int32_t past = scene->data.Tile16Count();
            for (int row = 0; row < kQuadrantColumns; ++row) {
                for (int column = 0; column < kQuadrantColumns; ++column) {
                    const QuadrantRef at = RefOf(QuadrantPos{column, row}, kLayerBG1);
                    const size_t cell = size_t(at.cell);
                    const size_t quadrant = size_t(at.quadrant);
                    // Every eleventh quadrant names no 16x16 tile under, every thirteenth none over.
                    const int32_t under =
                        (row * 32 + column) % 11 == 0 ? past : scene->room.layout[1][cell][quadrant];
                    const int32_t over =
                        (row * 32 + column) % 13 == 0 ? -1 : scene->room.layout[0][cell][quadrant];
                    const int x = column * kQuadrantPixels;
                    const int y = row * kQuadrantPixels;
                    pair.Tile16PairInside(under, over, x, y);
                    single.Tile16NumberInside(under, x, y, Tile16Fill::Background);
                    single.Tile16NumberInside(over, x, y, Tile16Fill::KeepPixels);
                }
            }
        }
        ExpectSamePicture(paired, twice, kernel == TileKernel::Plain ? "plain loop" : "AVX2 loop");
        SelectTileKernel(previous);
    }
}

// The room's base with both layers in one pass stores what the plain drawing, a layer at a time, stores:
// the whole room and areas off the 16-pixel grid, the second list's objects on or off, over old pixels.
TEST(SpeedTwins, TheBaseWithBothLayersInOnePassIsTheBaseDrawnLayerByLayer) {
    const std::unique_ptr<Scene> scene = BusyScene(14);
    const uint32_t both = kShowBG1 | kShowBG2;
    for (const uint32_t flags : {both, both | kShowObjects, kShowAll}) {
        for (const RoomArea& area : {kWholeRoom, RoomArea{16, 0, 16, 16}, RoomArea{5, 7, 200, 90}}) {
            QImage paired = Filled(area.width, area.height, 0x12345678);
            QImage plain = paired;
            DrawRoomBase(Canvas::Of(paired), area, scene->data, scene->room, &scene->room.record, flags,
                         Tile16Fill::Background, BaseDrawing::BothLayersInOnePass);
            DrawRoomBase(Canvas::Of(plain), area, scene->data, scene->room, &scene->room.record, flags,
                         Tile16Fill::Background, BaseDrawing::LayerByLayer);
            ExpectSamePicture(paired, plain,
                              "flags " + std::to_string(flags) + ", area at " + std::to_string(area.left) +
                                  ", " + std::to_string(area.top));
        }
    }
}

// A sprite name drawn from its kept mask stores what the name's first drawing, which makes the mask from
// the font, stores; a change of the application font makes the masks again.
TEST(SpeedTwins, KeptSpriteNamesDrawWhatAFreshlyMadeNameDraws) {
    const QFont original = QGuiApplication::font();
    QFont larger = original;
    larger.setPointSize(original.pointSize() + 6);
    for (const QFont& font : {larger, original}) {
        for (const int32_t number : {0, 0x33, 200}) {
            QGuiApplication::setFont(font == original ? larger : original); // the masks made with another
            QImage other = NewBitmap(64, 32);
            DrawSpriteName(Canvas::Of(other), number, 0, 0);
            QGuiApplication::setFont(font);
            QImage made = Filled(256, 32, 0x12345678);
            QImage kept = made;
            DrawSpriteName(Canvas::Of(made), number, 3, 2);
            DrawSpriteName(Canvas::Of(kept), number, 3, 2);
            EXPECT_GT(ChangesBetween(Filled(256, 32, 0x12345678), made).count, 0) << number;
            ExpectSamePicture(kept, made, "sprite " + std::to_string(number));
        }
    }
    QGuiApplication::setFont(original);
}

} // namespace
} // namespace korvu::test
