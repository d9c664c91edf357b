/*
 * Runs a program to completion and hands its times to Google Benchmark. RunChild spawns and waits;
 * TimeChildRuns calls it in each iteration, reports the wall time as that iteration's time and
 * sums the processor time into a counter. The argument list must start with the program's name.
 */
#include "ChildProcess.h"

#include <chrono>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char** environ;

namespace korvu::bench {

ChildTimes RunChild(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        // The pointers borrow from `arguments`; the cast is needed because posix_spawnp takes
        // char* but leaves the strings unchanged.
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    ChildTimes times;
    // Started before the spawn, so the wall time includes creating the process.
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv.front(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        return times;
    }
    int status = 0;
    struct rusage usage {};
    if (::wait4(pid, &status, 0, &usage) != pid) {
        return times;
    }
    times.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const auto seconds = [](const timeval& value) {
        return double(value.tv_sec) + double(value.tv_usec) * 1e-6;
    };
    times.processor = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    // A child ended by a signal has no exit status and counts as failed.
    times.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return times;
}

void TimeChildRuns(benchmark::State& state, const std::vector<std::string>& arguments) {
    double processor = 0.0;
    for (auto _ : state) {
        const ChildTimes times = RunChild(arguments);
        if (!times.ok) {
            state.SkipWithError((arguments.front() + " failed").c_str());
            return;
        }
        state.SetIterationTime(times.wall);
        processor += times.processor;
    }
    // kAvgIterations divides the sum by the iterations: three runs totalling 0.6 s give 0.2.
    state.counters[kChildCpuCounter] = benchmark::Counter(processor, benchmark::Counter::kAvgIterations);
}

} // namespace korvu::bench
