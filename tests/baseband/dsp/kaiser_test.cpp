/*
 * Checks the Kaiser window and the numerical routines beside it. A long double power series for I0
 * serves as the reference for the window samples and for two Bessel routines, each tried on its
 * own range of arguments. The log-gamma routine is compared with exact values and with the C
 * library.
 */
#include "baseband/dsp/kaiser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>

namespace {

using cld = std::complex<long double>;

// I0 by its power series, summed in long double until the terms vanish.
cld besselI0Series(cld z)
{
    // Term k is q^k / (k!)^2, built from the term before by the factor q / k^2, so no factorial is
    // formed that could overflow.
    const cld q = z * z / 4.0L;
    cld term = 1;
    cld sum = 1;
    for (int k = 1; k < 400; ++k) {
        term *= q / static_cast<long double>(k * k);
        sum += term;
        if (std::abs(term) < 1e-22L * std::abs(sum)) break;
    }
    return sum;
}

TEST(Kaiser, LengthsAndEdgeSamples)
{
    struct Case {
        double n;
        int length;
    };
    // Lengths are rounded to the nearest whole number, with 2.5 going up to 3; negative and NaN
    // lengths give an empty window.
    for (Case c : {Case{0, 0}, Case{-3, 0}, Case{1, 1}, Case{2, 2}, Case{3.4, 3}, Case{2.5, 3},
                   Case{NAN, 0}, Case{7, 7}, Case{64, 64}}) {
        coder::array<double, 1> w;
        ZD::kaiser(c.n, w);
        EXPECT_EQ(w.size(0), c.length) << c.n;
    }
    coder::array<double, 1> w;
    ZD::kaiser(1, w);
    EXPECT_EQ(w[0], 1.0);
    ZD::kaiser(2, w);
    // Both samples are end points, where the Bessel argument is 0 and I0 is 1, which leaves 1 /
    // I0(5).
    EXPECT_EQ(w[0], 1.0 / 27.23987182360445);
    EXPECT_EQ(w[1], 1.0 / 27.23987182360445);
}

TEST(Kaiser, SamplesFollowTheBesselDefinitionAndAreSymmetric)
{
    const long double i0beta = besselI0Series(5.0L).real();
    for (int n : {3, 4, 11, 21, 41, 101, 400, 2001}) {
        coder::array<double, 1> w;
        ZD::kaiser(n, w);
        ASSERT_EQ(w.size(0), n);
        int peak = 0;
        for (int k = 0; k < n; ++k) {
            EXPECT_EQ(w[k], w[n - 1 - k]) << "n=" << n << " k=" << k;
            // r runs from -1 at the first sample to 1 at the last; n = 3 gives -1, 0, 1. The
            // product (1 - r)(1 + r) below loses less precision near the ends than 1 - r * r.
            const long double r = (2.0L * k - n + 1) / (n - 1);
            const long double want = besselI0Series(5.0L * std::sqrt((1 - r) * (1 + r))).real() / i0beta;
            EXPECT_NEAR(w[k], static_cast<double>(want), 4e-15) << "n=" << n << " k=" << k;
            if (w[k] > w[peak]) peak = k;
        }
        // An even length has two equal middle samples, so only odd lengths have one peak to
        // locate.
        if (n % 2 == 1) {
            EXPECT_EQ(peak, n / 2);
        }
    }
}

TEST(Kaiser, MillerAndAsymptoticBesselAgreeWithTheSeries)
{
    const creal_T millerArgs[] = {{2.0000001, 0}, {2.5, 0}, {5, 0}, {12.25, 0}, {21.7, 0},
                                  {3, 4},         {0.5, 0.3}, {-4, 1}};
    for (creal_T z : millerArgs) {
        creal_T y{0, 0};
        ASSERT_EQ(ZD::cmlri(z, y), 0) << z.re << "," << z.im;
        const cld want = besselI0Series(cld(z.re, z.im));
        // Both parts are measured against the magnitude of the whole value, since a part that is
        // small or zero allows no relative bound of its own.
        EXPECT_NEAR(y.re, static_cast<double>(want.real()), 1e-13 * std::abs(want)) << z.re;
        EXPECT_NEAR(y.im, static_cast<double>(want.imag()), 1e-13 * std::abs(want)) << z.re;
    }
    for (double z : {21.8, 30.0, 80.0, 300.0}) {
        creal_T y{0, 0};
        ASSERT_EQ(ZD::casyi({z, 0}, y), 0) << z;
        const long double want = besselI0Series(z).real();
        // The ratio is compared because I0 grows roughly like e^z, and no absolute tolerance would
        // suit both 21.8 and 300.
        EXPECT_NEAR(y.re / static_cast<double>(want), 1.0, 1e-13) << z;
    }
    // Starting from 1 + 1i shows that the failing call overwrites both parts, with NaN and 0.
    creal_T y{1, 1};
    EXPECT_EQ(ZD::casyi({701.0, 0}, y), -1);
    EXPECT_TRUE(std::isnan(y.re));
    EXPECT_EQ(y.im, 0.0);
}

TEST(Kaiser, LogGammaCases)
{
    struct Exact {
        double x;
        double want;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // The value for 3 is ln 2. A negative argument such as -3.5 comes back unchanged, and at 3e305
    // the result is beyond the double range and becomes infinite.
    for (Exact c : {Exact{1, 0}, Exact{2, 0}, Exact{0, inf}, Exact{3, 0.6931471805599453},
                    Exact{100, 359.1342053695754}, Exact{-3.5, -3.5}, Exact{3e305, inf}}) {
        double x = c.x;
        // The routine replaces its argument with the result, so it works on a copy and c.x stays
        // available for the message.
        ZD::gammaln(x);
        EXPECT_EQ(x, c.want) << c.x;
    }
    double nan = NAN;
    ZD::gammaln(nan);
    EXPECT_TRUE(std::isnan(nan));

    // Every range of the approximation against the C library.
    for (double x : {1e-17, 1e-5, 0.1, 0.5, 0.55, 0.6796875, 0.7, 0.9, 1.2, 1.5, 1.7, 2.5, 3.99,
                     4.5, 7.3, 11.9, 12.5, 15.0, 57.0, 99.5, 150.25, 1e5, 1e40, 1e100}) {
        double v = x;
        ZD::gammaln(v);
        const double want = std::lgamma(x);
        // The bound is absolute for results below 1 and relative above, as log-gamma crosses zero
        // at 1 and 2.
        EXPECT_NEAR(v, want, 4e-16 * std::max(1.0, std::fabs(want))) << x;
    }
}

}  // namespace
