// korvu-cli expand: a 2 MiB image grown to 4 MiB, as File > Expand Image does.
#include "cli/CliExit.h"
#include "cli/CliSession.h"
#include "cli/Commands.h"
#include "cli/Console.h"
#include "cli/InPlace.h"
#include "gamedata/ImageExpand.h"
#include "session/SpaceFile.h"

namespace korvu::cli {

// The growth happens in memory: ExpandImage builds a new byte vector from the open image, that
// vector replaces the document's bytes as an edit, and the ordinary save writes the result. Up to
// WriteSpaceFile, every failure returns before the space record or the image is written.
int RunExpand(const QStringList& arguments) {
    CommandLine line(
        QStringLiteral("expand ROM [-o OUT | --backup] [--force]"),
        QStringLiteral(
            "Grows a 2 MiB LoROM image to 4 MiB: the new bytes are 0xFF, the internal header's ROM size byte "
            "says 4 MiB, a copier header stays, and every three-byte pointer the editor reads loses bank "
            "bit 6 first, so that the image reads exactly as before. The new 2 MiB are free space for object "
            "data and the pits-hurt list (sprite and header data must stay in their banks): ROM.korvu.json "
            "(OUT.korvu.json with -o) records it. Pointers the editor does not read are the game's own: "
            "expand only images whose code does not use the mirror banks 0x40-0x7F and 0xC0-0xFF."));
    line.AddPositional(QStringLiteral("ROM"), QStringLiteral("The ROM image."));
    line.AddOption(option::Output(QStringLiteral("OUT"),
                                  QStringLiteral("Write the expanded image here and leave ROM untouched (a "
                                                 "file: not -, its free space is recorded beside it).")));
    line.AddOption(option::Backup());
    line.AddOption(option::Force());
    int status = kExitOk;
    if (!line.Parse(arguments, status))
        return status;
    const std::optional<WriteTarget> target = ReadWriteTarget(line);
    if (!target)
        return kExitUsage;
    ImageDocument document;
    DocumentView view(document);
    const QString rom = line.Positional();
    if (!OpenForWriting(view, rom, *target))
        return kExitFailure;
    std::string error;
    std::vector<uint8_t> expanded = ExpandImage(*view.Image(), error);
    // An empty vector is how ExpandImage reports failure, with the reason in error.
    if (expanded.empty()) {
        Complain(rom + QStringLiteral(": ") + QString::fromStdString(error));
        return kExitFailure;
    }
    // Read from beside ROM even when -o names another file, so that what is already declared there
    // is carried into the record written beside OUT.
    std::optional<SpaceFile> space = ReadSpaceFile(rom.toStdString(), error);
    if (!space) {
        Complain(QString::fromStdString(error));
        return kExitFailure;
    }
    // The bytes are moved into the shared vector, which leaves expanded without its contents from
    // here on. A refusal means the document did not accept the grown image, and nothing is saved.
    const Applied applied =
        document.Apply(ImageBytesEdit{std::make_shared<const std::vector<uint8_t>>(std::move(expanded))});
    if (!applied.Ok()) {
        Complain(rom + QStringLiteral(": the expanded image would not open: ") +
                 QString::fromStdString(applied.refusal));
        return kExitFailure;
    }
    // The record of the new space first: written without the image, it names bytes the image lacks, and
    // the map passes over them.
    const QString written = target->otherFile.isEmpty() ? rom : target->otherFile;
    // Notes the size before the growth; the rest of the record stays as it was read.
    space->expandedFrom = kExpandableImageSize;
    if (!WriteSpaceFile(written.toStdString(), *space, error)) {
        Complain(QString::fromStdString(error));
        return kExitFailure;
    }
    // No room layout has been edited in this run, so packing is switched off and the save has only
    // the expanded bytes to write.
    const SaveOptions saving{.keepBackups = target->inPlace.backup, .packWorkLayout = false};
    return SaveAsCommanded(document, target->otherFile, saving);
}

} // namespace korvu::cli
