// Received streams of the wrapper's receive tests: transmit-road PPDUs on the
// int16 scale, with seeded idle noise around them and an optional carrier
// offset, and the decoding parameters the tests start from.
#pragma once

#include <cmath>
#include <complex>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "baseband/api/baseband_wrapper.h"
#include "transmit_test_support.h"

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
        for (std::size_t i = 0; i < n; ++i) samples.emplace_back(g(rng), g(rng));
    }
    void ppdu(const std::vector<cf>& x)
    {
        starts.push_back(samples.size());
        lengths.push_back(x.size());
        std::normal_distribution<float> g(0.0F, kNoiseSigma);
        for (const cf& v : x) samples.push_back(v + cf(g(rng), g(rng)));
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

// The 802.11 FCS (CRC-32, reflected polynomial 0xEDB88320, ones' complement)
// of n octets, computed bit by bit.
inline std::uint32_t fcs32(const std::uint8_t* octets, std::size_t n)
{
    std::uint32_t crc = 0xFFFFFFFFU;
    for (std::size_t i = 0; i < n; ++i) {
        crc ^= octets[i];
        for (int b = 0; b < 8; ++b) crc = (crc >> 1) ^ ((crc & 1U) != 0 ? 0xEDB88320U : 0U);
    }
    return ~crc;
}

// The MPDU closed with its FCS, low octet first.
inline std::vector<std::uint8_t> withFCS(std::vector<std::uint8_t> mpdu)
{
    const std::uint32_t crc = fcs32(mpdu.data(), mpdu.size());
    for (int k = 0; k < 4; ++k) mpdu.push_back(static_cast<std::uint8_t>(crc >> (8 * k)));
    return mpdu;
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

}  // namespace rx_api_test
