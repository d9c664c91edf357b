// korvu-cli: the command-line face of the editor's model and drawing code.
#include "cli/Commands.h"

#include <QGuiApplication>

#include <cstdio>
#include <vector>

namespace {

// Qt's own notes (a missing runtime folder, font fallbacks) are not korvu-cli's diagnostics: stderr
// carries only what the tool has to say. Critical and fatal messages still go through.
void QuietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "korvu-cli: %s\n", message.toLocal8Bit().constData());
}

} // namespace

int main(int argc, char** argv) {
    // Drawing sprite names needs a QGuiApplication; Qt's offscreen platform needs no display and draws
    // the same everywhere, unless another platform is asked for.
    qInstallMessageHandler(QuietQtMessages);
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt would take arguments it knows (-platform, -reverse...) out of argv; give it only the program's
    // name and keep the user's arguments to ourselves.
    int qtArgc = 1;
    std::vector<char*> qtArgv = {argv[0], nullptr};
    QGuiApplication application(qtArgc, qtArgv.data());
    QCoreApplication::setApplicationName(QStringLiteral("korvu-cli"));
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return korvu::cli::RunCli(arguments);
}
