// SPDX-License-Identifier: GPL-3.0-or-later
// The statistics keys over the list's entries, read from the values the list keeps.
#pragma once
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "calculator.h"

namespace calvorex {

// The entries of the list's text: one a line, breaks "\n" or "\r\n"; an empty last line after
// the final break is not an entry, every other line is, whatever its text.
std::vector<std::string> StatLinesFromText(std::string_view text);

// Over the entries' values: each fails (nullopt) on overflow; the mean and the deviations also on
// too few entries.
std::optional<long double> SummaX(std::span<const long double> x);  // the sum of the entries
std::optional<long double> SummaX2(std::span<const long double> x);
std::optional<long double> StatMean(std::span<const long double> x);
// Population (sample == false) or sample standard deviation, by the corrected two-pass method.
std::optional<long double> StatSigma(std::span<const long double> x, bool sample);

// The same over lines of text, failing also on a line that is no number.
std::optional<long double> SummaX(const std::vector<std::string>& lines, char sep);
std::optional<long double> SummaX2(const std::vector<std::string>& lines, char sep);
std::optional<long double> StatMean(const std::vector<std::string>& lines, char sep);
std::optional<long double> StatSigma(const std::vector<std::string>& lines, char sep, bool sample);

void PressStatisticsKey(Calculator& c, Key k);

// Enter typed into the statistics list: the list has the line already (its control broke it),
// and the number shown is held as the list's Enter key holds the one it enters.
void EndListLine(Calculator& c);

}  // namespace calvorex
