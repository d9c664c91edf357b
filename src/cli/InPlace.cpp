/*
 * Decides where a command's resulting image goes, and opens and saves accordingly: into another
 * file, or back into the ROM it was read from. The options become a WriteTarget whose empty
 * otherFile means ROM itself, and the same emptiness test picks the way of opening and the way of
 * saving. An in-place open has two refusals that --force lifts, one before the lock is taken and
 * one after the load. SaveAsCommanded comes last and turns the outcome of the save into the
 * process's exit status.
 */
#include "cli/InPlace.h"

#include "cli/CliExit.h"
#include "cli/CliSession.h"
#include "cli/Console.h"

#include <QFile>

#include <sys/stat.h>

namespace korvu::cli {

namespace option {
QCommandLineOption Backup() {
    return {
        QStringLiteral("backup"),
        QStringLiteral("Before writing into ROM, keep ROM.bak (the file before KORVU first wrote it; made "
                       "once, never overwritten) and ROM.prev.bak (the file as this run read it).")};
}
QCommandLineOption Force() {
    return {
        QStringLiteral("force"),
        QStringLiteral("Write into ROM even when it loaded with warnings (parts of it could not be read), "
                       "when the patched image would (patch apply), or when ROM is read-only (its owner may "
                       "not write it).")};
}
} // namespace option

std::optional<WriteTarget> ReadWriteTarget(CommandLine& line) {
    const QString output = QStringLiteral("output");
    WriteTarget target;
    const bool toOtherFile = line.IsSet(output);
    // The order of the two checks matters: with `--backup -o -` the first one reports and the
    // second is not run, so the user sees one usage error, not two.
    if (!ReadInPlaceOptions(line, toOtherFile, target.inPlace) ||
        !RefuseStdoutOutput(line, QStringLiteral("an image file")))
        return std::nullopt;
    // Left alone without -o, so that otherFile stays empty and the later steps take ROM as the
    // target.
    if (toOtherFile)
        target.otherFile = line.Value(output);
    return target;
}

bool OpenForWriting(DocumentView& view, const QString& rom, const WriteTarget& target) {
    return target.otherFile.isEmpty() ? OpenInPlace(view, rom, target.inPlace) : OpenImage(view, rom);
}

int SaveAsCommanded(ImageDocument& document, const QString& otherFile, const SaveOptions& saving) {
    const SaveResult saved =
        otherFile.isEmpty() ? document.Save(saving) : document.SaveCopy(otherFile.toStdString(), saving);
    // Runs before the check for a failed write, so the cells without space are listed even when
    // nothing was written. Only the number of entries counts here, one line for each.
    for (size_t i = 0; i < saved.outOfSpace.size(); ++i)
        WriteErr(QStringLiteral("Out of space for 32x32 tiles!\n"));
    // A failed write outranks cells out of space: with both, the status is kExitFailure.
    if (!saved.written) {
        Complain(QString::fromStdString(saved.error));
        return kExitFailure;
    }
    // The image is already in place at this point, yet the status is a failure, so that a calling
    // script notices the missing record.
    if (!saved.spaceFileError.empty()) {
        Complain(QStringLiteral("the image was written, but not the record of the space it left free: ") +
                 QString::fromStdString(saved.spaceFileError));
        return kExitFailure;
    }
    return saved.outOfSpace.empty() ? kExitOk : kExitOutOfSpace;
}

bool ReadInPlaceOptions(CommandLine& line, bool toOtherFile, InPlaceOptions& options) {
    options.backup = line.IsSet(QStringLiteral("backup"));
    options.force = line.IsSet(QStringLiteral("force"));
    if (options.backup && toOtherFile) {
        line.UsageError(
            QStringLiteral("--backup keeps backups of ROM when it is written into; with -o ROM is "
                           "left untouched"));
        return false;
    }
    return true;
}

QString LoadedWithWarnings(const QString& path, size_t count) {
    return QStringLiteral("%1 loaded with %2 warning%3: parts of it could not be read. Not written into it "
                          "without --force (-o writes the result to another file).")
        .arg(path)
        .arg(count)
        .arg(count == 1 ? QString() : QStringLiteral("s"));
}

QString ReadOnlyFile(const QString& path, unsigned mode) {
    // The mode is printed in octal, padded with zeros to four digits: 292 becomes 0444.
    return QStringLiteral("%1 is read-only (mode %2: its owner may not write it). Not written into it "
                          "without --force (-o writes the result to another file).")
        .arg(path, QStringLiteral("%1").arg(mode, 4, 8, QLatin1Char('0')));
}

bool OpenInPlace(DocumentView& view, const QString& path, const InPlaceOptions& options) {
    // As editors do, a file whose owner has taken away their own write bit is kept from writes unless
    // asked for; root could write it anyway, and would without this. Checked before the lock is taken
    // or the file read.
    struct stat info {};
    // A path that stat cannot read is not refused here but goes on to OpenImage. The S_ISREG test
    // limits this refusal to regular files.
    if (!options.force && ::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISREG(info.st_mode) &&
        (info.st_mode & S_IWUSR) == 0) {
        // The mask drops the file type bits from st_mode: 0100444 is passed on as 0444.
        Complain(ReadOnlyFile(path, info.st_mode & 07777));
        return false;
    }
    if (!OpenImage(view, path, OpenMode::Locked))
        return false;
    // The warnings are known only once the image is loaded, so this refusal comes with the
    // document already filled; callers must stop on false and not save it.
    if (view.Document().LoadWarningCount() > 0 && !options.force) {
        Complain(LoadedWithWarnings(path, view.Document().LoadWarningCount()));
        return false;
    }
    return true;
}

} // namespace korvu::cli
