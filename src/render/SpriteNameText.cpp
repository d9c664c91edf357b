#include "render/SpriteNameText.h"

#include "gamedata/NameTables.h"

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

// A name's glyph pixels and the outline round them, as runs relative to the name's top-left corner.
struct NameMask {
    std::vector<MaskRun> glyphs;
    std::vector<MaskRun> outline;
};

// Runs of the set pixels of a width x height grid, row by row.
std::vector<MaskRun> RunsOf(const std::vector<bool>& set, int width, int height) {
    std::vector<MaskRun> runs;
    for (int y = 0; y < height; ++y) {
        int x = 0;
        while (x < width) {
            if (!set[size_t(y * width + x)]) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < width && set[size_t(y * width + x)]) {
                ++x;
            }
            runs.push_back({y, start, x - start});
        }
    }
    return runs;
}

// The pixels next to a glyph pixel (sideways or corner to corner) that are not glyph pixels themselves,
// kept to columns from 0 and rows 0 to kSpriteNameRows - 1 of the name.
std::vector<MaskRun> OutlineOf(const std::vector<MaskRun>& glyphs, int width, int height) {
    const int outlineWidth = width + 1; // the outline may reach one column past the last glyph pixel
    const int outlineHeight = std::min(height + 1, kSpriteNameRows);
    std::vector<bool> glyph(size_t(outlineWidth * outlineHeight), false);
    std::vector<bool> near(glyph.size(), false);
    for (const MaskRun& run : glyphs) {
        for (int x = run.start; x < run.start + run.length; ++x) {
            if (run.row < outlineHeight) {
                glyph[size_t(run.row * outlineWidth + x)] = true;
            }
            for (int y = run.row - 1; y <= run.row + 1; ++y) {
                for (int nx = x - 1; nx <= x + 1; ++nx) {
                    if (y >= 0 && y < outlineHeight && nx >= 0 && nx < outlineWidth) {
                        near[size_t(y * outlineWidth + nx)] = true;
                    }
                }
            }
        }
    }
    for (size_t i = 0; i < near.size(); ++i) {
        near[i] = near[i] && !glyph[i];
    }
    return RunsOf(near, outlineWidth, outlineHeight);
}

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
    std::vector<bool> covered(size_t(width * height), false);
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(coverage.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            covered[size_t(y * width + x)] = qAlpha(line[x]) >= kHalfCoverage;
        }
    }
    NameMask mask;
    mask.glyphs = RunsOf(covered, width, height);
    mask.outline = OutlineOf(mask.glyphs, width, height);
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
    const NameMask& mask = cache.Get(number);
    for (const MaskRun& run : mask.outline) {
        canvas.HorizontalLine(x + run.start, y + run.row, run.length, kSpriteNameOutlineColour);
    }
    for (const MaskRun& run : mask.glyphs) {
        canvas.HorizontalLine(x + run.start, y + run.row, run.length, kSpriteNameColour);
    }
}

} // namespace korvu
