// The dungeon map: where each room's thumbnail lies at each scale and which room a point falls on, the
// thumbnail as the rounded average of each square of the room view, and a whole map of the demo image
// holding every room's thumbnail at its place.
#include "render/DungeonMap.h"

#include "RenderFixture.h"
#include "demo/DemoRom.h"
#include "render/RoomView.h"
#include "view/DocumentView.h"

#include <QLineF>
#include <QPainter>

#include <gtest/gtest.h>

namespace korvu {
namespace {

TEST(DungeonMap, GeometryAtEachScale) {
    struct Case {
        int32_t scale;
        int32_t side;
        QSize size;
    };
    // 16 columns and 9 rows of thumbnails, 2 pixels between them and around them.
    const Case cases[] = {{2, 256, {2 + 16 * 258, 2 + 9 * 258}},
                          {4, 128, {2 + 16 * 130, 2 + 9 * 130}},
                          {8, 64, {2 + 16 * 66, 2 + 9 * 66}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        EXPECT_TRUE(IsMapScale(c.scale));
        EXPECT_EQ(MapThumbnailSide(c.scale), c.side);
        EXPECT_EQ(MapSize(c.scale), c.size);
        const int32_t step = c.side + 2;
        // Room n at column n mod 16, row n div 16: L/R are neighbours in a row, U/D in a column.
        for (const int32_t room : {0, 1, 15, 16, 97, 142}) {
            const QRect place = MapThumbnailRect(room, c.scale);
            EXPECT_EQ(place, QRect(2 + room % 16 * step, 2 + room / 16 * step, c.side, c.side)) << room;
            EXPECT_EQ(MapRoomAt(place.topLeft(), c.scale), room);
            EXPECT_EQ(MapRoomAt(place.bottomRight(), c.scale), room);
            EXPECT_EQ(MapRoomAt(place.topLeft() - QPoint(1, 0), c.scale), -1) << "the gap left of it";
            EXPECT_EQ(MapRoomAt(place.bottomRight() + QPoint(0, 1), c.scale), -1) << "the gap below it";
        }
        EXPECT_EQ(MapRoomAt({0, 0}, c.scale), -1);
        EXPECT_EQ(MapRoomAt(MapThumbnailRect(142, c.scale).center() + QPoint(step, 0), c.scale), -1)
            << "no room 143";
        EXPECT_EQ(MapRoomAt({c.size.width() + 5, 10}, c.scale), -1);
        EXPECT_EQ(MapRoomAt({-3, 10}, c.scale), -1);
    }
    for (const int32_t scale : {0, 1, 3, 16})
        EXPECT_FALSE(IsMapScale(scale)) << scale;
}

TEST(DungeonMap, ThumbnailIsTheRoundedAverageOfEachSquare) {
    // A 512x512 view whose alpha byte is 0, as the room view leaves it; one 4x4 square holds four
    // different colours.
    QImage view = test::Filled(kRoomPixels, kRoomPixels, 0x00102030);
    const TColor32 colours[4] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0x00010101};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            view.setPixel(8 + x, 12 + y, colours[(y / 2) * 2 + x / 2]);
    const QImage thumbnail = Thumbnail(view, 4);
    ASSERT_EQ(thumbnail.size(), QSize(128, 128));
    // Each colour over 4 of 16 pixels: 255 * 4 / 16 = 63.75 -> 64; 1 * 4 / 16 = 0.25 -> 0.
    EXPECT_EQ(test::PixelAt(thumbnail, 2, 3), 0xFF404040u);
    EXPECT_EQ(test::PixelAt(thumbnail, 0, 0), 0xFF102030u) << "opaque, the colour kept";
    // Two squares of 2x2 at scale 2 see one colour each.
    const QImage half = Thumbnail(view, 2);
    EXPECT_EQ(test::PixelAt(half, 4, 6), 0xFFFF0000u);
    EXPECT_EQ(test::PixelAt(half, 5, 7), 0xFF010101u);
}

TEST(DungeonMap, EveryRoomsThumbnailAtItsPlace) {
    std::string error;
    std::vector<uint8_t> bytes = MakeDemoImage(false, &error);
    ASSERT_FALSE(bytes.empty()) << error;
    const TsnesROM image(bytes, "demo.sfc");
    ExportOptions options;
    options.workers = 2;
    int32_t reported = 0;
    const DungeonMap map = RenderDungeonMap(image, options, 8, [&](int32_t done, int32_t total) {
        EXPECT_EQ(total, 143);
        reported = done;
        return true;
    });
    ASSERT_TRUE(map.result.ok) << map.result.error;
    EXPECT_EQ(reported, 143);
    EXPECT_EQ(map.picture.size(), MapSize(8));
    ImageDocument document;
    DocumentView view{document};
    ASSERT_TRUE(view.OpenImage(std::make_unique<TsnesROM>(bytes, "demo.sfc")).ok);
    view.SetShowFlags(kShowAll);
    for (const int32_t room : {0, 97, 142}) {
        SCOPED_TRACE(room);
        view.ShowRoom(room);
        const QImage expected = Thumbnail(RenderRoomView(view.Data(), view.Room(), view.Options()), 8);
        const QRect place = MapThumbnailRect(room, 8);
        // The lower half, below the room number.
        for (int y = 32; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                ASSERT_EQ(test::PixelAt(map.picture, place.x() + x, place.y() + y),
                          test::PixelAt(expected, x, y))
                    << x << "," << y;
        EXPECT_EQ(test::PixelAt(map.picture, place.x() - 1, place.y() + 40), kMapBackground);
    }
    // The places after room 142 show the background.
    const QRect after = MapThumbnailRect(142, 8).translated(66, 0);
    EXPECT_EQ(test::PixelAt(map.picture, after.center().x(), after.center().y()), kMapBackground);
}

// Links on a small case: room 1 leads to room 18 by its hole (byte 9) and to room 3 by a stair; room 18
// leads back to room 1 by a stair; room 20 names room 200 (past the last) and itself; room 40 holds only 0.
// The arrows run between the rooms' centres in the warp and stair colours, two arrows between rooms that
// lead to each other side by side; the room naming 200 gets the mark; nothing else is drawn.
TEST(DungeonMap, LinksDrawArrowsAndMarkRoomsPastTheLast) {
    constexpr int32_t kScale = 8;
    constexpr QRgb kBlank = 0xFF000000 | 0x203040;
    const std::vector<RoomLinks> rooms = {
        {1, {18, 3, 0, 0}}, {18, {0, 1, 0, 0}}, {20, {0, 200, 20, 0}}, {40, {0, 0, 0, 0}}};
    QImage picture(MapSize(kScale), QImage::Format_RGB32);
    picture.fill(kBlank);
    {
        QPainter painter(&picture);
        DrawMapLinks(painter, rooms, kScale);
    }
    const auto centre = [](int32_t room) { return QRectF(MapThumbnailRect(room, kScale)).center(); };
    // Whether `colour` lies within 2 pixels of the point 0.4 or 0.6 of the way along the line from room
    // `from` to room `to`, shifted to its right by the side step, as the arrow runs (its edges are
    // smoothed).
    const auto along = [&](int32_t from, int32_t to, qreal part, QRgb colour) {
        const QPointF a = centre(from), b = centre(to);
        const QPointF unit = (b - a) / QLineF(a, b).length();
        const QPoint at = (a + (b - a) * part + QPointF(-unit.y(), unit.x()) * 3).toPoint();
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                if (picture.pixel(at + QPoint(dx, dy)) == colour)
                    return true;
        return false;
    };
    for (const qreal part : {0.4, 0.6}) {
        EXPECT_TRUE(along(1, 18, part, kWarpLinkColour)) << part;
        EXPECT_FALSE(along(1, 18, part, kStairLinkColour)) << part;
        EXPECT_TRUE(along(1, 3, part, kStairLinkColour)) << part;
        EXPECT_TRUE(along(18, 1, part, kStairLinkColour)) << "the way back, beside the way there";
        EXPECT_FALSE(along(18, 1, part, kWarpLinkColour)) << part;
    }
    // The mark: room 20's bottom-left corner, and no other room's.
    const QRect place20 = MapThumbnailRect(20, kScale);
    const QPoint inMark = place20.bottomLeft() + QPoint(3, -kBadLinkMarkPixels + 3);
    EXPECT_EQ(picture.pixel(inMark), kBadLinkMarkColour);
    for (const int32_t room : {1, 18, 40, 3})
        EXPECT_EQ(
            picture.pixel(MapThumbnailRect(room, kScale).bottomLeft() + QPoint(3, -kBadLinkMarkPixels + 3)),
            kBlank)
            << room;
    // Room 40 (only 0) and room 20's own number draw no arrow: its place and the way to room 0 stay blank.
    const QRect place40 = MapThumbnailRect(40, kScale);
    EXPECT_EQ(picture.copy(place40), [&] {
        QImage blank(place40.size(), QImage::Format_RGB32);
        blank.fill(kBlank);
        return blank;
    }());
    EXPECT_EQ(picture.pixel(centre(20).toPoint() + QPoint(0, -10)), kBlank);
    EXPECT_EQ(LinkKindOf(20, 200), LinkKind::BadRoom);
    EXPECT_EQ(LinkKindOf(20, 142), LinkKind::Room);
    EXPECT_EQ(LinkKindOf(20, 143), LinkKind::BadRoom);
    EXPECT_EQ(LinkKindOf(20, 20), LinkKind::None);
    EXPECT_EQ(LinkKindOf(20, 0), LinkKind::None);
}

} // namespace
} // namespace korvu
