// SPDX-License-Identifier: GPL-3.0-or-later
// Elementary functions on Wide values, accurate to about 2^-120 relative: the accurate level of
// the scientific keys, asked where the fast kernels below leave a rounding undecided.
#pragma once
#include <cstdint>
#include <optional>

#include "wide.h"

namespace calvorex::wide {

constexpr Wide kHalfPi{0xc.90fdaa22168c235p-3L, -0xe.ce675d1fc8f8cbbp-69L};
constexpr Wide kPi{0xc.90fdaa22168c235p-2L, -0xe.ce675d1fc8f8cbbp-68L};
constexpr Wide kLn2{0xb.17217f7d1cf79acp-4L, -0xd.871319ff0342543p-70L};
constexpr Wide kInvLn10{0xd.e5bd8a937287195p-5L, 0xd.56eaabeb4cf70c9p-71L};

constexpr int kTwoOverPiWords = 260;
extern const std::uint64_t kTwoOverPiBits[kTwoOverPiWords];

// What a formula of a few of the functions below keeps to, relatively, none amplified by
// cancellation: each is within about 2^-120, so this leaves them a margin of 2^16. Ziv's test
// takes it before the last level is asked.
inline constexpr long double kAccurateError = 0x1p-104L;

// e^x. Overflow gives an infinite hi; below about -11400 the result is 0.
Wide Exp(Wide x);
// e^x rounded once, where Ziv's test decides it for an approximation within relErr (at least
// kAccurateError); infinite on overflow, 0 far below the subnormals, empty when undecided
// (among them the subnormal results).
std::optional<long double> ExpRounded(Wide x, long double relErr = kAccurateError);
// e^x - 1 without cancellation for small x.
Wide Expm1(Wide x);
// ln x for x.hi > 0 (normal or subnormal).
Wide Log(Wide x);
// ln(1 + s) for s > -1, without forming 1 + s when s is small.
Wide Log1p(Wide s);

// x = Quadrant * pi/2 + R with |R| <= about pi/4; R is exact to about 2^-120 for every
// finite extended x, however large.
struct QuarterTurns {
    int Quadrant = 0;  // 0..3
    Wide R;
};
QuarterTurns ReduceRadians(long double x);

// sin and cos of a reduced argument |r| <= about pi/4 (+ a little).
Wide SinKernel(Wide r);
Wide CosKernel(Wide r);

// The angle of the point (x, y) in [-pi, pi]; both coordinates must be of moderate size
// (between 2^-16000 and 2^16000, or 0).
Wide Atan2(Wide y, Wide x);
// arctan t for every finite t.
Wide Atan(long double t);

// The fast kernels: the same functions from tables and short series, relative errors below
// kKernelError (about 2^-80), for a first approximation whose rounding is proven by an error
// bound before it is used (the functions above stand behind it when the bound does not decide).
namespace fast {

inline constexpr long double kKernelError = 0x1p-79L;
// What a short formula on the fast kernels keeps to: kKernelError for each kernel, a few of
// them in a row, none amplified by cancellation.
inline constexpr long double kFormulaError = 0x1p-74L;

struct LogEntry {
    long double R;   // near 1 / the centre of its bin, 1 for the bins next to 1
    Wide MinusLogR;  // -ln R
};
struct SinCosEntry {
    Wide S, C;  // sin and cos of k/128
};
constexpr int kExp2Entries = 256;    // 2^(j/256)
constexpr int kLogEntries = 360;     // bins of 1/512 over [0.703125, 1.40625)
constexpr int kSinCosEntries = 103;  // k/128, k = 0..102
constexpr int kAtanEntries = 257;    // atan(k/256), k = 0..256
extern const Wide kExp2Table[kExp2Entries];
extern const LogEntry kLogTable[kLogEntries];
extern const SinCosEntry kSinCosTable[kSinCosEntries];
extern const Wide kAtanTable[kAtanEntries];

// 10^(28 q) = M 2^E with 1 <= M < 2, for q = kPow10FirstQ .. kPow10FirstQ + kPow10Entries - 1:
// with an exact 10^r, r < 28, every power of ten a normal result can need.
struct ScaledPair {
    Wide M;
    int E;
};
constexpr int kPow10FirstQ = -178;
constexpr int kPow10Entries = 355;
extern const ScaledPair kPow10Table[kPow10Entries];
// 10^k for k = -64 .. 64, the scales of long mantissas with small exponents, in one step.
constexpr int kPow10NearEntries = 129;
extern const ScaledPair kPow10Near[kPow10NearEntries];

// a / b for operands between about 2^-16000 and 2^16000 (b nonzero), to about 2^-120.
Wide Div(Wide a, Wide b);
// e^x = m 2^k with m near 1, for |x.hi| <= 11400.
Wide ExpParts(Wide x, int& k);
// e^x for |x.hi| <= 11000.
Wide Exp(Wide x);
// e^x - 1 for |x.hi| <= 11000, without cancellation for small x.
Wide Expm1(Wide x);
// ln x for x.hi > 0, normal.
Wide Log(Wide x);
// ln(1 + s) for s > -1 (1 + s normal), without forming 1 + s when s is small.
Wide Log1p(Wide s);
// sin and cos of |r| <= 0.8; false beyond.
bool SinCos(Wide r, Wide& s, Wide& c);
// The angle of (x, y) in [-pi, pi] for coordinates between about 2^-8000 and 2^8000 or 0.
Wide Atan2(Wide y, Wide x);

}  // namespace fast

}  // namespace calvorex::wide
