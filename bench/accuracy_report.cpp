// Prints the accuracy table of the scientific functions: calvorex-accuracy [ARGUMENTS]
// measures each function at about ARGUMENTS points (3000 by default) plus its special points.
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
    std::printf("%-24s %8s %7s %8s %10s %6s  %s\n", "function", "compared", "faults", "max ulp", "median ulp",
                "limit", "worst argument");
    bool ok = true;
    for (const auto& r : rows) {
        std::printf("%-24s %8d %7d %8.0f %10.0f %6s  ", r.Name.c_str(), r.Compared, r.Faults, r.MaxUlp, r.MedianUlp,
                    r.Limit.c_str());
        if (r.MaxUlp == 0) std::printf("-");
        else if (r.Name == "x^y" || r.Name == "logxy") std::printf("%.21Lg, %.21Lg", r.WorstX, r.WorstY);
        else std::printf("%.21Lg", r.WorstX);
        if (r.Mismatches > 0) std::printf("  (%d fault mismatches)", r.Mismatches);
        if (r.OverLimit > 0) std::printf("  (%d over the limit)", r.OverLimit);
        std::printf("\n");
        ok = ok && r.Mismatches == 0 && r.OverLimit == 0;
    }
    return ok ? 0 : 1;
}
