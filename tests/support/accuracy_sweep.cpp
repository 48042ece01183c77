// SPDX-License-Identifier: GPL-3.0-or-later
#include "accuracy_sweep.h"

#include <gmp.h>
#include <mpfr.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <thread>
#include <utility>

#include "last_level.h"
#include "scimath.h"
#include "wide.h"

namespace calvorex::accuracy {

namespace {

// An extended significand has 64 bits, so 256 guard bits remain. Rounding first to 320 bits and
// then to 64 can differ from rounding once only when the true value lies within about 2^-256,
// relatively, of a midpoint.
constexpr mpfr_prec_t kWorkBits = 320;

// Owns one MPFR number and converts to mpfr_ptr, so it can be passed straight to MPFR calls.
// Copying is deleted because two owners of the same limbs would clear them twice. The value is NaN
// until something is assigned.
struct Mp {
    mpfr_t v;
    explicit Mp(mpfr_prec_t bits = kWorkBits) { mpfr_init2(v, bits); }
    ~Mp() { mpfr_clear(v); }
    Mp(const Mp&) = delete;
    Mp& operator=(const Mp&) = delete;
    operator mpfr_ptr() { return v; }
};

// v rounded to the nearest extended value, subnormals and overflow included.
long double ToExtended(mpfr_srcptr v) {
    if (mpfr_nan_p(v)) return std::numeric_limits<long double>::quiet_NaN();
    if (mpfr_inf_p(v)) return mpfr_sgn(v) < 0 ? -HUGE_VALL : HUGE_VALL;
    if (mpfr_zero_p(v)) return mpfr_signbit(v) ? -0.0L : 0.0L;
    const bool negative = mpfr_sgn(v) < 0;
    // MPFR takes the significand from [1/2, 1), so exponents here are one above the usual ones:
    // 1.0 has e = 1, the largest finite extended value has e = 16384 and the smallest normal,
    // 2^-16382, has e = -16381.
    const mpfr_exp_t e = mpfr_get_exp(v);  // |v| = m 2^e, 1/2 <= m < 1
    if (e > 16384) return negative ? -HUGE_VALL : HUGE_VALL;
    // The last bit of a subnormal is fixed at 2^-16445, so each step down in e costs one bit: e =
    // -16382 leaves 63 bits, e = -16444 leaves 1 and e = -16445 leaves 0. Rounding once to that
    // width avoids the double rounding that 64 bits followed by a subnormal conversion would give.
    const long bits = e < -16381 ? static_cast<long>(e) + 16445 : 64;  // subnormals keep fewer
    long double r;
    if (bits <= 0) {
        // Below the smallest subnormal: it or 0, the tie going to 0.
        Mp half(64);
        mpfr_set_ui_2exp(half, 1, -16446, MPFR_RNDN);
        // With bits == 0, |v| lies in [2^-16446, 2^-16445), at least half the smallest subnormal,
        // so anything strictly above the half rounds up. With bits < 0 it is below the half and
        // gives 0.
        r = (bits == 0 && mpfr_cmpabs(v, half) > 0) ? std::ldexp(1.0L, -16445) : 0.0L;
    } else {
        Mp rounded(bits);
        mpfr_set(rounded, v, MPFR_RNDN);
        // Rounding can carry into the next power of two: a value just under 2^16384 passes the
        // first exponent test and becomes 2^16384 here, which is overflow.
        if (mpfr_get_exp(rounded) > 16384) return negative ? -HUGE_VALL : HUGE_VALL;
        r = std::fabs(mpfr_get_ld(rounded, MPFR_RNDN));
    }
    return negative ? -r : r;
}

// An exponent field of 15 bits shifted by 63 needs 78 bits, more than a 64-bit integer holds.
__extension__ typedef __int128 Wide128;

// Extended values in order as integers: neighbours differ by one.
Wide128 OrderKey(long double x) {
    // Only 10 of the bytes of a long double carry the value; the rest is padding with unspecified
    // contents, so it must not reach the key.
    unsigned char b[16] = {};
    std::memcpy(b, &x, 10);
    std::uint64_t m = 0;
    std::uint16_t se = 0;
    std::memcpy(&m, b, 8);
    std::memcpy(&se, b + 8, 2);
    const int e = se & 0x7fff;
    // The explicit integer bit is taken off normals so that the scale has no gap: the largest
    // subnormal has key 2^63 - 1 and the smallest normal (e = 1, m = 2^63) has key 2^63. Negative
    // values mirror the positive ones, so +0 and -0 share key 0.
    const Wide128 k = e == 0 ? static_cast<Wide128>(m)
                             : (static_cast<Wide128>(e) << 63) + static_cast<Wide128>(m - (std::uint64_t{1} << 63));
    return (se >> 15) ? -k : k;
}

// Counts the extended values from a to b, so 1 means neighbours, across a power of two or zero as
// well. The sign of a zero does not show, and very large distances are rounded by the conversion
// to double.
double UlpDistance(long double a, long double b) {
    Wide128 d = OrderKey(a) - OrderKey(b);
    if (d < 0) d = -d;
    return static_cast<double>(d);
}

using Engine = std::function<MaybeValue(long double, long double)>;
using Reference = std::function<void(mpfr_ptr, mpfr_srcptr, mpfr_srcptr)>;

// A reproducible list of arguments.
class Args {
public:
    // The generator belongs to the list, so what one function draws does not shift the arguments
    // of another. Within one list the order of the draws matters: an extra draw changes everything
    // random after it.
    explicit Args(std::uint64_t seed) : rng_(seed) {}

    void Add(long double x, long double y = 0) { list_.emplace_back(x, y); }

    // x and its n neighbours on either side.
    void Near(long double x, int n, long double y = 0) {
        // Steps outwards from x one representable value at a time, giving 2n + 1 arguments. Next
        // to 1 the steps are uneven: 2^-63 upwards and 2^-64 downwards.
        long double up = x, down = x;
        Add(x, y);
        for (int i = 0; i < n; ++i) {
            up = std::nextafter(up, HUGE_VALL);
            down = std::nextafter(down, -HUGE_VALL);
            Add(up, y);
            Add(down, y);
        }
    }

    // |x| = 2^e (1 + f) with e uniform in [e0, e1] and a random significand.
    long double LogUniform(int e0, int e1, bool bothSigns) {
        std::uniform_int_distribution<int> exponent(e0, e1);
        // Setting the top bit puts the integer in [2^63, 2^64), so after scaling |x| is in [2^e,
        // 2^(e+1)); e1 = -1 therefore keeps |x| below 1. For subnormal exponents ldexp rounds away
        // the bits that do not fit.
        const auto significand = static_cast<long double>(rng_() | (std::uint64_t{1} << 63));
        const long double x = std::ldexp(significand, exponent(rng_) - 63);
        return bothSigns && (rng_() & 1U) ? -x : x;
    }

    // The generator's 64 bits scaled by 2^-64 give a fraction in [0, 1), held exactly. The spacing
    // is absolute, so small magnitudes are rare here; LogUniform covers those.
    long double Uniform(long double lo, long double hi) {
        return lo + (hi - lo) * std::ldexp(static_cast<long double>(rng_()), -64);
    }

    std::uint64_t Bits() { return rng_(); }

