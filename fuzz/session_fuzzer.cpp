// SPDX-License-Identifier: GPL-3.0-or-later
// Random options and up to 200 actions of every kind on one calculator; after each action the
// registers are finite, the indicator shows a number that reads back as the value held, in valid
// UTF-8, and a typed entry converts to the value held.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "command.h"
#include "fuzz_check.h"
#include "number_parse.h"
#include "session.h"

namespace {

using calvorex::fuzz::Shown;
using namespace calvorex;

std::string State(const Session& s, const std::string& last) {
    const CalcRegisters& r = s.Calc.Reg;
    char buf[256];
    std::snprintf(buf, sizeof buf, "Cur %.21Lg Acc %.21Lg Arg %.21Lg Res %.21Lg Op %d Entering %d Point %d", r.CurValue,
                  r.AccValue, r.ArgValue, r.ResValue, static_cast<int>(r.OpCode), r.Entering, r.PointEntered);
    return "after " + last + ": indicator " + Shown(s.Calc.IndicatorText) + " entry " + Shown(r.EntryText) + " " + buf;
}

// The number the indicator shows, and half a unit of its last digit.
bool ReadIndicator(const Calculator& c, long double& value, long double& halfUnit) {
    std::string text = c.IndicatorText;
    // ParseNumber takes no grouping, so each GroupSep is cut out first. An empty GroupSep must
    // skip the loop: find would match it at 0 and erase nothing, forever.
    if (!c.Format.GroupSep.empty())
        for (std::size_t at; (at = text.find(c.Format.GroupSep)) != std::string::npos;) text.erase(at, c.Format.GroupSep.size());
    const ParseResult r = ParseNumber(text, c.Format.Sep);
    if (!r.ok()) return false;
    value = r.Value;
    std::size_t e = text.find_first_of("Ee");
    const long long exponent = e == std::string::npos ? 0 : std::strtoll(text.c_str() + e + 1, nullptr, 10);
    const std::string mantissa = text.substr(0, e);
    const std::size_t sep = mantissa.find(c.Format.Sep);
    const long long decimals = sep == std::string::npos ? 0 : static_cast<long long>(mantissa.size() - sep - 1);
    // For "1.25E+3" the exponent is 3 and there are 2 decimals, so the last digit stands for 10^1
    // and the bound is 0.5 * 10 = 5.
    halfUnit = 0.5L * std::pow(10.0L, static_cast<long double>(exponent - decimals));
    return true;
}

void Check(const Session& s, const std::string& last) {
    const Calculator& c = s.Calc;
    const CalcRegisters& r = c.Reg;
    FUZZ_CHECK(std::isfinite(r.CurValue) && std::isfinite(r.AccValue) && std::isfinite(r.ArgValue) &&
                   std::isfinite(r.ResValue),
               State(s, last));
    FUZZ_CHECK(!c.IndicatorText.empty(), State(s, last));
    FUZZ_CHECK(fuzz::IsUtf8(c.IndicatorText), State(s, last));
    FUZZ_CHECK(fuzz::IsUtf8(c.Mem.MemDisplayText), State(s, last));
    long double shown = 0, half = 0;
    FUZZ_CHECK(ReadIndicator(c, shown, half), State(s, last));
    // Within half a unit of the last digit shown, with room for the rounding of that bound.
    FUZZ_CHECK(std::fabs(shown - r.CurValue) <= half * (1 + 1e-15L) + std::fabs(r.CurValue) * 0x1p-62L,
               State(s, last));
    // While an entry is being typed, its text must give CurValue exactly; the half-unit tolerance
    // above is for the indicator only.
    if (r.Entering) {
        const ParseResult typed = ParseNumber(r.EntryText, c.Format.Sep);
        FUZZ_CHECK(typed.ok() && typed.Value == r.CurValue, State(s, last));
    }
}

std::string NumberText(FuzzedDataProvider& in, char sep) {
    char buf[96];
    const auto v = in.ConsumeFloatingPoint<long double>();
    const int precision = in.ConsumeIntegralInRange(1, 25);
    // snprintf cuts the text to 95 characters, so a huge value in fixed notation arrives as a run
    // of its leading digits with the magnitude lost.
    std::snprintf(buf, sizeof buf, in.ConsumeBool() ? "%.*Lg" : "%.*Lf", precision, v);
    std::string t = buf;
    for (char& ch : t)
        if (ch == '.') ch = sep;
    return t;
}

// A number with its integer part grouped, in threes or (now and then) wrongly, by one of the
// separators a paste may meet.
std::string GroupedText(FuzzedDataProvider& in, const FormatOptions& f) {
    const std::string plain = NumberText(in, f.Sep);
    static const char* const marks[] = {",", ".", " ", "'", "\xC2\xA0", "\xE2\x80\xAF", "\xE2\x80\x89"};
    const std::string mark = in.ConsumeBool() ? f.GroupSep : marks[in.ConsumeIntegralInRange<std::size_t>(0, 6)];
    const std::size_t step = in.ConsumeIntegralInRange(0, 7) == 0 ? in.ConsumeIntegralInRange<std::size_t>(1, 5) : 3;
    const std::size_t from = !plain.empty() && plain[0] == '-' ? 1 : 0;
    std::size_t end = from;
    while (end < plain.size() && plain[end] >= '0' && plain[end] <= '9') ++end;
    std::string digits = plain.substr(from, end - from), grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % step == 0) grouped += mark;
        grouped += digits[i];
    }
    return plain.substr(0, from) + grouped + plain.substr(end);
}

