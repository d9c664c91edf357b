// The PNG encoder against Qt's own PNG writer, its plain twin: for every picture below, SavePng writes
// exactly the bytes Qt writes of the opaque picture. The pictures are the tool's own (room views with
// sprite names, a picker page, a grid) and others chosen to reach each filter and each case the encoder
// hands back to Qt.
#include "demo/DemoRom.h"
#include "render/ExportRooms.h"
#include "render/PngEncoder.h"
#include "render/RoomView.h"
#include "render/TileDraw.h"
#include "render/TilePicker.h"
#include "view/DocumentView.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImage>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace korvu {
namespace {

QByteArray QtPng(const QImage& picture) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(Opaque(picture).save(&buffer, "PNG"));
    return bytes;
}

QByteArray OurPng(const QImage& picture) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(SavePng(picture, buffer));
    return bytes;
}

QImage Filled(int width, int height, const std::function<QRgb(int x, int y)>& colour) {
    QImage picture(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, colour(x, y));
    return picture;
}

struct Picture {
    std::string name;
    QImage image;
    bool ourEncoder; // EncodesLikeQt: our encoder writes it, not Qt's
};

std::vector<Picture> Pictures() {
    ImageDocument document;
    DocumentView view{document};
    EXPECT_TRUE(view.OpenImage(std::make_unique<TsnesROM>(MakeDemoImage(false), "demo.sfc")).ok);
    std::vector<Picture> pictures;
    for (const int32_t room : {0, 1, 97, 142}) {
        view.ShowRoom(room);
        view.SetGridMode(GridModeOf(room % kGridModeCount));
        pictures.push_back({"demo room " + std::to_string(room),
                            RenderRoomView(view.Data(), view.Room(), view.Options()), true});
    }
    pictures.push_back(
        {"picker", RenderTilePicker(view.Data(), view.Room().graphics, view.Picker(), GridMode::Quadrants16),
         true});
    std::mt19937 random(7);
    pictures.push_back({"noise", Filled(300, 200, [&](int, int) { return QRgb(random()); }), true});
    // Few colours in runs: None, Sub, Up, Average and Paeth each win rows, with ties among them.
    pictures.push_back(
        {"blocks",
         Filled(257, 130, [&](int x, int y) { return QRgb((x / 7 * 0x1F3 + y / 5 * 0x70301) & 0xFFFFFF); }),
         true});
    pictures.push_back({"gradient", Filled(130, 140, [](int x, int y) { return qRgb(x, y, x ^ y); }), true});
    pictures.push_back({"one colour", Filled(200, 100, [](int, int) { return 0xFF336699u; }), true});
    pictures.push_back({"alpha not shown",
                        Filled(120, 120, [](int x, int y) { return QRgb(uint32_t(x * y) * 0x01020304u); }),
                        true});
    pictures.push_back(
        {"two pixels wide", Filled(2, 3000, [](int, int y) { return QRgb(y * 0x010101); }), true});
    pictures.push_back(
        {"two pixels high", Filled(3000, 2, [](int x, int) { return QRgb(x * 0x030201); }), true});
    QImage dense = Filled(100, 100, [](int x, int y) { return QRgb(x * 0x10203 + y); });
    dense.setDotsPerMeterX(2835);
    dense.setDotsPerMeterY(5000);
    pictures.push_back({"other densities", dense, true});

    // Qt's writer still makes these.
    pictures.push_back({"small", Filled(40, 40, [](int x, int y) { return QRgb(x * y); }), false});
    pictures.push_back({"one pixel wide", Filled(1, 6000, [](int, int y) { return QRgb(y); }), false});
    pictures.push_back({"one pixel high", Filled(6000, 1, [](int x, int) { return QRgb(x); }), false});
    return pictures;
}

TEST(PngEncoder, WritesExactlyTheFileQtWrites) {
    for (const Picture& picture : Pictures()) {
        SCOPED_TRACE(picture.name);
        ASSERT_FALSE(picture.image.isNull());
        EXPECT_EQ(EncodesLikeQt(Opaque(picture.image)), picture.ourEncoder);
        const QByteArray ours = OurPng(picture.image);
        EXPECT_EQ(ours, QtPng(picture.image)) << ours.size() << " bytes";
        EXPECT_EQ(QImage::fromData(ours, "PNG").convertToFormat(QImage::Format_RGB32), Opaque(picture.image));
    }
}

// What Qt would record besides the pixels (text, an offset, a colour space) is left to Qt's writer; so is
// any format but RGB32.
TEST(PngEncoder, LeavesToQtWhatQtWouldRecord) {
    const QImage shown = Opaque(Filled(100, 100, [](int x, int y) { return QRgb(x * 0x10203 + y); }));
    ASSERT_TRUE(EncodeOpaquePng(shown).has_value());
    const std::vector<std::pair<std::string, std::function<void(QImage&)>>> changes = {
        {"text", [](QImage& image) { image.setText("Title", "room"); }},
        {"offset", [](QImage& image) { image.setOffset(QPoint(3, 4)); }},
        {"colour space", [](QImage& image) { image.setColorSpace(QColorSpace::SRgb); }},
        {"alpha", [](QImage& image) { image = image.convertToFormat(QImage::Format_ARGB32); }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        QImage changed = shown;
        change(changed);
        EXPECT_FALSE(EncodeOpaquePng(changed).has_value());
    }
}

} // namespace
} // namespace korvu
