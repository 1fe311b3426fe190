#include "baseband/rx/frontend/rx_accelerators.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace {

using cf = std::complex<float>;

TEST(RxAcceleratorsTest, QuarterAndHalfBandShiftsCycleWithoutTrigonometry)
{
    const std::vector<cf> ones(5, cf(1, 0));
    struct Case {
        double ratio;
        std::vector<cf> expected;
    };
    const cf j(0, 1);
    const std::vector<Case> cases = {
        {0.25, {1.0F, j, -1.0F, -j, 1.0F}},
        {-0.25, {1.0F, -j, -1.0F, j, 1.0F}},
        {-0.5, {1.0F, -1.0F, 1.0F, -1.0F, 1.0F}},
        {0.5, {1.0F, -1.0F, 1.0F, -1.0F, 1.0F}},
    };
    for (const Case& c : cases) {
        std::vector<cf> out(5, cf(9, 9));
        RxAccelerators::frequencyShiftHalfQuarterBand(ones.data(), 5, 1, c.ratio, out.data());
        for (int n = 0; n < 5; ++n) {
            EXPECT_EQ(out[n], c.expected[n]) << "ratio " << c.ratio << " sample " << n;
        }
        std::vector<cf> base(5);
        frequencyShiftHalfQuarterBandBaseLine(ones.data(), 5, 1, c.ratio, base.data());
        EXPECT_EQ(base, out);
    }
    // Any other ratio leaves the output alone; a second column restarts the cycle.
    std::vector<cf> untouched(5, cf(9, 9));
    RxAccelerators::frequencyShiftHalfQuarterBand(ones.data(), 5, 1, 0.3, untouched.data());
    EXPECT_EQ(untouched, std::vector<cf>(5, cf(9, 9)));
    const std::vector<cf> two(6, cf(1, 0));
    std::vector<cf> shifted(6);
    RxAccelerators::frequencyShiftHalfQuarterBand(two.data(), 3, 2, 0.25, shifted.data());
    EXPECT_EQ(shifted[3], cf(1, 0));
    EXPECT_EQ(shifted[4], j);
}

TEST(RxAcceleratorsTest, ShiftCycleContinuesFromAStreamPosition)
{
    std::vector<creal32_T> in(11, creal32_T{1, 2});
    std::vector<creal32_T> whole(11), parts(11);
    RxAcceleratorsShimming::frequencyShiftHalfQuarterBand(in.data(), 11, 1, -0.25, whole.data(), 0);
    RxAcceleratorsShimming::frequencyShiftHalfQuarterBand(in.data(), 3, 1, -0.25, parts.data(), 0);
    RxAcceleratorsShimming::frequencyShiftHalfQuarterBand(in.data() + 3, 8, 1, -0.25, parts.data() + 3, 3);
    for (int n = 0; n < 11; ++n) {
        EXPECT_EQ(whole[n].re, parts[n].re);
        EXPECT_EQ(whole[n].im, parts[n].im);
    }
}

TEST(RxAcceleratorsTest, PowerLevelIsTheMeanAbsoluteComponent)
{
    const cf one(3, -4);
    EXPECT_NEAR(RxAccelerators::fastPowerComputation(&one, 1), 20.0 * std::log10(3.5), 1e-5);
    const std::vector<cf> zeros(8);
    EXPECT_EQ(RxAccelerators::fastPowerComputation(zeros.data(), 8), -std::numeric_limits<double>::infinity());
    EXPECT_TRUE(std::isnan(RxAccelerators::fastPowerComputation(zeros.data(), 0)));
    const creal32_T rec{3, -4};
    EXPECT_EQ(RxAcceleratorsShimming::fastPowerComputation(&rec, 1), RxAccelerators::fastPowerComputation(&one, 1));
}

