// Every scientific function against MPFR over its whole domain: within 4 units in the last
// place of the 64-bit significand, faulting exactly where the true result is undefined or
// overflows; n! bit for bit as the product sequence.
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
    }
}

}  // namespace
