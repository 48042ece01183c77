// SPDX-License-Identifier: GPL-3.0-or-later
// Angle units and the trigonometric functions.
#include <cmath>

#include "last_level.h"
#include "scimath.h"
#include "wide_functions.h"

namespace calvorex {

using namespace wide;

namespace {

struct Turn {
    long double Full;     // a full turn in the unit
    long double Quarter;
    Wide ToRad;           // radians per unit
    Wide FromRad;         // units per radian
};

constexpr Turn kDegrees{360, 90, {0x8.efa351294e9c8aep-9L, 0xe.c5f66e9485c4d9p-77L},
                        {0xe.52ee0d31e0fbdc3p+2L, 0xa.97537f40d257d73p-66L}};
constexpr Turn kGrads{400, 100, {0x8.0adfc90b938ce36p-9L, 0x8.0fdeec70b572f2p-74L},
                      {0xf.ea5dd5c5a4a6112p+2L, -0xc.c050d8fe1bacb05p-63L}};
constexpr Turn kCycles{1, 0.25L, {0xc.90fdaa22168c235p-1L, -0xe.ce675d1fc8f8cbbp-67L},
                       {0xa.2f9836e4e44152ap-6L, -0xf.62a0b82b2c88fc9p-76L}};

// A full turn in unit u for the last level; 0 for radians.
unsigned long FullTurn(AngleUnit u) {
    switch (u) {
        case AngleUnit::Degrees: return 360;
        case AngleUnit::Grads: return 400;
        case AngleUnit::Cycles: return 1;
        default: return 0;
    }
}

const Turn& TurnOf(AngleUnit u) {
    switch (u) {
        case AngleUnit::Degrees: return kDegrees;
        case AngleUnit::Grads: return kGrads;
        default: return kCycles;
    }
}

// sin = S 2^SExp and cos = C 2^CExp: a tiny sine is kept scaled up, so that it is rounded
// once even where the result is subnormal.
struct SinCos {
    Wide S, C;
    int SExp = 0, CExp = 0;
    bool Fast = false;  // from the fast kernels, to within fast::kFormulaError
};

constexpr int kTinyScale = 256;

// sin and cos of x in unit u. In degrees, grads and cycles the remainder by the full turn and
// the distance to the nearest quarter turn are exact, so exact quarter turns give exact zeros.
// With `fast`, the fast kernels where they apply.
SinCos SinCosOf(long double x, AngleUnit u, bool fast = false) {
    int quadrant = 0;
    Wide s, c;
    int tiny = 0;
    bool usedFast = false;
    const auto kernels = [&](Wide r) {
        usedFast = fast && fast::SinCos(r, s, c);
        if (!usedFast) {
            s = SinKernel(r);
            c = CosKernel(r);
        }
    };
    if (u == AngleUnit::Radians) {
        const QuarterTurns q = ReduceRadians(x);
        quadrant = q.Quadrant;
        kernels(q.R);
    } else {
        const Turn& t = TurnOf(u);
        const long double y = std::fmod(x, t.Full);
        const long double k = RoundToInteger(y / t.Quarter);
        const long double rest = y - k * t.Quarter;  // exact: y lies within half a quarter of k quarters
        quadrant = (static_cast<int>(k) % 4 + 4) % 4;
        if (std::fabs(rest) < 0x1p-32L) {
            // sin r = r (1 - r^2/6 + r^4/120) and cos r = 1 - r^2/2 + r^4/24, r scaled up: below
            // 2^-32 of a turn, |r| < 2^-29.3, so the next terms (r^7/5040 in the sine, r^6/720 in
            // the cosine) stay below 2^-188 and 2^-185, relatively; r^2 as a pair keeps 2^-120.
            const Wide r = Mul(t.ToRad, std::ldexp(rest, kTinyScale));
            const Wide r2 = Mul(Mul(t.ToRad, rest), Mul(t.ToRad, rest));
            const long double r4 = r2.hi * r2.hi;
            s = Mul(r, Add(Add(Wide{1, 0}, Neg(Div(r2, 6.0L))), r4 / 120));
            c = Add(Add(Wide{1, 0}, Neg(Scale(r2, -1))), r4 / 24);
            tiny = -kTinyScale;
        } else {
            kernels(Mul(t.ToRad, rest));
        }
    }
    switch (quadrant) {
        case 1: return {c, Neg(s), 0, tiny, usedFast};
        case 2: return {Neg(s), Neg(c), tiny, 0, usedFast};
        case 3: return {Neg(c), s, 0, tiny, usedFast};
        default: return {s, c, tiny, 0, usedFast};
    }
}

// An exact zero of the reduction carries no sign worth showing.
long double Unsigned(long double v) { return v + 0.0L; }

MaybeValue Finite(long double v) {
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}

// An angle a 2^e radians from the accurate level, which keeps to kAccurateError: the reductions,
// the kernels, the series of the tiny arguments (their rests below 2^-128) and the pair of units
// per radian are each within about 2^-120. In unit u, rounded once when Ziv's test decides it,
// else fn of x from the last level.
long double FromRad(Wide a, AngleUnit u, int e, last::Fn fn, long double x) {
    if (a.hi == 0) return a.hi;  // arcsin 0, arctg 0, arccos 1: exact
    const Wide v = u == AngleUnit::Radians ? a : Mul(a, TurnOf(u).FromRad);
    if (const auto r = RoundIfDecided(v, kAccurateError, e, Level::Accurate)) return *r;
    return last::Rounded(fn, x, 0, FullTurn(u));
}

// An angle from the fast kernels in unit u, if its rounding is decided.
std::optional<long double> FastFromRad(Wide a, AngleUnit u) {
    return RoundIfDecided(u == AngleUnit::Radians ? a : Mul(a, TurnOf(u).FromRad), fast::kFormulaError);
}

enum class Part { Sin, Cos, One };

Wide PartOf(const SinCos& sc, Part p) { return p == Part::Sin ? sc.S : p == Part::Cos ? sc.C : Wide{1, 0}; }
int ExpOf(const SinCos& sc, Part p) { return p == Part::Sin ? sc.SExp : p == Part::Cos ? sc.CExp : 0; }

// fn = num / den of x in unit u (sin is Sin / One, tg is Sin / Cos, ...): from the fast kernels
// when their bound (fast::kFormulaError) decides the rounding, else from the accurate ones when
// theirs (kAccurateError: the reduction, a kernel and a quotient, each within about 2^-120) does,
// else from the last level.
MaybeValue Trig(long double x, AngleUnit u, Part num, Part den, last::Fn fn) {
    const SinCos f = SinCosOf(x, u, true);
    if (f.Fast) {
        const Wide n = PartOf(f, num);
        const Wide q = den == Part::One ? n : fast::Div(n, PartOf(f, den));
        if (const auto r = RoundIfDecided(q, fast::kFormulaError)) return *r;
    }
    const SinCos sc = f.Fast ? SinCosOf(x, u) : f;
    Wide q = PartOf(sc, num);
    int e = ExpOf(sc, num);
    if (den != Part::One) {
        const Wide d = PartOf(sc, den);
        if (d.hi == 0) return std::nullopt;  // a pole: the reduction is exact there
        int qe = 0;
        q = DivParts(q, d, qe);
        e += qe - ExpOf(sc, den);
    }
    if (q.hi == 0) return 0.0L;  // likewise an exact zero
    if (const auto r = RoundIfDecided(q, kAccurateError, e, Level::Accurate)) return Finite(Unsigned(*r));
    return Finite(Unsigned(last::Rounded(fn, x, 0, FullTurn(u))));
}

}  // namespace

long double MakeRadOnly(long double x, AngleUnit u) {
    switch (u) {
        case AngleUnit::Degrees: return x * 0.017453292519943295769L;
        case AngleUnit::Grads: return x * 0.015707963267948966192L;
        case AngleUnit::Cycles: return x * 6.283185307179586477L;
        default: return x;
    }
}

long double MakeFromRad(long double x, AngleUnit u) {
    switch (u) {
        case AngleUnit::Degrees: return x * 57.295779513082320877L;
        // One unit in the last place below the extended value nearest to 200/pi.
        case AngleUnit::Grads: return x * 0xf.ea5dd5c5a4a6111p+2L;
        case AngleUnit::Cycles: return x / 6.283185307179586477L;
        default: return x;
    }
}

namespace sci {

// Below 2^-32 radians sin, tg, arcsin and arctg are x -+ x^3/6 or x^3/3 and a rest far smaller:
// they round to x itself, as sh and th do (subnormal x too, where no level could take them).
MaybeValue Sin(long double x, AngleUnit u) {
    if (u == AngleUnit::Radians && std::fabs(x) < 0x1p-32L) return Unsigned(x);
    return Trig(x, u, Part::Sin, Part::One, last::Fn::Sin);
}
MaybeValue Cos(long double x, AngleUnit u) { return Trig(x, u, Part::Cos, Part::One, last::Fn::Cos); }
MaybeValue Tg(long double x, AngleUnit u) {
    if (u == AngleUnit::Radians && std::fabs(x) < 0x1p-32L) return Unsigned(x);
    return Trig(x, u, Part::Sin, Part::Cos, last::Fn::Tg);
}
MaybeValue Ctg(long double x, AngleUnit u) { return Trig(x, u, Part::Cos, Part::Sin, last::Fn::Ctg); }
MaybeValue Sec(long double x, AngleUnit u) { return Trig(x, u, Part::One, Part::Cos, last::Fn::Sec); }
MaybeValue Cosec(long double x, AngleUnit u) { return Trig(x, u, Part::One, Part::Sin, last::Fn::Cosec); }

MaybeValue Arcsin(long double x, AngleUnit u) {
    if (!(std::fabs(x) <= 1)) return std::nullopt;
    if (std::fabs(x) < 0x1p-32L) {
        if (u == AngleUnit::Radians) return x;
        const long double xs = std::ldexp(x, kTinyScale);
        return FromRad(QuickTwoSum(xs, xs * x * x / 6), u, -kTinyScale, last::Fn::Arcsin, x);
    }
    // sqrt((1 - x)(1 + x)) keeps its digits near |x| = 1, where 1 - x*x would cancel.
    const Wide w = Sqrt(Mul(TwoSum(1, -x), TwoSum(1, x)));
    if (const auto r = FastFromRad(fast::Atan2({x, 0}, w), u)) return *r;
    return FromRad(Atan2({x, 0}, w), u, 0, last::Fn::Arcsin, x);
}

MaybeValue Arccos(long double x, AngleUnit u) {
    if (!(std::fabs(x) <= 1)) return std::nullopt;
    const Wide w = Sqrt(Mul(TwoSum(1, -x), TwoSum(1, x)));
    if (const auto r = FastFromRad(fast::Atan2(w, {x, 0}), u)) return *r;
    return FromRad(Atan2(w, {x, 0}), u, 0, last::Fn::Arccos, x);
}

MaybeValue Arctg(long double x, AngleUnit u) {
    if (std::fabs(x) < 0x1p-32L) {
        if (u == AngleUnit::Radians) return x;
        const long double xs = std::ldexp(x, kTinyScale);
        return FromRad(QuickTwoSum(xs, -xs * x * x / 3), u, -kTinyScale, last::Fn::Arctg, x);
    }
    if (std::fabs(x) <= 0x1p66L)
        if (const auto r = FastFromRad(fast::Atan2({x, 0}, {1, 0}), u)) return *r;
    return FromRad(Atan(x), u, 0, last::Fn::Arctg, x);
}

MaybeValue Arcctg(long double x, AngleUnit u) {
    if (x == 0) return std::nullopt;
    const long double a = std::fabs(x);
    if (a > 0x1p32L) {
        // arctan(1/a) = 1/a - 1/(3a^3), kept as a quotient near 1 and a power of two.
        int e = 0;
        Wide q = DivParts({1, 0}, {a, 0}, e);
        const long double r = std::ldexp(q.hi, e);
        q = Add(q, -q.hi * r * r / 3);
        return FromRad(x < 0 ? Neg(q) : q, u, e, last::Fn::Arcctg, x);
    }
    if (a >= 0x1p-66L)
        if (const auto f = FastFromRad(fast::Atan2({1, 0}, {a, 0}), u)) return x < 0 ? -*f : *f;
    const Wide r = a < 0x1p-66L ? Sub(kHalfPi, {a, 0}) : Atan2({1, 0}, {a, 0});
    return FromRad(x < 0 ? Neg(r) : r, u, 0, last::Fn::Arcctg, x);
}

}  // namespace sci

}  // namespace calvorex
