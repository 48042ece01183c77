// SPDX-License-Identifier: GPL-3.0-or-later
// Measures every scientific function against MPFR: each engine result is compared with the
// exact value for the same extended argument, rounded to the extended format, in units in the
// last place of the 64-bit significand. Shared by the accuracy test, calvorex-accuracy and the
// hard-case search.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace calvorex::accuracy {

// The errors of a set of arguments against the true values.
struct Tally {
    int Compared = 0;          // arguments with a finite result on both sides
    int Mismatches = 0;        // one side faulted and the other did not
    int OverLimit = 0;         // results further off than the row allows
    double MaxUlp = 0;
    long double WorstX = 0;    // argument of the largest error (and second argument)
    long double WorstY = 0;
    long double MismatchX = 0;  // the first mismatch
    long double MismatchY = 0;

    void Record(double ulp, double limit, long double x, long double y) {
        if (ulp > MaxUlp || Compared == 0) {
            MaxUlp = ulp;
            WorstX = x;
            WorstY = y;
        }
        if (ulp > limit) ++OverLimit;
        ++Compared;
    }
    void Mismatch(long double x, long double y) {
        if (Mismatches++ == 0) {
            MismatchX = x;
            MismatchY = y;
        }
    }
};

struct Row {
    std::string Name;
    int Faults = 0;          // arguments both sides agree are a fault
    Tally Sweep;
    double MedianUlp = 0;    // of the sweep
    // The hard cases: results at or next to a rounding midpoint (the committed table of the
    // search, the exact-midpoint powers, the arguments next to a tie), held to the same limit;
    // a table row whose recorded result MPFR no longer gives counts as over the limit.
    Tally Hard;
    // Where the function is flat (cos near 0, arctg of large |x|, ...): results within about
    // 2^-60 ulp of a midpoint, which only the last level decides; how many it decided.
    Tally Flat;
    int FlatLast = 0;
    // The last level asked directly at every argument above with a finite result, where it
    // must give the correctly rounded value, subnormals included.
    Tally LastAlone;
    std::string Limit;       // what the row allows, for the printed table
    double LimitUlp = 0;
    // The fast and the accurate levels: how many results each decided, and its largest error as
    // a share of the bound it claimed (the rounding it proves holds only while this stays below
    // 1); how many results the last level decided.
    int FastDecided = 0;
    double FastErrorShare = 0;
    long double FastWorstX = 0;
    long double FastWorstY = 0;
    int AccurateDecided = 0;
    double AccurateErrorShare = 0;
    long double AccurateWorstX = 0;
    long double AccurateWorstY = 0;
    int LastDecided = 0;
};

// Every function over a fixed, reproducible set of arguments: about `randomCount` spread over
// its domain plus the special points (poles, domain edges, thresholds, exact cases), and its
// hard cases.
std::vector<Row> Measure(int randomCount = 3000);

// One argument whose true result lies close to a rounding midpoint.
struct HardCase {
    std::string Function;  // the row's name
    long double X = 0, Y = 0;
    long double Want = 0;  // the correctly rounded result
    double Distance = 0;   // |true result - nearest midpoint| in units in the last place
};

// The search behind the committed table: for each function, `perFunction` arguments drawn as the
// sweep draws them (other seeds, from `seed`), keeping the `keep` whose results lie closest to
// a midpoint. Runs the functions on `threads` threads.
std::vector<HardCase> SearchHardCases(int perFunction, std::uint64_t seed, int keep, int threads);

}  // namespace calvorex::accuracy
