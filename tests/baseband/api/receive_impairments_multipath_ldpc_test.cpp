// LDPC soft values through multipath: every tone's soft values carry its own
// channel quality. The weighting is checked against the LLRs written from the
// channel and noise (BPSK -4 Re(r h*) / sigma^2, QPSK -2 sqrt(2) Re and Im of
// r h* over sigma^2, positive for bit 0) on the roads of both data recoveries,
// and PPDUs that the receiver used to lose through a three-tap channel with
// a notch at 15 dB decode with every LDPC method.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>
#include <string>
#include <span>
#include <vector>

#include "baseband/engine/zuvevuriru_zedudored.h"
#include "baseband/rx/data/data_bit_decode.h"
#include "baseband/rx/data_he_eht/constellation_demap_he_eht.h"
#include "baseband/rx/demod/constellation_demap.h"
#include "baseband/rx/demod/rx_demod_state.h"
#include "receive_test_support.h"
#include "tests/baseband/support/multipath_channel.h"
#include "tests/baseband/support/drawn_complex.h"

namespace {

using cd = std::complex<double>;
using ZD::coder::array;

// One symbol of `tones` subcarriers through the channel of the taps: r = h x
// + n, with the ZF-equalised y = r / h and the CSI |h|^2 the receiver hands
// its demapper.
struct Tones {
    std::vector<cd> h, r;
    array<creal32_T, 3> equalised;
    array<float, 3> csi;
};

Tones throughChannel(const std::vector<cd>& x, double sigma, unsigned seed)
{
    const int n = static_cast<int>(x.size());
    std::mt19937 rng(seed);
    std::normal_distribution<double> g(0.0, sigma);
    Tones t;
    t.equalised.set_size(n, 1, 1);
    t.csi.set_size(n, 1, 1);
    for (int k = 0; k < n; ++k) {
        cd h = 0;
        for (int l = 0; l < 3; ++l) {
            h += multipath::kTaps[l] * std::polar(1.0, -2 * M_PI * k * multipath::kDelays[l] / n);
        }
        const cd r = h * x[static_cast<std::size_t>(k)] + drawn::complexOf<double>(g, rng);
        t.h.push_back(h);
        t.r.push_back(r);
        const cd y = r / h;
        t.equalised[k] = {static_cast<float>(y.real()), static_cast<float>(y.imag())};
        t.csi[k] = static_cast<float>(std::norm(h));
    }
    return t;
}

// The LLRs of tone k from the channel and noise: `bits` values.
std::vector<double> expectedLlrs(const Tones& t, int bits, double noiseVar)
{
    std::vector<double> out;
    for (std::size_t k = 0; k < t.r.size(); ++k) {
        const cd m = t.r[k] * std::conj(t.h[k]);
        if (bits == 1) {
            out.push_back(-4 * m.real() / noiseVar);
        } else {
            out.push_back(-2 * std::sqrt(2.0) * m.real() / noiseVar);
            out.push_back(-2 * std::sqrt(2.0) * m.imag() / noiseVar);
        }
    }
    return out;
}

std::vector<cd> randomPoints(int n, int bits, unsigned seed)
{
    std::mt19937 rng(seed);
    std::vector<cd> x;
    const double a = bits == 1 ? 1.0 : 1 / std::sqrt(2.0);
    for (int k = 0; k < n; ++k) {
        const double i = (rng() & 1) != 0 ? a : -a;
        const double q = bits == 1 ? 0.0 : ((rng() & 1) != 0 ? a : -a);
        x.emplace_back(i, q);
    }
    return x;
}

void expectNear(std::span<const float> got, const std::vector<double>& want)
{
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(got[i], want[i], 1e-4 * (1 + std::fabs(want[i]))) << "value " << i;
    }
}

TEST(ReceiveMultipathLDPC, SoftValuesOfEveryToneScaleWithItsChannelPower)
{
    ZuvevuriruZedudored engine;
    auto& cache = rxDemodState(&engine).approxLlr;
    const double noiseVar = 0.05;
    for (const int bits : {1, 2}) {
        SCOPED_TRACE(bits);
        const Tones t = throughChannel(randomPoints(64, bits, 3), std::sqrt(noiseVar / 2), 4);
        const std::vector<double> want = expectedLlrs(t, bits, noiseVar);
        // HE and EHT road: the demapper weighs every tone by its CSI.
        array<float, 3> he;
        ZD::wlan::internal::b_heConstellationDemap(&engine, t.equalised, t.csi, static_cast<float>(noiseVar), bits,
                                                   false, "soft", he);
        expectNear({he.data(), static_cast<std::size_t>(he.numel())}, want);
        // HT and VHT road: demapped, then weighted by the CSI of the subcarriers.
        std::vector<float> vht(static_cast<std::size_t>(64 * bits));
        ZD::wlan::internal::demapConstellation(cache, {t.equalised.data(), 64}, bits, true,
                                               static_cast<float>(noiseVar), vht);
        ZD::wlan::internal::weightByCsi(vht, {t.csi.data(), 64}, bits, 64, 1, 1, false);
        expectNear(vht, want);
        // One symbol value on every tone: the tone in the notch (-12 dB at
        // tone 57 of 64) gets its CSI's share of a strong tone's magnitude.
        array<creal32_T, 3> same = t.equalised;
        for (creal32_T& v : same) v = {-0.7f, 0.7f};
        ZD::wlan::internal::b_heConstellationDemap(&engine, same, t.csi, static_cast<float>(noiseVar), bits, false,
                                                   "soft", he);
        EXPECT_LT(t.csi[57] / t.csi[3], 0.1);
        EXPECT_NEAR(he[57 * bits] / he[3 * bits], t.csi[57] / t.csi[3], 1e-5);
    }
}

