// korvu-cli diff and map: the diff's JSON and pictures for two written images, and the dungeon map as
// the drawing library makes it for the same image and options.
#include "CliImages.h"
#include "CliRunner.h"

#include "gamedata/ImageDiff.h"
#include "render/DiffPicture.h"
#include "render/DungeonMap.h"
#include "render/ExportRooms.h"
#include "render/RoomView.h"
#include "render/TileDraw.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace korvu::clitest {
namespace {

QJsonObject ParseObject(const CliRun& run) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(run.out.toUtf8(), &error);
    // EXPECT is used because ASSERT cannot stand in a function that returns a value. On a parse
    // error the test fails and the caller goes on with an empty object.
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    return document.object();
}

// The pixels of two pictures, alpha ignored, differ nowhere.
int DifferingPixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size())
        return -1;
    // In RGB32 every pixel reads as fully opaque, so only the colours can make a difference.
    const QImage left = Opaque(a).convertToFormat(QImage::Format_RGB32);
    const QImage right = Opaque(b).convertToFormat(QImage::Format_RGB32);
    int differing = 0;
    for (int y = 0; y < left.height(); ++y)
        for (int x = 0; x < left.width(); ++x)
            differing += left.pixel(x, y) != right.pixel(x, y) ? 1 : 0;
    return differing;
}

QImage ViewOf(DocumentView& view, int32_t room, uint32_t showFlags = kShowAll) {
    // The room and the flags stay set on the view afterwards. Callers may read view.Room() next,
    // and a later call has to pass its own flags to get others.
    view.ShowRoom(room);
    view.SetShowFlags(showFlags);
    return RenderRoomView(view.Data(), view.Room(), view.Options());
}

// KnownContent with room 7's BG1 cell 3 and BG2 cell 20 naming other definitions, its sprites and
// telepathic message changed, and one 16x16 tile redefined.
RomContent ChangedContent() {
    RomContent content = KnownContent();
    RoomContent& room = content.rooms[kKnownRoom];
    room.bg1Layout[3] = 4;  // definition 3 is (3, 4, 5, 6), 4 is (4, 5, 6, 7)
    room.bg2Layout[20] = 8; // was 3; definition 8 is all zero
    room.sprites[1].column = 0x10;
    room.telepathicMessage = 1;
    // All rooms share this table, so the change belongs to the diff's ranges and not to the
    // contents of a room.
    content.tiles16[5] = {0x0101, 0x0202, 0x0303, 0x0404};
    return content;
}

