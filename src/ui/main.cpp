// The editor's entry: the main window and the message loop.
// One optional argument, a ROM image path, is opened as File > Open would open it.
#include "ui/MainWindow.h"
#include "ui/ProgramIcon.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    // Where QSettings keeps the recent files and the preferences.
    QApplication::setOrganizationName(QStringLiteral("KORVU"));
    QApplication::setApplicationName(QStringLiteral("KORVU"));
    QApplication::setApplicationVersion(QStringLiteral(KORVU_VERSION));
    QApplication::setWindowIcon(korvu::ProgramIcon());
    // Wayland and the task bars match the window to its desktop entry, and so to its icon, by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral(KORVU_APP_ID));

    QCommandLineParser arguments;
    arguments.setApplicationDescription(QStringLiteral("Editor for the dungeon rooms of a SNES ROM image."));
    arguments.addHelpOption();
    arguments.addVersionOption();
    arguments.addPositionalArgument(QStringLiteral("rom"), QStringLiteral("ROM image to open."),
                                    QStringLiteral("[rom]"));
    arguments.process(application);
    const QStringList paths = arguments.positionalArguments();
    if (paths.size() > 1)
        arguments.showHelp(2);

    korvu::MainWindow mainWindow;
    mainWindow.show();
    if (!paths.isEmpty()) {
        // Once the window is on screen, so that a failure message has it as its parent.
        QTimer::singleShot(0, &mainWindow,
                           [&mainWindow, path = paths.front()] { mainWindow.OpenFile(path); });
    }
    return QApplication::exec();
}