    const std::vector<std::pair<long double, long double>>& List() const { return list_; }

private:
    std::mt19937_64 rng_;
    std::vector<std::pair<long double, long double>> list_;
};

// One function under test. Run and Exact both take two arguments, and those with one ignore the
// second. Name is also a key: SetLimit, Measure, TieAdjacentFamilies and the hard-case table match
// on its exact text, unit suffix included, as in "sin (deg)".
struct Function {
    std::string Name;
    Engine Run;
    Reference Exact;
    Args Arguments;
};

// What a row allows: every function is correctly rounded; x^3 rounds after each of its two
// products, as designed, so it may be one unit from the true cube.
void SetLimit(Row& row) {
    if (row.Name == "x^3") {
        row.LimitUlp = 1;
        row.Limit = "1 (rounded per product)";
    } else {
        row.LimitUlp = 0;
        row.Limit = "0";
    }
}

// The last approximation each level made, caught by the observer.
struct Caught {
    bool Seen = false;
    wide::Wide Value;
    int Exp = 0;
    long double RelErr = 0;
};
Caught caught[3];  // by wide::Level

void Catch(wide::Level level, wide::Wide v, int e, long double relErr) {
    caught[static_cast<int>(level)] = {true, v, e, relErr};
}

// |(|approximation| - |exact|)| / (bound |exact|), the approximation's error as a share of its
// bound (signs are applied after the rounding, exactly).
double ShareOfBound(const Caught& c, mpfr_srcptr exact) {
    if (!mpfr_number_p(exact) || mpfr_zero_p(exact)) return 0;
    // Ziv's test takes none outside this range (an overflow, a pole)
    if (!(std::fabs(c.Value.hi) >= 0x1p-16000L && std::fabs(c.Value.hi) <= 0x1p16000L)) return 0;
    Mp v, lo, d;
    mpfr_set_ld(v, c.Value.hi, MPFR_RNDN);
    mpfr_set_ld(lo, c.Value.lo, MPFR_RNDN);
    mpfr_add(v, v, lo, MPFR_RNDN);
    mpfr_mul_2si(v, v, c.Exp, MPFR_RNDN);
    mpfr_abs(v, v, MPFR_RNDN);
    mpfr_abs(d, exact, MPFR_RNDN);
    mpfr_sub(v, v, d, MPFR_RNDN);
    mpfr_div(v, v, d, MPFR_RNDN);
    mpfr_abs(v, v, MPFR_RNDN);
    return mpfr_get_d(v, MPFR_RNDN) / static_cast<double>(c.RelErr);
}

// f at (a, b), the approximations of its fast and accurate levels (those it made) measured
// against the exact value, and the level that decided it counted.
MaybeValue RunObserved(Function& f, long double a, long double b, mpfr_srcptr exact, Row& row) {
    for (Caught& c : caught) c.Seen = false;
    wide::levelObserver = Catch;
    const MaybeValue got = f.Run(a, b);
    wide::levelObserver = nullptr;
    bool decided = false;
    for (const wide::Level level : {wide::Level::Fast, wide::Level::Accurate}) {
        const Caught& c = caught[static_cast<int>(level)];
        if (!c.Seen) continue;
        const bool fast = level == wide::Level::Fast;
        const double share = ShareOfBound(c, exact);
        if (share > (fast ? row.FastErrorShare : row.AccurateErrorShare)) {
            (fast ? row.FastErrorShare : row.AccurateErrorShare) = share;
            (fast ? row.FastWorstX : row.AccurateWorstX) = a;
            (fast ? row.FastWorstY : row.AccurateWorstY) = b;
        }
        if (!decided && got && wide::RoundIfDecided(c.Value, c.RelErr, c.Exp)) {
            ++(fast ? row.FastDecided : row.AccurateDecided);
            decided = true;
        }
    }
    if (caught[static_cast<int>(wide::Level::Last)].Seen) ++row.LastDecided;
    return got;
}

// f at (a, b) against the exact value into `tally`; false when both sides fault.
bool Score(Function& f, long double a, long double b, mpfr_srcptr exact, Row& row, Tally& tally,
           std::vector<double>* errors) {
    const long double want = ToExtended(exact);
    const MaybeValue got = RunObserved(f, a, b, exact, row);
    // The engine reports a fault by returning no value, so an infinite reference (a pole or an
    // overflow) and NaN (outside the domain) both call for one. An underflow to zero is an
    // ordinary result.
    const bool wantFault = !std::isfinite(want);
    if (!got || wantFault) {
        // A fault on one side only is a mismatch, whichever side it is. No distance exists in that
        // case, so nothing goes into `errors`, and the return value is true because the sides do
        // not agree.
        if (!got != wantFault) tally.Mismatch(a, b);
        return got || !wantFault;
    }
    const double d = UlpDistance(*got, want);
    if (errors) errors->push_back(d);
    tally.Record(d, row.LimitUlp, a, b);
    return true;
}

// Runs the whole argument list of f and returns a new row. CompareHard later adds to the same row,
// so this has to come first.
Row Compare(Function& f) {
    Row row;
    row.Name = f.Name;
    SetLimit(row);
    std::vector<double> errors;
    Mp x, y, exact;
    for (const auto& [a, b] : f.Arguments.List()) {
        // A 64-bit significand fits into 320 bits, so the reference sees exactly the argument the
        // engine gets.
        mpfr_set_ld(x, a, MPFR_RNDN);
        mpfr_set_ld(y, b, MPFR_RNDN);
        f.Exact(exact, x, y);
        if (!Score(f, a, b, exact, row, row.Sweep, &errors)) ++row.Faults;
    }
    // nth_element only places the middle item, which is cheaper than a sort but leaves `errors`
    // reordered. For an even count this is the upper of the two middle values: index 2 of 4.
    if (!errors.empty()) {
        std::nth_element(errors.begin(), errors.begin() + errors.size() / 2, errors.end());
        row.MedianUlp = errors[errors.size() / 2];
    }
    return row;
}

// The hard cases of one function into its row; `recorded` holds the table's results (NaN for a
// generated case), which must still be what MPFR gives.
void CompareHard(Function& f, const std::vector<std::pair<long double, long double>>& args,
                 const std::vector<long double>& recorded, Row& row, Tally& tally) {
    Mp x, y, exact;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const auto [a, b] = args[i];
        mpfr_set_ld(x, a, MPFR_RNDN);
        mpfr_set_ld(y, b, MPFR_RNDN);
        f.Exact(exact, x, y);
        const long double want = ToExtended(exact);
        if (!std::isnan(recorded[i]) && std::memcmp(&recorded[i], &want, 10) != 0) ++tally.OverLimit;
        Score(f, a, b, exact, row, tally, nullptr);
    }
}

// |v - the nearest rounding midpoint| in units in the last place of the extended format.
double MidpointDistance(mpfr_srcptr v) {
    // A distance from a midpoint is at most 0.5, so 1 marks a value without one and sorts behind
    // every real candidate.
    if (!mpfr_number_p(v) || mpfr_zero_p(v)) return 1;
    const mpfr_exp_t e = mpfr_get_exp(v);
    if (e > 16384 || e < -16445) return 1;
    // The exponent of the last place, held at -16445 for subnormals. For v = 1 + 2^-64, e is 1 and
    // the unit is 2^-63; scaled by it v becomes 2^63 + 0.5, whose fraction 0.5 gives distance 0,
    // an exact tie.
    const long ulpExp = std::max<long>(static_cast<long>(e) - 64, -16445);
    Mp t;
    mpfr_abs(t, v, MPFR_RNDN);
    mpfr_mul_2si(t, t, -ulpExp, MPFR_RNDN);  // exact
    mpfr_frac(t, t, MPFR_RNDN);
    mpfr_sub_d(t, t, 0.5, MPFR_RNDN);
    return std::fabs(mpfr_get_d(t, MPFR_RNDN));
}

// ---- argument sets ---------------------------------------------------------------------

constexpr int kMinExp = -16445;  // exponents of 2 over the whole extended range
// LogUniform takes the exponent of the leading bit, so these are the exponents of the smallest
// subnormal and of the largest finite value, one below MPFR's way of counting.
constexpr int kMaxExp = 16383;

// The extended value nearest to k * pi / d.
long double PiMultiple(long double k, unsigned long d) {
    // The product is formed at 320 bits and rounded to extended only at the end. A long double pi
    // would put the argument many units away from the multiple for larger k.
    Mp v;
    mpfr_const_pi(v, MPFR_RNDN);
    Mp kk(64);
    mpfr_set_ld(kk, k, MPFR_RNDN);
    mpfr_mul(v, v, kk, MPFR_RNDN);
    mpfr_div_ui(v, v, d, MPFR_RNDN);
    return ToExtended(v);
}

// Numerators of the convergents of pi/2 below 2^64: integers extremely close to multiples of
// pi/2, the hardest arguments for the reduction.
std::vector<long double> PiHalfConvergents() {
    std::vector<long double> out;
    // Every step takes an integer part off and inverts the remainder, which magnifies the error in
    // v. The spare bits keep the partial quotients right until the numerators reach 2^64.
    Mp v(4000), frac(4000);
    mpfr_const_pi(v, MPFR_RNDN);
    mpfr_div_2ui(v, v, 1, MPFR_RNDN);
    mpz_t p0, p1, a, t, limit;
    mpz_inits(p0, p1, a, t, limit, nullptr);
    // p0 and p1 hold the last two numerators, started at 1 and 0. With the quotients 1, 1, 1, 3,
    // 31, 1 of pi/2 the list begins 1, 2, 3, 11, 344, 355.
    mpz_set_ui(p0, 1);
    mpz_set_ui(p1, 0);
    mpz_ui_pow_ui(limit, 2, 64);
    for (int i = 0; i < 80; ++i) {
        mpfr_get_z(a, v, MPFR_RNDD);
        mpz_mul(t, a, p0);
        mpz_add(t, t, p1);  // p_k = a_k p_(k-1) + p_(k-2)
        // Tested before the numerator is stored, so whatever is returned fits a 64-bit significand
        // and converts exactly.
        if (mpz_cmp(t, limit) >= 0) break;
        mpz_set(p1, p0);
        mpz_set(p0, t);
        Mp pk(64);
        mpfr_set_z(pk, p0, MPFR_RNDN);
        out.push_back(mpfr_get_ld(pk, MPFR_RNDN));
        mpfr_frac(frac, v, MPFR_RNDN);
        if (mpfr_zero_p(frac)) break;
        mpfr_ui_div(v, 1, frac, MPFR_RNDN);
    }
    mpz_clears(p0, p1, a, t, limit, nullptr);
    return out;
}

// Full selects the MPFR routine as well as the scale: 0 means the plain radian functions, any
// other value the variants that take the size of a turn.
struct UnitInfo {
    AngleUnit Unit;
    const char* Name;
    unsigned long Full;  // a full turn; 0 for radians
};

constexpr UnitInfo kUnits[] = {
    {AngleUnit::Radians, "rad", 0},
    {AngleUnit::Degrees, "deg", 360},
    {AngleUnit::Grads, "grad", 400},
    {AngleUnit::Cycles, "cycle", 1},
};

// randomCount is split into thirds: the whole exponent range, moderate sizes and a uniform stretch
// around zero. Fixed arguments at zeros, poles and extremes come on top, so the list is longer
// than randomCount.
void DirectTrigArguments(Args& g, const UnitInfo& u, int randomCount) {
    const int n = randomCount / 3;
    for (int i = 0; i < n; ++i) g.Add(g.LogUniform(kMinExp, kMaxExp, true));
    for (int i = 0; i < n; ++i) g.Add(g.LogUniform(-40, 8, true));
    if (u.Full == 0) {
        for (int i = 0; i < n; ++i) g.Add(g.Uniform(-10, 10));
        // Zeros and poles in radians lie at multiples of pi/2, which no extended value but 0 hits
        // exactly. The closest values and two neighbours on each side give the smallest sines and
        // cosines and the largest quotients.
        for (int k = 1; k <= 64; ++k) g.Near(PiMultiple(k, 2), 2);
        for (int i = 0; i < 32; ++i) g.Near(PiMultiple(std::ldexp(static_cast<long double>(g.Bits() >> 1), -20), 2), 1);
        for (long double p : PiHalfConvergents())
            for (int s = 0; s < 16000; s += 997) {
                // The shifts 0, 997, ..., 15952 carry each numerator up through the exponent
                // range, where the reduction needs ever more bits of pi. The top value stays below
                // 2^16016 and is finite.
                g.Add(std::ldexp(p, s));
                g.Add(-std::ldexp(p, s));
            }
        g.Add(1e19L);
        g.Add(std::ldexp(1.0L, 63));
    } else {
        const long double full = u.Full;
        for (int i = 0; i < n; ++i) g.Add(g.Uniform(-2 * full, 2 * full));
        // In these units quarter turns are exact, so true zeros and poles are hit and must come
        // out as exact results or faults, while the neighbours must not.
        for (int k = -8; k <= 8; ++k) g.Near(k * full / 4, 2);
        for (int k = -12; k <= 12; ++k) g.Add(k * full / 12);
        for (int s = 1; s < 16000; s += 499) g.Add(std::ldexp(full / 4, s));
        for (int i = 0; i < 64; ++i) g.Add(std::ldexp(static_cast<long double>(g.Bits()), -2));
    }
    g.Add(0);
}

void InverseTrigArguments(Args& g, bool bounded, int randomCount) {
    const int n = randomCount / 3;
    // For arcsin and arccos the exponent stops at -1, which keeps |x| below 1. The neighbours of 1
    // and -1 and the value 1.5 step outside the domain on purpose, to check that both sides fault
    // there.
    for (int i = 0; i < n; ++i) g.Add(g.LogUniform(kMinExp, bounded ? -1 : kMaxExp, true));
    for (int i = 0; i < n; ++i) g.Add(bounded ? g.Uniform(-1, 1) : g.Uniform(-10, 10));
    for (int i = 0; i < n; ++i) g.Add(g.LogUniform(-80, bounded ? -1 : 80, true));
    g.Near(1, 40);
    g.Near(-1, 40);
    g.Near(0.5L, 3);
    g.Near(-0.5L, 3);
    g.Add(0);
    g.Add(1.5L);
}

// ---- the functions --------------------------------------------------------------------

using Direct = MaybeValue (*)(long double, AngleUnit);

void MpSinCos(mpfr_ptr s, mpfr_ptr c, mpfr_srcptr x, unsigned long full) {
    if (full == 0) {
        // MPFR rounds each result correctly at the target precision however large x is, so no
        // reduction of the argument is needed first. The variants with a turn size give exact
        // zeros at quarter turns, which radians with a rounded pi could not.
        mpfr_sin_cos(s, c, x, MPFR_RNDN);
    } else {
        mpfr_sinu(s, x, full, MPFR_RNDN);
        mpfr_cosu(c, x, full, MPFR_RNDN);
    }
}

// num / den with exact zeros as poles.
void MpTrigQuotient(mpfr_ptr out, mpfr_srcptr x, unsigned long full, int which) {
    // `which` follows the order of kDirect: sin, cos, tg, ctg, sec, cosec. Dividing by an exact
    // zero gives an infinity, which Score reads as an expected fault; sine and cosine are never
    // zero together, so 0/0 does not arise.
    Mp s, c;
    MpSinCos(s, c, x, full);
    switch (which) {
        case 0: mpfr_set(out, s, MPFR_RNDN); break;
        case 1: mpfr_set(out, c, MPFR_RNDN); break;
        case 2: mpfr_div(out, s, c, MPFR_RNDN); break;
        case 3: mpfr_div(out, c, s, MPFR_RNDN); break;
        case 4: mpfr_ui_div(out, 1, c, MPFR_RNDN); break;
        default: mpfr_ui_div(out, 1, s, MPFR_RNDN); break;
    }
}

// arcsin, arccos, arctg, arcctg (which = 0..3) in the unit of a full turn (0: radians).
void MpInverseTrig(mpfr_ptr out, mpfr_srcptr x, unsigned long full, int which) {
    // `which` follows the order of kInverse. Arguments outside [-1, 1] make the MPFR arcsine and
    // arccosine return NaN, which stands for a fault.
    switch (which) {
        case 0: full ? mpfr_asinu(out, x, full, MPFR_RNDN) : mpfr_asin(out, x, MPFR_RNDN); return;
        case 1: full ? mpfr_acosu(out, x, full, MPFR_RNDN) : mpfr_acos(out, x, MPFR_RNDN); return;
        case 2: full ? mpfr_atanu(out, x, full, MPFR_RNDN) : mpfr_atan(out, x, MPFR_RNDN); return;
        default: break;
    }
    if (mpfr_zero_p(x)) {  // refused with a message
        mpfr_set_nan(out);
        return;
    }
    // atan2(1, |x|) gives the arc cotangent of |x| without rounding 1/x first, and the sign is put
    // back afterwards. The reference is therefore odd: for x = -1 in degrees it is -45, not 135.
    Mp one, ax;
    mpfr_set_ui(one, 1, MPFR_RNDN);
    mpfr_abs(ax, x, MPFR_RNDN);
    if (full) mpfr_atan2u(out, one, ax, full, MPFR_RNDN);
    else mpfr_atan2(out, one, ax, MPFR_RNDN);
    if (mpfr_sgn(x) < 0) mpfr_neg(out, out, MPFR_RNDN);
}

void AddTrig(std::vector<Function>& fs, int randomCount, std::uint64_t salt) {
    static constexpr struct {
        const char* Name;
        Direct F;
    } kDirect[] = {{"sin", sci::Sin}, {"cos", sci::Cos}, {"tg", sci::Tg},
                   {"ctg", sci::Ctg}, {"sec", sci::Sec}, {"cosec", sci::Cosec}};
    // Seeds go up by one per function and unit: 101 to 124 for the direct functions, 125 to 140
    // for the inverse ones, plus the salt. Inserting a function or a unit gives all later ones in
    // this routine other random arguments.
    std::uint64_t seed = 100;
    for (int which = 0; which < 6; ++which)
        for (const UnitInfo& u : kUnits) {
            Function f{std::string(kDirect[which].Name) + " (" + u.Name + ")",
                       [F = kDirect[which].F, unit = u.Unit](long double x, long double) { return F(x, unit); },
                       [full = u.Full, which](mpfr_ptr out, mpfr_srcptr x, mpfr_srcptr) {
                           MpTrigQuotient(out, x, full, which);
                       },
                       Args(++seed + salt)};
            DirectTrigArguments(f.Arguments, u, randomCount);
            fs.push_back(std::move(f));
        }

    static constexpr struct {
        const char* Name;
        Direct F;
        bool Bounded;
    } kInverse[] = {{"arcsin", sci::Arcsin, true}, {"arccos", sci::Arccos, true},
                    {"arctg", sci::Arctg, false}, {"arcctg", sci::Arcctg, false}};
    for (int which = 0; which < 4; ++which)
        for (const UnitInfo& u : kUnits) {
            Function f{std::string(kInverse[which].Name) + " (" + u.Name + ")",
                       [F = kInverse[which].F, unit = u.Unit](long double x, long double) { return F(x, unit); },
                       [full = u.Full, which](mpfr_ptr out, mpfr_srcptr x, mpfr_srcptr) {
                           MpInverseTrig(out, x, full, which);
                       },
                       Args(++seed + salt)};
            InverseTrigArguments(f.Arguments, kInverse[which].Bounded, randomCount);
            fs.push_back(std::move(f));
        }
}

using OneArg = MaybeValue (*)(long double);
using MpOneArg = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);

