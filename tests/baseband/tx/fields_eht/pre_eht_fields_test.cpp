// The pre-EHT fields (L-STF, L-LTF with its timing references, L-SIG, U-SIG)
// against the standard's sequences and bit layouts written out here: rotation,
// puncturing, per-chain shifts and the power normalisation of the field map.
#include "baseband/tx/fields_eht/eht_l_ltf.h"
#include "baseband/tx/fields_eht/eht_l_sig.h"
#include "baseband/tx/fields_eht/eht_l_stf.h"
#include "baseband/tx/fields_eht/pre_eht_field_map.h"
#include "baseband/tx/fields_eht/u_sig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/baseband/config/config_test_util.h"
#include "tests/baseband/tx/fields/field_test_support.h"

namespace {

using namespace field_test;
using ZD::coder::array;
namespace wi = ZD::wlan::internal;

double cbwMHz(const char* bandwidth)
{
    return std::stod(std::string(bandwidth).substr(3));
}

// An EHT SU configuration of one user (MCS 0, BCC) with EHT-SIG at MCS 0.
ZD::d_wlanEHTMUConfig su(const char* bandwidth, double antennas = 1.0)
{
    ZD::d_wlanEHTMUConfig cfg;
    using Init = void (ZD::d_wlanEHTMUConfig::*)(ZuvevuriruZedudored*, double, double, double, double, bool);
    const double mhz = cbwMHz(bandwidth);
    const Init init = mhz == 20.0    ? &ZD::d_wlanEHTMUConfig::init
                      : mhz == 40.0  ? &ZD::d_wlanEHTMUConfig::b_init
                      : mhz == 80.0  ? &ZD::d_wlanEHTMUConfig::c_init
                      : mhz == 160.0 ? &ZD::d_wlanEHTMUConfig::d_init
                                     : &ZD::d_wlanEHTMUConfig::e_init;
    (cfg.*init)(nullptr, 3.2, 4.0, antennas, 0.0, false);
    cfg.EHTSIGMCS = 0.0;
    cfg.User[0].MCS = 0.0;
    cfg.User[0].ChannelCoding = ZD::wlan::type::ChannelCoding::BCC;
    return cfg;
}

array<bool, 2> mask(std::initializer_list<bool> flags)
{
    array<bool, 2> m;
    m.set_size(1, static_cast<int>(flags.size()));
    int i = 0;
    for (bool f : flags) m[i++] = f;
    return m;
}

array<creal_T, 2> ones(int rows, int cols)
{
    array<creal_T, 2> x;
    x.set_size(rows, cols);
    for (int i = 0; i < x.numel(); ++i) x[i] = {1.0, 0.0};
    return x;
}

cd at(const array<creal_T, 3>& g, int r, int s, int a)
{
    const creal_T v = g.at(r, s, a);
    return {v.re, v.im};
}

class PreEHTFields : public ::testing::Test {
protected:
    ZuvevuriruZedudored engine;
};

TEST(PreEHTFieldMap, RotationPuncturingAndFactor)
{
    struct Case {
        const char* bandwidth;
        std::vector<bool> punctured;
        bool ofdma;
        double tones;
        double factor;
    };
    const Case cases[] = {
        {"CBW20", {false}, false, 52.0, 8.875203139603666},
        {"CBW80", {false, true, false, false}, true, 208.0, 20.496403687051156},
        {"CBW320", {false, true, false, false, false, false, false, false}, false, 832.0, 37.95196501304839},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bandwidth);
        ZD::d_wlanEHTMUConfig cfg = su(c.bandwidth);
        cfg.IsOFDMA = c.ofdma;
        cfg.PuncturedSubchannels.set_size(1, static_cast<int>(c.punctured.size()));
        for (std::size_t i = 0; i < c.punctured.size(); ++i) cfg.PuncturedSubchannels[static_cast<int>(i)] = c.punctured[i];
        const int n = 64 * static_cast<int>(cbwMHz(c.bandwidth) / 20);
        array<creal_T, 3> out;
        EXPECT_NEAR(wi::ehtPreEHTFieldMap(ones(n, 2), c.tones, cfg, out), c.factor, 1e-9);
        ASSERT_EQ(out.size(0), n);
        ASSERT_EQ(out.size(1), 2);
        // Expected per-subchannel factors: 1 / 1,-1,-1,-1 / the 320 MHz list;
        // a punctured entry covers one 20 MHz subchannel (OFDMA) or two (320 MHz non-OFDMA).
        const std::vector<double> rot320 = {1, -1, -1, -1, 1, -1, -1, -1, -1, 1, 1, 1, -1, 1, 1, 1};
        for (int s = 0; s < n / 64; ++s) {
            double want = n == 64 ? 1.0 : (n == 256 ? (s == 0 ? 1.0 : -1.0) : rot320[static_cast<std::size_t>(s)]);
            const int flag = (n == 1024 && !c.ofdma) ? s / 2 : s;
            if (c.punctured[static_cast<std::size_t>(flag)]) want = 0.0;
            for (int sym = 0; sym < 2; ++sym) EXPECT_EQ(at(out, 64 * s + 5, sym, 0), cd(want, 0.0)) << s;
        }
    }
}

