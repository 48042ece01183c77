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

// e^x = (m + tail) 2^k with m near 1: 1 + (e^r - 1) is kept to three parts, since near x = 0 the
// sum needs more bits than a pair holds (e^(2^-64) = 1 + 2^-64 + 2^-129 + ...), and the third
// part decides a rounding that the pair leaves exactly half-way.
Wide ExpParts(Wide x, int& k, long double& tail) {
    k = 0;
    tail = 0;
    if (x.hi > 11357.5L) return {HUGE_VALL, 0};
    if (x.hi < -11400) return {0, 0};  // below half the smallest subnormal
    const long double n = std::nearbyint(x.hi / kLn2.hi);
    k = static_cast<int>(n);
    const Wide r = Sub(x, Mul(kLn2, n));
    const Wide em = Expm1Small(r);
    const Wide s = TwoSum(1, em.hi);
    const Wide t = TwoSum(s.lo, em.lo);
    tail = t.lo;
    return QuickTwoSum(s.hi, t.hi);
}

}  // namespace

Wide Exp(Wide x) {
    int k = 0;
    long double tail = 0;
    const Wide m = ExpParts(x, k, tail);
    return Scale(m, k);
}

long double ExpRounded(Wide x) {
    int k = 0;
    long double tail = 0;
    const Wide m = ExpParts(x, k, tail);
    return RoundScaled(m, k, tail);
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

}  // namespace calvorex::wide
