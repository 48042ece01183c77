// SPDX-License-Identifier: GPL-3.0-or-later
// The statistics benchmarks' list and their baseline: strtold of every line once.
#pragma once
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "number_format.h"

namespace calvorex::bench {

// n lines as Enter writes them: general forms of both signs from 1e-6 to 1e9, so fixed and
// exponent forms both occur.
inline std::vector<std::string> StatLines(std::size_t n) {
    std::mt19937_64 rng(4);
    std::uniform_real_distribution<double> mant(-10, 10);
    std::uniform_int_distribution<int> ex(-7, 8);
    std::vector<std::string> v;
    v.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
        v.push_back(FormatGeneral(static_cast<long double>(mant(rng)) * std::pow(10.0L, ex(rng)) / 3, '.'));
    return v;
}

inline void StrtoldOf(benchmark::State& st, const std::vector<std::string>& lines) {
    for (auto _ : st) {
        long double sum = 0;
        for (const std::string& l : lines) sum += std::strtold(l.c_str(), nullptr);
        benchmark::DoNotOptimize(sum);
    }
}

}  // namespace calvorex::bench