TEST(PreEHTFieldMap, FortyMegahertzUpperSubchannelTurnsByJAndChainsAreShifted)
{
    ZD::d_wlanEHTMUConfig cfg = su("CBW40", 2.0);
    array<creal_T, 3> out;
    wi::ehtPreEHTFieldMap(ones(128, 1), 104.0, cfg, out);
    ASSERT_EQ(out.size(2), 2);
    for (int r = 0; r < 128; ++r) {
        const int k = r - 64;
        EXPECT_EQ(at(out, r, 0, 0), r < 64 ? cd(1.0, 0.0) : cd(0.0, 1.0)) << r;
        // -200 ns at 40 MHz: -8 samples.
        const cd want = at(out, r, 0, 0) * std::polar(1.0, -2.0 * M_PI * k * -8.0 / 128.0);
        EXPECT_NEAR(std::abs(at(out, r, 0, 1) - want), 0.0, 1e-12) << r;
    }
}

TEST(PreEHTFieldMap, RefusesWhatItCannotNormalise)
{
    ZD::d_wlanEHTMUConfig cfg = su("CBW80");
    array<creal_T, 3> out;
    cfg.IsOFDMA = true;
    cfg.PuncturedSubchannels = mask({true, true, true, true});
    EXPECT_THROW(wi::ehtPreEHTFieldMap(ones(256, 1), 208.0, cfg, out), std::invalid_argument);
    cfg = su("CBW80", 10.0);
    EXPECT_THROW(wi::ehtPreEHTFieldMap(ones(256, 1), 208.0, cfg, out), std::invalid_argument);
    cfg = su("CBW80");
    EXPECT_THROW(wi::ehtPreEHTFieldMap(ones(64, 1), 208.0, cfg, out), std::invalid_argument);
}

TEST_F(PreEHTFields, LegacyShortTrainingPeriodsAndPower)
{
    for (const char* bw : {"CBW20", "CBW80", "CBW320"}) {
        SCOPED_TRACE(bw);
        array<creal_T, 2> y;
        wi::ehtLSTF(&engine, su(bw), y);
        const int n = 64 * static_cast<int>(cbwMHz(bw) / 20);
        ASSERT_EQ(y.size(0), 160 * n / 64);
        const int period = n / 4;
        for (int t = period; t < y.size(0); ++t) EXPECT_NEAR(std::abs(sample(y, t, 0) - sample(y, t - period, 0)), 0.0, 1e-9);
        // Unit power on the 12 tones per subchannel, reduced by the 52/56 of the L-SIG tones.
        EXPECT_NEAR(meanPower(y), 52.0 / 56.0, 1e-9);
        // The 20 MHz subchannel pattern: (1+j)/sqrt(2) signs of the legacy short sequence.
        const std::vector<cd> x = demodulate(y, 0, 0, n);
        const double scale = n / std::sqrt(12.0 * n / 64) * std::sqrt(52.0 / 56.0) * M_SQRT1_2;
        const int plus[] = {-24, -16, -4, 12, 16, 20, 24};
        const int minus[] = {-20, -12, -8, 4, 8};
        const cd rot0 = 1.0;  // the lowest subchannel is never rotated
        for (int k : plus) EXPECT_NEAR(std::abs(x[static_cast<std::size_t>(k + 32)] - rot0 * scale * cd(1, 1)), 0.0, 1e-8);
        for (int k : minus) EXPECT_NEAR(std::abs(x[static_cast<std::size_t>(k + 32)] + rot0 * scale * cd(1, 1)), 0.0, 1e-8);
    }
}

