// Prints the accuracy table of the scientific functions: calvorex-accuracy [ARGUMENTS]
// measures each function at about ARGUMENTS points (3000 by default) plus its special points,
// and apart from them at its hard cases (results at or next to a rounding midpoint); "fast" is the
// share of results the fast path decided, "err/bound" its largest error as a share of its bound.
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
    std::printf("%-22s %8s %7s %8s %7s %6s %8s %6s %9s  %-23s %s\n", "function", "compared", "faults", "max ulp",
                "median", "hard", "hard max", "fast", "err/bound", "limit (ulp)", "worst argument");
    bool ok = true;
    for (const auto& r : rows) {
        const calvorex::accuracy::Tally &s = r.Sweep, &h = r.Hard;
        const int all = s.Compared + h.Compared;
        std::printf("%-22s %8d %7d %8.0f %7.0f %6d %8.0f %5.0f%% %9.2g  %-23s ", r.Name.c_str(), s.Compared, r.Faults,
                    s.MaxUlp, r.MedianUlp, h.Compared, h.MaxUlp, all > 0 ? 100.0 * r.FastDecided / all : 0.0,
                    r.FastErrorShare, r.Limit.c_str());
        const bool two = r.Name == "x^y" || r.Name == "logxy";
        if (s.MaxUlp == 0 && h.MaxUlp == 0) std::printf("-");
        else if (s.MaxUlp >= h.MaxUlp) two ? std::printf("%La, %La", s.WorstX, s.WorstY) : std::printf("%La", s.WorstX);
        else two ? std::printf("hard %La, %La", h.WorstX, h.WorstY) : std::printf("hard %La", h.WorstX);
        if (s.Mismatches + h.Mismatches > 0) std::printf("  (%d fault mismatches)", s.Mismatches + h.Mismatches);
        if (s.OverLimit + h.OverLimit > 0) std::printf("  (%d over the limit)", s.OverLimit + h.OverLimit);
        std::printf("\n");
        if (r.FastErrorShare >= 0.25) std::printf("  (fast error %.2g of its bound at %La, %La)", r.FastErrorShare,
                                                  r.FastWorstX, r.FastWorstY);
        ok = ok && s.Mismatches == 0 && s.OverLimit == 0 && h.Mismatches == 0 && h.OverLimit == 0 &&
             r.FastErrorShare < 0.25;
    }
    return ok ? 0 : 1;
}
