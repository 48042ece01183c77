// SPDX-License-Identifier: GPL-3.0-or-later
// Each statistics key over a list of 100,000 lines, against strtold of the same lines in the
// same run. Prints each key's time as a ratio to strtold's; exits 1 when one is above 3.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "press.h"
#include "stat_lines.h"

using namespace calvorex;

namespace {

constexpr std::size_t kLines = 100000;
constexpr double kTarget = 3.0;

const std::vector<std::string>& Lines() {
    static const std::vector<std::string> lines = bench::StatLines(kLines);
    return lines;
}

void Strtold(benchmark::State& st) { bench::StrtoldOf(st, Lines()); }

void StatKey(benchmark::State& st, Key k) {
    Calculator c;
    StartUp(c);
    for (const std::string& l : Lines()) c.StatLines.Append(l, c.Format.Sep);
    // A key that faults leaves CurValue alone, so a NaN left here means nothing was measured.
    c.Reg.CurValue = std::numeric_limits<long double>::quiet_NaN();
    Press(c, k);
    if (std::isnan(c.Reg.CurValue)) {
        st.SkipWithError("the key faulted on the list");
        return;
    }
    for (auto _ : st) {
        Press(c, k);
        benchmark::DoNotOptimize(c.Reg.CurValue);
    }
}

struct Named {
    const char* Name;
    Key K;
};
constexpr Named kKeys[] = {
    {"N", Key::StatCount},        {"Sum", Key::StatSum},         {"Sum2", Key::StatSum2},
    {"Mean", Key::StatMean},      {"SigmaN", Key::StatSigmaN},   {"SigmaN1", Key::StatSigmaN1},
};

// Console output as usual, and each run's time kept for the ratios.
class Reporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> Times;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (!r.error_occurred) Times[r.benchmark_name()] = r.GetAdjustedCPUTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("Strtold", Strtold)->Unit(benchmark::kMillisecond);
    for (const Named& n : kKeys)
        benchmark::RegisterBenchmark(n.Name, StatKey, n.K)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto base = reporter.Times.find("Strtold");
    if (base == reporter.Times.end() || base->second <= 0) return 0;  // baseline filtered out
    bool met = true;
    std::printf("\n%-28s %8s %8s\n", "key over 100,000 lines", "/strtold", "target");
    for (const Named& n : kKeys) {
        const auto t = reporter.Times.find(n.Name);
        if (t == reporter.Times.end()) continue;
        const double ratio = t->second / base->second;
        met = met && ratio <= kTarget;
        std::printf("%-28s %8.3f %8.2f %s\n", n.Name, ratio, kTarget, ratio <= kTarget ? "ok" : "MISSED");
    }
    return met ? 0 : 1;
}
