#include "baseband/rx/frontend/timing_correlation_kernels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace {

namespace wi = ZD::wlan::internal;

// Every kernel the processor runs gives the generic kernel's sums to the bit:
// stretches of no, one, a few and many samples, accumulators that start
// nonzero, and samples that are not finite, tiny, huge or negative zeros.
TEST(TimingLanesKernels, EveryKernelSumsAsTheGenericOne)
{
    constexpr float kInf = std::numeric_limits<float>::infinity();
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        int n;
        float special;  // written over a few samples, or 0
        float start;    // every accumulator's first value
    };
    const Case cases[] = {{0, 0.0F, 1.5F},   {1, 0.0F, 0.0F},    {7, -0.0F, -2.0F},     {64, 1e-41F, 0.0F},
                          {512, 3e38F, 0.0F}, {300, kInf, 0.25F}, {300, kNaN, 0.0F},     {513, -kInf, 0.0F}};
    std::mt19937 rng(5);
    std::normal_distribution<float> g(0.0F, 100.0F);
    for (const auto& kernel : wi::timingLanesKernels().available()) {
        for (const Case& c : cases) {
            std::vector<creal32_T> ref(static_cast<std::size_t>(c.n) + 1);
            for (creal32_T& v : ref) v = {g(rng), g(rng)};
            std::vector<float> xr(static_cast<std::size_t>(c.n) + wi::kTimingLanes), xi(xr.size());
            for (std::size_t i = 0; i < xr.size(); ++i) {
                xr[i] = g(rng);
                xi[i] = g(rng);
            }
            if (c.special != 0.0F || std::signbit(c.special)) {
                for (std::size_t i = 3; i < xr.size(); i += 37) xr[i] = c.special;
                xi[xi.size() / 2] = c.special;
            }
            float re[wi::kTimingLanes], im[wi::kTimingLanes], reG[wi::kTimingLanes], imG[wi::kTimingLanes];
            for (int l = 0; l < wi::kTimingLanes; ++l) re[l] = im[l] = reG[l] = imG[l] = c.start * (l + 1);
            wi::timingLanesGeneric(ref.data(), xr.data(), xi.data(), c.n, reG, imG);
            kernel.function(ref.data(), xr.data(), xi.data(), c.n, re, im);
            EXPECT_EQ(std::memcmp(re, reG, sizeof re), 0) << kernel.name << " n " << c.n << " special " << c.special;
            EXPECT_EQ(std::memcmp(im, imG, sizeof im), 0) << kernel.name << " n " << c.n << " special " << c.special;
        }
    }
}

// The generic sums are the direct sums of each lane, step by step.
TEST(TimingLanesKernels, GenericLanesAreTheDirectSums)
{
    const std::vector<creal32_T> ref = {{1.0F, 2.0F}, {-0.5F, 0.25F}, {3.0F, -1.0F}};
    std::vector<float> xr(ref.size() + wi::kTimingLanes), xi(xr.size());
    for (std::size_t i = 0; i < xr.size(); ++i) {
        xr[i] = 0.1F * static_cast<float>(i) - 1.0F;
        xi[i] = 2.0F - 0.3F * static_cast<float>(i);
    }
    float re[wi::kTimingLanes] = {}, im[wi::kTimingLanes] = {};
    wi::timingLanesGeneric(ref.data(), xr.data(), xi.data(), static_cast<int>(ref.size()), re, im);
    for (int l = 0; l < wi::kTimingLanes; ++l) {
        float r = 0.0F, m = 0.0F;
        for (std::size_t g = 0; g < ref.size(); ++g) {
            r += ref[g].re * xr[g + l] + ref[g].im * xi[g + l];
            m += ref[g].re * xi[g + l] - ref[g].im * xr[g + l];
        }
        EXPECT_EQ(re[l], r) << l;
        EXPECT_EQ(im[l], m) << l;
    }
}

}  // namespace
