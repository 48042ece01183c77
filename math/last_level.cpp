// SPDX-License-Identifier: GPL-3.0-or-later
#include "last_level.h"

#include <cstdint>  // before mpfr.h: its functions of intmax_t
#include <gmp.h>
#include <mpfr.h>

#include <cmath>
#include <limits>
#include <optional>

#include "wide.h"

namespace calvorex::last {

namespace {

// The first precision tried: the accurate level has already left the result within about 2^-104
// of a midpoint, so fewer bits could not decide it.
constexpr mpfr_prec_t kFirstBits = 160;
// Only a result with an exact short binary form (representable, or a midpoint) could keep the
// loop from deciding, and the levels before decide every such result; this bound merely ends the
// loop should one arrive, rounding what is then known to within 2^-8000.
constexpr mpfr_prec_t kMaxBits = 8192;

class Mp {
public:
    explicit Mp(mpfr_prec_t bits) { mpfr_init2(v_, bits); }
    ~Mp() { mpfr_clear(v_); }
    Mp(const Mp&) = delete;
    Mp& operator=(const Mp&) = delete;
    operator mpfr_ptr() { return v_; }
    operator mpfr_srcptr() const { return v_; }

private:
    mpfr_t v_;
};

// x exactly: the 64-bit significand as an integer, so the conversion is the same on every
// platform whatever the C library's long double routines do.
void Set(mpfr_ptr out, long double x) {
    if (std::isnan(x)) {
        mpfr_set_nan(out);
    } else if (std::isinf(x)) {
        mpfr_set_inf(out, x < 0 ? -1 : 1);
    } else if (x == 0) {
        mpfr_set_zero(out, std::signbit(x) ? -1 : 1);
    } else {
        int e = 0;
        const long double f = std::frexp(std::fabs(x), &e);
        mpfr_set_uj_2exp(out, static_cast<std::uintmax_t>(std::ldexp(f, 64)), e - 64, MPFR_RNDN);
        if (x < 0) mpfr_neg(out, out, MPFR_RNDN);
    }
}

// The extended value of r, which has at most 64 significant bits and lies in the extended range.
long double Get(mpfr_srcptr r) {
    const mpfr_exp_t e = mpfr_get_exp(r);
    Mp m(64);
    mpfr_mul_2si(m, r, 64 - static_cast<long>(e), MPFR_RNDN);  // exact
    mpfr_abs(m, m, MPFR_RNDN);
    const long double v = std::ldexp(static_cast<long double>(mpfr_get_uj(m, MPFR_RNDN)), static_cast<int>(e) - 64);
    return mpfr_sgn(r) < 0 ? -v : v;
}

// b rounded to the extended format, if that is decided: b lies within 2^(EXP(b) - err) of the
// true value (MPFR's exponent: 2^(EXP - 1) <= |b| < 2^EXP), or is the true value when `exact`.
std::optional<long double> Decide(mpfr_srcptr b, mpfr_prec_t err, bool exact) {
    if (mpfr_nan_p(b)) return std::numeric_limits<long double>::quiet_NaN();
    if (mpfr_inf_p(b)) return mpfr_sgn(b) < 0 ? -HUGE_VALL : HUGE_VALL;
    if (mpfr_zero_p(b)) return mpfr_signbit(b) ? -0.0L : 0.0L;
    const bool negative = mpfr_sgn(b) < 0;
    const mpfr_exp_t e = mpfr_get_exp(b);
    // Above 2^16384 by less than the error would still be above the overflow threshold,
    // (2 - 2^-64) 2^16383, as long as err > 65.
    if (e > 16384) return negative ? -HUGE_VALL : HUGE_VALL;
    if (e < -16381) {
        // Below the normal range the grid is 2^-16445 throughout: the ends of the error interval,
        // in its units, rounded to integers; decided when both give one, neither at a tie.
        const mpfr_prec_t p = mpfr_get_prec(b) + 2;
        Mp lo(p), hi(p), q(64), t(p);
        mpfr_abs(lo, b, MPFR_RNDN);
        mpfr_abs(hi, b, MPFR_RNDN);
        if (!exact) {
            Mp d(2);
            mpfr_set_ui_2exp(d, 1, static_cast<long>(e - err), MPFR_RNDN);
            mpfr_sub(lo, lo, d, MPFR_RNDD);
            mpfr_add(hi, hi, d, MPFR_RNDU);
        }
        mpfr_mul_2si(lo, lo, 16445, MPFR_RNDN);  // exact
        mpfr_mul_2si(hi, hi, 16445, MPFR_RNDN);
        mpfr_rint(q, hi, MPFR_RNDN);
        if (!exact) {
            Mp q2(64);
            mpfr_rint(q2, lo, MPFR_RNDN);
            for (mpfr_ptr end : {static_cast<mpfr_ptr>(lo), static_cast<mpfr_ptr>(hi)}) {
                mpfr_frac(t, end, MPFR_RNDN);
                if (mpfr_cmp_d(t, 0.5) == 0) return std::nullopt;
            }
            if (!mpfr_equal_p(q, q2)) return std::nullopt;
        }
        const long double v = std::ldexp(static_cast<long double>(mpfr_get_uj(q, MPFR_RNDN)), -16445);
        return negative ? -v : v;
    }
    // Decided when every value within the error of b rounds to nearest as b does (a value next to
    // a representable one is decided too: only a midpoint within the error leaves it open).
    constexpr long bits = 64;
    if (!exact && !mpfr_can_round(b, err, MPFR_RNDN, MPFR_RNDN, bits)) return std::nullopt;
    Mp r(bits);
    mpfr_set(r, b, MPFR_RNDN);
    if (mpfr_get_exp(r) > 16384) return negative ? -HUGE_VALL : HUGE_VALL;
    return Get(r);
}

enum class Reciprocal { Sin, Cos, Tan };

// 1 / sin, cos or tan of x in units of `full` to the turn: two roundings of 2^-p each, so the
// result is within 2^(1 - p) (1 + 2^-p) of the true value, relatively.
int Inverted(mpfr_ptr out, mpfr_srcptr x, unsigned long full, Reciprocal which, bool& exact) {
    Mp t(mpfr_get_prec(out));
    int inexact = 0;
    switch (which) {
        case Reciprocal::Sin: inexact = mpfr_sinu(t, x, full, MPFR_RNDN); break;
        case Reciprocal::Cos: inexact = mpfr_cosu(t, x, full, MPFR_RNDN); break;
        case Reciprocal::Tan: inexact = mpfr_tanu(t, x, full, MPFR_RNDN); break;
    }
    inexact |= mpfr_ui_div(out, 1, t, MPFR_RNDN);
    exact = inexact == 0;
    return 2;
}

// arcth x = atanh(1/x), with the sign of x.
int Arcth(mpfr_ptr out, mpfr_srcptr x, bool& exact) {
    const mpfr_prec_t p = mpfr_get_prec(out);
    Mp a(64), t(p);
    mpfr_abs(a, x, MPFR_RNDN);
    if (mpfr_cmp_ui(a, 2) >= 0) {
        // 1/a rounded (2^-p), then atanh, whose condition number below 1/2 is at most 1.21.
        mpfr_ui_div(t, 1, a, MPFR_RNDN);
        mpfr_atanh(out, t, MPFR_RNDN);
    } else {
        // ln(1 + 2/(a - 1)) / 2: a - 1 exact, one rounding of the quotient, log1p's condition
        // number below 1.
        Mp d(64);
        mpfr_sub_ui(d, a, 1, MPFR_RNDN);
        mpfr_ui_div(t, 2, d, MPFR_RNDN);
        mpfr_log1p(out, t, MPFR_RNDN);
        mpfr_div_2ui(out, out, 1, MPFR_RNDN);
    }
    if (mpfr_sgn(x) < 0) mpfr_neg(out, out, MPFR_RNDN);
    exact = false;  // transcendental for every x > 1
    return 2;
}

// f at the precision of out. Returns the bits lost: out lies within 2^(EXP(out) - p + lost) of
// the true value (0 for a function MPFR rounds correctly itself: half a unit of its last place);
// `exact` when out is the true value.
int Compute(Fn f, mpfr_ptr out, mpfr_srcptr x, mpfr_srcptr y, unsigned long full, bool& exact) {
    int t = 0;
    switch (f) {
        case Fn::Sin: t = full ? mpfr_sinu(out, x, full, MPFR_RNDN) : mpfr_sin(out, x, MPFR_RNDN); break;
        case Fn::Cos: t = full ? mpfr_cosu(out, x, full, MPFR_RNDN) : mpfr_cos(out, x, MPFR_RNDN); break;
        case Fn::Tg: t = full ? mpfr_tanu(out, x, full, MPFR_RNDN) : mpfr_tan(out, x, MPFR_RNDN); break;
        case Fn::Ctg:
            if (full) return Inverted(out, x, full, Reciprocal::Tan, exact);
            t = mpfr_cot(out, x, MPFR_RNDN);
            break;
        case Fn::Sec:
            if (full) return Inverted(out, x, full, Reciprocal::Cos, exact);
            t = mpfr_sec(out, x, MPFR_RNDN);
            break;
        case Fn::Cosec:
            if (full) return Inverted(out, x, full, Reciprocal::Sin, exact);
            t = mpfr_csc(out, x, MPFR_RNDN);
            break;
        case Fn::Arcsin: t = full ? mpfr_asinu(out, x, full, MPFR_RNDN) : mpfr_asin(out, x, MPFR_RNDN); break;
        case Fn::Arccos: t = full ? mpfr_acosu(out, x, full, MPFR_RNDN) : mpfr_acos(out, x, MPFR_RNDN); break;
        case Fn::Arctg: t = full ? mpfr_atanu(out, x, full, MPFR_RNDN) : mpfr_atan(out, x, MPFR_RNDN); break;
        case Fn::Arcctg: {
            // atan(1/x) = atan2(1, |x|), with the sign of x
            Mp one(2), a(64);
            mpfr_set_ui(one, 1, MPFR_RNDN);
            mpfr_abs(a, x, MPFR_RNDN);
            t = full ? mpfr_atan2u(out, one, a, full, MPFR_RNDN) : mpfr_atan2(out, one, a, MPFR_RNDN);
            if (mpfr_sgn(x) < 0) mpfr_neg(out, out, MPFR_RNDN);
            break;
        }
        case Fn::Sh: t = mpfr_sinh(out, x, MPFR_RNDN); break;
        case Fn::Ch: t = mpfr_cosh(out, x, MPFR_RNDN); break;
        case Fn::Th: t = mpfr_tanh(out, x, MPFR_RNDN); break;
        case Fn::Cth: t = mpfr_coth(out, x, MPFR_RNDN); break;
        case Fn::Sech: t = mpfr_sech(out, x, MPFR_RNDN); break;
        case Fn::Cosech: t = mpfr_csch(out, x, MPFR_RNDN); break;
        case Fn::Arsh: t = mpfr_asinh(out, x, MPFR_RNDN); break;
        case Fn::Arch: t = mpfr_acosh(out, x, MPFR_RNDN); break;
        case Fn::Arth: t = mpfr_atanh(out, x, MPFR_RNDN); break;
        case Fn::Arcth: return Arcth(out, x, exact);
        case Fn::Ln: t = mpfr_log(out, x, MPFR_RNDN); break;
        case Fn::Lg: t = mpfr_log10(out, x, MPFR_RNDN); break;
        case Fn::Exp: t = mpfr_exp(out, x, MPFR_RNDN); break;
        case Fn::Power: t = mpfr_pow(out, x, y, MPFR_RNDN); break;
        case Fn::LogXY: {
            // three roundings of 2^-p each: within 3.01 2^-p of the true value, relatively
            Mp lx(mpfr_get_prec(out)), ly(mpfr_get_prec(out));
            t = mpfr_log(lx, x, MPFR_RNDN);
            t |= mpfr_log(ly, y, MPFR_RNDN);
            t |= mpfr_div(out, lx, ly, MPFR_RNDN);
            exact = t == 0;
            return 3;
        }
    }
    exact = t == 0;
    return 0;
}

}  // namespace

long double Rounded(Fn f, long double x, long double y, unsigned long full) {
    if (wide::levelObserver != nullptr) wide::levelObserver(wide::Level::Last, {}, 0, 0);
    Mp mx(64), my(64);
    Set(mx, x);
    Set(my, y);
    for (mpfr_prec_t p = kFirstBits;; p *= 2) {
        Mp b(p);
        bool exact = false;
        const int lost = Compute(f, b, mx, my, full, exact);
        if (const auto r = Decide(b, p - lost, exact || p >= kMaxBits)) return *r;
    }
}

}  // namespace calvorex::last
