// The shared decoding steps: hard bits keep their sign and take the weight of
// their subcarrier's CSI (a 1 never reaches a decoder as 0 or an erasure),
// BCC encoders merge bit by bit after their tails are dropped, and the
// duplicated 20 MHz subchannels become further receive branches.
#include "baseband/rx/data/data_bit_decode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "baseband/fec/bcc/bcc_decode.h"
#include "baseband/fec/bcc/bcc_encoder.h"
#include "baseband/rx/signalling/sig_symbol_tools.h"

namespace {

using ZD::coder::array;

TEST(DataBitDecode, HardBitsBecomeSignedValuesWeightedByCsi)
{
    // 2 bits per subcarrier, 3 subcarriers, 2 symbols, 1 group.
    std::vector<float> hard = {0, 1, 1, 0, 1, 1, /* symbol 2 */ 0, 0, 1, 1, 0, 1};
    const std::vector<float> csi = {2.0f, 0.5f, 0.0f};
    ZD::wlan::internal::weightByCsi(hard, csi, 2, 3, 2, 1, true);
    EXPECT_EQ(hard, (std::vector<float>{2, -2, -0.5f, 0.5f, -0.0f, -0.0f, 2, 2, -0.5f, -0.5f, 0, -0.0f}));
    std::vector<float> soft = {1.5f, -3.0f, 0.25f, 4.0f};
    // Two subcarriers of two groups (streams or segments), one symbol.
    ZD::wlan::internal::weightByCsi(soft, std::vector<float>{2.0f, 4.0f, 1.0f, 0.5f}, 1, 2, 1, 2, false);
    EXPECT_EQ(soft, (std::vector<float>{3.0f, -12.0f, 0.25f, 2.0f}));
    EXPECT_THROW(ZD::wlan::internal::weightByCsi(soft, csi, 2, 3, 2, 1, false), std::invalid_argument);

    const char hardText[4] = {'H', 'a', 'r', 'd'};
    const char softText[4] = {'S', 'o', 'F', 't'};
    const char other[4] = {'x', 'y', 'z', 'w'};
    EXPECT_TRUE(ZD::wlan::internal::decisionChoice(hardText).hardDecoder);
    EXPECT_FALSE(ZD::wlan::internal::decisionChoice(hardText).softValues);
    EXPECT_TRUE(ZD::wlan::internal::decisionChoice(softText).softValues);
    EXPECT_FALSE(ZD::wlan::internal::decisionChoice(other).softValues);
    EXPECT_FALSE(ZD::wlan::internal::decisionChoice(other).hardDecoder);
}

// Each value takes its own subcarrier's weight (of its own group) at every
// constellation size, with subcarrier counts that fill several stretches of
// spread weights and one that fills none exactly, and runs longer than a
// stretch.
TEST(DataBitDecode, EveryValueTakesItsSubcarriersWeight)
{
    struct Case {
        int bits, nsd, nsym, groups;
    };
    const Case cases[] = {{1, 48, 3, 1}, {6, 52, 2, 2}, {8, 234, 3, 2}, {10, 980, 2, 1}, {12, 996, 2, 2}, {4, 1, 5, 3}, {1100, 2, 2, 2}};
    std::mt19937 rng(21);
    std::normal_distribution<float> g(0.0f, 2.0f);
    for (const Case& c : cases) {
        for (bool hard : {false, true}) {
            const std::size_t count = static_cast<std::size_t>(c.bits) * c.nsd * c.nsym * c.groups;
            std::vector<float> values(count);
            for (float& v : values) v = hard ? static_cast<float>(rng() & 1) : g(rng);
            std::vector<float> csi(static_cast<std::size_t>(c.nsd) * c.groups);
            for (float& w : csi) w = std::abs(g(rng));
            std::vector<float> expected(count);
            for (std::size_t i = 0; i < count; ++i) {
                const std::size_t subcarrier = i / c.bits % c.nsd;
                const std::size_t group = i / (static_cast<std::size_t>(c.bits) * c.nsd * c.nsym);
                const float v = hard ? 1.0f - 2.0f * values[i] : values[i];
                expected[i] = v * csi[group * c.nsd + subcarrier];
            }
            ZD::wlan::internal::weightByCsi(values, csi, c.bits, c.nsd, c.nsym, c.groups, hard);
            EXPECT_EQ(values, expected) << c.bits << " bits, " << c.nsd << " subcarriers, hard " << hard;
        }
    }
}

TEST(DataBitDecode, EncodersMergeBitByBitWithoutTheirTails)
{
    // Two encoders, each 20 message bits and 6 zero tail bits, rate 1/2.
    std::vector<signed char> message(40);
    for (int i = 0; i < 40; ++i) message[static_cast<std::size_t>(i)] = static_cast<signed char>((i * 7 + i / 5) % 2);
    array<float, 2> coded;
    coded.set_size(52, 2);
    for (int e = 0; e < 2; ++e) {
        array<signed char, 1> in;
        in.set_size(26);
        for (int k = 0; k < 26; ++k) in[k] = k < 20 ? message[static_cast<std::size_t>(2 * k + e)] : 0;
        array<signed char, 1> out;
        ZD::wlanBCCEncode(in, out);
        ASSERT_EQ(out.numel(), 52);
        for (int k = 0; k < 52; ++k) coded.at(k, e) = out[k] != 0 ? -1.0f : 1.0f;  // soft: positive for 0
    }
    ZD::wlan::internal::BccDecodeWork work;  // shared: a decoder after the other in the same work
    for (bool hardDecoder : {false, true}) {
        array<signed char, 1> bits;
        ZD::wlan::internal::decodeBccEncoders(coded, 0.5, hardDecoder, 6, work, bits);
        ASSERT_EQ(bits.numel(), 40);
        EXPECT_EQ(std::vector<signed char>(bits.begin(), bits.end()), message) << hardDecoder;
    }
}

// One encoder is decoded straight into the bits: on noisy values (where the
// decisions near the end depend on the whole stream) the bits are those of
// the whole-stream decoder without the tail, at every rate, and none when the
// tail takes every bit.
TEST(DataBitDecode, OneEncoderKeepsTheWholeStreamDecisionsWithoutItsTail)
{
    struct Case {
        double rate;
        int rows, tailBits;
    };
    const Case cases[] = {{0.5, 216, 6}, {0.75, 288, 6}, {5.0 / 6.0, 312, 6}, {2.0 / 3.0, 12, 0}, {0.5, 8, 6}};
    std::mt19937 rng(11);
    std::normal_distribution<float> noise(0.0f, 1.2f);
    ZD::wlan::internal::BccDecodeWork work;
    for (const Case& c : cases) {
        array<float, 2> coded;
        coded.set_size(c.rows, 1);
        array<float, 1> column;
        column.set_size(c.rows);
        for (int k = 0; k < c.rows; ++k) {
            const float bit = rng() & 1 ? 1.0f : -1.0f;  // drawn before its noise
            column[k] = coded[k] = bit + noise(rng);
        }
        array<signed char, 1> whole;
        ZD::b_wlanBCCDecode(column, c.rate, whole);
        const int kept = std::max(0, whole.numel() - c.tailBits);
        array<signed char, 1> bits;
        ZD::wlan::internal::decodeBccEncoders(coded, c.rate, false, c.tailBits, work, bits);
        EXPECT_EQ(std::vector<signed char>(bits.begin(), bits.end()),
                  std::vector<signed char>(whole.begin(), whole.begin() + kept))
            << c.rate << " " << c.rows;
    }
}

TEST(SubchannelMerge, EverySubchannelBecomesFurtherBranches)
{
    // 104 subcarriers (two subchannels of 52), 3 symbols, 2 antennas.
    array<creal32_T, 3> symbols, estimate, merged, mergedEstimate;
    symbols.set_size(104, 3, 2);
    for (int i = 0; i < symbols.numel(); ++i) symbols[i] = {static_cast<float>(i), 0.0f};
    estimate.set_size(104, 1, 2);
    for (int i = 0; i < estimate.numel(); ++i) estimate[i] = {0.0f, static_cast<float>(i)};
    ZD::wlan::internal::c_mergeSubchannels(symbols, estimate, 2, merged, mergedEstimate);
    ASSERT_EQ(merged.size(0), 52);
    ASSERT_EQ(merged.size(1), 3);
    ASSERT_EQ(merged.size(2), 4);
    ASSERT_EQ(mergedEstimate.size(2), 4);
    for (int b = 0; b < 2; ++b) {
        for (int r = 0; r < 2; ++r) {
            for (int s = 0; s < 3; ++s) {
                for (int k = 0; k < 52; ++k) {
                    ASSERT_EQ(merged.at(k, s, r + 2 * b).re, symbols.at(k + 52 * b, s, r).re);
                }
            }
            for (int k = 0; k < 52; ++k) {
                ASSERT_EQ(mergedEstimate.at(k, 0, r + 2 * b).im, estimate.at(k + 52 * b, 0, r).im);
            }
        }
    }
    // One subchannel, and the form without a count: copies.
    ZD::wlan::internal::c_mergeSubchannels(symbols, estimate, 1, merged, mergedEstimate);
    ASSERT_EQ(merged.size(0), 104);
    for (int i = 0; i < symbols.numel(); ++i) ASSERT_EQ(merged[i].re, symbols[i].re);
    ZD::wlan::internal::mergeSubchannels(symbols, estimate, merged, mergedEstimate);
    ASSERT_EQ(merged.size(2), 2);
    for (int i = 0; i < symbols.numel(); ++i) ASSERT_EQ(merged[i].re, symbols[i].re);
    for (int i = 0; i < estimate.numel(); ++i) ASSERT_EQ(mergedEstimate[i].im, estimate[i].im);

    // One antenna, one stream, four subchannels: the estimate keeps its storage
    // order; symbol s of subchannel b lands in branch b.
    symbols.set_size(208, 2, 1);
    for (int i = 0; i < symbols.numel(); ++i) symbols[i] = {static_cast<float>(i), 0.0f};
    estimate.set_size(208, 1, 1);
    for (int i = 0; i < estimate.numel(); ++i) estimate[i] = {static_cast<float>(i), 0.0f};
    ZD::wlan::internal::b_mergeSubchannels(symbols, estimate, 4, merged, mergedEstimate);
    ASSERT_EQ(mergedEstimate.size(0), 52);
    ASSERT_EQ(mergedEstimate.size(2), 4);
    for (int i = 0; i < estimate.numel(); ++i) ASSERT_EQ(mergedEstimate[i].re, estimate[i].re);
    EXPECT_EQ(merged.at(0, 1, 2).re, symbols.at(104, 1, 0).re);

    // Two SIG symbols over two subchannels, one antenna.
    symbols.set_size(104, 2, 1);
    for (int i = 0; i < symbols.numel(); ++i) symbols[i] = {static_cast<float>(i), 0.0f};
    estimate.set_size(104, 1, 1);
    ZD::wlan::internal::d_mergeSubchannels(symbols, estimate, 2, merged, mergedEstimate);
    ASSERT_EQ(merged.size(0), 52);
    ASSERT_EQ(merged.size(1), 2);
    ASSERT_EQ(merged.size(2), 2);
    EXPECT_EQ(merged.at(3, 1, 0).re, symbols.at(3, 1, 0).re);
    EXPECT_EQ(merged.at(3, 1, 1).re, symbols.at(55, 1, 0).re);
}

}  // namespace
