// The painting tool on its own, driven by the view's mouse signals as the window wires them: what each
// gesture hands over (one change per stroke, a fill at the press, nothing for a hidden layer) and what the
// right button does to the brush. The window tests cover the same gestures through real mouse events.
#include "ui/PaintTool.h"
#include "ui/WindowFixture.h"

using namespace korvu;
using namespace korvu::test;

namespace {

// Room-view pixel in the middle of quadrant (column, row).
QPoint Quadrant(int column, int row) {
    return {column * kQuadrantPixels + kQuadrantPixels / 2, row * kQuadrantPixels + kQuadrantPixels / 2};
}

} // namespace

class tst_PaintTool : public QObject {
    Q_OBJECT

    struct Handed {
        EditRecord record;
        QString text;
    };
    std::shared_ptr<DocumentView> shown;
    std::unique_ptr<ImageView> view;
    std::unique_ptr<PaintTool> tool;
    std::vector<Handed> handed;
    int areas = 0;
    int picks = 0;
    QStringList refusals;

    void press(Qt::MouseButton button, QPoint at, Qt::KeyboardModifiers modifiers = {}) {
        tool->pressed(button, modifiers, at.x(), at.y());
    }
    void move(Qt::MouseButtons buttons, QPoint at) { tool->moved(buttons, {}, at.x(), at.y()); }
    void release(Qt::MouseButton button, QPoint at) { tool->released(button, {}, at.x(), at.y()); }

private slots:
    void init() {
        shown = ModelOf(DistinctRoomsImage(), QStringLiteral("rom.sfc"));
        shown->SelectTile(5);
        view = std::make_unique<ImageView>();
        tool = std::make_unique<PaintTool>(*shown, *view);
        handed.clear();
        areas = picks = 0;
        refusals.clear();
        connect(tool.get(), &PaintTool::editFinished, this,
                [this](const EditRecord& record, const QString& text) {
                    handed.push_back({record, text});
                });
        // A stroke's steps are changes of the document as they are made.
        shown->Document().AddListener([this](const ChangeSet&) { ++areas; });
        connect(tool.get(), &PaintTool::tilePicked, this, [this] { ++picks; });
        connect(tool.get(), &PaintTool::refused, this, [this](const QString& text) { refusals << text; });
    }
    void cleanup() {
        tool.reset();
        view.reset();
        shown.reset();
    }

    void aStrokeIsOneChangeHandedOverAtTheRelease() {
        const WorkLayout before = shown->Room().layout;
        press(Qt::LeftButton, Quadrant(0, 0));
        move(Qt::LeftButton, Quadrant(3, 0)); // a fast move: the quadrants between are painted too
        move(Qt::LeftButton, Quadrant(3, 0)); // the brush is already there
        QVERIFY(handed.empty());
        QCOMPARE(areas, 2);
        release(Qt::LeftButton, Quadrant(3, 0));
        QCOMPARE(handed.size(), size_t(1));
        QCOMPARE(handed[0].text, QStringLiteral("Paint"));
        QCOMPARE(handed[0].record.redo.size(), size_t(4));
        QCOMPARE(shown->Room().layout, LayoutWith(before, handed[0].record.redo));
        shown->ApplyEdits(handed[0].record.undo);
        QCOMPARE(shown->Room().layout, before);
    }

    void pressesThatChangeNothingHandOverNothing() {
        const WorkLayout before = shown->Room().layout;
        // A hidden edit layer: the press says why and paints nothing.
        shown->SetShown(kShowBG1, false);
        press(Qt::LeftButton, Quadrant(1, 1));
        release(Qt::LeftButton, Quadrant(1, 1));
        QCOMPARE(refusals, QStringList{QStringLiteral("BG1 is hidden: show it to paint")});
        shown->SetShown(kShowBG1, true);
        // A second button during a stroke does nothing; the stroke goes on.
        press(Qt::LeftButton, Quadrant(1, 1));
        press(Qt::RightButton, Quadrant(2, 2));
        QCOMPARE(picks, 0);
        release(Qt::LeftButton, Quadrant(1, 1));
        QCOMPARE(handed.size(), size_t(1));
        // Painting the same tile again changes nothing, so no change is handed over.
        press(Qt::LeftButton, Quadrant(1, 1));
        release(Qt::LeftButton, Quadrant(1, 1));
        QCOMPARE(handed.size(), size_t(1));
        QCOMPARE(shown->Room().layout, LayoutWith(before, handed[0].record.redo));
    }

    void fillIsHandedOverAtThePress() {
        press(Qt::LeftButton, Quadrant(5, 5), Qt::ShiftModifier);
        QCOMPARE(handed.size(), size_t(1));
        QCOMPARE(handed[0].text, QStringLiteral("Fill"));
        release(Qt::LeftButton, Quadrant(5, 5));
        QCOMPARE(handed.size(), size_t(1));
    }

    void rightButtonPicksAndADragCapturesAStamp() {
        press(Qt::RightButton, Quadrant(2, 2));
        QCOMPARE(picks, 1);
        QVERIFY(!tool->stamp());
        move(Qt::RightButton, Quadrant(3, 4));
        release(Qt::RightButton, Quadrant(3, 4));
        QVERIFY(tool->stamp());
        QCOMPARE(tool->stamp()->columns, 2);
        QCOMPARE(tool->stamp()->rows, 3);
        QVERIFY(handed.empty()); // taking a stamp changes no room
        // The stamp paints as "Stamp"; a plain pick goes back to the one tile.
        press(Qt::LeftButton, Quadrant(21, 20)); // a place the stamp's pattern does not already hold
        release(Qt::LeftButton, Quadrant(21, 20));
        QCOMPARE(handed.size(), size_t(1));
        QCOMPARE(handed[0].text, QStringLiteral("Stamp"));
        press(Qt::RightButton, Quadrant(0, 0));
        release(Qt::RightButton, Quadrant(0, 0));
        QVERIFY(!tool->stamp());
    }
};

QTEST_MAIN(tst_PaintTool)
#include "tst_PaintTool.moc"
