#include "session.h"

#include "key_table.h"
#include "key_tokens.h"
#include "unit_names.h"
#include "utf8.h"

namespace calvorex {

namespace {

bool StartsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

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
    a.Label = std::string(token);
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

std::optional<std::vector<Action>> ParseToken(std::string_view token, std::string* why) {
    std::vector<Action> out;
    if (IsDigitToken(token)) {
        for (char ch : token) {
            Action a;
            a.Label = std::string(1, ch);
            a.K = (ch == '.' || ch == ',') ? Key::Sep : DigitKey(ch - '0');
            out.push_back(std::move(a));
        }
        return out;
    }
    if (StartsWith(token, "stat:")) {
        Action a;
        a.Type = Action::Kind::StatLine;
        a.Label = std::string(token);
        a.Text = std::string(token.substr(5));
        out.push_back(std::move(a));
        return out;
    }
    if (StartsWith(token, "conv:")) {
        auto a = ParseConvToken(token, why);
        if (!a) return std::nullopt;
        out.push_back(std::move(*a));
        return out;
    }
    if (StartsWith(token, "paste:")) {
        Action a;
        a.Type = Action::Kind::Paste;
        a.Label = std::string(token);
        a.Text = std::string(token.substr(6));
        out.push_back(std::move(a));
        return out;
    }
    if (auto k = KeyFromToken(token)) {
        Action a;
        a.Label = std::string(token);
        a.K = *k;
        out.push_back(std::move(a));
        return out;
    }
    // Typed text: each character presses what typing it into the window presses.
    for (const char ch : token) {
        auto k = KeyFromTyped(ch);
        if (!k) k = KeyFromLetter(ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch, false);
        if (!k) return std::nullopt;
        Action a;
        a.Label = std::string(1, ch);
        a.K = *k;
        out.push_back(std::move(a));
    }
    return out;
}

void StartSession(Session& s) {
    StartUp(s.Calc);
    SelectCategory(s.Conv, 0, NameOfLang(s.Language));
}

void Apply(Session& s, const Action& a) {
    switch (a.Type) {
        case Action::Kind::Press: Perform(s.Calc, s.Conv, Command::Press(a.K)); break;
        case Action::Kind::StatLine: Perform(s.Calc, s.Conv, Command::StatLine(a.Text)); break;
        case Action::Kind::Paste: Perform(s.Calc, s.Conv, Command::Paste(a.Text)); break;
        case Action::Kind::Convert:
            SelectCategory(s.Conv, a.Category, NameOfLang(s.Language));
            s.Conv.Cb1Index = a.From;
            s.Conv.Cb2Index = a.To;
            Perform(s.Calc, s.Conv, Command::ConvertDown());
            break;
    }
    if (s.KeepsTape)
        for (std::string& line : TapeLines(s.Calc.Report, s.Language, s.Calc.Format.Sep)) s.Tape.Add(std::move(line));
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
    line += MessageText(c.Report.Hint, s.Language);
    return line;
}

}  // namespace calvorex
