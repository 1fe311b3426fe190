// Demapping against the standard's Gray constellations: a brute-force max-log
// over every point of the written-out tables, for every order from BPSK to
// 4096-QAM, soft and hard, through the named forms.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <stdexcept>
#include <utility>
#include <vector>

#include "baseband/engine/zuvevuriru_zedudored.h"
#include "baseband/rx/demod/constellation_demap.h"
#include "baseband/rx/demod/qam_demodulate.h"
#include "baseband/rx/demod/rx_demod_state.h"
#include "standard_constellations.h"
#include "tests/baseband/support/allocation_count.h"

namespace {

using ZD::coder::array;
using demodtest::Point;

// Squares the differences in single precision, so the order of the two arguments does not change
// the result. The soft and the hard reference below both compare these floats, which makes an
// exact tie between two points possible.
float distance2(creal32_T a, creal32_T b)
{
    const float dr = a.re - b.re, di = a.im - b.im;
    return dr * dr + di * di;
}

// Symbols near random points of the constellation, a few far outside it.
array<creal32_T, 1> noisySymbols(const std::vector<Point>& points, int count, float spread, unsigned seed)
{
    std::mt19937 rng(seed);
    // Both bounds of this distribution are inclusive, hence the minus one.
    std::uniform_int_distribution<int> pick(0, static_cast<int>(points.size()) - 1);
    std::normal_distribution<float> noise(0.0F, spread);
    array<creal32_T, 1> y;
    y.set_size(count);
    for (int k = 0; k < count; ++k) {
        const creal32_T c = points[static_cast<std::size_t>(pick(rng))].value;
        y[k] = {c.re + noise(rng), c.im + noise(rng)};
    }
    // Fixed cases replace the first two random symbols, so count must be at least 2. The first
    // lies far outside the grid; the second is the origin, an exact tie between points, with a
    // negative zero that still compares equal to zero.
    y[0] = {3.0F, -2.5F};
    y[1] = {-0.0F, 0.0F};
    return y;
}

struct Order {
    int bits;
};

class DemapAgainstStandard : public ::testing::TestWithParam<Order> {};

TEST_P(DemapAgainstStandard, SoftIsTheMaxLogOverEveryPointAndHardTheNearestPointsBits)
{
    const int bits = GetParam().bits;
    const auto points = demodtest::standardConstellation(bits);
    const float spread = static_cast<float>(demodtest::normalisation(bits));
    // The seed depends on the bit count, so each order draws its own symbols and draws the same
    // ones on every run.
    const auto y = noisySymbols(points, 400, spread, 7u + bits);
    const float noiseVar = 0.05F;
    ZuvevuriruZedudored engine;
    array<float, 1> soft, hard;
    ZD::wlanConstellationDemap(&engine, y, noiseVar, bits, "soft", soft);
    ZD::wlanConstellationDemap(&engine, y, noiseVar, bits, "hard", hard);
    ASSERT_EQ(soft.numel(), y.numel() * bits);
    ASSERT_EQ(hard.numel(), y.numel() * bits);
    for (int k = 0; k < y.numel(); ++k) {
        std::size_t nearest = 0;
        // Of equally near points (a symbol on a decision boundary, such as the
        // origin) the one with the larger coordinates wins; BPSK decides 0
        // there.
        for (std::size_t p = 0; p < points.size(); ++p) {
            // Distances are recomputed against the current best point, and the tie rule needs
            // exact float equality. For the origin in 16-QAM four inner points tie, and the one
            // with both coordinates positive wins whatever the table's order. For BPSK the first
            // listed of two equal points stays.
            const float d = distance2(y[k], points[p].value), best = distance2(y[k], points[nearest].value);
            const creal32_T a = points[p].value, b = points[nearest].value;
            if (d < best || (d == best && bits > 1 && (a.re > b.re || (a.re == b.re && a.im > b.im)))) nearest = p;
        }
        for (int b = 0; b < bits; ++b) {
            // Both minima start at infinity, so the first point with the bit at 0 and the first
            // with it at 1 always replace them.
            float d0 = std::numeric_limits<float>::infinity(), d1 = d0;
            for (const Point& p : points) {
                float& d = p.bits[static_cast<std::size_t>(b)] == '0' ? d0 : d1;
                d = std::min(d, distance2(y[k], p.value));
            }
            // Positive values favour bit 0. In BPSK with points at -1 and +1, a real part of 0.25
            // gives d1 = 0.5625 and d0 = 1.5625, hence -1 / 0.05 = -20; the imaginary part adds
            // the same to both distances and cancels.
            const float expected = (d1 - d0) / noiseVar;
            // The tolerance is relative above a magnitude of 1 and absolute below it: 0.2 for an
            // expected 200, but 0.001 for an expected 0.3.
            EXPECT_NEAR(soft[k * bits + b], expected, 1e-3F * std::max(1.0F, std::abs(expected)))
                << "symbol " << k << " bit " << b;
            EXPECT_EQ(hard[k * bits + b], points[nearest].bits[static_cast<std::size_t>(b)] == '1' ? 1.0F : 0.0F)
                << "symbol " << k << " bit " << b;
        }
    }
}

// The suffix comes from the bit count, which differs for each order, so the generated test names
// stay unique.
INSTANTIATE_TEST_SUITE_P(Orders, DemapAgainstStandard,
                         ::testing::Values(Order{1}, Order{2}, Order{4}, Order{6}, Order{8}, Order{10}, Order{12}),
                         [](const auto& info) { return "Bits" + std::to_string(info.param.bits); });

TEST(ConstellationDemap, ShapedFormsKeepEachSymbolsValuesTogether)
{
    ZuvevuriruZedudored engine;
    const auto points = demodtest::standardConstellation(4);
    array<creal32_T, 4> y4;
    y4.set_size(52, 3, 2, 3);
    // 7 and 16 share no factor, so sixteen symbols in a row visit every point once. Neighbouring
    // symbols therefore differ, and values written in the wrong order would show up.
    for (int i = 0; i < y4.numel(); ++i) y4[i] = points[static_cast<std::size_t>(i * 7 % 16)].value;
    array<creal32_T, 1> flat;
    flat.set_size(y4.numel());
    for (int i = 0; i < y4.numel(); ++i) flat[i] = y4[i];
    array<float, 4> out4;
    array<float, 1> out1;
    ZD::wlanConstellationDemap(&engine, y4, 0.1F, 4, "soft", out4);
    ZD::wlanConstellationDemap(&engine, flat, 0.1F, 4, "soft", out1);
    // The first dimension grows by the bits per symbol, 52 * 4 = 208, while the others keep their
    // sizes.
    EXPECT_EQ(out4.size(0), 208);
    EXPECT_EQ(out4.size(3), 3);
    // Compared for exact equality: the shape must not alter a single value, nor its place in the
    // linear order.
    for (int i = 0; i < out1.numel(); ++i) ASSERT_EQ(out4[i], out1[i]);

    array<creal32_T, 2> nonHT;
    nonHT.set_size(48, 5);
    // Takes the first 48 * 5 = 240 of the 936 flat symbols.
    for (int i = 0; i < nonHT.numel(); ++i) nonHT[i] = flat[i];
    array<float, 2> out2;
    ZD::wlanConstellationDemap(&engine, nonHT, 0.1F, 4, "hard", out2);
    EXPECT_EQ(out2.size(0), 192);
    EXPECT_EQ(out2.size(1), 5);
    // Reuses the output of the four-bit call, so the array must shrink from 192 rows to 48.
    ZD::wlanConstellationDemap(&engine, nonHT, 0.1F, 1, "hard", out2);
    EXPECT_EQ(out2.size(0), 48);

    // No rows times six bits is still no rows, but the 52 columns must survive in the output's
    // shape.
    array<creal32_T, 3> empty;
    empty.set_size(0, 52, 1);
    array<float, 3> out3;
    ZD::wlanConstellationDemap(&engine, empty, 0.1F, 6, "soft", out3);
    EXPECT_EQ(out3.size(0), 0);
    EXPECT_EQ(out3.size(1), 52);
}

TEST(ConstellationDemap, SymbolOrdersAreTheStandardsLabelsOfTheNaturalPoints)
{
    // Point k of the natural order (columns from the left, each from the top)
    // carries the label these tables give; they begin as the standard's do.
    const std::vector<double> qpsk{1, 0, 3, 2};
    // Traced for k = 5, column 1 and row 1: label 7 is 0111, whose upper bits 01 stand for -1 on
    // the real axis and lower bits 11 for +1 on the imaginary one.
    const std::vector<double> qam16{2, 3, 1, 0, 6, 7, 5, 4, 14, 15, 13, 12, 10, 11, 9, 8};
    const struct {
        int bits;
        std::vector<double> start;
    } cases[] = {{2, qpsk},
                 {4, qam16},
                 {6, {4, 5, 7, 6, 2, 3, 1, 0, 12, 13}},
                 {8, {8, 9, 11, 10, 14, 15, 13, 12, 4, 5}},
                 {10, {16, 17, 19, 18, 22, 23, 21, 20, 28, 29}},
                 {12, {32, 33, 35, 34, 38, 39, 37, 36, 44, 45}}};
    for (const auto& c : cases) {
        const auto order = ZD::wlan::internal::symbolOrderOf(c.bits);
        // Checked with an assertion that stops the test, because the loop below indexes the order
        // without a bounds check. For the larger orders just the first ten labels are compared.
        ASSERT_EQ(order.size(), std::size_t{1} << c.bits);
        for (std::size_t k = 0; k < c.start.size(); ++k) EXPECT_EQ(order[k], c.start[k]) << c.bits << " " << k;
    }
}

TEST(ConstellationDemap, BpskFormsAndTheDecisionText)
{
    array<creal32_T, 1> y;
    y.set_size(3);
    // The large imaginary part must have no influence: the soft value is -4 * 0.25 / 0.5 = -2.
    y[0] = {0.25F, 3.0F};
    y[1] = {1.0F, 0.0F};
    y[2] = {-0.2F, 5.0F};
    array<float, 1> out;
    ZD::wlanConstellationDemap(y, 0.5F, "soft", out);
    EXPECT_FLOAT_EQ(out[0], -2.0F);
    // A variance of zero must give a finite value: -4e10 is -4 * 1 / 1e-10, so zero acts like a
    // variance of 1e-10. The mixed case shows that the decision text ignores case.
    ZD::wlanConstellationDemap(y, 0.0F, "SoFt", out);
    EXPECT_FLOAT_EQ(out[1], -4e10F);
    ZD::wlanConstellationDemap(y, 0.5F, "sof", out);  // three letters and the end: hard
    EXPECT_EQ(out[0], 1.0F);
    EXPECT_EQ(out[2], 0.0F);

    // QBPSK: +i decides 1, -i decides 0; the caller's symbols are left de-rotated.
    array<creal32_T, 3> q;
    // This form writes to its input. Multiplying by -i turns (0, 1) into (1, 0) and (0, -1) into
    // (-1, 0), which the checks on q after the call rely on.
    q.set_size(1, 2, 1);
    q[0] = {0.0F, 1.0F};
    q[1] = {0.0F, -1.0F};
    array<float, 3> bits;
    ZD::wlanConstellationDemap(q, 0.1F, "hard", bits);
    EXPECT_EQ(bits[0], 1.0F);
    EXPECT_EQ(bits[1], 0.0F);
    EXPECT_FLOAT_EQ(q[0].re, 1.0F);
    EXPECT_FLOAT_EQ(q[1].re, -1.0F);
}

TEST(ConstellationDemap, RefusesBitCountsWithoutAConstellation)
{
    ZuvevuriruZedudored engine;
    array<creal32_T, 1> y;
    y.set_size(4);
    array<float, 1> out;
    // Covers zero, two odd counts above one, and an even count past the largest order, 12. The
    // symbols are given no values, since the refusal depends on the bit count.
    for (double bits : {0.0, 3.0, 5.0, 14.0}) {
        EXPECT_THROW(ZD::wlanConstellationDemap(&engine, y, 0.1F, bits, "soft", out), std::invalid_argument) << bits;
    }
}

TEST(ApproxLlrCache, EachOrderBuildsItsTablesOnceAndAlternatingOrdersReuseThem)
{
    ZuvevuriruZedudored engine;
    // Bound by reference, so the counter read after each call is the live one inside the engine's
    // state.
    const auto& cache = rxDemodState(&engine).approxLlr;
    array<creal32_T, 2> y;
    y.set_size(26, 4);
    for (creal32_T& v : y) v = {0.3F, -0.1F};
    array<float, 2> out;
    ZD::wlanConstellationDemap(&engine, y, 0.1F, 4, out);
    ZD::wlanConstellationDemap(&engine, y, 0.1F, 4, out);
    EXPECT_EQ(cache.builds, 1);
    // Six calls alternate between two orders but add a single build, for 6 bits. A cache that kept
    // just the latest order would build again at each switch.
    for (int round = 0; round < 3; ++round) {
        ZD::wlanConstellationDemap(&engine, y, 0.1F, 6, out);
        ZD::wlanConstellationDemap(&engine, y, 0.1F, 4, out);
    }
    EXPECT_EQ(cache.builds, 2);

    // Another labelling of 16 points is another key.
    array<double, 1> order;
    order.set_size(16);
    for (int k = 0; k < 16; ++k) order[k] = k;
    array<creal32_T, 1> z;
    z.set_size(3);
    array<char, 2> mode;
    // Nine characters without a terminating zero; the length comes from the array's size.
    mode.set_size(1, 9);
    for (int i = 0; i < 9; ++i) mode[i] = "approxllr"[i];
    array<float, 1> llr;
    ZD::comm::internal::qam::demodulate(&engine, z, 16, order, mode, 0.1F, llr);
    // The order is still 16 points, so the extra build shows that the labelling is part of the key
    // and not just the point count.
    EXPECT_EQ(cache.builds, 3);
}

TEST(ApproxLlrCache, AnOrderChangedInPlaceIsANewKeyAndOneRoundingToTheSameLabelsIsNot)
{
    using namespace ZD::comm::internal::qam;
    ApproxLlrCache cache;
    std::vector<double> order(16);
    for (std::size_t k = 0; k < order.size(); ++k) order[k] = static_cast<double>(k);
    softDemodTables(cache, 16, order, true);
    softDemodTables(cache, 16, order, true);
    EXPECT_EQ(cache.builds, 1);
    // The caller's own buffer, changed between calls.
    std::swap(order[0], order[5]);
    // The buffer's address and size are unchanged, so a key made of those would return stale
    // tables. The label 5 now found at point 0 proves that the contents were compared.
    const SoftDemodTables& t = softDemodTables(cache, 16, order, true);
    EXPECT_EQ(cache.builds, 2);
    EXPECT_EQ(t.symbolOrderInt[0], 5);
    // Points 0 and 5 differ in both column and row, so after the swap some bits follow neither
    // axis.
    EXPECT_FALSE(t.separable);
    // Entries off the integers by less than a half name the same labels.
    std::vector<double> nearby = order;
    // 5.25 rounds to 5, and likewise for the other entries, so this order and the exact one must
    // both find the tables already built.
    for (double& v : nearby) v += 0.25;
    softDemodTables(cache, 16, nearby, true);
    softDemodTables(cache, 16, order, true);
    EXPECT_EQ(cache.builds, 2);
}

TEST(ApproxLlrCache, WarmDemappingAllocatesNothing)
{
    ZuvevuriruZedudored engine;
    const auto points = demodtest::standardConstellation(8);
    const auto y = noisySymbols(points, 234, 0.02F, 3u);
    std::vector<float> out(static_cast<std::size_t>(y.numel()) * 8);
    auto& cache = rxDemodState(&engine).approxLlr;
    const std::span<const creal32_T> symbols{y.data(), static_cast<std::size_t>(y.numel())};
    // The warm-up call stays outside the count because it builds the tables. Hard decisions first
    // run inside the count, so they must need no storage of their own.
    ZD::wlan::internal::demapConstellation(cache, symbols, 8, true, 0.1F, out);
    EXPECT_EQ(zdtest::allocationsOf([&] {
                  ZD::wlan::internal::demapConstellation(cache, symbols, 8, true, 0.1F, out);
                  ZD::wlan::internal::demapConstellation(cache, symbols, 8, false, 0.1F, out);
              }),
              0);

    // The named forms, once their output holds the values of one field.
    array<creal32_T, 3> field;
    field.set_size(234, 10, 1);
    // Repeats the 234 symbols for each of the ten columns.
    for (int i = 0; i < field.numel(); ++i) field[i] = y[i % y.numel()];
    array<float, 3> values;
    // Sizes the output for 2340 * 8 values. Both modes produce the same shape, so the counted
    // calls can reuse that storage.
    ZD::wlanConstellationDemap(&engine, field, 0.1F, 8, "soft", values);
    EXPECT_EQ(zdtest::allocationsOf([&] {
                  ZD::wlanConstellationDemap(&engine, field, 0.1F, 8, "soft", values);
                  ZD::wlanConstellationDemap(&engine, field, 0.1F, 8, "hard", values);
              }),
              0);
}

array<char, 2> text(const char* s)
{
    array<char, 2> t;
    const int n = static_cast<int>(std::strlen(s));
    // The terminating zero is left out, so an empty text becomes a 1 by 0 array with no first
    // letter to read.
    t.set_size(1, n);
    for (int i = 0; i < n; ++i) t[i] = s[i];
    return t;
}

TEST(QamDemodulate, ModeTextsSelectByTheirFirstLetter)
{
    using ZD::comm::internal::qam::DemapMode;
    const struct {
        const char* text;
        DemapMode mode;
    } cases[] = {{"Bit", DemapMode::HardBits},    {"b", DemapMode::HardBits},   {"integer", DemapMode::Labels},
                 {"I", DemapMode::Labels},        {"llr", DemapMode::ExactLlr}, {"L", DemapMode::ExactLlr},
                 {"approxllr", DemapMode::ApproxLlr}, {"soft", DemapMode::ApproxLlr}, {"", DemapMode::ApproxLlr}};
    // Upper and lower case select alike, and a text that starts with none of b, i or l, or is
    // empty, falls back to the approximate values.
    for (const auto& c : cases) EXPECT_EQ(ZD::comm::internal::qam::demapMode(text(c.text)), c.mode) << c.text;
}

TEST(QamDemodulate, HardModesLeaveTheSymbolsOnTheIntegerGridAndLabelsFollowTheOrder)
{
    ZuvevuriruZedudored engine;
    array<double, 1> natural;
    natural.set_size(16);
    for (int k = 0; k < 16; ++k) natural[k] = k;
    // Scales the grid of -3, -1, 1 and 3 to unit mean power: each axis averages (1 + 9) / 2 = 5,
    // together 10.
    const float r = 1.0F / std::sqrt(10.0F);
    array<creal32_T, 1> y;
    y.set_size(4);
    y[0] = {-3 * r, 3 * r};   // point 0
    y[1] = {3 * r, -3 * r};   // point 15
    y[2] = {-1 * r, 3 * r};   // point 4
    y[3] = {10 * r, 0.0F};    // clamped to the column at +3, row at +1: point 13
    array<float, 1> labels;
    ZD::comm::internal::qam::demodulate(&engine, y, 16, natural, text("integer"), 0.0F, labels);
    EXPECT_EQ(labels[0], 0.0F);
    EXPECT_EQ(labels[1], 15.0F);
    EXPECT_EQ(labels[2], 4.0F);
    EXPECT_EQ(labels[3], 13.0F);
    // The call has rescaled the caller's symbols in place: -1 / sqrt(10) now reads -1. Code that
    // needs the original symbols after a hard mode must keep a copy.
    EXPECT_NEAR(y[2].re, -1.0F, 1e-6F);
    EXPECT_NEAR(y[2].im, 3.0F, 1e-6F);

    // Eight points have no square grid: the nearest one is searched.
    array<double, 1> eight;
    eight.set_size(8);
    for (int k = 0; k < 8; ++k) eight[k] = k;
    array<creal32_T, 1> z;
    z.set_size(1);
    // The eight points form four columns of two rows with a mean power of 6. This symbol sits in
    // the last column and lower row: 3 * 2 + 1 = 7.
    z[0] = {3.0F / std::sqrt(6.0F), -1.0F / std::sqrt(6.0F)};
    ZD::comm::internal::qam::demodulate(&engine, z, 8, eight, text("i"), 0.0F, labels);
    EXPECT_EQ(labels[0], 7.0F);
}

TEST(QamDemodulate, ExactLlrAgreesWithTheApproximationAtHighSnrAndWithTheLogSumOfExponentials)
{
    ZuvevuriruZedudored engine;
    array<double, 1> order;
    const auto gray = ZD::wlan::internal::symbolOrderOf(4);
    order.set_size(16);
    for (int k = 0; k < 16; ++k) order[k] = gray[static_cast<std::size_t>(k)];
    const auto points = demodtest::standardConstellation(4);
    array<creal32_T, 1> y;
    y.set_size(static_cast<int>(points.size()));
    // Symbols lie exactly on the points, so the nearest distance is zero for the set that holds
    // the point's own bit.
    for (int k = 0; k < y.numel(); ++k) y[k] = points[static_cast<std::size_t>(k)].value;
    array<float, 1> exact, approx;
    // At high SNR the nearest points dominate both sums: the exact value is the
    // max-log one up to the log of how many points lie equally near.
    const float sharp = 0.04F;
    ZD::comm::internal::qam::demodulate(&engine, y, 16, order, text("llr"), sharp, exact);
    // Reads the same symbols as the call before and the one below, so this test depends on the
    // soft modes leaving them unscaled, unlike the hard ones.
    ZD::comm::internal::qam::demodulate(&engine, y, 16, order, text("approxllr"), sharp, approx);
    for (int i = 0; i < exact.numel(); ++i) {
        // Neighbouring points are 2 / sqrt(10) apart, a squared distance of 0.4, and 0.4 / 0.04 =
        // 10. The bound sits slightly lower to allow for rounding.
        EXPECT_GE(std::abs(approx[i]), 9.9F) << i;
        EXPECT_NEAR(exact[i], approx[i], std::log(4.0F)) << i;
    }

    // At this variance a neighbour still weighs exp(-0.4 / 0.5), about 0.45, so the farther points
    // count and the max-log value would not do as the reference.
    const float broad = 0.5F;
    ZD::comm::internal::qam::demodulate(&engine, y, 16, order, text("llr"), broad, exact);
    for (int k = 0; k < y.numel(); ++k) {
        for (int b = 0; b < 4; ++b) {
            double s0 = 0, s1 = 0;
            for (const Point& p : points) {
                (p.bits[static_cast<std::size_t>(b)] == '0' ? s0 : s1) += std::exp(-distance2(y[k], p.value) / broad);
            }
            // The sum for bit 0 is the numerator, which gives the same sign convention as the
            // max-log values: positive favours 0.
            EXPECT_NEAR(exact[k * 4 + b], std::log(s0 / s1), 1e-4) << k << " " << b;
        }
    }
}

TEST(RotatedBpsk, EachPhasorRotatesItsSymbolOrTheSingleOne)
{
    array<creal32_T, 3> y;
    y.set_size(2, 1, 3);
    // Real and imaginary parts differ between symbols, so a mixed-up index or part changes the
    // result.
    for (int i = 0; i < y.numel(); ++i) y[i] = {0.5F * i, 1.0F - i};
    array<creal_T, 1> phasors;
    phasors.set_size(4);
    phasors[0] = {1, 0};
    phasors[1] = {0, -1};
    phasors[2] = {1, 0};
    phasors[3] = {1, 0};
    array<float, 3> out;
    // The single middle column of y is stretched over the four phasors, giving a 2 by 4 by 3
    // output.
    binary_expand_op_153(out, y, phasors, 0.25F);
    ASSERT_EQ(out.size(1), 4);
    ASSERT_EQ(out.size(2), 3);
    for (int t = 0; t < 3; ++t) {
        for (int m = 0; m < 2; ++m) {
            const creal32_T v = y[m + 2 * t];
            // Symbol 2, (1, -1), is m = 0 and t = 1: the phasor 1 puts -4 * 1 / 0.25 = -16 at
            // index 8.
            EXPECT_FLOAT_EQ(out[m + 2 * (0 + 4 * t)], -4.0F * v.re / 0.25F);
            // Multiplying by -i moves the imaginary part into the real one, so the same symbol
            // gives +16 at index 10.
            EXPECT_FLOAT_EQ(out[m + 2 * (1 + 4 * t)], -4.0F * v.im / 0.25F);
        }
    }
}

}  // namespace
