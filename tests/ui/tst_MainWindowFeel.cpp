// How the main window presents the room and answers the user beyond the form: strokes painting every
// quadrant on their line, the brush preview under the pointer, the refusal to paint a hidden layer, the
// picker's empty places and page range, the picker's own zoom and the one-pixel grid when magnified, the
// room-number dialogs' wording, numbers and errors, tooltips, the room spin box and File > Save's message.
#include "render/RoomView.h"
#include "render/TilePicker.h"
#include "ui/EditorSettings.h"
#include "ui/StatusTexts.h"
#include "ui/ViewMouse.h"
#include "ui/WindowFixture.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QUndoStack>

#include <set>

using namespace korvu;
using namespace korvu::test;

namespace {

using Place = std::pair<int, int>; // quadrant column, row

// The quadrants of `layer` whose tile differs from `before`.
std::set<Place> ChangedPlaces(const DocumentView& shown, const WorkLayout& before, int layer) {
    // The result holds places by comparing tile numbers, so a quadrant painted with the tile it
    // already held is left out. The counts the tests expect therefore rely on different tiles
    // lying beneath the stroke.
    std::set<Place> changed;
    // Rows run to kQuadrantColumns as well, because the room is square: 512 by 512 pixels, or 32
    // by 32 quadrants of 16 pixels.
    for (int row = 0; row < kQuadrantColumns; ++row)
        for (int column = 0; column < kQuadrantColumns; ++column) {
            // Layers are numbered from 1 while the layout is indexed from 0, hence the layer - 1
            // below; the reference's cell and quadrant index the two inner levels.
            const QuadrantRef ref = RefOf({column, row}, layer);
            if (shown.TileAt(ref) != before[size_t(layer - 1)][size_t(ref.cell)][size_t(ref.quadrant)])
                changed.insert({column, row});
        }
    return changed;
}

// Gives a point well inside a quadrant, away from its borders: column 2, row 3 becomes pixel (39,
// 55), and dividing by 16 leads back to (2, 3).
QPoint PixelOf(int column, int row) {
    return {column * 16 + 7, row * 16 + 7};
}

} // namespace

// QtTest calls init before and cleanup after each test function and each of its data rows, so a
// test may edit, zoom or change rooms in the window behind f without putting it back for the next
// one.
class tst_MainWindowFeel : public QObject {
    Q_OBJECT

    std::unique_ptr<WindowFixture> f;

    // This and the two mouse helpers go through f at the time of the call, so they can be used
    // only while a fixture exists, between init and cleanup.
    MainWindow& w() { return *f->window; }
    ViewMouse room() { return {&w(), f->roomView()}; }
    ViewMouse picker() { return {&w(), f->tilePicker()}; }
    // Picks a tile by clicking its place on the picker page, 14 tiles to a row: tile 31 is column
    // 3, row 2, so the click lands at (51, 35). The sum knows nothing of pages, so the picker must
    // be on its first page and the tile below 532.
    void selectTile(int tile) {
        picker().click(Qt::LeftButton, {(tile % 14) * 16 + 3, (tile / 14) * 16 + 3});
        // A failed QCOMPARE returns from this helper only; QtTest records the failure, but the
        // calling test runs on to its next line.
        QCOMPARE(f->shown().Picker().selectedTile, tile);
    }

private slots:
    void init() {
        f = std::make_unique<WindowFixture>();
        // When a check in init fails, QtTest skips the test body, so the tests can take an open
        // file and a window on show for granted.
        QVERIFY(f->openAndShow(true));
    }
    // Destroys the window before the next init runs. Without this, the assignment in init would
    // build the new fixture while the old one was still alive.
    void cleanup() { f.reset(); }

    // --- Strokes --------------------------------------------------------------------------------------