TEST_F(PreEHTFields, LegacyLongTrainingAgainstTheStandardSequence)
{
    array<creal_T, 2> y;
    wi::ehtLLTF(&engine, su("CBW20"), y);
    ASSERT_EQ(y.size(0), 160);
    for (int t = 0; t < 32; ++t) EXPECT_NEAR(std::abs(sample(y, t, 0) - sample(y, t + 64, 0)), 0.0, 1e-12);
    for (int t = 32; t < 96; ++t) EXPECT_NEAR(std::abs(sample(y, t, 0) - sample(y, t + 64, 0)), 0.0, 1e-12);
    const std::vector<cd> x = demodulate(y, 0, 32, 64);
    const double scale = 64.0 / std::sqrt(56.0);
    for (int k = -26; k <= 26; ++k) {
        EXPECT_NEAR(std::abs(x[static_cast<std::size_t>(k + 32)] - scale * standardLLTF()[static_cast<std::size_t>(k + 26)]), 0.0,
                    1e-9)
            << k;
    }
}

TEST_F(PreEHTFields, LongTrainingTimingReferences)
{
    ZD::b_wlanEHTMUConfig ref;
    ref.init(nullptr);
    array<creal_T, 2> nominal;
    array<creal_T, 2> fast;
    wi::ehtLLTF(&engine, ref, nominal);
    wi::b_ehtLLTF(&engine, ref, fast);
    ASSERT_EQ(nominal.size(0), 2560);
    ASSERT_EQ(nominal.size(1), 1);
    ASSERT_EQ(fast.size(0), 3200);
    // The 1.25 reference carries the nominal spectrum: the same tones, nothing outside.
    const std::vector<cd> a = demodulate(nominal, 0, 512, 1024);
    const std::vector<cd> b = demodulate(fast, 0, 640, 1280);
    for (int k = -640; k < 640; ++k) {
        const cd want = (k >= -512 && k < 512) ? a[static_cast<std::size_t>(k + 512)] * 1.25 : 0.0;
        ASSERT_NEAR(std::abs(b[static_cast<std::size_t>(k + 640)] - want), 0.0, 1e-7) << k;
    }
    // Subchannels 1, 2, 3, 5, 6, 7, 8 and 12 negated: subcarrier -26 of each.
    const std::vector<int> negated = {0, 1, 1, 1, 0, 1, 1, 1, 1, 0, 0, 0, 1, 0, 0, 0};
    for (int s = 0; s < 16; ++s) {
        const double v = a[static_cast<std::size_t>(64 * s + 6)].real();
        EXPECT_EQ(v < 0.0, negated[static_cast<std::size_t>(s)] == 1) << s;  // L(-26) = +1
    }

    ZD::e_wlanEHTMUConfig tmpl;
    tmpl.init(nullptr, zdtest::text("CBW20"));
    array<creal_T, 2> twice;
    array<creal_T, 2> once;
    wi::ehtLLTF(&engine, tmpl, 2.0, twice);
    wi::ehtLLTF(&engine, tmpl, 1.0, once);
    EXPECT_EQ(twice.size(0), 320);
    array<creal_T, 2> plain;
    wi::ehtLLTF(&engine, su("CBW20"), plain);
    ASSERT_EQ(once.size(0), plain.size(0));
    for (int t = 0; t < once.size(0); ++t) EXPECT_NEAR(std::abs(sample(once, t, 0) - sample(plain, t, 0)), 0.0, 1e-12);
    // At 1.2 times the rate (24 MHz) no 76.8-point transform exists: the
    // field sampled at those times has 192 samples, every sixth one the
    // nominal field's sample five nominal samples on.
    array<creal_T, 2> at24;
    wi::ehtLLTF(&engine, tmpl, 1.2, at24);
    ASSERT_EQ(at24.size(0), 192);
    for (int j = 0; j < 32; ++j) {
        EXPECT_NEAR(std::abs(sample(at24, 6 * j, 0) - sample(plain, 5 * j, 0)), 0.0, 1e-12) << j;
    }
}

TEST(EHTLSIG, LengthAndBitsFromTheTransmitTime)
{
    EXPECT_EQ(wi::ehtLSIGLength(100.0), 57.0);
    EXPECT_EQ(wi::ehtLSIGLength(102.0), 60.0);
    const Bits want = {1, 1, 0, 1, 0, 1, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0};
    const auto bits = wi::ehtLSIGBits(57.0);
    EXPECT_EQ(Bits(bits.begin(), bits.end()), want);
    EXPECT_THROW(wi::ehtLSIGBits(4096.0), std::invalid_argument);
    EXPECT_THROW(wi::ehtLSIGBits(-3.0), std::invalid_argument);
}

