// SPDX-License-Identifier: GPL-3.0-or-later
// Unevaluated sums hi + lo of two extended values (about 128 significant bits), so that the
// scientific functions can round only once, at the end, to the 64-bit significand.
// Requires the x87 unit in its default 64-bit precision and no contraction into fma.
#pragma once
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>

namespace calvorex::wide {

struct Wide {
    long double hi = 0;
    long double lo = 0;
};

// s + e == a + b exactly.
inline Wide TwoSum(long double a, long double b) {
    const long double s = a + b;
    const long double bb = s - a;
    const long double e = (a - (s - bb)) + (b - bb);
    return {s, e};
}

// As TwoSum, for |a| >= |b| (or a == 0).
inline Wide QuickTwoSum(long double a, long double b) {
    const long double s = a + b;
    return {s, b - (s - a)};
}

// Dekker's split into two halves of 32 bits; |a| must stay below about 2^16350.
inline void Split(long double a, long double& h, long double& l) {
    constexpr long double kSplitter = 4294967297.0L;  // 2^32 + 1
    const long double c = kSplitter * a;
    h = c - (c - a);
    l = a - h;
}

// p + e == a * b exactly (barring overflow and underflow).
inline Wide TwoProd(long double a, long double b) {
    const long double p = a * b;
    long double ah, al, bh, bl;
    Split(a, ah, al);
    Split(b, bh, bl);
    const long double e = ((ah * bh - p) + ah * bl + al * bh) + al * bl;
    return {p, e};
}

// The full 128-bit product of two words.
inline void MulWords(std::uint64_t a, std::uint64_t b, std::uint64_t& hi, std::uint64_t& lo) {
    const std::uint64_t a0 = a & 0xffffffffU, a1 = a >> 32, b0 = b & 0xffffffffU, b1 = b >> 32;
    const std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    const std::uint64_t mid = (p00 >> 32) + (p01 & 0xffffffffU) + (p10 & 0xffffffffU);
    lo = (mid << 32) | (p00 & 0xffffffffU);
    hi = p11 + (p01 >> 32) + (p10 >> 32) + (mid >> 32);
}

inline Wide Neg(Wide a) { return {-a.hi, -a.lo}; }

inline Wide Add(Wide a, Wide b) {
    Wide s = TwoSum(a.hi, b.hi);
    const Wide t = TwoSum(a.lo, b.lo);
    s = QuickTwoSum(s.hi, s.lo + t.hi);
    return QuickTwoSum(s.hi, s.lo + t.lo);
}

inline Wide Add(Wide a, long double b) {
    const Wide s = TwoSum(a.hi, b);
    return QuickTwoSum(s.hi, s.lo + a.lo);
}

inline Wide Sub(Wide a, Wide b) { return Add(a, Neg(b)); }

inline Wide Mul(Wide a, Wide b) {
    const Wide p = TwoProd(a.hi, b.hi);
    return QuickTwoSum(p.hi, p.lo + (a.hi * b.lo + a.lo * b.hi));
}

inline Wide Mul(Wide a, long double b) {
    const Wide p = TwoProd(a.hi, b);
    return QuickTwoSum(p.hi, p.lo + a.lo * b);
}

// Exact scaling by 2^e (unless it leaves the range).
inline Wide Scale(Wide a, int e) { return {std::ldexp(a.hi, e), std::ldexp(a.lo, e)}; }

// a / b as a quotient near 1 and a power of two: both operands are brought near 1 first, so
// no product inside overflows even when the quotient is near the ends of the range.
inline Wide DivParts(Wide a, Wide b, int& e) {
    e = 0;
    if (a.hi == 0 || b.hi == 0) return {a.hi / b.hi, 0};  // a zero divisor: infinite or NaN
    int ea = 0, eb = 0;
    (void)std::frexp(a.hi, &ea);
    (void)std::frexp(b.hi, &eb);
    const Wide as = Scale(a, -ea), bs = Scale(b, -eb);
    const long double q1 = as.hi / bs.hi;
    Wide r = Sub(as, Mul(bs, q1));
    const long double q2 = r.hi / bs.hi;
    r = Sub(r, Mul(bs, q2));
    const long double q3 = r.hi / bs.hi;
    e = ea - eb;
    return Add(QuickTwoSum(q1, q2), q3);
}

inline Wide Div(Wide a, Wide b) {
    int e = 0;
    const Wide q = DivParts(a, b, e);
    return Scale(q, e);
}

inline Wide Div(Wide a, long double b) { return Div(a, Wide{b, 0}); }

// One Newton step from the extended root doubles its precision.
inline Wide Sqrt(Wide a) {
    if (a.hi <= 0) return {0, 0};
    const long double s = std::sqrt(a.hi);
    const Wide residue = Sub(a, TwoProd(s, s));
    return QuickTwoSum(s, residue.hi / (2 * s));
}

// The extended value nearest to hi + lo + tail, where tail is what lies beyond the pair (below
// half a unit of lo, or 0 when it is not known). hi + lo alone may land exactly half-way between
// two extended values while the true value does not: then the tail's sign decides, and only an
// exact tie goes to the even neighbour.
inline long double Round(Wide a, long double tail = 0) {
    const Wide r = TwoSum(a.hi, a.lo);
    if (r.lo == 0 || tail == 0 || !std::isfinite(r.hi)) return r.hi;
    const long double beyond = std::nextafter(r.hi, r.lo > 0 ? HUGE_VALL : -HUGE_VALL);
    const bool tie = beyond - r.hi == 2 * r.lo;
    if (tie && (tail > 0) == (r.lo > 0)) return beyond;
    return r.hi;
}

// The extended value nearest to (hi + lo + tail) * 2^e, rounded once also where it is
// subnormal (scaling first and rounding after would round twice).
inline long double RoundScaled(Wide a, int e, long double tail = 0) {
    constexpr int kUlpExp = -16445;  // the smallest subnormal is 2^-16445
    const long double r = std::ldexp(Round(a, tail), e);
    if (!(std::fabs(r) < 0x1p-16382L) || a.hi == 0) return r;
    // In units of the subnormal spacing: q whole, d the rest, |d| <= 1/2 before lo.
    const int toUnits = kUlpExp - e;
    long double q = std::nearbyint(std::ldexp(a.hi, -toUnits));
    const long double d = (std::ldexp(a.hi, -toUnits) - q) + std::ldexp(a.lo, -toUnits);
    const bool odd = std::fmod(q, 2.0L) != 0;
    if (d > 0.5L || (d == 0.5L && (tail > 0 || (tail == 0 && odd)))) q += 1;
    else if (d < -0.5L || (d == -0.5L && (tail < 0 || (tail == 0 && odd)))) q -= 1;
    return std::ldexp(q, kUlpExp);
}

// 2^e for a normal power of two (e in [-16382, 16383]), else 0 or infinity: the bits of the
// x87 extended format written directly, cheaper than the C library's ldexp.
inline long double Pow2(int e) {
    static_assert(std::numeric_limits<long double>::digits == 64 && sizeof(long double) >= 10);
    if (e < -16382) return 0;
    if (e > 16383) return HUGE_VALL;
    unsigned char bytes[sizeof(long double)] = {};
    const std::uint64_t significand = std::uint64_t{1} << 63;
    const auto biased = static_cast<std::uint16_t>(e + 16383);
    std::memcpy(bytes, &significand, 8);
    std::memcpy(bytes + 8, &biased, 2);
    long double v;
    std::memcpy(&v, bytes, sizeof v);
    return v;
}

// The levels of a scientific function, each asked only where the one before it leaves the
// rounding undecided: the fast kernels (wide_functions.h, kFormulaError), the accurate ones
// (kAccurateError), and the last level (last_level.h), which raises its precision until the
// rounding is decided.
enum class Level { Fast, Accurate, Last };

// For the accuracy tests and calvorex-accuracy: sees every approximation a level offers (times
// 2^e) with the bound claimed for it, before Ziv's test below; the last level is seen when it is
// asked, with no approximation (relErr 0). Production code leaves it null.
using LevelObserver = void (*)(Level level, Wide approximation, int e, long double relErr);
inline LevelObserver levelObserver = nullptr;

// The rest of Ziv's test below, for a rounded significand `up` whose value up 2^e is not a
// normal extended number: an overflow, or a result among the subnormals (decided on their grid).
[[gnu::cold]] std::optional<long double> RoundBeyondNormal(Wide a, long double err, int e, long double up);

// Ziv's test: hi + lo approximates a value to within relErr of it, relatively; when both ends
// of that interval round to the same extended number, every value between does, and that number
// (times 2^e) is the value rounded; likewise an overflow and a subnormal result. Approximations
// beyond 2^-16000 .. 2^16000 themselves, and the undecided, go to the next level.
inline std::optional<long double> RoundIfDecided(Wide a, long double relErr, int e = 0, Level level = Level::Fast) {
    if (levelObserver != nullptr) levelObserver(level, a, e, relErr);
    const long double m = std::fabs(a.hi);
    if (!(m >= 0x1p-16000L && m <= 0x1p16000L)) return std::nullopt;
    const long double err = relErr * m * (1 + 0x1p-60L) + m * 0x1p-125L;  // and the two sums below
    const long double up = a.hi + (a.lo + err), down = a.hi + (a.lo - err);
    if (up != down) return std::nullopt;
    if (e == 0) return up;
    const long double v = up * Pow2(e);
    if (!(std::fabs(v) >= 0x1p-16382L && std::fabs(v) <= 0x1p16383L)) return RoundBeyondNormal(a, err, e, up);
    return v;
}

// nearbyint(v) (ties to even) without the C library's call, which saves and restores the
// floating-point environment: adding 1.5 2^63 leaves no fraction bits in the 64-bit significand.
inline long double RoundToInteger(long double v) {
    if (!(std::fabs(v) < 0x1p62L)) return std::nearbyint(v);
    const long double big = v >= 0 ? 0x1p63L : -0x1p63L;
    return (v + big) - big;
}

}  // namespace calvorex::wide
