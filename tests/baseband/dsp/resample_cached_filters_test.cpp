#include "baseband/dsp/resample_cached_filters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "baseband/engine/dsp_forwarders.h"
#include "baseband/engine/zuvevuriru_zedudored.h"
#include "baseband/dsp/fir_design.h"
#include "baseband/dsp/kaiser.h"

namespace {

const coder::array<float, 1>& slot(ZuvevuriruZedudored& inst, int p, int q)
{
    const int s = cachedResampleSlot(p, q);
    EXPECT_GE(s, 0) << p << "/" << q;
    return inst.getStackData()->pd->resampleFilters.slot(s);
}

double tapSum(const coder::array<float, 1>& f)
{
    double s = 0;
    for (float v : f) s += v;
    return s;
}

TEST(ResampleCachedFilters, SlotsHoldTheDesignRulesFilters)
{
    ZuvevuriruZedudored inst;
    const CachedResamplePair* pairs = cachedResamplePairs();
    for (int s = 0; s < 50; ++s) {
        const int p = pairs[s].p;
        const int q = pairs[s].q;
        const int m = std::max(p, q);
        const coder::array<float, 1>& f = inst.getStackData()->pd->resampleFilters.slot(s);
        ASSERT_EQ(f.size(0), 10 * m + 1) << p << "/" << q;
        // The rule, written out: Kaiser-windowed sinc of cut-off 1/m, gain p.
        coder::array<double, 1> w;
        ZD::kaiser(10.0 * m + 1, w);
        double total = 0;
        std::vector<double> h(10 * m + 1);
        for (int i = 0; i <= 10 * m; ++i) {
            const double x = std::fabs(i - 5.0 * m) / m;
            h[i] = (x == 0 ? 1.0 : std::sin(M_PI * x) / (M_PI * x)) / m * w[i];
            total += h[i];
        }
        for (int i = 0; i <= 10 * m; ++i) {
            EXPECT_NEAR(f[i], p * h[i] / total, 1e-7 * p) << p << "/" << q << " tap " << i;
            EXPECT_EQ(f[i], f[10 * m - i]);
            if (i != 5 * m && (i - 5 * m) % m == 0) {
                EXPECT_LT(std::fabs(f[i]), 1e-16F);
            }
        }
        EXPECT_NEAR(tapSum(f), p, 1e-5 * p) << p << "/" << q;
    }
}

TEST(ResampleCachedFilters, QuotedSlots)
{
    ZuvevuriruZedudored inst;
    struct Case {
        int p;
        int q;
        int taps;
        float centre;
    };
    for (Case c : {Case{1, 2, 21, 0.49967766F}, Case{2, 1, 21, 0.99935532F}, Case{4, 5, 51, 0.79928207F},
                   Case{5, 4, 51, 0.99910253F}, Case{3, 4, 41, 0.74934745F}}) {
        const auto& f = slot(inst, c.p, c.q);
        ASSERT_EQ(f.size(0), c.taps);
        EXPECT_NEAR(f[c.taps / 2], c.centre, 1e-7) << c.p << "/" << c.q;
    }
    // Filters depend on p and max(p, q) only.
    for (auto [a, b] : {std::pair{std::pair{5, 4}, std::pair{5, 1}}, {{4, 3}, {4, 1}}, {{25, 2}, {25, 1}}}) {
        const auto& fa = slot(inst, a.first, a.second);
        const auto& fb = slot(inst, b.first, b.second);
        ASSERT_EQ(fa.size(0), fb.size(0));
        for (int i = 0; i < fa.size(0); ++i) EXPECT_EQ(fa[i], fb[i]);
    }
    EXPECT_EQ(cachedResampleSlot(1, 2), 0);
    EXPECT_EQ(cachedResampleSlot(2, 1), 25);
    EXPECT_EQ(cachedResampleSlot(5, 4), 48);
    EXPECT_EQ(cachedResampleSlot(3, 2), -1);
    EXPECT_EQ(cachedResampleSlot(1, 3), -1);
}

coder::array<creal32_T, 2> randomColumn(int n, unsigned seed)
{
    std::mt19937 g(seed);
    std::uniform_real_distribution<float> u(-1, 1);
    coder::array<creal32_T, 2> x;
    x.set_size(n, 2);
    for (auto& v : x) v = {u(g), u(g)};
    return x;
}

TEST(ResampleCachedFilters, RatiosWithoutSlotAreDesignedAndKept)
{
    ZuvevuriruZedudored inst;
    const auto x = randomColumn(40, 1u);
    coder::array<creal32_T, 2> first;
    resampleWithCachedFilters(&inst, x, 1.5, first);
    ASSERT_EQ(first.size(0), 60);
    const ResampleDesignMemo& memo = inst.getStackData()->pd->resampleDesignMemo;
    ASSERT_TRUE(memo.valid);
    EXPECT_EQ(memo.taps.size(0), 31);
    EXPECT_NEAR(tapSum(memo.taps), 3.0, 1e-5);
    coder::array<double, 2> designed;
    designResamplingFilter(3, 2, designed);
    for (int i = 0; i < 31; ++i) EXPECT_EQ(memo.taps[i], static_cast<float>(designed[i]));

    coder::array<creal32_T, 2> again;
    resampleWithCachedFilters(&inst, x, 1.5, again);
    ASSERT_EQ(again.numel(), first.numel());
    for (int i = 0; i < first.numel(); ++i) EXPECT_EQ(again[i].re, first[i].re);

    // A fresh engine that designs anew gives the same result.
    ZuvevuriruZedudored other;
    coder::array<creal32_T, 2> fresh;
    resampleWithCachedFilters(&other, x, 1.5, fresh);
    for (int i = 0; i < first.numel(); ++i) EXPECT_EQ(fresh[i].im, first[i].im);

    coder::array<creal32_T, 2> third;
    resampleWithCachedFilters(&inst, x, 1.0 / 3.0, third);
    EXPECT_EQ(third.size(0), 14);
    EXPECT_EQ(memo.p, 1);
    EXPECT_EQ(memo.q, 3);
}

TEST(ResampleCachedFilters, UnitRatioReturnsTheInputAndPrecisionsAgree)
{
    ZuvevuriruZedudored inst;
    const auto x = randomColumn(30, 2u);
    coder::array<creal32_T, 2> y;
    resampleWithCachedFilters(&inst, x, 1.0, y);
    ASSERT_EQ(y.numel(), x.numel());
    for (int i = 0; i < x.numel(); ++i) EXPECT_EQ(y[i].re, x[i].re);

    coder::array<creal_T, 2> xd;
    xd.set_size(x.size(0), x.size(1));
    for (int i = 0; i < x.numel(); ++i) xd[i] = {x[i].re, x[i].im};
    for (double ratio : {0.5, 0.8, 2.0, 1.25, 1.5}) {
        coder::array<creal32_T, 2> ys;
        coder::array<creal_T, 2> yd;
        resampleWithCachedFilters(&inst, x, ratio, ys);
        resampleWithCachedFilters(&inst, xd, ratio, yd);
        ASSERT_EQ(ys.size(0), static_cast<int>(std::ceil(30 * ratio)));
        ASSERT_EQ(yd.size(0), ys.size(0));
        for (int i = 0; i < ys.numel(); ++i) {
            EXPECT_NEAR(yd[i].re, ys[i].re, 1e-5) << ratio;
            EXPECT_NEAR(yd[i].im, ys[i].im, 1e-5) << ratio;
        }
    }
}

}  // namespace

namespace {

TEST(ResampleCachedFilters, RatiosNeedingHugeFiltersAreBounded)
{
    // 1 + 1.5e-6 reduces (within 1e-6 relative) to 666667/666666, whose filter
    // would have millions of taps; the closest fraction within the bound is used.
    ZuvevuriruZedudored inst;
    const auto x = randomColumn(100, 3u);
    coder::array<creal32_T, 2> y;
    resampleWithCachedFilters(&inst, x, 1.0 + 1.5e-6, y);
    const ResampleDesignMemo& memo = inst.getStackData()->pd->resampleDesignMemo;
    ASSERT_TRUE(memo.valid);
    EXPECT_LE(std::max(memo.p, memo.q), 65536.0);
    EXPECT_LE(std::fabs(memo.p / memo.q - (1.0 + 1.5e-6)), 7.7e-6);
    EXPECT_EQ(y.size(0), static_cast<int>(std::ceil(100 * memo.p / memo.q)));
}

}  // namespace