    void aStrokePaintsEveryQuadrantOnItsLine_data() {
        QTest::addColumn<QList<QPoint>>("path"); // quadrant columns and rows the pointer is at, in turn
        QTest::addColumn<int>("stampColumns");   // 0: the one selected tile
        QTest::addColumn<int>("changed");        // quadrants changed in all
        // The pointer skips column 6, which the stroke has to fill in: columns 2 to 8 make 7
        // quadrants.
        QTest::newRow("across, 20 pixels an event")
            << QList<QPoint>{{2, 3}, {3, 3}, {4, 3}, {5, 3}, {7, 3}, {8, 3}} << 0 << 7;
        // A line with equal steps both ways covers one quadrant per step, from (1, 1) to (9, 9): 9
        // in all.
        QTest::newRow("one jump down a diagonal") << QList<QPoint>{{1, 1}, {9, 9}} << 0 << 9;
        // The longer axis decides the count: 12 steps across give 13 quadrants, one in each
        // column, while the row climbs by 4 on the way.
        QTest::newRow("a shallow line") << QList<QPoint>{{0, 10}, {12, 14}} << 0 << 13;
        // Going out covers columns 28 to 31 of row 5, 4 quadrants. On the way back the line has
        // already reached row 6 when it enters the room, which adds columns 31 to 29: 4 + 3 = 7.
        // Places beyond column 31 are dropped.
        QTest::newRow("out past the right edge and back")
            << QList<QPoint>{{28, 5}, {40, 5}, {29, 6}} << 0 << 7;
        // The stamp's left column passes through 4 to 10 and its right column lies one further on,
        // so columns 4 to 11 change: 8 quadrants.
        QTest::newRow("a 2x1 stamp, every position") << QList<QPoint>{{4, 20}, {10, 20}} << 2 << 8;
    }
    void aStrokePaintsEveryQuadrantOnItsLine() {
        QFETCH(QList<QPoint>, path);
        QFETCH(int, stampColumns);
        QFETCH(int, changed);
        if (stampColumns > 0) {
            // Two distinct tiles side by side, captured with a right-button drag.
            f->shown().ApplyEdits(std::vector<QuadrantEdit>{{RefOf({0, 30}, kLayerBG1), 700},
                                                            {RefOf({1, 30}, kLayerBG1), 701}});
            // The two points lie in neighbouring quadrants of row 30, so the captured stamp is 2
            // columns wide and 1 row high. Row 30 is far from the row 20 on which this case then
            // paints.
            room().drag(Qt::RightButton, {PixelOf(0, 30), PixelOf(1, 30)});
            QVERIFY(w().stamp() && w().stamp()->columns == stampColumns);
        } else {
            selectTile(5);
        }
        // The layout and the undo count are both taken after the setup above, so that the two
        // tiles put down for the stamp count neither as painted places nor as part of the stroke's
        // undo step.
        const WorkLayout before = f->shown().Room().layout;
        const int steps = w().undoStack()->count();
        room().press(Qt::LeftButton, PixelOf(path.front().x(), path.front().y()));
        // The first move repeats the place of the press, a line of a single quadrant; each later
        // one adds the line from the place before it.
        for (const QPoint& at : path)
            room().move(PixelOf(at.x(), at.y()));
        room().release(Qt::LeftButton, PixelOf(path.back().x(), path.back().y()));

        const std::set<Place> painted = ChangedPlaces(f->shown(), before, kLayerBG1);
        // The total is needed beside the loop below: the loop finds places that were missed, and
        // the total also finds places painted beside the line.
        QCOMPARE(int(painted.size()), changed);
        // Every place on each line between two events is painted, as far as it lies in the room.
        for (qsizetype i = 1; i < path.size(); ++i)
            for (const QuadrantPos& at :
                 QuadrantLine({path[i - 1].x(), path[i - 1].y()}, {path[i].x(), path[i].y()}))
                if (at.column < kQuadrantColumns && at.row < kQuadrantColumns)
                    QVERIFY2(painted.count({at.column, at.row}) == 1,
                             qPrintable(QStringLiteral("%1,%2").arg(at.column).arg(at.row)));
        // Tiles are put on BG1 alone, so an empty set is expected for the other layer.
        QCOMPARE(ChangedPlaces(f->shown(), before, kLayerBG2), std::set<Place>());
        // The view's picture after many small updates has to equal the one RoomViewOf gives for
        // the same document, which would show a quadrant that was painted but not redrawn.
        QCOMPARE(f->roomView()->bitmap(), RoomViewOf(f->shown()));

        // One undo step takes the whole stroke back.
        QCOMPARE(w().undoStack()->count(), steps + 1);
        // One trigger must restore the layout from before the press, however many move events the
        // stroke had.
        f->action("undoAction")->trigger();
        QCOMPARE(f->shown().Room().layout, before);
    }

    // --- Preview --------------------------------------------------------------------------------------