TEST_F(PreEHTFields, LSIGSymbolCarriesTheCodedBitsAndExtraTones)
{
    ZD::d_wlanEHTMUConfig cfg = su("CBW40");
    array<double, 2> lengths;
    double txTime = 0.0;
    double pe = 0.0;
    cfg.validateMCSLength(lengths, txTime, pe);
    Bits info;
    append(info, 0b1011, 4);  // 1, 1, 0, 1
    append(info, 0, 1);
    const unsigned long long length = static_cast<unsigned long long>(std::ceil((txTime - 20.0) / 4.0) * 3 - 3);
    append(info, length, 12);
    int ones = 0;
    for (int b : info) ones += b;
    append(info, static_cast<unsigned long long>(ones % 2), 1);
    append(info, 0, 6);
    const Bits coded = interleaveBPSK(convolve(info), 16);

    array<creal_T, 2> y;
    wi::ehtLSIG(&engine, cfg, y);
    ASSERT_EQ(y.size(0), 160);
    const std::vector<cd> x = demodulate(y, 0, 32, 128);
    const double scale = 128.0 / std::sqrt(112.0);
    const std::vector<int> tones = legacyDataTones();
    for (int s = 0; s < 2; ++s) {
        const cd rot = s == 0 ? cd(1, 0) : cd(0, 1);
        auto tone = [&](int k) { return x[static_cast<std::size_t>(64 * s + 32 + k)] / (scale * rot); };
        for (std::size_t i = 0; i < tones.size(); ++i) EXPECT_NEAR(std::abs(tone(tones[i]) - (2.0 * coded[i] - 1.0)), 0.0, 1e-9);
        EXPECT_NEAR(std::abs(tone(-28) + 1.0) + std::abs(tone(-27) + 1.0) + std::abs(tone(27) + 1.0) + std::abs(tone(28) - 1.0),
                    0.0, 1e-9);
        EXPECT_NEAR(std::abs(tone(-21) - 1.0) + std::abs(tone(-7) - 1.0) + std::abs(tone(7) - 1.0) + std::abs(tone(21) + 1.0),
                    0.0, 1e-9);
    }
}

TEST_F(PreEHTFields, USIGOfTwentyMegahertzSingleUser)
{
    ZD::d_wlanEHTMUConfig cfg = su("CBW20");
    // U-SIG-1: version 000, bandwidth 000, DL, colour 0, TXOP 127, disregard, validate.
    Bits want = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    // U-SIG-2: PPDU type 1, validate, no puncturing, validate, MCS 0, two EHT-SIG symbols.
    const Bits second = {1, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0};
    want.insert(want.end(), second.begin(), second.end());
    const Bits crc = {0, 1, 1, 0};
    const Bits check = crc8(want);
    EXPECT_EQ(Bits(check.begin(), check.begin() + 4), crc);
    want.insert(want.end(), crc.begin(), crc.end());
    append(want, 0, 6);

    array<signed char, 2> bits;
    wi::ehtUSIGBits(cfg, 2.0, bits);
    ASSERT_EQ(bits.size(0), 52);
    ASSERT_EQ(bits.size(1), 1);
    EXPECT_EQ(Bits(bits.begin(), bits.end()), want);

    const Bits coded = convolve(want);
    array<creal_T, 2> y;
    wi::ehtUSIG(&engine, cfg, y);
    ASSERT_EQ(y.size(0), 160);
    const double scale = 64.0 / std::sqrt(56.0);
    const std::vector<int> tones = htDataTones20();
    for (int sym = 0; sym < 2; ++sym) {
        const Bits block = interleaveBPSK(Bits(coded.begin() + 52 * sym, coded.begin() + 52 * sym + 52), 13);
        const std::vector<cd> x = demodulate(y, 0, 80 * sym + 16, 64);
        for (std::size_t i = 0; i < tones.size(); ++i) {
            EXPECT_NEAR(std::abs(x[static_cast<std::size_t>(tones[i] + 32)] / scale - (2.0 * block[i] - 1.0)), 0.0, 1e-9)
                << sym << " " << tones[i];
        }
        EXPECT_NEAR(std::abs(x[32 + 21] / scale + 1.0), 0.0, 1e-9);
    }
}