// The level of whole 16-bit parts is the level of the same parts as floats,
// bit for bit, whether the exact sum of magnitudes gives it or the float lanes
// do: lengths of one sample, the trigger's windows at 20 and 320 MHz, beyond
// the exact sum's bound, and amplitudes whose totals lie on either side of
// 2^24 (the largest total every float lane holds exactly), up to it exactly.
// Anchors: magnitudes of 1000 are 60 dB, zeros are -inf.
TEST(RxAcceleratorsTest, LevelOfWholeSixteenBitPartsIsTheLevelOfTheirFloats)
{
    std::mt19937 rng(4);
    const auto expectSame = [](const std::vector<std::int16_t>& parts) {
        const std::vector<float> asFloat(parts.begin(), parts.end());
        const double lanes =
            RxAccelerators::fastPowerComputation(reinterpret_cast<const cf*>(asFloat.data()), parts.size() / 2);
        const double whole = AbsoluteLevelSum::levelOfWhole(parts.data(), nullptr, 0, parts.size());
        EXPECT_EQ(std::memcmp(&lanes, &whole, sizeof whole), 0)
            << parts.size() << " parts: " << whole << " against " << lanes;
    };
    for (const std::size_t n : {std::size_t{2}, std::size_t{642}, std::size_t{10242}, std::size_t{65538}}) {
        for (const int amplitude : {1, 90, 3000, 26000, 32767}) {
            std::uniform_int_distribution<int> part(-amplitude, amplitude);
            std::vector<std::int16_t> parts(n);
            for (auto& v : parts) v = static_cast<std::int16_t>(part(rng));
            expectSame(parts);
        }
    }
    // Totals of 2^24 - 1 .. 2^24 + 2 over a 20 MHz window of 642 parts.
    for (int d = -1; d <= 2; ++d) {
        std::vector<std::int16_t> parts(642);
        for (std::size_t i = 0; i < parts.size(); ++i) parts[i] = static_cast<std::int16_t>(i % 2 == 0 ? 26132 : -26132);
        parts[0] = static_cast<std::int16_t>(26132 + 472 + d);
        expectSame(parts);
    }
    std::vector<std::int16_t> thousand(642);
    for (std::size_t i = 0; i < thousand.size(); ++i) thousand[i] = static_cast<std::int16_t>(i % 3 == 0 ? -1000 : 1000);
    EXPECT_EQ(AbsoluteLevelSum::levelOfWhole(thousand.data(), nullptr, 0, thousand.size()), 60.0);
    const std::vector<std::int16_t> zeros(642);
    EXPECT_EQ(AbsoluteLevelSum::levelOfWhole(zeros.data(), nullptr, 0, zeros.size()), -std::numeric_limits<double>::infinity());
}

// A block stored into the history gives the sums of its runs of parts, and
// from them any stretch of the block its level: the level of the same parts
// summed alone and of their floats, bit for bit, for stretches starting at
// every offset in a run, shorter than a run, across one boundary or many, at
// the block's end, and loud enough that the float lanes must sum them.
TEST(RxAcceleratorsTest, StoredBlocksRunSumsGiveEveryStretchItsLevel)
{
    std::mt19937 rng(12);
    for (const int amplitude : {300, 32767}) {
        std::uniform_int_distribution<int> part(-amplitude, amplitude);
        std::vector<std::int16_t> block(2 * 1000);
        for (auto& v : block) v = static_cast<std::int16_t>(part(rng));
        block[37] = std::numeric_limits<std::int16_t>::min();
        std::vector<float> stored(block.size());
        std::vector<std::uint32_t> runSums(block.size() / AbsoluteLevelSum::kRunParts);
        RxAccelerators::storeInt16SignalAsFloat(block.data(), stored.data(), block.size(), runSums.data());
        ASSERT_TRUE(std::equal(block.begin(), block.end(), stored.begin()));
        for (std::uint64_t first = 0; first < 2 * AbsoluteLevelSum::kRunParts; first += 2) {
            for (const std::uint64_t n : {2, 30, 32, 34, 64, 642, 1300}) {
                const double byRuns = AbsoluteLevelSum::levelOfWhole(block.data(), runSums.data(), first, n);
                const double alone = AbsoluteLevelSum::levelOfWhole(block.data(), nullptr, first, n);
                const double floats = RxAccelerators::fastPowerComputation(
                    reinterpret_cast<const cf*>(stored.data() + first), n / 2);
                EXPECT_EQ(std::memcmp(&byRuns, &alone, sizeof alone), 0) << first << " + " << n;
                EXPECT_EQ(std::memcmp(&byRuns, &floats, sizeof floats), 0) << first << " + " << n;
            }
        }
        const std::uint64_t last = block.size() - 642;
        const double atEnd = AbsoluteLevelSum::levelOfWhole(block.data(), runSums.data(), last, 642);
        EXPECT_EQ(atEnd, RxAccelerators::fastPowerComputation(reinterpret_cast<const cf*>(stored.data() + last), 321));
    }
}

