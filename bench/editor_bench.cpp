// One paint event in the editor: the main window with the demo image open, shown on Qt's offscreen
// platform, and the left button dragged along a stroke with QTest, one quadrant further per mouse move.
// Measured from the mouse event to the view's bitmap replaced (the window's handler paints the quadrant,
// redraws the room view and hands the bitmap to the view), and once more with the event loop's pass that
// follows (the view painted on the screen, the status bar's forecast). Both against the room redraw alone, of
// the same view in the same stroke.
#include "BenchFiles.h"
#include "RatioTable.h"
#include "Suites.h"
#include "render/RoomBaseCache.h"
#include "render/RoomView.h"
#include "session/FreeBlocks.h"
#include "ui/ImageView.h"
#include "ui/MainWindow.h"

#include <QTest>

#include <benchmark/benchmark.h>

#include <memory>
#include <set>

namespace korvu::bench {

namespace {

constexpr int kQuadrantsAcross = kRoomPixels / kQuadrantPixels; // 32
constexpr int kStrokeLength = kQuadrantsAcross * kQuadrantsAcross;

std::unique_ptr<MainWindow>& WindowSlot() {
    static std::unique_ptr<MainWindow> window;
    return window;
}

// The editor window on show with a copy of the demo image open; made on first use.
MainWindow* Window() {
    std::unique_ptr<MainWindow>& window = WindowSlot();
    if (!window) {
        // The window's own message boxes: the demo image opens without a warning, so none is shown.
        window = std::make_unique<MainWindow>();
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()) ||
            !window->OpenFile(QString::fromStdString(CopyOfDemoImage("editor.sfc")))) {
            window.reset();
            return nullptr;
        }
        QTest::qWait(50); // the first paint
    }
    return window.get();
}

// The window, or null after telling the benchmark why there is none.
MainWindow* WindowFor(benchmark::State& state) {
    MainWindow* window = Window();
    if (window == nullptr) {
        state.SkipWithError("the editor could not open the demo image");
    }
    return window;
}

// A stroke over every quadrant of the room view, row by row, turning at each end. Every quadrant gets a
// tile it did not hold: two tiles the room's BG1 layer does not use take turns, one per sweep.
class Stroke {
public:
    explicit Stroke(DocumentView& view) : view(view) {
        std::set<int32_t> used;
        for (const auto& cell : view.Room().layout[0]) {
            used.insert(cell.begin(), cell.end());
        }
        for (int32_t tile = 0; tile < view.Data().Tile16Count() && unused.size() < 2; ++tile) {
            if (!used.contains(tile)) {
                unused.push_back(tile);
            }
        }
        view.SetEditLayer(kLayerBG1);
    }
    bool Valid() const { return unused.size() == 2; }

    // The next point of the stroke, with the tile for its sweep selected.
    QPoint Next() {
        const int i = step % kStrokeLength;
        if (i == 0) {
            view.SelectTile(unused[size_t(step / kStrokeLength % 2)]);
        }
        ++step;
        const int row = i / kQuadrantsAcross;
        const int column = row % 2 == 0 ? i % kQuadrantsAcross : kQuadrantsAcross - 1 - i % kQuadrantsAcross;
        return {column * kQuadrantPixels + kQuadrantPixels / 2, row * kQuadrantPixels + kQuadrantPixels / 2};
    }

private:
    DocumentView& view;
    std::vector<int32_t> unused;
    int step = 0;
};

// The file opened again, its pending edits dropped: the next figure starts from the stored layouts.
void ReopenFile(MainWindow& window) {
    window.OpenFile(QString::fromStdString(window.Document().FileName()));
}

// The room redraw alone, in the same stroke: the quadrant is stored as the window would, then drawn. On a
// document and view of its own, opened on the window's file and showing its room as the window does: the
// window's own answers to a change (the forecast, the picker's marks of unused tiles, the map), which a
// stroke leaves to its end, are not part of a redraw.
void BM_RedrawRoomViewInEditor(benchmark::State& state) {
    MainWindow* window = WindowFor(state);
    if (window == nullptr) {
        return;
    }
    ImageDocument document;
    DocumentView view{document};
    if (!view.Open(window->Document().FileName()).ok) {
        state.SkipWithError("the demo image did not open");
        return;
    }
    view.ShowRoom(window->Shown().RoomNumber());
    view.SetShowFlags(window->Shown().Options().showFlags);
    view.SetGridMode(window->Shown().Options().grid);
    Stroke stroke(view);
    RoomBaseCache cache; // as the room view keeps one
    for (auto _ : state) {
        const QPoint at = stroke.Next();
        view.PaintAt(at.x(), at.y());
        QImage picture = RenderRoomView(view.Data(), view.Room(), view.Options(), cache);
        benchmark::DoNotOptimize(picture.constBits());
    }
}

