// SPDX-License-Identifier: GPL-3.0-or-later
// The lines of a text, for every reader of line-based text: the tape file, the statistics list.
#pragma once
#include <string_view>
#include <vector>

namespace calvorex {

// A line ends at "\n"; a "\r" just before it, or at the very end of the text, belongs to the
// break. The text after the last break is a line only when it is not empty, so a text that ends
// in a break has no empty last line; empty lines inside are kept.
std::vector<std::string_view> SplitLines(std::string_view text);

}  // namespace calvorex