TEST(USIG, PuncturingAndFieldCodes)
{
    struct Case {
        const char* bandwidth;
        bool ofdma;
        std::vector<bool> punctured;
        double channelValue;
        std::vector<Bits> puncturingBits;  // B3-B7 of each subblock
    };
    const Case cases[] = {
        {"CBW80", true, {false, false, false, false}, 0, {{1, 1, 1, 1, 1}}},
        {"CBW80", true, {false, true, false, false}, 0, {{1, 0, 1, 1, 1}}},
        {"CBW160", true, {false, false, true, false, false, false, false, false}, 0, {{1, 1, 0, 1, 1}, {1, 1, 1, 1, 1}}},
        {"CBW40", true, {false, true}, 0, {{1, 0, 1, 0, 1}}},
        {"CBW40", false, {false}, 3, {{0, 0, 0, 0, 0}}},
        {"CBW80", false, {false, false, false, false}, 1, {{1, 0, 0, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.bandwidth) + (c.ofdma ? " OFDMA" : ""));
        ZD::d_wlanEHTMUConfig cfg = su(c.bandwidth);
        cfg.IsOFDMA = c.ofdma;
        cfg.PuncturedChannelInfo = c.channelValue;
        cfg.PuncturedSubchannels.set_size(1, static_cast<int>(c.punctured.size()));
        for (std::size_t i = 0; i < c.punctured.size(); ++i) cfg.PuncturedSubchannels[static_cast<int>(i)] = c.punctured[i];
        array<signed char, 2> bits;
        wi::ehtUSIGBits(cfg, 1.0, bits);
        ASSERT_EQ(bits.size(1), static_cast<int>(c.puncturingBits.size()));
        for (int s = 0; s < bits.size(1); ++s) {
            Bits got;
            for (int i = 29; i < 34; ++i) got.push_back(bits.at(i, s));
            EXPECT_EQ(got, c.puncturingBits[static_cast<std::size_t>(s)]) << s;
            Bits covered;
            for (int i = 0; i < 42; ++i) covered.push_back(bits.at(i, s));
            const Bits crc = crc8(covered);
            for (int i = 0; i < 4; ++i) EXPECT_EQ(bits.at(42 + i, s), crc[static_cast<std::size_t>(i)]);
        }
    }

    ZD::d_wlanEHTMUConfig wide = su("CBW320");
    array<signed char, 2> bits;
    wi::ehtUSIGBits(wide, 1.0, bits);
    EXPECT_EQ(bits.size(1), 4);
    EXPECT_EQ(Bits({bits[3], bits[4], bits[5]}), Bits({0, 0, 1}));
    wide.Channelization = 2.0;
    wi::ehtUSIGBits(wide, 1.0, bits);
    EXPECT_EQ(Bits({bits[3], bits[4], bits[5]}), Bits({1, 0, 1}));
    wide.EHTSIGMCS = 3.0;
    wi::ehtUSIGBits(wide, 1.0, bits);
    EXPECT_EQ(Bits({bits[35], bits[36]}), Bits({0, 1}));
    wide.EHTSIGMCS = 15.0;
    wi::ehtUSIGBits(wide, 1.0, bits);
    EXPECT_EQ(Bits({bits[35], bits[36]}), Bits({1, 1}));
}

TEST(USIG, RefusesValuesItCannotSignal)
{
    struct Case {
        const char* what;
        void (*change)(ZD::d_wlanEHTMUConfig&);
        double symbols;
    };
    const Case cases[] = {
        {"BSS colour 64", [](ZD::d_wlanEHTMUConfig& c) { c.BSSColor = 64.0; }, 1.0},
        {"punctured channel value 32", [](ZD::d_wlanEHTMUConfig& c) { c.PuncturedChannelInfo = 32.0; }, 1.0},
        {"EHT-SIG MCS 2", [](ZD::d_wlanEHTMUConfig& c) { c.EHTSIGMCS = 2.0; }, 1.0},
        {"33 EHT-SIG symbols", [](ZD::d_wlanEHTMUConfig&) {}, 33.0},
        {"short OFDMA list",
         [](ZD::d_wlanEHTMUConfig& c) {
             c.IsOFDMA = true;
             c.PuncturedSubchannels = mask({false, false});
         },
         1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ZD::d_wlanEHTMUConfig cfg = su("CBW80");
        c.change(cfg);
        array<signed char, 2> bits;
        EXPECT_THROW(wi::ehtUSIGBits(cfg, c.symbols, bits), std::invalid_argument);
    }
}

}  // namespace
