// SPDX-License-Identifier: GPL-3.0-or-later
// Engine speed against the C library in the same run: a key press (with its formatting)
// against one snprintf("%.15Lg"), formatting against snprintf, parsing against strtold. For
// each class of scientific keys it also tells how many of its presses the last level decided;
// the class "undecided" holds only such presses, the last level's cost on its own.
#include <benchmark/benchmark.h>
#include <gmp.h>
#include <mpfr.h>

#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "key_tokens.h"
#include "number_format.h"
#include "number_parse.h"
#include "ratio_reporter.h"
#include "session.h"
#include "wide.h"

using namespace calvorex;

namespace {

// Values as a calculator meets them: typed numbers, quotients with long fractions, products,
// roots, and one in ten spread over 1e-30 .. 1e30.
std::vector<long double> Values() {
    // The fixed seed makes every call return the same 1,024 values, so Snprintf, FormatAndIndicate
    // and, through Texts, the plain parsing pair all work on one list. An added or reordered draw
    // changes the input on both sides of those ratios.
    std::mt19937_64 rng(7);
    std::uniform_int_distribution<int> kind(0, 9), digits(1, 9), decimals(0, 4), ex(-30, 30);
    std::uniform_int_distribution<long long> n(1, 99999999);
    std::uniform_real_distribution<double> mant(-10, 10);
    std::vector<long double> v;
    // The size is a power of two because the timed loops wrap their index with & 1023. Another
    // size needs other masks, or the loops would skip values or read past the end.
    while (v.size() < 1024) {
        const long double a = static_cast<long double>(n(rng)), b = static_cast<long double>(n(rng));
        switch (kind(rng)) {
            case 0: case 1: {
                long double x = static_cast<long double>(n(rng) % 1000000000);
                // Each pass moves the point one place to the left: 12345 with two decimals drawn
                // ends as 123.45.
                for (int d = decimals(rng); d > 0; --d) x /= 10;
                v.push_back(x);
                break;
            }
            case 2: case 3: v.push_back(a / b); break;
            case 4: v.push_back(-a / 7); break;
            case 5: v.push_back(a * b / 1000); break;
            case 6: v.push_back(std::sqrt(a)); break;
            case 7: v.push_back(a - b); break;
            case 8: v.push_back(1 / a); break;
            default: {
                long double x = mant(rng);
                // The two loops draw separately, and a draw of zero or below skips its loop. Draws
                // of 12 and 5 scale by 1e7, draws of -3 and 20 by 1e-20.
                for (int e = ex(rng); e > 0; --e) x *= 10;
                for (int e = ex(rng); e > 0; --e) x /= 10;
                v.push_back(x / 3);
            }
        }
    }
    return v;
}

// The texts the calculator parses: what the user types and the general forms of results.
std::vector<std::string> Texts() {
    std::vector<std::string> t;
    for (long double x : Values()) t.push_back(FormatGeneral(x, '.'));
    return t;
}

// A long mixed sequence: typing, operations, sign, backspace, percent, roots, clears.
std::vector<Key> KeySequence() {
    // The space that ends each literal but the last keeps its final token apart from the first
    // token of the next one.
    const char* line =
        "1 2 3 . 4 5 + 6 7 . 8 9 * 2 = Sign 1 / 3 = Back 9 8 7 6 5 4 3 2 1 - 0 . 0 0 1 = sqrt "
        "5 + 5 % 7 1/x CE 4 2 . 5 * 1 0 0 0 0 = = = C 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 * 9 = "
        "0 . 1 + 0 . 2 = 2 5 6 sqrt sqrt sqrt Back 3 . 1 4 1 5 9 2 6 5 Sign - 1 =";
    std::vector<Key> keys;
    std::string tok;
    // Digits, the point, Sign and Back are mapped here; other tokens go through KeyFromToken, and
    // one it has no key for adds nothing to the sequence. The early return lets repeated spaces
    // pass.
    auto flush = [&] {
        if (tok.empty()) return;
        if (tok == "Sign") keys.push_back(Key::Sign);
        else if (tok == "Back") keys.push_back(Key::Back);
        else if (tok == ".") keys.push_back(Key::Sep);
        else if (tok.size() == 1 && tok[0] >= '0' && tok[0] <= '9') keys.push_back(DigitKey(tok[0] - '0'));
        else if (auto k = KeyFromToken(tok)) keys.push_back(*k);
        tok.clear();
    };
    for (const char* p = line; *p; ++p) {
        if (*p == ' ') flush();
        else tok += *p;
    }
    // No space follows the final "=", so it is still waiting in tok when the loop ends.
    flush();
    return keys;
}

void Snprintf(benchmark::State& st) {
    const auto v = Values();
    char buf[64];
    std::size_t i = 0;
    for (auto _ : st) {
        // Clobbering memory after the call makes the compiler treat buf as read, so the formatting
        // cannot be dropped as unused work.
        benchmark::DoNotOptimize(std::snprintf(buf, sizeof buf, "%.15Lg", v[i++ & 1023]));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(Snprintf);

// A result's general form and indicator text as every key that computes makes them, into
// strings kept between calls, from values read in place as the registers are.
void FormatAndIndicate(benchmark::State& st) {
    const auto v = Values();
    FormatOptions o;
    o.ThouSepOn = true;
    std::string general, shown;
    std::size_t i = 0;
    for (auto _ : st) {
        FormatResultInto(general, shown, v[i++ & 1023], false, o);
        benchmark::DoNotOptimize(shown.data());
    }
}
BENCHMARK(FormatAndIndicate);

// The calculator keeps its state from press to press, also when the sequence wraps from its last
// "=" to its first digit. The time is therefore an average over this mix of keys, not the cost of
// one key; StartUp stays outside the timing.
void KeyPress(benchmark::State& st) {
    const auto keys = KeySequence();
    Calculator c;
    StartUp(c);
    std::size_t i = 0;
    for (auto _ : st) {
        Press(c, keys[i]);
        benchmark::DoNotOptimize(c.IndicatorText.data());
        // The sequence length follows from the text above and need not be a power of two, so the
        // index is compared instead of masked.
        if (++i == keys.size()) i = 0;
    }
}
BENCHMARK(KeyPress);

// One press of a scientific key on a value already on the indicator, with its result's
// formatting, for a class of keys over arguments spread across their usual ranges.
struct SciPress {
    Key K;
    AngleUnit Unit;
    long double X;
};

// A press whose result lies a hair from a rounding midpoint, where the function is flat: the
// argument nearest to f^-1(m) for a midpoint m next to 1 (cos in the four units, ch, e^x) or
// next to a quarter turn (arctg in the four units), which only the last level decides.
SciPress FlatPress(std::size_t i) {
    mpfr_t m, x, t;
    mpfr_inits2(256, m, x, t, nullptr);
    const auto angle = static_cast<AngleUnit>(i % 4);
    const unsigned long full = angle == AngleUnit::Degrees ? 360 : angle == AngleUnit::Grads ? 400
                               : angle == AngleUnit::Cycles ? 1 : 0;
    const double k = static_cast<double>(i / 16 % 64) + 1.5;  // (k + 1/2) units, k >= 1
    const auto near_one = [&](double units, long exponent) {  // m = 1 + units 2^exponent
        mpfr_set_d(m, units, MPFR_RNDN);
        mpfr_mul_2si(m, m, exponent, MPFR_RNDN);
        mpfr_add_ui(m, m, 1, MPFR_RNDN);
    };
    SciPress p{Key::Cos, angle, 0};
    switch (i / 4 % 4) {
        case 0:  // cos x = 1 - (k + 1/2) 2^-64
            near_one(-k, -64);
            full ? mpfr_acosu(x, m, full, MPFR_RNDN) : mpfr_acos(x, m, MPFR_RNDN);
            break;
        case 1:  // ch x = 1 + (k + 1/2) 2^-63
            p.K = Key::Ch;
            near_one(k, -63);
            mpfr_acosh(x, m, MPFR_RNDN);
            break;
        case 2: {  // arctg x = a quarter turn less (k + 1/2) units of its last place
            p.K = Key::Arctg;
            if (full) mpfr_set_d(t, static_cast<double>(full) / 4.0, MPFR_RNDN);
            else mpfr_const_pi(t, MPFR_RNDN), mpfr_div_2ui(t, t, 1, MPFR_RNDN);
            const long double q = mpfr_get_ld(t, MPFR_RNDD);
            mpfr_set_ld(m, q, MPFR_RNDN);
            mpfr_set_ld(t, (q - std::nextafter(q, 0.0L)) * static_cast<long double>(k), MPFR_RNDN);
            mpfr_sub(m, m, t, MPFR_RNDN);
            full ? mpfr_tanu(x, m, full, MPFR_RNDN) : mpfr_tan(x, m, MPFR_RNDN);
            break;
        }
        default:  // e^x = 1 + (k + 1/2) 2^-63
            p.K = Key::Exp;
            near_one(k, -63);
            mpfr_log(x, m, MPFR_RNDN);
            break;
    }
    p.X = mpfr_get_ld(x, MPFR_RNDN);
    mpfr_clears(m, x, t, nullptr);
    return p;
}

std::vector<SciPress> SciPresses(const std::string& cls);

// One press of p on c.
void PressScientific(Calculator& c, const SciPress& p, long double exponent) {
    c.Angle = p.Unit;
    c.Reg.CurValue = p.X;
    if (p.K == Key::XY) {
        Press(c, Key::XY);
        c.Reg.CurValue = exponent;
        Press(c, Key::Eq);
    } else {
        Press(c, p.K);
    }
}

std::vector<long double> Exponents() {
    std::mt19937_64 rng(13);
    std::uniform_real_distribution<double> exponent(-8, 8);
    std::vector<long double> exponents(1024);
    for (long double& y : exponents) y = exponent(rng);
    return exponents;
}

// How many of the class's presses the last level decided.
int LastLevelPresses(const std::string& cls) {
    static int count;
    count = 0;
    wide::levelObserver = [](wide::Level level, wide::Wide, int, long double) {
        if (level == wide::Level::Last) ++count;
    };
    const auto presses = SciPresses(cls);
    const auto exponents = Exponents();
    Calculator c;
    StartUp(c);
    for (std::size_t i = 0; i < presses.size(); ++i) PressScientific(c, presses[i], exponents[i]);
    wide::levelObserver = nullptr;
    return count;
}

std::vector<SciPress> SciPresses(const std::string& cls) {
    std::mt19937_64 rng(11);
    std::uniform_real_distribution<double> unit(0, 1);
    const auto between = [&](double lo, double hi) { return static_cast<long double>(lo + (hi - lo) * unit(rng)); };
    std::vector<SciPress> out;
    while (out.size() < 1024) {
        const std::size_t i = out.size();
        const auto angle = static_cast<AngleUnit>(i % 4);
        if (cls == "trig") {
            static constexpr Key kKeys[] = {Key::Sin, Key::Cos, Key::Tg, Key::Ctg, Key::Sec, Key::Cosec};
            const long double x = angle == AngleUnit::Radians ? between(-10, 10) : between(-720, 720);
            out.push_back({kKeys[(i / 4) % 6], angle, angle == AngleUnit::Cycles ? x / 360 : x});
        } else if (cls == "inverse trig") {
            static constexpr Key kKeys[] = {Key::Arcsin, Key::Arccos, Key::Arctg, Key::Arcctg};
            const Key k = kKeys[(i / 4) % 4];
            out.push_back({k, angle, k == Key::Arcsin || k == Key::Arccos ? between(-1, 1) : between(-50, 50)});
        } else if (cls == "hyperbolic") {
            static constexpr Key kKeys[] = {Key::Sh, Key::Ch, Key::Th, Key::Cth, Key::Sech, Key::Cosech};
            out.push_back({kKeys[i % 6], angle, between(-20, 20)});
        } else if (cls == "inverse hyperbolic") {
            const long double x = between(-0.99, 0.99);
            switch (i % 4) {
                case 0: out.push_back({Key::Arsh, angle, between(-1000, 1000)}); break;
                case 1: out.push_back({Key::Arch, angle, 1 + std::fabs(x) * 100}); break;
                case 2: out.push_back({Key::Arth, angle, x}); break;
                default: out.push_back({Key::Arcth, angle, 1 / x}); break;
            }
        } else if (cls == "powers and logarithms") {
            static constexpr Key kKeys[] = {Key::Ln, Key::Lg, Key::Exp, Key::Cbrt, Key::X2, Key::X3};
            const Key k = kKeys[i % 6];
            out.push_back({k, angle, k == Key::Exp ? between(-50, 50) : between(0.001, 1000)});
        } else if (cls == "undecided") {
            out.push_back(FlatPress(i));
        } else {  // x^y: the base, and the exponent as a second value
            out.push_back({Key::XY, angle, between(0.01, 100)});
        }
    }
    return out;
}

void ScientificKey(benchmark::State& st, const std::string& cls) {
    const auto presses = SciPresses(cls);
    const auto exponents = Exponents();
    Calculator c;
    StartUp(c);
    std::size_t i = 0;
    for (auto _ : st) {
        PressScientific(c, presses[i], exponents[i]);
        benchmark::DoNotOptimize(c.IndicatorText.data());
        i = (i + 1) & 1023;
    }
}

const char* const kSciClasses[] = {"trig", "inverse trig", "hyperbolic", "inverse hyperbolic",
                                   "powers and logarithms", "x^y", "undecided"};

// Texts beyond the typed forms: "long mantissas" of 30 to 40 digits, "large exponents" with up
// to 19 digits and exponents out to the ends of the range.
std::vector<std::string> ParseTexts(const std::string& kind) {
    if (kind.empty()) return Texts();
    std::mt19937_64 rng(17);
    std::uniform_int_distribution<int> digit(0, 9), longLength(30, 40), shortLength(1, 19), point(0, 8);
    std::uniform_int_distribution<int> small(-30, 30), large(-4900, 4900);
    std::vector<std::string> t;
    while (t.size() < 1024) {
        const bool longMantissa = kind == "long mantissas";
        const int n = longMantissa ? longLength(rng) : shortLength(rng);
        // The first digit runs from 1 to 9, so no text starts with a zero that would shorten its
        // mantissa.
        std::string d(1, static_cast<char>('1' + digit(rng) % 9));
        for (int k = 1; k < n; ++k) d += static_cast<char>('0' + digit(rng));
        const int p = point(rng);
        // Position 3 turns 12345 into 123.45 and position 0 gives .12345; a position at or past
        // the end leaves a whole number. At most eight digits stand before the point, so even
        // e4900 stays near 1e4908, within the range of an 80-bit long double.
        if (p < n) d.insert(static_cast<std::size_t>(p), 1, '.');
        int e = longMantissa ? small(rng) : large(rng);
        // Small exponents are pushed outwards so that this kind holds only large ones: 5 becomes
        // 35, -5 becomes -35 and 0 becomes 30.
        if (!longMantissa && e > -30 && e < 30) e += e < 0 ? -30 : 30;
        t.push_back(d + "e" + std::to_string(e));
    }
    return t;
}

const char* const kParseKinds[] = {"", "long mantissas", "large exponents"};

// Registration and the ratio rows both build their names here. They must agree, since PrintRatios
// skips a row whose names it has no time for.
std::string Suffixed(const char* name, const std::string& kind) {
    return kind.empty() ? name : std::string(name) + "/" + kind;
}

void Strtold(benchmark::State& st, const std::string& kind) {
    const auto t = ParseTexts(kind);
    std::size_t i = 0;
    for (auto _ : st) benchmark::DoNotOptimize(std::strtold(t[i++ & 1023].c_str(), nullptr));
}

// Builds its texts from the same kind and seed as Strtold, so both parse identical input in the
// same order.
void ParseNumberBench(benchmark::State& st, const std::string& kind) {
    const auto t = ParseTexts(kind);
    std::size_t i = 0;
    for (auto _ : st) benchmark::DoNotOptimize(ParseNumber(t[i++ & 1023], '.'));
}

}  // namespace

int main(int argc, char** argv) {
    for (const char* kind : kParseKinds) {
        benchmark::RegisterBenchmark(Suffixed("Strtold", kind).c_str(),
                                     [kind](benchmark::State& st) { Strtold(st, kind); });
        benchmark::RegisterBenchmark(Suffixed("ParseNumber", kind).c_str(),
                                     [kind](benchmark::State& st) { ParseNumberBench(st, kind); });
    }
    for (const char* cls : kSciClasses)
        benchmark::RegisterBenchmark((std::string("ScientificKey/") + cls).c_str(),
                                     [cls](benchmark::State& st) { ScientificKey(st, cls); });
    calvorex::bench::InitializeWithRepetitions(&argc, argv);
    calvorex::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::vector<std::pair<std::pair<std::string, std::string>, double>> rows = {
        {{"KeyPress", "Snprintf"}, 1.0},
        {{"FormatAndIndicate", "Snprintf"}, 0.3},
        {{"ParseNumber", "Strtold"}, 0.5},
    };
    for (const char* kind : {"long mantissas", "large exponents"})
        rows.push_back({{Suffixed("ParseNumber", kind), Suffixed("Strtold", kind)}, 1.0});
    // The undecided presses pay for MPFR at 160 bits and more, once in many millions of presses.
    for (const char* cls : kSciClasses)
        rows.push_back({{std::string("ScientificKey/") + cls, "Snprintf"}, std::string(cls) == "undecided" ? 100.0 : 4.0});
    bool ok = reporter.PrintRatios(rows);
    std::printf("\n%-58s %8s\n", "presses the last level decided", "of 1024");
    for (const char* cls : kSciClasses) {
        const int last = LastLevelPresses(cls);
        std::printf("%-58s %8d\n", (std::string("ScientificKey/") + cls).c_str(), last);
        if (std::string(cls) == "undecided" && last != 1024) {
            std::printf("  (the undecided class must reach the last level on every press)\n");
            ok = false;
        }
    }
    benchmark::Shutdown();
    return ok ? 0 : 1;
}
