#include "baseband/rx/frontend/field_demodulate.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <random>

#include "baseband/config/tones/ofdm_config_sig.h"
#include "baseband/engine/zuvevuriru_zedudored.h"
#include "baseband/numeric/complex_division.h"
#include "baseband/rx/frontend/ofdm_demodulate.h"
#include "tests/baseband/rx/frontend/frontend_test_support.h"

namespace {

using namespace rx_test;

cf value(const coder::array<creal32_T, 3>& a, int k, int s, int r)
{
    const creal32_T v = a.at(k, s, r);
    return {v.re, v.im};
}

TEST(FieldDemodulateTest, LltfGivesTheKnownSequenceOnBothCopies)
{
    ZuvevuriruZedudored engine;
    const std::vector<double> known = lltfKnownValues();
    coder::array<creal32_T, 3> out;
    ZD::wlanLLTFDemodulate(&engine, toArray(lltf()), text("CBW20"), out);
    ASSERT_EQ(out.size(0), 52);
    ASSERT_EQ(out.size(1), 2);
    for (int s = 0; s < 2; ++s) {
        for (int k = 0; k < 52; ++k) {
            EXPECT_NEAR(std::abs(value(out, k, s, 0) - cf(static_cast<float>(known[k]), 0)), 0.0F, 1e-5F) << k;
        }
    }
    // One sample short of the second copy: only the first one.
    auto shorter = lltf();
    shorter.pop_back();
    ZD::wlanLLTFDemodulate(&engine, toArray(shorter), text("CBW20"), out);
    EXPECT_EQ(out.size(1), 1);
    coder::array<creal32_T, 2> none;
    none.set_size(0, 2);
    ZD::wlanLLTFDemodulate(&engine, none, text("CBW20"), out);
    EXPECT_EQ(out.size(0), 0);
    EXPECT_EQ(out.size(2), 2);
}

TEST(FieldDemodulateTest, WiderLltfRemovesTheCarrierRotation)
{
    ZuvevuriruZedudored engine;
    // Without rotation on the air the upper 20 MHz comes out divided by j.
    coder::array<creal32_T, 3> out;
    ZD::wlanLLTFDemodulate(&engine, toArray(lltf(2)), text("cbw40"), out);
    ASSERT_EQ(out.size(0), 104);
    const std::vector<double> known = lltfKnownValues();
    EXPECT_NEAR(std::abs(value(out, 3, 0, 0) - cf(static_cast<float>(known[3]), 0)), 0.0F, 1e-5F);
    EXPECT_NEAR(std::abs(value(out, 52 + 3, 0, 0) - cf(0, -static_cast<float>(known[3]))), 0.0F, 1e-5F);
    // The transmit road rotates; its L-LTF comes back as the sequence on every subchannel.
    for (const char* cbw : {"CBW40", "CBW80", "CBW160"}) {
        std::vector<cf> stf, x;
        txLegacyFields(engine, cbw, stf, x);
        ZD::wlanLLTFDemodulate(&engine, toArray(x), text(cbw), out);
        const cf gain = value(out, 0, 0, 0) / static_cast<float>(known[0]);
        EXPECT_GT(std::abs(gain), 0.1F) << cbw;
        for (int k = 0; k < out.size(0); ++k) {
            EXPECT_NEAR(std::abs(value(out, k, 1, 0) - gain * static_cast<float>(known[k % 52])), 0.0F, 1e-4F)
                << cbw << " tone " << k;
        }
    }
}

class TrainingFieldScaling : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::mt19937 rng(5);
        samples = toArray({noise(8 * 80, 1.0, rng), noise(8 * 80, 1.0, rng)});
    }

    // The plain wrapper result on the occupied HT/VHT tones of 20 MHz (no rotation there).
    coder::array<creal32_T, 3> plain(int symbols)
    {
        coder::array<double, 1> bins;
        bins.set_size(56);
        int j = 0;
        for (int k = -28; k <= 28; ++k) {
            if (k != 0) bins[j++] = k + 33;
        }
        coder::array<creal32_T, 3> out;
        ZD::wlan::internal::ofdmDemodulate(&engine, rows(samples, 0, 80 * symbols), 64, 16, 56, bins, out);
        return out;
    }

    void expectScaled(const coder::array<creal32_T, 3>& field, const std::vector<float>& factors)
    {
        const auto reference = plain(static_cast<int>(factors.size()));
        ASSERT_EQ(field.size(0), 56);
        ASSERT_EQ(field.size(1), static_cast<int>(factors.size()));
        for (int r = 0; r < 2; ++r) {
            for (std::size_t s = 0; s < factors.size(); ++s) {
                for (int k = 0; k < 56; ++k) {
                    const cf expected = factors[s] * value(reference, k, static_cast<int>(s), r);
                    EXPECT_NEAR(std::abs(value(field, k, static_cast<int>(s), r) - expected), 0.0F, 1e-4F);
                }
            }
        }
    }

    ZuvevuriruZedudored engine;
    coder::array<creal32_T, 2> samples;
};

