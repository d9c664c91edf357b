/*
 * Gathers the figures of a benchmark run and prints how they compare with their baselines.
 * AddRatio and AddNote append to lists shared by the whole program, ReportRuns files the times
 * under each benchmark's name as results come in, and Finalize looks up both names of each row.
 * Rows and notes must be added before Finalize and are printed in the order added.
 */
#include "RatioTable.h"

#include <cstdio>
#include <utility>

namespace korvu::bench {

namespace {

std::vector<RatioRow>& Rows() {
    static std::vector<RatioRow> rows;
    return rows;
}

std::vector<std::string>& Notes() {
    static std::vector<std::string> notes;
    return notes;
}

std::string Limit(const RatioRow& row) {
    char text[48];
    if (row.target <= 0.0) {
        return "-";
    }
    // A goal is shown when it is stricter than the target: target 10 and goal 4 give "<= 10 (goal
    // 4)".
    if (row.goal > 0.0 && row.goal < row.target) {
        std::snprintf(text, sizeof text, "<= %.3g (goal %.3g)", row.target, row.goal);
    } else {
        std::snprintf(text, sizeof text, "<= %.3g", row.target);
    }
    return text;
}

} // namespace

void AddRatio(RatioRow row) {
    Rows().push_back(std::move(row));
}

void AddNote(std::string note) {
    Notes().push_back(std::move(note));
}

bool RatioReporter::ReportContext(const Context& context) {
    // Returning false would make Google Benchmark skip the runs, so leaving out the header still
    // has to yield true.
    return tableOnly || ConsoleReporter::ReportContext(context);
}

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
    if (!tableOnly) {
        ConsoleReporter::ReportRuns(runs);
    }
    for (const Run& run : runs) {
        if (run.error_occurred) {
            continue;
        }
        const double unit = benchmark::GetTimeUnitMultiplier(run.time_unit);
        Times times{run.GetAdjustedCPUTime() * unit, run.GetAdjustedRealTime() * unit};
        // The key must match kChildCpuCounter; without the counter, children stays 0.
        if (const auto counter = run.counters.find("child_cpu"); counter != run.counters.end()) {
            times.children = counter->second.value;
        }
        const std::string name = run.run_name.function_name; // without /real_time and the like
        if (run.run_type == Run::RT_Aggregate) {
            if (run.aggregate_name == "median") {
                medians[name] = times;
            }
            continue;
        }
        // Repetitions share a name, so the last one reported stays here.
        single[name] = times;
    }
}

void RatioReporter::Finalize() {
    if (!tableOnly) {
        ConsoleReporter::Finalize();
    }
    // Medians replace single figures name by name, so a benchmark without a median keeps its
    // single one.
    std::map<std::string, Times> figures = single;
    for (const auto& [name, times] : medians) {
        figures[name] = times;
    }
    std::printf("\n%-44s %9s %-20s %s\n", "figure / baseline", "ratio", "target", "clock");
    for (const RatioRow& row : Rows()) {
        const auto measured = figures.find(row.measured);
        const auto baseline = figures.find(row.baseline);
        if (measured == figures.end() || baseline == figures.end()) {
            continue; // filtered out of this run
        }
        const auto time = [&row](const Times& times) {
            return row.clock == Clock::Wall             ? times.wall
                   : row.clock == Clock::ChildProcessor ? times.children
                                                        : times.processor;
        };
        const double top = time(measured->second);
        // With divisor 8, a baseline of 4.0 becomes 0.5, and a figure of 0.6 gives the ratio 1.2.
        const double bottom = time(baseline->second) / row.baselineDivisor;
        // Avoids dividing by zero, for instance when a ChildProcessor row names a baseline without
        // the counter.
        if (bottom <= 0.0) {
            continue;
        }
        const double ratio = top / bottom;
        // The verdict uses the unrounded ratio: 1.304 against 1.3 prints as 1.30 and is still
        // MISSED. The goal plays no part in it.
        std::printf("%-44s %9.2f %-20s %s%s\n", row.what.c_str(), ratio, Limit(row).c_str(),
                    row.clock == Clock::Wall             ? "wall"
                    : row.clock == Clock::ChildProcessor ? "processor (child)"
                                                         : "processor",
                    row.target <= 0.0 || ratio <= row.target ? "" : "  MISSED");
    }
    for (const std::string& note : Notes()) {
        std::printf("%s\n", note.c_str());
    }
    std::fflush(stdout);
}

} // namespace korvu::bench