TEST(CliDiff, RoomsAndRangesAsJsonAndEachRoomsPicture) {
    Scratch scratch;
    const std::vector<uint8_t> bytesA = Write(KnownContent());
    const std::vector<uint8_t> bytesB = Write(ChangedContent(), true); // a copier header makes no difference
    const QString a = scratch.Write("a.sfc", bytesA);
    const QString b = scratch.Write("b.smc", bytesB);
    const QString dir = scratch.Path("diff");
    const CliRun run = RunCli({"diff", a, b, "-o", dir});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    const QJsonObject json = ParseObject(run);
    EXPECT_EQ(json["a"].toString(), a);
    EXPECT_EQ(json["b"].toString(), b);
    // Compared as a JSON value because toBool() would also give false for a missing key.
    EXPECT_EQ(json["same"], QJsonValue(false));
    const QJsonObject expectedRoom{
        {"room", kKnownRoom},     {"bg1", QJsonArray{3}},  {"bg2", QJsonArray{20}},
        {"header", QJsonArray{}}, {"layoutNumber", false}, {"telepathicMessage", true},
        {"pitsHurt", false},      {"objects1", false},     {"objects2", false},
        {"objects3", false},      {"doors", false},        {"sprites", true}};
    // Whole objects are compared, so a missing or extra key fails too. The array holds room 7
    // alone: the redefined tile lists no room, even where a layout uses it.
    EXPECT_EQ(json["rooms"].toArray(), QJsonArray{expectedRoom});
    // Entry 5 of the 16x16 table, eight bytes from 0x60000 + 5 * 8.
    const QJsonObject expectedRange{
        {"start", 0x60028}, {"end", 0x60030}, {"size", 8}, {"table", "16x16 tiles"}};
    // The end is the first address after the range: 0x60028 + 8 = 0x60030. The addresses do not
    // count the copier header of the second image, and the changes inside room 7 do not appear as
    // ranges.
    EXPECT_EQ(json["ranges"].toArray(), QJsonArray{expectedRange});

    // Only the room that differs gets a picture, with its number padded to three digits.
    EXPECT_EQ(QDir(dir).entryList(QDir::Files), QStringList{"room-007.png"});
    auto sessionA = OpenSession(bytesA, "a.sfc");
    auto sessionB = OpenSession(bytesB, "b.smc");
    // The expected picture is rebuilt through the libraries from the same bytes, so the check
    // covers what the command passes to them and writes out, while the pixel checks below pin down
    // the outlines themselves.
    const std::optional<RoomDiff> diff = DiffRoom(sessionA->Data(), sessionB->Data(), kKnownRoom);
    ASSERT_TRUE(diff.has_value());
    const QImage png = ReadPng(QDir(dir).filePath("room-007.png"));
    ASSERT_EQ(png.size(), QSize(2 * 512 + kDiffPictureGap, 512));
    // Both views must be made before the comparison below, which reads each session's
    // Room().record: ViewOf is what puts room 7 on show.
    const QImage viewA = ViewOf(*sessionA, kKnownRoom), viewB = ViewOf(*sessionB, kKnownRoom);
    EXPECT_EQ(DifferingPixels(
                  png, DiffPicture(viewA, viewB, *diff, sessionA->Room().record, sessionB->Room().record)),
              0);
    // The outlines on both sides: BG1 cell 3 quadrant 0 at (96, 0), BG2 cell 20 quadrant 3 at (144, 48).
    const QImage shown = png.convertToFormat(QImage::Format_RGB32);
    // Each side is 512 pixels wide, so the second one starts after the first and the gap, and the
    // same offsets then hold for both.
    for (const int left : {0, 512 + kDiffPictureGap}) {
        // Cells are 32 pixels wide, 16 to a row, so cell 3 starts at x = 96. Its old and new
        // definitions differ in all four quadrants, so the outline also reaches the far corner at
        // +31.
        EXPECT_EQ(shown.pixel(left + 96, 0), kDiffOutlineBG1);
        EXPECT_EQ(shown.pixel(left + 96 + 31, 31), kDiffOutlineBG1);
        // Cell 20 is column 4 of row 1, at (128, 32), and its quadrant 3 lies 16 pixels further
        // both ways. The pixel tested is that quadrant's last one, (159, 63).
        EXPECT_EQ(shown.pixel(left + 144 + 15, 48 + 15), kDiffOutlineBG2);
    }
    // Sprite 1 moved from column 31 to 16 of row 0: outlined where it was on A's side and where it went on
    // B's; sprite 0, unchanged, is not.
    EXPECT_EQ(shown.pixel(496, 0), kDiffOutlineItem);
    // Column 16 starts at 16 * 16 = 256, and the lower right pixel of the 16-pixel square is
    // tested.
    EXPECT_EQ(shown.pixel(512 + kDiffPictureGap + 256 + 15, 15), kDiffOutlineItem);
    // The old place, 31 * 16 = 496, must stay without an outline on the second side, where the
    // sprite no longer is.
    EXPECT_NE(shown.pixel(512 + kDiffPictureGap + 496, 0), kDiffOutlineItem);
    EXPECT_NE(shown.pixel(48, 80), kDiffOutlineItem);
}

TEST(CliDiff, IdenticalImagesAndOneRoom) {
    Scratch scratch;
    const QString a = scratch.Write("a.sfc", Write(KnownContent()));
    const QString same = scratch.Write("same.sfc", Write(KnownContent(), true));
    const QString b = scratch.Write("b.sfc", Write(ChangedContent()));
    const QString dir = scratch.Path("none");
    const CliRun identical = RunCli({"diff", a, same, "-o", dir});
    // Status 0 means that the comparison ran, not that the images match: the test of two different
    // images expects 0 as well.
    ASSERT_EQ(identical.status, 0) << identical.err.toStdString();
    const QJsonObject json = ParseObject(identical);
    EXPECT_EQ(json["same"], QJsonValue(true));
    EXPECT_TRUE(json["rooms"].toArray().isEmpty());
    EXPECT_TRUE(json["ranges"].toArray().isEmpty());
    // This holds whether the folder was left empty or never made, since listing a missing folder
    // also gives nothing.
    EXPECT_TRUE(QDir(dir).entryList(QDir::Files).isEmpty());
    // --room limits the rooms compared; the ranges stay, since they concern every room.
    const QJsonObject other = ParseObject(RunCli({"diff", a, b, "--room", "6"}));
    // Room 6 is the same in both images, while the redefined tile is still reported.
    EXPECT_TRUE(other["rooms"].toArray().isEmpty());
    EXPECT_EQ(other["ranges"].toArray().size(), 1);
    // The counterpart with the room that did change shows that the empty list for room 6 comes
    // from its contents and not from the option dropping every room.
    EXPECT_EQ(ParseObject(RunCli({"diff", a, b, "--room", "7"}))["rooms"].toArray().size(), 1);
}

