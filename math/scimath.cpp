// SPDX-License-Identifier: GPL-3.0-or-later
// Hyperbolic functions, powers, roots, logarithms and the factorial.
#include "scimath.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "last_level.h"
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

Wide Half(Wide a) { return {0.5L * a.hi, 0.5L * a.lo}; }

// The two sets of kernels the formulas below run on: the fast ones first, whose error bound
// must prove the rounding, and the accurate ones behind them.
struct Accurate {
    static Wide Exp(Wide x) { return wide::Exp(x); }
    static Wide Expm1(Wide x) { return wide::Expm1(x); }
    static Wide Log(Wide x) { return wide::Log(x); }
    static Wide Log1p(Wide s) { return wide::Log1p(s); }
    static Wide Div(Wide a, Wide b) { return wide::Div(a, b); }
};
struct Fast {
    static Wide Exp(Wide x) { return fast::Exp(x); }
    static Wide Expm1(Wide x) { return fast::Expm1(x); }
    static Wide Log(Wide x) { return fast::Log(x); }
    static Wide Log1p(Wide s) { return fast::Log1p(s); }
    static Wide Div(Wide a, Wide b) { return fast::Div(a, b); }
};

// The three levels of a function fn of x (and y) whose formula runs on |x| (negated for
// `negative`): formula(Fast{}), within fast::kFormulaError, when Ziv's test decides its rounding;
// else formula(Accurate{}), within kAccurateError, when that decides it; else the last level.
// The formulas below keep to both bounds: a few kernels in a row, none amplified by cancellation.
template <class Formula>
MaybeValue Proven(last::Fn fn, long double x, long double y, bool negative, Formula formula) {
    if (const auto r = RoundIfDecided(formula(Fast{}), fast::kFormulaError)) return Finite(negative ? -*r : *r);
    if (const auto r = RoundIfDecided(formula(Accurate{}), kAccurateError, 0, Level::Accurate))
        return Finite(negative ? -*r : *r);
    return Finite(last::Rounded(fn, x, y));
}

// e^x rounded once, when the fast level (within fastError) or the accurate one (within
// accurateError) decides it; infinite on overflow, empty for the last level.
std::optional<long double> ExpOf(Wide x, long double fastError = fast::kFormulaError,
                                 long double accurateError = kAccurateError) {
    if (std::fabs(x.hi) < 11000) {
        int k = 0;
        const Wide m = fast::ExpParts(x, k);
        if (const auto r = RoundIfDecided(m, fastError, k)) return *r;
    }
    return ExpRounded(x, accurateError);
}

// e^(a - ln 2) = e^a / 2, which fits where e^a alone would overflow; sh and ch from 45 on, where
// the e^-a they leave out is below 2^-129 of the result. ln 2 as a pair is within 2^-130, far
// inside both bounds. Empty where the last level must decide fn.
MaybeValue HalfExp(long double a, last::Fn fn, long double x) {
    if (const auto r = ExpOf(Sub({a, 0}, kLn2))) return Finite(x < 0 && fn == last::Fn::Sh ? -*r : *r);
    return Finite(last::Rounded(fn, x));
}

// 2 e^-a, the tail of sech and cosech from 45 on, likewise.
MaybeValue TwiceExpMinus(long double a, last::Fn fn, long double x) {
    if (const auto r = ExpOf(Add({-a, 0}, kLn2))) return x < 0 && fn == last::Fn::Cosech ? -*r : *r;
    return Finite(last::Rounded(fn, x));
}

// sh a for 0 <= a < kOneExponential: (em + em / (em + 1)) / 2 with em = e^a - 1 never cancels.
template <class K>
Wide SinhOf(long double a) {
    const Wide em = K::Expm1({a, 0});
    return Half(Add(em, K::Div(em, Add(em, 1.0L))));
}

template <class K>
Wide CoshOf(long double a) {
    const Wide e = K::Exp({a, 0});
    return Half(Add(e, K::Div({1, 0}, e)));
}

