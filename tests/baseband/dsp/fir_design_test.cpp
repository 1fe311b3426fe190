/*
 * Checks two FIR designers and two accumulation helpers against values worked out in the tests.
 * The fir1 tests take a Kaiser or constant window, rebuild the windowed ideal response
 * independently and compare tap by tap. The firls tests use closed forms where they exist, and
 * otherwise check symmetry and the response at two frequencies. Small builders turn lists into
 * coder arrays, and sizes are asserted before elements are read, so a wrong length stops a test
 * early.
 */
#include "baseband/dsp/fir_design.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "baseband/dsp/kaiser.h"

namespace {

constexpr double kPi = 3.141592653589793;

// Normalised sinc. The branch at zero supplies the limit 1, because 0 / 0 would give NaN at the
// centre tap of an even order.
double sinc(double x) { return x == 0 ? 1.0 : std::sin(kPi * x) / (kPi * x); }

coder::array<double, 1> window(std::vector<double> v)
{
    coder::array<double, 1> w;
    w.set_size(static_cast<int>(v.size()));
    for (int i = 0; i < w.size(0); ++i) w[i] = v[i];
    return w;
}

TEST(Fir1, WindowedSincNormalisedToUnitGain)
{
    for (double order : {10.0, 9.0, 40.0, 25.0}) {
        for (double cutoff : {0.1, 0.5, 0.73}) {
            coder::array<double, 1> w;
            // An order N design has N + 1 taps and needs one window sample for each.
            ZD::kaiser(order + 1, w);
            coder::array<double, 2> b;
            ZD::fir1(order, cutoff, w, b);
            const int taps = static_cast<int>(order) + 1;
            ASSERT_EQ(b.size(0), 1);
            ASSERT_EQ(b.size(1), taps);
            // The ideal response cutoff * sinc(cutoff (n - N/2)), windowed, summing to 1.
            std::vector<double> want(taps);
            double total = 0;
            for (int n = 0; n < taps; ++n) {
                // Offsets are measured from the centre of symmetry: order 10 gives -5 .. 5 and
                // hits zero at n = 5, while order 9 gives -4.5 .. 4.5 and never does.
                want[n] = cutoff * sinc(std::fabs(n - order / 2) * cutoff) * w[n];
                total += want[n];
            }
            double sum = 0;
            int peak = 0;
            for (int n = 0; n < taps; ++n) {
                EXPECT_NEAR(b[n], want[n] / total, 1e-14) << order << "/" << cutoff << " n=" << n;
                // Mirror taps must match exactly, not just within a tolerance.
                EXPECT_EQ(b[n], b[taps - 1 - n]);
                sum += b[n];
                if (b[n] > b[peak]) peak = n;
            }
            EXPECT_NEAR(sum, 1.0, 1e-14);
            // Only an odd count has a single centre tap. With an even count the two middle taps
            // are equal, and the strict comparison above would report the first of them.
            if (taps % 2 == 1) {
                EXPECT_EQ(peak, taps / 2);
            }
        }
    }
}

TEST(Fir1, EdgeCases)
{
    coder::array<double, 2> b;
    // A single tap is divided by itself, so the cutoff cancels and the result is exactly 1.
    ZD::fir1(0, 0.4, window({1.0}), b);
    ASSERT_EQ(b.size(1), 1);
    EXPECT_EQ(b[0], 1.0);

    // Both ends of the cutoff range give a full-length result of NaN, not an empty one.
    for (double cutoff : {0.0, 1.0}) {
        ZD::fir1(6, cutoff, window({1.0}), b);
        for (int n = 0; n < 7; ++n) EXPECT_TRUE(std::isnan(b[n])) << cutoff;
    }

    // A one-element window is removed again by the scaling.
    coder::array<double, 2> scaled;
    ZD::fir1(8, 0.3, window({1.0}), b);
    ZD::fir1(8, 0.3, window({3.7}), scaled);
    for (int n = 0; n < 9; ++n) EXPECT_NEAR(scaled[n], b[n], 1e-15);
}

TEST(Firls, ClosedFormCases)
{
    struct Case {
        double order;
        double edges[4];
        std::vector<double> taps;
    };
    const double s075 = sinc(0.75);
    const double s025 = sinc(0.25);
    // Pass band 0.05 .. 0.2 (cycles per sample), order 4.
    auto b = [](double k) { return 0.2 * sinc(2 * k * 0.2) - 0.05 * sinc(2 * k * 0.05); };
    // Order 2 with a half band: the outer taps are 0.5 * sinc(0.5) = 1 / pi. Order 3 has its
    // centre between taps, so the offsets are 0.5 and 1.5 and the sinc arguments 0.25 and 0.75.
    // Order 0 can only fit a constant, the mean of the wanted response over the bands: 0.5 / (0.5
    // + 0.4) = 5/9.
    const std::vector<Case> cases = {
        {2, {0, 0.5, 0.5, 1}, {1 / kPi, 0.5, 1 / kPi}},
        {3, {0, 0.5, 0.5, 1}, {0.5 * s075, 0.5 * s025, 0.5 * s025, 0.5 * s075}},
        {4, {0.1, 0.4, 0.4, 0.9}, {2 * b(2), 2 * b(1), 0.3, 2 * b(1), 2 * b(2)}},
        {0, {0, 0.5, 0.6, 1}, {5.0 / 9.0}},
    };
    for (const Case& c : cases) {
        coder::array<double, 2> h;
        ZD::firls(c.order, c.edges, h);
        ASSERT_EQ(h.size(1), static_cast<int>(c.taps.size())) << c.order;
        for (int i = 0; i < h.size(1); ++i) EXPECT_NEAR(h[i], c.taps[i], 1e-15) << c.order << " tap " << i;
    }
}

TEST(Firls, SolvedDesignIsSymmetricWithUnitPassBand)
{
    // The gap from 0.3 to 0.36 belongs to neither band. The orders cover odd and even tap counts:
    // 21, 22 and 51.
    for (double order : {20.0, 21.0, 50.0}) {
        const double edges[4] = {0, 0.3, 0.36, 1};
        coder::array<double, 2> h;
        ZD::firls(order, edges, h);
        const int taps = static_cast<int>(order) + 1;
        ASSERT_EQ(h.size(1), taps);
        double dc = 0;
        for (int i = 0; i < taps; ++i) {
            EXPECT_NEAR(h[i], h[taps - 1 - i], 1e-12);
            dc += h[i];
        }
        // The sum of the taps is the response at frequency zero, which lies in the pass band, so
        // it may miss 1 only by the ripple.
        EXPECT_NEAR(dc, 1.0, 0.03) << order;
        // Response at 0.8 of Nyquist, deep in the stop band.
        double re = 0;
        double im = 0;
        for (int i = 0; i < taps; ++i) {
            re += h[i] * std::cos(kPi * 0.8 * i);
            im += h[i] * std::sin(kPi * 0.8 * i);
        }
        EXPECT_LT(std::hypot(re, im), 0.05) << order;
    }
}

TEST(Firls, EdgesOutsideTheRangeLeaveTheOutputAndZeroWidthGivesNaN)
{
    for (double bad : {1.0001, -0.0001}) {
        coder::array<double, 2> h;
        h.set_size(1, 3);
        h[0] = 7;
        h[1] = 8;
        h[2] = 9;
        // Each pass puts the bad value in one place: 1.0001 becomes the last edge here, -0.0001
        // the first edge in edges2. The array not chosen is ignored.
        const double edges[4] = {0, 0.5, 0.5, bad};
        const double edges2[4] = {bad < 0 ? bad : 0, 0.5, 0.5, 1};
        ZD::firls(10, bad > 1 ? edges : edges2, h);
        // Order 10 would give 11 taps, so the size 3 and the markers 7 and 9 show that the output
        // was not touched.
        ASSERT_EQ(h.size(1), 3);
        EXPECT_EQ(h[0], 7);
        EXPECT_EQ(h[2], 9);
    }
    coder::array<double, 2> h;
    // The second band runs from 1 to 1 and has no width. The output is still sized to order + 1
    // before it fills with NaN.
    const double edges[4] = {0, 1, 1, 1};
    ZD::firls(6, edges, h);
    ASSERT_EQ(h.size(1), 7);
    for (int i = 0; i < 7; ++i) EXPECT_TRUE(std::isnan(h[i])) << i;
}

}  // namespace

