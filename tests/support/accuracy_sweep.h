// Measures every scientific function against MPFR: each engine result is compared with the
// exact value for the same extended argument, rounded to the extended format, in units in the
// last place of the 64-bit significand. Shared by the accuracy test and calvorex-accuracy.
#pragma once
#include <string>
#include <vector>

namespace calvorex::accuracy {

struct Row {
    std::string Name;
    int Compared = 0;        // arguments with a finite result on both sides
    int Faults = 0;          // arguments both sides agree are a fault
    int Mismatches = 0;      // one side faulted and the other did not
    int OverLimit = 0;       // results further off than the row allows
    double MaxUlp = 0;
    double MedianUlp = 0;
    long double WorstX = 0;  // argument of the largest error (and second argument)
    long double WorstY = 0;
    long double MismatchX = 0;  // the first mismatch
    long double MismatchY = 0;
    std::string Limit;       // what the row allows, for the printed table
};

// Every function over a fixed, reproducible set of arguments: about `randomCount` spread over
// its domain plus the special points (poles, domain edges, thresholds, exact cases).
std::vector<Row> Measure(int randomCount = 3000);

}  // namespace calvorex::accuracy
