#include "render/SpriteNameText.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <array>
#include <mutex>
#include <optional>
#include <vector>

namespace korvu {

namespace {

constexpr int kHalfCoverage = 128; // a glyph pixel is stored when its coverage (0-255) is at least this

// A run of covered pixels in one row of a name's mask.
struct MaskRun {
    int row = 0;
    int start = 0;
    int length = 0;
};

using NameMask = std::vector<MaskRun>;

NameMask RenderMask(std::string_view name, const QFont& font) {
    const QString text = QString::fromLatin1(name.data(), qsizetype(name.size()));
    const QFontMetrics metrics(font);
    // The advance is where the next text would start; a glyph may reach past it (italic overhang).
    const int width = std::max(metrics.horizontalAdvance(text), metrics.boundingRect(text).right() + 1);
    const int height = metrics.height();
    if (width <= 0 || height <= 0) {
        return {};
    }
    QImage coverage(width, height, QImage::Format_ARGB32_Premultiplied);
    coverage.fill(Qt::transparent);
    {
        QPainter painter(&coverage);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(0, metrics.ascent(), text);
    }
    NameMask mask;
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(coverage.constScanLine(y));
        int x = 0;
        while (x < width) {
            if (qAlpha(line[x]) < kHalfCoverage) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < width && qAlpha(line[x]) >= kHalfCoverage) {
                ++x;
            }
            mask.push_back({y, start, x - start});
        }
    }
    return mask;
}

class NameMaskCache {
public:
    // The mask of sprite `number`'s name, made on first use with the current application font.
    const NameMask& Get(int32_t number) {
        const QFont font = QGuiApplication::font();
        if (!madeWith || font != *madeWith) {
            masks.fill(std::nullopt);
            madeWith = font;
        }
        std::optional<NameMask>& mask = masks[size_t(number)];
        if (!mask) {
            mask = RenderMask(spriteNames[size_t(number)], font);
        }
        return *mask;
    }

    std::mutex mutex;

private:
    std::optional<QFont> madeWith; // the font the masks were made with
    std::array<std::optional<NameMask>, 256> masks;
};

NameMaskCache& Cache() {
    static NameMaskCache cache;
    return cache;
}

} // namespace

void DrawSpriteName(const Canvas& canvas, int32_t number, int x, int y) {
    if (number < 0 || number >= int32_t(spriteNames.size())) {
        return;
    }
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
        return;
    }
    NameMaskCache& cache = Cache();
    const std::lock_guard lock(cache.mutex);
    for (const MaskRun& run : cache.Get(number)) {
        canvas.HorizontalLine(x + run.start, y + run.row, run.length, kSpriteNameColour);
    }
}

} // namespace korvu