    void thePreviewShowsWhereAClickWouldPaint() {
        selectTile(9);
        // Pixel (40, 70) lies in column 2, row 4, so the preview snaps to that quadrant's corner,
        // (32, 64).
        room().move({40, 70});
        QCOMPARE(f->roomView()->preview(), QRect(32, 64, 16, 16));
        QCOMPARE(f->roomView()->previewBrush(),
                 RenderBrushPicture(f->shown().Data(), f->shown().Room().graphics, Stamp::OneTile(9)));
        // Drawn half transparent: the view's pixels inside the place are neither the room's nor the tile's.
        const QImage shown = f->roomView()->grab(QRect(32, 64, 16, 16)).toImage();
        const QImage bitmap = f->roomView()->bitmap();
        const QImage brush = f->roomView()->previewBrush();
        // Counts pixels that can prove blending: the brush must not be transparent there, and the
        // room's and the tile's colours must differ, since a mix of two equal colours looks like
        // both. The loops leave out the outermost pixel on each side of the place.
        int blended = 0;
        for (int y = 1; y < 15; ++y)
            for (int x = 1; x < 15; ++x) {
                // The mask drops the alpha byte, so images that store alpha differently are
                // compared by colour alone. Inside this loop the name room means the room's pixel
                // and hides the mouse helper.
                const QRgb room = bitmap.pixel(32 + x, 64 + y) & 0xFFFFFF;
                const QRgb tile = brush.pixel(x, y) & 0xFFFFFF;
                const QRgb seen = shown.pixel(x, y) & 0xFFFFFF;
                if (qAlpha(brush.pixel(x, y)) != 0 && room != tile)
                    blended += seen != room && seen != tile ? 1 : 0;
            }
        // One such pixel is enough, as how many there are depends on the two tiles.
        QVERIFY(blended > 0);
        // Nothing is painted by showing it, and it leaves with the pointer.
        QCOMPARE(f->shown().Room().layout, ModelOf(f->contentBytes, f->path)->Room().layout);
        // The event is sent straight to the view, so the test does not depend on where the real
        // pointer is. sendEvent delivers it before returning and takes no ownership, which is why
        // it can live on the stack.
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(f->roomView(), &leave);
        QCOMPARE(f->roomView()->preview(), QRect());

        // A stamp's rectangle, cut at the room's edge.
        room().drag(Qt::RightButton, {PixelOf(2, 2), PixelOf(4, 3)});
        // The captured stamp spans columns 2 to 4 and rows 2 to 3, so it is 3 by 2 quadrants.
        // Placed at column 31, the last one, it has room for only its first column.
        room().move(PixelOf(31, 10));
        // The cut applies to the width alone: 16 of 48 pixels remain, and the 32 pixels of height
        // fit.
        QCOMPARE(f->roomView()->preview(), QRect(31 * 16, 10 * 16, 16, 32));
        // The brush picture keeps its full size; just the rectangle it is shown in is cut.
        QCOMPARE(f->roomView()->previewBrush().size(), QSize(48, 32));
    }

    // --- A hidden layer -------------------------------------------------------------------------------

    void paintingAHiddenLayerIsRefused_data() {
        // The layer number also chooses which edit button and which show box the test clicks, so
        // the layer being edited is the one that gets hidden.
        QTest::addColumn<int>("layer");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QString>("message");
        QTest::newRow("BG1, a stroke") << 1 << Qt::KeyboardModifiers() << "BG1 is hidden: show it to paint";
        // With Shift held the same press, move and release ask for a fill, which must be refused
        // like a stroke.
        QTest::newRow("BG2, a fill") << 2 << Qt::KeyboardModifiers(Qt::ShiftModifier)
                                     << "BG2 is hidden: show it to paint";
    }
    void paintingAHiddenLayerIsRefused() {
        QFETCH(int, layer);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QString, message);
        selectTile(5);
        (layer == 1 ? f->control<QRadioButton>("editBG1Button") : f->control<QRadioButton>("editBG2Button"))
            ->click();
        QCheckBox* show =
            layer == 1 ? f->control<QCheckBox>("showBG1Box") : f->control<QCheckBox>("showBG2Box");
        // This click hides the layer, which relies on the layer being visible when the window
        // opens.
        show->click();
        const WorkLayout before = f->shown().Room().layout;
        // The whole gesture is played, not just the press, so a move or release that painted after
        // a refused press would show up in the layout.
        room().press(Qt::LeftButton, {40, 40}, modifiers);
        room().move({90, 40});
        room().release(Qt::LeftButton, {90, 40}, modifiers);
        QCOMPARE(f->shown().Room().layout, before);
        QCOMPARE(w().statusBar()->currentMessage(), message);
        // Zero can be expected outright, without a count taken beforehand, because this test has
        // made no edit yet.
        QCOMPARE(w().undoStack()->count(), 0);
        // Hiding a layer changes what is shown and not the document, so the window must not count
        // as modified either.
        QVERIFY(!w().isWindowModified());

