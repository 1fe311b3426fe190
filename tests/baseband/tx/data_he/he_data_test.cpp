#include "baseband/tx/data_he/he_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "baseband/config/formats/channel_bandwidth.h"
#include "baseband/config/parameters/coding_parameters_he.h"
#include "baseband/config/parameters/ldpc_tone_mapping.h"
#include "baseband/config/tones/subcarrier_indices_he.h"
#include "baseband/engine/zuvevuriru_zedudored.h"
#include "baseband/engine/zedudored_persistent_data.h"
#include "tests/baseband/tx/data/standard_sequences.h"
#include "tests/baseband/tx/data_he_eht/he_eht_data_test_support.h"
#include "tests/baseband/tx/data_he_eht/ru242_symbol_check.h"
#include "tests/baseband/tx/refused_waveform.h"

namespace {

using hedata::array;
using hedata::Complex;
using ZD::wlan::internal::HeCodingParameters;
using ZD::wlan::internal::heData;

array<double, 2> scrambler(double value)
{
    array<double, 2> s;
    s.set_size(1, 1);
    s[0] = value;
    return s;
}

HeCodingParameters recordOf(const ZD::wlanHESUConfig& cfg)
{
    HeCodingParameters r;
    double nsymInit, mSTBC, a, aInit;
    bool extra;
    ZD::wlan::internal::heCodingParameters(&cfg, r, nsymInit, mSTBC, a, aInit, extra);
    return r;
}

class HeDataField : public ::testing::Test {
protected:
    ZuvevuriruZedudored engine;
};

// Every symbol of a 20 MHz one-stream field: BPSK points of magnitude 1 on
// the 234 data tones, the standard's pilot values on the 8 pilot tones, zero
// on DC, the guards and nothing else; the useful part of each symbol has mean
// power 1 (scale 256 / sqrt(242)). Extended range uses pilot offset 6.
TEST_F(HeDataField, SingleUserTwentyMhzHoldsTheRuTonesAndPilotsWithUnitPower)
{
    struct Case {
        const char* name;
        bool extendedRange;
        int pilotOffset;
    };
    for (const Case& c : {Case{"HE SU", false, 4}, Case{"HE extended-range SU", true, 6}}) {
        SCOPED_TRACE(c.name);
        ZD::wlanHESUConfig cfg = hedata::heSU("CBW20", 0, 1, "BCC", 3.2, 100);
        cfg.ExtendedRange = c.extendedRange;
        array<creal_T, 2> y;
        heData(&engine, hedata::psduList({recordOf(cfg).PSDULength}), cfg, scrambler(93), y);
        const int nsym = static_cast<int>(recordOf(cfg).NumDataSymbols);
        ASSERT_GT(nsym, 1);
        ASSERT_EQ(y.size(0), nsym * 320);
        ASSERT_EQ(y.size(1), 1);
        const double scale = 256.0 / std::sqrt(242.0);
        for (int n = 0; n < nsym; ++n) {
            const std::vector<Complex> bins = hedata::symbolBins(y, 256, 64, n, 0, scale);
            const int data = hedata::checkRu242Symbol(bins, n, c.pilotOffset, [n](Complex v, int k) {
                EXPECT_NEAR(std::abs(std::abs(v.real()) - 1.0), 0.0, 1e-9) << "symbol " << n << " tone " << k;
                EXPECT_NEAR(v.imag(), 0.0, 1e-9);
            });
            EXPECT_EQ(data, 234);
            double power = 0.0;
            for (int t = 0; t < 256; ++t) {
                const creal_T s = y.at(n * 320 + 64 + t, 0);
                power += s.re * s.re + s.im * s.im;
            }
            EXPECT_NEAR(power / 256.0, 1.0, 1e-9);
        }
    }
}

TEST_F(HeDataField, GuardIntervalSetsTheSymbolLength)
{
    struct Case {
        double gi;
        int samplesPerSymbol;
    };
    // 256 + 16, 32 or 64 samples; any value other than 0.8 and 1.6 counts as 3.2.
    for (const Case& c : {Case{0.8, 272}, Case{1.6, 288}, Case{3.2, 320}, Case{2.0, 320}}) {
        SCOPED_TRACE(c.gi);
        ZD::wlanHESUConfig cfg = hedata::heSU("CBW20", 3, 1, "LDPC", 3.2, 300);
        cfg.GuardInterval = c.gi;
        const HeCodingParameters r = recordOf(cfg);
        array<creal_T, 2> y;
        heData(&engine, hedata::psduList({r.PSDULength}), cfg, scrambler(5), y);
        EXPECT_EQ(y.size(0), static_cast<int>(r.NumDataSymbols) * c.samplesPerSymbol);
    }
}

double fullBandRu(double mhz) { return mhz == 20 ? 242 : mhz == 40 ? 484 : mhz == 80 ? 996 : 1992; }

// The received data tones of one stream, symbol after symbol, as soft values
// (the two 80 MHz segments of 160 MHz dealt back bit by bit).
std::vector<float> softDataTones(const array<creal_T, 2>& y, const ZD::wlanHESUConfig& cfg,
                                 const HeCodingParameters& r)
{
    const double mhz = ZD::wlan::internal::cbwStr2Num(cfg.ChannelBandwidth);
    const double ruSize = fullBandRu(mhz);
    array<double, 1> tones, pilots;
    ZD::wlan::internal::heRUSubcarrierIndices(mhz, ruSize, 1, tones);
    ZD::wlan::internal::hePilotSubcarrierIndices(mhz, ruSize, pilots);
    std::vector<int> data;
    for (double k : tones) {
        if (std::find(pilots.begin(), pilots.end(), k) == pilots.end()) data.push_back(static_cast<int>(k));
    }
    array<double, 1> map;
    if (ZD::config::view(r.ChannelCoding) == "LDPC") ZD::wlan::internal::heLDPCToneMappingIndices(ruSize, false, map);
    const int nfft = static_cast<int>(256 * mhz / 20);
    return hedata::softOfDataTones(y, nfft, static_cast<int>(mhz * 3.2), nfft / std::sqrt(ruSize),
                                   static_cast<int>(r.NumDataSymbols), data, ruSize == 1992 ? 2 : 1, map,
                                   static_cast<int>(r.BitsPerSubcarrier));
}

// BCC and LDPC fields decode back to the PSDU through the deinterleaver and
// the Viterbi or LDPC decoder: the tone layout of the RU, the post-FEC pad
// bits at the end of the last symbol and the scrambler all line up.
TEST_F(HeDataField, SingleUserFieldsDecodeBackToThePsdu)
{
    struct Case {
        const char* name;
        const char* cbw;
        double mcs;
        const char* coding;
        double apep;
    };
    const Case cases[] = {{"20 MHz BPSK BCC", "CBW20", 0, "BCC", 100},
                          {"40 MHz QPSK BCC", "CBW40", 1, "BCC", 230},
                          {"20 MHz QPSK LDPC", "CBW20", 1, "LDPC", 200},
                          {"80 MHz QPSK LDPC", "CBW80", 2, "LDPC", 700},
                          {"160 MHz QPSK LDPC, two segments", "CBW160", 1, "LDPC", 900}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first APEP length from c.apep on whose last symbol is padded.
        double apep = c.apep;
        while (recordOf(hedata::heSU(c.cbw, c.mcs, 1, c.coding, 3.2, apep)).NumPostFECPadBits == 0.0) ++apep;
        const ZD::wlanHESUConfig cfg = hedata::heSU(c.cbw, c.mcs, 1, c.coding, 3.2, apep);
        const HeCodingParameters r = recordOf(cfg);
        const array<ZD::cell_wrap_10, 2> psdus = hedata::psduList({r.PSDULength});
        array<creal_T, 2> y;
        heData(&engine, psdus, cfg, scrambler(93), y);

        std::vector<float> soft = softDataTones(y, cfg, r);
        ASSERT_EQ(soft.size(), static_cast<std::size_t>(r.NumDataSymbols * r.CodedBitsPerSymbol));
        std::vector<signed char> bits;
        const int length = 16 + psdus[0].f1.numel() + static_cast<int>(r.NumPHYPadBits);
        if (ZD::config::view(r.ChannelCoding) == "BCC") {
            bits = hedata::bccDecode(soft, fullBandRu(ZD::wlan::internal::cbwStr2Num(cfg.ChannelBandwidth)), r);
            ASSERT_GE(static_cast<int>(bits.size()), length);
        } else {
            soft.resize(soft.size() - static_cast<std::size_t>(r.NumPostFECPadBits));
            ZedudoredPersistentData& pd = *engine.getStackData()->pd;
            bits = hedata::ldpcDecode(pd.ldpcCodec, soft, r);
            ASSERT_EQ(static_cast<int>(bits.size()), length);
        }
        array<signed char, 1> scrambled, descrambled;
        scrambled.set_size(length);
        std::copy(bits.begin(), bits.begin() + length, scrambled.begin());
        const unsigned char state93[7] = {1, 0, 1, 1, 1, 0, 1};
        ZD::wlanScramble(scrambled, state93, descrambled);
        for (int i = 0; i < 16; ++i) ASSERT_EQ(descrambled[i], 0) << "SERVICE bit " << i;
        for (int i = 0; i < psdus[0].f1.numel(); ++i) ASSERT_EQ(descrambled[16 + i], psdus[0].f1[i]) << "bit " << i;
    }
}

// Two 106-tone RUs of power boost 1 and 2: the field is scaled by
// 256 / sqrt(106 + 4 x 106), so the tones of the first RU (-122..-17) have
// magnitude 1, those of the second (17..122) magnitude 2, and the centre
// 26-tone RU and DC stay empty. The pilots of a 106-tone RU (-116, -90, -48,
// -22 and 22, 48, 90, 116) follow psi = 1 1 1 -1 with the polarity offset
// 4 + 3: HE-SIG-B at MCS 0 holds 18 common bits and one block of two user
// fields (52 bits), 70 bits in three symbols of 26.
TEST_F(HeDataField, MultiUserRusCarryTheirPowerBoosts)
{
    ZD::wlanHEMUConfig cfg = hedata::heMU({96}, 1, "BCC", 0, 120);
    ASSERT_EQ(cfg.RU.numel(), 2);
    cfg.RU[0].PowerBoostFactor = 1.0;
    cfg.RU[1].PowerBoostFactor = 2.0;
    array<double, 2> lengths;
    cfg.getPSDULength(lengths);
    array<creal_T, 2> y;
    heData(&engine, hedata::psduList({lengths[0], lengths[1]}), cfg, scrambler(71), y);
    const double scale = 256.0 / std::sqrt(106.0 + 4.0 * 106.0);
    const int nsym = y.size(0) / 320;
    ASSERT_GT(nsym, 0);
    for (int n = 0; n < nsym; ++n) {
        const std::vector<Complex> bins = hedata::symbolBins(y, 256, 64, n, 0, scale);
        for (int k = -128; k < 128; ++k) {
            const double expected = k >= -122 && k <= -17 ? 1.0 : k >= 17 && k <= 122 ? 2.0 : 0.0;
            EXPECT_NEAR(std::abs(bins[static_cast<std::size_t>(k + 128)]), expected, 1e-9)
                << "symbol " << n << " subcarrier " << k;
        }
        const int pilots[2][4] = {{-116, -90, -48, -22}, {22, 48, 90, 116}};
        const double psi[4] = {1, 1, 1, -1};
        for (int ru = 0; ru < 2; ++ru) {
            for (int m = 0; m < 4; ++m) {
                const Complex v = bins[static_cast<std::size_t>(pilots[ru][m] + 128)];
                EXPECT_NEAR(v.real(), (ru + 1.0) * psi[(n + m) % 4] * standard::pilotPolarity(n + 7), 1e-9)
                    << "symbol " << n << " pilot " << pilots[ru][m];
            }
        }
    }
}

// Two users share a 242-tone RU, Direct onto one antenna per space-time
// stream; the users take consecutive streams in the RU's user order. A user
// with APEPLength 0 keeps its streams, and they (its antennas) carry nothing,
// not even pilots, while the other user's antennas are sent exactly as when
// both users have data. The user that falls silent has the shorter PSDU, so
// the symbol count and padding factor stay the same.
TEST_F(HeDataField, MultiUserUserWithoutDataLeavesItsStreamsEmpty)
{
    struct Case {
        const char* name;
        int silent;          // the user without data
        double streams[2];   // space-time streams of users 1 and 2
    };
    const Case cases[] = {{"second user silent, 1 + 1 streams", 1, {1, 1}},
                          {"first user silent, 2 + 1 streams", 0, {2, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int antennas = static_cast<int>(c.streams[0] + c.streams[1]);
        const auto field = [&](bool silent) {
            ZD::wlanHEMUConfig cfg = hedata::heMU({193}, antennas, "LDPC", 1, 0);
            for (int u = 0; u < 2; ++u) {
                cfg.User[u].NumSpaceTimeStreams = c.streams[u];
                cfg.User[u].APEPLength = u == c.silent ? 150 : 400;
            }
            if (silent) cfg.User[c.silent].APEPLength = 0;
            array<double, 2> lengths;
            cfg.getPSDULength(lengths);
            array<creal_T, 2> y;
            heData(&engine, hedata::psduList({std::max(lengths[0], 0.0), std::max(lengths[1], 0.0)}), cfg,
                   scrambler(17), y);
            return y;
        };
        const array<creal_T, 2> both = field(false);
        const array<creal_T, 2> one = field(true);
        ASSERT_EQ(one.size(0), both.size(0));
        ASSERT_EQ(one.size(1), antennas);
        const int firstSilent = c.silent == 0 ? 0 : static_cast<int>(c.streams[0]);
        const int silentCount = static_cast<int>(c.streams[c.silent]);
        for (int a = 0; a < antennas; ++a) {
            const bool silent = a >= firstSilent && a < firstSilent + silentCount;
            double power = 0.0;
            for (int i = 0; i < one.size(0); ++i) {
                if (silent) {
                    ASSERT_EQ(one.at(i, a).re, 0.0) << a << " " << i;
                    ASSERT_EQ(one.at(i, a).im, 0.0) << a << " " << i;
                } else {
                    ASSERT_EQ(one.at(i, a).re, both.at(i, a).re) << a << " " << i;
                    ASSERT_EQ(one.at(i, a).im, both.at(i, a).im) << a << " " << i;
                }
                power += both.at(i, a).re * both.at(i, a).re;
            }
            EXPECT_GT(power, 0.0) << "antenna " << a << " carries data when both users have";
        }
    }
}

// Refused with their reasons, and nothing generated.
TEST_F(HeDataField, RefusesWhatCannotBeSent)
{
    struct Case {
        const char* reason;
        std::function<void(array<creal_T, 2>&)> run;
    };
    const auto su = [&](const std::function<void(ZD::wlanHESUConfig&)>& change, double scramblerValue,
                        double psduOctetsChange) {
        return [=, this](array<creal_T, 2>& y) {
            ZD::wlanHESUConfig cfg = hedata::heSU("CBW20", 0, 1, "BCC", 3.2, 100);
            change(cfg);
            const double octets = std::max(0.0, recordOf(cfg).PSDULength + psduOctetsChange);
            heData(&engine, hedata::psduList({octets}), cfg, scrambler(scramblerValue), y);
        };
    };
    const auto mu = [&](const std::function<void(ZD::wlanHEMUConfig&)>& change) {
        return [=, this](array<creal_T, 2>& y) {
            ZD::wlanHEMUConfig cfg = hedata::heMU({96}, 1, "BCC", 0, 120);
            change(cfg);
            array<double, 2> lengths;
            cfg.getPSDULength(lengths);
            heData(&engine, hedata::psduList({lengths[0], lengths[1]}), cfg, scrambler(3), y);
        };
    };
    const auto same = [](ZD::wlanHESUConfig&) {};
    const Case cases[] = {
        {"has no data symbols", su([](ZD::wlanHESUConfig& c) { c.APEPLength = 0; }, 93, 0)},
        {"scrambler initial value 0 is not in 1..127", su(same, 0, 0)},
        {"scrambler initial value 128 is not in 1..127", su(same, 128, 0)},
        {"are due", su(same, 93, 1)},
        {"user-defined post-FEC padding list is empty",
         su([](ZD::wlanHESUConfig& c) {
             ZD::config::assign(c.PostFECPaddingSource, "User-defined");
             c.PostFECPaddingBits.set_size(0, 1);
         }, 93, 0)},
        {"Direct spatial mapping of 2 space-time streams onto 1 transmit antennas",
         su([](ZD::wlanHESUConfig& c) { c.NumSpaceTimeStreams = 2; c.MCS = 0; }, 93, 0)},
        {"HE SU data field: 0 space-time streams", su([](ZD::wlanHESUConfig& c) { c.NumSpaceTimeStreams = 0; }, 93, 0)},
        {"HE MU data field user 2: 0 space-time streams",
         mu([](ZD::wlanHEMUConfig& c) { c.User[1].NumSpaceTimeStreams = 0; })},
        {"gives no subcarrier", mu([](ZD::wlanHEMUConfig& c) { c.RU[1].Index = 40; })},
        {"has the power sum 0", mu([](ZD::wlanHEMUConfig& c) {
             c.RU[0].PowerBoostFactor = 0;
             c.RU[1].PowerBoostFactor = 0;
         })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        EXPECT_EQ(txtest::refusedOutput(c.reason, c.run).size(0), 3) << "nothing written";
    }
}

}  // namespace
