// SPDX-License-Identifier: GPL-3.0-or-later
#include "wide_functions.h"

#include <algorithm>
#include <cmath>

namespace calvorex::wide {

namespace {

constexpr Wide kOne{1, 0};

// e^s - 1 for |s| <= 0.35: the Taylor series of s/256, then eight doublings
// ((1 + e)^2 - 1 = e (e + 2) keeps small values accurate).
Wide Expm1Small(Wide s) {
    if (std::fabs(s.hi) < 0x1p-40L) {  // no scaling, which would lose subnormal bits
        const Wide t = Add(Mul(Div(s, 3.0L), Add(Div(s, 4.0L), 1.0L)), 1.0L);
        return Add(s, Scale(Mul(Mul(s, s), t), -1));  // s + s^2/2 + s^3/6 + s^4/24
    }
    const Wide t0 = Scale(s, -8);
    Wide t = kOne;
    for (int n = 12; n >= 2; --n) t = Add(Div(Mul(t, t0), static_cast<long double>(n)), 1.0L);
    Wide e = Mul(t0, t);
    for (int i = 0; i < 8; ++i) e = Mul(e, Add(e, 2.0L));
    return e;
}

// ln(1 + s) for |s| < 2^-20 by its series; nine terms reach 2^-180.
Wide Log1pSeries(Wide s) {
    Wide t = Div(kOne, 9.0L);
    for (int n = 8; n >= 1; --n) t = Sub(Div(kOne, static_cast<long double>(n)), Mul(s, t));
    return Mul(s, t);
}

constexpr int kChunkWords = 6;               // words of 2/pi used per reduction
constexpr int kProductWords = kChunkWords + 1;

// 64 bits of a little-endian number starting at bit pos (bits below 0 read as 0).
std::uint64_t BitsAt(const std::uint64_t* a, int pos) {
    if (pos <= -64) return 0;
    if (pos < 0) return a[0] << -pos;
    const int w = pos / 64, o = pos % 64;
    if (w >= kProductWords) return 0;
    std::uint64_t v = a[w] >> o;
    if (o != 0 && w + 1 < kProductWords) v |= a[w + 1] << (64 - o);
    return v;
}

bool BitAt(const std::uint64_t* a, int pos) {
    if (pos < 0 || pos >= 64 * kProductWords) return false;
    return (a[pos / 64] >> (pos % 64)) & 1U;
}

}  // namespace

namespace {

// e^x = m 2^k with m near 1.
Wide ExpParts(Wide x, int& k) {
    k = 0;
    if (x.hi > 11357.5L) return {HUGE_VALL, 0};
    if (x.hi < -11400) return {0, 0};  // below half the smallest subnormal
    const long double n = std::nearbyint(x.hi / kLn2.hi);
    k = static_cast<int>(n);
    const Wide r = Sub(x, Mul(kLn2, n));
    return Add(Expm1Small(r), 1.0L);
}

}  // namespace

Wide Exp(Wide x) {
    int k = 0;
    const Wide m = ExpParts(x, k);
    return Scale(m, k);
}

std::optional<long double> ExpRounded(Wide x, long double relErr) {
    if (x.hi > 11357.5L) return HUGE_VALL;  // e^x above twice the largest value
    if (x.hi < -11400) return 0.0L;         // and below half the smallest subnormal
    int k = 0;
    const Wide m = ExpParts(x, k);
    return RoundIfDecided(m, relErr, k, Level::Accurate);
}

Wide Expm1(Wide x) {
    if (std::fabs(x.hi) < 0.35L) return Expm1Small(x);
    return Add(Exp(x), -1.0L);
}

Wide Log(Wide x) {
    // x = u * 2^e with u in [sqrt(1/2), sqrt(2)), so ln u is small and e * ln 2 cannot cancel it.
    int e = 0;
    const long double m = std::frexp(x.hi, &e);
    if (m < 0.70710678118654752440L) --e;
    const Wide u = Scale(x, -e);
    const Wide s = Add(u, -1.0L);
    Wide y;
    if (std::fabs(s.hi) < 0x1p-20L) {
        y = Log1pSeries(s);
    } else {
        // Correct the extended logarithm y0 by ln(u e^-y0) = ln(1 + t), t tiny.
        const long double y0 = std::log(u.hi);
        const Wide t = Add(Mul(u, Add(Expm1Small(Wide{-y0, 0}), 1.0L)), -1.0L);
        y = Add(Wide{y0, 0}, Sub(t, Scale(Mul(t, t), -1)));
    }
    return Add(Mul(kLn2, static_cast<long double>(e)), y);
}

Wide Log1p(Wide s) {
    if (std::fabs(s.hi) < 0x1p-20L) return Log1pSeries(s);
    return Log(Add(s, 1.0L));
}

QuarterTurns ReduceRadians(long double x) {
    QuarterTurns out;
    const long double ax = std::fabs(x);
    if (ax <= 0.78L) {
        out.R = {x, 0};
        return out;
    }
    // ax = M * 2^q with a 64-bit integer M. Bits of 2/pi whose product with ax is a multiple of
    // 4 cannot change the quadrant and are skipped, so the product keeps a fixed size.
    int e = 0;
    const long double m = std::frexp(ax, &e);
    const auto M = static_cast<std::uint64_t>(std::ldexp(m, 64));
    const int q = e - 64;
    const int firstBit = std::max(1, q - 1);
    const int j0 = (firstBit - 1) / 64;
    std::uint64_t p[kProductWords] = {};
    for (int t = 0; t < kChunkWords; ++t) {
        std::uint64_t hi = 0, lo = 0;
        MulWords(M, kTwoOverPiBits[j0 + kChunkWords - 1 - t], hi, lo);
        const std::uint64_t s = p[t] + lo;
        p[t] = s;
        p[t + 1] = hi + (s < lo ? 1U : 0U);
    }
    const int fracBits = 64 * j0 + 64 * kChunkWords - q;  // the product is p * 2^-fracBits
    int quadrant = (BitAt(p, fracBits) ? 1 : 0) + (BitAt(p, fracBits + 1) ? 2 : 0);

    // Keep the fraction; from one half on, take it as a negative remainder of the next quadrant.
    for (int w = 0; w < kProductWords; ++w) {
        const int low = 64 * w;
        if (low >= fracBits) p[w] = 0;
        else if (fracBits - low < 64) p[w] &= (std::uint64_t{1} << (fracBits - low)) - 1;
    }
    const bool negative = BitAt(p, fracBits - 1);
    if (negative) {
        quadrant = (quadrant + 1) & 3;
        bool carry = true;
        for (int w = 0; w < kProductWords; ++w) {
            p[w] = ~p[w] + (carry ? 1U : 0U);
            carry = carry && p[w] == 0;
        }
        for (int w = 0; w < kProductWords; ++w) {
            const int low = 64 * w;
            if (low >= fracBits) p[w] = 0;
            else if (fracBits - low < 64) p[w] &= (std::uint64_t{1} << (fracBits - low)) - 1;
        }
    }
    int lead = -1;
    for (int w = kProductWords - 1; w >= 0 && lead < 0; --w)
        for (int b = 63; b >= 0; --b)
            if ((p[w] >> b) & 1U) {
                lead = 64 * w + b;
                break;
            }
    Wide f{0, 0};
    if (lead >= 0) {
        const auto top = static_cast<long double>(BitsAt(p, lead - 63));
        const auto next = static_cast<long double>(BitsAt(p, lead - 127));
        f = QuickTwoSum(std::ldexp(top, lead - 63 - fracBits), std::ldexp(next, lead - 127 - fracBits));
    }
    out.R = Mul(f, kHalfPi);
    if (negative) out.R = Neg(out.R);
    out.Quadrant = quadrant;
    if (x < 0) {
        out.R = Neg(out.R);
        out.Quadrant = (4 - quadrant) & 3;
    }
    return out;
}

Wide SinKernel(Wide r) {
    const Wide r2 = Mul(r, r);
    Wide t = kOne;
    for (int n = 15; n >= 1; --n)
        t = Sub(kOne, Div(Mul(r2, t), static_cast<long double>((2 * n) * (2 * n + 1))));
    return Mul(r, t);
}

Wide CosKernel(Wide r) {
    const Wide r2 = Mul(r, r);
    Wide t = kOne;
    for (int n = 15; n >= 1; --n)
        t = Sub(kOne, Div(Mul(r2, t), static_cast<long double>((2 * n - 1) * (2 * n))));
    return t;
}

Wide Atan2(Wide y, Wide x) {
    if (y.hi == 0) return x.hi >= 0 ? Wide{0, 0} : kPi;
    if (x.hi == 0) return y.hi > 0 ? kHalfPi : Neg(kHalfPi);
    // One correction of the extended angle a0: tan(a - a0) = (y cos a0 - x sin a0) / (x cos a0
    // + y sin a0), and that quotient is so small that it equals its arctangent.
    const long double a0 = std::atan2(y.hi, x.hi);
    const long double k = std::nearbyint(a0 / kHalfPi.hi);
    const Wide r = Sub(Wide{a0, 0}, Mul(kHalfPi, k));
    const Wide sr = SinKernel(r), cr = CosKernel(r);
    Wide s = sr, c = cr;
    switch (static_cast<int>(k) & 3) {
        case 1: s = cr; c = Neg(sr); break;
        case 2: s = Neg(sr); c = Neg(cr); break;
        case 3: s = Neg(cr); c = sr; break;
        default: break;
    }
    const Wide num = Sub(Mul(y, c), Mul(x, s));
    const Wide den = Add(Mul(x, c), Mul(y, s));
    return Add(Wide{a0, 0}, Div(num, den));
}

Wide Atan(long double t) {
    const long double a = std::fabs(t);
    Wide r;
    if (a < 0x1p-32L) r = QuickTwoSum(a, -(a * a) * a / 3);
    else if (a > 0x1p66L) r = Sub(kHalfPi, Div(kOne, a));
    else r = Atan2(Wide{a, 0}, kOne);
    return t < 0 ? Neg(r) : r;
}

std::optional<long double> RoundBeyondNormal(Wide a, long double err, int e, long double up) {
    const long double v = std::ldexp(up, e);  // exact unless it overflows
    // up is the true value rounded to 64 bits; scaled, it lies at 2^16384 or beyond only when the
    // true value lies at or above the largest value plus half its unit, which rounds to infinity.
    if (std::isinf(v)) return v;
    if (std::fabs(v) >= 0x1p-16382L) return v;
    // Among the subnormals the grid is 2^-16445: in its units the value is t < 2^63, rounded to an
    // integer. The integer q nearest to t.hi and the rest d beside it are exact but for the last
    // sum (2^-65 at most); decided when d and its error stay clear of the half-way points.
    const int toUnits = e + 16445;
    const Wide t = Scale(a, toUnits);
    const long double margin = std::ldexp(err, toUnits) + 0x1p-60L;
    const long double q = RoundToInteger(t.hi);
    const long double d = (t.hi - q) + t.lo;
    long double units = q;
    if (d - margin > 0.5L) units = q + 1;
    else if (d + margin < -0.5L) units = q - 1;
    else if (!(std::fabs(d) + margin < 0.5L)) return std::nullopt;
    return std::ldexp(units, -16445);
}

}  // namespace calvorex::wide