struct OneArgCase {
    const char* Name;
    OneArg F;
    MpOneArg Exact;
    std::uint64_t Seed;
};

// Wraps a function of one argument in the two-argument form of Function. The MPFR return value,
// which tells the direction of rounding, is dropped.
Function Simple(const char* name, OneArg f, MpOneArg exact, std::uint64_t seed) {
    return {name, [f](long double x, long double) { return f(x); },
            [exact](mpfr_ptr out, mpfr_srcptr x, mpfr_srcptr) { exact(out, x, MPFR_RNDN); }, Args(seed)};
}

int MpCube(mpfr_ptr out, mpfr_srcptr x, mpfr_rnd_t r) { return mpfr_pow_ui(out, x, 3, r); }

int MpAcoth(mpfr_ptr out, mpfr_srcptr x, mpfr_rnd_t r) {
    // arcoth x = artanh(1/x). Next to x = 1 the rounding error of 1/x grows by up to about 2^63,
    // which still leaves some 257 good bits of 320. Inside (-1, 1) the result is NaN and at either
    // end infinite, both faults.
    Mp inv;
    mpfr_ui_div(inv, 1, x, r);
    return mpfr_atanh(out, inv, r);
}

int MpLn(mpfr_ptr out, mpfr_srcptr x, mpfr_rnd_t r) {
    if (mpfr_zero_p(x)) {  // ln 0 is a fault, not -infinity
        mpfr_set_nan(out);
        return 0;
    }
    return mpfr_log(out, x, r);
}

