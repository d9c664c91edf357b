// korvu-cli export --format tmx and import: a room goes to a Tiled map and comes back byte for byte, a
// change made in the map's CSV arrives in the room, a map that does not fit is refused and nothing is
// written; and Tiled's own tmxrasterizer draws an exported map as korvu-cli render draws the two layers.
#include "CliImages.h"
#include "CliRunner.h"

#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace korvu::clitest {
namespace {

std::vector<uint8_t> ToBytes(const QByteArray& bytes) {
    return {bytes.begin(), bytes.end()};
}

// The map of `room` exported into `folder` (with every other room's).
QString ExportMaps(const QString& rom, const QString& folder, int room) {
    const CliRun run = RunCli({"export", rom, "--format", "tmx", "-o", folder});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    return folder + QStringLiteral("/room-%1.tmx").arg(room, 3, 10, QLatin1Char('0'));
}

TEST(CliTiled, ARoomGoesToTiledAndBackByteForByte) {
    Scratch scratch;
    const QString rom = scratch.Write("demo.sfc", DemoImage());
    const QString map = ExportMaps(rom, scratch.Path("maps"), 97);
    ASSERT_TRUE(Scratch::Exists(map));
    ASSERT_TRUE(Scratch::Exists(scratch.Path("maps/room-097-tiles.png")));
    ASSERT_TRUE(Scratch::Exists(scratch.Path("maps/room-142.tmx")));
    const QString out = scratch.Path("back.sfc");
    for (const bool objects : {false, true}) {
        QStringList arguments{"import", rom, map, "--room", "97", "-o", out};
        if (objects)
            arguments << "--objects"; // every item where it was: nothing moved, removed or added
        const CliRun run = RunCli(arguments);
        ASSERT_EQ(run.status, 0) << run.err.toStdString();
        EXPECT_EQ(Scratch::Read(out), Scratch::Read(rom));
    }
}

TEST(CliTiled, AChangeOfTheCsvArrivesInTheRoom) {
    Scratch scratch;
    const QString rom = scratch.Write("demo.sfc", DemoImage());
    const QString map = ExportMaps(rom, scratch.Path("maps"), 20);
    QByteArray text = Scratch::Read(map);
    // The first value of BG1's CSV: place (0, 0) of BG1 becomes tile 5 (id 6).
    const qsizetype data = text.indexOf("<data", text.indexOf("name=\"BG1\""));
    const qsizetype first = text.indexOf('\n', data) + 1;
    text.replace(first, text.indexOf(',', first) - first, "6");
    QFile file(map);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
    file.close();

    const CliRun run = RunCli({"import", rom, map, "--room", "20"});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    auto view = OpenSession(ToBytes(Scratch::Read(rom)), "demo.sfc");
    view->ShowRoom(20);
    EXPECT_EQ(view->TileAt(QuadrantRef{kLayerBG1, 0, 0}), 5);
}

// With --objects a sprite moved in Tiled moves in the room (to the 16-pixel step nearest where it was put).
TEST(CliTiled, WithObjectsAnItemMovedInTheMapMovesInTheRoom) {
    Scratch scratch;
    const QString rom = scratch.Write("demo.sfc", DemoImage());
    auto before = OpenSession(DemoImage(), "demo.sfc");
    before->ShowRoom(97);
    ASSERT_FALSE(before->Room().record.sprites.empty()) << "the demo's room 97 has sprites";
    const SpriteEntry sprite = before->Room().record.sprites[0];
    const QString map = ExportMaps(rom, scratch.Path("maps"), 97);
    QByteArray text = Scratch::Read(map);
    const qsizetype object = text.indexOf("name=\"sprite 0\"");
    ASSERT_GE(object, 0);
    const qsizetype x = text.indexOf("x=\"", object) + 3;
    const qsizetype end = text.indexOf('"', x);
    text.replace(x, end - x, QByteArray::number(text.mid(x, end - x).toInt() + 35));
    QFile file(map);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
    file.close();

    const CliRun run = RunCli({"import", rom, map, "--room", "97", "--objects"});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    auto after = OpenSession(ToBytes(Scratch::Read(rom)), "demo.sfc");
    after->ShowRoom(97);
    EXPECT_EQ(after->Room().record.sprites[0].StepColumn(), sprite.StepColumn() + 2);
    EXPECT_EQ(after->Room().record.sprites[0].StepRow(), sprite.StepRow());
}

// With --objects an item deleted in Tiled is removed from the room, and one duplicated there is added at the
// end of its list; a list that grows needs free space (--free-space, as for edit).
TEST(CliTiled, WithObjectsItemsDeletedOrDuplicatedInTheMapAreRemovedOrAdded) {
    Scratch scratch;
    const QString rom = scratch.Write("demo.sfc", DemoImage());
    auto before = OpenSession(DemoImage(), "demo.sfc");
    before->ShowRoom(97);
    const std::vector<SpriteEntry> sprites = before->Room().record.sprites;
    ASSERT_EQ(sprites.size(), size_t(2)) << "the demo's room 97 has two sprites";
    const QString map = ExportMaps(rom, scratch.Path("maps"), 97);
    const QByteArray exported = Scratch::Read(map);
    // The whole <object> element of the item named `name`.
    const auto element = [&exported](const char* name) {
        const qsizetype named = exported.indexOf(QByteArray("name=\"") + name + "\"");
        const qsizetype start = exported.lastIndexOf("<object", named);
        const qsizetype end = exported.indexOf("</object>", named) + qsizetype(strlen("</object>"));
        return exported.mid(start, end - start);
    };
    const QByteArray first = element("sprite 0");
    const QByteArray second = element("sprite 1");
    ASSERT_FALSE(first.isEmpty());
    ASSERT_FALSE(second.isEmpty());
    // The copy stands 32 pixels further down.
    QByteArray copy = second;
    const qsizetype y = copy.indexOf("y=\"") + 3;
    const qsizetype yEnd = copy.indexOf('"', y);
    copy.replace(y, yEnd - y, QByteArray::number(copy.mid(y, yEnd - y).toInt() + 32));
    const auto writeMap = [&map](const QByteArray& text) {
        QFile file(map);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    };
    const auto spritesOf = [](const QString& path) {
        auto after = OpenSession(ToBytes(Scratch::Read(path)), "demo.sfc");
        after->ShowRoom(97);
        return after->Room().record.sprites;
    };

    // Sprite 0 deleted and sprite 1 duplicated: the list keeps its length and its place.
    QByteArray text = exported;
    text.replace(second, second + "\n" + copy);
    text.replace(first, "");
    writeMap(text);
    const QString swapped = scratch.Path("swapped.sfc");
    CliRun run = RunCli({"import", rom, map, "--room", "97", "--objects", "-o", swapped});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    std::vector<SpriteEntry> after = spritesOf(swapped);
    ASSERT_EQ(after.size(), size_t(2));
    EXPECT_TRUE(after[0] == sprites[1]);
    EXPECT_EQ(after[1].number, sprites[1].number);
    EXPECT_EQ(after[1].StepColumn(), sprites[1].StepColumn());
    EXPECT_EQ(after[1].StepRow(), sprites[1].StepRow() + 2);

    // Only duplicated: the list grows, which needs free space in bank $09.
    text = exported;
    text.replace(second, second + "\n" + copy);
    writeMap(text);
    const QString grown = scratch.Path("grown.sfc");
    run = RunCli({"import", rom, map, "--room", "97", "--objects", "-o", grown});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.contains("Not saved: sprite data needs")) << run.err.toStdString();
    EXPECT_FALSE(Scratch::Exists(grown));
    run = RunCli(
        {"import", rom, map, "--room", "97", "--objects", "--free-space", "0x4DB00-0x4DC00", "-o", grown});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(spritesOf(grown).size(), size_t(3));
}

