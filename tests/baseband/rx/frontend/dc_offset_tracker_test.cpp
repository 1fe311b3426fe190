#include "baseband/rx/frontend/dc_offset_tracker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

coder::array<creal32_T, 2> noise(int rows, float sigma, creal32_T dc, unsigned seed)
{
    std::mt19937 rng(seed);
    std::normal_distribution<float> g(0.0F, sigma);
    coder::array<creal32_T, 2> x;
    x.set_size(rows, 1);
    for (creal32_T& v : x) v = {g(rng) + dc.re, g(rng) + dc.im};
    return x;
}

coder::array<creal32_T, 2> rows(const coder::array<creal32_T, 2>& x, int first, int count)
{
    coder::array<creal32_T, 2> out;
    out.set_size(count, 1);
    for (int i = 0; i < count; ++i) out[i] = x[first + i];
    return out;
}

TEST(DcOffsetTracker, CleanNoisePassesUntouchedAndAnOffsetIsTakenOffFromTheFirstSample)
{
    DcOffsetTracker clean;
    coder::array<creal32_T, 2> out;
    const coder::array<creal32_T, 2> x = noise(20000, 8.0F, {0.0F, 0.0F}, 1);
    EXPECT_EQ(&clean.process(x, out), &x);
    EXPECT_FALSE(clean.removing(0));

    // 20 dB over the noise.
    DcOffsetTracker offset;
    const coder::array<creal32_T, 2> y = noise(20000, 8.0F, {100.0F, 50.0F}, 2);
    const coder::array<creal32_T, 2>& z = offset.process(y, out);
    ASSERT_EQ(&z, &out);
    EXPECT_TRUE(offset.removing(0));
    EXPECT_NEAR(offset.estimate(0).re, 100.0F, 1.0F);
    EXPECT_NEAR(offset.estimate(0).im, 50.0F, 1.0F);
    double re = 0, im = 0;
    for (int i = 0; i < 256; ++i) {
        re += z[i].re;
        im += z[i].im;
    }
    EXPECT_LT(std::hypot(re, im) / 256, 3.0);
}

// Once settled the tracker measures one chunk in 16, its estimate following
// over about 64 Ki samples: 320 000 samples after a step it has followed it.
TEST(DcOffsetTracker, FollowsAStepAndGivesTheSameSamplesWhateverTheBlocks)
{
    constexpr int kRows = 330000;
    coder::array<creal32_T, 2> x = noise(kRows, 8.0F, {100.0F, 50.0F}, 3);
    for (int i = 10000; i < kRows; ++i) x[i].re -= 200.0F;  // the offset moves to -100+50j
    DcOffsetTracker whole;
    coder::array<creal32_T, 2> kept;
    const coder::array<creal32_T, 2>& once = whole.process(x, kept);
    EXPECT_NEAR(whole.estimate(0).re, -100.0F, 2.0F);
    EXPECT_NEAR(whole.estimate(0).im, 50.0F, 2.0F);

    // The same stream in odd blocks, after its first block.
    DcOffsetTracker pieces;
    coder::array<creal32_T, 2> out;
    coder::array<creal32_T, 2> first = rows(x, 0, 5000);
    pieces.process(first, out);
    int at = 5000;
    for (const int n : {1, 63, 64, 65, 1000, 7, 13, 100000, kRows - 106213}) {
        const coder::array<creal32_T, 2> block = rows(x, at, n);
        const coder::array<creal32_T, 2>& y = pieces.process(block, out);
        for (int i = 0; i < n; ++i) {
            ASSERT_EQ(y[i].re, once[at + i].re) << at + i;
            ASSERT_EQ(y[i].im, once[at + i].im) << at + i;
        }
        at += n;
    }
    EXPECT_EQ(at, kRows);
}