int MpLg(mpfr_ptr out, mpfr_srcptr x, mpfr_rnd_t r) {
    if (mpfr_zero_p(x)) {
        mpfr_set_nan(out);
        return 0;
    }
    return mpfr_log10(out, x, r);
}

void AddOneArgument(std::vector<Function>& fs, int n, std::uint64_t salt) {
    // Each call of `spread` or `uniform` adds a third of n, so the size of a list depends on how
    // many calls its function gets.
    const int third = n / 3;
    auto spread = [&](Function& f, int e0, int e1, bool both) {
        for (int i = 0; i < third; ++i) f.Arguments.Add(f.Arguments.LogUniform(e0, e1, both));
    };
    auto uniform = [&](Function& f, long double lo, long double hi) {
        for (int i = 0; i < third; ++i) f.Arguments.Add(f.Arguments.Uniform(lo, hi));
    };

    Function sh = Simple("sh", sci::Sh, mpfr_sinh, 201 + salt);
    spread(sh, kMinExp, 14, true);
    uniform(sh, -3, 3);
    // sinh passes the largest extended value near 11357.2 (ln 2^16384 = 11356.5, plus ln 2), so
    // this stretch has results on both sides of the overflow. The cosh set checks the same edge at
    // negative arguments.
    uniform(sh, 11356, 11358);
    sh.Arguments.Add(0);
    fs.push_back(std::move(sh));

    Function ch = Simple("ch", sci::Ch, mpfr_cosh, 202 + salt);
    spread(ch, kMinExp, 14, true);
    uniform(ch, -3, 3);
    uniform(ch, -11358, -11356);
    ch.Arguments.Add(0);
    fs.push_back(std::move(ch));

    const OneArgCase wholeLine[] = {{"th", sci::Th, mpfr_tanh, 203},
                                    {"cth", sci::Cth, mpfr_coth, 204},
                                    {"sech", sci::Sech, mpfr_sech, 205},
                                    {"cosech", sci::Cosech, mpfr_csch, 206},
                                    {"Arsh", sci::Arsh, mpfr_asinh, 207}};
    for (const OneArgCase& c : wholeLine) {
        Function g = Simple(c.Name, c.F, c.Exact, c.Seed + salt);
        spread(g, kMinExp, kMaxExp, true);
        spread(g, -40, 6, true);
        uniform(g, -50, 50);
        g.Arguments.Add(0);
        fs.push_back(std::move(g));
    }

    Function arch = Simple("Arch", sci::Arch, mpfr_acosh, 208 + salt);
    // The offsets start at 2^-63, the spacing just above 1, so they crowd towards the end of the
    // domain, where the result goes to 0. The uniform stretch from -2 adds arguments below 1,
    // which must fault.
    for (int i = 0; i < third; ++i) arch.Arguments.Add(1 + arch.Arguments.LogUniform(-63, 4, false));
    spread(arch, 0, kMaxExp, false);
    uniform(arch, -2, 3);
    arch.Arguments.Near(1, 20);
    fs.push_back(std::move(arch));

    Function arth = Simple("Arth", sci::Arth, mpfr_atanh, 209 + salt);
    spread(arth, kMinExp, -1, true);
    uniform(arth, -1, 1);
    // Below 1 the spacing is 2^-64, so the smallest offset reaches the last value before the pole.
    for (int i = 0; i < third; ++i) arth.Arguments.Add(1 - arth.Arguments.LogUniform(-64, -2, false));
    arth.Arguments.Near(1, 20);
    arth.Arguments.Near(-1, 20);
    arth.Arguments.Add(0);
    fs.push_back(std::move(arth));

    Function arcth = Simple("Arcth", sci::Arcth, MpAcoth, 210 + salt);
    for (int i = 0; i < third; ++i) arcth.Arguments.Add(1 + arcth.Arguments.LogUniform(-63, 4, false));
    spread(arcth, 0, kMaxExp, true);
    uniform(arcth, -3, 3);
    arcth.Arguments.Near(1, 20);
    arcth.Arguments.Near(-1, 20);
    fs.push_back(std::move(arcth));

    Function x2 = Simple("x^2", sci::Square, mpfr_sqr, 211 + salt);
    spread(x2, kMinExp, kMaxExp, true);
    // Squares overflow from |x| = 2^8192 on, and this range has exponents on both sides of it. For
    // the cube the edge is at 2^5461.33, inside 5450 to 5462.
    spread(x2, 8180, 8193, true);
    spread(x2, -20, 20, true);
    fs.push_back(std::move(x2));

    Function x3 = Simple("x^3", sci::Cube, MpCube, 212 + salt);
    spread(x3, kMinExp, kMaxExp, true);
    spread(x3, 5450, 5462, true);
    spread(x3, -20, 20, true);
    fs.push_back(std::move(x3));

    Function cbrt = Simple("cbrt", sci::CubeRoot, mpfr_cbrt, 213 + salt);
    spread(cbrt, kMinExp, kMaxExp, true);
    spread(cbrt, -20, 20, true);
    // Perfect cubes have an exact root, so the engine must return k itself. The largest k^3 is
    // below 8e18, and the step keeps the list to a few hundred values.
    for (int k = 1; k < 2000000; k += 4111) {
        const long double c = static_cast<long double>(k) * k * k;  // exact below 2^64
        cbrt.Arguments.Add(c);
        cbrt.Arguments.Add(-c);
    }
    cbrt.Arguments.Add(0);
    fs.push_back(std::move(cbrt));

    const OneArgCase logarithms[] = {{"ln", sci::Ln, MpLn, 214}, {"lg", sci::Lg, MpLg, 215}};
    for (const OneArgCase& c : logarithms) {
        Function g = Simple(c.Name, c.F, c.Exact, c.Seed + salt);
        spread(g, kMinExp, kMaxExp, false);
        uniform(g, 0.5L, 2);
        g.Arguments.Near(1, 30);
        long double p = 1;
        // 10^27 is the last power of ten that fits: 5^27 is below 2^63, while 5^28 needs more than
        // 64 bits. The decimal logarithm of each of these must be exactly k.
        for (int k = 0; k <= 27; ++k, p *= 10) g.Arguments.Add(p);  // exact powers of ten
        g.Arguments.Add(0);
        g.Arguments.Add(-1);
        fs.push_back(std::move(g));
    }

    Function ex = Simple("Exp", sci::Exp, mpfr_exp, 216 + salt);
    uniform(ex, -11420, 11360);
    spread(ex, kMinExp, 4, true);
    // The overflow edge is at 11356.5. At the other end results turn subnormal below about
    // -11355.1 and round to 0 below about -11399.5, which the next stretch covers.
    uniform(ex, 11355, 11357);
    uniform(ex, -11401, -11350);
    ex.Arguments.Add(0);
    fs.push_back(std::move(ex));
}

