// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the hard-case table the accuracy test checks bit for bit:
//   calvorex-hard-case-search [PER_FUNCTION [SEED [KEEP]]] > tests/support/hard_cases_table.inc
// For each function it draws PER_FUNCTION arguments as the sweep does (other seeds) and keeps
// the KEEP whose true results, by MPFR, lie closest to a rounding midpoint.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "accuracy_sweep.h"

int main(int argc, char** argv) {
    const int perFunction = argc > 1 ? std::atoi(argv[1]) : 200000;
    const auto seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 7919ULL;
    const int keep = argc > 3 ? std::atoi(argv[3]) : 8;
    if (perFunction < 3 || keep < 1) {
        std::fprintf(stderr, "usage: calvorex-hard-case-search [PER_FUNCTION >= 3 [SEED [KEEP >= 1]]]\n");
        return 2;
    }
    const int threads = static_cast<int>(std::thread::hardware_concurrency());
    const auto cases = calvorex::accuracy::SearchHardCases(perFunction, seed, keep, threads);
    std::printf("// calvorex-hard-case-search %d %llu %d: function, x, y, result; the comment gives\n"
                "// log2 of the true result's distance to the nearest midpoint in units in the last place.\n",
                perFunction, static_cast<unsigned long long>(seed), keep);
    for (const auto& c : cases)
        std::printf("{\"%s\", %LaL, %LaL, %LaL},  // %.1f\n", c.Function.c_str(), c.X, c.Y, c.Want,
                    c.Distance > 0 ? std::log2(c.Distance) : -999.0);
    return 0;
}