TEST(ReceiveMultipathLDPC, DualCarrierCopiesCombineByTheirChannelPower)
{
    // BPSK under DCM: tone k + 32 repeats tone k turned by (-1)^(k + 32); the
    // bit's LLR is the sum of both copies' LLRs.
    ZuvevuriruZedudored engine;
    const double noiseVar = 0.1;
    std::vector<cd> x = randomPoints(64, 1, 5);
    for (std::size_t k = 0; k < 32; ++k) x[k + 32] = x[k] * (k % 2 == 0 ? 1.0 : -1.0);
    const Tones t = throughChannel(x, std::sqrt(noiseVar / 2), 6);
    const std::vector<double> each = expectedLlrs(t, 1, noiseVar);
    array<float, 3> out;
    ZD::wlan::internal::b_heConstellationDemap(&engine, t.equalised, t.csi, static_cast<float>(noiseVar), 1, true,
                                               "soft", out);
    ASSERT_EQ(out.numel(), 32);
    for (int k = 0; k < 32; ++k) {
        const auto at = static_cast<std::size_t>(k);
        const double want = each[at] + (k % 2 == 0 ? 1 : -1) * each[at + 32];
        EXPECT_NEAR(out[k], want, 1e-4 * (1 + std::fabs(want))) << "bit " << k;
    }
}

// PPDUs of the soak tool (bench/api_receive_multipath_ldpc_tool: 1000
// octets, through the taps at 15 dB; PPDU `packet` of case `toolCase` has the
// seed 1000003 toolCase + packet and 400 + packet mod 40 idle samples before
// it) that layered and flooding BP lost while every tone's soft values were
// taken at one noise variance (HE SU, EHT SU at MCS 2; min-sum decoded them),
// VHT PPDUs at MCS 2 that layered BP lost while the pilot in the notch
// (subcarrier -7) wrapped the other pilots' phases and tilted every symbol's
// phase line, and VHT PPDUs at MCS 3 that layered BP lost while each symbol's
// own noisy pilot slope turned the tones beyond the outermost pilots.
struct LostPPDU {
    const char* name;
    std::uint8_t format;
    int mcs;
    int toolCase;  // the case's place in the tool's list
    int packet;    // the PPDU's number in the case
};

class ReceiveMultipathLDPCLost : public testing::TestWithParam<LostPPDU> {};

TEST_P(ReceiveMultipathLDPCLost, DecodesWithEveryLDPCMethod)
{
    const LostPPDU& c = GetParam();
    const auto seed = static_cast<std::uint32_t>(1000003 * c.toolCase + c.packet);
    BasebandWrapper tx(0);
    const BasebandTxModulationParameters p = rx_api_test::loopParams(c.format, c.mcs, 1, 1, 1, 20, 800, seed);
    std::mt19937 rng(seed);
    std::vector<std::uint8_t> mpdu(1000);
    for (auto& o : mpdu) o = static_cast<std::uint8_t>(rng());
    const std::vector<rx_api_test::cf> wave = rx_api_test::transmitted(tx, p, mpdu);
    const std::size_t lead = 400 + static_cast<std::size_t>(c.packet % 40);
    const auto y = multipath::throughTaps(wave, lead, 400, 8000.0);
    const auto x = multipath::withNoise(y, multipath::noiseSigma(y, lead, wave.size(), 15.0), seed);
    for (const std::uint8_t method : {1, 2, 3, 4}) {
        SCOPED_TRACE(static_cast<int>(method));
        BasebandWrapper rx;
        BasebandRxDecodingParameters b = rx_api_test::rxParams(20, 0);
        b.ldpcDecodingMethod = method;
        bool delivered = false;
        for (const auto& r : rx.basebandSignal2Frame(x.data(), static_cast<std::uint32_t>(x.size()), 1, b)) {
            if (!r->decodingFinished || r->mpdus.empty() || r->mpdus[0].empty()) continue;
            const std::vector<std::uint8_t>& got = r->mpdus[0][0];
            delivered = delivered || (!r->mpduFailed[0][0] && got.size() >= mpdu.size() &&
                                      std::equal(mpdu.begin(), mpdu.end(), got.begin()));
        }
        EXPECT_TRUE(delivered);
    }
}

INSTANTIATE_TEST_SUITE_P(OldCodeLost, ReceiveMultipathLDPCLost,
                         testing::Values(LostPPDU{"HESU20", 3, 2, 2, 3}, LostPPDU{"HESU20", 3, 2, 2, 44},
                                         LostPPDU{"EHTSU20", 5, 2, 4, 1}, LostPPDU{"EHTSU20", 5, 2, 4, 7},
                                         LostPPDU{"VHT20", 2, 2, 0, 0}, LostPPDU{"VHT20", 2, 2, 0, 2},
                                         LostPPDU{"VHT20", 2, 2, 0, 6}, LostPPDU{"VHT20", 2, 3, 0, 8},
                                         LostPPDU{"VHT20", 2, 3, 0, 41}, LostPPDU{"VHT20", 2, 3, 0, 63}),
                         [](const testing::TestParamInfo<LostPPDU>& i) {
                             const std::string mcs = i.param.mcs == 2 ? "" : "_MCS" + std::to_string(i.param.mcs);
                             return std::string(i.param.name) + mcs + "_" + std::to_string(i.param.packet);
                         });

}  // namespace
