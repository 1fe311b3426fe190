#include "baseband/rx/equalise/weighted_sample_kernels.h"
#include "tests/baseband/support/float_bits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace {

using zdtest::bitsOf;
using zdtest::fromBits;

// Every kernel the processor runs gives the generic kernel's values to the
// bit, apart and in place: counts around the vector width, weights and
// samples of any size, zeros of both signs, subnormals, products that
// overflow, infinities and not-a-number values in weights and samples alike.
TEST(WeightedSampleKernels, EveryKernelWeighsAsTheGenericOne)
{
    constexpr float kInf = std::numeric_limits<float>::infinity();
    const float specials[] = {0.0F,  -0.0F, 1e-41F, -3e-39F, kInf, -kInf, fromBits(0x7fc00001u), fromBits(0xffc00000u),
                              fromBits(0x7fd00abcu), 3e38F, -1.0F};
    std::mt19937 rng(23);
    std::normal_distribution<float> g(0.0F, 1000.0F);
    for (const auto& kernel : ZD::weightedSampleKernels().available()) {
        for (int n : {0, 1, 7, 8, 9, 16, 23, 56, 200}) {
            std::vector<creal32_T> w(static_cast<std::size_t>(n)), x(w.size());
            for (int i = 0; i < n; ++i) {
                w[static_cast<std::size_t>(i)] = {g(rng) * 1e-3F, g(rng) * 1e-3F};
                x[static_cast<std::size_t>(i)] = {g(rng), g(rng)};
            }
            for (int i = 2, s = 0; i < n; i += 3, ++s) {
                creal32_T& v = (s % 2 == 0 ? x : w)[static_cast<std::size_t>(i)];
                v = {specials[s % 11], specials[(s * 5 + 3) % 11]};
                if (s % 4 == 1) x[static_cast<std::size_t>(i)] = {specials[(s + 7) % 11], specials[(s + 1) % 11]};
            }
            std::vector<creal32_T> expected(w.size()), apart(w.size()), inPlace = x;
            ZD::weightedSamplesGeneric(w.data(), x.data(), n, expected.data());
            kernel.function(w.data(), x.data(), n, apart.data());
            kernel.function(w.data(), inPlace.data(), n, inPlace.data());
            for (std::size_t i = 0; i < w.size(); ++i) {
                for (const auto* got : {&apart, &inPlace}) {
                    ASSERT_EQ(bitsOf((*got)[i].re), bitsOf(expected[i].re)) << kernel.name << " n " << n << " at " << i;
                    ASSERT_EQ(bitsOf((*got)[i].im), bitsOf(expected[i].im)) << kernel.name << " n " << n << " at " << i;
                }
            }
        }
    }
}

// The generic kernel: the complex product, no -0 part, a pair with a
// not-a-number part cleared (an infinite weight times a zero sample too).
TEST(WeightedSampleKernels, GenericKernelIsTheProductWithoutNegativeZeroOrNotANumber)
{
    constexpr float kInf = std::numeric_limits<float>::infinity();
    const creal32_T w[] = {{0.0F, 1.0F}, {0.6F, -0.8F}, {-1.0F, 0.0F}, {kInf, 0.0F}, {1.0F, 0.0F}};
    const creal32_T x[] = {{2.0F, 3.0F}, {1.0F, 1.0F}, {0.0F, 0.0F}, {0.0F, 1.0F}, {std::nanf(""), 2.0F}};
    creal32_T y[5];
    ZD::weightedSamplesGeneric(w, x, 5, y);
    EXPECT_EQ(y[0].re, -3.0F);
    EXPECT_EQ(y[0].im, 2.0F);
    EXPECT_FLOAT_EQ(y[1].re, 1.4F);
    EXPECT_FLOAT_EQ(y[1].im, -0.2F);
    // -1 * 0 is -0; the sum with zero makes it +0.
    EXPECT_EQ(bitsOf(y[2].re), 0u);
    EXPECT_EQ(bitsOf(y[2].im), 0u);
    for (int i : {3, 4}) {
        EXPECT_EQ(bitsOf(y[i].re), 0u) << i;
        EXPECT_EQ(bitsOf(y[i].im), 0u) << i;
    }
}

}  // namespace
