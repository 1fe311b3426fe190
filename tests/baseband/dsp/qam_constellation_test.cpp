#include "baseband/dsp/qam_constellation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>

namespace {

using ZD::comm::internal::qam::getConstellation;
using ZD::comm::internal::qam::getSquareConstellation;

TEST(Qam, UnitMeanPowerAndDistinctOddIntegerPoints)
{
    // The normalisation factors of the 802.11 modulation tables.
    struct Case {
        int M;
        double power;  // mean power of the unnormalised points
    };
    for (Case c : {Case{2, 1}, Case{4, 2}, Case{8, 6}, Case{16, 10}, Case{32, 20}, Case{64, 42},
                   Case{128, 82}, Case{256, 170}, Case{512, 330}, Case{1024, 682}, Case{2048, 1322},
                   Case{4096, 2730}}) {
        coder::array<creal_T, 2> d;
        coder::array<creal32_T, 2> s;
        getConstellation(c.M, d);
        getSquareConstellation(static_cast<float>(c.M), s);
        ASSERT_EQ(d.size(1), c.M);
        ASSERT_EQ(s.size(1), c.M);
        double mean = 0;
        double raw = 0;
        std::set<std::pair<int, int>> seen;
        const double factor = 1.0 / std::sqrt(c.power);
        for (int k = 0; k < c.M; ++k) {
            mean += d[k].re * d[k].re + d[k].im * d[k].im;
            raw += double(s[k].re) * s[k].re + double(s[k].im) * s[k].im;
            const int re = static_cast<int>(s[k].re);
            const int im = static_cast<int>(s[k].im);
            EXPECT_EQ(s[k].re, re);
            EXPECT_NE(re % 2, 0);
            if (c.M > 2) {
                EXPECT_NE(im % 2, 0);
            }
            seen.insert({re, im});
            EXPECT_NEAR(d[k].re, s[k].re * factor, 1e-12);
            EXPECT_NEAR(d[k].im, s[k].im * factor, 1e-12);
        }
        EXPECT_NEAR(mean / c.M, 1.0, 1e-12) << c.M;
        EXPECT_EQ(raw / c.M, c.power) << c.M;
        EXPECT_EQ(static_cast<int>(seen.size()), c.M);
    }
}

TEST(Qam, PointOrderForSmallOrders)
{
    struct Case {
        int M;
        std::vector<std::pair<int, int>> points;
    };
    const std::vector<Case> cases = {
        {2, {{-1, 0}, {1, 0}}},
        {4, {{-1, 1}, {-1, -1}, {1, 1}, {1, -1}}},
        {8, {{-3, 1}, {-3, -1}, {-1, 1}, {-1, -1}, {1, 1}, {1, -1}, {3, 1}, {3, -1}}},
        {16, {{-3, 3}, {-3, 1}, {-3, -1}, {-3, -3}, {-1, 3}, {-1, 1}, {-1, -1}, {-1, -3},
              {1, 3}, {1, 1}, {1, -1}, {1, -3}, {3, 3}, {3, 1}, {3, -1}, {3, -3}}},
    };
    for (const Case& c : cases) {
        coder::array<creal32_T, 2> s;
        getSquareConstellation(static_cast<float>(c.M), s);
        for (int k = 0; k < c.M; ++k) {
            EXPECT_EQ(s[k].re, c.points[k].first) << c.M << " k=" << k;
            EXPECT_EQ(s[k].im, c.points[k].second) << c.M << " k=" << k;
        }
    }
    coder::array<creal32_T, 2> s;
    getSquareConstellation(2, s);
    EXPECT_TRUE(std::signbit(s[0].im) && std::signbit(s[1].im));
    coder::array<creal_T, 2> d;
    getConstellation(2, d);
    EXPECT_EQ(d[1].re, 1.0);
    EXPECT_TRUE(std::signbit(d[0].im));

    getSquareConstellation(32, s);
    const int cross[12][2] = {{-3, 5}, {-1, 5}, {-1, -5}, {-3, -5}, {-5, 3}, {-5, 1},
                              {-5, -1}, {-5, -3}, {3, 5}, {1, 5}, {1, -5}, {3, -5}};
    const int at[12] = {0, 1, 2, 3, 4, 5, 6, 7, 28, 29, 30, 31};
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(s[at[i]].re, cross[i][0]) << at[i];
        EXPECT_EQ(s[at[i]].im, cross[i][1]) << at[i];
    }
    getSquareConstellation(64, s);
    EXPECT_EQ(s[0].re, -7);
    EXPECT_EQ(s[0].im, 7);
    EXPECT_EQ(s[63].re, 7);
    EXPECT_EQ(s[63].im, -7);
}

}  // namespace
