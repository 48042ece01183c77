// SPDX-License-Identifier: GPL-3.0-or-later
#include "tape.h"

#include <cmath>
#include <cstddef>
#include <ctime>

#include "Convert.h"
#include "key_actions.h"
#include "utf8.h"

namespace calvorex {

namespace {

// As the indicator writes a computed value: its separators, its grouping, its exponent form.
// The text lasts until the next call. The result the indicator has just shown and the last few
// before it (a step's first operand) are found again without formatting them.
std::string_view Shown(long double v, const FormatOptions& f) { return ResultText(v, f); }

std::string Number(long double v, const FormatOptions& f) { return std::string(Shown(v, f)); }

void PutNumber(std::string& out, long double v, const FormatOptions& f) { out += Shown(v, f); }

// A number that is not just digits reads as one operand only in parentheses: (-3)², √(-4).
void PutGrouped(std::string& out, long double v, const FormatOptions& f) {
    const std::string_view n = Shown(v, f);
    if (n.find_first_of("-+E") == std::string_view::npos) {
        out += n;
        return;
    }
    out += '(';
    out += n;
    out += ')';
}

// A logarithm's base as the key shows it, in subscript digits: log₂ 8. A base that has no
// subscript form (an exponent) is written after an underscore in parentheses.
std::string Subscript(long double v, const FormatOptions& f) {
    static constexpr const char* kDigits[] = {"\u2080", "\u2081", "\u2082", "\u2083", "\u2084",
                                              "\u2085", "\u2086", "\u2087", "\u2088", "\u2089"};
    const std::string plain = FormatGeneral(v, f.Sep);
    std::string out;
    for (const char c : plain) {
        if (c >= '0' && c <= '9') out += kDigits[c - '0'];
        else if (c == '-') out += "\u208B";
        else if (c == f.Sep) out += c;
        else return "_(" + Number(v, f) + ")";
    }
    return out;
}

std::string_view OperatorSign(OpCodes op) {
    switch (op) {
        case OpCodes::Add: return "+";
        case OpCodes::Sub: return "-";
        case OpCodes::Mul: return "\u00D7";
        case OpCodes::Div: return "\u00F7";
        case OpCodes::Power: return "^";
        default: return "?";
    }
}

std::string_view UnitCaption(AngleUnit u) {
    switch (u) {
        case AngleUnit::Radians: return "Rad";
        case AngleUnit::Degrees: return "Deg";
        case AngleUnit::Grads: return "Grad";
        case AngleUnit::Cycles: return "Cycle";
    }
    return {};
}

// The left side of a one-argument key's line: how the key's row writes its argument.
void PutFunctionSide(std::string& out, const TapeStep& s, const FormatOptions& f) {
    const TapeNotation& n = ActionOf(s.K).Tape;
    switch (n.Form) {
        case TapeForm::Prefix:
            out += n.Text;
            PutGrouped(out, s.A, f);
            return;
        case TapeForm::Suffix:
            PutGrouped(out, s.A, f);
            out += n.Text;
            return;
        case TapeForm::Alone: out += n.Text; return;
        case TapeForm::Call:
        case TapeForm::CallToAngle:
            out += n.Text;
            out += '(';
            PutNumber(out, s.A, f);
            out += ')';
            return;
        case TapeForm::CallOfAngle:
            out += n.Text;
            out += '(';
            PutNumber(out, s.A, f);
            out += ' ';
            out += UnitCaption(s.Angle);
            out += ')';
            return;
        default: out += '?'; return;
    }
}

std::string UnitName(int category, int unit, Lang lang) {
    const auto cats = Catalogue();
    if (category < 0 || category >= static_cast<int>(cats.size())) return {};
    const auto units = cats[static_cast<std::size_t>(category)].Units;
    if (unit < 0 || unit >= static_cast<int>(units.size())) return {};
    const Unit& u = units[static_cast<std::size_t>(unit)];
    return std::string(WithoutBlanks(lang == Lang::Russian ? u.Russian : u.English));
}

}  // namespace

std::string TapeLine(const TapeStep& s, Lang lang, const FormatOptions& f) {
    std::string line;
    TapeLineInto(line, s, lang, f);
    return line;
}

void TapeLineInto(std::string& line, const TapeStep& s, Lang lang, const FormatOptions& f) {
    line.clear();
    switch (s.Type) {
        case TapeStep::Kind::Binary:
        case TapeStep::Kind::Percent:
            if (s.Op == OpCodes::LogXY) {
                line += "log";
                line += Subscript(s.B, f);
                line += ' ';
                PutGrouped(line, s.A, f);
                break;
            }
            PutNumber(line, s.A, f);
            line += ' ';
            line += OperatorSign(s.Op);
            line += ' ';
            PutNumber(line, s.B, f);
            if (s.Type == TapeStep::Kind::Percent) line += " %";
            break;
        case TapeStep::Kind::Function: PutFunctionSide(line, s, f); break;
        case TapeStep::Kind::Memory: {
            const TapeNotation& n = ActionOf(s.K).Tape;
            if (n.Form == TapeForm::MemorySum) {
                line += 'M';
                line += std::to_string(s.Cell);
                line += ' ';
                line += n.Text;
                line += ' ';
                PutNumber(line, s.B, f);
            } else {
                line += n.Text;
                line += " M";
                line += std::to_string(s.Cell);
            }
            break;
        }
        case TapeStep::Kind::Conversion:
            PutNumber(line, s.A, f);
            line += ' ';
            line += UnitName(s.Category, s.From, lang);
            break;
    }
    line += " = ";
    if (s.Error != Msg::None) {
        line += MessageText(s.Error, s.ErrorLine, lang);
        return;
    }
    PutNumber(line, s.R, f);
    if (s.Type == TapeStep::Kind::Function && ActionOf(s.K).Tape.Form == TapeForm::CallToAngle) {
        line += ' ';
        line += UnitCaption(s.Angle);
    } else if (s.Type == TapeStep::Kind::Conversion) {
        line += ' ';
        line += UnitName(s.Category, s.To, lang);
    }
}

std::vector<std::string> TapeLines(const KeyReport& report, Lang lang, const FormatOptions& format) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < report.TapeCount; ++i) out.push_back(TapeLine(report.Tape[i], lang, format));
    return out;
}