TEST_F(TrainingFieldScaling, HtLtfDataAndExtensionSymbols)
{
    struct Case {
        double sts, antennas, extension;
        std::vector<float> factors;
    };
    const float r2 = std::sqrt(2.0F);
    const Case cases[] = {
        {2, 2, 0, {r2, r2}},
        {1, 2, 1, {1, 1}},
        {2, 3, 1, {r2, r2, 2}},
        {4, 4, 1, {2, 2, 2, 2}},  // four streams ignore extension streams
    };
    for (const Case& c : cases) {
        ZD::b_wlanHTConfig cfg;
        cfg.init();
        cfg.set_NumSpaceTimeStreams(c.sts);
        cfg.set_NumTransmitAntennas(c.antennas);
        cfg.set_NumExtensionStreams(c.extension);
        coder::array<creal32_T, 3> three;
        three.set_size(samples.size(0), 2, 1);
        std::copy_n(samples.data(), samples.numel(), three.data());
        coder::array<creal32_T, 3> out;
        ZD::wlanHTLTFDemodulate(&engine, three, cfg, out);
        expectScaled(out, c.factors);
    }
}

TEST_F(TrainingFieldScaling, VhtLtfCountsStreamsOverUsers)
{
    ZD::b_wlanVHTConfig cfg;
    cfg.d_init();
    cfg.ChannelBandwidth = text("CBW20");
    cfg.NumSpaceTimeStreams.set_size(1, 2);
    cfg.NumSpaceTimeStreams[0] = 2;
    cfg.NumSpaceTimeStreams[1] = 1;
    coder::array<creal32_T, 3> out;
    ZD::wlanVHTLTFDemodulate(&engine, samples, cfg, out);
    const float r3 = std::sqrt(3.0F);
    expectScaled(out, {r3, r3, r3, r3});
    // Too few samples for the four symbols: nothing.
    ZD::wlanVHTLTFDemodulate(&engine, rows(samples, 0, 300), cfg, out);
    EXPECT_EQ(out.size(0), 0);
}

TEST(FieldDemodulateTest, SigFieldsScaleTheTimeSamplesLikeTheWrapper)
{
    ZuvevuriruZedudored engine;
    std::mt19937 rng(9);
    const auto x = toArray({noise(160, 1.0, rng)});
    coder::array<double, 1> dataBins, pilotBins, dataPositions, pilotPositions;
    coder::array<creal_T, 1> rotation;
    double cp = 0, scaling = 0, tones = 0, subchannels = 0;
    const double n = ZD::wlan::internal::wlanGetOFDMConfig(text("CBW20"), dataBins, pilotBins, rotation, dataPositions,
                                                           pilotPositions, cp, scaling, tones, subchannels);
    coder::array<creal32_T, 3> data, pilots;
    ZD::wlan::internal::wlanOFDMDemodulate(&engine, x, n, cp, dataBins, pilotBins, rotation, scaling, data, pilots);
    ASSERT_EQ(data.size(0), 48);
    ASSERT_EQ(data.size(1), 2);
    ASSERT_EQ(pilots.size(0), 4);
    coder::array<creal32_T, 3> reference;
    ZD::wlan::internal::legacyOFDMDemodulate(&engine, x, n, cp, 1, 52, dataBins, reference);
    for (int s = 0; s < 2; ++s) {
        for (int k = 0; k < 48; ++k) {
            EXPECT_NEAR(std::abs(value(data, k, s, 0) - value(reference, k, s, 0)), 0.0F, 1e-5F);
        }
    }
}

