// One trial of a PPDU placed on the chunk grid of the receiver's DC tracking:
// a fresh receive state (a new call with the decoder state reset), then an
// idle lead of a whole number of 64-sample chunks plus an offset into the
// next, the PPDU at its highest MCS with a carrier offset, white noise at an
// SNR (of the PPDU's mean power) over the whole stream, optionally a DC offset
// some dB below the PPDU's mean power, and idle after it. The trial passes
// when the PPDU is reported once, decoded, with its MPDU and a passing FCS.
#pragma once

#include <cmath>
#include <complex>
#include <cstdint>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "baseband/api/baseband_wrapper.h"
#include "tests/baseband/api/fcs_reference.h"
#include "tests/baseband/api/transmit_test_support.h"
#include "tests/baseband/support/drawn_complex.h"

namespace dc_placement {

using cf = std::complex<float>;

constexpr double kNoDC = std::numeric_limits<double>::infinity();
// Idle before the chunk the PPDU starts in, per 20 MHz: 6 chunks.
constexpr int kLeadChunks = 6;
constexpr int kOctets = 200;

struct Case : tx_test::SingleUserPPDU {
    const char* name;
    double lowestSnrDb;  // 30 dB, or 40 dB for 1024- and 4096-QAM, which need more than 30
};

inline void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Every format the transmitter builds, one antenna, at 20 MHz at its highest
// MCS (VHT: 8, as 9 has no whole number of bits per symbol at 20 MHz with one
// stream), and a wide bandwidth each for VHT, HE and EHT.
inline const std::vector<Case>& cases()
{
    static const std::vector<Case> all = {
        {{0, 20, 7, 0, {}}, "NonHT54", 30},          {{1, 20, 7, 0, {}}, "HTMCS7", 30},
        {{2, 20, 8, 0, {}}, "VHTMCS8", 30},          {{2, 80, 9, 0, {}}, "VHT80MCS9", 30},
        {{3, 20, 11, 1, {}}, "HESUMCS11", 40},       {{3, 80, 11, 1, {}}, "HESU80MCS11", 40},
        {{4, 20, 11, 1, {192}}, "HEMU242MCS11", 40}, {{5, 20, 13, 1, {}}, "EHTSUMCS13", 40},
        {{5, 80, 13, 1, {}}, "EHTSU80MCS13", 40},    {{6, 20, 13, 1, {64}}, "EHTMU242MCS13", 40},
    };
    return all;
}

// The case's waveform (unit scale) with its MPDU; empty when refused.
struct Wave {
    std::vector<cf> samples;
    std::vector<std::uint8_t> mpdu;  // with its FCS
    double power = 0;                // mean power per sample at kPeak
};

constexpr float kPeak = 8000.0F;

inline Wave wave(const Case& c)
{
    Wave w;
    const std::vector<std::uint8_t> body = tx_test::mpdu(kOctets, c.format);
    std::string refusal;
    w.samples = tx_test::singleUserWave(c, body, refusal);
    for (cf& v : w.samples) v *= kPeak;
    double sum = 0;
    for (const cf& v : w.samples) sum += std::norm(v);
    w.power = w.samples.empty() ? 0 : sum / static_cast<double>(w.samples.size());
    w.mpdu = rx_api_test::withFCS(body);
    return w;
}

struct Trial {
    int offset;        // sample of the chunk the PPDU starts at, 0 .. 63
    double snrDb;
    double dcBelowDb;  // kNoDC: none
    double cfoHz;
    std::uint32_t seed;
};

inline bool decodes(BasebandWrapper& rx, const Case& c, const Wave& w, const Trial& t)
{
    const std::size_t lead = static_cast<std::size_t>(kLeadChunks * 64 * (c.cbw / 20) + t.offset);
    const std::size_t total = lead + w.samples.size() + static_cast<std::size_t>(400 * (c.cbw / 20));
    std::mt19937 rng(t.seed);
    std::normal_distribution<double> g(0.0, std::sqrt(w.power / std::pow(10.0, t.snrDb / 10) / 2));
    const double dc = std::isinf(t.dcBelowDb) ? 0.0 : std::sqrt(w.power / std::pow(10.0, t.dcBelowDb / 10));
    const std::complex<double> offset = std::polar(dc, 0.46);
    const double fs = c.cbw * 1e6;
    std::vector<cf> x(total);
    for (std::size_t n = 0; n < total; ++n) {
        std::complex<double> v = drawn::complexOf<double>(g, rng);
        if (n >= lead && n < lead + w.samples.size()) {
            v += std::complex<double>(w.samples[n - lead]) *
                 std::polar(1.0, 2 * M_PI * t.cfoHz * static_cast<double>(n - lead) / fs);
        }
        x[n] = cf(v + offset);
    }
    BasebandRxDecodingParameters p;
    p.cbw = c.cbw;
    p.samplingRate = fs;
    p.firstSampleHardwareIndex = 0;
    p.resetDecoderState = 1;
    int reported = 0, good = 0;
    for (const auto& r : rx.basebandSignal2Frame(x.data(), static_cast<std::uint32_t>(x.size()), 1, p)) {
        if (!r->decodingFinished && !r->longPacketSkipped) continue;
        ++reported;
        if (r->mpdus.size() == 1 && r->mpdus[0].size() == 1 && !r->mpduFailed[0][0] && r->mpdus[0][0] == w.mpdu) {
            ++good;
        }
    }
    return reported == 1 && good == 1;
}

}  // namespace dc_placement
