// Space-time block combining against the transmit road's STBC encoder: the
// spatial streams come back from their space-time streams through a mixing
// channel, also with fewer receive antennas than space-time streams. The
// code written out: on symbols (2m, 2m+1) the companion of x is
// (-conj x(2m+1), conj x(2m)).
#include "baseband/rx/data/stbc_combine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>
#include <stdexcept>

#include "baseband/tx/data/stbc_encode.h"
#include "tests/baseband/config/config_test_util.h"

namespace {

using ZD::coder::array;
using cf = std::complex<float>;

struct Case {
    int nss, nsts, nr;
};

TEST(StbcCombine, StreamsBackThroughAMixingChannel)
{
    const Case cases[] = {{1, 2, 1}, {1, 2, 2}, {2, 3, 2}, {2, 3, 3}, {2, 4, 2}, {2, 4, 4}, {3, 4, 3}, {4, 8, 4}};
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> level(0, 3);
    std::normal_distribution<float> gauss(0.0f, 0.7f);
    const int nsc = 5, nsym = 4;
    for (const Case& c : cases) {
        array<creal_T, 3> points;
        points.set_size(nsc, nsym, c.nss);
        for (int i = 0; i < points.numel(); ++i) points[i] = {2.0 * level(rng) - 3.0, 2.0 * level(rng) - 3.0};
        array<creal_T, 3> sts;
        ZD::wlan::internal::wlanSTBCEncode(points, c.nsts, sts);
        // The companion of the first stream, written out.
        ASSERT_EQ(sts.at(0, 0, 1).re, -points.at(0, 1, 0).re);
        ASSERT_EQ(sts.at(0, 0, 1).im, points.at(0, 1, 0).im);
        ASSERT_EQ(sts.at(0, 1, 1).re, points.at(0, 0, 0).re);
        ASSERT_EQ(sts.at(0, 1, 1).im, -points.at(0, 0, 0).im);

        array<creal32_T, 3> h, rx;
        h.set_size(nsc, c.nsts, c.nr);
        for (int i = 0; i < h.numel(); ++i) h[i] = {gauss(rng), gauss(rng)};
        rx.set_size(nsc, nsym, c.nr);
        for (int r = 0; r < c.nr; ++r) {
            for (int n = 0; n < nsym; ++n) {
                for (int k = 0; k < nsc; ++k) {
                    cf y = 0.0f;
                    for (int t = 0; t < c.nsts; ++t) {
                        const creal_T x = sts.at(k, n, t);
                        y += cf(h.at(k, t, r).re, h.at(k, t, r).im) * cf(static_cast<float>(x.re), static_cast<float>(x.im));
                    }
                    rx.at(k, n, r) = {y.real(), y.imag()};
                }
            }
        }
        for (const char* method : {"ZF", "MMSE"}) {
            array<creal32_T, 3> eq;
            array<float, 2> csi;
            ZD::wlan::internal::stbcCombine(rx, h, c.nss, zdtest::text(method), 1e-6f, eq, csi);
            ASSERT_EQ(eq.size(0), nsc);
            ASSERT_EQ(eq.size(1), nsym);
            ASSERT_EQ(eq.size(2), c.nss);
            ASSERT_EQ(csi.size(1), c.nss);
            for (int i = 0; i < eq.numel(); ++i) {
                ASSERT_NEAR(eq[i].re, points[i].re, 2e-3) << c.nss << "/" << c.nsts << "/" << c.nr << " " << method;
                ASSERT_NEAR(eq[i].im, points[i].im, 2e-3) << c.nss << "/" << c.nsts << "/" << c.nr << " " << method;
            }
            for (int i = 0; i < csi.numel(); ++i) EXPECT_GT(csi[i], 0.0f);
        }
    }
}

TEST(StbcCombine, RefusesWhatTheCodeLacks)
{
    array<creal32_T, 3> rx, h, eq;
    array<float, 2> csi;
    rx.set_size(4, 3, 1);
    h.set_size(4, 2, 1);
    EXPECT_THROW(ZD::wlan::internal::stbcCombine(rx, h, 1, zdtest::text("MMSE"), 0.1f, eq, csi), std::invalid_argument);
    rx.set_size(4, 2, 1);
    h.set_size(4, 3, 1);
    EXPECT_THROW(ZD::wlan::internal::stbcCombine(rx, h, 1, zdtest::text("MMSE"), 0.1f, eq, csi), std::invalid_argument);
    h.set_size(4, 2, 2);
    EXPECT_THROW(ZD::wlan::internal::stbcCombine(rx, h, 1, zdtest::text("MMSE"), 0.1f, eq, csi), std::invalid_argument);
}

}  // namespace