namespace {

coder::array<double, 1> vec(std::vector<double> v)
{
    coder::array<double, 1> a;
    a.set_size(static_cast<int>(v.size()));
    for (int i = 0; i < a.size(0); ++i) a[i] = v[i];
    return a;
}

TEST(FirlsAccumulations, SingleElementOperandsAreRepeated)
{
    // y of length 1 against operands of length 5: y's value is added to every element.
    auto y = vec({10});
    // The helper works in place as 2 * u - 3 * v + y. The first element is 2 * 1 - 3 * 1 + 10 = 9
    // and the last 2 * 5 - 3 * 1 + 10 = 17.
    ZD::detail::binary_expand_op_83(y, 2, vec({1, 2, 3, 4, 5}), 3, vec({1, 1, 1, 1, 1}));
    ASSERT_EQ(y.size(0), 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(y[i], (2.0 * (i + 1) - 3.0) + 10.0);

    // u of length 1: the result keeps y's length.
    auto y2 = vec({1, 2, 3});
    // The last element is 2 * 4 - 1 * 1 + 3 = 10.
    ZD::detail::binary_expand_op_83(y2, 2, vec({4}), 1, vec({1}));
    ASSERT_EQ(y2.size(0), 3);
    EXPECT_EQ(y2[2], 10.0);

    auto y3 = vec({1});
    // The second and third operands differ by 4 in each position, so each element is 4 * 3 / 4 + 1
    // = 4, the divisor 4 coming from the twos.
    ZD::detail::binary_expand_op_84(y3, 3, vec({5, 6, 7, 8, 9}), vec({1, 2, 3, 4, 5}), vec({2, 2, 2, 2, 2}));
    ASSERT_EQ(y3.size(0), 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(y3[i], (4.0 * 3.0) / 4.0 + 1.0);

    auto y4 = vec({0, 0});
    // With y starting at zero, each element is (3 - 1) * 1 / 4 = 0.5.
    ZD::detail::binary_expand_op_84(y4, 1, vec({3}), vec({1}), vec({2}));  // every operand single
    ASSERT_EQ(y4.size(0), 2);
    EXPECT_EQ(y4[1], 0.5);
}

}  // namespace
