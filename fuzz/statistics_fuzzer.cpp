// SPDX-License-Identifier: GPL-3.0-or-later
// The statistics of an arbitrary list text: whatever the lines, every statistic either fails or
// is finite, the mean lies between the smallest and the largest entry, and the population
// deviation, which can never leave the range, is always given.
#include <cmath>
#include <cstdio>
#include <string>

#include "fuzz_check.h"
#include "number_parse.h"
#include "statistics.h"

namespace {

std::string Describe(std::string_view text, const char* what, long double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, " %s %.21Lg", what, v);
    return calvorex::fuzz::Shown(text) + buf;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace calvorex;
    if (size == 0) return 0;
    const char sep = (data[0] & 1) ? ',' : '.';
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::vector<std::string> lines = StatLinesFromText(text);

    bool allNumbers = true;
    long double lo = INFINITY, hi = -INFINITY;
    for (const std::string& l : lines) {
        const ParseResult r = ParseNumber(l, sep);
        if (!r.ok()) {
            allNumbers = false;
            break;
        }
        lo = std::fmin(lo, r.Value);
        hi = std::fmax(hi, r.Value);
    }
    const auto sum = SummaX(lines, sep);
    const auto sum2 = SummaX2(lines, sep);
    const auto mean = StatMean(lines, sep);
    const auto sn = StatSigma(lines, sep, false);
    const auto sn1 = StatSigma(lines, sep, true);
    for (const auto& v : {sum, sum2, mean, sn, sn1})
        if (v) FUZZ_CHECK(std::isfinite(*v), Describe(text, "a statistic", *v));
    if (!allNumbers) {
        FUZZ_CHECK(!sum && !sum2 && !mean && !sn && !sn1, calvorex::fuzz::Shown(text));
        return 0;
    }
    if (lines.empty()) {
        FUZZ_CHECK(sum == 0.0L && sum2 == 0.0L && !mean && !sn && !sn1, "empty list");
        return 0;
    }
    FUZZ_CHECK(mean.has_value(), Describe(text, "no mean; lo", lo));
    const long double slack = 0x1p-60L, tiny = 0x1p-16440L;
    FUZZ_CHECK(*mean >= lo - std::fabs(lo) * slack - tiny && *mean <= hi + std::fabs(hi) * slack + tiny,
               Describe(text, "mean", *mean));
    FUZZ_CHECK(sn.has_value(), Describe(text, "no sigma; hi", hi));
    // σn is at most half the spread of the entries.
    FUZZ_CHECK(*sn >= 0 && *sn <= (hi / 2 - lo / 2) * (1 + slack) + tiny, Describe(text, "sigma", *sn));
    if (sn1) FUZZ_CHECK(*sn1 >= *sn, Describe(text, "sample sigma", *sn1));
    if (sum) FUZZ_CHECK(mean == *sum / static_cast<long double>(lines.size()), Describe(text, "mean", *mean));
    return 0;
}