namespace calvorex::wide::fast {

namespace {

constexpr Wide kLn2Over256{0xb.17217f7d1cf79acp-12L, -0xd.871319ff0342543p-78L};
constexpr long double k256OverLn2 = 0xb.8aa3b295c17f0bcp+5L;

// e^r - 1 for |r| <= 2^-9: r + r^2/2 as a pair, the rest of the series in extended precision
// (below 2^-21 of the result, so its rounding stays near 2^-84).
Wide Expm1Kernel(Wide r) {
    const long double h = r.hi;
    const long double rest =
        h * h * h *
        (1.0L / 6 +
         h * (1.0L / 24 + h * (1.0L / 120 + h * (1.0L / 720 + h * (1.0L / 5040 + h * (1.0L / 40320 + h / 362880))))));
    const Wide sq = TwoProd(h, h);
    const Wide half = QuickTwoSum(0.5L * sq.hi, 0.5L * sq.lo + h * r.lo + rest);
    return Add(r, half);
}

// ln(1 + t) for |t| <= 2^-9 (plus a little): t - t^2/2 as a pair, the rest in extended precision.
Wide Log1pKernel(Wide t) {
    const long double h = t.hi;
    const long double rest =
        h * h * h *
        (1.0L / 3 -
         h * (1.0L / 4 -
              h * (1.0L / 5 -
                   h * (1.0L / 6 - h * (1.0L / 7 - h * (1.0L / 8 - h * (1.0L / 9 - h * (1.0L / 10 - h / 11))))))));
    const Wide sq = TwoProd(h, h);
    const Wide half = QuickTwoSum(-0.5L * sq.hi, -0.5L * sq.lo - h * t.lo + rest);
    return Add(t, half);
}

// atan u for |u| <= 2^-9 (plus a little).
Wide AtanKernel(Wide u) {
    const long double h = u.hi, v = h * h;
    const long double rest =
        h * v * (-1.0L / 3 + v * (1.0L / 5 - v * (1.0L / 7 - v * (1.0L / 9 - v * (1.0L / 11 - v / 13)))));
    return Add(u, rest);
}

// atan t for 0 <= t <= 1: atan(c) + atan((t - c) / (1 + t c)) with c = k/256 the nearest point.
Wide AtanUnit(Wide t) {
    const int k = static_cast<int>(t.hi * 256 + 0.5L);
    if (k == 0) return AtanKernel(t);
    const long double c = k / 256.0L;
    const Wide num = Add(t, -c);
    const Wide den = Add(Mul(t, c), 1.0L);
    return Add(kAtanTable[k], AtanKernel(fast::Div(num, den)));
}

// x = (256 k + j) ln2/256 + r with |r| <= ln2/512; em = e^r - 1.
void Reduce(Wide x, int& k, int& j, Wide& em) {
    const long double n = RoundToInteger(x.hi * k256OverLn2);
    const auto whole = static_cast<long>(n);
    j = static_cast<int>(whole & 255);
    k = static_cast<int>((whole - j) / 256);
    em = Expm1Kernel(Sub(x, Mul(kLn2Over256, n)));
}

}  // namespace

Wide Div(Wide a, Wide b) {
    const long double q1 = a.hi / b.hi;
    const Wide p = TwoProd(q1, b.hi);
    const long double r = (((a.hi - p.hi) - p.lo) + a.lo) - q1 * b.lo;
    return QuickTwoSum(q1, r / b.hi);
}

Wide ExpParts(Wide x, int& k) {
    int j = 0;
    Wide em;
    Reduce(x, k, j, em);
    const Wide& t = kExp2Table[j];
    return Add(t, Mul(t, em));
}

Wide Exp(Wide x) {
    int k = 0;
    const Wide m = ExpParts(x, k);
    return Scale(m, k);
}

Wide Expm1(Wide x) {
    int k = 0, j = 0;
    Wide em;
    Reduce(x, k, j, em);
    const Wide& t = kExp2Table[j];
    // 2^(j/256) (1 + em) - 1 = (2^(j/256) - 1) + 2^(j/256) em: each part keeps its own digits
    if (k == 0) return Add(QuickTwoSum(t.hi - 1, t.lo), Mul(t, em));
    return Add(Scale(Add(t, Mul(t, em)), k), -1.0L);
}

Wide Log(Wide x) {
    int e = 0;
    long double f = std::frexp(x.hi, &e);
    if (f < 0.703125L) {
        f *= 2;
        --e;
    }
    const LogEntry& entry = kLogTable[static_cast<int>((f - 0.703125L) * 512)];
    const Wide u{f, std::ldexp(x.lo, -e)};
    // u R - 1 exactly: the product as a pair, then 1 taken off its leading part (Sterbenz)
    const Wide p = TwoProd(u.hi, entry.R);
    const Wide t = QuickTwoSum(p.hi - 1, p.lo + u.lo * entry.R);
    return Add(Add(Mul(kLn2, static_cast<long double>(e)), entry.MinusLogR), Log1pKernel(t));
}

Wide Log1p(Wide s) {
    if (std::fabs(s.hi) < 0x1p-9L) return Log1pKernel(s);
    return fast::Log(Add(s, 1.0L));
}

bool SinCos(Wide r, Wide& s, Wide& c) {
    const bool negative = r.hi < 0;
    const Wide a = negative ? Neg(r) : r;
    const int k = static_cast<int>(a.hi * 128 + 0.5L);
    if (k >= kSinCosEntries) return false;
    const Wide d = Add(a, -k / 128.0L);  // |d| <= 1/256, exact
    const long double h = d.hi, v = h * h;
    // sin d = d + d p, cos d = 1 + q with -d^2/2 in q kept as a pair
    const long double p = v * (-1.0L / 6 + v * (1.0L / 120 - v * (1.0L / 5040 - v / 362880)));
    const Wide sq = TwoProd(h, h);
    const Wide q = QuickTwoSum(-0.5L * sq.hi, -0.5L * sq.lo - h * d.lo +
                                                  v * v * (1.0L / 24 - v * (1.0L / 720 - v * (1.0L / 40320))));
    const Wide sd = Add(d, h * p);
    const SinCosEntry& t = kSinCosTable[k];
    if (k == 0) {
        s = sd;
        c = Add(q, 1.0L);
    } else {
        s = Add(Add(t.S, Mul(t.C, sd)), Mul(t.S, q));
        c = Add(Sub(t.C, Mul(t.S, sd)), Mul(t.C, q));
    }
    if (negative) s = Neg(s);
    return true;
}

Wide Atan2(Wide y, Wide x) {
    if (y.hi == 0) return x.hi >= 0 ? Wide{0, 0} : kPi;
    if (x.hi == 0) return y.hi > 0 ? kHalfPi : Neg(kHalfPi);
    const Wide ay = y.hi < 0 ? Neg(y) : y, ax = x.hi < 0 ? Neg(x) : x;
    // the angle of (|x|, |y|) in [0, pi/2]
    const Wide a = ay.hi <= ax.hi ? AtanUnit(fast::Div(ay, ax)) : Sub(kHalfPi, AtanUnit(fast::Div(ax, ay)));
    const Wide full = x.hi < 0 ? Sub(kPi, a) : a;
    return y.hi < 0 ? Neg(full) : full;
}

}  // namespace calvorex::wide::fast