std::string SomeText(FuzzedDataProvider& in, const FormatOptions& f) {
    switch (in.ConsumeIntegralInRange(0, 4)) {
        case 0: return NumberText(in, f.Sep);
        case 1: return std::string(in.ConsumeIntegralInRange<std::size_t>(0, 40), '0') + NumberText(in, f.Sep);
        case 2: return {};
        case 3: return GroupedText(in, f);
        default: return in.ConsumeRandomLengthString(64);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    Session s;
    s.Language = in.ConsumeBool() ? Lang::Russian : Lang::English;
    StartSession(s);
    FormatOptions& f = s.Calc.Format;
    f.Sep = in.ConsumeBool() ? ',' : '.';
    f.ThouSepOn = in.ConsumeBool();
    static const char* const groups[] = {" ", "\xC2\xA0", "'", "\xE2\x80\xAF", ",", "."};
    f.GroupSep = groups[in.ConsumeIntegralInRange(0, 4)];
    if (f.GroupSep[0] == f.Sep) f.GroupSep = ".";
    if (f.GroupSep[0] == f.Sep) f.GroupSep = " ";
    Check(s, "start");

    for (int step = 0; step < 200 && in.remaining_bytes() > 0; ++step) {
        std::string last;
        switch (in.ConsumeIntegralInRange(0, 10)) {
            case 10: {
                // Steps taken back or brought again: each state they restore is one the keys made.
                const int n = in.ConsumeIntegralInRange(1, 8);
                const bool undo = in.ConsumeBool();
                last = (undo ? "undo " : "redo ") + std::to_string(n);
                for (int i = 0; i < n; ++i) s.Steps.Perform(s.Calc, s.Conv, undo ? Command::Undo() : Command::Redo());
                break;
            }
            case 6: {
                const std::string t = SomeText(in, f);
                last = "paste " + Shown(t);
                const bool pasted = s.Steps.Perform(s.Calc, s.Conv, Command::Paste(t));
                // A paste takes what the statistics list reads, grouped or not, and refuses the
                // rest with a hint.
                // (Line breaks around the text are a paste's own: a copied line ends in one.)
                const std::size_t first = t.find_first_not_of(" \t\r\n"), end = t.find_last_not_of(" \t\r\n");
                const std::string inner = first == std::string::npos ? std::string() : t.substr(first, end - first + 1);
                const ParseResult read = inner.empty() ? ParseResult{0, ParseError::Syntax} : ReadNumber(inner, f.Sep, f.GroupSep);
                FUZZ_CHECK(pasted == read.ok(), State(s, last));
                FUZZ_CHECK(!pasted || s.Calc.Reg.CurValue == read.Value, State(s, last));
                FUZZ_CHECK(pasted || s.Calc.Report.Hint != Msg::None, State(s, last));
                break;
            }
            case 7: {
                const std::string t = SomeText(in, f);
                last = "stat line " + Shown(t);
                s.Steps.Perform(s.Calc, s.Conv, Command::StatLine(t));
                break;
            }
            case 8: {
                const int category = in.ConsumeIntegralInRange(0, kCategoryCount - 1);
                SelectCategory(s.Conv, category, s.Language == Lang::Russian ? "Russian" : "English");
                const int units = UnitCount(category);
                s.Conv.Cb1Index = in.ConsumeIntegralInRange(0, units - 1);
                s.Conv.Cb2Index = in.ConsumeIntegralInRange(0, units - 1);
                const bool up = in.ConsumeBool();
                last = "convert " + std::to_string(category) + ":" + std::to_string(s.Conv.Cb1Index) + ":" +
                       std::to_string(s.Conv.Cb2Index) + (up ? " up" : " down");
                s.Steps.Perform(s.Calc, s.Conv, up ? Command::ConvertUp() : Command::ConvertDown());
                break;
            }
            case 9: {
                // A run of digits and separators, as typed.
                const std::string run = in.ConsumeRandomLengthString(30);
                last = "typed " + Shown(run);
                for (const char ch : run) {
                    const Key k = (ch & 0x0F) < 10 ? DigitKey(ch & 0x0F) : Key::Sep;
                    s.Steps.Perform(s.Calc, s.Conv, Command::Press(k));
                    Check(s, last);
                }
                break;
            }
            default: {
                const auto k = static_cast<Key>(in.ConsumeIntegralInRange(0, static_cast<int>(Key::Count_) - 1));
                last = "key " + std::to_string(static_cast<int>(k));
                s.Steps.Perform(s.Calc, s.Conv, Command::Press(k));
                break;
            }
        }
        Check(s, last);
    }
    return 0;
}
