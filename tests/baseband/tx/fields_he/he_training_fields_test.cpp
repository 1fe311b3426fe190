// HE-STF and HE-LTF: the standard's HE-STF sequence, periods and powers, the
// 2x/1x symbols as the first period of the full-length modulation, the P
// matrix on data and pilot subcarriers, RU power shares and refusals.
#include "baseband/tx/fields_he/ltf_he.h"
#include "baseband/tx/fields_he/stf_he.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>

#include "tests/baseband/config/config_test_util.h"
#include "tests/baseband/tx/fields/field_test_support.h"
#include "tests/baseband/tx/fields_he/refusal_cases.h"

namespace {

using namespace field_test;
using zdtest::row;
using zdtest::text;

ZD::wlanHESUConfig heSU(double streams = 1, bool extendedRange = false)
{
    ZD::wlanHESUConfig cfg;
    cfg.b_init(text("CBW20"), 3.2, text("LDPC"), 4, streams, row({0}), row({streams}), extendedRange, false, 10,
               text("Direct"), false);
    return cfg;
}

// The HE-STF of a non-trigger-based PPDU at 20 MHz (27.3.11.9): subcarriers
// -112:16:112 carry M (1 + j)/sqrt(2), M = -1 -1 -1 1 1 1 -1 [0] 1 1 -1 1 1 -1 1.
const int kSTFSigns[15] = {-1, -1, -1, 1, 1, 1, -1, 0, 1, 1, -1, 1, 1, -1, 1};

TEST(HeSTF, TwentyMHzSingleUserIsTheStandardSequence)
{
    ZuvevuriruZedudored engine;
    coder::array<creal_T, 2> y;
    ZD::wlan::internal::heSTF(&engine, heSU(), y);
    ASSERT_EQ(y.size(0), 80);
    for (int t = 16; t < 80; ++t) EXPECT_NEAR(std::abs(sample(y, t, 0) - sample(y, t - 16, 0)), 0, 1e-12);
    EXPECT_NEAR(meanPower(y), 1.0, 1e-12);
    // 16-point DFT of one period: bin m is subcarrier 16 m, 14 tones share the power.
    const std::vector<cd> x = demodulate(y, 0, 0, 16);
    for (int m = -7; m <= 7; ++m) {
        const cd expected = double(kSTFSigns[m + 7]) * cd(1, 1) / std::sqrt(2.0) / std::sqrt(14.0);
        EXPECT_NEAR(std::abs(x[m + 8] / 16.0 - expected), 0, 1e-12) << m;
    }
    EXPECT_NEAR(std::abs(x[0]), 0, 1e-12);  // subcarrier -128 is outside the RU

    coder::array<creal_T, 2> er;
    ZD::wlan::internal::heSTF(&engine, heSU(1, true), er);
    for (int t = 0; t < 80; ++t) EXPECT_NEAR(std::abs(sample(er, t, 0) - std::sqrt(2.0) * sample(y, t, 0)), 0, 1e-12);
}

TEST(HeSTF, LengthsPerBandwidth)
{
    ZuvevuriruZedudored engine;
    const char* widths[] = {"CBW20", "CBW40", "CBW80", "CBW160"};
    const int samples[] = {80, 160, 320, 640};
    for (int i = 0; i < 4; ++i) {
        ZD::wlanHESUConfig cfg;
        cfg.b_init(text(widths[i]), 3.2, text("LDPC"), 4, 2, row({0}), row({2}), false, false, 10, text("Direct"),
                   false);
        coder::array<creal_T, 2> y;
        ZD::wlan::internal::heSTF(&engine, cfg, y);
        EXPECT_EQ(y.size(0), samples[i]) << widths[i];
        EXPECT_EQ(y.size(1), 2);
        EXPECT_NEAR(meanPower(y), 1.0, 1e-9) << widths[i];  // summed over antennas
    }
}

// Two 106-tone RUs at 20 MHz, the upper one boosted.
ZD::wlanHEMUConfig twoRUs(double boost)
{
    ZD::wlanHEMUConfig cfg;
    cfg.init(row({96}), 3.2, 1, 4, 0);
    cfg.RU[1].PowerBoostFactor = boost;
    return cfg;
}

TEST(HeTrainingFields, PowerUnderDirectMappingAndRUShares)
{
    ZuvevuriruZedudored engine;
    for (double boost : {1.0, 2.0}) {
        ZD::wlanHEMUConfig one;
        one.init(row({192}), 3.2, 1, 4, 0);
        one.RU[0].PowerBoostFactor = boost;
        coder::array<creal_T, 2> stf;
        coder::array<creal_T, 2> ltf;
        ZD::wlan::internal::heSTF(&engine, one, stf);
        ZD::wlan::internal::heLTF(&engine, one, ltf);
        EXPECT_NEAR(meanPower(stf), 1.0, 1e-12) << boost;
        EXPECT_NEAR(bodyPower(ltf, 256, 1), 1.0, 1e-12) << boost;
    }
    for (double boost : {1.0, 2.0}) {
        const ZD::wlanHEMUConfig cfg = twoRUs(boost);
        coder::array<creal_T, 2> stf;
        ZD::wlan::internal::heSTF(&engine, cfg, stf);
        EXPECT_NEAR(meanPower(stf), 1.0, 1e-12) << boost;
        coder::array<creal_T, 2> ltf;
        ZD::wlan::internal::heLTF(&engine, cfg, ltf);
        ASSERT_EQ(ltf.size(0), 320);
        const std::vector<cd> x = demodulate(ltf, 0, 64, 256);
        double lower = 0, upper = 0, total = 0;
        for (int k = -128; k < 128; ++k) {
            const double p = std::norm(x[k + 128]) / (256.0 * 256.0);
            total += p;
            (k < 0 ? lower : upper) += p;
        }
        EXPECT_NEAR(total, 1.0, 1e-12) << boost;
        EXPECT_NEAR(upper / total, boost * boost / (1 + boost * boost), 1e-12) << boost;
    }
}

TEST(HeLTF, SymbolLengthsAndCounts)
{
    ZuvevuriruZedudored engine;
    struct Case {
        double ltfType, gi, streams;
        int symbolSamples, symbols;
    };
    const Case cases[] = {{4, 3.2, 1, 320, 1}, {2, 1.6, 1, 160, 1}, {1, 0.8, 1, 80, 1},
                          {4, 3.2, 3, 320, 4}, {2, 0.8, 5, 144, 6}, {4, 0.8, 7, 272, 8}};
    for (const Case& c : cases) {
        ZD::wlanHESUConfig cfg = heSU(c.streams);
        cfg.HELTFType = c.ltfType;
        cfg.GuardInterval = c.gi;
        coder::array<creal_T, 2> y;
        ZD::wlan::internal::heLTF(&engine, cfg, y);
        EXPECT_EQ(y.size(0), c.symbolSamples * c.symbols) << c.ltfType << " " << c.streams;
        EXPECT_EQ(y.size(1), c.streams);
    }
}

TEST(HeLTF, CompressedTypesAreTheFirstPeriodOfTheFullModulation)
{
    ZuvevuriruZedudored engine;
    for (double type : {4.0, 2.0, 1.0}) {
        ZD::wlanHESUConfig cfg = heSU();
        cfg.HELTFType = type;
        cfg.GuardInterval = type == 2.0 ? 1.6 : (type == 1.0 ? 0.8 : 3.2);
        const int f = type == 4.0 ? 1 : (type == 2.0 ? 2 : 4);
        const int m = 256 / f;
        coder::array<creal_T, 2> y;
        ZD::wlan::internal::heLTF(&engine, cfg, y);
        const int cp = static_cast<int>(std::lround(cfg.GuardInterval * 20));
        ASSERT_EQ(y.size(0), m + cp);
        // The useful part's m-point spectrum: values only on every f-th
        // subcarrier of the RU (-122..-2, 2..122), real, of one magnitude.
        const std::vector<cd> x = demodulate(y, 0, cp, m);
        double power = 0;
        int tones = 0;
        for (int b = -m / 2; b < m / 2; ++b) {
            const int k = b * f;
            const cd v = x[b + m / 2];
            power += std::norm(v) / (double(m) * m);
            EXPECT_NEAR(v.imag(), 0, 1e-9) << type << " " << k;
            const bool inRU = std::abs(k) >= 2 && std::abs(k) <= 122;
            if (!inRU) {
                EXPECT_NEAR(std::abs(v), 0, 1e-9) << type << " " << k;
                continue;
            }
            if (std::abs(v) > 1e-9) {
                ++tones;
                EXPECT_NEAR(std::abs(v) / m, std::sqrt(f / 242.0), 1e-12) << type << " " << k;
            }
        }
        // Every RU subcarrier of the type's spacing is occupied: 242, 122, 60
        // tones, each at f / 242 (the 4x field at power 1).
        EXPECT_EQ(tones, type == 4.0 ? 242 : (type == 2.0 ? 122 : 60)) << type;
        EXPECT_NEAR(power, tones * f / 242.0, 1e-9) << type;
        // Full-length modulation of the same grid: the 2x/1x useful part
        // repeated f times is that 256-sample symbol (period m).
        std::vector<cd> full(256);
        for (int t = 0; t < 256; ++t) {
            cd acc = 0;
            for (int b = -m / 2; b < m / 2; ++b) acc += x[b + m / 2] * std::polar(1.0, 2 * M_PI * b * f * t / 256.0);
            full[t] = acc / double(m);
        }
        for (int t = 0; t < m; ++t) EXPECT_NEAR(std::abs(full[t] - sample(y, cp + t, 0)), 0, 1e-12);
    }
}

TEST(HeLTF, TwoStreamsFollowThePMatrixPilotsItsFirstRow)
{
    ZuvevuriruZedudored engine;
    coder::array<creal_T, 2> y;
    ZD::wlan::internal::heLTF(&engine, heSU(2), y);
    ASSERT_EQ(y.size(0), 640);
    // Antenna 2 carries stream 2: V, V on data subcarriers, V, -V on pilots.
    // Antenna 1 carries stream 1: V, -V everywhere.
    const std::vector<cd> a1s1 = demodulate(y, 0, 64, 256), a1s2 = demodulate(y, 0, 384, 256);
    const std::vector<cd> a2s1 = demodulate(y, 1, 64, 256), a2s2 = demodulate(y, 1, 384, 256);
    for (int k : {-116, -90, -48, -22, 22, 48, 90, 116}) {
        EXPECT_NEAR(std::abs(a2s2[k + 128] + a2s1[k + 128]), 0, 1e-9) << k;
        EXPECT_NEAR(std::abs(a1s2[k + 128] + a1s1[k + 128]), 0, 1e-9) << k;
    }
    for (int k : {-100, -21, 3, 60, 121}) {
        EXPECT_GT(std::abs(a2s1[k + 128]), 1.0);
        EXPECT_NEAR(std::abs(a2s2[k + 128] - a2s1[k + 128]), 0, 1e-9) << k;
        EXPECT_NEAR(std::abs(a1s2[k + 128] + a1s1[k + 128]), 0, 1e-9) << k;
    }
}

TEST(HeLTF, MultiUserRUsShareTheSymbolCountOfTheLargest)
{
    // Two 106-tone RUs: one stream in the lower, three in the upper RU, whose
    // custom mapping sends its second stream to the one antenna.
    ZuvevuriruZedudored engine;
    ZD::wlanHEMUConfig cfg = twoRUs(1.0);
    cfg.User[1].NumSpaceTimeStreams = 3;
    ZD::config::assign(cfg.RU[1].SpatialMapping, "Custom");
    cfg.RU[1].SpatialMappingMatrix.set_size(3, 1, 1);
    cfg.RU[1].SpatialMappingMatrix[0] = {0, 0};
    cfg.RU[1].SpatialMappingMatrix[1] = {1, 0};
    cfg.RU[1].SpatialMappingMatrix[2] = {0, 0};
    coder::array<creal_T, 2> y;
    ZD::wlan::internal::heLTF(&engine, cfg, y);
    ASSERT_EQ(y.size(0), 4 * 320);
    std::vector<std::vector<cd>> x;
    for (int n = 0; n < 4; ++n) x.push_back(demodulate(y, 0, 320 * n + 64, 256));
    // P rows 1 and 2 of the 4 x 4 matrix; pilots use row 1 on every stream.
    const double row1[4] = {1, -1, 1, 1};
    const double row2[4] = {1, 1, -1, 1};
    auto ratio = [&](int k, int n) { return x[n][k + 128] / x[0][k + 128]; };
    for (int n = 1; n < 4; ++n) {
        EXPECT_NEAR(std::abs(ratio(-100, n) - row1[n]), 0, 1e-9) << n;  // lower RU data
        EXPECT_NEAR(std::abs(ratio(20, n) - row2[n]), 0, 1e-9) << n;    // upper RU data
        EXPECT_NEAR(std::abs(ratio(22, n) - row1[n]), 0, 1e-9) << n;    // upper RU pilot
    }
}

TEST(HeTrainingFields, Refusals)
{
    ZuvevuriruZedudored engine;
    coder::array<creal_T, 2> y;
    he_field_test::expectRefusals({
        {"9 streams", [&] { auto c = heSU(); c.NumSpaceTimeStreams = 9; ZD::wlan::internal::heLTF(&engine, c, y); },
         "9 space-time streams"},
        {"STF with 9 streams",
         [&] { auto c = heSU(); c.NumSpaceTimeStreams = 9; ZD::wlan::internal::heSTF(&engine, c, y); },
         "9 space-time streams"},
        {"MU 2x LTF with GI 3.2",
         [&] { auto c = twoRUs(1); c.HELTFType = 2; ZD::wlan::internal::heLTF(&engine, c, y); },
         "cannot be signalled"},
        {"SU 1x LTF with GI 3.2",
         [&] { auto c = heSU(); c.HELTFType = 1; ZD::wlan::internal::heLTF(&engine, c, y); }, "cannot be signalled"},
    });
}

}  // namespace
