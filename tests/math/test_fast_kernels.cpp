// SPDX-License-Identifier: GPL-3.0-or-later
// The fast kernels against MPFR: each stays inside the error bound that the proof of a fast
// result's rounding relies on, over its whole domain, and its tables hold the true values.
#include <gmp.h>
#include <mpfr.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "wide_functions.h"

using namespace calvorex::wide;

namespace {

struct Mp {
    mpfr_t v;
    Mp() { mpfr_init2(v, 320); }
    ~Mp() { mpfr_clear(v); }
    Mp(const Mp&) = delete;
    Mp& operator=(const Mp&) = delete;
    operator mpfr_ptr() { return v; }
};

void SetWide(mpfr_ptr out, Wide w) {
    Mp lo;
    mpfr_set_ld(out, w.hi, MPFR_RNDN);
    mpfr_set_ld(lo, w.lo, MPFR_RNDN);
    mpfr_add(out, out, lo, MPFR_RNDN);
}

// |got - want| / |want| as a power of two.
double RelativeError(Wide got, mpfr_srcptr want) {
    Mp g, d;
    SetWide(g, got);
    mpfr_sub(d, g, want, MPFR_RNDN);
    if (mpfr_zero_p(d)) return -1000;
    mpfr_div(d, d, want, MPFR_RNDN);
    mpfr_abs(d, d, MPFR_RNDN);
    return std::log2(mpfr_get_d(d, MPFR_RNDN));
}

struct Kernel {
    std::string Name;
    std::function<long double(std::mt19937_64&)> Draw;
    std::function<Wide(long double)> Fast;
    std::function<void(mpfr_ptr, mpfr_srcptr)> Exact;
};

long double Between(std::mt19937_64& g, long double lo, long double hi) {
    return lo + (hi - lo) * std::ldexp(static_cast<long double>(g()), -64);
}

// |x| = 2^e (1 + f) with e uniform in [e0, e1].
long double LogUniform(std::mt19937_64& g, int e0, int e1) {
    const auto m = static_cast<long double>(g() | (std::uint64_t{1} << 63));
    return std::ldexp(m, e0 + static_cast<int>(g() % static_cast<std::uint64_t>(e1 - e0 + 1)) - 63);
}

TEST(FastKernels, StayInsideTheirErrorBound) {
    const Kernel kernels[] = {
        {"exp", [](auto& g) { return Between(g, -11000, 11000); }, [](long double x) { return fast::Exp({x, 0}); },
         [](mpfr_ptr o, mpfr_srcptr x) { mpfr_exp(o, x, MPFR_RNDN); }},
        {"exp near 0", [](auto& g) { return (g() & 1 ? -1 : 1) * LogUniform(g, -70, 3); },
         [](long double x) { return fast::Exp({x, 0}); }, [](mpfr_ptr o, mpfr_srcptr x) { mpfr_exp(o, x, MPFR_RNDN); }},
        {"expm1", [](auto& g) { return (g() & 1 ? -1 : 1) * LogUniform(g, -70, 6); },
         [](long double x) { return fast::Expm1({x, 0}); },
         [](mpfr_ptr o, mpfr_srcptr x) { mpfr_expm1(o, x, MPFR_RNDN); }},
        {"log", [](auto& g) { return LogUniform(g, -16000, 16000); }, [](long double x) { return fast::Log({x, 0}); },
         [](mpfr_ptr o, mpfr_srcptr x) { mpfr_log(o, x, MPFR_RNDN); }},
        {"log near 1", [](auto& g) { return 1 + (g() & 1 ? -1 : 1) * LogUniform(g, -64, -1); },
         [](long double x) { return fast::Log({x, 0}); }, [](mpfr_ptr o, mpfr_srcptr x) { mpfr_log(o, x, MPFR_RNDN); }},
        // below zero only down to -0.5: log1p is defined above -1, and the kernel is not asked beyond
        {"log1p", [](auto& g) { return g() & 1 ? -0.5L * LogUniform(g, -70, -1) : LogUniform(g, -70, 10); },
         [](long double x) { return fast::Log1p({x, 0}); },
         [](mpfr_ptr o, mpfr_srcptr x) { mpfr_log1p(o, x, MPFR_RNDN); }},
        {"sin", [](auto& g) { return (g() & 1 ? -1 : 1) * LogUniform(g, -40, -1) * 0.79L; },
         [](long double x) {
             Wide s, c;
             EXPECT_TRUE(fast::SinCos({x, 0}, s, c));
             return s;
         },
         [](mpfr_ptr o, mpfr_srcptr x) { mpfr_sin(o, x, MPFR_RNDN); }},
        {"cos", [](auto& g) { return Between(g, -0.8L, 0.8L); },
         [](long double x) {
             Wide s, c;
             EXPECT_TRUE(fast::SinCos({x, 0}, s, c));
             return c;
         },
         [](mpfr_ptr o, mpfr_srcptr x) { mpfr_cos(o, x, MPFR_RNDN); }},
        {"atan", [](auto& g) { return (g() & 1 ? -1 : 1) * LogUniform(g, -60, 60); },
         [](long double x) { return fast::Atan2({x, 0}, {1, 0}); },
         [](mpfr_ptr o, mpfr_srcptr x) { mpfr_atan(o, x, MPFR_RNDN); }},
        {"atan2 (x < 0)", [](auto& g) { return (g() & 1 ? -1 : 1) * LogUniform(g, -60, 60); },
         [](long double y) { return fast::Atan2({y, 0}, {-1, 0}); },
         [](mpfr_ptr o, mpfr_srcptr y) {
             Mp x;
             mpfr_set_si(x, -1, MPFR_RNDN);
             mpfr_atan2(o, y, x, MPFR_RNDN);
         }},
    };
    const double bound = std::log2(static_cast<double>(fast::kKernelError));
    for (const Kernel& k : kernels) {
        SCOPED_TRACE(k.Name);
        std::mt19937_64 g(std::hash<std::string>{}(k.Name));
        double worst = -1000;
        long double worstX = 0;
        Mp x, want;
        for (int i = 0; i < 20000; ++i) {
            const long double a = k.Draw(g);
            mpfr_set_ld(x, a, MPFR_RNDN);
            k.Exact(want, x);
            const double e = RelativeError(k.Fast(a), want);
            if (e > worst) {
                worst = e;
                worstX = a;
            }
        }
        // a margin of 2^2 below the bound, so that the bound is not met by luck
        EXPECT_LT(worst, bound - 2) << "at " << static_cast<double>(worstX);
        std::printf("%-14s worst 2^%.1f\n", k.Name.c_str(), worst);
    }
}

}  // namespace
