#include "tape.h"

#include "Convert.h"
#include "key_table.h"
#include "utf8.h"

namespace calvorex {

namespace {

std::string Number(long double v, char sep) { return FormatGeneral(v, sep); }

// A number that is not just digits reads as one operand only in parentheses: (-3)², √(-4).
std::string Grouped(long double v, char sep) {
    std::string s = Number(v, sep);
    if (s.find_first_not_of("0123456789.,") != std::string::npos) s = "(" + s + ")";
    return s;
}

std::string_view OperatorSign(std::uint8_t op) {
    switch (op) {
        case OpAdd: return "+";
        case OpSub: return "-";
        case OpMul: return "\u00D7";
        case OpDiv: return "\u00F7";
        case OpPower: return "^";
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

bool TakesAngle(Key k) { return k >= Key::Sin && k <= Key::Cosec; }
bool GivesAngle(Key k) { return k >= Key::Arcsin && k <= Key::Arcctg; }

// The caption of a key, or for a statistics key what its picture shows.
std::string_view KeyName(Key k) {
    switch (RowOf(k).Picture) {
        case KeyPicture::Mean: return "x\u0304";
        case KeyPicture::Sum: return "\u03A3x";
        case KeyPicture::SumOfSquares: return "\u03A3x\u00B2";
        case KeyPicture::SigmaN: return "\u03C3n";
        case KeyPicture::SigmaN1: return "\u03C3n-1";
        default: return RowOf(k).Caption;
    }
}

// The left side of a one-argument key's line: how the key writes its argument.
std::string FunctionSide(const TapeStep& s, char sep) {
    switch (s.K) {
        case Key::Sqrt: return "\u221A" + Grouped(s.A, sep);
        case Key::Cbrt: return "\u221B" + Grouped(s.A, sep);
        case Key::Inv: return "1/" + Grouped(s.A, sep);
        case Key::X2: return Grouped(s.A, sep) + "\u00B2";
        case Key::X3: return Grouped(s.A, sep) + "\u00B3";
        case Key::Factorial: return Grouped(s.A, sep) + "!";
        case Key::Pi: return "\u03C0";
        default: break;
    }
    if (s.K >= Key::StatCount && s.K <= Key::StatSigmaN1) return std::string(KeyName(s.K));
    std::string arg = Number(s.A, sep);
    if (TakesAngle(s.K)) arg += " " + std::string(UnitCaption(s.Angle));
    return std::string(KeyName(s.K)) + "(" + arg + ")";
}

std::string UnitName(int category, int unit, Lang lang) {
    const auto cats = Catalogue();
    if (category < 0 || category >= static_cast<int>(cats.size())) return {};
    const auto units = cats[static_cast<std::size_t>(category)].Units;
    if (unit < 0 || unit >= static_cast<int>(units.size())) return {};
    const Unit& u = units[static_cast<std::size_t>(unit)];
    return std::string(WithoutBlanks(lang == Lang::Russian ? u.Russian : u.English));
}

// A stored line is an entry only if it is valid UTF-8 without control characters.
bool ValidUtf8Text(std::string_view s) {
    for (std::size_t i = 0, n = 0; i < s.size(); i += n) {
        const auto cp = utf8::Decode(s, i, n);
        if (!cp || utf8::IsControl(*cp)) return false;
    }
    return true;
}

}  // namespace

std::string TapeLine(const TapeStep& s, Lang lang, char sep) {
    std::string left;
    std::string result = Number(s.R, sep);
    switch (s.Type) {
        case TapeStep::Kind::Binary:
            if (s.Op == OpLogXY) left = "log_" + Number(s.B, sep) + "(" + Number(s.A, sep) + ")";
            else left = Number(s.A, sep) + " " + std::string(OperatorSign(s.Op)) + " " + Number(s.B, sep);
            break;
        case TapeStep::Kind::Percent:
            left = Number(s.A, sep) + " " + std::string(OperatorSign(s.Op)) + " " + Number(s.B, sep) + " %";
            break;
        case TapeStep::Kind::Function:
            left = FunctionSide(s, sep);
            if (GivesAngle(s.K)) result += " " + std::string(UnitCaption(s.Angle));
            break;
        case TapeStep::Kind::Memory: {
            const std::string cell = "M" + std::to_string(s.Cell);
            if (s.K == Key::MPlus || s.K == Key::MMinus)
                left = cell + (s.K == Key::MPlus ? " + " : " - ") + Number(s.B, sep);
            else left = std::string(KeyName(s.K)) + " " + cell;
            break;
        }
        case TapeStep::Kind::Conversion:
            left = Number(s.A, sep) + " " + UnitName(s.Category, s.From, lang);
            result += " " + UnitName(s.Category, s.To, lang);
            break;
    }
    if (s.Error != Msg::None) result = std::string(MessageText(s.Error, lang));
    return left + " = " + result;
}

std::vector<std::string> TapeLines(const KeyReport& report, Lang lang, char sep) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < report.TapeCount; ++i) out.push_back(TapeLine(report.Tape[i], lang, sep));
    return out;
}

std::string TapeResultText(std::string_view line, char sep) {
    const std::size_t eq = line.rfind(" = ");
    if (eq == std::string_view::npos) return {};
    std::string_view rest = line.substr(eq + 3);
    rest = rest.substr(0, rest.find(' '));
    if (rest.empty() || rest.find_first_not_of(std::string("0123456789+-E") + sep) != std::string_view::npos) return {};
    return std::string(rest);
}

void Tape::Add(std::string line) {
    Lines.push_back(std::move(line));
    while (Lines.size() > kKept) Lines.pop_front();
}

std::vector<std::string> TapeLinesFromFile(std::string_view bytes) {
    // A line is short: the last kKept of them lie well inside the file's last megabyte.
    constexpr std::size_t kTail = std::size_t{1} << 20;
    if (bytes.size() > kTail) {
        bytes = bytes.substr(bytes.size() - kTail);
        const std::size_t nl = bytes.find('\n');
        bytes = nl == std::string_view::npos ? std::string_view{} : bytes.substr(nl + 1);  // a cut first line
    }
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    std::deque<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos) end = bytes.size();
        std::string_view line = bytes.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!line.empty() && ValidUtf8Text(line)) {
            lines.emplace_back(line);
            if (lines.size() > Tape::kKept) lines.pop_front();
        }
        start = end + 1;
    }
    return {lines.begin(), lines.end()};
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