TEST(CliDiff, AnImageThatDoesNotOpenFailsNamingIt) {
    Scratch scratch;
    const QString a = scratch.Write("a.sfc", Write(KnownContent()));
    const QString empty = scratch.Write("empty.sfc", {});
    // The empty file stands once in each place, so the failure must name the image at fault and
    // not simply the first or the second.
    for (const QStringList& arguments : {QStringList{"diff", a, empty}, QStringList{"diff", empty, a}}) {
        const CliRun run = RunCli(arguments);
        EXPECT_EQ(run.status, 1);
        // No part of the JSON may come out before both images are open.
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_TRUE(run.err.contains("empty.sfc")) << run.err.toStdString();
    }
}

TEST(CliMap, TheDrawingLibrarysMapOfEveryRoom) {
    Scratch scratch;
    const QString rom = scratch.Write("demo.sfc", DemoImage());
    struct Case {
        QStringList options;
        int32_t scale;
        uint32_t showFlags;
    };
    // The first case passes no options and so fixes the defaults: scale 4 with everything shown.
    // The second sets both options and leaves out most of the layers.
    const Case cases[] = {{{}, 4, kShowAll},
                          {{"--scale", "8", "--show", "bg1,doors"}, 8, kShowBG1 | kShowDoors}};
    // One view serves all cases, which works because ViewOf sets the room and the flags anew each
    // time.
    auto view = OpenSession(DemoImage(), rom.toStdString());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        const QString out = scratch.Path(QStringLiteral("map-%1.png").arg(c.scale));
        const CliRun run = RunCli(QStringList{"map", rom, "-o", out} + c.options);
        ASSERT_EQ(run.status, 0) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
        const QImage map = ReadPng(out).convertToFormat(QImage::Format_RGB32);
        // Has to hold before the loop, which cuts thumbnails out of the map at places computed for
        // this size.
        ASSERT_EQ(map.size(), MapSize(c.scale));
        // The first room, one in between and the last of the 143.
        for (const int32_t room : {0, 97, 142}) {
            const QImage expected = Thumbnail(ViewOf(*view, room, c.showFlags), c.scale);
            // The crops below start at half of this height. They match in size only when the
            // height is even; otherwise DifferingPixels gives -1 and the check fails.
            const QRect place = MapThumbnailRect(room, c.scale);
            // The lower half of the thumbnail, clear of the room number.
            EXPECT_EQ(
                DifferingPixels(map.copy(place.adjusted(0, place.height() / 2, 0, 0)),
                                expected.copy(0, place.height() / 2, place.width(), place.height() / 2)),
                0)
                << room;
        }
    }
}

TEST(CliMap, DashWritesTheMapToStandardOutput) {
    Scratch scratch;
    const QString rom = scratch.Write("known.sfc", Write(KnownContent()));
    const QString file = scratch.Path("map.png");
    // Written to a file first, with the same options, to have something to hold the standard
    // output against.
    ASSERT_EQ(RunCli({"map", rom, "-o", file, "--scale", "8"}).status, 0);
    const CliRun run = RunCli({"map", rom, "-o", "-", "--scale", "8"});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.outBytes, Scratch::Read(file)); // the same PNG, and no file named "-"
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("-")));
}

TEST(CliMap, AnOutputThatCannotBeWrittenFailsNamingIt) {
    Scratch scratch;
    const QString rom = scratch.Write("known.sfc", Write(KnownContent()));
    const QString folder = scratch.Path("map.png");
    // If the folder could not be made, the command would simply write its file there and the test
    // would prove nothing.
    ASSERT_TRUE(QDir().mkpath(folder)); // a folder where the file should go
    const CliRun run = RunCli({"map", rom, "-o", folder});
    EXPECT_EQ(run.status, 1);
    // The failure is told in a single line that names the output.
    EXPECT_EQ(LineCount(run.err), 1);
    EXPECT_TRUE(run.err.contains("map.png")) << run.err.toStdString();
}

} // namespace
} // namespace korvu::clitest
