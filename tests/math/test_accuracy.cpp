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
        EXPECT_GT(r.Sweep.Compared, 100);
        for (const auto& [part, t] : {std::pair{"sweep", &r.Sweep}, std::pair{"hard cases", &r.Hard}}) {
            SCOPED_TRACE(part);
            EXPECT_EQ(t->OverLimit, 0) << "worst " << t->MaxUlp << " ulp at " << std::hexfloat << t->WorstX << ", "
                                       << t->WorstY;
            EXPECT_EQ(t->Mismatches, 0) << "first at " << std::hexfloat << t->MismatchX << ", " << t->MismatchY;
        }
        // the fast path proves a rounding only while its error stays inside the bound it claims
        EXPECT_LT(r.FastErrorShare, 0.25) << "at " << std::hexfloat << r.FastWorstX << ", " << r.FastWorstY;
        if (r.LimitUlp == 0 && r.Name.rfind("n!", 0) != 0) {
            EXPECT_GT(r.Hard.Compared, 0);
        }
    }
}

}  // namespace
