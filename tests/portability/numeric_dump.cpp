// SPDX-License-Identifier: GPL-3.0-or-later
// Prints, bit for bit, what the engine computes for a fixed set of arguments: every scientific
// function in every angle unit, x^y and the logarithm to a base, ParseNumber, the number
// formatting, the statistics and every unit conversion. The Linux and the Windows build must
// print the same text (line endings aside).
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "Convert.h"
#include "number_format.h"
#include "number_parse.h"
#include "scimath.h"
#include "session.h"
#include "statistics.h"

using namespace calvorex;

namespace {

// The ten bytes of an extended value: sign and exponent, then the significand with its integer bit.
std::string Hex(long double x) {
    // Only the first ten bytes are read below, so the padding that pads a long double out to its
    // full size never reaches the text. 1.0L prints as 3fff:8000000000000000 and -1.0L as
    // bfff:8000000000000000.
    unsigned char b[sizeof(long double)] = {};
    std::memcpy(b, &x, sizeof x);
    std::uint64_t significand = 0;
    std::memcpy(&significand, b, 8);
    // Byte 9 is the high one, since the layout is little-endian. Its top bit is the sign and the
    // other fifteen bits are the biased exponent.
    const unsigned top = b[8] | (b[9] << 8);
    // Four digits, a colon, sixteen digits and the terminator take 22 bytes.
    char text[32];
    std::snprintf(text, sizeof text, "%04x:%016llx", top, static_cast<unsigned long long>(significand));
    return text;
}

// A missing value gets a word that cannot be confused with the hex form, so a fault on one
// platform and a number on the other show up as different text.
std::string Hex(const MaybeValue& v) { return v ? Hex(*v) : std::string("fault"); }

// Inverse of Hex. The exponent is biased by 0x3fff, so (true, 0x3fff, 1ull << 63) gives -1.
// Nothing is normalised here: the caller must set or clear the integer bit to suit the exponent.
long double FromBits(bool negative, unsigned exponent, std::uint64_t significand) {
    unsigned char b[sizeof(long double)] = {};
    std::memcpy(b, &significand, 8);
    const unsigned top = (negative ? 0x8000u : 0u) | (exponent & 0x7fffu);
    b[8] = static_cast<unsigned char>(top & 0xff);
    b[9] = static_cast<unsigned char>(top >> 8);
    long double x;
    std::memcpy(&x, b, sizeof x);
    return x;
}

// mt19937_64's sequence is fixed by the standard; the distributions are not, so none is used.
std::vector<long double> Arguments() {
    std::vector<long double> xs = {0.0L, -0.0L, 1, -1, 0.5L, -0.5L, 2, 3, 10, 0.1L, 1e-5L, 1e-300L,
                                   sci::kPi, sci::kPi / 2, sci::kPi / 4, 2 * sci::kPi, 1e15L, 1e18L, 1e19L,
                                   1e300L, 1e4000L, -1e4000L, 11356.5L, 11357.2L, 11358, 1754, 1755, 170.5L,
                                   std::numeric_limits<long double>::max(),
                                   std::numeric_limits<long double>::min(),
                                   std::numeric_limits<long double>::denorm_min(),
                                   -std::numeric_limits<long double>::denorm_min(),
                                   std::nextafter(1.0L, 2.0L), std::nextafter(1.0L, 0.0L),
                                   std::nextafter(-1.0L, -2.0L), std::nextafter(-1.0L, 0.0L),
                                   // where a function is flat, results a hair from a midpoint that
                                   // only the last level decides (cos, sec, arctg)
                                   0xf.ea5dd5c5a4a6112p-30L, 0x9.383410c8174d112p-32L, 0x8.d23e3f72d289d51p-37L,
                                   0xa.cdc58fa7664c6bcp-36L, -0xf.ea5dd5c5a4a611p+60L,
                                   2.146592470186969105102E-09L, 1.482245913631239307787E-08L};
    // Quarter and eighth turns in every unit, and their neighbours.
    for (int k = -16; k <= 16; ++k) {
        for (long double turn : {360.0L, 400.0L, 1.0L, 2 * sci::kPi}) {
            const long double x = turn * k / 16;
            xs.push_back(x);
            xs.push_back(std::nextafter(x, 1e5L));
            xs.push_back(std::nextafter(x, -1e5L));
        }
    }
    for (int n = 0; n <= 40; ++n) xs.push_back(n + 0.5L * (n % 2));
    std::mt19937_64 bits(20240501);
    // Mostly moderate magnitudes, where the functions have their interesting values ...
    for (int i = 0; i < 2400; ++i) {
        const std::uint64_t r = bits();
        const unsigned exponent = 0x3fff - 40 + static_cast<unsigned>(bits() % 64);
        xs.push_back(FromBits(r & 1, exponent, (bits() >> 1) | (1ull << 63)));
    }
    // ... and some anywhere in the range, subnormals included.
    for (int i = 0; i < 400; ++i) {
        const std::uint64_t r = bits();
        const unsigned exponent = static_cast<unsigned>(bits() % 0x7fff);
        std::uint64_t significand = bits();
        if (exponent != 0) significand |= 1ull << 63;
        else significand &= ~(1ull << 63);
        xs.push_back(FromBits(r & 1, exponent, significand));
    }
    return xs;
}

// Collects the whole dump in memory, one record a line with its fields set apart by single spaces.
// main writes it out in one go at the end.
struct Dump {
    std::string out;
    void Line(const std::string& a, const std::string& b, const std::string& c, const std::string& d = {}) {
        out += a;
        out += ' ';
        out += b;
        out += ' ';
        out += c;
        // Without a fourth field the line ends right after the third, with no trailing space.
        if (!d.empty()) {
            out += ' ';
            out += d;
        }
        out += '\n';
    }
};

void Functions(Dump& t, const std::vector<long double>& xs) {
    using Angular = MaybeValue (*)(long double, AngleUnit);
    using Plain = MaybeValue (*)(long double);
    // The order of the rows is the order of the lines, and the names are part of the compared
    // text.
    const struct { const char* name; Angular f; } angular[] = {
        {"sin", sci::Sin}, {"cos", sci::Cos}, {"tg", sci::Tg}, {"ctg", sci::Ctg}, {"sec", sci::Sec},
        {"cosec", sci::Cosec}, {"arcsin", sci::Arcsin}, {"arccos", sci::Arccos}, {"arctg", sci::Arctg},
        {"arcctg", sci::Arcctg}};
    const struct { const char* name; Plain f; } plain[] = {
        {"sh", sci::Sh}, {"ch", sci::Ch}, {"th", sci::Th}, {"cth", sci::Cth}, {"sech", sci::Sech},
        {"cosech", sci::Cosech}, {"arsh", sci::Arsh}, {"arch", sci::Arch}, {"arth", sci::Arth},
        {"arcth", sci::Arcth}, {"x^2", sci::Square}, {"x^3", sci::Cube}, {"cbrt", sci::CubeRoot},
        {"ln", sci::Ln}, {"lg", sci::Lg}, {"exp", sci::Exp}, {"n!", sci::Factorial}};
    const struct { const char* name; AngleUnit u; } units[] = {
        {"rad", AngleUnit::Radians}, {"deg", AngleUnit::Degrees}, {"grad", AngleUnit::Grads},
        {"cycle", AngleUnit::Cycles}};
    // One argument yields 65 lines here: ten functions and two angle conversions in four units,
    // then seventeen functions without a unit.
    for (const long double x : xs) {
        const std::string hx = Hex(x);
        for (const auto& u : units) {
            for (const auto& f : angular) t.Line(f.name, u.name, hx, Hex(f.f(x, u.u)));
            t.Line("to-rad", u.name, hx, Hex(MakeRadOnly(x, u.u)));
            t.Line("from-rad", u.name, hx, Hex(MakeFromRad(x, u.u)));
        }
        for (const auto& f : plain) t.Line(f.name, "-", hx, Hex(f.f(x)));
    }
    // Pairs: each argument with a few bases and exponents, and neighbouring arguments.
    const long double seconds[] = {0, 1, -1, 2, -2, 0.5L, 3, 10, -3, 1.0L / 3, 100, 1e-3L};
    for (std::size_t i = 0; i < xs.size(); ++i) {
        // The 12 is the length of seconds and has to change with it. The second index strides
        // through the list: i = 0 takes xs[3] and i = 1 takes xs[10], wrapping round at the end.
        const long double ys[] = {seconds[i % 12], xs[(i * 7 + 3) % xs.size()]};
        for (const long double y : ys) {
            t.Line("x^y", Hex(xs[i]), Hex(y), Hex(Power(xs[i], y)));
            t.Line("logxy", Hex(xs[i]), Hex(y), Hex(LogXY(xs[i], y)));
        }
    }
}

// The brackets make empty text and leading or trailing blanks visible.
std::string Quoted(const std::string& s) { return "[" + s + "]"; }

void Parsing(Dump& t) {
    // Besides malformed text, the list holds values next to the largest finite extended number,
    // the smallest subnormal and half of that, where the last digits decide how the result rounds.
    std::vector<std::string> texts = {"", " ", "0", "-0", "+0", "1", "1.", ".5", ".", "-.", "1e", "1e+", "1E-5",
                                      "  12.5  ", "1,5", "1 5", "0x10", "inf", "nan", "1e4932", "1.18973149535723176502e4932",
                                      "1.18973149535723176503e4932", "1e4933", "3.64519953188247460253e-4951",
                                      "1.82259976594123730126e-4951", "1.8225997659412373012e-4951", "1e-4952",
                                      "1e-5000", "1e499", "1e500", "1e5000", "123456789012345678901234567890",
                                      "0.1", "0.2", "0.3", "2.5", "-2.5e-3", "9999999999999999999",
                                      "18446744073709551615", "18446744073709551616", "1" + std::string(4932, '0'),
                                      "1." + std::string(4932, '0') + "1"};
    // A generator of its own, so the texts do not depend on how many draws Arguments makes.
    std::mt19937_64 bits(77);
    const char digits[] = "0123456789";
    for (int i = 0; i < 1500; ++i) {
        // Up to 21 whole digits, up to 24 decimals and an exponent up to 4999, each part optional.
        // Empty text, a lone sign or point and a bare exponent can therefore come up too.
        std::string s;
        if (bits() % 4 == 0) s += '-';
        const int whole = static_cast<int>(bits() % 22);
        for (int k = 0; k < whole; ++k) s += digits[bits() % 10];
        if (bits() % 2) {
            s += '.';
            const int frac = static_cast<int>(bits() % 25);
            for (int k = 0; k < frac; ++k) s += digits[bits() % 10];
        }
        if (bits() % 3 == 0) {
            s += 'e';
            const std::uint64_t sign = bits() % 3;
            if (sign == 1) s += '-';
            if (sign == 2) s += '+';
            s += std::to_string(bits() % 5000);
        }
        texts.push_back(s);
    }
    for (const std::string& s : texts) {
        // Each text is tried with both separators, so 2.5 and 1,5 also meet the one they were not
        // written for.
        for (const char sep : {'.', ','}) {
            const ParseResult r = ParseNumber(s, sep);
            const char* error = r.Error == ParseError::None ? "ok" : r.Error == ParseError::Syntax ? "syntax" : "overflow";
            // Long texts are cut to 30 characters plus their length: a 1 with 4932 zeros ends in
            // ...4933. The value is printed on errors as well, so what a failed parse leaves in it
            // is compared too.
            t.Line("parse", std::string(1, sep), Quoted(s.size() > 60 ? s.substr(0, 30) + "..." + std::to_string(s.size()) : s),
                   std::string(error) + " " + Hex(r.Value));
        }
    }
}

void Formatting(Dump& t, const std::vector<long double>& xs) {
    FormatOptions grouped;
    grouped.Sep = ',';
    grouped.GroupSep = "\xc2\xa0";  // a no-break space: a group separator of two bytes
    grouped.ThouSepOn = true;
    const FormatOptions plain;
    // Both strings live across the loop, so FormatResultInto is handed buffers still holding the
    // previous result.
    std::string entry, display;
    for (const long double x : xs) {
        const std::string hx = Hex(x);
        t.Line("general", hx, Quoted(FormatGeneral(x, '.')));
        t.Line("exponent", hx, Quoted(ExponentForm(x, ',')));
        t.Line("fixed", hx, Quoted(FixedForm(x, 18, 6, grouped)));
        t.Line("fixed", hx, Quoted(FixedForm(x, 7, 2, plain)));
        FormatResultInto(entry, display, x, false, grouped);
        t.Line("result", hx, Quoted(entry), Quoted(display));
        t.Line("indicate", hx, Quoted(Indicate(x, "12.345", true, plain)));
    }
}

void Statistics(Dump& t, const std::vector<long double>& xs) {
    const auto hex = [](const std::optional<long double>& v) { return v ? Hex(*v) : std::string("fault"); };
    // Runs of arguments of growing length, the tiny and the huge among them.
    for (std::size_t start = 0, n = 1; start + n <= xs.size(); start += n, n = n % 40 + 1) {
        // The loop header advances start by the old n before n changes, so runs never overlap:
        // 0+1, 1+2, 3+3, and after 40 the length returns to 1. A tail shorter than the next run is
        // left out.
        const std::span<const long double> x(xs.data() + start, n);
        const std::string id = std::to_string(start) + "+" + std::to_string(n);
        t.Line("stat", id, hex(SummaX(x)) + " " + hex(SummaX2(x)), hex(StatMean(x)));
        t.Line("sigma", id, hex(StatSigma(x, false)), hex(StatSigma(x, true)));
    }
}

// Every unit to every unit of its category, through the key session as the window converts.
void Conversions(Dump& t) {
    const char* values[] = {"1", "37.5", "-40", "1e300", "0.001", "123456789"};
    for (int category = 0; category < kCategoryCount; ++category) {
        for (int from = 0; from < UnitCount(category); ++from) {
            for (int to = 0; to < UnitCount(category); ++to) {
                for (const char* value : values) {
                    // A fresh session for each line keeps one conversion from influencing the
                    // next.
                    Session s;
                    StartSession(s);
                    const std::string conv =
                        "conv:" + std::to_string(category) + ":" + std::to_string(from) + ":" + std::to_string(to);
                    bool parsed = true;
                    // The value must go in before the conversion token, which works on what the
                    // session then holds.
                    for (const std::string& token : {std::string("paste:") + value, conv}) {
                        const auto actions = ParseToken(token);
                        // One rejected token marks the line unparsed for good, but the remaining
                        // token is still applied and the indicator text is still printed.
                        parsed = parsed && actions;
                        if (actions)
                            for (const Action& a : *actions) Apply(s, a);
                    }
                    t.Line(conv, value, parsed ? Hex(s.Calc.Reg.CurValue) : "unparsed", Quoted(s.Calc.IndicatorText));
                }
            }
        }
    }
}

}  // namespace

int main() {
    const std::vector<long double> xs = Arguments();
    Dump t;
    Functions(t, xs);
    Parsing(t);
    Formatting(t, xs);
    Statistics(t, xs);
    Conversions(t);
    // A short write or a failed flush gives exit code 1, so a truncated dump does not pass for a
    // complete one.
    if (std::fwrite(t.out.data(), 1, t.out.size(), stdout) != t.out.size() || std::fflush(stdout) != 0) return 1;
    return 0;
}