// Arsh and Arch of x far above 1: ln 2x +- 1/(4x^2); the rest of the series is below 2^-120.
template <class K>
Wide LogTwice(long double x, long double sign) {
    return Add(Add(K::Log({x, 0}), kLn2), sign * 0.25L / x / x);
}

// An unsigned integer of 256 bits, little-endian words, for exact products.
struct Big {
    std::uint64_t W[4] = {};

    // *this * m; false when the product leaves 256 bits.
    bool MulBy(std::uint64_t m) {
        std::uint64_t carry = 0;
        for (std::uint64_t& w : W) {
            std::uint64_t hi = 0, lo = 0;
            MulWords(w, m, hi, lo);
            lo += carry;
            if (lo < carry) ++hi;
            w = lo;
            carry = hi;
        }
        return carry == 0;
    }
    // a * b, which must fit 256 bits.
    static Big Product(const Big& a, const Big& b) {
        Big out;
        for (int i = 0; i < 4; ++i) {
            std::uint64_t carry = 0;
            for (int j = 0; i + j < 4; ++j) {
                std::uint64_t hi = 0, lo = 0;
                MulWords(a.W[i], b.W[j], hi, lo);  // a b + carry + word < 2^128: hi cannot overflow
                lo += carry;
                if (lo < carry) ++hi;
                out.W[i + j] += lo;
                if (out.W[i + j] < lo) ++hi;
                carry = hi;
            }
        }
        return out;
    }
    // v * 2^shift, for shift + 64 <= 256.
    static Big Shifted(std::uint64_t v, int shift) {
        Big out;
        const int w = shift / 64, o = shift % 64;
        out.W[w] = v << o;
        if (o != 0 && w + 1 < 4) out.W[w + 1] = v >> (64 - o);
        return out;
    }
    // (a > b) - (a < b)
    static int Compare(const Big& a, const Big& b) {
        for (int w = 3; w >= 0; --w)
            if (a.W[w] != b.W[w]) return a.W[w] > b.W[w] ? 1 : -1;
        return 0;
    }
    bool Bit(int i) const { return i >= 0 && i < 256 && ((W[i / 64] >> (i % 64)) & 1U) != 0; }
    int Lead() const {  // the highest set bit, -1 for 0
        for (int w = 3; w >= 0; --w)
            if (W[w] != 0) return 64 * w + 63 - std::countl_zero(W[w]);
        return -1;
    }
};

// v * 2^scale rounded once to the extended format (ties to even), subnormal results included.
long double RoundExact(const Big& v, long long scale) {
    const int lead = v.Lead();
    if (lead < 0) return 0;
    const long long top = lead + scale;  // v * 2^scale lies in [2^top, 2^(top + 1))
    if (top > 16383) return HUGE_VALL;
    // Bits kept: 64, or fewer where the result is subnormal (its last bit weighs 2^-16445).
    const long long keep = top >= -16382 ? 64 : top + 16446;
    if (keep < 0) return 0;
    const long long shift = lead + 1 - keep;  // bits of v below the kept ones
    std::uint64_t kept = 0;
    for (long long i = keep - 1; i >= 0; --i) kept = (kept << 1) | (v.Bit(static_cast<int>(shift + i)) ? 1U : 0U);
    long double r = static_cast<long double>(kept);  // exact: at most 64 bits
    if (shift > 0 && v.Bit(static_cast<int>(shift - 1))) {
        bool sticky = false;
        for (long long i = 0; i < shift - 1 && !sticky; ++i) sticky = v.Bit(static_cast<int>(i));
        if (sticky || (kept & 1U)) r += 1;  // exact: r <= 2^64
    }
    return std::ldexp(r, static_cast<int>(shift + scale));
}