TEST(RxAcceleratorsTest, ConjugateProductsMatchTheirDefinitionIncludingTheRemainder)
{
    std::vector<cf> a, b;
    for (int k = 0; k < 7; ++k) {
        a.emplace_back(k + 1.0F, -0.5F * k);
        b.emplace_back(0.25F * k, 2.0F - k);
    }
    std::vector<cf> out(8, cf(7, 7));
    RxAccelerators::conjDotProduct(out.data(), 7, a.data(), b.data());
    std::vector<float> self(8, 7.0F);
    RxAccelerators::conjDotProductSelf(self.data(), 7, a.data());
    for (int k = 0; k < 7; ++k) {
        EXPECT_EQ(out[k], b[k] * std::conj(a[k]));
        EXPECT_EQ(self[k], std::norm(a[k]));
    }
    EXPECT_EQ(out[7], cf(7, 7));
    EXPECT_EQ(self[7], 7.0F);
    RxAccelerators::conjDotProduct(out.data(), 0, a.data(), b.data());
    EXPECT_EQ(out[0], b[0] * std::conj(a[0]));
}

// Small copies and copies past the caches (written around them), to 16-byte
// aligned and unaligned places, with odd counts: every sample lands, nothing
// beyond the count is touched.
TEST(RxAcceleratorsTest, StoreSamplesCopiesExactlyTheCount)
{
    for (const std::uint64_t n : {std::uint64_t{0}, std::uint64_t{1}, std::uint64_t{7}, std::uint64_t{600001}}) {
        for (const std::uint64_t offset : {std::uint64_t{0}, std::uint64_t{1}}) {
            std::vector<creal32_T> src(n);
            for (std::uint64_t i = 0; i < n; ++i) src[i] = {static_cast<float>(i), -static_cast<float>(i) - 0.5F};
            std::vector<creal32_T> dst(n + 4, creal32_T{9.0F, 9.0F});
            RxAcceleratorsShimming::storeSamples(dst.data() + offset, src.data(), n);
            for (std::uint64_t i = 0; i < n + 4; ++i) {
                const bool copied = i >= offset && i < offset + n;
                const creal32_T want = copied ? src[i - offset] : creal32_T{9.0F, 9.0F};
                ASSERT_EQ(dst[i].re, want.re) << "n " << n << " offset " << offset << " at " << i;
                ASSERT_EQ(dst[i].im, want.im) << "n " << n << " offset " << offset << " at " << i;
            }
        }
    }
}

TEST(RxAcceleratorsTest, CopySubarrayPlacesTheSourceRangeAtTheDestinationCorner)
{
    // Source 4 x 2: value 10 c + r.
    std::vector<float> src;
    for (int c = 0; c < 2; ++c) {
        for (int r = 0; r < 4; ++r) src.push_back(10.0F * c + r);
    }
    // Rows 2 .. end (infinite end) into a 5 x 3 destination at (2, 2).
    std::vector<float> dst(15, -1.0F);
    EXPECT_EQ(RxAcceleratorsShimming::copySubarray(dst.data(), 5, 3, 2, 0, 2, 0, src.data(), 4, 2, 2,
                                                   std::numeric_limits<double>::infinity(), 1, 2),
              0);
    const std::vector<float> expected = {-1, -1, -1, -1, -1, -1, 1, 2, 3, -1, -1, 11, 12, 13, -1};
    EXPECT_EQ(dst, expected);
    // Same row counts: one contiguous copy of the whole block.
    std::vector<float> same(8, 0.0F);
    RxAcceleratorsShimming::copySubarray(same.data(), 4, 2, 1, 4, 1, 2, src.data(), 4, 2, 1, 4, 1, 2);
    EXPECT_EQ(same, src);
}

TEST(RxAcceleratorsTest, ConversionsKeepValues)
{
    const std::int16_t in[3] = {-32768, 0, 32767};
    float out[3];
    RxAccelerators::convertInt16SignalToFloat(in, out, 3);
    EXPECT_EQ(out[0], -32768.0F);
    EXPECT_EQ(out[2], 32767.0F);
    const creal32_T c[2] = {{1.5F, -2.25F}, {0.1F, 3.0F}};
    creal_T d[2];
    RxAcceleratorsShimming::fastConvertFloat2Double(c, d, 2);
    EXPECT_EQ(d[1].re, static_cast<double>(0.1F));
    EXPECT_EQ(d[0].im, -2.25);
    EXPECT_GT(RxAccelerators::getSystemTimeNS(), 1'600'000'000ULL * 1'000'000'000ULL);
}

}  // namespace
