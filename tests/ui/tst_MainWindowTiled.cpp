// File > Export Room as Tiled Map and File > Import Tiled Map in the main window: the room on show goes
// out as a map, a change made in the map's CSV comes back as one undo step, and a map that does not fit
// is refused with a message and changes nothing.
#include "ui/WindowFixture.h"

#include <QUndoStack>

using namespace korvu;
using namespace korvu::test;

class tst_MainWindowTiled : public QObject {
    Q_OBJECT

    std::unique_ptr<WindowFixture> f;

    QString exportRoom() {
        f->prompter->folders << f->dir.path();
        f->action("exportTiledAction")->trigger();
        return f->dir.filePath(QStringLiteral("room-%1.tmx").arg(f->room(), 3, 10, QLatin1Char('0')));
    }
    static void rewrite(const QString& path, const QByteArray& text) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }

private slots:
    void init() {
        f = std::make_unique<WindowFixture>();
        QVERIFY(f->openAndShow());
    }
    void cleanup() { f.reset(); }

    void aChangeMadeInTheMapComesBackAsOneStep() {
        const QString map = exportRoom();
        QVERIFY(QFile::exists(map));
        QVERIFY(QFile::exists(f->dir.filePath(QStringLiteral("room-097-tiles.png"))));
        QFile file(map);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QByteArray text = file.readAll();
        file.close();
        // Place (0, 0) of BG1 becomes tile 7 (id 8).
        const qsizetype first = text.indexOf('\n', text.indexOf("<data", text.indexOf("name=\"BG1\""))) + 1;
        text.replace(first, text.indexOf(',', first) - first, "8");
        rewrite(map, text);

        const WorkLayout before = f->shown().Room().layout;
        const int steps = f->window->undoStack()->count();
        f->prompter->openPaths << map;
        f->action("importTiledAction")->trigger();
        QCOMPARE(f->shown().TileAt({kLayerBG1, 0, 0}), 7);
        QCOMPARE(f->window->undoStack()->count(), steps + 1);
        QCOMPARE(f->roomView()->bitmap(), RoomViewOf(f->shown()));
        f->action("undoAction")->trigger();
        QVERIFY(f->shown().Room().layout == before);
    }

    void aMapThatDoesNotFitChangesNothing() {
        const QString map = exportRoom();
        QFile file(map);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QByteArray text = file.readAll();
        file.close();
        text.replace("name=\"BG1\"", "name=\"Walls\"");
        rewrite(map, text);
        const WorkLayout before = f->shown().Room().layout;
        f->prompter->openPaths << map;
        f->action("importTiledAction")->trigger();
        QVERIFY(f->shown().Room().layout == before);
        QCOMPARE(f->prompter->messages.size(), size_t(1));
        QVERIFY(f->prompter->messages[0].text.contains(QStringLiteral("nothing was changed")));
        QVERIFY(f->prompter->messages[0].text.contains(QStringLiteral("tile layer 'Walls'")));
    }
};

QTEST_MAIN(tst_MainWindowTiled)
#include "tst_MainWindowTiled.moc"