// a^y computed exactly and rounded once, for the powers whose true value is an integer of at most
// 256 bits times a power of two: y = p / 2^k, the odd part of a a perfect 2^k-th power (so k <= 5,
// or k <= 14 when a is a power of two), and p >= 0 unless a is a power of two. Every
// representable result and every result half-way between two extended values is among them, so
// a close approximation never has to decide such a tie ((t^2)^1.5 = t^3 with 65 bits, 7^23,
// (m 2^-8223)^2 between two subnormals, (2^-768)^(2741/128) = 2^-16446 between 0 and the smallest).
std::optional<long double> ExactPower(long double a, long double y) {
    if (!std::isfinite(y)) return std::nullopt;
    // y = p 2^-k with p odd (or k = 0)
    int ey = 0;
    const auto ym = static_cast<std::uint64_t>(std::ldexp(std::fabs(std::frexp(y, &ey)), 64));
    const int k = std::max(0, 64 - ey - std::countr_zero(ym));
    if (k > 14) return std::nullopt;
    const long double pl = std::ldexp(y, k);
    if (std::fabs(pl) > 0x1p40L) return std::nullopt;
    const auto p = static_cast<long long>(pl);
    int e = 0;
    const long double f = std::frexp(a, &e);
    auto m = static_cast<std::uint64_t>(std::ldexp(f, 64));
    e -= 64;
    const int zeros = std::countr_zero(m);
    m >>= zeros;
    e += zeros;
    // a = m 2^e with m odd; its 2^k-th root needs a root of m and an exponent divisible by 2^k.
    for (int i = 0; i < k; ++i) {
        const auto r = static_cast<std::uint64_t>(RoundToInteger(std::sqrt(static_cast<long double>(m))));
        if (r * r != m) return std::nullopt;  // r < 2^32: the square is exact
        m = r;
    }
    if (e % (1 << k) != 0) return std::nullopt;
    const long long exponent = static_cast<long long>(e / (1 << k)) * p;  // of the result's power of two
    if (p < 0 && m != 1) return std::nullopt;  // 1 / m^|p| has no finite binary form
    if (p > 0 && m != 1 && (64 - std::countl_zero(m)) * p > 256) return std::nullopt;
    Big v;
    v.W[0] = 1;
    if (m != 1)
        for (long long i = 0; i < p; ++i)
            if (!v.MulBy(m)) return std::nullopt;
    if (exponent > 20000) return HUGE_VALL;
    if (exponent < -20000) return 0.0L;
    return RoundExact(v, exponent);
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
        if (RoundToInteger(exponent) != exponent) return std::nullopt;
        negative = std::fmod(exponent, 2.0L) != 0;
    }
    const long double a = std::fabs(base);
    if (a == 1) return negative ? -1.0L : 1.0L;
    if (const auto exact = ExactPower(a, exponent)) return Finite(negative ? -*exact : *exact);
    {
        // The fast logarithm is within 2^-87 absolutely, or kKernelError relatively near 1;
        // |y| times that is what the exponent may miss.
        const Wide l = fast::Log({a, 0});
        const long double rough = l.hi * exponent;
        if (std::fabs(rough) < 11000) {
            const long double y = std::fabs(exponent);
            const long double logError = std::fabs(l.hi) < 0x1p-8L ? fast::kKernelError * std::fabs(l.hi) : 0x1p-87L;
            const long double bound = 4 * (fast::kKernelError + y * logError) + fast::kFormulaError;
            int k = 0;
            const Wide m = fast::ExpParts(Mul(l, exponent), k);
            if (const auto r = RoundIfDecided(m, bound, k)) return negative ? -*r : *r;
        }
    }
    const Wide l = Log({a, 0});
    // Far outside the exponent range the product would overflow the wide arithmetic itself.
    const long double rough = l.hi * exponent;
    if (rough > 12000) return std::nullopt;
    if (rough < -12000) return negative ? -0.0L : 0.0L;
    // The accurate logarithm keeps to about 2^-120, relatively: taken as 2^-110, times |y ln a|
    // it is what the exponent may miss, on top of e^x's own kAccurateError.
    const long double bound = kAccurateError + std::fabs(rough) * 0x1p-110L;
    if (const auto r = ExpRounded(Mul(l, exponent), bound)) return Finite(negative ? -*r : *r);
    return Finite(last::Rounded(last::Fn::Power, base, exponent));
}

