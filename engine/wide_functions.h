// Elementary functions on Wide values, accurate to about 2^-120 relative, from which the
// scientific keys round their results once.
#pragma once
#include <cstdint>

#include "wide.h"

namespace calvorex::wide {

constexpr Wide kHalfPi{0xc.90fdaa22168c235p-3L, -0xe.ce675d1fc8f8cbbp-69L};
constexpr Wide kPi{0xc.90fdaa22168c235p-2L, -0xe.ce675d1fc8f8cbbp-68L};
constexpr Wide kLn2{0xb.17217f7d1cf79acp-4L, -0xd.871319ff0342543p-70L};
constexpr Wide kInvLn10{0xd.e5bd8a937287195p-5L, 0xd.56eaabeb4cf70c9p-71L};

constexpr int kTwoOverPiWords = 260;
extern const std::uint64_t kTwoOverPiBits[kTwoOverPiWords];

// e^x. Overflow gives an infinite hi; below about -11400 the result is 0.
Wide Exp(Wide x);
// e^x rounded once, also where it is subnormal; infinite on overflow.
long double ExpRounded(Wide x);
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

}  // namespace calvorex::wide