        show->click(); // shown again, it paints
        // The same modifiers are used again, so each row proves that its own kind of painting
        // works once the layer is visible.
        room().click(Qt::LeftButton, {40, 40}, modifiers);
        QVERIFY(f->shown().Room().layout != before);
    }

    // --- Picker ---------------------------------------------------------------------------------------

    void thePickerMarksEmptyPlacesAndNamesItsTiles() {
        // 1311 tiles: pages 1 and 2 are full, page 3 holds 1064-1310, a fourth page none.
        const struct {
            // Counted from 0, while the label shows one more. A page holds 14 columns by 38 rows,
            // 532 tiles, so index 2 starts at 2 * 532 = 1064. Its last tile, 1310, is number 246
            // on the page: row 17, column 8. That leaves 5 places empty in row 17 and rows 18 to
            // 37 wholly empty.
            int page;
            QString tiles;
            QRegion empty;
        } pages[] = {
            {0, QStringLiteral("tiles 0-531"), QRegion()},
            {1, QStringLiteral("tiles 532-1063"), QRegion()},
            {2, QStringLiteral("tiles 1064-1310"),
             QRegion(QRect(9 * 16, 17 * 16, 5 * 16, 16)) + QRegion(QRect(0, 18 * 16, 224, 20 * 16))},
        };
        // The entries must stand in page order from the first page, since each round ends with one
        // click on the next-page button and the following round checks where that led.
        for (const auto& page : pages) {
            QCOMPARE(f->shown().Picker().page, page.page);
            QCOMPARE(f->control<QLabel>("pageNumberLabel")->text(), QString::number(page.page + 1));
            QCOMPARE(f->control<QLabel>("pageTilesLabel")->text(), page.tiles);
            // QRegion compares the area covered, so the rectangles may be put together differently
            // in the view and still match.
            QCOMPARE(f->tilePicker()->hatched(), page.empty);
            QCOMPARE(f->tilePicker()->bitmap(), PickerOf(f->shown())); // the picture stays
            QTest::mouseClick(f->control<QPushButton>("nextPageButton"), Qt::LeftButton);
        }
        // A pick of a tile past the last page turns to a page with no tiles at all.
        f->shown().ApplyEdits(std::vector<QuadrantEdit>{{RefOf({0, 0}, kLayerBG1), 1600}});
        // A right click takes up the tile under it. 1600 / 532 is 3, so the picker has to turn to
        // page index 3, which begins at tile 1596, beyond the last tile, 1310.
        room().click(Qt::RightButton, PixelOf(0, 0));
        QCOMPARE(f->control<QLabel>("pageTilesLabel")->text(), QStringLiteral("no tiles"));
        // With no tiles the hatching covers the full page, 14 * 16 = 224 by 38 * 16 = 608 pixels.
        QCOMPARE(f->tilePicker()->hatched(), QRegion(QRect(0, 0, 224, 608)));
        // The page is plain text, not a box.
        QVERIFY(qobject_cast<QLabel*>(f->control<QLabel>("pageNumberLabel")) != nullptr);
        // A disabled label would be drawn greyed, which would make the page number harder to read.
        QVERIFY(f->control<QLabel>("pageNumberLabel")->isEnabled());
    }

    // --- Zoom -----------------------------------------------------------------------------------------

    void thePickerZoomsApartFromTheRoomView() {
        // Each trigger raises the room's zoom by one step, so two lead from 1x to 3x.
        f->action("zoomInAction")->trigger();
        f->action("zoomInAction")->trigger();
        QCOMPARE(f->roomView()->size(), QSize(512, 512) * 3);
        QCOMPARE(f->tilePicker()->size(), QSize(224, 608)); // still 14 tiles across
        QVERIFY(f->action("pickerZoom1xAction")->isChecked());

        // The picker has its own actions; the checks below make sure that this one leaves the room
        // view at 3x.
        f->action("pickerZoom2xAction")->trigger();
        QCOMPARE(w().pickerZoom(), 2);
        QCOMPARE(f->tilePicker()->size(), QSize(448, 1216));
        QCOMPARE(w().zoom(), 3);
        // A fresh settings object is read, so the value must already have been stored and not
        // merely be held by the window.
        QCOMPARE(EditorSettings().pickerZoom(), 2);
        // Picking at 2x takes the tile under the pointer.
        selectTile(2 * 14 + 3);

        // The next window starts with the zoom kept in the settings.
        MainWindow next(std::make_unique<RecordingPrompter>());
        // The new window has opened no file, so the zoom can have come only from the settings. The
        // window's value, the view and the menu's tick are checked apart because each could fall
        // behind the others.
        QCOMPARE(next.pickerZoom(), 2);
        QCOMPARE(Control<ImageView>(next, "tilePicker")->zoom(), 2);
        QVERIFY(Control<QAction>(next, "pickerZoom2xAction")->isChecked());
    }

    void magnifiedViewsDrawTheGridAsOnePixelLines() {
        // The grid has to be on before the views are grabbed, as the loop below expects a white
        // line at every sixteenth picture pixel.
        f->control<QRadioButton>("grid16Button")->click(); // 16x16
        f->action("zoomInAction")->trigger();
        f->action("zoomInAction")->trigger();
        f->action("pickerZoom2xAction")->trigger();
        // Zooming must not touch the stored picture: it stays at 1x with its grid, and the
        // magnified version is a matter of drawing.
        QCOMPARE(f->roomView()->bitmap(), RoomViewOf(f->shown())); // the picture is the same
        QCOMPARE(f->tilePicker()->bitmap(), PickerOf(f->shown()));
        // Pairs each view with its picture drawn without the grid. If the picture with the grid
        // were magnified instead, its lines would grow to 2 or 3 pixels.
        const struct {
            ImageView* view;
            QImage withoutGrid;
        } views[] = {{f->roomView(), RoomViewWithoutGridOf(f->shown())},
                     {f->tilePicker(), PickerWithoutGridOf(f->shown())}};
        for (const auto& v : views) {
            QVERIFY(v.view->showsZoomedPicture());
            const int zoom = v.view->zoom();
            // The grabbed corner is 3 quadrants wide and high at either zoom: 144 pixels at 3x and
            // 96 at 2x.
            const QImage shown = v.view->grab(QRect(0, 0, 48 * zoom, 48 * zoom)).toImage();
            for (int y = 0; y < shown.height(); ++y)
                for (int x = 0; x < shown.width(); ++x) {
                    // Lines lie where a magnified quadrant begins: at 3x that is x = 0, 48 and 96,
                    // one screen pixel each.
                    const bool onLine = x % (16 * zoom) == 0 || y % (16 * zoom) == 0;
                    // Off the lines, integer division finds the source pixel. At 3x, x = 49 and x
                    // = 50 both come from column 16, which must show the tile's own colour there,
                    // although column 16 carries a line in the 1x picture.
                    const QRgb expected =
                        onLine ? 0xFFFFFF : v.withoutGrid.pixel(x / zoom, y / zoom) & 0xFFFFFF;
                    QCOMPARE(shown.pixel(x, y) & 0xFFFFFF, expected);
                }
        }
        // Back at 1x the view shows the picture itself again.
        f->action("actualSizeAction")->trigger();
        // At 1x the grid in the stored picture is already one pixel wide, so no separate magnified
        // drawing is needed.
        QVERIFY(!f->roomView()->showsZoomedPicture());
        // 40 pixels are enough to take in the lines at 0, 16 and 32 in both directions.
        const QImage shown = f->roomView()->grab(QRect(0, 0, 40, 40)).toImage();
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                QCOMPARE(shown.pixel(x, y) & 0xFFFFFF, f->roomView()->bitmap().pixel(x, y) & 0xFFFFFF);
    }

    // --- Room-number dialogs --------------------------------------------------------------------------

    void theDialogsSayWhatTheyDo() {
        // Filled by the callback while the dialog is open and compared after it has closed, when
        // its widgets can no longer be relied on.
        QString title, before, after, shownText, selected;
        // Reads the captions, then closes the dialog. The closing is essential: trigger does not
        // return to the test before the dialog is done.
        const auto look = [&](RoomNumberDialog& dialog) {
            title = dialog.windowTitle();
            before = dialog.before->text();
            after = dialog.after->text();
            shownText = dialog.numberBox->text();
            selected = dialog.numberBox->selectedText();
            // isVisible is true only while the dialog itself is on screen, so this has to be asked
            // before Escape.
            QVERIFY(dialog.before->isVisible() && dialog.numberBox->isVisible() && dialog.after->isVisible());
            // Escape leaves without going anywhere or copying, so the second dialog still speaks
            // of room 97.
            QTest::keyClick(dialog.numberBox, Qt::Key_Escape);
        };
        // The callback must be registered before the action is triggered, and again for the second
        // dialog, because trigger is busy with the dialog until it closes.
        WhenRoomDialogShows(look);
        f->action("goToRoomAction")->trigger();
        QCOMPARE(title, QStringLiteral("Go to Room"));
        QCOMPARE(before, QStringLiteral("Go to room"));
        QCOMPARE(shownText, QStringLiteral("97"));
        QCOMPARE(selected, QStringLiteral("97")); // typing replaces it

        WhenRoomDialogShows(look);
        f->action("copyRoomAction")->trigger();
        QCOMPARE(title, QStringLiteral("Copy Room"));
        // The marker stands where the number box sits, so the two captions are checked as the one
        // sentence a user reads.
        QCOMPARE(before + QStringLiteral(" [__] ") + after,
                 QStringLiteral("Copy the layout of room [__] into room 97"));
        // Copying has no sensible room to propose, so the box starts empty; going to a room starts
        // with the current number.
        QCOMPARE(shownText, QString());
    }

    void theDialogsTakeHexadecimalAndSayWhatWasWrong_data() {
        QTest::addColumn<bool>("copying");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("room"); // shown or copied; -1 none
        QTest::addColumn<QString>("message");
        // Both dialogs get the same six inputs, which holds them to the same reading of numbers
        // and the same wording of errors.
        for (const bool copying : {false, true}) {
            const char* how = copying ? "copy" : "go";
            // addRow formats the row's name like printf, giving "go $0C" and "copy $0C". The
            // dollar sign marks hexadecimal: $0C is 12.
            QTest::addRow("%s $0C", how) << copying << "$0C" << 12 << "";
            // 0x8e is 8 * 16 + 14 = 142, the highest room, and small letters are accepted. An
            // empty message means that the status bar has nothing to say.
            QTest::addRow("%s 0x8e", how) << copying << "0x8e" << 142 << "";
            // Without a prefix the digits are decimal; read as hexadecimal, 12 would be room 18.
            QTest::addRow("%s decimal", how) << copying << "12" << 12 << "";
            QTest::addRow("%s text", how) << copying << "abc" << -1 << "'abc' is not a room number (0-142)";
            // 143 is the first number past the range; the $8F row tests the same limit in
            // hexadecimal, and its message has to quote the text as typed.
            QTest::addRow("%s 143", how) << copying << "143" << -1 << "'143' is not a room number (0-142)";
            QTest::addRow("%s $8F", how) << copying << "$8F" << -1 << "'$8F' is not a room number (0-142)";
        }
    }
    void theDialogsTakeHexadecimalAndSayWhatWasWrong() {
        QFETCH(bool, copying);
        QFETCH(QString, typed);
        QFETCH(int, room);
        QFETCH(QString, message);
        const WorkLayout before = f->shown().Room().layout;
        // The typed text is captured by value, so the callback holds its own copy whenever it
        // runs.
        WhenRoomDialogShows([typed](RoomNumberDialog& dialog) {
            QTest::keyClicks(dialog.numberBox, typed); // replaces the selected room number
            QTest::keyClick(dialog.numberBox, Qt::Key_Return);
        });
        (copying ? f->action("copyRoomAction") : f->action("goToRoomAction"))->trigger();
        const DocumentView& s = f->shown();
        // Copying never leaves room 97, so its outcome is seen in the layout; going to a room is
        // seen in the room number.
        if (copying) {
            QCOMPARE(f->room(), 97);
            // After a wrong number the layout is as before. Otherwise it equals the source room's
            // layout, expanded from the data to the form the editor works on.
            QCOMPARE(s.Room().layout, room < 0 ? before : s.Data().ExpandLayout(room));
        } else {
            QCOMPARE(f->room(), room < 0 ? 97 : room);
        }
        QCOMPARE(w().statusBar()->currentMessage(), message);
        // A wrong number is reported in the status bar alone; a message box would have been
        // recorded here.
        QVERIFY(f->prompter->messages.empty());
    }

    // --- Legibility -----------------------------------------------------------------------------------

    void everyControlSaysWhatItIs() {
        // The names are gathered first and reported together, so one run lists all the controls
        // without a tooltip.
        QStringList missing;
        const QList<QWidget*> all = w().findChildren<QWidget*>();
        for (QWidget* widget : all) {
            // qobject_cast gives null for a widget of another class, so this is true for the
            // listed kinds and for classes derived from them.
            const bool control = qobject_cast<QAbstractButton*>(widget) || qobject_cast<QLineEdit*>(widget) ||
                                 qobject_cast<QAbstractSpinBox*>(widget) ||
                                 qobject_cast<QComboBox*>(widget) || qobject_cast<ImageView*>(widget) ||
                                 qobject_cast<QLabel*>(widget);
            // Parts of other controls (a spin box's or combo box's edit line) show their owner's tooltip.
            if (!control || widget->objectName().isEmpty() ||
                widget->objectName().startsWith(QLatin1String("qt_")) ||
                !w().centralWidget()->isAncestorOf(widget))
                continue;
            if (widget->toolTip().isEmpty())
                missing << widget->objectName();
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char(' '))));
        // The step buttons name where they go: room 97 is the 7th of row 6.
        QCOMPARE(f->control<QPushButton>("stepUpButton")->toolTip(), QStringLiteral("Up: room 81 (Alt+Up)"));
        // Rooms are stepped through in rows of 16: from 97, up is 97 - 16 = 81, down is 97 + 16 =
        // 113 and left is 96.
        QCOMPARE(f->control<QPushButton>("stepDownButton")->toolTip(),
                 QStringLiteral("Down: room 113 (Alt+Down)"));
        QCOMPARE(f->control<QPushButton>("stepLeftButton")->toolTip(),
                 QStringLiteral("Left: room 96 (Alt+Left)"));
        // After the step the window shows room 98, so the tooltip must have been renewed to name
        // 99.
        f->control<QPushButton>("stepRightButton")->click();
        QCOMPARE(f->control<QPushButton>("stepRightButton")->toolTip(),
                 QStringLiteral("Right: room 99 (Alt+Right)"));
    }

    // Nothing in the panels is cut, in the toolkit's font and in larger ones: a caption has the room its
    // text needs and no box starts inside it, choices show their circle or box and caption whole, a number
    // box shows its number and a tag list its longest name.
    void nothingIsCutAtAnyFontSize_data() {
        QTest::addColumn<qreal>("scale");
        QTest::newRow("the toolkit's font") << 1.0;
        QTest::newRow("half again as large") << 1.5;
        QTest::newRow("twice as large") << 2.0;
    }
    void nothingIsCutAtAnyFontSize() {
        QFETCH(qreal, scale);
        // This is a copy of the font, taken before the change, so it still holds the usual size
        // when the guard puts it back.
        const QFont usual = QApplication::font();
        // A failed check returns from the function at once. The guard still runs then; without it
        // the tests that follow would run in the larger font.
        const auto restore = qScopeGuard([&usual] { QApplication::setFont(usual); });
        QFont larger = usual;
        larger.setPointSizeF(usual.pointSizeF() * scale);
        QApplication::setFont(larger);
        WindowFixture large; // made in the larger font
        QVERIFY(large.openAndShow());
        const QWidget* client = large.window->centralWidget();
        // Makes sure that the larger font has reached the panels; otherwise the measurements below
        // would pass without testing anything.
        QCOMPARE(client->font().pointSizeF(), larger.pointSizeF());

        for (QLabel* label : client->findChildren<QLabel*>()) {
            if (label->text().isEmpty() || label->objectName().startsWith(QLatin1String("qt_")))
                continue;
            QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(label->objectName()));
            const QRect caption = label->geometry();
            // Only widgets with the same parent are compared, because geometry() is relative to
            // the parent and rectangles from different parents cannot be set against each other.
            // Other labels and hidden widgets are passed over.
            for (QWidget* box : label->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (box != label && !qobject_cast<QLabel*>(box) && box->isVisible())
                    QVERIFY2(
                        !caption.intersects(box->geometry()),
                        qPrintable(label->objectName() + QStringLiteral(" runs into ") + box->objectName()));
        }
        // Check boxes and radio buttons share the base QAbstractButton, so one search finds both
        // and the next line drops the push buttons.
        for (QAbstractButton* choice : client->findChildren<QAbstractButton*>()) {
            if (!qobject_cast<QCheckBox*>(choice) && !qobject_cast<QRadioButton*>(choice))
                continue;
            // For these the size hint includes the circle or box as well as the caption, so a
            // widget at least that large shows both.
            QVERIFY2(choice->width() >= choice->sizeHint().width() &&
                         choice->height() >= choice->sizeHint().height(),
                     qPrintable(choice->objectName()));
        }
        for (QLineEdit* box : client->findChildren<QLineEdit*>()) {
            if (box->objectName().isEmpty() || box->objectName().startsWith(QLatin1String("qt_")))
                continue;
            // What the box shows now, and the largest number it takes.
            int needed = box->fontMetrics().horizontalAdvance(box->text());
            // A short number may be in the box now, so the widest case is measured too: the
            // validator's upper limit.
            if (const auto* numbers = qobject_cast<const QIntValidator*>(box->validator()))
                needed =
                    std::max(needed, box->fontMetrics().horizontalAdvance(QString::number(numbers->top())));
            constexpr int kInnerMargin = 2; // QLineEdit's own margin beside the text
            const int frame = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, box);
            // Frame and margin are needed on both sides. With a frame of 1, for example, a text 30
            // pixels wide needs 30 + 2 * (1 + 2) = 36 pixels.
            QVERIFY2(needed + 2 * (frame + kInnerMargin) <= box->width(),
                     qPrintable(box->objectName() + QStringLiteral(": ") + box->text()));
        }
        for (const char* name : {"tag1Box", "tag2Box"}) {
            auto* tags = large.control<QComboBox>(name);
            // The option is filled in by hand because QComboBox's own initStyleOption is
            // protected. The style works out the text field from it, without the arrow, and an
            // editable box can have a different field.
            QStyleOptionComboBox option;
            option.initFrom(tags);
            option.editable = tags->isEditable();
            const QRect field = tags->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                              QStyle::SC_ComboBoxEditField, tags);
            // The longest entry is measured, not the current one, since the user can choose any of
            // them.
            int longest = 0;
            for (int i = 0; i < tags->count(); ++i)
                longest = std::max(longest, tags->fontMetrics().horizontalAdvance(tags->itemText(i)));
            QVERIFY2(longest <= field.width(), qPrintable(QStringLiteral("%1: %2 of %3 pixels")
                                                              .arg(QLatin1String(name))
                                                              .arg(longest)
                                                              .arg(field.width())));
        }
    }

    void theRoomBoxGoesToTheRoomTyped() {
        QSpinBox* box = f->control<QSpinBox>("roomNumberBox");
        QVERIFY(box->isEnabled());
        QCOMPARE(box->value(), 97);
        // The number is selected before typing, so that 12 replaces 97 instead of being added to
        // its digits.
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, QStringLiteral("12"));
        QCOMPARE(f->room(), 97); // not while typing
        // Return is what commits the number; up to then the digits, of which 1 would be a valid
        // room too, lead nowhere.
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(f->room(), 12);
        QCOMPARE(f->roomView()->bitmap(), RoomViewOf(f->shown()));
        // An arrow key steps the value by one and takes effect at once, without Return: from 12 to
        // 13.
        QTest::keyClick(box, Qt::Key_Up);
        QCOMPARE(f->room(), 13);

        // Pending edits stay in the document: another room is shown without a question.
        room().click(Qt::LeftButton, {1, 1});
        QTest::keyClick(box, Qt::Key_Up);
        QVERIFY(f->prompter->questions.isEmpty());
        QCOMPARE(f->room(), 14);
        QCOMPARE(box->value(), 14);
        // The edit was made in room 13, which must still be listed after the step to room 14.
        QCOMPARE(f->shown().Document().RoomsWithEdits(), std::vector<int32_t>{13});
    }

    // --- Save and the empty window ------------------------------------------------------------------

    void saveSaysSoAndWritesOnlyWhatChanged() {
        // Unchanged since Open: the file is not written again (here it is gone, and stays gone).
        QVERIFY(QFile::remove(f->path));
        f->action("saveRoomAction")->trigger();
        QVERIFY(!QFile::exists(f->path));
        QVERIFY(f->prompter->messages.empty());

        // From here there is a change to write, so Save must create the file anew although it was
        // removed.
        room().click(Qt::LeftButton, {1, 1});
        f->action("saveRoomAction")->trigger();
        QCOMPARE(w().statusBar()->currentMessage(), QStringLiteral("Saved rom.sfc"));
        QVERIFY(QFile::exists(f->path));
        QVERIFY(!w().isWindowModified());
        // The file is removed a second time to show that a successful save counts as a new
        // starting point: the next Save finds nothing to write and must not bring the file back.
        QVERIFY(QFile::remove(f->path));
        f->action("saveRoomAction")->trigger(); // nothing changed since that save
        QVERIFY(!QFile::exists(f->path));
    }

    void beforeAnyFileTheViewsSayWhatToDo() {
        // A second window beside the fixture's, which already has a file open and serves for the
        // comparison at the end.
        MainWindow empty(std::make_unique<RecordingPrompter>());
        const QString hint = QStringLiteral("Open a ROM image (Ctrl+O) or drop one here");
        QCOMPARE(Control<ImageView>(empty, "roomView")->placeholderText(), hint);
        QCOMPARE(Control<ImageView>(empty, "tilePicker")->placeholderText(), hint);
        // Without a file there is no room to go to, so the box must take no input.
        QVERIFY(!Control<QSpinBox>(empty, "roomNumberBox")->isEnabled());
        QCOMPARE(f->roomView()->placeholderText(), QString()); // gone once a file is open
        QCOMPARE(f->tilePicker()->placeholderText(), QString());
    }
};

// Supplies main with a QApplication and runs the slots above. The moc file has to be included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(tst_MainWindowFeel)
#include "tst_MainWindowFeel.moc"
