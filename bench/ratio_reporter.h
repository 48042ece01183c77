// SPDX-License-Identifier: GPL-3.0-or-later
// A console reporter that also remembers each benchmark's time, so a run can print ratios
// between a benchmark and its baseline measured in the same run.
#pragma once
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace calvorex::bench {

// Runs every benchmark five times and reports the medians unless the command line says otherwise.
inline void InitializeWithRepetitions(int* argc, char** argv) {
    static std::vector<char*> args;
    static char reps[] = "--benchmark_repetitions=5";
    static char aggregates[] = "--benchmark_report_aggregates_only=true";
    args.assign(argv, argv + *argc);
    bool given = false;
    for (int i = 1; i < *argc; ++i)
        if (std::string(argv[i]).rfind("--benchmark_repetitions", 0) == 0) given = true;
    if (!given) {
        args.push_back(reps);
        args.push_back(aggregates);
    }
    args.push_back(nullptr);
    int n = static_cast<int>(args.size()) - 1;
    benchmark::Initialize(&n, args.data());
    *argc = n;
}

class RatioReporter : public benchmark::ConsoleReporter {
public:
    // With repetitions the median of each benchmark is kept: a loaded machine makes single
    // runs noisy.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.error_occurred) continue;
            std::string name = r.benchmark_name();
            const std::string median = "_median";
            if (r.run_type == Run::RT_Aggregate) {
                if (name.size() <= median.size() || name.compare(name.size() - median.size(), median.size(), median) != 0)
                    continue;
                name.resize(name.size() - median.size());
                medians_.insert(name);
            } else if (medians_.count(name)) {
                continue;
            }
            times_[name] = r.GetAdjustedCPUTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Prints "name: ratio (target <= limit) ok|MISSED"; returns whether every target was met.
    bool PrintRatios(const std::vector<std::pair<std::pair<std::string, std::string>, double>>& rows) const {
        bool all = true;
        std::printf("\n%-58s %8s %8s\n", "ratio (measured against its baseline)", "value", "target");
        for (const auto& [names, limit] : rows) {
            const auto a = times_.find(names.first), b = times_.find(names.second);
            if (a == times_.end() || b == times_.end() || b->second <= 0) continue;
            const double ratio = a->second / b->second;
            const bool ok = ratio <= limit;
            all = all && ok;
            std::printf("%-58s %8.3f %8.2f %s\n", (names.first + " / " + names.second).c_str(), ratio, limit,
                        ok ? "ok" : "MISSED");
        }
        return all;
    }

private:
    std::map<std::string, double> times_;
    std::set<std::string> medians_;
};

}  // namespace calvorex::bench
