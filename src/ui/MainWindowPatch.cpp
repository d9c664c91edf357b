// File > Create Patch and File > Apply Patch: the window's side of rom/Patch, which korvu-cli's `patch`
// shares.
#include "rom/AtomicFile.h"
#include "rom/InPlaceWrite.h"
#include "rom/Patch.h"
#include "ui/DocumentSignals.h"
#include "ui/MainWindow.h"
#include "ui/PaintTool.h"
#include "ui/StatusTexts.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStatusBar>
#include <QUndoStack>

namespace korvu {

namespace {

const QString kTitle = QStringLiteral("KORVU");
const QString kIpsFilter = QStringLiteral("IPS patch (*.ips)");
const QString kBpsFilter = QStringLiteral("BPS patch (*.bps)");
// The original: an image as it came, or the backup of the first save.
const QString kOriginalFilters = QStringLiteral("ROM images and backups (*.sfc *.smc *.bak);;All files (*)");
const QString kPatchFilters = QStringLiteral("Patches (*.ips *.bps);;All files (*)");
constexpr int kStatusMillis = 5000; // how long a note stays in the status bar

QString FromStd(const std::string& text) {
    return QString::fromStdString(text);
}

std::string ToPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

} // namespace

void MainWindow::createPatch() {
    tool->finish();
    if (!shown.IsOpen())
        return;
    // The patch holds the file as saved: edits not saved yet would be missing from it.
    if (document.HasUnwrittenChanges()) {
        const std::vector<int32_t> rooms = document.RoomsWithEdits();
        const QString question =
            rooms.empty() ? QStringLiteral("The patch holds what is saved. Save the changes first?")
                          : QStringLiteral("The patch holds what is saved. Save changes to %1 first?")
                                .arg(RoomsText(rooms));
        switch (prompter->askSaveChanges(this, question)) {
        case Prompter::Answer::Save:
            if (!saveToFile())
                return;
            break;
        case Prompter::Answer::Discard: // the edits stay in the window, the patch goes without them
            break;
        case Prompter::Answer::Cancel:
            return;
        }
    }
    // The patch goes from the untouched original the user names (the game as it came, or NAME.bak, the
    // file before KORVU first wrote it: proposed when it is there) to the file as saved now.
    const QString romPath = QFile::decodeName(shown.Image()->FileName().c_str());
    const QFileInfo rom(romPath);
    const QString backup = romPath + QString::fromLatin1(kBackupSuffix);
    const QString originalPath = prompter->getOpenFileNameFiltered(
        this, QStringLiteral("Create Patch: the untouched original to compare %1 with").arg(rom.fileName()),
        QFileInfo::exists(backup) ? backup : rom.absolutePath(), kOriginalFilters);
    if (originalPath.isEmpty())
        return;
    const QString originalName = QFileInfo(originalPath).fileName();
    std::string error;
    const std::unique_ptr<TsnesROM> original = TsnesROM::Open(ToPath(originalPath), error);
    if (!original) {
        prompter->warning(
            this, kTitle,
            QStringLiteral("Could not read the original %1\n\n%2").arg(originalPath, FromStd(error)));
        return;
    }
    const std::unique_ptr<TsnesROM> saved = TsnesROM::Open(ToPath(romPath), error);
    if (!saved) {
        prompter->warning(this, kTitle, QStringLiteral("Could not read the saved file\n\n") + FromStd(error));
        return;
    }
    // The copier header stays out of a patch: two files that differ only there make no patch either.
    const auto behindHeader = [](std::span<const uint8_t> file) {
        return file.subspan(size_t(CopierHeaderSize(file)));
    };
    if (std::ranges::equal(behindHeader(original->data), behindHeader(saved->data))) {
        prompter->information(
            this, kTitle,
            QStringLiteral("%1 and %2 are the same: no patch written").arg(originalName, rom.fileName()));
        return;
    }
    QString chosenFilter;
    QString path = prompter->getSaveFileNameWithFilter(
        this, QStringLiteral("Create Patch from %1 to %2").arg(originalName, rom.fileName()),
        rom.dir().filePath(rom.completeBaseName() + ".ips"), kIpsFilter + ";;" + kBpsFilter, chosenFilter);
    if (path.isEmpty())
        return;
    const PatchFormat format = chosenFilter == kBpsFilter ? PatchFormat::Bps : PatchFormat::Ips;
    const QString extension = format == PatchFormat::Bps ? QStringLiteral(".bps") : QStringLiteral(".ips");
    if (QFileInfo(path).suffix().isEmpty())
        path += extension;
    const PatchBuild built = CreatePatch(format, original->data, saved->data);
    if (!built.error.empty()) {
        prompter->warning(
            this, kTitle,
            QStringLiteral("Could not create the patch\n\n%1: %2").arg(path, FromStd(built.error)));
        return;
    }
    if (!AtomicWriteFile(ToPath(path), built.patch, &error)) {
        prompter->warning(this, kTitle, QStringLiteral("Could not create the patch\n\n") + FromStd(error));
        return;
    }
    statusBar()->showMessage(QStringLiteral("Patch from %1 to %2 written to %3")
                                 .arg(originalName, rom.fileName(), QDir::toNativeSeparators(path)),
                             kStatusMillis);
}

void MainWindow::applyPatch() {
    tool->finish();
    if (!shown.IsOpen())
        return;
    const QString path =
        prompter->getOpenFileNameFiltered(this, QStringLiteral("Apply Patch"), {}, kPatchFilters);
    if (path.isEmpty())
        return;
    std::vector<uint8_t> patch;
    std::string error;
    PatchResult patched;
    if (!ReadPatchFile(ToPath(path), patch, error))
        patched.load.error = error;
    else
        patched = document.ApplyPatch(patch, ToPath(path));
    const LoadResult& result = patched.load;
    if (!result.ok) {
        // What korvu-cli says of the same patch; the image in memory is as it was.
        prompter->warning(this, kTitle,
                          QStringLiteral("Could not apply the patch\n\n") + FromStd(result.error));
        return;
    }
    // One step of the history: Undo gives the image before the patch back. The pending edits stay.
    if (patched.step)
        documentSignals->record(std::move(*patched.step));
    // What the load found wrong in the patched image, as Open shows it for a file.
    showLoadWarnings(QFile::decodeName(shown.Image()->FileName().c_str()), result.warnings);
    statusBar()->showMessage(
        QStringLiteral("%1 applied; save to write it to the file").arg(QFileInfo(path).fileName()),
        kStatusMillis);
}

} // namespace korvu
