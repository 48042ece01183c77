#include "session.h"

#include "key_tokens.h"

namespace calvorex {

namespace {

bool StartsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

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

void StartSession(Session& s) { StartUp(s.Calc); }

void Apply(Session& s, const Action& a) {
    Calculator& c = s.Calc;
    switch (a.Type) {
        case Action::Kind::Press: Press(c, a.K); break;
        case Action::Kind::StatLine:
            c.Report = KeyReport{};
            c.StatLines.push_back(a.Text);
            c.Report.StatListChanged = true;
            break;
        case Action::Kind::Paste:
            c.Report = KeyReport{};
            Paste(c, a.Text);
            break;
        case Action::Kind::Convert: break;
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