std::string TapeResultText(std::string_view line, const FormatOptions& format) {
    const std::size_t eq = line.rfind(" = ");
    if (eq == std::string_view::npos) return {};
    const std::string_view rest = line.substr(eq + 3);
    // Up to the end or a unit name; a group separator between digits is dropped.
    const std::string_view group = format.GroupSep;
    std::string number;
    std::size_t i = 0;
    for (; i < rest.size(); ++i) {
        const char c = rest[i];
        if ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == 'E' || c == format.Sep) {
            number += c;
        } else if (!group.empty() && rest.substr(i, group.size()) == group && !number.empty() &&
                   i + group.size() < rest.size() && rest[i + group.size()] >= '0' && rest[i + group.size()] <= '9') {
            i += group.size() - 1;
        } else {
            break;
        }
    }
    if (number.empty() || (i < rest.size() && rest[i] != ' ')) return {};
    return number;
}

std::string RunHeader(std::time_t when) {
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &when);
#else
    localtime_r(&when, &local);
#endif
    char text[64];
    if (std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local) == 0) text[0] = '\0';
    return "\u2014 " + std::string(text) + " \u2014";
}

bool IsRunHeader(std::string_view line) {
    constexpr std::string_view dash = "\u2014";
    return line.size() > 2 * dash.size() + 2 && line.substr(0, dash.size()) == dash && line[dash.size()] == ' ' &&
           line.substr(line.size() - dash.size()) == dash && line[line.size() - dash.size() - 1] == ' ';
}

void Tape::Add(std::string line) {
    if (!IsRunHeader(line)) ++entries_;
    Lines.push_back(std::move(line));
    while (entries_ > kKept) {
        // The front is the oldest entry or its run's header; headers of runs left empty go too.
        while (IsRunHeader(Lines.front()) && Lines.size() > 1 && IsRunHeader(Lines[1])) Lines.pop_front();
        const std::size_t first = IsRunHeader(Lines.front()) ? 1 : 0;
        spare_ = std::move(Lines[first]);
        if (first == 0) Lines.pop_front();
        else Lines.erase(Lines.begin() + 1);
        --entries_;
        if (first == 1 && (Lines.size() == 1 || IsRunHeader(Lines[1]))) Lines.pop_front();
    }
}

std::string TapeFileText(const Tape& tape) {
    std::string text;
    for (const std::string& l : tape.Lines) {
        text += l;
        text += '\n';
    }
    return text;
}

}  // namespace calvorex
