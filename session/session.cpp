// SPDX-License-Identifier: GPL-3.0-or-later
#include "session.h"

#include "key_table.h"
#include "number_parse.h"
#include "key_tokens.h"
#include "unit_names.h"
#include "utf8.h"

namespace calvorex {

namespace {

bool StartsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

// Digits among separators, perhaps with an exponent: a number text, however badly separated.
bool LooksLikeNumber(std::string_view t, const FormatOptions& f) {
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    std::size_t i = 0;
    bool digits = false;
    while (i < t.size()) {
        if (isDigit(t[i])) {
            digits = true;
            ++i;
        } else if (t[i] == '.' || t[i] == ',' || t[i] == '\'' || t[i] == ' ') {
            ++i;
        } else if (!f.GroupSep.empty() && t.substr(i, f.GroupSep.size()) == f.GroupSep) {
            i += f.GroupSep.size();
        } else {
            break;
        }
    }
    if (!digits) return false;
    if (i == t.size()) return true;
    if (t[i] != 'E' && t[i] != 'e') return false;
    if (++i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    if (i == t.size()) return false;
    for (; i < t.size(); ++i)
        if (!isDigit(t[i])) return false;
    return true;
}

// conv:CAT:FROM:TO, each field an index or a name of the catalogue; *why says what is wrong.
std::optional<Action> ParseConvToken(std::string_view token, std::string* why) {
    std::string_view field[3];
    std::string_view rest = token.substr(5);
    for (int i = 0; i < 3; ++i) {
        const std::size_t colon = rest.find(':');
        if ((colon == std::string_view::npos) != (i == 2)) return std::nullopt;
        field[i] = rest.substr(0, colon);
        if (colon != std::string_view::npos) rest = rest.substr(colon + 1);
    }
    const auto explain = [why](const NameMatch& m, std::string_view what, std::string_view name, std::string_view where) {
        if (!why) return;
        *why = (m.Result == NameMatch::Kind::Ambiguous ? "ambiguous " : "unknown ") + std::string(what) + " '" +
               utf8::Escaped(name) + "'" + std::string(where);
        if (m.Result == NameMatch::Kind::Ambiguous) *why += " (indices " + m.Choices + ")";
    };
    const NameMatch cat = FindCategory(field[0]);
    if (cat.Result != NameMatch::Kind::Found) {
        explain(cat, "category", field[0], "");
        return std::nullopt;
    }
    Action a;
    a.Type = Action::Kind::Convert;
    a.Label = token;
    a.Category = cat.Index;
    int* unit[2] = {&a.From, &a.To};
    for (int i = 0; i < 2; ++i) {
        const NameMatch u = FindUnit(cat.Index, field[i + 1]);
        if (u.Result != NameMatch::Kind::Found) {
            explain(u, "unit", field[i + 1], " in category " + std::string(Catalogue()[cat.Index].English));
            return std::nullopt;
        }
        *unit[i] = u.Index;
    }
    return a;
}

}  // namespace

bool ForEachAction(std::string_view token, const FormatOptions& format, std::string* why,
                   const std::function<bool(const Action&)>& run) {
    const auto one = [&run](const Action& a) { return !run || run(a); };
    Action a;
    a.Label = token;
    if (IsDigitToken(token)) {
        if (!run) return true;
        for (std::size_t i = 0; i < token.size(); ++i) {
            const char ch = token[i];
            a.Label = token.substr(i, 1);
            a.K = (ch == '.' || ch == ',') ? Key::Sep : DigitKey(ch - '0');
            if (!run(a)) break;
        }
        return true;
    }
    if (StartsWith(token, "stat:") || StartsWith(token, "paste:")) {
        a.Type = token[0] == 's' ? Action::Kind::StatLine : Action::Kind::Paste;
        a.Text = token.substr(token.find(':') + 1);
        one(a);
        return true;
    }
    if (StartsWith(token, "conv:")) {
        const auto conv = ParseConvToken(token, why);
        if (!conv) return false;
        one(*conv);
        return true;
    }
    if (token == "undo" || token == "redo") {
        a.Type = token == "undo" ? Action::Kind::Undo : Action::Kind::Redo;
        one(a);
        return true;
    }
    if (const auto k = KeyFromToken(token)) {
        a.K = *k;
        one(a);
        return true;
    }
    // -40 is minus forty, not the minus key and forty.
    if (token.size() > 1 && token[0] == '-' &&
        ReadNumber(token, format.Sep, format.GroupSep).Error != ParseError::Syntax) {
        a.Type = Action::Kind::Paste;
        a.Text = token;
        one(a);
        return true;
    }
    // A minus and what can only be meant as a number, which the reader refuses (-1,5 where . is
    // the separator): typed, the minus would be the key and the sign lost without a word.
    if (token.size() > 1 && token[0] == '-' && LooksLikeNumber(token.substr(1), format)) {
        if (why) *why = "'" + utf8::Escaped(token) + "' is not a number";
        return false;
    }
    // Typed text: each character presses what typing it into the window presses.
    const auto typed = [](char ch) {
        auto k = KeyFromTyped(ch);
        if (!k) k = KeyFromLetter(ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch, false);
        return k;
    };
    for (const char ch : token)
        if (!typed(ch)) return false;
    if (!run) return true;
    for (std::size_t i = 0; i < token.size(); ++i) {
        a.Label = token.substr(i, 1);
        a.K = *typed(token[i]);
        if (!run(a)) break;
    }
    return true;
}

std::optional<std::vector<Action>> ParseToken(std::string_view token, std::string* why, const FormatOptions& format) {
    std::vector<Action> out;
    if (!ForEachAction(token, format, why, [&out](const Action& a) {
            out.push_back(a);
            return true;
        }))
        return std::nullopt;
    return out;
}

void EndLine(Session& s) { EndTyping(s.Calc.Reg); }

void StartSession(Session& s) {
    StartUp(s.Calc);
    SelectCategory(s.Conv, 0, NameOfLang(s.Language));
}

void Apply(Session& s, const Action& a) {
    const auto perform = [&s](const Command& cmd) { s.Steps.Perform(s.Calc, s.Conv, cmd); };
    switch (a.Type) {
        case Action::Kind::Press: perform(Command::Press(a.K)); break;
        case Action::Kind::StatLine: perform(Command::StatLine(a.Text)); break;
        case Action::Kind::Paste: perform(Command::Paste(a.Text)); break;
        case Action::Kind::Undo: perform(Command::Undo()); break;
        case Action::Kind::Redo: perform(Command::Redo()); break;
        case Action::Kind::Convert:
            SelectCategory(s.Conv, a.Category, NameOfLang(s.Language));
            s.Conv.Cb1Index = a.From;
            s.Conv.Cb2Index = a.To;
            perform(Command::ConvertDown());
            break;
    }
    if (s.KeepsTape)
        for (std::size_t i = 0; i < s.Calc.Report.TapeCount; ++i) {
            std::string line = s.Tape.Spare();
            TapeLineInto(line, s.Calc.Report.Tape[i], s.Language, s.Calc.Format);
            s.Tape.Add(std::move(line));
        }
}

std::string TraceLine(const Session& s, const Action& a) {
    const Calculator& c = s.Calc;
    // A token read from the input may hold control characters or bytes that are no UTF-8.
    std::string line = utf8::Escaped(a.Label);
    line += '\t';
    line += c.IndicatorText;
    line += '\t';
    line += c.SignText;
    line += '\t';
    line += c.Red ? "red" : "normal";
    line += '\t';
    line += MemLabel(c);
    line += c.Mem.MemDisplayText;
    line += '\t';
    line += MessageText(c.Report.Hint, c.Report.HintLine, s.Language);
    return line;
}

}  // namespace calvorex
