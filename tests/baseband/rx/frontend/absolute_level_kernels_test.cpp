#include "baseband/rx/frontend/absolute_level_kernels.h"
#include "tests/baseband/support/float_bits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

using zdtest::bitsOf;

// Every kernel the processor runs gives the generic kernel's lane sums to the
// bit: no, one and many runs, sums that start nonzero, parts of very
// different sizes, negative zeros and parts that are not finite (a
// not-a-number sum only as not-a-number).
TEST(AbsoluteLevelKernels, EveryKernelSumsAsTheGenericOne)
{
    constexpr float kInf = std::numeric_limits<float>::infinity();
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        std::uint64_t runs;
        float special;
        float start;
    };
    const Case cases[] = {{0, 0.0F, 1.5F}, {1, 0.0F, 0.0F}, {3, -0.0F, -2.0F}, {40, 1e-41F, 0.0F},
                          {17, 3e38F, 0.25F}, {9, -kInf, 0.0F}, {9, kNaN, 0.0F}, {64, 0.0F, 1e7F}};
    std::mt19937 rng(5);
    std::lognormal_distribution<float> size(0.0F, 4.0F);
    std::bernoulli_distribution negative(0.5);
    for (const auto& kernel : ZD::absoluteLevelKernels().available()) {
        for (const Case& c : cases) {
            std::vector<float> x(ZD::kAbsoluteLevelLanes * c.runs);
            for (float& v : x) v = negative(rng) ? -size(rng) : size(rng);
            for (std::size_t i = 0; c.special != 0.0F && i < x.size(); i += 7) x[i] = c.special;
            float expected[ZD::kAbsoluteLevelLanes], got[ZD::kAbsoluteLevelLanes];
            for (int q = 0; q < ZD::kAbsoluteLevelLanes; ++q) expected[q] = got[q] = c.start;
            ZD::absoluteLevelGeneric(x.data(), c.runs, expected);
            kernel.function(x.data(), c.runs, got);
            for (int q = 0; q < ZD::kAbsoluteLevelLanes; ++q) {
                const bool same = bitsOf(got[q]) == bitsOf(expected[q]) || (std::isnan(got[q]) && std::isnan(expected[q]));
                EXPECT_TRUE(same) << kernel.name << " runs " << c.runs << " lane " << q << ": " << got[q] << " vs "
                                  << expected[q];
            }
        }
    }
}

// The generic sums: the magnitude of each part in the lane of its place.
TEST(AbsoluteLevelKernels, GenericAddsEachPartsMagnitudeToItsLane)
{
    std::vector<float> x(2 * ZD::kAbsoluteLevelLanes);
    for (std::size_t i = 0; i < x.size(); ++i) x[i] = (i % 3 == 0 ? -1.0F : 1.0F) * static_cast<float>(i);
    float lanes[ZD::kAbsoluteLevelLanes] = {};
    lanes[3] = 0.5F;
    ZD::absoluteLevelGeneric(x.data(), 2, lanes);
    for (int q = 0; q < ZD::kAbsoluteLevelLanes; ++q) {
        EXPECT_EQ(lanes[q], (q == 3 ? 0.5F : 0.0F) + static_cast<float>(q) + static_cast<float>(q + 16)) << q;
    }
}

}  // namespace
