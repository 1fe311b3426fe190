#include "baseband/rx/frontend/dc_chunk_sum_kernels.h"
#include "tests/baseband/support/float_bits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

using zdtest::bitsOf;

// Every kernel the processor runs gives the generic kernel's sums to the bit:
// no, one and many groups, sums that start nonzero, parts of very different
// sizes (where the order of the additions shows), and parts that are not
// finite, tiny or negative zeros (a not-a-number sum only as not-a-number).
TEST(DcChunkSumKernels, EveryKernelSumsAsTheGenericOne)
{
    constexpr float kInf = std::numeric_limits<float>::infinity();
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        int groups;
        float special;  // written over a few parts, or 0
        float start;    // every sum's first value
    };
    const Case cases[] = {{0, 0.0F, 1.5F},   {1, 0.0F, 0.0F},     {3, -0.0F, -2.0F}, {16, 1e-41F, 0.0F},
                          {16, 3e38F, 0.25F}, {9, kInf, 0.0F},     {9, kNaN, 0.0F},   {64, 0.0F, 1e7F}};
    std::mt19937 rng(3);
    std::lognormal_distribution<float> size(0.0F, 4.0F);
    std::bernoulli_distribution negative(0.5);
    for (const auto& kernel : ZD::dcChunkSumKernels().available()) {
        for (const Case& c : cases) {
            std::vector<creal32_T> x(static_cast<std::size_t>(ZD::kDcGroupSamples * c.groups));
            for (auto& v : x) {
                v = {negative(rng) ? -size(rng) : size(rng), negative(rng) ? -size(rng) : size(rng)};
            }
            for (std::size_t i = 0; c.special != 0.0F && i < x.size(); i += 5) (i % 2 == 0 ? x[i].re : x[i].im) = c.special;
            for (const bool fresh : {false, true}) {
                float expected[ZD::kDcChunkSums], got[ZD::kDcChunkSums];
                for (int k = 0; k < ZD::kDcChunkSums; ++k) expected[k] = got[k] = c.start;
                ZD::dcChunkSumGeneric(x.data(), c.groups, fresh, expected);
                kernel.function(x.data(), c.groups, fresh, got);
                for (int k = 0; k < ZD::kDcChunkSums; ++k) {
                    const bool same =
                        bitsOf(got[k]) == bitsOf(expected[k]) || (std::isnan(got[k]) && std::isnan(expected[k]));
                    EXPECT_TRUE(same) << kernel.name << " groups " << c.groups << (fresh ? " fresh" : "") << " sum "
                                      << k << ": " << got[k] << " vs " << expected[k];
                }
            }
        }
    }
}

// The chunk totals of every kernel are the generic kernel's to the bit, and
// the generic totals are the chunk's sums from 0 reduced: no, one and many
// chunks, negative zeros (which a sum from 0 makes +0), parts not finite.
TEST(DcChunkSumKernels, EveryKernelTotalsWholeChunksAsTheSumsReduced)
{
    constexpr float kInf = std::numeric_limits<float>::infinity();
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    const std::pair<int, float> cases[] = {{0, 0.0F}, {1, -0.0F}, {5, 0.0F}, {3, kInf}, {3, kNaN}, {40, 3e38F}};
    std::mt19937 rng(9);
    std::lognormal_distribution<float> size(0.0F, 4.0F);
    std::bernoulli_distribution negative(0.5);
    const auto same = [](float a, float b) { return bitsOf(a) == bitsOf(b) || (std::isnan(a) && std::isnan(b)); };
    for (const auto& [chunks, special] : cases) {
        std::vector<creal32_T> x(static_cast<std::size_t>(ZD::kDcChunkSamples * chunks));
        for (auto& v : x) v = {negative(rng) ? -size(rng) : size(rng), negative(rng) ? -size(rng) : size(rng)};
        for (std::size_t i = 0; i < x.size(); i += 3) (i % 2 == 0 ? x[i].re : x[i].im) = special == 0.0F ? x[i].re : special;
        if (special == -0.0F && std::signbit(special)) {
            for (auto& v : x) v = {-0.0F, -0.0F};
        }
        std::vector<float> expected(static_cast<std::size_t>(ZD::kDcChunkTotals * chunks));
        for (int n = 0; n < chunks; ++n) {
            float sum[ZD::kDcChunkSums];
            ZD::dcChunkSumGeneric(x.data() + ZD::kDcChunkSamples * n, 4, true, sum);
            ZD::dcChunkReduce(sum, expected.data() + ZD::kDcChunkTotals * n);
        }
        for (const auto& kernel : ZD::dcChunkTotalsKernels().available()) {
            std::vector<float> got(expected.size());
            kernel.function(x.data(), chunks, got.data());
            for (std::size_t k = 0; k < got.size(); ++k) {
                EXPECT_TRUE(same(got[k], expected[k]))
                    << kernel.name << " chunks " << chunks << " total " << k << ": " << got[k] << " vs " << expected[k];
            }
        }
    }
}

// The generic sums: parts by place in the group, and the squares of the
// same parts beside them (every sample counts in the power, not only some).
TEST(DcChunkSumKernels, GenericSumsThePartsAndTheirSquaresByPlace)
{
    std::vector<creal32_T> x(2 * ZD::kDcGroupSamples);
    for (std::size_t i = 0; i < x.size(); ++i) x[i] = {static_cast<float>(i), -0.5F * static_cast<float>(i)};
    float sum[ZD::kDcChunkSums] = {};
    sum[ZD::kDcChunkLanes] = 10;
    ZD::dcChunkSumGeneric(x.data(), 2, false, sum);
    for (int place = 0; place < ZD::kDcGroupSamples; ++place) {
        const float a = static_cast<float>(place), b = static_cast<float>(place + ZD::kDcGroupSamples);
        EXPECT_EQ(sum[2 * place], a + b) << place;
        EXPECT_EQ(sum[2 * place + 1], -0.5F * (a + b)) << place;
        EXPECT_EQ(sum[ZD::kDcChunkLanes + 2 * place], (place == 0 ? 10 : 0) + a * a + b * b) << place;
        EXPECT_EQ(sum[ZD::kDcChunkLanes + 2 * place + 1], 0.25F * (a * a + b * b)) << place;
    }
    // A fresh chunk forgets what the sums held.
    ZD::dcChunkSumGeneric(x.data(), 1, true, sum);
    EXPECT_EQ(sum[0], 0.0F);
    EXPECT_EQ(sum[ZD::kDcChunkLanes], 0.0F);
    EXPECT_EQ(sum[ZD::kDcChunkLanes - 1], -0.5F * 15);
}

}  // namespace
