/*
 * Checks EHT pilot values, the per-20 MHz rotation of the preamble with punctured subchannels, and
 * the 320 MHz EHT-LTF sequence. Pilots are compared with a polarity sequence generated here by a
 * shift register, so the expectation does not come from the routine under test. The rotation test
 * reuses one configuration object and changes its bandwidth step by step, so its steps depend on
 * their order. The training sequence is judged by its size, symmetry, gaps and sign counts.
 */
#include "baseband/config/formats/config_eht.h"
#include "baseband/config/parameters/pilots_eht.h"
#include "../config_test_util.h"

#include <gtest/gtest.h>

#include <vector>

using namespace zdtest;
namespace wi = ZD::wlan::internal;

namespace {

// Pilot polarity: the scrambler x^7 + x^4 + 1 from the all-ones state, 0 -> +1.
std::vector<double> polaritySequence()
{
    int state = 0x7f;
    std::vector<double> p;
    for (int n = 0; n < 127; ++n) {
        // Bits 6 and 3 are the x^7 and x^4 taps. From all ones the feedback is 0 four times and
        // then 1, when the shifted-in zeros reach bit 3, which gives 1 1 1 1 -1. The sequence
        // repeats after 127 steps.
        const int bit = ((state >> 6) ^ (state >> 3)) & 1;
        state = ((state << 1) | bit) & 0x7f;
        p.push_back(bit ? -1.0 : 1.0);
    }
    return p;
}

TEST(EHTPilots, RowsPerRUAndPolarity)
{
    const std::vector<double> p = polaritySequence();
    // Tests the generator itself against known leading values before anything is compared with it.
    ASSERT_EQ(std::vector<double>(p.begin(), p.begin() + 8), (std::vector<double>{1, 1, 1, 1, -1, -1, -1, 1}));
    struct Case {
        std::vector<double> sizes;
        int rows;
    };
    // The row count is the sum over the resource units: 52 and 26 give 4 + 2 = 6, and 484 with 242
    // gives 16 + 8 = 24. The order of the sizes does not change it.
    const Case cases[] = {{{52, 26}, 6}, {{26, 52}, 6}, {{106, 26}, 6}, {{26}, 2},    {{106}, 4},
                          {{242}, 8},    {{484, 242}, 24}, {{996, 484}, 32}, {{1992}, 32}, {{968}, 32},
                          {{3984}, 64}};
    for (const Case& c : cases) {
        coder::array<double, 2> sizes;
        sizes.set_size(1, static_cast<int>(c.sizes.size()));
        for (std::size_t k = 0; k < c.sizes.size(); ++k) sizes[static_cast<int>(k)] = c.sizes[k];
        coder::array<double, 3> out;
        wi::ehtPilots(sizes, 2, row({0, 1, 2}), 4, out);
        EXPECT_EQ(out.size(0), c.rows);
        EXPECT_EQ(out.size(1), 3);
        EXPECT_EQ(out.size(2), 2);
        // Storage is column-major, so the page of the second stream starts after rows x 3 symbols.
        // Both streams carry the same pilots.
        for (int i = 0; i < c.rows * 3; ++i) EXPECT_EQ(out[i], out[c.rows * 3 + i]);  // identical pages
    }
    coder::array<double, 3> out;
    const double z = 130;  // wraps to 3
    wi::ehtPilots(row({26}), 1, row({0, 1}), z, out);
    // The offset of 130 is 3 modulo 127, so the two symbols use p[3] and p[4]. The base pair 1, -1
    // is also rotated by one place for symbol 1, which swaps its signs.
    EXPECT_EQ(values(out), (std::vector<double>{p[3], -p[3], -p[4], p[4]}));
    // The 52+26 pattern 1 1 1 -1 -1 1 starts one place later per symbol.
    wi::ehtPilots(row({52, 26}), 1, row({1}), 0, out);
    EXPECT_EQ(values(out), (std::vector<double>{1 * p[1], 1 * p[1], -1 * p[1], -1 * p[1], 1 * p[1], 1 * p[1]}));
    wi::ehtPilots(row({242}), 1, row({0, 8}), 0, out);
    // Eight pilots rotated eight places are back where they began. Multiplying each side by its
    // own polarity, which is +1 or -1, cancels it and leaves the bare pattern.
    for (int k = 0; k < 8; ++k) EXPECT_EQ(out[k] * p[0], out[8 + k] * p[8]);
    coder::array<double, 2> none;
    none.set_size(1, 0);
    // An empty list of resource units gives no rows but keeps one page per stream.
    wi::ehtPilots(none, 3, row({0}), 0, out);
    EXPECT_EQ(out.size(0), 0);
    EXPECT_EQ(out.size(2), 3);
}

TEST(EHTCarrierRotations, PuncturingAndBandwidths)
{
    ZD::d_wlanEHTMUConfig cfg;
    cfg.c_init(nullptr, 0.8, 2, 1, 0, false);
    cfg.PuncturedSubchannels = coder::array<bool, 2>();
    cfg.PuncturedSubchannels.set_size(1, 4);
    for (int k = 0; k < 4; ++k) cfg.PuncturedSubchannels[k] = k == 1;
    coder::array<creal_T, 1> rot;
    coder::array<bool, 2> punctured;
    wi::ehtPreEHTCarrierRotations(cfg, rot, punctured);
    ASSERT_EQ(rot.numel(), 256);
    EXPECT_EQ(rot[0].re, 1.0);
    // The second flag covers values 64 to 127, as each 20 MHz subchannel has 64. The neighbours on
    // both sides keep their rotation.
    EXPECT_EQ(rot[64].re, 0.0);
    EXPECT_EQ(rot[127].re, 0.0);
    EXPECT_EQ(rot[128].re, -1.0);
    EXPECT_EQ(rot[255].re, -1.0);

    cfg.b_init(nullptr, 0.8, 2, 1, 0, false);
    wi::ehtPreEHTCarrierRotations(cfg, rot, punctured);
    ASSERT_EQ(rot.numel(), 128);
    EXPECT_EQ(rot[64].im, 1.0);

    // Non-OFDMA 320 MHz: one punctured flag per 40 MHz silences 128 values.
    cfg.e_init(nullptr, 0.8, 2, 1, 0, false);
    cfg.PuncturedSubchannels[2] = true;
    wi::ehtPreEHTCarrierRotations(cfg, rot, punctured);
    ASSERT_EQ(punctured.numel(), 16);
    // Flag 2 counts in 40 MHz steps and expands to the 20 MHz subchannels 4 and 5, hence 2 x 64 =
    // 128 zeros.
    EXPECT_TRUE(punctured[4] && punctured[5]);
    int zeros = 0;
    // Counting zero real parts works because the 320 MHz factors are real. At 40 MHz the second
    // factor is j, whose real part is 0 although it is not silent.
    for (const creal_T& v : rot) zeros += v.re == 0.0 ? 1 : 0;
    EXPECT_EQ(zeros, 128);
    EXPECT_EQ(rot[1023].re, 1.0);
    // Value 1023 lies in subchannel 15, so changing that factor in the configuration must show up
    // there.
    cfg.PreEHTCarrierRotation[15] = -1;
    wi::ehtPreEHTCarrierRotations(cfg, rot, punctured);
    EXPECT_EQ(rot[1023].re, -1.0);
    // An OFDMA configuration already lists every 20 MHz subchannel.
    cfg.IsOFDMA = true;
    cfg.PuncturedSubchannels.set_size(1, 16);
    for (int k = 0; k < 16; ++k) cfg.PuncturedSubchannels[k] = k == 15;
    wi::ehtPreEHTCarrierRotations(cfg, rot, punctured);
    EXPECT_EQ(punctured.numel(), 16);
    EXPECT_EQ(rot[1023].re, 0.0);
}

TEST(EHTLTF, The320MHz1xSequenceHasTheStandardShape)
{
    coder::array<double, 1> seq, idx;
    // A type of 1.9 still selects the 1x sequence. The 4073 entries run from -2036 to 2036 with DC
    // in the middle.
    wi::ehtLTFSequence(320, 1.9, seq, idx);
    ASSERT_EQ(seq.numel(), 4073);
    EXPECT_EQ(idx[0], -2036.0);
    EXPECT_EQ(idx[4072], 2036.0);
    int plus = 0, minus = 0;
    for (int i = 0; i < 4073; ++i) {
        if (seq[i] != 0.0) {
            // Because 2036 is a multiple of 4, position and subcarrier number agree modulo 4, so
            // the filled subcarriers are exactly multiples of 4.
            EXPECT_EQ(i % 4, 0) << idx[i];
        }
        plus += seq[i] == 1.0 ? 1 : 0;
        minus += seq[i] == -1.0 ? 1 : 0;
    }
    EXPECT_EQ(plus, 500);
    EXPECT_EQ(minus, 500);
    EXPECT_EQ(std::vector<double>(seq.begin(), seq.begin() + 9), (std::vector<double>{-1, 0, 0, 0, -1, 0, 0, 0, 1}));
    const auto at = [&](int k) { return seq[k + 2036]; };
    for (int k = -11; k <= 11; ++k) EXPECT_EQ(at(k), 0.0);
    // These are the empty guard tones around 1024, where two 80 MHz blocks meet, checked on both
    // sides of DC. The next line covers the gaps around the block centres 512 and 1536.
    for (int k = 1013; k <= 1035; ++k) EXPECT_TRUE(at(k) == 0.0 && at(-k) == 0.0) << k;
    for (int k : {509, 510, 511, 512, 513, 514, 515, 1533, 1536, 1539}) EXPECT_TRUE(at(k) == 0.0 && at(-k) == 0.0) << k;

    wi::ehtLTFSequence(160, 2, seq, idx);
    EXPECT_EQ(seq.numel(), 2025);
    // At 320 MHz type 2 yields an empty sequence instead of falling back to another type or width.
    wi::ehtLTFSequence(320, 2, seq, idx);
    EXPECT_EQ(seq.numel(), 0);
}

}  // namespace
