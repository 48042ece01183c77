#include "session.h"

#include "key_tokens.h"

namespace calvorex {

namespace {

// substr stops at the end of s, so a token shorter than the prefix compares unequal instead of
// throwing.
bool StartsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

// One field of conv:CAT:FROM:TO: a plain decimal below limit, else -1.
int ConvField(std::string_view f, int limit) {
    if (f.empty() || f.size() > 3) return -1;
    int v = 0;
    for (char ch : f) {
        if (ch < '0' || ch > '9') return -1;
        v = v * 10 + (ch - '0');
    }
    return v < limit ? v : -1;
}

// conv:CAT:FROM:TO with the units in range of category CAT.
std::optional<Action> ParseConvToken(std::string_view token) {
    std::string_view rest = token.substr(5);
    int field[3];
    for (int i = 0; i < 3; ++i) {
        const std::size_t colon = rest.find(':');
        if ((colon == std::string_view::npos) != (i == 2)) return std::nullopt;
        const std::string_view f = rest.substr(0, colon);
        field[i] = ConvField(f, i == 0 ? kCategoryCount : UnitCount(field[0]));
        if (field[i] < 0) return std::nullopt;
        if (colon != std::string_view::npos) rest = rest.substr(colon + 1);
    }
    Action a;
    a.Type = Action::Kind::Convert;
    a.Label = std::string(token);
    a.Category = field[0];
    a.From = field[1];
    a.To = field[2];
    return a;
}

std::string_view SessionLangName(const Session& s) { return s.Language == Lang::Russian ? "Russian" : "English"; }

}  // namespace

std::optional<std::vector<Action>> ParseToken(std::string_view token) {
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
        auto a = ParseConvToken(token);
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
    return std::nullopt;
}

void StartSession(Session& s) {
    StartUp(s.Calc);
    SelectCategory(s.Conv, 0, SessionLangName(s));
}

void Apply(Session& s, const Action& a) {
    switch (a.Type) {
        case Action::Kind::Press: Perform(s.Calc, s.Conv, Command::Press(a.K)); break;
        case Action::Kind::StatLine: Perform(s.Calc, s.Conv, Command::StatLine(a.Text)); break;
        case Action::Kind::Paste: Perform(s.Calc, s.Conv, Command::Paste(a.Text)); break;
        case Action::Kind::Convert:
            SelectCategory(s.Conv, a.Category, SessionLangName(s));
            s.Conv.Cb1Index = a.From;
            s.Conv.Cb2Index = a.To;
            Perform(s.Calc, s.Conv, Command::ConvertDown());
            break;
    }
}

std::string TraceLine(const Session& s, const Action& a) {
    const Calculator& c = s.Calc;
    std::string line = a.Label;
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
