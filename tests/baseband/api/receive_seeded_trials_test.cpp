// Fifty seeded trials at 20 dB SNR: Non-HT, HT and VHT PPDUs of the transmit
// road with random MCS, length, guard interval and coding, a random delay
// within a symbol and a CFO of up to +-200 kHz. The receiver must reproduce
// the transmit configuration (format, MCS, length, streams, GI, coding) in at
// least 49 of them; the MPDU of each is reported, flagged where its FCS fails.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <iostream>
#include <random>

#include "baseband/api/baseband_wrapper.h"
#include "baseband/api/receive_call.h"
#include "baseband/engine/zuvevuriru_zedudored.h"
#include "transmit_test_support.h"
#include "tests/baseband/support/drawn_complex.h"

namespace {

using cf = std::complex<float>;

struct Trial {
    std::uint8_t format, mcs, coding;
    std::uint16_t gi;
    int octets;
};

Trial drawTrial(std::mt19937& rng, int k)
{
    Trial t{};
    t.format = static_cast<std::uint8_t>(k % 3);
    std::uniform_int_distribution<int> octets(40, 600), bit(0, 1);
    t.octets = octets(rng);
    if (t.format == 0) {
        t.mcs = static_cast<std::uint8_t>(std::uniform_int_distribution<int>(0, 7)(rng));
        t.gi = 800;
        return t;
    }
    t.mcs = static_cast<std::uint8_t>(std::uniform_int_distribution<int>(0, t.format == 1 ? 7 : 8)(rng));
    t.coding = static_cast<std::uint8_t>(bit(rng));
    t.gi = bit(rng) != 0 ? 400 : 800;
    return t;
}

// The stream on the air; `samples` is the PPDU's own length.
std::vector<cf> received(const Trial& t, std::mt19937& rng, std::int64_t& samples)
{
    BasebandWrapper tx;
    auto p = tx_test::params(t.format, t.mcs);
    p.coding = {t.coding};
    p.guardInterval = t.gi;
    std::vector<cf> wave;
    wave.clear();
    tx.frame2BasebandSignal(tx_test::mpdu(t.octets), p, &wave, nullptr);
    samples = static_cast<std::int64_t>(wave.size());
    double power = 0;
    for (const cf& v : wave) power += std::norm(v);
    power /= static_cast<double>(wave.size());
    const float scale = 8000.0F;
    const double sigma = scale * std::sqrt(power / 100.0 / 2.0);  // 20 dB
    std::normal_distribution<double> g(0.0, sigma);
    const int delay = std::uniform_int_distribution<int>(0, 79)(rng);
    const double cfo = std::uniform_real_distribution<double>(-200e3, 200e3)(rng);
    std::vector<cf> x;
    const std::size_t lead = 400 + static_cast<std::size_t>(delay);
    const std::size_t total = lead + wave.size() + 800;
    for (std::size_t n = 0; n < total; ++n) {
        std::complex<double> v = drawn::complexOf<double>(g, rng);
        if (n >= lead && n < lead + wave.size()) v += std::complex<double>(wave[n - lead]) * double(scale);
        v *= std::polar(1.0, 2 * M_PI * cfo * double(n) / 20e6);
        x.emplace_back(v);
    }
    return x;
}

bool textIs(const coder::array<char, 2>& text, const char* word)
{
    return static_cast<std::size_t>(text.numel()) == std::strlen(word) &&
           std::memcmp(text.data(), word, std::strlen(word)) == 0;
}

// Whether the first decoded PPDU has the trial's configuration.
bool reproduces(const Trial& t, const std::vector<cf>& x, std::int64_t samples)
{
    BasebandRxDecodingParameters b;
    b.cbw = 20;
    b.samplingRate = 20e6;
    b.firstSampleHardwareIndex = 0;
    RxDecodingParameters p;
    buildRxDecodingParameters(b, p);
    ZuvevuriruZedudored engine;
    RxDecodingResults r;
    coder::array<creal32_T, 2> block;
    block.set(reinterpret_cast<creal32_T*>(const_cast<cf*>(x.data())), static_cast<int>(x.size()), 1);
    engine.PPDUSignal2Frame(block, &p, &r);
    coder::array<creal32_T, 2> none;
    none.set_size(0, 1);
    for (int step = 0; step < 40 && r.decodingFinished == 0 && r.hasSignalsRemain != 0; ++step) {
        engine.PPDUSignal2Frame(none, &p, &r);
    }
    if (r.decodingFinished == 0 || r.packetFormat != t.format || r.numUsers != 1 || r.mcs[0] != t.mcs ||
        r.numSTS[0] != 1 || r.guardIntervalNs != t.gi || r.numMPDUs[0] != 1) {
        return false;
    }
    const int psdu = t.octets + 4;
    switch (t.format) {
    case 0:
        return r.nonHTConfig.PSDULength == psdu;
    case 1:
        return r.htConfig.PSDULength == psdu && textIs(r.htConfig.ChannelCoding, t.coding != 0 ? "LDPC" : "BCC");
    default:
        // VHT signals its length as a duration (L-SIG and the symbol count of
        // VHT-SIG-A); a passing MPDU carries the octets themselves.
        return r.vhtConfig.ChannelCoding.numel() == 1 &&
               textIs(r.vhtConfig.ChannelCoding[0].f1, t.coding != 0 ? "LDPC" : "BCC") && r.ppduLength == samples &&
               (r.mpduFailed[0].f1[0] != 0 || r.mpdus[0].f1[0].f1.numel() == psdu);
    }
}

TEST(ReceiveSeededTrials, TwentyDecibelsWithDelayAndCFOReproduceTheConfiguration)
{
    std::mt19937 rng(2026);
    int good = 0;
    for (int k = 0; k < 50; ++k) {
        const Trial t = drawTrial(rng, k);
        std::int64_t samples = 0;
        const std::vector<cf> x = received(t, rng, samples);
        const bool ok = reproduces(t, x, samples);
        good += ok ? 1 : 0;
        if (!ok) {
            std::cout << "trial " << k << ": format " << int(t.format) << " MCS " << int(t.mcs) << " coding "
                          << int(t.coding) << " GI " << t.gi << " octets " << t.octets << " not reproduced\n";
        }
    }
    EXPECT_GE(good, 49);
}

}  // namespace
