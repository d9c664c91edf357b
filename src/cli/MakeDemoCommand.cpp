/*
 * Builds the whole demo image in memory first and only then sends it to standard output or to a
 * file, so a failed build leaves an existing OUT as it was.
 */
#include "cli/CliExit.h"
#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/Console.h"
#include "demo/DemoRom.h"

#include <QSaveFile>

namespace korvu::cli {

int RunMakeDemo(const QStringList& arguments) {
    CommandLine line(
        QStringLiteral("make-demo OUT [--copier-header]"),
        QStringLiteral("Writes the built-in demo image (2 MiB, the same bytes on every run) to OUT."));
    line.AddPositional(QStringLiteral("OUT"),
                       QStringLiteral("The image file to write; - writes the image to standard output."));
    const QString copierHeader = QStringLiteral("copier-header");
    line.AddOption(
        QCommandLineOption(copierHeader, QStringLiteral("Put a 512-byte copier header in front.")));
    int status = kExitOk;
    if (!line.Parse(arguments, status))
        return status;
    std::string error;
    // An empty vector is the sign of failure; the reason is then in `error`.
    const std::vector<uint8_t> image = MakeDemoImage(line.IsSet(copierHeader), &error);
    if (image.empty()) {
        Complain(QStringLiteral("the demo image cannot be written: ") + QString::fromStdString(error));
        return kExitFailure;
    }
    // Tested before the QSaveFile is made, since `-` would otherwise become a file of that name.
    if (line.Positional() == QStringLiteral("-")) {
        QString reason;
        if (WriteOutBytes(QByteArray(reinterpret_cast<const char*>(image.data()), qsizetype(image.size())),
                          reason))
            return kExitOk;
        Complain(QStringLiteral("standard output: ") + reason);
        return kExitFailure;
    }
    QSaveFile file(line.Positional());
    const qint64 size = qint64(image.size());
    // QSaveFile writes to a temporary file and replaces OUT only in commit(). A failed open or a
    // short write ends the chain before that, and the old OUT stays.
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(reinterpret_cast<const char*>(image.data()), size) != size || !file.commit()) {
        Complain(line.Positional() + QStringLiteral(": ") + file.errorString());
        return kExitFailure;
    }
    return kExitOk;
}

} // namespace korvu::cli
