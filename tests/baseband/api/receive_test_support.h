// Received streams of the wrapper's receive tests: transmit-road PPDUs on the
// int16 scale, with seeded idle noise around them and an optional carrier
// offset, and the decoding parameters the tests start from.
#pragma once

#include <cmath>
#include <complex>
#include <cstdint>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "baseband/api/baseband_wrapper.h"
#include "fcs_reference.h"
#include "transmit_test_support.h"
#include "tests/baseband/support/drawn_complex.h"

namespace rx_api_test {

using cf = std::complex<float>;

// Peak of a PPDU and standard deviation of the idle noise per component, on
// the int16 scale: about 60 dB apart.
constexpr float kPeak = 8000.0F;
constexpr float kNoiseSigma = 8.0F;

struct PPDUSpec {
    std::uint8_t format;  // 0 Non-HT, 1 HT, 2 VHT
    std::uint8_t mcs;
    std::uint16_t cbw;
    int octets;
};

inline std::vector<cf> transmit(BasebandWrapper& wrapper, const PPDUSpec& s)
{
    BasebandTxModulationParameters p = tx_test::params(s.format, s.mcs);
    p.cbw = s.cbw;
    p.samplingRate = s.cbw * 1e6;
    std::vector<cf> single;
    wrapper.frame2BasebandSignal(tx_test::mpdu(s.octets), p, &single, nullptr);
    for (cf& v : single) v *= kPeak;
    return single;
}

// A stream built piece by piece: idle noise and PPDUs; `starts` holds the
// stream position (0-based) of each PPDU's first sample.
struct Stream {
    std::vector<cf> samples;
    std::vector<std::size_t> starts;
    std::vector<std::size_t> lengths;
    std::mt19937 rng{7};

