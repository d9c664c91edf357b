/*
 * Gathers the free space declared outside the image from two sources, the JSON file beside it and
 * the repeatable command-line option, and joins them into one SpaceDeclarations. ReadDeclarations
 * runs the two readers in turn and stops at the first that fails. The reader that fails reports
 * the reason and sets `status`, which stays untouched on success.
 */
#include "cli/SpaceOptions.h"

#include "cli/CliExit.h"
#include "cli/Console.h"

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

std::optional<SpaceFile> ReadSpaceFileOf(const QString& rom, int& status) {
    std::string error;
    std::optional<SpaceFile> file = ReadSpaceFile(rom.toStdString(), error);
    if (!file) {
        Complain(QString::fromStdString(error));
        status = kExitFailure;
    }
    return file;
}

std::optional<std::vector<ByteSpan>> ReadFreeSpaceOptions(const CommandLine& line, int32_t imageSize,
                                                          int& status) {
    std::vector<ByteSpan> regions;
    for (const QString& value : line.Values(kFreeSpace)) {
        std::string error;
        std::optional<ByteSpan> span = ParseByteSpan(value.toStdString(), error);
        // END is exclusive, so a region may end exactly at `imageSize`. Clearing `span` sends this
        // case through the same report as a malformed value.
        if (span && span->end > imageSize) {
            error = "'" + value.toStdString() + "' reaches past the image's end (" +
                    std::to_string(imageSize) + " bytes)";
            span.reset();
        }
        if (!span) {
            status = line.UsageError(QStringLiteral("--free-space: ") + QString::fromStdString(error));
            return std::nullopt;
        }
        regions.push_back(*span);
    }
    return regions;
}

std::optional<SpaceDeclarations> ReadDeclarations(const CommandLine& line, const DocumentView& view,
                                                  int& status) {
    const std::optional<SpaceFile> file = ReadSpaceFileOf(line.Positional(), status);
    if (!file) {
        return std::nullopt;
    }
    // Without an image the size is 0, so any region with an end above 0 is refused.
    const std::optional<std::vector<ByteSpan>> regions =
        ReadFreeSpaceOptions(line, view.Image() ? view.Image()->Size() : 0, status);
    if (!regions) {
        return std::nullopt;
    }
    SpaceDeclarations declarations = file->Declarations();
    // Appended as they are after the file's regions; nothing here sorts, merges or drops
    // duplicates.
    declarations.declared.insert(declarations.declared.end(), regions->begin(), regions->end());
    return declarations;
}

} // namespace korvu::cli
