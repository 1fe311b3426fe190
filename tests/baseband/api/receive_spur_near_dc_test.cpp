// More signal never loses a PPDU, even where a few tones are wrong: a weak spur
// just off the centre spoils the tones around DC, while the field's noise
// figure, set by the white noise, calls their bits sure. Their soft values then
// grow with the SNR like every other, and a decoder must still overturn them.
// Each case sends one PPDU per call at 20 MHz on one antenna with a CFO within
// +-50 kHz, at 45, 55 and 70 dB SNR, through every LDPC method (or the BCC
// decoder); every PPDU must come back as sent with a passing FCS (the
// standard's CRC-32) and nothing else may be reported.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>
#include <string>
#include <vector>

#include "receive_test_support.h"
#include "tests/baseband/support/channel_impairments.h"

namespace {

using rx_api_test::cf;

struct Case {
    std::string name;
    std::uint8_t format;  // 3 HE SU, 5 EHT SU
    std::uint8_t mcs;
    std::uint8_t coding;  // 0 BCC, 1 LDPC
    double spurBelowDb;   // the spur's power under the PPDU's mean power
};

// 1.5 HE/EHT subcarrier spacings off centre: between the tones next to DC, so
// it leaks into several of them.
constexpr double kSpurHz = 1.5 * 78125.0;
constexpr int kOctets = 400;
constexpr int kPPDUsPerPoint = 6;

// Whether the PPDU of `seed` comes back alone and intact through `method`.
bool decodedAlone(const Case& c, double snrDb, std::uint8_t method, std::uint32_t seed)
{
    BasebandWrapper wrapper;
    BasebandTxModulationParameters p = tx_test::params(c.format, c.mcs);
    p.coding = {c.coding};
    p.scramblerSeed = static_cast<std::uint8_t>(1 + seed % 127);
    const std::vector<std::uint8_t> mpdu = tx_test::mpdu(kOctets, static_cast<std::uint8_t>(seed));
    std::vector<cf> wave = rx_api_test::transmitted(wrapper, p, mpdu);
    for (cf& v : wave) v *= rx_api_test::kPeak;
    const double power = impairments::meanPower(wave, 0, wave.size());
    std::mt19937 rng(seed);
    std::vector<cf> x(900 + rng() % 200);
    x.insert(x.end(), wave.begin(), wave.end());
    x.resize(x.size() + 900);
    const double cfo = std::uniform_real_distribution<double>(-50e3, 50e3)(rng);
    for (std::size_t n = 0; n < x.size(); ++n) {
        x[n] = cf(std::complex<double>(x[n]) * std::polar(1.0, 2 * M_PI * cfo * static_cast<double>(n) / 20e6));
    }
    impairments::addNoise(x, power, snrDb, rng);
    impairments::addTone(x, power / std::pow(10.0, c.spurBelowDb / 10), kSpurHz, 20e6);
    BasebandRxDecodingParameters rx = rx_api_test::rxParams(20, 0);
    rx.resetDecoderState = 1;
    rx.ldpcDecodingMethod = method;
    int good = 0, other = 0;
    for (const auto& r : rx_api_test::reported(
             wrapper.basebandSignal2Frame(x.data(), static_cast<std::uint32_t>(x.size()), 1, rx))) {
        const bool intact = r->packetFormat == static_cast<std::int8_t>(c.format) && r->mpdus.size() == 1 &&
                            r->mpdus[0].size() == 1 && rx_api_test::fcsMatches(r->mpdus[0][0]) &&
                            r->mpdus[0][0] == rx_api_test::withFCS(mpdu);
        (intact ? good : other) += 1;
    }
    return good == 1 && other == 0;
}

class ReceiveSpurNearDC : public testing::TestWithParam<Case> {};

TEST_P(ReceiveSpurNearDC, NoPPDUIsLostFromFortyFiveToSeventyDecibels)
{
    const Case& c = GetParam();
    // 1 bp, 2 layered-bp, 3 norm-min-sum, 4 offset-min-sum; BCC takes none of them.
    const std::vector<std::uint8_t> methods = c.coding == 1 ? std::vector<std::uint8_t>{1, 2, 3, 4}
                                                            : std::vector<std::uint8_t>{2};
    std::uint32_t seed = 100u * c.format + c.mcs;
    for (const double snrDb : {45.0, 55.0, 70.0}) {
        for (const std::uint8_t method : methods) {
            for (int k = 0; k < kPPDUsPerPoint; ++k, ++seed) {
                EXPECT_TRUE(decodedAlone(c, snrDb, method, seed))
                    << snrDb << " dB SNR, method " << int(method) << ", seed " << seed;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(HeEht, ReceiveSpurNearDC,
                         testing::Values(Case{"HE_SU_MCS11_LDPC", 3, 11, 1, 45.0},
                                         Case{"EHT_SU_MCS12_LDPC", 5, 12, 1, 45.0},
                                         Case{"EHT_SU_MCS13_LDPC", 5, 13, 1, 50.0},
                                         Case{"HE_SU_MCS9_BCC", 3, 9, 0, 35.0},
                                         Case{"EHT_SU_MCS9_BCC", 5, 9, 0, 35.0}),
                         [](const testing::TestParamInfo<Case>& i) { return i.param.name; });

}  // namespace