void AddTwoArguments(std::vector<Function>& fs, int n, std::uint64_t salt) {
    Function pw{"x^y", [](long double x, long double y) { return Power(x, y); },
                [](mpfr_ptr out, mpfr_srcptr x, mpfr_srcptr y) { mpfr_pow(out, x, y, MPFR_RNDN); }, Args(301 + salt)};
    Args& g = pw.Arguments;
    for (int i = 0; i < n / 2; ++i) {
        // Results spread over the whole range: choose log2 of the result, then the exponent.
        const long double b = g.LogUniform(kMinExp, kMaxExp, false);
        // log2(1) is 0 and would be the divisor below.
        if (b == 1) continue;
        // Goes past both ends of the range, -16445 and 16384, so underflow and overflow occur too.
        // With b = 8 and a target of 300, y is 100 and 8^100 = 2^300.
        const long double target = g.Uniform(-16500, 16400);
        g.Add(b, target / std::log2(b));
    }
    for (int i = 0; i < n / 4; ++i) {
        const auto whole = static_cast<long double>(static_cast<int>(g.Bits() % 121) - 60);
        g.Add(g.LogUniform(-8, 8, true), whole);  // negative bases too
    }
    for (int i = 0; i < n / 4; ++i) g.Add(g.Uniform(0, 4), g.Uniform(-40, 40));
    // A base within 2^-39 of 1 raised to a huge power: any error in the logarithm of the base is
    // multiplied by y, so this strains the precision of the logarithm most.
    for (int i = 0; i < 40; ++i) g.Add(1 + g.LogUniform(-63, -40, true), g.LogUniform(60, 80, true));
    for (long double b : {2.0L, 3.0L, 10.0L, -2.0L, -3.0L, 7.0L})
        for (int k = -40; k <= 40; ++k) g.Add(b, k);
    for (long double y : {0.0L, 1.0L, -1.0L, 0.5L, 3.0L}) g.Add(0, y);
    // 1/3 as a long double is not the exact third, so the power of a negative base has no real
    // value and must fault.
    g.Add(-8, 1.0L / 3);
    fs.push_back(std::move(pw));

    Function lxy{"logxy", [](long double x, long double y) { return LogXY(x, y); },
                 [](mpfr_ptr out, mpfr_srcptr x, mpfr_srcptr y) {
                     // x is the argument and y the base. A base of 1 is not caught here: log2
                     // gives 0, and the quotient becomes infinite or NaN, a fault either way.
                     if (mpfr_sgn(x) <= 0 || mpfr_sgn(y) <= 0) {
                         mpfr_set_nan(out);
                         return;
                     }
                     Mp lx, ly;
                     // Base 2 makes the logarithm of a power of two an exact integer, so log of
                     // 2^k to the base 2 comes out as k with no rounding.
                     mpfr_log2(lx, x, MPFR_RNDN);
                     mpfr_log2(ly, y, MPFR_RNDN);
                     mpfr_div(out, lx, ly, MPFR_RNDN);
                 },
                 Args(302 + salt)};
    Args& h = lxy.Arguments;
    for (int i = 0; i < n / 2; ++i) h.Add(h.LogUniform(kMinExp, kMaxExp, false), h.LogUniform(kMinExp, kMaxExp, false));
    for (int i = 0; i < n / 4; ++i) h.Add(h.LogUniform(-10, 10, false), 1 + h.LogUniform(-63, -1, true));
    for (int i = 0; i < n / 4; ++i) h.Add(1 + h.LogUniform(-63, -1, true), h.LogUniform(-10, 10, false));
    for (int k = 0; k <= 27; ++k) h.Add(std::pow(10.0L, k), 10);
    for (int k = -60; k <= 60; ++k) h.Add(std::ldexp(1.0L, k), 2);
    for (long double x : {8.0L, 1.0L, 0.0L, -2.0L}) h.Add(x, 1);
    h.Add(8, 0);
    h.Add(8, -2);
    fs.push_back(std::move(lxy));
}

