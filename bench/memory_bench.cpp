// Resident memory of the editor: an empty main window shown offscreen against the editor window with the
// demo image open and a room shown, each in a process of its own (this binary started again), so neither
// sees what the other or the benchmarks allocated. Each child reports VmRSS (resident now) and VmHWM (the
// most it was resident) from /proc/self/status in KiB. And the peak of `korvu-cli info` on a 2 MiB image
// of zeros (which opens, with warnings, into rooms with the longest object lists) against the peak of
// `korvu-cli --version`, the tool doing nothing.
#include "BenchFiles.h"
#include "RatioTable.h"
#include "Suites.h"
#include "ui/MainWindow.h"

#include <QApplication>
#include <QMainWindow>
#include <QProcess>
#include <QTest>

#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace korvu::bench {

namespace {

constexpr const char* kEmptyWindow = "empty";
constexpr const char* kEditorWindow = "editor";
constexpr double kTargetMiB = 64.0; // what the editor may hold beyond an empty window
constexpr double kKiBPerMiB = 1024.0;
constexpr double kInfoTargetMiB = 64.0;      // the most `korvu-cli info` may hold at its peak, for any image
constexpr size_t kZeroImageBytes = 2 << 20;  // a 2 MiB image of zeros
constexpr double kMapTargetMiB = 100.0;      // the most `korvu-cli map --scale 2` may hold, for any image
constexpr size_t kNoiseImageBytes = 8 << 20; // the largest image: 8 MiB of noise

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

// The peak resident memory (KiB) of korvu-cli run with `arguments`, its stdout thrown away; -1 on failure.
long PeakOfCli(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    std::string program = KORVU_CLI_PATH;
    argv.push_back(program.data());
    std::vector<std::string> copies = arguments;
    for (std::string& argument : copies)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO); // the zero image's load warnings
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    if (::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return usage.ru_maxrss; // KiB on Linux
}

void MeasureInfoMemory() {
    const std::string zeros = ScratchFolder() + "/zeros.sfc";
    {
        std::ofstream out(zeros, std::ios::binary);
        const std::vector<char> bytes(kZeroImageBytes, 0);
        out.write(bytes.data(), std::streamsize(bytes.size()));
    }
    const long empty = PeakOfCli({"--version"});
    const long info = PeakOfCli({"info", zeros});
    if (empty < 0 || info < 0) {
        AddNote("memory of korvu-cli info: not measured (korvu-cli failed)");
        return;
    }
    char line[256];
    std::snprintf(line, sizeof line, "%-44s %9s %-20s%s\n%-44s %9s", "korvu-cli info, 2 MiB of zeros (peak)",
                  MiB(info).c_str(), "< 64 MiB", double(info) / kKiBPerMiB < kInfoTargetMiB ? "" : "  MISSED",
                  "korvu-cli --version (peak)", MiB(empty).c_str());
    AddNote(line);
}

// The peaks of `korvu-cli map --scale 2` (the largest map) and `export` on the demo image and on 8 MiB of
// noise (which opens, with warnings, as the largest image with tables everywhere).
void MeasureMapMemory() {
    const std::string noise = ScratchFolder() + "/noise.sfc";
    {
        std::vector<char> bytes(kNoiseImageBytes);
        uint32_t state = 2026;
        for (char& byte : bytes) {
            state = state * 1664525u + 1013904223u;
            byte = char(state >> 24);
        }
        std::ofstream out(noise, std::ios::binary);
        out.write(bytes.data(), std::streamsize(bytes.size()));
    }
    const std::string map = ScratchFolder() + "/map.png";
    const std::string folder = ScratchFolder() + "/export";
    const struct {
        const char* what;
        std::vector<std::string> arguments;
    } runs[] = {
        {"korvu-cli map --scale 2, demo (peak)", {"map", DemoImagePath(), "-o", map, "--scale", "2"}},
        {"korvu-cli map --scale 2, 8 MiB noise (peak)", {"map", noise, "-o", map, "--scale", "2"}},
        {"korvu-cli export, 8 MiB noise (peak)", {"export", noise, "-o", folder}},
    };
    for (const auto& run : runs) {
        const long peak = PeakOfCli(run.arguments);
        char line[256];
        if (peak < 0)
            std::snprintf(line, sizeof line, "%-44s not measured (korvu-cli failed)", run.what);
        else
            std::snprintf(line, sizeof line, "%-44s %9s %-20s%s", run.what, MiB(peak).c_str(), "< 100 MiB",
                          double(peak) / kKiBPerMiB < kMapTargetMiB ? "" : "  MISSED");
        AddNote(line);
    }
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
        MainWindow window;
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
    MeasureInfoMemory();
    MeasureMapMemory();
}

} // namespace korvu::bench
