// SPDX-License-Identifier: GPL-3.0-or-later
// Every scientific function against MPFR over its whole domain: correctly rounded (x^3 within
// the one unit its two rounded products allow), faulting exactly where the true result is
// undefined or overflows, on the sweep, on the hard cases (the committed table of results
// closest to a midpoint, exact-midpoint powers, arguments next to a tie) and where the function
// is flat (results some 2^-60 ulp from a midpoint); n! bit for bit as the product sequence. The
// fast and the accurate levels' approximations stay well inside their error bounds, so where
// they cannot decide they leave the rounding to the last level rather than get it wrong.
#include <ios>

#include <gtest/gtest.h>

#include "accuracy_sweep.h"
#include "scimath.h"

namespace {

TEST(Accuracy, EveryFunctionWithinItsLimit) {
    const auto rows = calvorex::accuracy::Measure();
    ASSERT_FALSE(rows.empty());
    for (const auto& r : rows) {
        SCOPED_TRACE(r.Name);
        EXPECT_GT(r.Sweep.Compared, 100);
        for (const auto& [part, t] :
             {std::pair{"sweep", &r.Sweep}, std::pair{"hard cases", &r.Hard}, std::pair{"flat", &r.Flat},
              std::pair{"the last level alone", &r.LastAlone}}) {
            SCOPED_TRACE(part);
            EXPECT_EQ(t->OverLimit, 0) << "worst " << t->MaxUlp << " ulp at " << std::hexfloat << t->WorstX << ", "
                                       << t->WorstY;
            EXPECT_EQ(t->Mismatches, 0) << "first at " << std::hexfloat << t->MismatchX << ", " << t->MismatchY;
        }
        // the fast path proves a rounding only while its error stays inside the bound it claims
        EXPECT_LT(r.FastErrorShare, 0.25) << "at " << std::hexfloat << r.FastWorstX << ", " << r.FastWorstY;
        EXPECT_LT(r.AccurateErrorShare, 0.25) << "at " << std::hexfloat << r.AccurateWorstX << ", "
                                              << r.AccurateWorstY;
        if (r.LimitUlp == 0 && r.Name.rfind("n!", 0) != 0) {
            EXPECT_GT(r.Hard.Compared, 0);
        }
        // Where a function is flat, neither level before the last resolves the rounding.
        if (r.Flat.Compared > 0) {
            EXPECT_GT(r.FlatLast, r.Flat.Compared / 2);
        }
    }
    // every function and unit the flat families are built for has them
    int flatRows = 0;
    for (const auto& r : rows) flatRows += r.Flat.Compared > 0 ? 1 : 0;
    EXPECT_EQ(flatRows, 5 * 4 + 4 + 2);  // cos, sec, arctg, arcctg, arccos in 4 units; ch, sech, th, cth; e^x, x^y
}

// Results that rounded to the wrong side before the last level decided them: an exact quarter
// turn or exactly 1 for a finite argument, and the cycles' tiny rests, whose cosine needed its
// r^4/24.
TEST(Accuracy, FlatResultsRoundToTheCorrectSide) {
    using calvorex::AngleUnit;
    namespace sci = calvorex::sci;
    const struct {
        calvorex::MaybeValue (*F)(long double, AngleUnit);
        AngleUnit Unit;
        long double X, Want;
    } cases[] = {
        {sci::Arctg, AngleUnit::Grads, -0xf.ea5dd5c5a4a611p+60L, -0xc.7ffffffffffffffp+3L},
        {sci::Cos, AngleUnit::Grads, 0xf.ea5dd5c5a4a6112p-30L, 0xf.fffffffffffffffp-4L},
        {sci::Cos, AngleUnit::Radians, 0x9.383410c8174d112p-32L, 0xf.fffffffffffffd5p-4L},
        {sci::Cos, AngleUnit::Cycles, 0x8.d23e3f72d289d51p-37L, 0xf.fffffffffffffffp-4L},
        {sci::Sec, AngleUnit::Cycles, 0xa.cdc58fa7664c6bcp-36L, 0x8.000000000000004p-3L},
    };
    for (const auto& c : cases) {
        const auto got = c.F(c.X, c.Unit);
        ASSERT_TRUE(got.has_value()) << std::hexfloat << c.X;
        EXPECT_EQ(*got, c.Want) << std::hexfloat << c.X << " gave " << *got;
    }
}

}  // namespace