    void idle(std::size_t n)
    {
        std::normal_distribution<float> g(0.0F, kNoiseSigma);
        for (std::size_t i = 0; i < n; ++i) samples.push_back(drawn::complexOf<float>(g, rng));
    }
    void ppdu(const std::vector<cf>& x)
    {
        starts.push_back(samples.size());
        lengths.push_back(x.size());
        std::normal_distribution<float> g(0.0F, kNoiseSigma);
        for (const cf& v : x) samples.push_back(v + drawn::complexOf<float>(g, rng));
    }
    // Rotates the whole stream by f Hz at sample rate fs.
    void offset(double f, double fs)
    {
        for (std::size_t n = 0; n < samples.size(); ++n) {
            samples[n] = cf(std::complex<double>(samples[n]) * std::polar(1.0, 2 * M_PI * f * double(n) / fs));
        }
    }
};

inline BasebandRxDecodingParameters rxParams(std::uint16_t cbw, std::int64_t firstHardwareIndex)
{
    BasebandRxDecodingParameters p;
    p.cbw = cbw;
    p.samplingRate = cbw * 1e6;
    p.firstSampleHardwareIndex = firstHardwareIndex;
    return p;
}

// Whether the last four octets are the FCS of the ones before.
inline bool fcsMatches(const std::vector<std::uint8_t>& mpdu)
{
    const std::size_t n = mpdu.size();
    if (n < 4) return false;
    const std::uint32_t sent =
        mpdu[n - 4] | mpdu[n - 3] << 8 | mpdu[n - 2] << 16 | static_cast<std::uint32_t>(mpdu[n - 1]) << 24;
    return fcs32(mpdu.data(), n - 4) == sent;
}

// The PPDUs a run of results reported: decoded, or reported with their
// length undecoded.
inline std::vector<std::shared_ptr<BasebandRxDecodingResult>> reported(
    const std::vector<std::shared_ptr<BasebandRxDecodingResult>>& results)
{
    std::vector<std::shared_ptr<BasebandRxDecodingResult>> out;
    for (const auto& r : results) {
        if (r->decodingFinished || r->longPacketSkipped) out.push_back(r);
    }
    return out;
}

// The transmit parameters of one seeded loop run: one user of `numSTS`
// streams on `txAntennas` antennas, the scrambler seed taken from the run's.
inline BasebandTxModulationParameters loopParams(std::uint8_t format, std::uint8_t mcs, std::uint8_t numSTS,
                                                 std::uint8_t txAntennas, std::uint8_t coding, std::uint16_t cbw,
                                                 std::uint16_t gi, std::uint32_t seed)
{
    BasebandTxModulationParameters p = tx_test::params(format, mcs);
    p.numSTS = {numSTS};
    p.numTxAntennas = txAntennas;
    p.coding = {coding};
    p.cbw = cbw;
    p.samplingRate = cbw * 1e6;
    p.guardInterval = gi;
    p.scramblerSeed = static_cast<std::uint8_t>(1 + seed % 127);
    return p;
}

// The transmit road's waveform of one MPDU (unit scale); a refusal fails the
// test and gives no samples.
inline std::vector<cf> transmitted(BasebandWrapper& wrapper, const BasebandTxModulationParameters& p,
                                   const std::vector<std::uint8_t>& mpdu)
{
    std::vector<cf> wave;
    std::string refusal;
    wrapper.frame2BasebandSignal(mpdu, p, &wave, nullptr, &refusal);
    if (!refusal.empty() || wave.empty()) {
        ADD_FAILURE() << "transmit refused: " << refusal;
        wave.clear();
    }
    return wave;
}

// A PPDU through a channel: antenna t reaches antenna r with gain 1 when
// r = t mod rx, else 0.3 j^(r + t); an optional echo `echoDelay` samples late
// at `echoGain` whose phase turns at `dopplerHz`; delayed by `delay` samples
// after an idle lead, rotated by the CFO, with white noise at the SNR (of the
// PPDU's mean power per receive sample) over idle samples around it; int16
// scale. `wave` holds the transmit antennas one after the other.
struct ChannelSpec {
    int txAntennas = 1;
    int rxAntennas = 1;
    std::uint16_t cbw = 20;
    double snrDb = std::numeric_limits<double>::infinity();  // infinite: idle-level noise only
    double cfoHz = 0;
    int delay = 0;
    double dopplerHz = 0;
    double echoGain = 0;
    int echoDelay = 3;
};

inline std::vector<cf> channel(const ChannelSpec& c, const std::vector<cf>& wave, std::mt19937& rng)
{
    const std::size_t n = wave.size() / static_cast<std::size_t>(c.txAntennas);
    const std::size_t lead = 300 * (c.cbw / 20) + static_cast<std::size_t>(c.delay);
    const std::size_t total = lead + n + 200 * c.cbw;
    const float scale = 6000.0F;
    double power = 0;
    for (const cf& v : wave) power += std::norm(v);
    power = power / static_cast<double>(n) * scale * scale;
    const double sigma = std::isinf(c.snrDb) ? 2.0 : std::sqrt(power / std::pow(10.0, c.snrDb / 10) / 2);
    std::normal_distribution<double> g(0.0, sigma);
    std::vector<cf> x(total * static_cast<std::size_t>(c.rxAntennas));
    const double fs = c.cbw * 1e6;
    // Transmit antenna t's sample k of the stream (0 outside the PPDU).
    auto sent = [&](int t, std::size_t k) {
        return k >= lead && k < lead + n ? std::complex<double>(wave[static_cast<std::size_t>(t) * n + k - lead])
                                         : std::complex<double>(0);
    };
    for (int r = 0; r < c.rxAntennas; ++r) {
        for (std::size_t k = 0; k < total; ++k) {
            std::complex<double> v = drawn::complexOf<double>(g, rng);
            const std::complex<double> echo =
                c.echoGain * std::polar(1.0, 2 * M_PI * c.dopplerHz * double(k) / fs);
            for (int t = 0; t < c.txAntennas; ++t) {
                const std::complex<double> h =
                    t % c.rxAntennas == r ? 1.0 : 0.3 * std::pow(std::complex<double>(0, 1), r + t);
                std::complex<double> s = sent(t, k);
                if (c.echoGain != 0 && k >= static_cast<std::size_t>(c.echoDelay)) {
                    s += echo * sent(t, k - static_cast<std::size_t>(c.echoDelay));
                }
                v += h * s * double(scale);
            }
            v *= std::polar(1.0, 2 * M_PI * c.cfoHz * double(k) / fs);
            x[static_cast<std::size_t>(r) * total + k] = cf(v);
        }
    }
    return x;
}

// A transmit-road PPDU (unit scale) put on the int16 scale alone in a stream
// of idle noise, 400 samples per 20 MHz on either side, and decoded at its
// bandwidth: the PPDUs the run reported.
inline std::vector<std::shared_ptr<BasebandRxDecodingResult>> decodeAlone(BasebandWrapper& wrapper,
                                                                          std::vector<cf> wave, std::uint16_t cbw)
{
    for (cf& v : wave) v *= kPeak;
    Stream s;
    s.idle(400 * cbw / 20);
    s.ppdu(wave);
    s.idle(400 * cbw / 20);
    return reported(wrapper.basebandSignal2Frame(s.samples.data(), static_cast<std::uint32_t>(s.samples.size()), 1,
                                                 rxParams(cbw, 0)));
}

// Samples [first, last) of a waveform replaced by seeded Gaussian noise of the
// waveform's mean power: a field made unreadable without changing the level.
inline void replaceByNoise(std::vector<cf>& wave, std::size_t first, std::size_t last, unsigned seed)
{
    double power = 0;
    for (const cf& v : wave) power += std::norm(v);
    const float sigma = static_cast<float>(std::sqrt(power / static_cast<double>(wave.size()) / 2));
    std::mt19937 rng(seed);
    std::normal_distribution<float> g(0.0F, sigma);
    for (std::size_t k = first; k < last && k < wave.size(); ++k) wave[k] = drawn::complexOf<float>(g, rng);
}

}  // namespace rx_api_test