// Chunks measured from the block's 16-bit parts give what the samples give:
// a stream of whole-numbered samples, clean at first, then with an offset
// that switches removal on and later moves, in odd blocks cut anywhere in a
// chunk; every block passed on or corrected, and every estimate, as from the
// samples alone.
TEST(DcOffsetTracker, SixteenBitPartsMeasureAsTheirSamples)
{
    constexpr int kRows = 400000;
    coder::array<creal32_T, 2> x = noise(kRows, 8.0F, {0.0F, 0.0F}, 4);
    for (int i = 0; i < kRows; ++i) {
        const float dc = i < 30000 ? 0.0F : (i < 60000 ? 90.0F : -60.0F);
        x[i] = {std::round(x[i].re + dc), std::round(x[i].im - dc / 2)};
    }
    std::vector<std::int16_t> parts(2 * kRows);
    for (int i = 0; i < kRows; ++i) {
        parts[2 * i] = static_cast<std::int16_t>(x[i].re);
        parts[2 * i + 1] = static_cast<std::int16_t>(x[i].im);
    }
    DcOffsetTracker fromSamples;
    DcOffsetTracker fromParts;
    coder::array<creal32_T, 2> out1;
    coder::array<creal32_T, 2> out2;
    int at = 0;
    for (const int n : {29950, 1, 63, 64, 65, 1000, 7, 13, 40000, 20000, 20000, kRows - 111163}) {
        const coder::array<creal32_T, 2> block = rows(x, at, n);
        const coder::array<creal32_T, 2>& a = fromSamples.process(block, out1);
        const coder::array<creal32_T, 2>& b = fromParts.process(block, out2, parts.data() + 2 * at);
        ASSERT_EQ(&a == &block, &b == &block) << "block at " << at;
        for (int i = 0; i < n; ++i) {
            ASSERT_EQ(a[i].re, b[i].re) << at + i;
            ASSERT_EQ(a[i].im, b[i].im) << at + i;
        }
        ASSERT_EQ(fromSamples.removing(0), fromParts.removing(0)) << "block at " << at;
        ASSERT_EQ(fromSamples.estimate(0).re, fromParts.estimate(0).re) << "block at " << at;
        ASSERT_EQ(fromSamples.estimate(0).im, fromParts.estimate(0).im) << "block at " << at;
        at += n;
    }
    EXPECT_EQ(at, kRows);
    EXPECT_TRUE(fromParts.removing(0));
    EXPECT_NEAR(fromParts.estimate(0).re, -60.0F, 2.0F);
    EXPECT_NEAR(fromParts.estimate(0).im, 30.0F, 2.0F);
}

// A burst far above the noise whose 64-sample means are not zero (a slow tone
// 0.1 subcarrier off DC, as a PPDU's near-DC content leaks into the chunk
// means) is held: it neither switches removal on nor moves the estimate, from
// whatever sample of a chunk it starts; a real offset keeps its estimate over
// the burst.
TEST(DcOffsetTracker, ABurstAboveTheNoiseNeitherSwitchesRemovalOnNorMovesTheEstimate)
{
    for (const creal32_T dc : {creal32_T{0.0F, 0.0F}, creal32_T{60.0F, -30.0F}}) {
        for (const int start : {640, 701, 765, 766, 767}) {
            coder::array<creal32_T, 2> x = noise(start + 6000, 8.0F, dc, 5);
            for (int i = start; i < start + 6000; ++i) {
                const double phase = 2 * M_PI * 0.1 / 64 * (i - start);
                x[i].re += static_cast<float>(5000 * std::cos(phase));
                x[i].im += static_cast<float>(5000 * std::sin(phase));
            }
            DcOffsetTracker before, over;
            coder::array<creal32_T, 2> out;
            before.process(rows(x, 0, start - start % 64), out);
            over.process(x, out);
            SCOPED_TRACE("start " + std::to_string(start) + ", offset " + std::to_string(dc.re));
            EXPECT_EQ(over.removing(0), dc.re != 0.0F);
            EXPECT_NEAR(over.estimate(0).re, before.estimate(0).re, 0.5F);
            EXPECT_NEAR(over.estimate(0).im, before.estimate(0).im, 0.5F);
            EXPECT_NEAR(over.estimate(0).re, dc.re, 2.0F);
        }
    }
}

}  // namespace