// n! against its product sequence 2 * 3 * ... * n carried out in MPFR at 64 bits (it must agree to
// the bit), and against the true n!, which it may miss by the sequence's own rounding: at
// most n - 1 half-units, so n - 1 units in the last place.
void AddFactorial(std::vector<Row>& rows) {
    // Neither row sets LimitUlp. The limit of the second one varies with n, so it is passed to
    // Record each time and `Limit` only holds its description.
    Row seq;
    seq.Name = "n! (product sequence)";
    seq.Limit = "0";
    Row exact;
    exact.Name = "n! (true value)";
    exact.Limit = "n-1";
    std::vector<double> seqErrors, exactErrors;
    Mp product(64), truth;
    mpfr_set_ui(product, 1, MPFR_RNDN);
    for (int n = 0; n <= 1754; ++n) {
        // The 64-bit product is rounded at every step as the engine's own sequence would be.
        // MPFR's wider exponent range plays no part, since 1754! is the last factorial below
        // 2^16384.
        if (n >= 2) mpfr_mul_ui(product, product, static_cast<unsigned long>(n), MPFR_RNDN);
        mpfr_fac_ui(truth, static_cast<unsigned long>(n), MPFR_RNDN);
        const MaybeValue got = sci::Factorial(n);
        if (!got) {
            seq.Sweep.Mismatch(n, 0);
            exact.Sweep.Mismatch(n, 0);
            continue;
        }
        const double ds = UlpDistance(*got, mpfr_get_ld(product, MPFR_RNDN));
        const double de = UlpDistance(*got, ToExtended(truth));
        seqErrors.push_back(ds);
        exactErrors.push_back(de);
        // For n = 0 and n = 1 nothing is multiplied, so no error is allowed; for n = 5 the limit
        // is 4 units.
        seq.Sweep.Record(ds, 0, n, 0);
        exact.Sweep.Record(de, n > 1 ? n - 1.0 : 0.0, n, 0);
    }
    // Rounding to the nearest integer first, ties to even; negative and too large n are faults.
    const std::pair<long double, long double> rounded[] = {{4.5L, 24}, {5.5L, 720}, {2.5L, 2}, {-0.4L, 1}};
    for (auto [x, want] : rounded) {
        const MaybeValue got = sci::Factorial(x);
        if (!got || *got != want) seq.Sweep.Mismatch(x, 0);
    }
    for (long double x : {-1.0L, -3.0L, 1755.0L, 1e30L}) {
        if (sci::Factorial(x)) seq.Sweep.Mismatch(x, 0);
        else ++seq.Faults;
    }
    for (auto [row, errs] : {std::pair{&seq, &seqErrors}, std::pair{&exact, &exactErrors}}) {
        std::nth_element(errs->begin(), errs->begin() + errs->size() / 2, errs->end());
        row->MedianUlp = (*errs)[errs->size() / 2];
        rows.push_back(*row);
    }
}

// ---- hard cases -------------------------------------------------------------------------

struct TableRow {
    // Function has to equal Function::Name to the letter. Measure compares the texts, and a row
    // whose name matches none is left unused.
    const char* Function;
    long double X, Y, Want;
};

// Found by calvorex-hard-case-search (tests/support/hard_case_search.cpp): per function, the
// arguments whose true results lie closest to a rounding midpoint among those it drew.
constexpr TableRow kHardTable[] = {
#include "hard_cases_table.inc"
};

std::vector<Function> AllFunctions(int randomCount, std::uint64_t salt) {
    std::vector<Function> fs;
    AddTrig(fs, randomCount, salt);
    AddOneArgument(fs, randomCount, salt);
    AddTwoArguments(fs, randomCount, salt);
    return fs;
}

using ArgList = std::vector<std::pair<long double, long double>>;

// Results that are exact rationals with a 65-bit odd part, half-way between two extended values
// (or, scaled into the subnormals, exact or half-way at a coarser spacing): (t^(2^k))^(p/2^k) =
// t^p, integer powers with 65-bit results, negative bases, and (m 2^-8223)^2 = m^2 2^-16446.
void ExactPowerFamilies(Args& g, ArgList& out) {
    static constexpr struct {
        int K, P;
    } kForms[] = {{0, 2}, {0, 3}, {0, 5}, {0, 7}, {1, 3}, {1, 5}, {1, 7}, {2, 5}, {2, 7}, {3, 9}, {3, 11}};
    for (const auto& form : kForms) {
        // odd t with t^p in [2^64, 2^65)
        const auto lo = static_cast<std::uint64_t>(std::ceil(std::pow(2.0L, 64.0L / form.P)));
        const auto hi = static_cast<std::uint64_t>(std::floor(std::pow(2.0L, 65.0L / form.P)));
        const int root = 1 << form.K;
        for (int i = 0; i < 40; ++i) {
            const std::uint64_t t = (lo + g.Bits() % (hi - lo)) | 1U;
            long double base = 1;
            for (int j = 0; j < root; ++j) base *= static_cast<long double>(t);  // exact: below 2^64
            // Results spread over the range, a quarter of them subnormal.
            const long double target = i % 4 == 0 ? g.Uniform(-16440, -16385) : g.Uniform(-16300, 16300);
            // The base is scaled by 2^(scale * root), which multiplies the result by 2^(scale *
            // P). For P = 3 and a target of 100, scale is 12 and the result t^3 2^36 lies between
            // 2^100 and 2^101. Making the shift a multiple of root keeps the power exact.
            const int scale = static_cast<int>(std::floor((target - 64) / form.P));
            const long double y = std::ldexp(static_cast<long double>(form.P), -form.K);
            out.emplace_back(std::ldexp(base, scale * root), y);
            // A negative base has a real power only for a whole exponent, and an odd one carries
            // the sign into the result.
            if (form.K == 0 && form.P % 2 == 1) out.emplace_back(-std::ldexp(base, scale * root), y);
        }
    }
    for (int i = 0; i < 80; ++i) {
        const int bits = 8 + static_cast<int>(g.Bits() % 25);
        // Builds an odd m of exactly `bits` bits, 8 to 32, so m^2 fits into 64 bits and its scaled
        // value stays below the normal range. With shift 0, the odd m^2 counts halves of the
        // smallest subnormal, a tie; larger shifts move the result further down.
        const std::uint64_t m = ((g.Bits() >> (64 - bits)) | (std::uint64_t{1} << (bits - 1))) | 1U;
        const int shift = static_cast<int>(g.Bits() % 24);
        out.emplace_back(std::ldexp(static_cast<long double>(m), -8223 - shift), 2);
        // The cube meets the same half unit, as 3 * 5482 = 16446.
        out.emplace_back(std::ldexp(static_cast<long double>(m), -5482 - shift), 3);
    }
}

