// The pre-HE field map and the HE L-STF: rotation, per-chain shifts,
// puncturing and scaling; the short training period and the extended-range
// boost.
#include "baseband/tx/fields_he/l_stf_he.h"
#include "baseband/tx/fields_he/pre_he_field_map.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/baseband/config/config_test_util.h"
#include "tests/baseband/tx/fields/field_test_support.h"

namespace {

using namespace field_test;
using zdtest::row;
using zdtest::text;

ZD::wlanHESUConfig heSU(bool extendedRange = false, double antennas = 1)
{
    ZD::wlanHESUConfig cfg;
    cfg.b_init(text("CBW20"), 3.2, text("LDPC"), 4, antennas, row({0}), row({1}), extendedRange, false, 10,
               text("Direct"), false);
    return cfg;
}

ZD::wlanHEMUConfig heMU(std::initializer_list<double> codes)
{
    ZD::wlanHEMUConfig cfg;
    cfg.init(row(codes), 3.2, 1, 4, 0);
    return cfg;
}

coder::array<creal_T, 1> ramp(int n)
{
    coder::array<creal_T, 1> s;
    s.set_size(n);
    for (int i = 0; i < n; ++i) s[i] = {1.0 + i, 0.5 * i};
    return s;
}

TEST(HePreHEFieldMap, OneChainAt20MHzPassesTheSymbol)
{
    coder::array<creal_T, 3> out;
    const double factor = ZD::wlan::internal::hePreHEFieldMap(ramp(64), 56, heSU(), out);
    EXPECT_DOUBLE_EQ(factor, 64.0 / std::sqrt(56.0));
    ASSERT_EQ(out.size(0), 64);
    ASSERT_EQ(out.size(2), 1);
    for (int i = 0; i < 64; ++i) {
        EXPECT_EQ(out[i].re, 1.0 + i);
        EXPECT_EQ(out[i].im, 0.5 * i);
    }
}

TEST(HePreHEFieldMap, SecondChainCarriesItsCyclicShift)
{
    coder::array<creal_T, 3> out;
    ZD::wlan::internal::hePreHEFieldMap(ramp(64), 56, heSU(false, 2), out);
    ASSERT_EQ(out.size(2), 2);
    for (int r = 0; r < 64; ++r) {
        const int k = r - 32;
        const cd a(out.at(r, 0, 0).re, out.at(r, 0, 0).im);
        const cd b(out.at(r, 0, 1).re, out.at(r, 0, 1).im);
        EXPECT_NEAR(std::abs(b - a * std::polar(1.0, 2 * M_PI * 4 * k / 64)), 0, 1e-9) << k;
    }
}

TEST(HePreHEFieldMap, PuncturedSubchannelIsSilentAndTheRestRaised)
{
    coder::array<creal_T, 3> full;
    coder::array<creal_T, 3> punctured;
    const double f0 = ZD::wlan::internal::hePreHEFieldMap(ramp(256), 224, heMU({192, 192, 192, 192}), full);
    const double f1 = ZD::wlan::internal::hePreHEFieldMap(ramp(256), 224, heMU({192, 113, 192, 192}), punctured);
    EXPECT_NEAR(f1 / f0, std::sqrt(4.0 / 3.0), 1e-12);
    for (int r = 64; r < 128; ++r) EXPECT_EQ(std::abs(cd(punctured[r].re, punctured[r].im)), 0.0) << r;
    // Rotation 1, -1, -1, -1 over the four subchannels.
    EXPECT_EQ(full[10].re, 11.0);
    EXPECT_EQ(full[200].re, -201.0);
}

TEST(HePreHEFieldMap, PrecodingPutsTheFirstLTFColumnOnTheStreams)
{
    ZD::wlanHESUConfig cfg = heSU(false, 4);
    cfg.NumSpaceTimeStreams = 4;
    cfg.PreHESpatialMapping = true;
    coder::array<creal_T, 3> out;
    const double factor = ZD::wlan::internal::hePreHEFieldMap(ramp(64), 56, cfg, out);
    EXPECT_DOUBLE_EQ(factor, 64.0 / std::sqrt(56.0 * 4));
    // Stream 4 carries -sym on data rows and +sym on pilot rows (HE pilots
    // -116, -90, -48, -22, 22, 48, 90, 116 are not multiples of 4 except
    // +-48: pre-HE subcarrier +-12), before its cyclic shift.
    const double shift4 = -600e-9 * 20e6;  // samples
    auto unshifted = [&](int k, int stream) {
        const creal_T v = out.at(k + 32, 0, stream);
        return cd(v.re, v.im) * std::polar(1.0, 2 * M_PI * shift4 * k / 64);
    };
    EXPECT_NEAR(std::abs(unshifted(5, 3) + cd(1.0 + 37, 0.5 * 37)), 0, 1e-9);
    EXPECT_NEAR(std::abs(unshifted(12, 3) - cd(1.0 + 44, 0.5 * 44)), 0, 1e-9);
    EXPECT_EQ(std::abs(cd(out.at(32, 0, 0).re, out.at(32, 0, 0).im)), 0.0);  // DC
}

TEST(HeLSTF, PeriodSixteenAndExtendedRangeBoost)
{
    ZuvevuriruZedudored engine;
    coder::array<creal_T, 2> su;
    coder::array<creal_T, 2> er;
    ZD::wlan::internal::heLSTF(&engine, heSU(), su);
    ZD::wlan::internal::heLSTF(&engine, heSU(true), er);
    ASSERT_EQ(su.size(0), 160);
    for (int t = 16; t < 160; ++t) EXPECT_NEAR(std::abs(sample(su, t, 0) - sample(su, t - 16, 0)), 0, 1e-12);
    for (int t = 0; t < 160; ++t) EXPECT_NEAR(std::abs(sample(er, t, 0) - std::sqrt(2.0) * sample(su, t, 0)), 0, 1e-12);
    // 12 tones of magnitude 1 at 64 / sqrt(12), times sqrt(52/56).
    EXPECT_NEAR(meanPower(su), 52.0 / 56.0, 1e-12);
    coder::array<creal_T, 2> mu;
    ZD::wlan::internal::heLSTF(&engine, heMU({192, 192, 192, 192}), mu);
    EXPECT_EQ(mu.size(0), 640);
}

}  // namespace
