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

#include <atomic>
#include <chrono>
#include <future>

namespace korvu {

namespace {

const QString kTitle = QStringLiteral("KORVU");
const QString kIpsFilter = QStringLiteral("IPS patch (*.ips)");
const QString kBpsFilter = QStringLiteral("BPS patch (*.bps)");
// The original: an image as it came, or the backup of the first save.
const QString kOriginalFilters = QStringLiteral("ROM images and backups (*.sfc *.smc *.bak);;All files (*)");
const QString kPatchFilters = QStringLiteral("Patches (*.ips *.bps);;All files (*)");
constexpr int kStatusMillis = 5000;       // how long a note stays in the status bar
constexpr int kPatchProgressSteps = 1000; // the progress of Apply Patch: thousandths of the patch read
constexpr std::chrono::milliseconds kPatchProgressPoll{30}; // how often it is shown, and Cancel looked at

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
    // A patch can be 64 MiB of records: it is read and applied on a worker thread, to a copy of the image,
    // while a progress dialog shows how far into the patch it got. Cancel leaves the image as it is; the
    // result becomes the document's image here, on the window's thread, as one step of the history.
    const std::string patchPath = ToPath(path);
    const std::string romName = shown.Image()->FileName();
    const std::vector<uint8_t> romFile = shown.Image()->data;
    PatchWatch watch;
    std::atomic<size_t> patchSize{0};
    std::future<PatchApplied> work = std::async(std::launch::async, [&] {
        std::vector<uint8_t> patch;
        std::string error;
        if (!ReadPatchFile(patchPath, patch, error)) {
            PatchApplied unread;
            unread.error = error;
            return unread;
        }
        patchSize = patch.size();
        return ImageDocument::PatchImage(romFile, romName, patch, patchPath, &watch);
    });
    bool cancelled = false;
    {
        const std::unique_ptr<Progress> progress =
            prompter->startProgress(this, QStringLiteral("Applying %1...").arg(QFileInfo(path).fileName()));
        do {
            const size_t size = patchSize.load();
            const int done =
                size == 0 ? 0 : int(uint64_t(watch.patchRead.load()) * kPatchProgressSteps / size);
            if (!progress->report(done, kPatchProgressSteps)) {
                cancelled = true;
                watch.cancel = true; // the worker stops at its next look
                break;
            }
        } while (work.wait_for(kPatchProgressPoll) != std::future_status::ready);
    }
    PatchApplied applied = work.get();
    if (cancelled || applied.cancelled) {
        statusBar()->showMessage(QStringLiteral("Apply Patch cancelled: the image is as it was"),
                                 kStatusMillis);
        return;
    }
    PatchResult patched = document.ApplyPatched(std::move(applied), patchPath);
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
