// Find and replace of 16x16 tiles in the main window: Edit > Find Tile lists every place with the selected
// tile and a click on one shows it (its room, its layer to edit, the quadrant framed); Replace Tile counts
// the places as the choices change and makes the replace across rooms one step of the history; the picker
// marks the tiles no room uses.
#include "ui/WindowFixture.h"

#include <QComboBox>
#include <QDialog>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QUndoStack>

using namespace korvu;
using namespace korvu::test;

namespace {
// In the fixture, room r's BG1 cells all name definition r + 1, which holds tiles 4(r + 1) to 4(r + 1) + 3:
// tile 84 is quadrant 0 of every cell of room 20's BG1 and shows nowhere else.
constexpr int kRoom = 20;
constexpr int kTile = 4 * (kRoom + 1);
constexpr int kOtherRoom = 97;
const QuadrantRef kOtherPlace{kLayerBG2, 10, 3}; // where kTile is painted into kOtherRoom
} // namespace

class tst_MainWindowFind : public QObject {
    Q_OBJECT

    std::unique_ptr<WindowFixture> f;

    ImageDocument& document() { return f->window->Document(); }

private slots:
    void init() {
        f = std::make_unique<WindowFixture>();
        QVERIFY(f->openAndShow());
        QVERIFY(document().Apply(LayoutEdit{kOtherRoom, {{kOtherPlace, kTile}}}).Ok());
        f->shown().SelectTile(kTile);
    }
    void cleanup() { f.reset(); }

    void findListsEveryPlaceAndAClickShowsIt() {
        f->action("findTileAction")->trigger();
        auto* results = f->control<QListWidget>("findResults");
        QVERIFY(f->control<QDockWidget>("findTilePanel")->isVisible());
        QCOMPARE(results->count(), 257);
        QCOMPARE(f->control<QLabel>("findCountLabel")->text(),
                 QStringLiteral("Tile 84: 257 places in 2 rooms"));

        // Room 97's place comes last (rooms in order); a click shows it with its layer to edit.
        QListWidgetItem* last = results->item(256);
        QVERIFY(last->text().startsWith(QStringLiteral("Room 97   BG2   cell 10, quadrant 3")));
        QTest::mouseClick(results->viewport(), Qt::LeftButton, {}, results->visualItemRect(last).center());
        QCOMPARE(f->room(), kOtherRoom);
        QCOMPARE(f->shown().Options().editLayer, kLayerBG2);
        const PixelRect place = PixelsOf(PosOf(kOtherPlace));
        QCOMPARE(f->roomView()->selection(), QRect(place.left, place.top, place.width, place.height));
        QTest::mouseClick(results->viewport(), Qt::LeftButton, {},
                          results->visualItemRect(results->item(0)).center());
        QCOMPARE(f->room(), kRoom);
        QCOMPARE(f->shown().Options().editLayer, kLayerBG1);

        // This room only (room 20 on show), then BG2 only.
        f->control<QComboBox>("findScopeBox")->setCurrentIndex(1);
        QTest::mouseClick(f->control<QPushButton>("findButton"), Qt::LeftButton);
        QCOMPARE(results->count(), 256);
        f->control<QComboBox>("findScopeBox")->setCurrentIndex(0);
        f->control<QComboBox>("findLayerBox")->setCurrentIndex(2);
        QTest::mouseClick(f->control<QPushButton>("findButton"), Qt::LeftButton);
        QCOMPARE(results->count(), 1);
    }

    void replaceCountsThePlacesAndIsOneStep() {
        const WorkLayout room5 = document().LayoutOf(kRoom);
        const WorkLayout room97 = document().LayoutOf(kOtherRoom);
        const int steps = f->window->undoStack()->count();
        f->action("replaceTileAction")->trigger();
        auto* dialog = f->control<QDialog>("replaceTileDialog");
        QVERIFY(dialog->isVisible());
        QCOMPARE(f->control<QSpinBox>("replaceFromBox")->value(), kTile);
        f->control<QSpinBox>("replaceToBox")->setValue(kTile + 1);
        auto* count = f->control<QLabel>("replaceCountLabel");
        QCOMPARE(count->text(), QStringLiteral("257 places in 2 rooms"));
        f->control<QComboBox>("replaceLayerBox")->setCurrentIndex(2);
        QCOMPARE(count->text(), QStringLiteral("1 place in 1 room"));
        f->control<QComboBox>("replaceLayerBox")->setCurrentIndex(0);
        // Rooms typed: numbers and ranges; a text that names no rooms counts nothing and replaces nothing.
        auto* scope = f->control<QComboBox>("replaceScopeBox");
        auto* rooms = f->control<QLineEdit>("replaceRoomsBox");
        QVERIFY(!rooms->isEnabled());
        scope->setCurrentIndex(2);
        QVERIFY(rooms->isEnabled());
        rooms->setText(QString::number(kOtherRoom) + QStringLiteral(", 140-142"));
        QCOMPARE(count->text(), QStringLiteral("1 place in 1 room"));
        rooms->setText(QStringLiteral("7-3"));
        QVERIFY(count->text().startsWith(QStringLiteral("Type room numbers")));
        QVERIFY(!f->control<QPushButton>("replaceButton")->isEnabled());
        scope->setCurrentIndex(0);

        QTest::mouseClick(f->control<QPushButton>("replaceButton"), Qt::LeftButton);
        QCOMPARE(count->text(), QStringLiteral("0 places in 0 rooms"));
        QVERIFY(FindTile(document(), kTile, {}).empty());
        QCOMPARE(document().TileAt(kOtherRoom, kOtherPlace), kTile + 1);
        QCOMPARE(f->window->undoStack()->count(), steps + 1);
        QCOMPARE(f->window->undoStack()->undoText(), QStringLiteral("Replace Tile 84 by 85"));

        f->action("undoAction")->trigger();
        QCOMPARE(document().LayoutOf(kRoom), room5);
        QCOMPARE(document().LayoutOf(kOtherRoom), room97);
        QCOMPARE(f->roomView()->bitmap(), RoomViewOf(f->shown()));
        f->action("redoAction")->trigger();
        QCOMPARE(FindTile(document(), kTile, {}).size(), size_t(0));
        QCOMPARE(f->roomView()->bitmap(), RoomViewOf(f->shown()));
    }

    void thePickerMarksTilesNoRoomUses() {
        // Rooms use definitions 1-143 and 200-342: tiles 0-575 and 800-1310; page 2 shows 532-1063.
        QTest::mouseClick(f->control<QPushButton>("nextPageButton"), Qt::LeftButton);
        const QList<QRect> marked = f->tilePicker()->markedPlaces();
        QCOMPARE(marked.size(), 800 - 576);
        const PixelRect first = PickerPlaceOf(576);
        QCOMPARE(marked.front(), QRect(first.left, first.top, first.width, first.height));
        // A tile painted into a room is used: its mark goes at the end of the stroke; undone, it comes back.
        f->shown().SelectTile(600);
        f->window->PaintCell(40, 40);
        QCOMPARE(f->tilePicker()->markedPlaces().size(), 800 - 576 - 1);
        f->action("undoAction")->trigger();
        QCOMPARE(f->tilePicker()->markedPlaces().size(), 800 - 576);
    }
};

QTEST_MAIN(tst_MainWindowFind)
#include "tst_MainWindowFind.moc"
