// Hyperbolic functions, powers, roots, logarithms and the factorial.
#include "scimath.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "wide_functions.h"

namespace calvorex {

using namespace wide;

namespace {

// Beyond this |x|, e^-2|x| no longer reaches the wide precision, so sh, ch, sech and cosech
// are a single exponential.
constexpr long double kOneExponential = 45;

MaybeValue Finite(long double v) {
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}

MaybeValue Signed(bool negative, Wide r) { return Finite(Round(negative ? Neg(r) : r)); }

// e^(a - ln 2) = e^a / 2, which fits where e^a alone would overflow.
long double HalfExp(long double a) { return ExpRounded(Sub({a, 0}, kLn2)); }

// 2 e^-a, the tail of sech and cosech.
long double TwiceExpMinus(long double a) { return ExpRounded(Add({-a, 0}, kLn2)); }

// sh a for 0 <= a < kOneExponential: (em + em / (em + 1)) / 2 with em = e^a - 1 never cancels.
Wide SinhWide(long double a) {
    const Wide em = Expm1({a, 0});
    return Scale(Add(em, Div(em, Add(em, 1.0L))), -1);
}

Wide CoshWide(long double a) {
    const Wide e = Exp({a, 0});
    return Scale(Add(e, Div({1, 0}, e)), -1);
}

// Arsh and Arch of x far above 1: ln 2x +- 1/(4x^2); the rest of the series is below 2^-120.
Wide LogTwice(long double x, long double sign) { return Add(Add(Log({x, 0}), kLn2), sign * 0.25L / x / x); }

// a^n for a whole n in [2, 256] as the exact product of integers, rounded once (ties to even),
// when the odd part of a to the n-th power fits in 256 bits and the result is normal. The wide
// path could land on the wrong side of such an exact tie (7^23 has 65 bits, the last one 1).
std::optional<long double> ExactWholePower(long double a, long double n) {
    if (!(n >= 2 && n <= 256) || std::nearbyint(n) != n) return std::nullopt;
    int e = 0;
    const long double f = std::frexp(a, &e);
    auto m = static_cast<std::uint64_t>(std::ldexp(f, 64));
    e -= 64;
    const int zeros = std::countr_zero(m);
    m >>= zeros;
    e += zeros;
    const int k = static_cast<int>(n);
    if ((64 - std::countl_zero(m)) * k > 256) return std::nullopt;
    std::uint64_t p[4] = {1, 0, 0, 0};
    const std::uint64_t m0 = m & 0xffffffffU, m1 = m >> 32;
    for (int i = 0; i < k; ++i) {
        std::uint64_t carry = 0;
        for (std::uint64_t& w : p) {
            // w * m + carry in 32-bit halves
            const std::uint64_t w0 = w & 0xffffffffU, w1 = w >> 32;
            const std::uint64_t p00 = w0 * m0, p01 = w0 * m1, p10 = w1 * m0, p11 = w1 * m1;
            const std::uint64_t mid = (p00 >> 32) + (p01 & 0xffffffffU) + (p10 & 0xffffffffU);
            std::uint64_t lo = (mid << 32) | (p00 & 0xffffffffU);
            std::uint64_t hi = p11 + (p01 >> 32) + (p10 >> 32) + (mid >> 32);
            lo += carry;
            if (lo < carry) ++hi;
            w = lo;
            carry = hi;
        }
    }
    int lead = 0;
    for (int w = 3; w >= 0; --w)
        if (p[w] != 0) {
            lead = 64 * w + 63 - std::countl_zero(p[w]);
            break;
        }
    const auto bit = [&p](int i) { return i >= 0 && ((p[i / 64] >> (i % 64)) & 1U) != 0; };
    const int shift = lead > 63 ? lead - 63 : 0;
    std::uint64_t top = 0;
    for (int i = 0; i < 64; ++i)
        if (bit(shift + i)) top |= std::uint64_t{1} << i;
    long double r = static_cast<long double>(top);
    if (shift > 0 && bit(shift - 1)) {
        bool sticky = false;
        for (int i = 0; i < shift - 1 && !sticky; ++i) sticky = bit(i);
        if (sticky || (top & 1U)) r += 1;  // exact: r < 2^64, and 2^64 is representable
    }
    const long long scale = static_cast<long long>(e) * k + shift;
    if (lead + scale < -16382) return std::nullopt;  // subnormal: leave it to the wide path
    if (lead + scale > 20000) return HUGE_VALL;
    return std::ldexp(r, static_cast<int>(scale));
}

}  // namespace

MaybeValue Power(long double base, long double exponent) {
    if (base == 0) {
        if (exponent == 0) return 1.0L;
        if (exponent < 0) return std::nullopt;  // a division by zero
        return 0.0L;
    }
    if (exponent == 0) return 1.0L;
    bool negative = false;
    if (base < 0) {
        if (std::nearbyint(exponent) != exponent) return std::nullopt;
        negative = std::fmod(exponent, 2.0L) != 0;
    }
    const long double a = std::fabs(base);
    if (a == 1) return negative ? -1.0L : 1.0L;
    if (const auto exact = ExactWholePower(a, exponent)) return Finite(negative ? -*exact : *exact);
    const Wide l = Log({a, 0});
    // Far outside the exponent range the product would overflow the wide arithmetic itself.
    const long double rough = l.hi * exponent;
    if (rough > 12000) return std::nullopt;
    if (rough < -12000) return negative ? -0.0L : 0.0L;
    const long double r = ExpRounded(Mul(l, exponent));
    return Finite(negative ? -r : r);
}

MaybeValue LogXY(long double x, long double y) {
    if (!(x > 0) || !(y > 0) || y == 1) return std::nullopt;
    return Finite(Round(Div(Log({x, 0}), Log({y, 0}))));
}

namespace sci {

MaybeValue Sh(long double x) {
    const long double a = std::fabs(x);
    if (a < 0x1p-32L) return Signed(x < 0, QuickTwoSum(a, a * a * a / 6));
    if (a >= kOneExponential) return Finite(x < 0 ? -HalfExp(a) : HalfExp(a));
    return Signed(x < 0, SinhWide(a));
}

MaybeValue Ch(long double x) {
    const long double a = std::fabs(x);
    return Finite(a < kOneExponential ? Round(CoshWide(a)) : HalfExp(a));
}

MaybeValue Th(long double x) {
    const long double a = std::fabs(x);
    if (a < 0x1p-32L) return Signed(x < 0, QuickTwoSum(a, -(a * a) * a / 3));
    if (a >= kOneExponential) return x < 0 ? -1.0L : 1.0L;
    const Wide em = Expm1({2 * a, 0});
    return Signed(x < 0, Div(em, Add(em, 2.0L)));
}

MaybeValue Cth(long double x) {
    if (x == 0) return std::nullopt;
    const long double a = std::fabs(x);
    if (a >= kOneExponential) return x < 0 ? -1.0L : 1.0L;
    const Wide em = Expm1({2 * a, 0});
    return Signed(x < 0, Div(Add(em, 2.0L), em));
}

MaybeValue Sech(long double x) {
    const long double a = std::fabs(x);
    if (a >= kOneExponential) return TwiceExpMinus(a);
    return Round(Div({1, 0}, CoshWide(a)));
}

MaybeValue Cosech(long double x) {
    if (x == 0) return std::nullopt;
    const long double a = std::fabs(x);
    if (a >= kOneExponential) return x < 0 ? -TwiceExpMinus(a) : TwiceExpMinus(a);
    return Signed(x < 0, Div({1, 0}, SinhWide(a)));
}

MaybeValue Arsh(long double x) {
    const long double a = std::fabs(x);
    if (a < 0x1p-32L) return Signed(x < 0, QuickTwoSum(a, -(a * a) * a / 6));
    if (a > 0x1p40L) return Signed(x < 0, LogTwice(a, 1));
    // ln(1 + s) with s = a + a^2 / (1 + sqrt(1 + a^2)): no cancellation anywhere.
    const Wide a2 = TwoProd(a, a);
    const Wide s = Add(Div(a2, Add(Sqrt(Add(a2, 1.0L)), 1.0L)), a);
    return Signed(x < 0, Log1p(s));
}

MaybeValue Arch(long double x) {
    if (!(x >= 1)) return std::nullopt;
    if (x > 0x1p40L) return Round(LogTwice(x, -1));
    // ln(1 + s) with s = d + sqrt(d (x + 1)), d = x - 1 exact.
    const Wide d = TwoSum(x, -1);
    const Wide s = Add(d, Sqrt(Mul(d, TwoSum(x, 1))));
    return Round(Log1p(s));
}

MaybeValue Arth(long double x) {
    const long double a = std::fabs(x);
    if (!(a < 1)) return std::nullopt;
    if (a < 0x1p-32L) return Signed(x < 0, QuickTwoSum(a, (a * a) * a / 3));
    return Signed(x < 0, Scale(Log1p(Div({2 * a, 0}, TwoSum(1, -a))), -1));
}

MaybeValue Arcth(long double x) {
    const long double a = std::fabs(x);
    if (!(a > 1)) return std::nullopt;
    if (a > 0x1p33L) {
        // 1/a + 1/(3a^3), kept as a quotient near 1 and a power of two until the one rounding.
        int e = 0;
        Wide q = DivParts({1, 0}, {a, 0}, e);
        const long double r = std::ldexp(q.hi, e);
        q = Add(q, q.hi * r * r / 3);
        const long double v = RoundScaled(q, e);
        return x < 0 ? -v : v;
    }
    return Signed(x < 0, Scale(Log1p(Div({2, 0}, TwoSum(a, -1))), -1));
}

MaybeValue Square(long double x) { return Finite(x * x); }

MaybeValue Cube(long double x) {
    const long double x2 = x * x;
    return Finite(x2 * x);
}

MaybeValue CubeRoot(long double x) {
    if (x == 0) return x;
    // |x| = m * 2^(3k) with m in [1/2, 4); one Newton step on the extended root of m.
    int e = 0;
    const long double f = std::frexp(std::fabs(x), &e);
    const int rest = ((e % 3) + 3) % 3;
    const int k = (e - rest) / 3;
    const long double m = std::ldexp(f, rest);
    const long double y0 = std::cbrt(m);
    const Wide residue = Sub(Mul(TwoProd(y0, y0), y0), {m, 0});
    const Wide y = QuickTwoSum(y0, -residue.hi / (3 * y0 * y0));
    const long double r = std::ldexp(Round(y), k);
    return x < 0 ? -r : r;
}

MaybeValue Ln(long double x) {
    if (!(x > 0)) return std::nullopt;
    return Round(Log({x, 0}));
}

MaybeValue Lg(long double x) {
    if (!(x > 0)) return std::nullopt;
    return Round(Mul(Log({x, 0}), kInvLn10));
}

MaybeValue Exp(long double x) { return Finite(ExpRounded({x, 0})); }

MaybeValue Factorial(long double x) {
    const long double n = std::nearbyint(x);  // ties to even in the default rounding mode
    if (n < 0) return std::nullopt;
    if (n > 1754) return std::nullopt;  // 1755! overflows
    long double r = 1;
    for (int d = 2; d <= static_cast<int>(n); ++d) r *= d;
    return Finite(r);
}

}  // namespace sci

}  // namespace calvorex