// Arguments next to a tie: e^(k 2^-64) = 1 + k 2^-64 + k^2 2^-129 + ... lies just above a midpoint
// for odd k, sqrt(1 - 2^-64) just below one, ln(1 - 2^-63) = -2^-63 - 2^-127 - ... beyond one,
// cos(k 2^-32) = 1 - k^2 2^-65 + ... above one; likewise the other functions at +-k 2^-64,
// +-k 2^-65, +-k 2^-32 and 1 +- k 2^-64.
void TieAdjacentFamilies(const std::string& name, ArgList& out) {
    for (int k = 1; k <= 16; ++k) {
        const auto kk = static_cast<long double>(k);
        // The two-argument functions get pairs of their own and skip the rest. For logxy the value
        // near 1 is tried both as argument and as base, because the logarithm is near 0 in one
        // case and the divisor in the other.
        if (name == "x^y") {
            for (long double y : {0.5L, -0.5L, 1.5L, 2.0L, 3.0L, 0.25L, -2.0L, 1.0L / 3, 2.0L / 3}) {
                out.emplace_back(1 + kk * 0x1p-64L, y);
                out.emplace_back(1 - kk * 0x1p-64L, y);
                out.emplace_back(1 + kk * 0x1p-63L, y);
            }
            continue;
        }
        if (name == "logxy") {
            out.emplace_back(1 + kk * 0x1p-63L, 2);
            out.emplace_back(2, 1 + kk * 0x1p-63L);
            continue;
        }
        // Every other function gets the same points with both signs, whatever its domain. Where a
        // point lies outside, as 1 + k 2^-63 does for arcsin, both sides are expected to fault.
        for (long double x : {kk * 0x1p-64L, kk * 0x1p-65L, kk * 0x1p-32L, kk * 0x1p-33L, 1 + kk * 0x1p-63L,
                              1 - kk * 0x1p-64L}) {
            out.emplace_back(x, 0);
            out.emplace_back(-x, 0);
        }
        if (name == "cbrt") {
            out.emplace_back(1 + 3 * kk * 0x1p-64L, 0);  // cbrt = 1 + k 2^-64 - k^2 2^-127 + ...
            out.emplace_back(1 - 3 * kk * 0x1p-65L, 0);
        }
    }
}

// The unit of a row named "f (unit)": its full turn, 0 for radians and for the rows without one.
unsigned long FullTurnOf(const std::string& name) {
    const auto open = name.find(" (");
    if (open != std::string::npos)
        for (const UnitInfo& u : kUnits)
            if (name.substr(open + 2, name.size() - open - 3) == u.Name) return u.Full;
    return 0;
}

// The last level's function for a row, if it has one (x^2, x^3, cbrt and n! are exact or
// proven on their own).
std::optional<last::Fn> LastLevelOf(const std::string& name) {
    static const std::pair<const char*, last::Fn> kNames[] = {
        {"sin", last::Fn::Sin},       {"cos", last::Fn::Cos},       {"tg", last::Fn::Tg},
        {"ctg", last::Fn::Ctg},       {"sec", last::Fn::Sec},       {"cosec", last::Fn::Cosec},
        {"arcsin", last::Fn::Arcsin}, {"arccos", last::Fn::Arccos}, {"arctg", last::Fn::Arctg},
        {"arcctg", last::Fn::Arcctg}, {"sh", last::Fn::Sh},         {"ch", last::Fn::Ch},
        {"th", last::Fn::Th},         {"cth", last::Fn::Cth},       {"sech", last::Fn::Sech},
        {"cosech", last::Fn::Cosech}, {"Arsh", last::Fn::Arsh},     {"Arch", last::Fn::Arch},
        {"Arth", last::Fn::Arth},     {"Arcth", last::Fn::Arcth},   {"ln", last::Fn::Ln},
        {"lg", last::Fn::Lg},         {"Exp", last::Fn::Exp},       {"x^y", last::Fn::Power},
        {"logxy", last::Fn::LogXY}};
    const std::string base = name.substr(0, name.find(" ("));
    for (const auto& [n, fn] : kNames)
        if (base == n) return fn;
    return std::nullopt;
}

// The last level alone, bit for bit against the oracle, at every argument whose true result is
// a finite extended value (the callers refuse the rest before).
void CompareLastLevel(Function& f, const ArgList& args, Tally& tally) {
    const auto fn = LastLevelOf(f.Name);
    if (!fn) return;
    const unsigned long full = FullTurnOf(f.Name);
    Mp x, y, exact;
    for (const auto& [a, b] : args) {
        if (*fn == last::Fn::Power && !(a > 0)) continue;  // a negative base is the caller's
        mpfr_set_ld(x, a, MPFR_RNDN);
        mpfr_set_ld(y, b, MPFR_RNDN);
        f.Exact(exact, x, y);
        const long double want = ToExtended(exact);
        if (!std::isfinite(want)) continue;
        const long double got = last::Rounded(*fn, a, b, full);
        if (!std::isfinite(got)) {
            tally.Mismatch(a, b);
            continue;
        }
        tally.Record(UlpDistance(got, want), 0, a, b);
    }
}

