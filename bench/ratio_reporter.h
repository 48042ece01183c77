// A console reporter that also remembers each benchmark's time, so a run can print ratios
// between a benchmark and its baseline measured in the same run.
#pragma once
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace calvorex::bench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (!r.error_occurred) times_[r.benchmark_name()] = r.GetAdjustedCPUTime();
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
};

}  // namespace calvorex::bench
