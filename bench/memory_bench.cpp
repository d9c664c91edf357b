// Resident memory of the editor: an empty main window shown offscreen against the editor window with the
// demo image open and a room shown, each in a process of its own (this binary started again), so neither
// sees what the other or the benchmarks allocated. Each child reports VmRSS (resident now) and VmHWM (the
// most it was resident) from /proc/self/status in KiB.
#include "BenchFiles.h"
#include "RatioTable.h"
#include "Suites.h"
#include "ui/main.h"

#include <QApplication>
#include <QMainWindow>
#include <QProcess>
#include <QTest>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

namespace korvu::bench {

namespace {

constexpr const char* kEmptyWindow = "empty";
constexpr const char* kEditorWindow = "editor";
constexpr double kTargetMiB = 64.0; // what the editor may hold beyond an empty window
constexpr double kKiBPerMiB = 1024.0;

struct Resident {
    long rssKiB = -1; // VmRSS
    long hwmKiB = -1; // VmHWM
};

// "VmRSS:     12345 kB" and "VmHWM: ..." of this process.
Resident ReadOwnResident() {
    Resident resident;
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        long value = 0;
        if (key == "VmRSS:" && status >> value) {
            resident.rssKiB = value;
        } else if (key == "VmHWM:" && status >> value) {
            resident.hwmKiB = value;
        }
    }
    return resident;
}

// Shows the window, lets it paint, and waits for the events that follow to settle.
void ShowAndSettle(QWidget& window) {
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        std::fprintf(stderr, "the window was not exposed\n");
    }
    QTest::qWait(200);
}

// Starts this binary in memory mode `mode` and reads its answer.
Resident MeasureChild(const char* mode, const QStringList& extra) {
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                QStringList{QString::fromLatin1(kMemoryModeOption) + QString::fromLatin1(mode)} + extra);
    Resident resident;
    if (!child.waitForFinished(60000) || child.exitCode() != 0) {
        return resident;
    }
    const QList<QByteArray> fields = child.readAllStandardOutput().simplified().split(' ');
    if (fields.size() == 2) {
        resident.rssKiB = fields[0].toLong();
        resident.hwmKiB = fields[1].toLong();
    }
    return resident;
}

std::string MiB(long kib) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MiB", double(kib) / kKiBPerMiB);
    return text;
}

} // namespace

int RunMemoryMode(int argc, char** argv, const char* mode) {
    QApplication application(argc, argv);
    KeepSettingsApart();
    const std::string which = mode;
    if (which == kEmptyWindow) {
        QMainWindow window;
        ShowAndSettle(window);
        const Resident resident = ReadOwnResident();
        std::printf("%ld %ld\n", resident.rssKiB, resident.hwmKiB);
        return 0;
    }
    if (which == kEditorWindow && argc > 2) {
        Tfrm_main window;
        ShowAndSettle(window);
        if (!window.OpenFile(QString::fromLocal8Bit(argv[argc - 1]))) {
            return 1;
        }
        QTest::qWait(200);
        const Resident resident = ReadOwnResident();
        std::printf("%ld %ld\n", resident.rssKiB, resident.hwmKiB);
        return 0;
    }
    std::fprintf(stderr, "memory mode: %s or %s IMAGE\n", kEmptyWindow, kEditorWindow);
    return 2;
}

void MeasureMemory() {
    const Resident empty = MeasureChild(kEmptyWindow, {});
    const Resident editor = MeasureChild(kEditorWindow, {QString::fromStdString(DemoImagePath())});
    if (empty.rssKiB < 0 || editor.rssKiB < 0) {
        AddNote("memory: not measured (a child process failed)");
        return;
    }
    const long beyond = editor.rssKiB - empty.rssKiB;
    const long beyondPeak = editor.hwmKiB - empty.hwmKiB;
    char line[256];
    std::snprintf(line, sizeof line,
                  "\nmemory (resident): empty window %s, editor with the demo image %s (peak %s vs %s)\n"
                  "%-44s %9s %-20s%s",
                  MiB(empty.rssKiB).c_str(), MiB(editor.rssKiB).c_str(), MiB(editor.hwmKiB).c_str(),
                  MiB(empty.hwmKiB).c_str(), "editor beyond an empty window (peak)",
                  (MiB(beyond) + " (" + MiB(beyondPeak) + ")").c_str(), "< 64 MiB",
                  double(beyondPeak) / kKiBPerMiB < kTargetMiB ? "" : "  MISSED");
    AddNote(line);
}

} // namespace korvu::bench
