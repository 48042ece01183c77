// SPDX-License-Identifier: GPL-3.0-or-later
// The help pages' unit tables against the catalogue: every kind and unit, in list order, with
// its symbol and its size.
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "Convert.h"

using namespace calvorex;

namespace {

std::string Page(const std::string& lang) {
    std::ifstream in(std::string(CALVOREX_SOURCE_HELP) + "/" + lang + "/conversion.html", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Escaped(std::string_view s) {
    std::string out;
    for (char ch : WithoutBlanks(s)) {
        if (ch == '&') out += "&amp;";
        else if (ch == '<') out += "&lt;";
        else if (ch == '>') out += "&gt;";
        else out += ch;
    }
    return out;
}

TEST(HelpPages, ListEveryUnitWithItsSymbolAndSize) {
    for (const char* lang : {"en", "ru"}) {
        const std::string page = Page(lang);
        ASSERT_FALSE(page.empty()) << lang;
        const std::string langName = std::string(lang) == "ru" ? "Russian" : "English";
        std::size_t at = 0;
        for (int c = 0; c < kCategoryCount; ++c) {
            const std::string heading = "<h3 id=\"cat" + std::to_string(c) + "\">" + std::to_string(c) + " &mdash; " +
                                        Escaped(CategoryCaption(c, langName)) + "</h3>";
            at = page.find(heading, at);
            ASSERT_NE(at, std::string::npos) << lang << ": " << heading;
            const UnitCategory& cat = Catalogue()[static_cast<std::size_t>(c)];
            int u = 0;
            for (const Unit& unit : cat.Units) {
                const std::string row = "<tr><td>" + std::to_string(u) + "</td><td>" +
                                        Escaped(langName == "Russian" ? unit.Russian : unit.English) + "</td><td>" +
                                        Escaped(UnitSymbol(unit, langName)) + "</td><td>";
                at = page.find(row, at);
                ASSERT_NE(at, std::string::npos) << lang << ": " << row;
                const std::string cells = page.substr(at, page.find("</tr>", at) - at);
                // An angle's size is written as its exact ratio and, where pi enters, its decimal too.
                if (c == kAngleCategory) {
                    const AngleSize& s = AngleSizes()[static_cast<std::size_t>(u)];
                    const std::string ratio = std::to_string(s.Num) + (s.Den == 1 ? "" : "/" + std::to_string(s.Den));
                    EXPECT_NE(cells.find(ratio), std::string::npos) << lang << ": " << cells;
                    if (s.OverPi) {
                        EXPECT_NE(cells.find(std::string(unit.FactorText)), std::string::npos) << cells;
                    }
                } else if (cat.HasFactors) {
                    EXPECT_NE(cells.find("<td>" + std::string(unit.FactorText) + " "), std::string::npos)
                        << lang << ": " << cells;
                }
                ++u;
            }
        }
    }
}

}  // namespace