// Where a function is flat: the extended values next to x* = f^-1(m), for rounding midpoints m
// next to the value it tends to (1 for cos, sec, ch, sech, th, cth and e^x near 0, and for x^y
// with a small y; a quarter turn for arctg of large |x|, arcctg and arccos of small |x|). Their
// results lie some 2^-60 ulp and less from m, closer than a pair of extended values resolves.
void FlatFamilies(const std::string& name, Args& g, ArgList& out) {
    const std::string base = name.substr(0, name.find(" ("));
    const unsigned long full = FullTurnOf(name);
    // The value approached and the side it is approached from.
    long double limit = 1;
    bool below = true;
    enum class Inverse { Acos, AcosOfReciprocal, Acosh, AcoshOfReciprocal, Atanh, AtanhOfReciprocal, Log,
                         Tan, TanOfRest, Cos, PowerExponent } inverse;
    if (base == "cos") inverse = Inverse::Acos;
    else if (base == "sec") inverse = Inverse::AcosOfReciprocal, below = false;
    else if (base == "ch") inverse = Inverse::Acosh, below = false;
    else if (base == "sech") inverse = Inverse::AcoshOfReciprocal;
    else if (base == "th") inverse = Inverse::Atanh;
    else if (base == "cth") inverse = Inverse::AtanhOfReciprocal, below = false;
    else if (base == "Exp" || base == "x^y") inverse = base == "Exp" ? Inverse::Log : Inverse::PowerExponent;
    else if (base == "arctg" || base == "arcctg" || base == "arccos") {
        inverse = base == "arctg" ? Inverse::Tan : base == "arcctg" ? Inverse::TanOfRest : Inverse::Cos;
        limit = full == 0 ? PiMultiple(1, 2) : static_cast<long double>(full) / 4;
    } else {
        return;
    }
    const long double step = below ? limit - std::nextafter(limit, 0.0L) : std::nextafter(limit, HUGE_VALL) - limit;
    std::vector<long double> ks;
    for (int k = 1; k <= 8; ++k) ks.push_back(k);
    for (int i = 0; i < 8; ++i) ks.push_back(static_cast<long double>(9 + (g.Bits() >> 57)));  // up to 136
    const bool twoSided = base == "Exp" || base == "x^y" || base == "arccos";
    Mp m, t, v, one;
    mpfr_set_ui(one, 1, MPFR_RNDN);
    for (const bool side : twoSided ? std::vector<bool>{below, !below} : std::vector<bool>{below}) {
        const long double sideStep = side == below ? step : (side ? limit - std::nextafter(limit, 0.0L)
                                                                  : std::nextafter(limit, HUGE_VALL) - limit);
        for (const long double k : ks) {
            // m = limit -+ (k + 1/2) step, exactly
            mpfr_set_ld(m, limit, MPFR_RNDN);
            mpfr_set_ld(t, sideStep, MPFR_RNDN);
            mpfr_mul_d(t, t, static_cast<double>(k) + 0.5, MPFR_RNDN);
            side ? mpfr_sub(m, m, t, MPFR_RNDN) : mpfr_add(m, m, t, MPFR_RNDN);
            for (const long double b : inverse == Inverse::PowerExponent ? std::vector<long double>{2, 10, 0.5L, 1e6L}
                                                                        : std::vector<long double>{0}) {
                switch (inverse) {
                    case Inverse::Acos: full ? mpfr_acosu(v, m, full, MPFR_RNDN) : mpfr_acos(v, m, MPFR_RNDN); break;
                    case Inverse::AcosOfReciprocal:
                        mpfr_ui_div(t, 1, m, MPFR_RNDN);
                        full ? mpfr_acosu(v, t, full, MPFR_RNDN) : mpfr_acos(v, t, MPFR_RNDN);
                        break;
                    case Inverse::Acosh: mpfr_acosh(v, m, MPFR_RNDN); break;
                    case Inverse::AcoshOfReciprocal:
                        mpfr_ui_div(t, 1, m, MPFR_RNDN);
                        mpfr_acosh(v, t, MPFR_RNDN);
                        break;
                    case Inverse::Atanh: mpfr_atanh(v, m, MPFR_RNDN); break;
                    case Inverse::AtanhOfReciprocal:
                        mpfr_ui_div(t, 1, m, MPFR_RNDN);
                        mpfr_atanh(v, t, MPFR_RNDN);
                        break;
                    case Inverse::Log: mpfr_log(v, m, MPFR_RNDN); break;
                    case Inverse::Tan: full ? mpfr_tanu(v, m, full, MPFR_RNDN) : mpfr_tan(v, m, MPFR_RNDN); break;
                    case Inverse::TanOfRest:  // arcctg x = a quarter turn - arctg x
                        if (full) {
                            mpfr_ui_div(t, full, one, MPFR_RNDN);
                            mpfr_div_2ui(t, t, 2, MPFR_RNDN);
                            mpfr_sub(t, t, m, MPFR_RNDN);
                            mpfr_tanu(v, t, full, MPFR_RNDN);
                        } else {
                            mpfr_const_pi(t, MPFR_RNDN);
                            mpfr_div_2ui(t, t, 1, MPFR_RNDN);
                            mpfr_sub(t, t, m, MPFR_RNDN);
                            mpfr_tan(v, t, MPFR_RNDN);
                        }
                        break;
                    case Inverse::Cos: full ? mpfr_cosu(v, m, full, MPFR_RNDN) : mpfr_cos(v, m, MPFR_RNDN); break;
                    case Inverse::PowerExponent: {  // b^y = m: y = ln m / ln b
                        Mp lb;
                        mpfr_set_ld(lb, b, MPFR_RNDN);
                        mpfr_log(lb, lb, MPFR_RNDN);
                        mpfr_log(v, m, MPFR_RNDN);
                        mpfr_div(v, v, lb, MPFR_RNDN);
                        break;
                    }
                }
                if (!mpfr_number_p(v.v) || mpfr_zero_p(v.v)) continue;
                const long double star = ToExtended(v);
                for (long double a : {std::nextafter(star, 0.0L), star, std::nextafter(star, HUGE_VALL)}) {
                    if (inverse == Inverse::PowerExponent) {
                        out.emplace_back(b, a);
                    } else {
                        out.emplace_back(a, 0);
                        if (inverse != Inverse::Log && inverse != Inverse::Cos) out.emplace_back(-a, 0);
                    }
                }
            }
        }
    }
}

}  // namespace

std::vector<Row> Measure(int randomCount) {
    std::vector<Function> fs = AllFunctions(randomCount, 0);
    std::vector<Row> rows;
    Args families(401);
    for (Function& f : fs) {
        Row row = Compare(f);
        ArgList hard;
        std::vector<long double> recorded;
        for (const TableRow& t : kHardTable)
            if (f.Name == t.Function) {
                hard.emplace_back(t.X, t.Y);
                recorded.push_back(t.Want);
            }
        if (row.LimitUlp == 0) TieAdjacentFamilies(f.Name, hard);
        if (f.Name == "x^y") ExactPowerFamilies(families, hard);
        recorded.resize(hard.size(), std::numeric_limits<long double>::quiet_NaN());
        CompareHard(f, hard, recorded, row, row.Hard);
        ArgList flat;
        FlatFamilies(f.Name, families, flat);
        const int lastBefore = row.LastDecided;
        CompareHard(f, flat, std::vector<long double>(flat.size(), std::numeric_limits<long double>::quiet_NaN()),
                    row, row.Flat);
        row.FlatLast = row.LastDecided - lastBefore;
        CompareLastLevel(f, f.Arguments.List(), row.LastAlone);
        CompareLastLevel(f, hard, row.LastAlone);
        CompareLastLevel(f, flat, row.LastAlone);
        rows.push_back(row);
    }
    AddFactorial(rows);
    return rows;
}

// Draws perFunction random arguments for each function, with `seed` shifting every generator, and
// returns up to `keep` per function, closest to a midpoint first. `keep` must be at least 1,
// because back() is read as soon as the list holds `keep` entries.
std::vector<HardCase> SearchHardCases(int perFunction, std::uint64_t seed, int keep, int threads) {
    std::vector<Function> fs = AllFunctions(perFunction, seed);
    std::vector<std::vector<HardCase>> found(fs.size());
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        // The atomic counter hands each index to a single thread, which alone touches fs[i] and
        // found[i], so no lock is needed. Results are stored by index, so their order does not
        // depend on the number of threads.
        for (std::size_t i = next++; i < fs.size(); i = next++) {
            Function& f = fs[i];
            Row limit;
            limit.Name = f.Name;
            SetLimit(limit);
            if (limit.LimitUlp != 0) continue;  // x^3 is not rounded once
            std::vector<HardCase> best;
            Mp x, y, exact;
            for (const auto& [a, b] : f.Arguments.List()) {
                mpfr_set_ld(x, a, MPFR_RNDN);
                mpfr_set_ld(y, b, MPFR_RNDN);
                f.Exact(exact, x, y);
                const long double want = ToExtended(exact);
                // Faults and results that round to zero give no rounding worth recording.
                if (!std::isfinite(want) || want == 0) continue;
                const double d = MidpointDistance(exact);
                // `best` is sorted by distance, so its last entry is the one to beat. This cheap
                // test comes before the search for duplicates, which few candidates then reach.
                if (best.size() == static_cast<std::size_t>(keep) && d >= best.back().Distance) continue;
                bool seen = false;
                // The fixed arguments and the random ones can repeat, and a repeated pair would
                // push a different hard case out of the list.
                for (const HardCase& h : best) seen = seen || (h.X == a && h.Y == b);
                if (seen) continue;
                if (best.size() == static_cast<std::size_t>(keep)) best.pop_back();
                best.push_back({f.Name, a, b, want, d});
                std::sort(best.begin(), best.end(),
                          [](const HardCase& p, const HardCase& q) { return p.Distance < q.Distance; });
            }
            found[i] = std::move(best);
        }
        // MPFR caches constants such as pi per thread, so each worker has to free its own before
        // it ends.
        mpfr_free_cache();
    };
    std::vector<std::thread> pool;
    // Zero or a negative count still starts one worker.
    for (int t = 0; t < std::max(1, threads); ++t) pool.emplace_back(work);
    for (std::thread& t : pool) t.join();
    std::vector<HardCase> out;
    // Read only after every join, when no worker can still be writing to `found`.
    for (auto& v : found) out.insert(out.end(), v.begin(), v.end());
    return out;
}

}  // namespace calvorex::accuracy
