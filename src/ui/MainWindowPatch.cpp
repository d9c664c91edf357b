// File > Create Patch and File > Apply Patch: the window's side of rom/Patch, which korvu-cli's `patch`
// shares.
#include "rom/AtomicFile.h"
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
    // The patch goes from the file as opened here to the file as saved now: edits not saved yet would
    // be missing from it.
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
    const QString romPath = QFile::decodeName(shown.Image()->FileName().c_str());
    const QFileInfo rom(romPath);
    QString chosenFilter;
    QString path = prompter->getSaveFileNameWithFilter(this, QStringLiteral("Create Patch"),
                                                       rom.dir().filePath(rom.completeBaseName() + ".ips"),
                                                       kIpsFilter + ";;" + kBpsFilter, chosenFilter);
    if (path.isEmpty())
        return;
    const PatchFormat format = chosenFilter == kBpsFilter ? PatchFormat::Bps : PatchFormat::Ips;
    const QString extension = format == PatchFormat::Bps ? QStringLiteral(".bps") : QStringLiteral(".ips");
    if (QFileInfo(path).suffix().isEmpty())
        path += extension;
    std::string error;
    const std::unique_ptr<TsnesROM> saved = TsnesROM::Open(ToPath(romPath), error);
    if (!saved) {
        prompter->warning(this, kTitle, QStringLiteral("Could not read the saved file\n\n") + FromStd(error));
        return;
    }
    const PatchBuild built = CreatePatch(format, document.OpenedBytes(), saved->data);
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
    const auto behindHeader = [](std::span<const uint8_t> file) {
        return file.subspan(size_t(CopierHeaderSize(file)));
    };
    if (std::ranges::equal(behindHeader(document.OpenedBytes()), behindHeader(saved->data)))
        prompter->information(this, kTitle,
                              QStringLiteral("The saved file holds the image as it was opened: %1 changes "
                                             "nothing.")
                                  .arg(QDir::toNativeSeparators(path)));
    else
        statusBar()->showMessage(QStringLiteral("Patch written to %1").arg(QDir::toNativeSeparators(path)),
                                 kStatusMillis);
}

void MainWindow::applyPatch() {
    tool->finish();
    if (!shown.IsOpen())
        return;
    const QString path =
        prompter->getOpenFileNameFiltered(this, QStringLiteral("Apply Patch"), kPatchFilters);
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
