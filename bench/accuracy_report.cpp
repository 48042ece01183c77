// SPDX-License-Identifier: GPL-3.0-or-later
// Prints the accuracy table of the scientific functions: calvorex-accuracy [ARGUMENTS]
// measures each function at about ARGUMENTS points (3000 by default) plus its special points,
// and apart from them at its hard cases (results at or next to a rounding midpoint) and where it
// is flat ("flat": results within about 2^-60 ulp of a midpoint); "fast", "accurate" and "last"
// count the results each level decided, over all three sets, "err/bound" the largest error of
// the fast and of the accurate level as a share of the bound each claims.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "accuracy_sweep.h"

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::atoi(argv[1]) : 3000;
    if (count < 3) {
        std::fprintf(stderr, "usage: calvorex-accuracy [ARGUMENTS >= 3]\n");
        return 2;
    }
    const auto rows = calvorex::accuracy::Measure(count);
    std::printf("%-22s %8s %7s %8s %7s %6s %8s %5s %8s %8s %5s %19s  %-23s %s\n", "function", "compared", "faults",
                "max ulp", "median", "hard", "hard max", "flat", "fast", "accurate", "last", "err/bound fast, acc",
                "limit (ulp)", "worst argument");
    bool ok = true;
    for (const auto& r : rows) {
        const calvorex::accuracy::Tally &s = r.Sweep, &h = r.Hard, &f = r.Flat;
        const double hardMax = std::max(h.MaxUlp, f.MaxUlp);
        std::printf("%-22s %8d %7d %8.0f %7.0f %6d %8.0f %5d %8d %8d %5d %9.2g %9.2g  %-23s ", r.Name.c_str(), s.Compared,
                    r.Faults, s.MaxUlp, r.MedianUlp, h.Compared, hardMax, f.Compared, r.FastDecided,
                    r.AccurateDecided, r.LastDecided, r.FastErrorShare, r.AccurateErrorShare, r.Limit.c_str());
        const bool two = r.Name == "x^y" || r.Name == "logxy";
        const calvorex::accuracy::Tally& worst = h.MaxUlp >= f.MaxUlp ? h : f;
        if (s.MaxUlp == 0 && hardMax == 0) std::printf("-");
        else if (s.MaxUlp >= hardMax) two ? std::printf("%La, %La", s.WorstX, s.WorstY) : std::printf("%La", s.WorstX);
        else two ? std::printf("hard %La, %La", worst.WorstX, worst.WorstY) : std::printf("hard %La", worst.WorstX);
        const int mismatches = s.Mismatches + h.Mismatches + f.Mismatches;
        const int over = s.OverLimit + h.OverLimit + f.OverLimit;
        if (mismatches > 0) std::printf("  (%d fault mismatches)", mismatches);
        if (over > 0) std::printf("  (%d over the limit)", over);
        std::printf("\n");
        if (r.FastErrorShare >= 0.25) std::printf("  (fast error %.2g of its bound at %La, %La)\n", r.FastErrorShare,
                                                  r.FastWorstX, r.FastWorstY);
        if (r.AccurateErrorShare >= 0.25)
            std::printf("  (accurate error %.2g of its bound at %La, %La)\n", r.AccurateErrorShare, r.AccurateWorstX,
                        r.AccurateWorstY);
        ok = ok && mismatches == 0 && over == 0 && r.FastErrorShare < 0.25 && r.AccurateErrorShare < 0.25;
    }
    return ok ? 0 : 1;
}
