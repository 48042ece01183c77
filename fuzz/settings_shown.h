// SPDX-License-Identifier: GPL-3.0-or-later
// The nine settings as one line, for the settings targets' findings.
#pragma once
#include <string>

#include "SetParameters.h"
#include "fuzz_check.h"

namespace calvorex::fuzz {

inline std::string ShownSettings(const Settings& s) {
    return "ThouSepOn=" + std::to_string(s.ThouSepOn) + " IndColor=" + std::to_string(s.IndColor) +
           " IndFontColor=" + std::to_string(s.IndFontColor) + " MinToTray=" + std::to_string(s.MinToTray) +
           " StayOnTop=" + std::to_string(s.StayOnTop) + " LangName=" + Shown(s.LangName) +
           " IndFontSize=" + std::to_string(s.IndFontSize) + " IndFontStyle=" + std::to_string(s.IndFontStyle) +
           " IndFontName=" + Shown(s.IndFontName);
}

}  // namespace calvorex::fuzz
