// SPDX-License-Identifier: GPL-3.0-or-later
// The undo history's cost against the list it records, in the same run: an Enter with the
// history at 1,000,000 lines against one at 10 lines, an undo at 1,000,000 lines against an
// Enter there, and the history's memory against the list's text for a list built line by line.
// Exits 1 when a target is missed.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "ratio_reporter.h"
#include "session.h"
#include "stat_lines.h"

using namespace calvorex;

namespace {

constexpr std::size_t kLines = 1000000;
constexpr int kBatch = 1000;  // steps timed between two pauses of the timer

struct Filled {
    Calculator Calc;
    ConvState Conv;
    History Steps;
};

// n lines typed into the list one by one, each a step of the history; then a value on the
// indicator for Enter to append.
std::unique_ptr<Filled> Fill(std::size_t n) {
    auto f = std::make_unique<Filled>();
    StartUp(f->Calc);
    for (const std::string& l : bench::StatLines(n)) f->Steps.Perform(f->Calc, f->Conv, Command::StatLine(l));
    f->Steps.Perform(f->Calc, f->Conv, Command::Paste("-12.375"));
    return f;
}

Filled* small = nullptr;
Filled* large = nullptr;

void Run(Filled& f, Command cmd, int times) {
    for (int i = 0; i < times; ++i) f.Steps.Perform(f.Calc, f.Conv, cmd);
}

// kBatch Enters timed; undone untimed, so the list keeps its length.
void Enter(benchmark::State& st, Filled* f) {
    const std::size_t n = f->Calc.StatLines.Count();
    for (auto _ : st) {
        Run(*f, Command::Press(Key::StatEnter), kBatch);
        st.PauseTiming();
        Run(*f, Command::Undo(), kBatch);
        st.ResumeTiming();
    }
    if (f->Calc.StatLines.Count() != n) st.SkipWithError("the list did not keep its length");
}

// kBatch Enters made untimed, then their undos timed.
void Undo(benchmark::State& st, Filled* f) {
    const std::size_t n = f->Calc.StatLines.Count();
    for (auto _ : st) {
        st.PauseTiming();
        Run(*f, Command::Press(Key::StatEnter), kBatch);
        st.ResumeTiming();
        Run(*f, Command::Undo(), kBatch);
    }
    if (f->Calc.StatLines.Count() != n) st.SkipWithError("the list did not keep its length");
}

}  // namespace

int main(int argc, char** argv) {
    auto smallList = Fill(10), largeList = Fill(kLines);
    small = smallList.get();
    large = largeList.get();
    // Memory of the history that holds all the lines' steps, against the list's text (a break
    // a byte), before the timed runs add their own steps; and the history as kept by default,
    // which holds the newest steps only.
    History everyLine(kLines + 10);
    {
        Calculator c;
        ConvState conv;
        StartUp(c);
        for (const std::string& l : bench::StatLines(kLines)) everyLine.Perform(c, conv, Command::StatLine(l));
        if (everyLine.UndoCount() != kLines) std::fprintf(stderr, "the history holds %zu steps\n", everyLine.UndoCount());
    }
    const double text = static_cast<double>(large->Calc.StatLines.Text().size());
    const double all = static_cast<double>(everyLine.MemoryBytes()) / text;
    const double kept = static_cast<double>(large->Steps.MemoryBytes()) / text;

    const auto per = [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMicrosecond)->Iterations(50); };
    per(benchmark::RegisterBenchmark("EnterAt10", Enter, small));
    per(benchmark::RegisterBenchmark("EnterAt1000000", Enter, large));
    per(benchmark::RegisterBenchmark("UndoAt1000000", Undo, large));
    bench::InitializeWithRepetitions(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    bool ok = reporter.PrintRatios({{{"EnterAt1000000/iterations:50", "EnterAt10/iterations:50"}, 2.0},
                                    {{"UndoAt1000000/iterations:50", "EnterAt1000000/iterations:50"}, 2.0}});
    ok = ok && all <= 2.0;
    std::printf("%-58s %8.3f %8.2f %s\n", "history of every line / list text (1,000,000 lines)", all, 2.0,
                all <= 2.0 ? "ok" : "MISSED");
    std::printf("%-58s %8.3f %8s (the newest %zu steps; no target)\n", "history as kept / list text", kept, "-",
                History::kDefaultSteps);
    return ok ? 0 : 1;
}
