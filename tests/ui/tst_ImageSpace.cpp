// File > Expand Image and View > Image Space: the window names the table under the pointer, and expanding
// grows the image to 4 MiB as one step of the history, its new half free space.
#include "render/ImageSpacePicture.h"
#include "rom/RomOffsets.h"
#include "ui/ImageSpaceWindow.h"
#include "ui/ViewMouse.h"
#include "ui/WindowFixture.h"

#include <QMenu>

using namespace korvu;
using namespace korvu::test;

// Drives the Image Space window and the Expand Image command through a main window. An image
// offset is turned into a pixel of the space picture, the pointer is moved there, and the window's
// status text is checked against what lies at that offset. Tests that use the pointer open the
// window from its menu action first. The expansion test keeps it open across expand and undo, so
// it also checks that the window follows the image.
class tst_ImageSpace : public QObject {
    Q_OBJECT

    std::unique_ptr<WindowFixture> f;

    MainWindow& w() { return *f->window; }
    // The pixel of the space picture that shows `offset`.
    static QPoint PixelOf(int32_t offset) {
        // Pixels run left to right, then down, each covering kSpaceBytesPerPixel bytes; the
        // division drops the remainder, so offsets within one such run share a pixel.
        const int32_t pixel = offset / kSpaceBytesPerPixel;
        return {pixel % kSpacePictureWidth, pixel / kSpacePictureWidth};
    }
    QString statusAt(int32_t offset) {
        // Needs the window to be open already: imageSpace() is null until the menu action has run,
        // and the pointer is used here unchecked.
        ImageSpaceWindow* window = w().imageSpace();
        ViewMouse mouse{window, window->spaceView()};
        mouse.reveal(PixelOf(offset));
        mouse.move(PixelOf(offset));
        return window->statusText();
    }

private slots:
    void init() {
        f = std::make_unique<WindowFixture>();
        QVERIFY(f->openAndShow(true));
    }
    void cleanup() { f.reset(); }

    void menuEntriesNeedAnImage() {
        WindowFixture unopened;
        for (const char* name : {"expandImageAction", "imageSpaceAction"})
            QVERIFY(!unopened.control<QAction>(name)->isEnabled());
        QVERIFY(f->control<QMenu>("fileMenu")->actions().contains(f->action("expandImageAction")));
        QVERIFY(f->control<QMenu>("viewMenu")->actions().contains(f->action("imageSpaceAction")));
        QCOMPARE(f->action("imageSpaceAction")->text(), QStringLiteral("Image Space"));
        QCOMPARE(f->action("expandImageAction")->text(), QStringLiteral("Expand Image..."));
    }

    void theWindowNamesTheTableUnderThePointer() {
        QVERIFY(w().imageSpace() == nullptr);
        f->action("imageSpaceAction")->trigger();
        ImageSpaceWindow* window = w().imageSpace();
        QVERIFY(window != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCOMPARE(window->windowTitle(), QStringLiteral("Image Space"));
        QCOMPARE(window->spaceView()->bitmap().size(),
                 QSize(kSpacePictureWidth, 0x200000 / kSpaceBytesPerPixel / kSpacePictureWidth));
        QVERIFY2(statusAt(offsets::kTiles32Table + 0x100).contains(QStringLiteral("32x32 definitions")),
                 qPrintable(window->statusText()));
        // The header's place comes from the loaded room, so the check holds wherever the fixture's
        // image puts it.
        const int32_t header = f->shown().Data().rooms[97].places.header;
        const QString status = statusAt(header);
        QVERIFY2(status.contains(QStringLiteral("room header")) && status.contains(QStringLiteral("97")),
                 qPrintable(status));
        // 256 bytes below the end of the 2 MiB image. Bytes outside the known tables are named as
        // such, yet the total below counts none of them as free.
        QVERIFY2(statusAt(0x1FFF00).contains(QStringLiteral("not a table the editor reads")),
                 qPrintable(window->statusText()));
        QVERIFY2(window->totalsText().startsWith(QStringLiteral("Free: 0 bytes")),
                 qPrintable(window->totalsText()));
    }

    void expandImageIsOneStepAndItsNewHalfIsFree() {
        f->action("imageSpaceAction")->trigger();
        f->action("expandImageAction")->trigger();
        QVERIFY2(f->prompter->messages.empty(), qPrintable(f->prompter->texts().join('\n')));
        QCOMPARE(f->shown().Image()->Size(), 0x400000);
        QCOMPARE(f->action("undoAction")->text(), QStringLiteral("Undo Expand Image"));
        QVERIFY(QFile::exists(f->path + QStringLiteral(".korvu.json")));
        // The window maps the expanded image: the new half free.
        QVERIFY2(w().imageSpace()->totalsText().startsWith(QStringLiteral("Free: 2097152 bytes")),
                 qPrintable(w().imageSpace()->totalsText()));
        // 0x300000 is the middle of the added half, 0x200000 to 0x3FFFFF, whose 2097152 bytes are
        // the free total above.
        QVERIFY2(statusAt(0x300000).contains(QStringLiteral("added by Expand Image")),
                 qPrintable(w().imageSpace()->statusText()));
        // Expanding again says why not, and changes nothing.
        f->action("expandImageAction")->trigger();
        QVERIFY(
            f->prompter->texts().join('\n').contains(QStringLiteral("only a 2 MiB image can be expanded")));
        QCOMPARE(f->shown().Image()->Size(), 0x400000);
        // One undo must bring back 2 MiB, which also shows that the refused second expansion put
        // no step of its own on the history.
        f->action("undoAction")->trigger();
        QCOMPARE(f->shown().Image()->Size(), 0x200000);
        QVERIFY2(w().imageSpace()->totalsText().startsWith(QStringLiteral("Free: 0 bytes")),
                 qPrintable(w().imageSpace()->totalsText()));
    }
};

QTEST_MAIN(tst_ImageSpace)
#include "tst_ImageSpace.moc"
