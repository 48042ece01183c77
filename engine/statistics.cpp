// SPDX-License-Identifier: GPL-3.0-or-later
#include "statistics.h"

#include <cmath>
#include <limits>

#include "number_parse.h"
#include "text_lines.h"

namespace calvorex {

namespace {

// Every line converted, or nothing when a line is no number.
std::optional<std::vector<long double>> ParseLines(const std::vector<std::string>& lines, char sep) {
    std::vector<long double> v;
    v.reserve(lines.size());
    for (const std::string& line : lines) {
        const ParseResult r = ParseNumber(line, sep);
        if (!r.ok()) return std::nullopt;
        v.push_back(r.Value);
    }
    return v;
}

std::optional<long double> Finite(long double x) {
    if (!std::isfinite(x)) return std::nullopt;
    return x;
}

}  // namespace

std::vector<std::string> StatLinesFromText(std::string_view text) {
    const std::vector<std::string_view> lines = SplitLines(text);
    return {lines.begin(), lines.end()};
}

std::optional<long double> SummaX(std::span<const long double> x) {
    long double sum = 0;
    for (long double v : x) sum += v;
    return Finite(sum);
}

std::optional<long double> SummaX2(std::span<const long double> x) {
    long double sum = 0;
    for (long double v : x) sum += v * v;
    return Finite(sum);
}

std::optional<long double> StatMean(std::span<const long double> x) {
    if (x.empty()) return std::nullopt;
    const auto count = static_cast<long double>(x.size());
    if (const auto s = SummaX(x)) return Finite(*s / count);
    // The sum left the range, which the mean never can: add the entries halved often enough
    // that no partial sum of N of them can overflow. A power of two scales exactly.
    const int shift = std::ilogb(count) + 2;
    long double sum = 0;
    for (long double v : x) sum += std::ldexp(v, -shift);
    return Finite(std::ldexp(sum / count, shift));
}

namespace {

// The corrected two-pass deviation of values; nullopt when an intermediate leaves the range.
std::optional<long double> Deviation(std::span<const long double> values, bool sample) {
    const auto count = static_cast<long double>(values.size());
    // The mean, corrected by the mean of the deviations from it; then the squared deviations
    // from the corrected mean, less the square of their sum over N. That last term takes out
    // what the rounding of the corrected mean adds, so nearly equal entries keep their digits;
    // equal entries give exactly 0, and a residue can never go below 0.
    long double sum = 0;
    for (long double x : values) sum += x;
    if (!std::isfinite(sum)) return std::nullopt;
    long double mean = sum / count;
    long double dev = 0;
    for (long double x : values) dev += x - mean;
    if (!std::isfinite(dev)) return std::nullopt;
    mean += dev / count;
    long double sq = 0, rest = 0;
    for (long double x : values) {
        const long double d = x - mean;
        rest += d;
        sq += d * d;
    }
    if (!std::isfinite(sq) || !std::isfinite(rest)) return std::nullopt;
    long double residue = sq - rest * rest / count;
    if (residue < 0) residue = 0;
    return Finite(std::sqrt(residue / (sample ? count - 1 : count)));
}

}  // namespace

std::optional<long double> StatSigma(std::span<const long double> x, bool sample) {
    const std::size_t n = x.size();
    if (n == 0 || (sample && n < 2)) return std::nullopt;
    long double largest = 0;
    for (long double v : x) largest = std::fmax(largest, std::fabs(v));
    // Below 2^-8000 the squared deviations fall among the subnormals and lose their digits.
    const bool tiny = largest != 0 && std::ilogb(largest) < -8000;
    if (!tiny)
        if (const auto r = Deviation(x, sample)) return r;

    // An intermediate would leave the range. Scale the entries by a power of two (exact): large
    // ones so that the largest lies near the square root of the range less N, where no sum of
    // N squared deviations can overflow (only entries below 2^-8000 of the largest, which
    // change no digit of the result, lose bits); tiny ones up to about 1.
    const int room = (std::numeric_limits<long double>::max_exponent - std::ilogb(static_cast<long double>(n)) - 8) / 2;
    const int shift = tiny ? std::ilogb(largest) : std::ilogb(largest) - room;
    if (!tiny && shift <= 0) return std::nullopt;  // not a matter of range
    std::vector<long double> scaled(x.begin(), x.end());
    for (long double& v : scaled) v = std::ldexp(v, -shift);
    const auto r = Deviation(scaled, sample);
    if (!r) return std::nullopt;
    return Finite(std::ldexp(*r, shift));
}

std::optional<long double> SummaX(const std::vector<std::string>& lines, char sep) {
    const auto x = ParseLines(lines, sep);
    return x ? SummaX(*x) : std::nullopt;
}

std::optional<long double> SummaX2(const std::vector<std::string>& lines, char sep) {
    const auto x = ParseLines(lines, sep);
    return x ? SummaX2(*x) : std::nullopt;
}

std::optional<long double> StatMean(const std::vector<std::string>& lines, char sep) {
    const auto x = ParseLines(lines, sep);
    return x ? StatMean(*x) : std::nullopt;
}

std::optional<long double> StatSigma(const std::vector<std::string>& lines, char sep, bool sample) {
    const auto x = ParseLines(lines, sep);
    return x ? StatSigma(*x, sample) : std::nullopt;
}

namespace {

void StatisticResult(Calculator& c, long double r) {
    ShowComputed(c, r);
    HoldOperand(c.Reg);
}

void EnterKey(Calculator& c) {
    CalcRegisters& r = c.Reg;
    r.EntryText = FormatGeneral(r.CurValue, c.Format.Sep);
    c.StatLines.Append(r.EntryText, c.Format.Sep, c.Format.GroupSep);
    c.Report.StatListChanged = true;
    HoldOperand(r);
}

}  // namespace

void EndListLine(Calculator& c) {
    CalcRegisters& r = c.Reg;
    r.EntryText = FormatGeneral(r.CurValue, c.Format.Sep);
    HoldOperand(r);
}

void PressStatisticsKey(Calculator& c, Key k) {
    if (k == Key::StatEnter) return EnterKey(c);
    if (k == Key::StatCount) return StatisticResult(c, static_cast<long double>(c.StatLines.Count()));
    const auto x = c.StatLines.Values(c.Format.Sep, c.Format.GroupSep);
    std::optional<long double> r;
    if (x) {
        switch (k) {
            case Key::StatSum: r = SummaX(*x); break;
            case Key::StatSum2: r = SummaX2(*x); break;
            case Key::StatMean: r = StatMean(*x); break;
            case Key::StatSigmaN: r = StatSigma(*x, false); break;
            case Key::StatSigmaN1: r = StatSigma(*x, true); break;
            default: return;
        }
    }
    if (r) return StatisticResult(c, *r);
    // The fault guard leaves every register, flag and the indicator as they were; the hint says why.
    KeyReport& rep = c.Report;
    rep.Guarded = true;
    if (!x) {
        ShowErrorHint(c, Msg::ListLineNotNumber);
        rep.HintLine = static_cast<std::uint32_t>(c.StatLines.FirstBadEntry() + 1);
    } else if (x->empty()) {
        ShowErrorHint(c, Msg::ListEmpty);
    } else {
        // The sample deviation of one entry has no value; any other fault is a sum beyond the range.
        const bool oneSample = k == Key::StatSigmaN1 && x->size() == 1;
        ShowErrorHint(c, oneSample ? Msg::InvalidOperation : Msg::FloatOverflow);
    }
}

}  // namespace calvorex
