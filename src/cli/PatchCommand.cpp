/*
 * Makes patches from two images and applies patches to one, with RunPatch choosing the action by
 * the first argument. Creating settles the usage and the format, opens both images, builds the
 * patch in memory and then writes it. Applying opens ROM, under its lock when it is also the
 * target, patches the document in memory, checks how the result loads and only then writes. In
 * both, bytes for standard output go through WriteToStdout, while files are written by
 * AtomicWriteFile or SaveAsCommanded.
 */
#include "cli/CliExit.h"
#include "cli/CliSession.h"
#include "cli/Commands.h"
#include "cli/Console.h"
#include "cli/InPlace.h"
#include "rom/AtomicFile.h"
#include "rom/Patch.h"
#include "rom/SNESROM.h"

namespace korvu::cli {

namespace {

const QString kOutput = QStringLiteral("output");
const QString kFormat = QStringLiteral("format");

// Both usage lines are shared by the actions and by PatchHelp, so a change here shows in all the
// help texts.
const QString kCreateUsage = QStringLiteral("patch create ORIGINAL MODIFIED -o PATCH [--format ips|bps]");
const QString kApplyUsage = QStringLiteral("patch apply ROM PATCH [-o OUT | --backup] [--force]");
const QString kHeaderRule = QStringLiteral(
    "A patch describes the game data without the 512-byte copier header: the images are compared behind "
    "their headers, and a patch is applied behind ROM's header, which the result keeps (or goes without).");

QString FromStd(const std::string& text) {
    return QString::fromStdString(text);
}

// The length is given explicitly, so zero bytes inside the data do not end it. The result is a
// copy and does not depend on the span's memory.
QByteArray AsBytes(std::span<const uint8_t> bytes) {
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

// The bytes on standard output (-o -). False after reporting why not.
bool WriteToStdout(std::span<const uint8_t> bytes) {
    QString reason;
    if (WriteOutBytes(AsBytes(bytes), reason))
        return true;
    Complain(QStringLiteral("standard output: ") + reason);
    return false;
}

// The format --format names, else the one PATCH's extension names. Nullopt after a usage error.
std::optional<PatchFormat> ChosenFormat(CommandLine& line, const QString& patchPath) {
    if (line.IsSet(kFormat)) {
        // Lower-cased for the comparison only, so `--format BPS` works; the error message quotes
        // the value as it was typed.
        const QString name = line.Value(kFormat).toLower();
        if (name == QStringLiteral("ips"))
            return PatchFormat::Ips;
        if (name == QStringLiteral("bps"))
            return PatchFormat::Bps;
        line.UsageError(QStringLiteral("--format takes ips or bps, not '%1'").arg(line.Value(kFormat)));
        return std::nullopt;
    }
    // Has to precede the look at the extension: `-` has none, and the advice to name the file .ips
    // or .bps would not help there.
    if (OutputIsStdout(line)) {
        line.UsageError(QStringLiteral("-o - (standard output) has no extension to tell the format by: give "
                                       "--format ips|bps"));
        return std::nullopt;
    }
    const std::optional<PatchFormat> format = PatchFormatOfName(patchPath.toStdString());
    if (!format)
        line.UsageError(QStringLiteral("cannot tell the format from '%1': name it .ips or .bps, or give "
                                       "--format ips|bps")
                            .arg(patchPath));
    return format;
}

// The refusal of an in-place apply whose result loads with warnings: the count and the first.
QString PatchedWithWarnings(const QString& romPath, const QString& patchPath,
                            const std::vector<std::string>& warnings) {
    // Needs at least one warning, as front() on an empty vector is undefined; RunApply checks that
    // before calling. The values go in through a single arg call, so a `%1` inside a path or a
    // warning stays plain text.
    return QStringLiteral("%1 patched with %2 would load with %3 warning%4 (the first: %5). Not written "
                          "into it without --force (-o writes the result to another file).")
        .arg(romPath, patchPath, QString::number(warnings.size()),
             warnings.size() == 1 ? QString() : QStringLiteral("s"), FromStd(warnings.front()));
}

// The options and the format are settled before either image is opened, so a mistake on the
// command line gives kExitUsage without reading a file.
int RunCreate(const QStringList& arguments) {
    CommandLine line(kCreateUsage,
                     QStringLiteral("Writes the changes from ORIGINAL to MODIFIED as an IPS or a BPS patch "
                                    "(the format from PATCH's extension when --format is not given). ") +
                         kHeaderRule);
    line.AddPositional(QStringLiteral("ORIGINAL"), QStringLiteral("The image the patch starts from."));
    line.AddPositional(QStringLiteral("MODIFIED"), QStringLiteral("The image the patch makes of it."));
    line.AddOption(option::Output(QStringLiteral("PATCH"),
                                  QStringLiteral("The patch file to write; - writes the patch to standard "
                                                 "output (--format then says which).")));
    line.AddOption(QCommandLineOption(kFormat, QStringLiteral("ips or bps."), QStringLiteral("FORMAT")));
    int status = kExitOk;
    if (!line.Parse(arguments, status))
        return status;
    if (!line.Require(kOutput))
        return kExitUsage;
    const QString patchPath = line.Value(kOutput);
    const std::optional<PatchFormat> format = ChosenFormat(line, patchPath);
    if (!format)
        return kExitUsage;
    // Index 0 is ORIGINAL and index 1 MODIFIED, as on the command line. The order sets the patch's
    // direction: swapping them would make a patch that undoes the changes.
    std::unique_ptr<TsnesROM> images[2];
    for (int i = 0; i < 2; ++i) {
        std::string error;
        images[i] = TsnesROM::Open(line.Positional(i).toStdString(), error);
        if (!images[i]) {
            Complain(FromStd(error));
            return kExitFailure;
        }
    }
    const PatchBuild built = CreatePatch(*format, images[0]->data, images[1]->data);
    if (!built.error.empty()) {
        Complain(patchPath + QStringLiteral(": ") + FromStd(built.error));
        return kExitFailure;
    }
    // Skips each image's own header. With headerOffset 512 in one image and 0 in the other, byte
    // 512 of the first is compared with byte 0 of the second, so a header alone makes no
    // difference. subspan needs an offset no larger than the data.
    const auto behindHeader = [](const TsnesROM& image) {
        return std::span<const uint8_t>(image.data).subspan(size_t(image.headerOffset));
    };
    const bool toStdout = OutputIsStdout(line);
    // Just a notice: the patch is still written, and the status stays kExitOk if that succeeds.
    if (std::ranges::equal(behindHeader(*images[0]), behindHeader(*images[1])))
        Complain(QStringLiteral("%1 and %2 hold the same image: %3 changes nothing")
                     .arg(line.Positional(0), line.Positional(1),
                          toStdout ? QStringLiteral("the patch") : patchPath));
    if (toStdout)
        return WriteToStdout(built.patch) ? kExitOk : kExitFailure;
    std::string error;
    if (!AtomicWriteFile(patchPath.toStdString(), built.patch, &error)) {
        Complain(FromStd(error));
        return kExitFailure;
    }
    return kExitOk;
}

int RunApply(const QStringList& arguments) {
    CommandLine line(
        kApplyUsage,
        QStringLiteral("Applies an IPS or BPS patch (told apart by its first bytes) to ROM and "
                       "writes the result back to ROM, crash-safely, or to OUT. A BPS patch must "
                       "have been made for this very image. Nothing is written when the patch "
                       "cannot be applied or the result would not open. ") +
            kHeaderRule);
    line.AddPositional(QStringLiteral("ROM"), QStringLiteral("The image to patch."));
    line.AddPositional(QStringLiteral("PATCH"), QStringLiteral("The .ips or .bps patch."));
    line.AddOption(option::Output(QStringLiteral("OUT"),
                                  QStringLiteral("Write the patched image here and leave ROM untouched; - "
                                                 "writes it to standard output.")));
    line.AddOption(option::Backup());
    line.AddOption(option::Force());
    int status = kExitOk;
    if (!line.Parse(arguments, status))
        return status;
    const QString romPath = line.Positional(0);
    const QString patchPath = line.Positional(1);
    // True for `-o -` as well, so a run that writes to standard output opens ROM plainly, without
    // its lock.
    const bool toOtherFile = line.IsSet(kOutput);
    InPlaceOptions inPlace;
    // Comes before the open, so `--backup` together with -o ends as a usage error before ROM is
    // locked or read.
    if (!ReadInPlaceOptions(line, toOtherFile, inPlace))
        return kExitUsage;
    ImageDocument document;
    DocumentView view(document);
    // Written back into ROM, the run holds ROM's lock from this read to the write, as `edit` does.
    if (toOtherFile ? !OpenImage(view, romPath) : !OpenInPlace(view, romPath, inPlace))
        return kExitFailure;
    std::vector<uint8_t> patch;
    std::string error;
    // ROM is already open here, but the document is still unpatched, so a patch file that cannot
    // be read leaves nothing to undo.
    if (!ReadPatchFile(patchPath.toStdString(), patch, error)) {
        Complain(FromStd(error));
        return kExitFailure;
    }
    const bool toStdout = OutputIsStdout(line);
    // The name used in messages; only with -o FILE is it also the path handed to the save.
    const QString outPath = toStdout      ? QStringLiteral("standard output")
                            : toOtherFile ? line.Value(kOutput)
                                          : romPath;
    // The patched image is loaded as Open loads a file before a byte of it is written. Written back into
    // ROM, a result that loads with warnings needs --force, as the image itself would for `edit`: the
    // next in-place run would refuse it.
    const LoadResult loaded = document.ApplyPatch(patch, patchPath.toStdString()).load;
    // A load that failed skips this refusal and is left to ReportLoad. With -o the warnings do not
    // stop the run here, since ROM is not the file being written.
    if (loaded.ok && !toOtherFile && !loaded.warnings.empty() && !inPlace.force) {
        Complain(PatchedWithWarnings(romPath, patchPath, loaded.warnings));
        return kExitFailure;
    }
    // The last gate before either way of writing: when ReportLoad returns false, ROM and OUT are
    // both untouched.
    if (!ReportLoad(loaded, outPath))
        return kExitFailure;
    // The image's bytes as patched: no packing of the work layout, which could renumber definitions.
    if (toStdout)
        return WriteToStdout(document.Image()->data) ? kExitOk : kExitFailure;
    // In place, an empty name is passed instead of outPath. outPath holds romPath then, and a name
    // that is not empty would send the save through SaveCopy, as if to another file.
    return SaveAsCommanded(document, toOtherFile ? outPath : QString(),
                           {.keepBackups = toOtherFile ? false : inPlace.backup, .packWorkLayout = false});
}

// Both actions' usage and every option either takes, in the layout of a command's help, so that the
// manual page and the shell completion made from `patch --help` know them all.
QString PatchHelp() {
    // This CommandLine is never parsed; it exists for its HelpText. Its options are listed by
    // hand, so one added to RunCreate or RunApply has to be added here too.
    CommandLine both(kCreateUsage + QStringLiteral("\n       korvu-cli ") + kApplyUsage,
                     kHeaderRule +
                         QStringLiteral(" 'korvu-cli patch create --help' and 'korvu-cli patch apply "
                                        "--help' show each action's options."));
    both.AddOption(option::Output(QStringLiteral("PATCH|OUT"),
                                  QStringLiteral("create: the patch file to write; apply: write the patched "
                                                 "image here and leave ROM untouched. - writes either to "
                                                 "standard output (create: with --format).")));
    both.AddOption(
        QCommandLineOption(kFormat, QStringLiteral("create: ips or bps."), QStringLiteral("FORMAT")));
    both.AddOption(option::Backup());
    both.AddOption(option::Force());
    return both.HelpText();
}

} // namespace

int RunPatch(const QStringList& arguments) {
    // value(0) gives an empty string for an empty list, so a bare `patch` reaches the "missing
    // create or apply" message instead of indexing past the end.
    const QString action = arguments.value(0);
    // mid(1) drops the action's name, so that positional 0 is ORIGINAL for create and ROM for
    // apply.
    if (action == QStringLiteral("create"))
        return RunCreate(arguments.mid(1));
    if (action == QStringLiteral("apply"))
        return RunApply(arguments.mid(1));
    if (action == QStringLiteral("-h") || action == QStringLiteral("--help")) {
        // Help that was asked for goes to standard output with kExitOk; after a wrong action the
        // same text goes to stderr with kExitUsage.
        WriteOut(PatchHelp());
        return kExitOk;
    }
    Complain(action.isEmpty() ? QStringLiteral("patch: missing create or apply")
                              : QStringLiteral("patch: unknown action '%1' (create or apply)").arg(action));
    WriteErr(PatchHelp());
    return kExitUsage;
}

} // namespace korvu::cli