TEST(FieldDemodulateTest, RotationDivisionRepeatsSingleElements)
{
    coder::array<creal_T, 1> rotation;
    rotation.set_size(4);
    rotation[0] = {1, 0};
    rotation[1] = {0, 1};
    rotation[2] = {-1, 0};
    rotation[3] = {0, -1};
    coder::array<creal32_T, 3> values;
    values.set_size(1, 1, 1);
    values[0] = {2, 3};
    coder::array<double, 1> list;
    list.set_size(3);
    list[0] = 2;
    list[1] = 3;
    list[2] = 4;
    ZD::binary_expand_op_94(values, rotation, list);  // one row repeated over the list
    ASSERT_EQ(values.size(0), 3);
    EXPECT_EQ(value(values, 0, 0, 0), cf(3, -2));
    EXPECT_EQ(value(values, 1, 0, 0), cf(-2, -3));
    EXPECT_EQ(value(values, 2, 0, 0), cf(-3, 2));
    ZD::binary_expand_op_119(values, rotation);  // three rows against four factors: the factors win
    EXPECT_EQ(values.size(0), 4);
}

// Factors of exactly one (of either zero sign in the imaginary part) among
// others give the complex quotient to the bit: zero parts of either sign,
// subnormals, infinities and not-a-number values in the values divided.
TEST(FieldDemodulateTest, RotationDivisionByOneIsTheQuotientToTheBit)
{
    constexpr float kInf = std::numeric_limits<float>::infinity();
    const float parts[] = {0.0F, -0.0F, 1.5F, -2.0F, 1e-41F, kInf, -kInf, std::numeric_limits<float>::quiet_NaN()};
    const creal_T factors[] = {{1, 0}, {1, -0.0}, {0, 1}, {-1, 0}, {1, 1e-9}};
    constexpr int kParts = static_cast<int>(std::size(parts));
    constexpr int kFactors = static_cast<int>(std::size(factors));
    coder::array<creal_T, 1> rotation;
    rotation.set_size(kFactors);
    for (int f = 0; f < kFactors; ++f) rotation[f] = factors[f];
    coder::array<creal32_T, 3> values, original;
    coder::array<double, 1> list;
    const int rows = kParts * kParts * kFactors;
    values.set_size(rows, 1, 1);
    list.set_size(rows);
    for (int k = 0; k < rows; ++k) {
        values[k] = {parts[k % kParts], parts[k / kParts % kParts]};
        list[k] = k / (kParts * kParts) + 1;
    }
    original = values;
    ZD::binary_expand_op_94(values, rotation, list);
    const auto bits = [](float v) { return std::bit_cast<std::uint32_t>(v); };
    for (int k = 0; k < rows; ++k) {
        const creal_T f = factors[k / (kParts * kParts)];
        const creal32_T expected =
            ZD::detail::divide(original[k], creal32_T{static_cast<float>(f.re), static_cast<float>(f.im)});
        const creal32_T got = values[k];
        EXPECT_TRUE(bits(got.re) == bits(expected.re) || (std::isnan(got.re) && std::isnan(expected.re))) << k;
        EXPECT_TRUE(bits(got.im) == bits(expected.im) || (std::isnan(got.im) && std::isnan(expected.im))) << k;
    }
}

}  // namespace
