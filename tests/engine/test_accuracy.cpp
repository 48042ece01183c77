// Every scientific function against MPFR over its whole domain: correctly rounded (x^3 within
// the one unit its two rounded products allow), faulting exactly where the true result is
// undefined or overflows, on the sweep and on the hard cases (the committed table of results
// closest to a midpoint, exact-midpoint powers, arguments next to a tie); n! bit for bit as
// the product sequence. The fast path's approximations stay well inside their error bounds.
#include <ios>

#include <gtest/gtest.h>

#include "accuracy_sweep.h"

namespace {

TEST(Accuracy, EveryFunctionWithinItsLimit) {
    const auto rows = calvorex::accuracy::Measure();
    ASSERT_FALSE(rows.empty());
    for (const auto& r : rows) {
        SCOPED_TRACE(r.Name);
        EXPECT_GT(r.Compared, 100);
        EXPECT_EQ(r.OverLimit, 0) << "worst " << r.MaxUlp << " ulp at " << static_cast<double>(r.WorstX) << ", "
                                  << static_cast<double>(r.WorstY);
        EXPECT_EQ(r.Mismatches, 0) << "first at " << static_cast<double>(r.MismatchX) << ", "
                                   << static_cast<double>(r.MismatchY);
        EXPECT_EQ(r.HardOverLimit, 0) << "worst hard case " << r.HardMaxUlp << " ulp at " << std::hexfloat
                                      << r.HardWorstX << ", " << r.HardWorstY;
        EXPECT_EQ(r.HardMismatches, 0);
        // the fast path proves a rounding only while its error stays inside the bound it claims
        EXPECT_LT(r.FastErrorShare, 0.25) << "at " << std::hexfloat << r.FastWorstX << ", " << r.FastWorstY;
        if (r.LimitUlp == 0 && r.Name.rfind("n!", 0) != 0) {
            EXPECT_GT(r.HardCompared, 0);
        }
    }
}

}  // namespace
