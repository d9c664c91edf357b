#include "cli/SpaceOptions.h"

#include "cli/CliExit.h"
#include "cli/Console.h"
#include "session/SpaceFile.h"

namespace korvu::cli {

namespace {

const QString kFreeSpace = QStringLiteral("free-space");

} // namespace

void AddFreeSpaceOption(CommandLine& line) {
    line.AddRepeatableOption(QCommandLineOption(
        kFreeSpace,
        QStringLiteral(
            "Count bytes START to END (END exclusive; ROM offsets after any copier header, decimal "
            "or 0x-hex) as free for this run, besides the regions ROM.korvu.json declares."),
        QStringLiteral("START-END")));
}

std::optional<SpaceDeclarations> ReadDeclarations(const CommandLine& line, const DocumentView& view,
                                                  int& status) {
    std::string error;
    const std::optional<SpaceFile> file = ReadSpaceFile(line.Positional().toStdString(), error);
    if (!file) {
        Complain(QString::fromStdString(error));
        status = kExitFailure;
        return std::nullopt;
    }
    SpaceDeclarations declarations = file->Declarations();
    const int32_t size = view.Image() ? view.Image()->Size() : 0;
    for (const QString& value : line.Values(kFreeSpace)) {
        std::optional<ByteSpan> span = ParseByteSpan(value.toStdString(), error);
        if (span && span->end > size) {
            error = "'" + value.toStdString() + "' reaches past the image's end (" + std::to_string(size) +
                    " bytes)";
            span.reset();
        }
        if (!span) {
            status = line.UsageError(QStringLiteral("--free-space: ") + QString::fromStdString(error));
            return std::nullopt;
        }
        declarations.declared.push_back(*span);
    }
    return declarations;
}

} // namespace korvu::cli
