#include "baseband/dsp/part_scaling_kernels.h"
#include "tests/baseband/support/float_bits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

using zdtest::bitsOf;
using zdtest::fromBits;

// Every kernel the processor runs gives the generic kernel's products to the
// bit, written only over the n values: counts around the vector width,
// factors that round, vanish, overflow or are not finite, and values that are
// zeros of both signs, subnormal, huge or not finite (a not-a-number product
// only as not-a-number).
TEST(PartScalingKernels, EveryKernelScalesAsTheGenericOne)
{
    constexpr float kInf = std::numeric_limits<float>::infinity();
    const float specials[] = {0.0F, -0.0F, 1e-41F, -3e38F, kInf, -kInf, fromBits(0x7fc00001u), 1.0F};
    const float factors[] = {0.13867505F, -1.0F, 0.0F, 1e30F, 1e-39F, kInf, std::numeric_limits<float>::quiet_NaN()};
    std::mt19937 rng(23);
    std::normal_distribution<float> g(0.0F, 1000.0F);
    for (const auto& kernel : ZD::partScalingKernels().available()) {
        for (const float factor : factors) {
            for (const int n : {0, 1, 7, 8, 9, 16, 56, 57}) {
                std::vector<float> x(static_cast<std::size_t>(n));
                for (auto& v : x) v = g(rng);
                for (int i = 1, s = 0; i < n; i += 3, ++s) x[static_cast<std::size_t>(i)] = specials[s % 8];
                constexpr float kUntouched = 0.5F;
                std::vector<float> want(x.size()), got(x.size() + 1, kUntouched);
                ZD::scalePartsGeneric(x.data(), n, factor, want.data());
                kernel.function(x.data(), n, factor, got.data());
                for (std::size_t i = 0; i < x.size(); ++i) {
                    const bool same = bitsOf(got[i]) == bitsOf(want[i]) || (std::isnan(got[i]) && std::isnan(want[i]));
                    ASSERT_TRUE(same) << kernel.name << " factor " << factor << " n " << n << " at " << i;
                }
                EXPECT_EQ(got[x.size()], kUntouched) << kernel.name << " n " << n;
            }
        }
    }
}

}  // namespace
