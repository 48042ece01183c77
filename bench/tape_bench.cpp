// SPDX-License-Identifier: GPL-3.0-or-later
// The tape's cost on the console's key path: the keys of a long script through the key-token
// session with the tape's lines made (as with --tape) against the same keys with no tape, in
// the same run. Exits 1 when the target is missed.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <vector>

#include "ratio_reporter.h"
#include "session.h"

using namespace calvorex;

namespace {

// The console benchmark's script: one line in four reports an error.
constexpr std::string_view kScript[] = {
    "1 + 2 * 3 - 4 / 5 =",
    "7 M+ MR x^2 sqrt + 3 = +/- C",
    "Deg 3 0 sin + 1 = 1/x ln C",
    "9 / 0 = C 4 n! lg Exp C",
};

std::vector<Action> ScriptActions() {
    std::vector<Action> out;
    for (std::string_view line : kScript) {
        std::size_t at = 0;
        while (at < line.size()) {
            const std::size_t end = std::min(line.find(' ', at), line.size());
            if (auto actions = ParseToken(line.substr(at, end - at))) out.insert(out.end(), actions->begin(), actions->end());
            at = end + 1;
        }
    }
    return out;
}

void Keys(benchmark::State& state, bool tape) {
    static const std::vector<Action> actions = ScriptActions();
    Session s;
    StartSession(s);
    s.KeepsTape = tape;
    std::size_t i = 0;
    for (auto _ : state) {
        Apply(s, actions[i]);
        if (++i == actions.size()) {
            i = 0;
            EndLine(s);
        }
    }
    benchmark::DoNotOptimize(s.Tape.Lines.size());
}
void BM_KeyWithTape(benchmark::State& state) { Keys(state, true); }
void BM_KeyWithoutTape(benchmark::State& state) { Keys(state, false); }
BENCHMARK(BM_KeyWithoutTape)->Iterations(1000000);
BENCHMARK(BM_KeyWithTape)->Iterations(1000000);

}  // namespace

int main(int argc, char** argv) {
    bench::InitializeWithRepetitions(&argc, argv);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const bool ok = reporter.PrintRatios(
        {{{"BM_KeyWithTape/iterations:1000000", "BM_KeyWithoutTape/iterations:1000000"}, 1.1}});
    benchmark::Shutdown();
    return ok ? 0 : 1;
}