MaybeValue LogXY(long double x, long double y) {
    if (!(x > 0) || !(y > 0) || y == 1) return std::nullopt;
    return Proven(last::Fn::LogXY, x, y, false, [x, y](auto k) {
        using K = decltype(k);
        return K::Div(K::Log({x, 0}), K::Log({y, 0}));
    });
}

namespace sci {

// Below 2^-32 sh, th, Arsh and Arth are a +- a^3/6 or a^3/3 and a rest far smaller: the cube
// term stays below 2^-65.5 a, inside the half-unit to either neighbour of a (2^-65 a at least),
// so the result rounds to a itself; no level is asked.
MaybeValue Sh(long double x) {
    const long double a = std::fabs(x);
    if (a < 0x1p-32L) return Signed(x < 0, QuickTwoSum(a, a * a * a / 6));
    if (a >= kOneExponential) return HalfExp(a, last::Fn::Sh, x);
    return Proven(last::Fn::Sh, x, 0, x < 0, [a](auto k) { return SinhOf<decltype(k)>(a); });
}

MaybeValue Ch(long double x) {
    const long double a = std::fabs(x);
    if (a >= kOneExponential) return HalfExp(a, last::Fn::Ch, x);
    return Proven(last::Fn::Ch, x, 0, false, [a](auto k) { return CoshOf<decltype(k)>(a); });
}

MaybeValue Th(long double x) {
    const long double a = std::fabs(x);
    if (a < 0x1p-32L) return Signed(x < 0, QuickTwoSum(a, -(a * a) * a / 3));
    if (a >= kOneExponential) return x < 0 ? -1.0L : 1.0L;
    return Proven(last::Fn::Th, x, 0, x < 0, [a](auto k) {
        using K = decltype(k);
        const Wide em = K::Expm1({2 * a, 0});
        return K::Div(em, Add(em, 2.0L));
    });
}

MaybeValue Cth(long double x) {
    if (x == 0) return std::nullopt;
    const long double a = std::fabs(x);
    if (a >= kOneExponential) return x < 0 ? -1.0L : 1.0L;
    return Proven(last::Fn::Cth, x, 0, x < 0, [a](auto k) {
        using K = decltype(k);
        const Wide em = K::Expm1({2 * a, 0});
        return K::Div(Add(em, 2.0L), em);
    });
}

MaybeValue Sech(long double x) {
    const long double a = std::fabs(x);
    if (a >= kOneExponential) return TwiceExpMinus(a, last::Fn::Sech, x);
    return Proven(last::Fn::Sech, x, 0, false, [a](auto k) {
        using K = decltype(k);
        return K::Div({1, 0}, CoshOf<K>(a));
    });
}

MaybeValue Cosech(long double x) {
    if (x == 0) return std::nullopt;
    const long double a = std::fabs(x);
    if (a >= kOneExponential) return TwiceExpMinus(a, last::Fn::Cosech, x);
    return Proven(last::Fn::Cosech, x, 0, x < 0, [a](auto k) {
        using K = decltype(k);
        return K::Div({1, 0}, SinhOf<K>(a));
    });
}

MaybeValue Arsh(long double x) {
    const long double a = std::fabs(x);
    if (a < 0x1p-32L) return Signed(x < 0, QuickTwoSum(a, -(a * a) * a / 6));
    if (a > 0x1p40L) return Proven(last::Fn::Arsh, x, 0, x < 0, [a](auto k) { return LogTwice<decltype(k)>(a, 1); });
    // ln(1 + s) with s = a + a^2 / (1 + sqrt(1 + a^2)): no cancellation anywhere.
    return Proven(last::Fn::Arsh, x, 0, x < 0, [a](auto k) {
        using K = decltype(k);
        const Wide a2 = TwoProd(a, a);
        return K::Log1p(Add(K::Div(a2, Add(Sqrt(Add(a2, 1.0L)), 1.0L)), a));
    });
}

MaybeValue Arch(long double x) {
    if (!(x >= 1)) return std::nullopt;
    if (x > 0x1p40L) return Proven(last::Fn::Arch, x, 0, false, [x](auto k) { return LogTwice<decltype(k)>(x, -1); });
    // ln(1 + s) with s = d + sqrt(d (x + 1)), d = x - 1 exact.
    return Proven(last::Fn::Arch, x, 0, false, [x](auto k) {
        const Wide d = TwoSum(x, -1);
        return decltype(k)::Log1p(Add(d, Sqrt(Mul(d, TwoSum(x, 1)))));
    });
}

MaybeValue Arth(long double x) {
    const long double a = std::fabs(x);
    if (!(a < 1)) return std::nullopt;
    if (a < 0x1p-32L) return Signed(x < 0, QuickTwoSum(a, (a * a) * a / 3));
    return Proven(last::Fn::Arth, x, 0, x < 0, [a](auto k) {
        using K = decltype(k);
        return Half(K::Log1p(K::Div({2 * a, 0}, TwoSum(1, -a))));
    });
}

MaybeValue Arcth(long double x) {
    const long double a = std::fabs(x);
    if (!(a > 1)) return std::nullopt;
    if (a > 0x1p33L) {
        // 1/a + 1/(3a^3), kept as a quotient near 1 and a power of two until the one rounding.
        int e = 0;
        Wide q = DivParts({1, 0}, {a, 0}, e);
        const long double r = std::ldexp(q.hi, e);
        // The series' rest, 1/(5a^5), is below 2^-130 of the result.
        q = Add(q, q.hi * r * r / 3);
        if (const auto v = RoundIfDecided(q, kAccurateError, e, Level::Accurate)) return x < 0 ? -*v : *v;
        return Finite(last::Rounded(last::Fn::Arcth, x));
    }
    return Proven(last::Fn::Arcth, x, 0, x < 0, [a](auto k) {
        using K = decltype(k);
        return Half(K::Log1p(K::Div({2, 0}, TwoSum(a, -1))));
    });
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
    // y is within 2^-100 of the root: where that does not decide the rounding, the midpoint M
    // next to it does, exactly: the root lies above M when m > M^3 (never equal: M^3 has an odd
    // 196-bit numerator, m not).
    long double r = 0;
    if (const auto decided = RoundIfDecided(y, 0x1p-100L, k)) {
        r = *decided;
    } else {
        const long double near = Round(y);
        const bool up = y.hi - near + y.lo > 0;  // the root's side of near
        int eR = 0;
        const auto rm = static_cast<std::uint64_t>(std::ldexp(std::frexp(near, &eR), 64));  // near = rm 2^(eR - 64)
        // M in units of 2^-65 (near is in [0.79, 1.59], so eR is 0 or 1)
        Big mid = Big::Shifted(rm, eR + 1);
        const std::uint64_t half = (eR == 1 && (up || rm != std::uint64_t{1} << 63)) ? 2 : 1;
        const std::uint64_t low = mid.W[0];
        mid.W[0] = up ? low + half : low - half;
        if (up && mid.W[0] < low) ++mid.W[1];
        if (!up && mid.W[0] > low) --mid.W[1];
        const Big cube = Big::Product(Big::Product(mid, mid), mid);
        const auto mm = static_cast<std::uint64_t>(std::ldexp(f, 64));  // m = mm 2^(rest - 64)
        const int beyond = Big::Compare(Big::Shifted(mm, 131 + rest), cube);
        r = std::ldexp((beyond > 0) == up ? std::nextafter(near, up ? HUGE_VALL : -HUGE_VALL) : near, k);
    }
    return x < 0 ? -r : r;
}

MaybeValue Ln(long double x) {
    if (!(x > 0)) return std::nullopt;
    return Proven(last::Fn::Ln, x, 0, false, [x](auto k) { return decltype(k)::Log({x, 0}); });
}

MaybeValue Lg(long double x) {
    if (!(x > 0)) return std::nullopt;
    return Proven(last::Fn::Lg, x, 0, false, [x](auto k) { return Mul(decltype(k)::Log({x, 0}), kInvLn10); });
}

MaybeValue Exp(long double x) {
    if (const auto r = ExpOf({x, 0})) return Finite(*r);
    return Finite(last::Rounded(last::Fn::Exp, x));
}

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
