// korvu-cli: the command-line face of the editor's model and drawing code.
#include "cli/Commands.h"

#include <QFile>
#include <QGuiApplication>
#include <QLibraryInfo>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <optional>
#include <sys/mman.h>
#include <vector>

// A sanitizer build looks for leaks when the process ends, so it must end the ordinary way.
#if defined(__SANITIZE_ADDRESS__)
#define KORVU_LEAK_CHECK_AT_EXIT 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KORVU_LEAK_CHECK_AT_EXIT 1
#endif
#endif
#ifndef KORVU_LEAK_CHECK_AT_EXIT
#define KORVU_LEAK_CHECK_AT_EXIT 0
#endif

namespace {

// Qt's own notes (a missing runtime folder, font fallbacks) are not korvu-cli's diagnostics: stderr
// carries only what the tool has to say. Critical and fatal messages still go through.
void QuietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "korvu-cli: %s\n", message.toLocal8Bit().constData());
}

// korvu-cli is a short process that touches a few MiB of fresh memory once each: the image's bytes, the
// tables decoded from them, the picture and its PNG. Where the system backs memory in 4 KiB pages, each
// of those pages costs a fault into the kernel the first time it is written, which on a virtual machine
// costs more than drawing the room. So the big blocks come from one heap instead of a mapping each, the
// heap is grown once to hold them and marked for transparent huge pages (2 MiB a fault), and freed memory
// stays for the next block. Only where memory comes from changes; nothing korvu-cli computes does.
void* heapBeforeBoundary = nullptr; // held until main returns

void PrepareHeap() {
    constexpr size_t kHeapSpan = size_t(24) << 20; // the image, its tables and a few pictures
    constexpr size_t kHugePage = size_t(2) << 20;
    constexpr int kBigBlocks = 256 << 20; // blocks below this come from the heap
    constexpr size_t kHeapHeader = 32;    // what the allocator keeps before a block, and more
    mallopt(M_MMAP_THRESHOLD, kBigBlocks);
    mallopt(M_TRIM_THRESHOLD, kBigBlocks);
    void* block = std::malloc(kHeapSpan);
    if (block == nullptr)
        return;
    const uintptr_t first = uintptr_t(block);
    const uintptr_t start = (first + kHugePage - 1) & ~(kHugePage - 1);
    const uintptr_t end = (first + kHeapSpan) & ~(kHugePage - 1);
    if (end > start)
        ::madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE); // a hint: failure is harmless
    // The part of `block` before the first huge-page boundary stays in use for the whole run, so the
    // blocks to come start on that boundary and lie in huge pages from their first byte; shrinking in
    // place hands the rest back to the heap's free space.
    if (start > first + kHeapHeader)
        heapBeforeBoundary = std::realloc(block, start - first - kHeapHeader);
    else
        std::free(block);
}

} // namespace

int main(int argc, char** argv) {
    PrepareHeap();
    // Drawing sprite names needs a QGuiApplication; Qt's offscreen platform needs no display and draws
    // the same everywhere, unless another platform is asked for.
    qInstallMessageHandler(QuietQtMessages);
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The offscreen platform's screen has 96 dots per inch, which the PNGs record (pHYs) and fonts are
    // sized by; with it, pictures without text need no platform at all. Another platform asked for is
    // started at once, as its screen decides both.
    const bool offscreen = qgetenv("QT_QPA_PLATFORM") == "offscreen";
    if (offscreen)
        QCoreApplication::setAttribute(Qt::AA_Use96Dpi);
    QCoreApplication::setApplicationName(QStringLiteral("korvu-cli"));
    // With the offscreen platform no plugin is loaded but the platform's own, which is looked for where
    // Qt's platform plugins lie: the PNGs are encoded by Qt's built-in encoder, and writing the first one
    // otherwise loaded every image-format plugin (GIF, JPEG, ICO...) to ask whether it writes PNG too, a
    // few milliseconds of a one-room render. Another platform keeps Qt's plugin folders (and its themes).
    if (offscreen) {
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM_PLUGIN_PATH"))
            qputenv("QT_QPA_PLATFORM_PLUGIN_PATH",
                    QFile::encodeName(QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                                      QStringLiteral("/platforms")));
        QCoreApplication::setLibraryPaths({});
    }
    // Qt would take arguments it knows (-platform, -reverse...) out of argv; give it only the program's
    // name and keep the user's arguments to ourselves.
    int qtArgc = 1;
    std::vector<char*> qtArgv = {argv[0], nullptr};
    // Made only when a picture will draw text (korvu::cli::StartGui): the platform plugin and the font
    // database it brings are most of the start-up of a process that draws one room, and nothing else
    // korvu-cli does needs them. It lives until the process ends.
    std::optional<QGuiApplication> application;
    korvu::cli::SetGuiStarter([&] {
        if (!application)
            application.emplace(qtArgc, qtArgv.data());
    });
    if (!offscreen)
        korvu::cli::StartGui();
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const int status = korvu::cli::RunCli(arguments);
    korvu::cli::SetGuiStarter({});
#if !KORVU_LEAK_CHECK_AT_EXIT
    // Everything korvu-cli writes is written (each file whole and flushed, the streams flushed here); what
    // is left is taking down the platform, the font database and the libraries, which the system does at
    // once when the process ends: a few per cent of a one-room render.
    std::fflush(nullptr);
    std::_Exit(status);
#endif
    std::free(heapBeforeBoundary);
    return status;
}
