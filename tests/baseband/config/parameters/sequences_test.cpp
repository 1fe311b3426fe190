/*
 * Checks the tables and generators behind pilots, training fields, carrier rotations, cyclic
 * shifts and LDPC tone mapping. Where a rule exists the expectation is derived from it: pilot
 * polarity from a scrambler, mapping matrices from orthogonality, tone maps from being
 * permutations. Elsewhere sizes, counts of nonzero values and a few sampled entries pin the
 * result. The routines write into output arrays that are reused between calls, so many checks also
 * require the earlier contents to be replaced. Inputs outside a table are tested for the empty,
 * silent or default result they give.
 */
#include "baseband/config/parameters/carrier_rotations.h"
#include "baseband/config/parameters/cyclic_shifts.h"
#include "baseband/config/formats/config_hemu.h"
#include "baseband/config/formats/config_ht.h"
#include "baseband/config/parameters/ldpc_tone_mapping.h"
#include "baseband/config/parameters/pilot_sequences.h"
#include "baseband/config/parameters/training_sequences.h"
#include "../config_test_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

using namespace zdtest;

namespace {

// The data scrambler x^7 + x^4 + 1 from the all-ones state; output 0 is +1.
std::vector<double> scramblerPolarity()
{
    int state = 0x7F;
    std::vector<double> p;
    for (int i = 0; i < 127; ++i) {
        // Each output bit is fed back into bit 0 and the mask keeps the state at 7 bits. The
        // period is 2^7 - 1 = 127, so this table covers every index after wrapping.
        const int bit = ((state >> 6) ^ (state >> 3)) & 1;
        state = ((state << 1) | bit) & 0x7F;
        p.push_back(bit == 0 ? 1.0 : -1.0);
    }
    return p;
}

TEST(PilotSequences, PolarityFollowsTheScrambler)
{
    const std::vector<double> p = scramblerPolarity();
    coder::array<double, 2> pilots;
    ZD::wlan::internal::nonHTPilots(127, 0, pilots);
    ASSERT_EQ(pilots.size(1), 127);
    for (int n = 0; n < 127; ++n) {
        // The non-HT pattern is 1 1 1 -1 in each symbol, so the first row shows the polarity
        // itself and the fourth its negative.
        EXPECT_EQ(pilots.at(0, n), p[n]) << n;
        EXPECT_EQ(pilots.at(3, n), -p[n]) << n;
    }
    // The index wraps in both directions.
    ZD::wlan::internal::nonHTPilots(2, 126, pilots);
    EXPECT_EQ(pilots.at(0, 0), p[126]);
    EXPECT_EQ(pilots.at(0, 1), p[0]);
    EXPECT_EQ(ZD::wlan::internal::pilotPolarity(-1), p[126]);
    EXPECT_EQ(ZD::wlan::internal::pilotPolarity(128), p[1]);
    // An index that is not a number has no polarity: the pilot is silent
    // rather than read from outside the table.
    EXPECT_EQ(ZD::wlan::internal::pilotPolarity(std::nan("")), 0.0);
    coder::array<double, 3> he;
    ZD::wlan::internal::hePilots(242, 1, row({std::nan("")}), 0, he);
    for (double v : he) EXPECT_EQ(v, 0.0);
}

TEST(PilotSequences, NonHTShapes)
{
    coder::array<double, 2> pilots;
    // No symbols still means four pilot rows, so the result has a valid shape with zero columns.
    ZD::wlan::internal::nonHTPilots(0, 0, pilots);
    EXPECT_EQ(pilots.size(0), 4);
    EXPECT_EQ(pilots.size(1), 0);
    ZD::wlan::internal::nonHTPilots(5, 0, pilots);
    EXPECT_EQ(pilots.at(0, 4), -1.0);  // p4 = -1
    // The four values are repeated for each 20 MHz, giving 8 rows here and 16 at 80 MHz. An
    // unknown bandwidth gives no rows.
    ZD::wlan::internal::nonHTPilots(1, 0, text("CBW40"), pilots);
    EXPECT_EQ(values(pilots), (std::vector<double>{1, 1, 1, -1, 1, 1, 1, -1}));
    ZD::wlan::internal::nonHTPilots(1, 0, text("CBW1"), pilots);
    EXPECT_EQ(pilots.size(0), 0);
    ZD::wlan::internal::nonHTPilots(text("CBW80"), pilots);
    EXPECT_EQ(pilots.size(0), 16);
    EXPECT_EQ(pilots.size(1), 2);
}

TEST(PilotSequences, HTVHTAndHEPatterns)
{
    coder::array<double, 3> pilots;
    ZD::wlan::internal::htPilots(2, "CBW20", 1, pilots);
    // Symbol 1: the row rotated by one, times p4 = -1.
    EXPECT_EQ(pilots.at(0, 1, 0), -1.0);
    EXPECT_EQ(pilots.at(1, 1, 0), -1.0);
    EXPECT_EQ(pilots.at(2, 1, 0), 1.0);
    EXPECT_EQ(pilots.at(3, 1, 0), -1.0);
    ZD::wlan::internal::htPilots(1, "CBW40", 4, pilots);
    EXPECT_EQ(pilots.size(0), 6);
    EXPECT_EQ(pilots.size(2), 4);
    EXPECT_NE(pilots.at(0, 0, 0), pilots.at(0, 0, 3));  // streams differ

    ZD::wlan::internal::vhtPilots(text("CBW20"), 3, pilots);
    EXPECT_EQ(pilots.size(2), 3);
    EXPECT_EQ(pilots.at(3, 0, 2), -1.0);
    coder::array<double, 1> n;
    n.set_size(3);
    for (int i = 0; i < 3; ++i) n[i] = i;
    ZD::wlan::internal::vhtPilots(n, text("CBW160"), 1, pilots);
    ASSERT_EQ(pilots.size(0), 16);
    // The 160 MHz result is the 8 pilots of 80 MHz twice over. The 80+80 form returns just 8.
    for (int j = 0; j < 3; ++j) {
        for (int k = 0; k < 8; ++k) EXPECT_EQ(pilots.at(k, j, 0), pilots.at(k + 8, j, 0));
    }
    ZD::wlan::internal::vhtPilots(n, text("CBW80+80"), 1, pilots);
    EXPECT_EQ(pilots.size(0), 8);

    // The pair 1, -1 swaps places on symbol 1. As p[1] is +1 the first pilot becomes -1, on the
    // second stream as well.
    ZD::wlan::internal::hePilots(26, 2, row({0, 1}), 0, pilots);
    EXPECT_EQ(pilots.at(0, 0, 0), 1.0);
    EXPECT_EQ(pilots.at(1, 0, 0), -1.0);
    EXPECT_EQ(pilots.at(0, 1, 1), -1.0);
    // A 1992-tone unit is treated as two 996-tone units, so its 32 pilots are the same 16 twice.
    ZD::wlan::internal::hePilots(1992, 1, row({3}), 2, pilots);
    ASSERT_EQ(pilots.size(0), 32);
    for (int k = 0; k < 16; ++k) EXPECT_EQ(pilots.at(k, 0, 0), pilots.at(k + 16, 0, 0));
}

TEST(TrainingSequences, HELTFOccupiedSubcarriers)
{
    struct Case {
        double width;
        double type;
        int entries;
        int nonZero;
    };
    // Entries run from one edge tone to the other through DC: 20 MHz reaches 122, giving 2 x 122 +
    // 1 = 245. The counts at 160 MHz are twice those at 80 MHz, for example 2 x 996 = 1992.
    const Case cases[] = {{20, 1, 245, 60},   {20, 2, 245, 122},  {20, 4, 245, 242},   {40, 1, 489, 122},
                          {40, 2, 489, 242},  {40, 4, 489, 484},  {80, 1, 1001, 250},  {80, 2, 1001, 498},
                          {80, 4, 1001, 996}, {160, 4, 2025, 1992}, {160, 1, 2025, 500}, {160, 2, 2025, 996}};
    for (const Case& c : cases) {
        coder::array<double, 1> seq, k;
        ZD::wlan::internal::heLTFSequence(c.width, c.type, seq, k);
        ASSERT_EQ(seq.numel(), c.entries) << c.width << " " << c.type;
        int nonZero = 0;
        for (double v : seq) {
            EXPECT_TRUE(v == 0.0 || v == 1.0 || v == -1.0);
            nonZero += v != 0.0;
        }
        EXPECT_EQ(nonZero, c.nonZero) << c.width << " " << c.type;
        // The list of subcarrier numbers starts at the negative edge, so 245 entries begin at -122
        // and the middle position is DC.
        EXPECT_EQ(k[0], -(c.entries - 1) / 2.0);
        EXPECT_EQ(seq[(c.entries - 1) / 2], 0.0);  // DC
    }
    coder::array<double, 1> seq, k;
    ZD::wlan::internal::heLTFSequence(20, 1, seq, k);
    EXPECT_EQ(seq[2], -1.0);  // -120
    EXPECT_EQ(seq[6], 1.0);   // -116
    EXPECT_EQ(seq[10], 1.0);  // -112
    EXPECT_EQ(seq[14], -1.0); // -108
    ZD::wlan::internal::heLTFSequence(20, 4, seq, k);
    EXPECT_EQ((std::vector<double>{seq[0], seq[1], seq[2], seq[3]}), (std::vector<double>{-1, -1, 1, -1}));
    ZD::wlan::internal::heLTFSequence(80, 2, seq, k);
    // Positions 0, 2, 4 and 6 are subcarriers -500, -498, -496 and -494, all of them even and
    // therefore filled by the 2x type.
    EXPECT_EQ((std::vector<double>{seq[0], seq[2], seq[4], seq[6]}), (std::vector<double>{1, 1, -1, 1}));
    // Unknown widths take 160 MHz; types other than 1 and 2 take 4x.
    ZD::wlan::internal::heLTFSequence(20.5, 3, seq, k);
    EXPECT_EQ(seq.numel(), 2025);
    // 160 MHz: the lower half is the 80 MHz sequence shifted by 512.
    coder::array<double, 1> s80, k80;
    ZD::wlan::internal::heLTFSequence(80, 4, s80, k80);
    ZD::wlan::internal::heLTFSequence(160, 4, seq, k);
    // Adding 512 moves to the centre of the lower 80 MHz block, and 500 turns that subcarrier into
    // a position: -1012 becomes -500 and then 0.
    for (int sc = -1012; sc <= -12; ++sc) EXPECT_EQ(seq[sc + 1012], s80[sc + 512 + 500]);
    for (int sc = 12; sc <= 1012; ++sc) {
        const int m = sc - 512;
        // The upper block repeats the 80 MHz sequence with its upper half negated, so a plain copy
        // would fail from subcarrier 513 on.
        EXPECT_EQ(seq[sc + 1012], s80[m + 500] * (m < 0 ? 1 : -1));
    }
}

TEST(TrainingSequences, MappingMatricesAreOrthogonal)
{
    // Sizes exist only as 4, 6 and 8, so one stream gets the 4 x 4 matrix, 5 the 6 x 6 and 7 the 8
    // x 8.
    for (double n : {1.0, 4.0, 5.0, 6.0, 7.0, 8.0}) {
        coder::array<creal_T, 2> p;
        ZD::wlan::internal::mappingMatrix(n, p);
        const int m = p.size(0);
        EXPECT_EQ(m, n <= 4 ? 4 : n <= 6 ? 6 : 8);
        // P P^H = m I
        for (int r = 0; r < m; ++r) {
            for (int c = 0; c < m; ++c) {
                double re = 0, im = 0;
                for (int k = 0; k < m; ++k) {
                    const creal_T a = p.at(r, k);
                    const creal_T b = p.at(c, k);
                    // Row r is multiplied by the conjugate of row c. The sum is m for a row with
                    // itself and 0 for two different rows, and this property is what lets a
                    // receiver separate the streams.
                    re += a.re * b.re + a.im * b.im;
                    im += a.im * b.re - a.re * b.im;
                }
                EXPECT_NEAR(re, r == c ? m : 0.0, 1e-12) << n << " " << r << " " << c;
                EXPECT_NEAR(im, 0.0, 1e-12);
            }
        }
    }
    coder::array<creal_T, 2> p;
    ZD::wlan::internal::mappingMatrix(6, p);
    EXPECT_EQ(p.at(0, 1).re, -1.0);
    // Exact comparison ties the entry to its last bit, so recomputing the table with different
    // rounding would be noticed.
    EXPECT_EQ(p.at(1, 1).re, -0.5000000000000001);
    EXPECT_EQ(p.at(1, 1).im, 0.8660254037844386);
}

TEST(TrainingSequences, HTAndVHTLTFs)
{
    coder::array<double, 1> seq;
    coder::array<creal_T, 2> p;
    // The return value is the number of training symbols: three streams need four. The tones left
    // empty are the guard edges and position 32, which is DC, leaving 56 of 64.
    EXPECT_EQ(ZD::wlan::internal::vhtltfSequence(text("CBW20"), 3, seq, p), 4.0);
    ASSERT_EQ(seq.numel(), 64);
    for (int i : {0, 1, 2, 3, 32, 61, 62, 63}) EXPECT_EQ(seq[i], 0.0) << i;
    int nonZero = 0;
    for (double v : seq) nonZero += v != 0.0;
    EXPECT_EQ(nonZero, 56);
    ZD::wlan::internal::vhtltfSequence(text("CBW80"), 1, seq, p);
    nonZero = 0;
    for (double v : seq) nonZero += v != 0.0;
    EXPECT_EQ(nonZero, 242);
    ZD::wlan::internal::vhtltfSequence(text("CBW160"), 1, seq, p);
    EXPECT_EQ(seq.numel(), 512);
    nonZero = 0;
    for (double v : seq) nonZero += v != 0.0;
    // Each 80 MHz half contributes 242 tones, so 160 MHz has 2 x 242 = 484.
    EXPECT_EQ(nonZero, 484);
    double ext = 0;
    // This overload takes extension streams as well. Three data streams give 4 symbols, and the
    // two extension streams report 2 more through the last argument.
    EXPECT_EQ(ZD::wlan::internal::vhtltfSequence("CBW40", 3, 2, seq, p, ext), 4.0);
    EXPECT_EQ(ext, 2.0);
    EXPECT_EQ(seq.numel(), 128);
    EXPECT_EQ(p.size(0), 4);
}

TEST(TrainingSequences, HESTF)
{
    coder::array<creal_T, 1> seq;
    coder::array<double, 1> k;
    ZD::wlan::internal::heSTFSequence(20, seq, k);
    ASSERT_EQ(seq.numel(), 15);
    EXPECT_EQ(seq[7].re, 0.0);
    EXPECT_EQ(k[0], -112.0);
    for (double w : {40.0, 80.0, 160.0, 320.0}) {
        ZD::wlan::internal::heSTFSequence(w, seq, k);
        // The entries lie 16 subcarriers apart, from -112 to 112 at 20 MHz, which makes 15. The
        // same rule gives 31 at 40 MHz and 255 at 320 MHz, an odd count with DC in the middle.
        EXPECT_EQ(seq.numel(), static_cast<int>(w / 20 * 16 - 1));
        EXPECT_EQ(seq[(seq.numel() - 1) / 2].re, 0.0);
    }
}

TEST(CarrierRotations, PerSubchannelFactors)
{
    coder::array<creal_T, 1> rot;
    // The return value counts 20 MHz subchannels, and each fills 64 entries. Entry 64 is therefore
    // the first of the second subchannel, whose factor at 40 MHz is j.
    EXPECT_EQ(ZD::wlan::internal::vhtCarrierRotations(text("CBW40"), rot), 2.0);
    EXPECT_EQ(rot[0].re, 1.0);
    EXPECT_EQ(rot[64].im, 1.0);
    EXPECT_EQ(ZD::wlan::internal::vhtCarrierRotations(text("CBW320"), rot), 16.0);
    EXPECT_EQ(rot.numel(), 1024);
    EXPECT_EQ(ZD::wlan::internal::vhtCarrierRotations(text(""), rot), 16.0);
    // A number that is not a known bandwidth gets the 320 MHz result of 16 x 64 = 1024 values.
    ZD::wlan::internal::vhtCarrierRotations(3, rot);
    EXPECT_EQ(rot.numel(), 1024);

    ZD::wlanHEMUConfig mu;
    mu.init(row({113, 192, 192, 192}), 3.2, 1, 4, 0);
    coder::array<bool, 2> mask;
    ZD::wlan::internal::e_hePreHECarrierRotations(mu, rot, mask);
    EXPECT_EQ(values(mask), (std::vector<bool>{true, false, false, false}));
    // Allocation 113 marks the first subchannel as unused: its mask entry is set and entries 0 to
    // 63 are zero. Entry 64 already has the normal factor of the next subchannel.
    EXPECT_EQ(rot[63].re, 0.0);
    EXPECT_EQ(rot[64].re, -1.0);

    ZD::wlanHTConfig ht;
    ht.init();
    ht.set_ChannelBandwidth(text("CBW40"));
    ZD::wlan::internal::b_hePreHECarrierRotations(ht, rot, mask);
    EXPECT_EQ(rot.numel(), 128);
    EXPECT_EQ(values(mask), (std::vector<bool>{false, false}));
}

TEST(CyclicShifts, OneValuePerChainUpToTheTablesLimit)
{
    // The pointer lets one table drive both shift routines, which share a signature. An empty
    // sample list stands for a refused request.
    struct Case {
        void (*routine)(double, double, coder::array<double, 1>&);
        double count;
        double bandwidth;
        std::vector<double> samples;
    };
    using namespace ZD::wlan::internal;
    // Shifts are times scaled by the bandwidth and may be fractions of a sample: -200 ns at 20 MHz
    // is -4 samples, and -175 ns is -3.5.
    const Case cases[] = {
        {getCyclicShiftVal, 1, 20, {0}},
        {getCyclicShiftVal, 2, 20, {0, -4}},
        {getCyclicShiftVal, 5, 20, {0, -3.5, -0.5, -1, -1.5}},
        {getCyclicShiftVal, 8, 40, {0, -7, -6, -5, -1, -4, -2, -8}},
        {b_getCyclicShiftVal, 4, 80, {0, -32, -16, -48}},
        {getCyclicShiftVal, 3, 2, {0, -8, -4}},
        {getCyclicShiftVal, 4, 1, {0, -4, -1, -5}},
        // Beyond the table: refused rather than cut short.
        {getCyclicShiftVal, 9, 20, {}},
        {getCyclicShiftVal, 5, 2, {}},
        {b_getCyclicShiftVal, 9, 20, {}},
        {getCyclicShiftVal, 0, 20, {}},
    };
    for (const Case& c : cases) {
        coder::array<double, 1> shifts;
        c.routine(c.count, c.bandwidth, shifts);
        EXPECT_EQ(values(shifts), c.samples) << c.count << " chains at " << c.bandwidth;
    }
    coder::array<double, 1> shifts;
    // The extra argument supplies the shift of one chain beyond the table of eight: -75 ns at 20
    // MHz is -1.5, the ninth value. A tenth chain has no value, so the whole request is refused.
    getCyclicShiftSamples(20, 9, -75, shifts);
    EXPECT_EQ(values(shifts), (std::vector<double>{0, -3.5, -3, -2.5, -0.5, -2, -1, -4, -1.5}));
    getCyclicShiftSamples(20, 10, -75, shifts);
    EXPECT_EQ(shifts.numel(), 0);
    getCyclicShiftSamples(2, 9, -75, shifts);
    EXPECT_EQ(shifts.numel(), 0);
    // The other table holds four chains, so the fifth takes the supplied shift, -75 ns x 40 MHz =
    // -3, and a sixth is refused.
    b_getCyclicShiftSamples(40, 5, -75, shifts);
    EXPECT_EQ(values(shifts), (std::vector<double>{0, -2, -4, -6, -3}));
    b_getCyclicShiftSamples(40, 6, -75, shifts);
    EXPECT_EQ(shifts.numel(), 0);
    b_getCyclicShiftSamples(40, 3, -75, shifts);
    EXPECT_EQ(values(shifts), (std::vector<double>{0, -4, -8}));
}

// True if the values are exactly 1 to n in some order; a repeat or a gap shifts the sorted list
// and is found. An empty list also passes, so the length is worth checking separately.
bool isPermutation(const coder::array<double, 1>& v)
{
    std::vector<double> s(v.begin(), v.end());
    std::sort(s.begin(), s.end());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != static_cast<double>(i + 1)) return false;
    }
    return true;
}

