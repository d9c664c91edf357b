/*
 * Shows a map of how the image's bytes are used and describes what lies under the pointer.
 * refresh() takes a new map from the document, hands its picture to the view and sums the free
 * bytes into the totals label. Pointer moves are answered from that stored map, not from the
 * document, so refresh() has to run again after an edit before the picture, status and totals
 * follow it.
 */
#include "ui/ImageSpaceWindow.h"

#include "render/ImageSpacePicture.h"
#include "ui/ImageView.h"
#include "view/DocumentView.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace korvu {

namespace {

constexpr int kPictureZoom = 2; // 64 bytes a pixel is small: two screen pixels each
constexpr int kInitialWidth = 600;
constexpr int kInitialHeight = 640;
const QString kPointAtText = QStringLiteral("Point at the picture to see which table lies there.");

// Six digits at least, padded with zeros, so offsets line up. toUpper() also turns the prefix into
// "0X", which the last step puts back: 6699 becomes "0x001a2b", then "0X001A2B", then "0x001A2B".
QString Hex(int32_t offset) {
    return QStringLiteral("0x%1")
        .arg(offset, 6, 16, QLatin1Char('0'))
        .toUpper()
        .replace(QStringLiteral("0X"), QStringLiteral("0x"));
}

} // namespace

ImageSpaceWindow::ImageSpaceWindow(const DocumentView& shown, QWidget* parent)
    : QWidget(parent, Qt::Window), shown(shown) {
    setObjectName(QStringLiteral("ImageSpaceWindow"));
    setWindowTitle(QStringLiteral("Image Space"));
    auto* layout = new QVBoxLayout(this);
    view = new ImageView;
    view->setObjectName(QStringLiteral("spaceView"));
    view->setToolTip(
        QStringLiteral("One pixel per 64 bytes, 16 KiB a row. Dark: the game's own bytes; green: "
                       "free space; red: tables that overlap"));
    // setWidget() makes the scroll area the owner of the view, and the layout makes this window
    // the owner of the scroll area, so neither needs deleting here.
    scroll = new QScrollArea;
    scroll->setWidget(view);
    scroll->setBackgroundRole(QPalette::Dark);
    layout->addWidget(scroll, 1);
    auto* bottom = new QHBoxLayout;
    statusLabel = new QLabel(kPointAtText);
    statusLabel->setObjectName(QStringLiteral("spaceStatusLabel"));
    statusLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    totalsLabel = new QLabel;
    totalsLabel->setObjectName(QStringLiteral("spaceTotalsLabel"));
    bottom->addWidget(statusLabel, 1);
    bottom->addWidget(totalsLabel);
    layout->addLayout(bottom);
    resize(kInitialWidth, kInitialHeight);
    // The view reports positions in bitmap pixels, with its zoom already divided out, so
    // pointerAt() can look them up in the map directly.
    connect(view, &ImageView::mouseMoved, this,
            [this](Qt::MouseButtons, Qt::KeyboardModifiers, int x, int y) { pointerAt(x, y); });
    connect(view, &ImageView::mouseLeft, this, [this] { statusLabel->setText(kPointAtText); });
}

QString ImageSpaceWindow::statusText() const {
    return statusLabel->text();
}

QString ImageSpaceWindow::totalsText() const {
    return totalsLabel->text();
}

// With no document open, the last map, picture and totals stay as they are.
void ImageSpaceWindow::refresh() {
    if (!shown.IsOpen())
        return;
    // As Save would lay tables out: the declared space, and what Saves left free.
    mapped = shown.Document().MapSpace();
    const QImage picture = DrawImageSpace(mapped);
    // setBitmap() does not resize the control; its size comes from this size times the zoom.
    view->setBitmapSize(picture.size());
    view->setZoom(kPictureZoom);
    view->setBitmap(picture.convertToFormat(QImage::Format_ARGB32));
    view->adjustSize();
    QString totals = QStringLiteral("Free: %1 bytes").arg(FreeBytesIn(mapped, 0, mapped.imageSize));
    for (const FixedBank& bank : FixedBanks())
        totals += QStringLiteral(", %1 in bank $%2 (%3)")
                      .arg(FreeBytesIn(mapped, bank.start, bank.end))
                      .arg(bank.bank, 2, 16, QLatin1Char('0'))
                      .arg(QLatin1StringView(bank.table));
    if (!mapped.overlaps.empty())
        totals += QStringLiteral("; %1 overlaps").arg(mapped.overlaps.size());
    totalsLabel->setText(totals);
}

// The position may lie outside the picture; a negative offset means there is nothing to describe
// and brings the hint back.
void ImageSpaceWindow::pointerAt(int x, int y) {
    const int32_t offset = SpaceOffsetAt(mapped, QPoint(x, y));
    if (offset < 0) {
        statusLabel->setText(kPointAtText);
        return;
    }
    // The last byte of the pixel, inclusive, cut at the image's end. With 64 bytes a pixel, offset
    // 0x40 gives 0x40 + 64 - 1 = 0x7F, and the length passed below is 0x7F + 1 - 0x40 = 64 again.
    const int32_t last = std::min(offset + kSpaceBytesPerPixel, mapped.imageSize) - 1;
    statusLabel->setText(
        QStringLiteral("%1-%2: %3")
            .arg(Hex(offset), Hex(last),
                 QString::fromStdString(DescribeSpaceAt(mapped, offset, last + 1 - offset))));
}

} // namespace korvu
