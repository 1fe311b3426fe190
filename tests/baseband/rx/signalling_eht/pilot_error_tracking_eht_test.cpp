// EHT-SIG common phase error tracking against symbols built from the
// standard's tone plan: every 20 MHz subchannel of the pre-EHT fields holds
// the tones -28..-1, 1..28 around its centre (56, in ascending order), of which
// -21, -7, 7 and 21 are pilots carrying (1, 1, 1, -1) times the polarity
// p[(n + 4) mod 127] of EHT-SIG symbol n; p0.. p126 is the pilot polarity
// sequence of the 802.11 OFDM PHY, whose first values are written out below.
#include "baseband/rx/signalling_eht/pilot_error_tracking_eht.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>
#include <stdexcept>

#include "baseband/config/formats/config_text.h"
#include "tests/baseband/support/drawn_complex.h"

namespace {

using ZD::coder::array;
using cd = std::complex<double>;

// p0 .. p15 of the pilot polarity sequence.
constexpr int kPolarity[16] = {1, 1, 1, 1, -1, -1, -1, 1, -1, -1, -1, -1, 1, 1, -1, 1};
// 1-based positions of the pilots -21, -7, 7, 21 among the 56 tones.
constexpr int kPilotPositions[4] = {8, 22, 35, 49};
constexpr int kPilotPattern[4] = {1, 1, 1, -1};

struct Fixture {
    int subchannels, symbols, antennas;
    array<creal32_T, 3> rx, estimate, expected;
};

creal32_T c32(cd v) { return {static_cast<float>(v.real()), static_cast<float>(v.imag())}; }

// Symbols through a random channel with the phases `theta` and the amplitude
// `gain` added per symbol: rx = gain e^{j theta_n} H X; expected = gain H X.
Fixture build(int subchannels, int antennas, const std::vector<double>& theta, double gain)
{
    Fixture f{subchannels, static_cast<int>(theta.size()), antennas, {}, {}, {}};
    const int tones = 56 * subchannels, n = f.symbols;
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    f.rx.set_size(tones, n, antennas);
    f.expected.set_size(tones, n, antennas);
    f.estimate.set_size(tones, 1, antennas);
    for (int r = 0; r < antennas; ++r) {
        for (int k = 0; k < tones; ++k) {
            const double im = u(rng);  // drawn before the real part, as in drawn::complexOf
            f.estimate[k + tones * r] = c32(cd(0.5 + std::abs(u(rng)), im));
        }
    }
    for (int s = 0; s < n; ++s) {
        for (int k = 0; k < tones; ++k) {
            cd x = drawn::complexOf<double>([&] { return u(rng) < 0 ? -1.0 : 1.0; });  // QPSK data
            for (int p = 0; p < 4; ++p) {
                if (k % 56 + 1 == kPilotPositions[p]) x = double(kPilotPattern[p] * kPolarity[s + 4]);
            }
            for (int r = 0; r < antennas; ++r) {
                const creal32_T h = f.estimate[k + tones * r];
                const cd clean = gain * cd(h.re, h.im) * x;
                f.expected[k + tones * (s + n * r)] = c32(clean);
                f.rx[k + tones * (s + n * r)] = c32(clean * std::polar(1.0, theta[static_cast<std::size_t>(s)]));
            }
        }
    }
    return f;
}

ZD::wlanEHTRecoveryConfig configOf(const char* bandwidth)
{
    ZD::wlanEHTRecoveryConfig cfg;
    cfg.init(ZD::config::makeText(bandwidth));
    return cfg;
}

void expectNear(const array<creal32_T, 3>& got, const array<creal32_T, 3>& want)
{
    ASSERT_EQ(got.size(0), want.size(0));
    ASSERT_EQ(got.size(1), want.size(1));
    ASSERT_EQ(got.size(2), want.size(2));
    for (int i = 0; i < want.numel(); ++i) {
        ASSERT_NEAR(got[i].re, want[i].re, 1e-4) << i;
        ASSERT_NEAR(got[i].im, want[i].im, 1e-4) << i;
    }
}

TEST(EHTPilotTracking, RemovesEachSymbolsPhaseAndKeepsItsAmplitude)
{
    const struct {
        const char* bandwidth;
        int subchannels, antennas;
    } cases[] = {{"CBW20", 1, 1}, {"CBW80", 4, 2}, {"CBW160", 8, 1}};
    // Phases on both sides of +-pi/2, where a wrong pilot polarity would
    // show as an error of pi.
    const std::vector<double> theta = {0.3, -1.2, 2.5, -2.9, 0.0, 1.7};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bandwidth);
        const Fixture f = build(c.subchannels, c.antennas, theta, 0.7);
        array<creal32_T, 3> out;
        ZD::wlanEHTTrackPilotError(f.rx, f.estimate, configOf(c.bandwidth), out);
        expectNear(out, f.expected);

        // The estimate at the pilots only serves the same way.
        const int tones = 56 * c.subchannels, pilots = 4 * c.subchannels;
        array<creal32_T, 3> atPilots;
        atPilots.set_size(pilots, 1, c.antennas);
        for (int r = 0; r < c.antennas; ++r) {
            for (int s = 0; s < c.subchannels; ++s) {
                for (int p = 0; p < 4; ++p) {
                    atPilots[4 * s + p + pilots * r] = f.estimate[56 * s + kPilotPositions[p] - 1 + tones * r];
                }
            }
        }
        ZD::wlanEHTTrackPilotError(f.rx, atPilots, configOf(c.bandwidth), out);
        expectNear(out, f.expected);
    }
}

TEST(EHTPilotTracking, RefusesSymbolsOrEstimatesShortOfThePilots)
{
    const Fixture f = build(4, 1, {0.4, -0.4}, 1.0);
    const ZD::wlanEHTRecoveryConfig cfg = configOf("CBW80");
    array<creal32_T, 3> out, shortRx, shortEstimate;
    shortRx.set_size(56, 2, 1);  // one subchannel's tones for four
    shortEstimate.set_size(100, 1, 1);
    EXPECT_THROW(ZD::wlanEHTTrackPilotError(shortRx, f.estimate, cfg, out), std::invalid_argument);
    EXPECT_THROW(ZD::wlanEHTTrackPilotError(f.rx, shortEstimate, cfg, out), std::invalid_argument);
    array<creal32_T, 3> twoAntennas;
    twoAntennas.set_size(224, 1, 2);
    EXPECT_THROW(ZD::wlanEHTTrackPilotError(f.rx, twoAntennas, cfg, out), std::invalid_argument);
}

}  // namespace