// The demo room drawn anew.
void BM_RedrawRoomViewAnewInEditor(benchmark::State& state) {
    if (MainWindow* window = WindowFor(state)) {
        const DocumentView& view = window->Shown();
        RedrawAnew(state, view.Data(), view.Room(), view.Options());
    }
}

// The free-blocks forecast the status bar shows after every painted quadrant, alone.
void BM_ForecastFreeBlocks(benchmark::State& state) {
    MainWindow* window = WindowFor(state);
    if (window == nullptr) {
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(ForecastFreeBlocks(window->Shown().Data(), window->Shown().Room().layout));
    }
}

// From the mouse move to the view's bitmap replaced; with `shown`, the event loop's pass after it too: the
// changed part of the view painted on the screen, the status bar.
void PaintStroke(benchmark::State& state, bool shown) {
    MainWindow* window = WindowFor(state);
    if (window == nullptr) {
        return;
    }
    auto* view = window->findChild<ImageView*>(QStringLiteral("roomView"));
    Stroke stroke(window->Shown());
    if (!stroke.Valid()) {
        state.SkipWithError("the room uses every tile");
        return;
    }
    QTest::mousePress(view, Qt::LeftButton, {}, stroke.Next());
    const QImage before = view->bitmap();
    for (auto _ : state) {
        QTest::mouseMove(view, stroke.Next());
        if (shown) {
            QCoreApplication::processEvents(); // the screen updated, and whatever else the move left due
        }
    }
    if (view->bitmap().constBits() == before.constBits()) {
        state.SkipWithError("the stroke did not reach the view");
    }
    QTest::mouseRelease(view, Qt::LeftButton, {}, stroke.Next());
    ReopenFile(*window);
}

void BM_PaintEvent(benchmark::State& state) {
    PaintStroke(state, false);
}
void BM_PaintEventShown(benchmark::State& state) {
    PaintStroke(state, true);
}

} // namespace

void RegisterEditorBenchmarks() {
    using benchmark::RegisterBenchmark;
    RegisterBenchmark("BM_RedrawRoomView/Editor", BM_RedrawRoomViewInEditor)->Unit(benchmark::kMicrosecond);
    RegisterBenchmark("BM_RedrawRoomView/Editor/Anew", BM_RedrawRoomViewAnewInEditor)
        ->Unit(benchmark::kMicrosecond);
    RegisterBenchmark("BM_ForecastFreeBlocks", BM_ForecastFreeBlocks)->Unit(benchmark::kMicrosecond);
    RegisterBenchmark("BM_PaintEvent", BM_PaintEvent)->Unit(benchmark::kMicrosecond);
    RegisterBenchmark("BM_PaintEvent/Shown", BM_PaintEventShown)->Unit(benchmark::kMicrosecond);
    AddRatio({"demo room redraw in a stroke / memset", "BM_RedrawRoomView/Editor", "BM_MemsetRoomBitmap", 1.0,
              10.0, 4.0});
    AddRatio({"demo room redraw anew / memset", "BM_RedrawRoomView/Editor/Anew", "BM_MemsetRoomBitmap", 1.0,
              10.0, 4.0});
    AddRatio({"paint event / room redraw (demo)", "BM_PaintEvent", "BM_RedrawRoomView/Editor", 1.0, 2.0});
    AddRatio({"  and the event loop's pass after it", "BM_PaintEvent/Shown", "BM_RedrawRoomView/Editor", 1.0,
              0.0});
    AddRatio({"  free-blocks forecast alone", "BM_ForecastFreeBlocks", "BM_RedrawRoomView/Editor", 1.0, 0.0});
}

void ReleaseWindows() {
    WindowSlot().reset();
}

} // namespace korvu::bench