TEST(LDPCToneMapping, Permutations)
{
    coder::array<double, 1> t;
    ZD::wlan::internal::getToneMappingIndices(text("CBW20"), t);
    ASSERT_EQ(t.numel(), 52);
    EXPECT_EQ(t[0], 1.0);
    // Neighbouring tones are moved 4 apart: 1, 5, 9 and so on. After 52 / 4 = 13 steps the next
    // pass starts at 2, and the last input stays at 52.
    EXPECT_EQ(t[1], 5.0);
    EXPECT_EQ(t[13], 2.0);
    EXPECT_EQ(t[51], 52.0);
    EXPECT_TRUE(isPermutation(t));
    ZD::wlan::internal::getToneMappingIndices(text("CBW160"), t);
    EXPECT_EQ(t.numel(), 234);
    EXPECT_EQ(t[1], 10.0);
    ZD::wlan::internal::getToneMappingIndices(text("CBW320"), t);
    EXPECT_EQ(t.numel(), 468);

    ZD::wlan::internal::heLDPCToneMappingIndices(52, false, t);
    EXPECT_EQ(t[1], 4.0);
    EXPECT_TRUE(isPermutation(t));
    // With dual carrier modulation the 102 tones form two halves of 51, each mapped within itself.
    // The second half starts over at 52, and its next entry is 52 + 3 = 55.
    ZD::wlan::internal::heLDPCToneMappingIndices(106, true, t);
    ASSERT_EQ(t.numel(), 102);
    EXPECT_EQ(t[1], 4.0);
    EXPECT_EQ(t[51], 52.0);
    EXPECT_EQ(t[52], 55.0);
    EXPECT_TRUE(isPermutation(t));
    ZD::wlan::internal::b_heLDPCToneMappingIndices(106, 0.5, t);
    EXPECT_EQ(t[52], 55.0);
    // The HE form returns the 980 indices of one 996-tone half, while the EHT form below spans
    // both with 1960.
    ZD::wlan::internal::heLDPCToneMappingIndices(1992, false, t);
    EXPECT_EQ(t.numel(), 980);
    EXPECT_TRUE(isPermutation(t));
    ZD::wlan::internal::ehtLDPCToneMappingIndices(1992, false, t);
    EXPECT_EQ(t.numel(), 1960);
    EXPECT_TRUE(isPermutation(t));
    // The combined 52+26 unit has 72 data tones, split into halves of 36, so position 36 starts
    // the second half at 37.
    ZD::wlan::internal::ehtLDPCToneMappingIndices(78, true, t);
    EXPECT_EQ(t.numel(), 72);
    EXPECT_EQ(t[1], 4.0);
    EXPECT_EQ(t[36], 37.0);
    for (double size : {26.0, 242.0, 484.0, 996.0}) {
        ZD::wlan::internal::heLDPCToneMappingIndices(size, true, t);
        EXPECT_TRUE(isPermutation(t)) << size;
    }
}

}  // namespace
