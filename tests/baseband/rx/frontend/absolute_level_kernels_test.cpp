#include "baseband/rx/frontend/absolute_level_kernels.h"
#include "tests/baseband/support/float_bits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstdint>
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

// The kernels on 16-bit parts give the float kernel's sums of the same parts
// as floats, to the bit: no, one and many runs, sums that start nonzero, and
// the extremes of the range (the most negative part's magnitude included).
TEST(AbsoluteLevelKernels, SixteenBitPartsSumAsTheirFloats)
{
    std::mt19937 rng(8);
    std::uniform_int_distribution<int> part(std::numeric_limits<std::int16_t>::min(),
                                            std::numeric_limits<std::int16_t>::max());
    for (const auto& kernel : ZD::absoluteLevelInt16Kernels().available()) {
        for (const std::uint64_t runs : {0, 1, 3, 41, 200}) {
            for (const float start : {0.0F, 2.5F, 1e9F}) {
                std::vector<std::int16_t> x(ZD::kAbsoluteLevelLanes * runs);
                for (auto& v : x) v = static_cast<std::int16_t>(part(rng));
                for (std::size_t i = 0; i < x.size(); i += 5) x[i] = std::numeric_limits<std::int16_t>::min();
                for (std::size_t i = 2; i < x.size(); i += 9) x[i] = std::numeric_limits<std::int16_t>::max();
                const std::vector<float> asFloat(x.begin(), x.end());
                float expected[ZD::kAbsoluteLevelLanes], got[ZD::kAbsoluteLevelLanes];
                for (int q = 0; q < ZD::kAbsoluteLevelLanes; ++q) expected[q] = got[q] = start;
                ZD::absoluteLevelGeneric(asFloat.data(), runs, expected);
                kernel.function(x.data(), runs, got);
                for (int q = 0; q < ZD::kAbsoluteLevelLanes; ++q) {
                    EXPECT_EQ(bitsOf(got[q]), bitsOf(expected[q]))
                        << kernel.name << " runs " << runs << " lane " << q << ": " << got[q] << " vs " << expected[q];
                }
            }
        }
    }
}

// Every kernel's exact sum of 16-bit magnitudes is the plain integer sum:
// lengths around each register width, windows the trigger takes, the longest
// length allowed, starts off any alignment, and the most negative part (whose
// magnitude no 16-bit lane holds). Anchor: the longest run of the most
// negative part sums to 2^30.
TEST(AbsoluteLevelKernels, ExactSumsOfSixteenBitMagnitudes)
{
    constexpr std::int16_t kMost = std::numeric_limits<std::int16_t>::min();
    std::mt19937 rng(9);
    std::uniform_int_distribution<int> part(kMost, std::numeric_limits<std::int16_t>::max());
    std::vector<std::int16_t> x(ZD::kAbsoluteSumParts + 3);
    for (auto& v : x) v = static_cast<std::int16_t>(part(rng));
    for (std::size_t i = 0; i < x.size(); i += 11) x[i] = kMost;
    const auto reference = [&](std::size_t at, std::uint64_t n) {
        std::uint64_t sum = 0;
        for (std::uint64_t i = 0; i < n; ++i) sum += static_cast<std::uint64_t>(std::abs(int{x[at + i]}));
        return sum;
    };
    for (const auto& kernel : ZD::absoluteSumInt16Kernels().available()) {
        for (const std::uint64_t n : {0, 1, 15, 16, 17, 31, 32, 33, 63, 642, 10242}) {
            for (const std::size_t at : {0, 1, 3}) {
                EXPECT_EQ(kernel.function(x.data() + at, n), reference(at, n)) << kernel.name << " n " << n << " at " << at;
            }
        }
        EXPECT_EQ(kernel.function(x.data() + 3, ZD::kAbsoluteSumParts), reference(3, ZD::kAbsoluteSumParts))
            << kernel.name;
        const std::vector<std::int16_t> most(ZD::kAbsoluteSumParts, kMost);
        EXPECT_EQ(kernel.function(most.data(), most.size()), std::uint64_t{1} << 30) << kernel.name;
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
