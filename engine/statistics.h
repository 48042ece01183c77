// The statistics register: entries are the lines of the list, parsed whenever a statistic is asked.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "calculator.h"

namespace calvorex {

std::optional<long double> SummaX(const std::vector<std::string>& lines, char sep);
std::optional<long double> SummaX2(const std::vector<std::string>& lines, char sep);
std::optional<long double> StatMean(const std::vector<std::string>& lines, char sep);
// Population (sample == false) or sample standard deviation, by the corrected two-pass method.
std::optional<long double> StatSigma(const std::vector<std::string>& lines, char sep, bool sample);

void PressStatisticsKey(Calculator& c, Key k);

}  // namespace calvorex