TEST(CliTiled, AMapThatDoesNotFitWritesNothing) {
    Scratch scratch;
    const QString rom = scratch.Write("demo.sfc", DemoImage());
    const QString map = ExportMaps(rom, scratch.Path("maps"), 3);
    const QByteArray before = Scratch::Read(rom);
    // Room 3's map into room 4: another room's tileset.
    CliRun run = RunCli({"import", rom, map, "--room", "4"});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.contains("the tileset is 'room-003'")) << run.err.toStdString();
    run = RunCli({"import", rom, scratch.Path("maps/none.tmx"), "--room", "3"});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.contains("none.tmx")) << run.err.toStdString();
    run = RunCli({"export", rom, "--format", "jpeg", "-o", scratch.Path("x")});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(Scratch::Read(rom), before);
}

// Tiled draws the map's two layers as the room view draws BG1 and BG2 (`render --show bg1,bg2`).
TEST(CliTiled, TiledsRasterizerDrawsTheRoomAsTheRoomViewDoes) {
    const QString rasterizer = QStandardPaths::findExecutable(QStringLiteral("tmxrasterizer"));
    if (rasterizer.isEmpty())
        GTEST_SKIP() << "tmxrasterizer is not installed (Debian package tiled; scripts/install-deps tiled)";
    Scratch scratch;
    const QString rom = scratch.Write("demo.sfc", DemoImage());
    for (const int room : {97, 3}) {
        const QString map = ExportMaps(rom, scratch.Path("maps"), room);
        const QString drawn = scratch.Path(QStringLiteral("tiled-%1.png").arg(room));
        QProcess tiled;
        tiled.start(rasterizer,
                    {"--show-layer", "BG2", "--show-layer", "BG1", map, drawn}); // the tile layers
        ASSERT_TRUE(tiled.waitForFinished(60000));
        ASSERT_EQ(tiled.exitCode(), 0) << tiled.readAllStandardError().toStdString();
        const QString ours = scratch.Path(QStringLiteral("ours-%1.png").arg(room));
        const CliRun run =
            RunCli({"render", rom, "--room", QString::number(room), "--show", "bg1,bg2", "-o", ours});
        ASSERT_EQ(run.status, 0) << run.err.toStdString();
        // Where both layers leave a pixel uncovered, Tiled leaves it transparent and the room view black.
        QImage theirs = ReadPng(drawn).convertToFormat(QImage::Format_ARGB32);
        QImage black(theirs.size(), QImage::Format_RGB32);
        black.fill(Qt::black);
        {
            QPainter painter(&black);
            painter.drawImage(0, 0, theirs);
        }
        const QImage tiledPicture = black.convertToFormat(QImage::Format_RGB32);
        const QImage ourPicture = ReadPng(ours).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(tiledPicture.size(), ourPicture.size());
        int differing = 0;
        QPoint first(-1, -1);
        for (int y = 0; y < ourPicture.height(); ++y)
            for (int x = 0; x < ourPicture.width(); ++x)
                if (tiledPicture.pixel(x, y) != ourPicture.pixel(x, y) && differing++ == 0)
                    first = {x, y};
        EXPECT_EQ(differing, 0) << "room " << room << ": first at (" << first.x() << ", " << first.y()
                                << "): Tiled " << std::hex << tiledPicture.pixel(first) << ", ours "
                                << ourPicture.pixel(first);
    }
}

} // namespace
} // namespace korvu::clitest
