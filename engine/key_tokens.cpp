/*
 * Translates between key names in text and Key values through one constant table. KeyFromToken and
 * TokenOfKey both scan that table from the top, so the order of its rows settles which name a key
 * gets back. Digits and the separator have no rows: TokenOfKey answers them itself, while
 * KeyFromToken finds nothing for them and IsDigitToken recognises their characters.
 */
#include "key_tokens.h"

#include <array>
#include <utility>

namespace calvorex {

namespace {

struct Row {
    std::string_view Token;
    Key K;
};

// The first row of a key gives its canonical token.
constexpr Row kRows[] = {
    {"+", Key::Plus}, {"-", Key::Minus}, {"*", Key::Mul}, {"/", Key::Div}, {"=", Key::Eq},
    {"%", Key::Percent}, {"sqrt", Key::Sqrt}, {"@", Key::Sqrt},
    {"+/-", Key::Sign}, {"s", Key::Sign}, {"S", Key::Sign},
    {"1/x", Key::Inv}, {"r", Key::Inv}, {"R", Key::Inv},
    {"C", Key::C}, {"CE", Key::CE}, {"BACK", Key::Back},
    // memory
    {"MC", Key::MC}, {"MR", Key::MR}, {"M+", Key::MPlus}, {"M-", Key::MMinus},
    {"M1", Key::M1}, {"M2", Key::M2}, {"M3", Key::M3}, {"M4", Key::M4}, {"M5", Key::M5},
    {"M6", Key::M6}, {"M7", Key::M7}, {"M8", Key::M8}, {"M9", Key::M9}, {"M10", Key::M10},
    // statistics
    {"StatEnter", Key::StatEnter}, {"N", Key::StatCount}, {"Mean", Key::StatMean}, {"Sum", Key::StatSum},
    {"Sum2", Key::StatSum2}, {"SigmaN", Key::StatSigmaN}, {"SigmaN1", Key::StatSigmaN1},
    // scientific panel
    {"Rad", Key::Rad}, {"Deg", Key::Deg}, {"Grad", Key::Grad}, {"Cycle", Key::Cycle},
    {"sin", Key::Sin}, {"cos", Key::Cos}, {"tg", Key::Tg}, {"ctg", Key::Ctg}, {"sec", Key::Sec},
    {"cosec", Key::Cosec}, {"arcsin", Key::Arcsin}, {"arccos", Key::Arccos}, {"arctg", Key::Arctg},
    {"arcctg", Key::Arcctg},
    {"sh", Key::Sh}, {"ch", Key::Ch}, {"th", Key::Th}, {"cth", Key::Cth}, {"sech", Key::Sech},
    {"cosech", Key::Cosech}, {"Arsh", Key::Arsh}, {"Arch", Key::Arch}, {"Arth", Key::Arth},
    {"Arcth", Key::Arcth},
    {"x^2", Key::X2}, {"x^3", Key::X3}, {"cbrt", Key::Cbrt}, {"ln", Key::Ln}, {"lg", Key::Lg},
    {"Exp", Key::Exp}, {"n!", Key::Factorial}, {"pi", Key::Pi}, {"x^y", Key::XY}, {"logxy", Key::LogXY},
    // scientific (insert rows above this line)
};

}  // namespace

// The whole token must match, case included: "C" is a key but "c" gives nullopt, as do "7" and
// ".".
std::optional<Key> KeyFromToken(std::string_view token) {
    for (const Row& r : kRows)
        if (r.Token == token) return r.K;
    return std::nullopt;
}

std::string_view TokenOfKey(Key k) {
    // D0 to D9 are the enum's first values, 0 to 9, so the key itself is the index: D7 picks "7".
    if (k >= Key::D0 && k <= Key::D9) {
        static constexpr std::string_view kDigits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
        return kDigits[static_cast<int>(k)];
    }
    if (k == Key::Sep) return ".";
    for (const Row& r : kRows)
        if (r.K == k) return r.Token;
    // A value without a row, such as Count_, yields an empty view.
    return {};
}

// Tests characters, not number form: "1.2.3" and "," pass, "-5" fails. Without the check for
// empty, the loop would accept an empty token.
bool IsDigitToken(std::string_view token) {
    if (token.empty()) return false;
    for (char ch : token)
        if (!((ch >= '0' && ch <= '9') || ch == '.' || ch == ','))
            return false;
    return true;
}

}  // namespace calvorex
