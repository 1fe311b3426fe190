// The cells and trials of the receive invariant: more signal never loses a
// PPDU. A cell is a transmit configuration (every format the transmitter
// builds at its lowest and highest MCS, BCC and LDPC where the standard
// allows them, 1 and 2 streams, 20 MHz and the widest bandwidth) with the
// LDPC method the receiver decodes it by; a trial puts one PPDU of the cell
// on the air at an SNR from 10 dB above the standard's sensitivity level up
// to 70 dB, at a placement anywhere over a DC-tracking chunk and a detector
// step after the stream's start, with a CFO within +-50 kHz, with no DC
// offset or one 20 dB below the PPDU, and decodes it in a call of its own.
// The trial passes when the call reports that PPDU, and only it, with its one
// MPDU intact and equal to the one sent, and when the L-SIG of the PPDU,
// read here from the waveform sent (transmit antenna 0), agrees with the
// standard and with the PPDU length the receiver reported:
// - L-SIG: the second L-LTF symbol gives the channel of the lowest 20 MHz
//   subchannel; the L-SIG symbol's 48 data tones (-26..26
//   without 0, +-7, +-21) carry one BPSK symbol, coded bit k on data tone
//   3 (k mod 16) + floor(k / 16), of the rate-1/2 K = 7 code: RATE (4 bits,
//   R1 first), a reserved 0, LENGTH (12 bits, LSB first), even parity over
//   the 17 bits before it, 6 tail zeros;
// - Non-HT: RATE 1101 1111 0101 0111 1001 1011 0001 0011 for 6 to 54 Mb/s
//   (24 36 48 72 96 144 192 216 data bits a symbol), LENGTH the PSDU's
//   octets and TXTIME = 20 + 4 ceil((16 + 8 LENGTH + 6) / N_DBPS) us;
// - the others: RATE 1101 and LENGTH = ceil((TXTIME - 20) / 4) * 3 - 3 - m,
//   m = 0 for HT, VHT and EHT, 2 for HE SU, 1 for HE MU and extended-range
//   SU, TXTIME the reported PPDU length.
#pragma once

#include <cmath>
#include <complex>
#include <cstdint>
#include <numeric>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "../tx/waveform/sig_field_reader.h"
#include "minimum_sensitivity.h"
#include "receive_test_support.h"

namespace rx_invariant {

using rx_api_test::cf;

struct Cell {
    std::uint8_t format;  // 0 Non-HT ... 6 EHT MU
    bool extendedRange;   // HE SU sent as extended-range SU
    std::uint8_t mcs;
    std::uint8_t coding;   // 0 BCC, 1 LDPC
    std::uint8_t streams;  // on as many transmit and receive antennas
    std::uint16_t cbw;
    std::uint8_t method;  // LDPC decoding method (1-4); 0 for BCC
};

inline const char* formatName(const Cell& c)
{
    static const char* const kNames[] = {"NonHT", "HT", "VHT", "HESU", "HEMU", "EHTSU", "EHTMU"};
    return c.extendedRange ? "HEERSU" : kNames[c.format];
}

inline const char* methodName(std::uint8_t method)
{
    static const char* const kNames[] = {"BCC", "BP", "LayeredBP", "NormMinSum", "OffsetMinSum"};
    return kNames[method];
}

// Format, MCS, coding, streams, bandwidth and method, e.g.
// HESU_MCS11_LDPC_2SS_160MHz_LayeredBP.
inline std::string cellName(const Cell& c)
{
    std::ostringstream s;
    s << formatName(c) << "_MCS" << int(c.mcs) << (c.coding != 0 ? "_LDPC_" : "_BCC_") << int(c.streams) << "SS_"
      << c.cbw << "MHz";
    if (c.coding != 0) s << "_" << methodName(c.method);
    return s.str();
}

// Every cell, each LDPC configuration once per method. BCC codes HE and EHT
// RUs of at most 242 tones at MCS 0-9 only; Non-HT sends one stream; VHT
// MCS 9 has no whole number of data bits a symbol at 20 MHz with 1 or 2
// streams, so MCS 8 is the highest there; HT reaches 40 MHz, extended range
// 20 MHz, the others 160 MHz.
inline std::vector<Cell> cells()
{
    struct Format {
        std::uint8_t format;
        bool extendedRange;
        std::uint8_t lowest, highest;
        std::uint16_t widest;
    };
    const Format formats[] = {{0, false, 0, 7, 160}, {1, false, 0, 7, 40},  {2, false, 0, 9, 160},
                              {3, false, 0, 11, 160}, {3, true, 0, 2, 20},  {4, false, 0, 11, 160},
                              {5, false, 0, 13, 160}, {6, false, 0, 13, 160}};
    std::vector<Cell> out;
    for (const Format& f : formats) {
        const std::vector<std::uint16_t> widths =
            f.widest == 20 ? std::vector<std::uint16_t>{20} : std::vector<std::uint16_t>{20, f.widest};
        for (std::uint16_t cbw : widths) {
            for (std::uint8_t streams : {1, 2}) {
                if (f.format == 0 && streams == 2) continue;
                for (std::uint8_t mcs : {f.lowest, f.highest}) {
                    if (f.format == 2 && cbw == 20 && mcs == 9) mcs = 8;
                    for (std::uint8_t coding : {0, 1}) {
                        if (f.format == 0 && coding == 1) continue;
                        if (f.format >= 3 && coding == 0 && (mcs > 9 || cbw > 20)) continue;
                        if (coding == 0) {
                            out.push_back({f.format, f.extendedRange, mcs, coding, streams, cbw, 0});
                            continue;
                        }
                        for (std::uint8_t method = 1; method <= 4; ++method) {
                            out.push_back({f.format, f.extendedRange, mcs, coding, streams, cbw, method});
                        }
                    }
                }
            }
        }
    }
    return out;
}

// Samples after which the placement of a PPDU repeats against both the DC
// tracker's 64-sample chunks and the standard detector's windows (half of
// ten L-STF periods: 80 samples per 20 MHz).
inline int placementSpan(std::uint16_t cbw) { return std::lcm(64, 80 * cbw / 20); }

struct Trial {
    double snrDb;
    int offset;  // in the placement span, after the channel's fixed lead
    double cfoHz;
    bool dcOffset;  // a constant 20 dB below the PPDU's mean power
    std::uint32_t seed;
};

// SNR, placement (stream sample of the PPDU's start), CFO and DC offset.
inline std::string describe(const Cell& c, const Trial& t)
{
    std::ostringstream s;
    s << cellName(c) << " SNR " << t.snrDb << " dB, PPDU at sample " << 300 * c.cbw / 20 + t.offset << ", CFO "
      << t.cfoHz << " Hz, " << (t.dcOffset ? "DC offset -20 dB" : "no DC offset") << ", seed " << t.seed;
    return s.str();
}

// The lowest SNR of the invariant: 10 dB above the implied sensitivity SNR.
inline double lowestSNRDb(const Cell& c)
{
    return rx_sensitivity::impliedSNRDb(c.format, c.mcs, c.cbw) + 10.0;
}
inline constexpr double kHighestSNRDb = 70.0;

// A trial drawn from the seed: placement, CFO and (between the bounds) SNR.
inline Trial drawTrial(const Cell& c, double snrDb, bool dcOffset, std::uint32_t seed)
{
    std::mt19937 rng(seed);
    Trial t{snrDb, 0, 0, dcOffset, seed};
    t.offset = std::uniform_int_distribution<int>(0, placementSpan(c.cbw) - 1)(rng);
    t.cfoHz = std::uniform_real_distribution<double>(-50e3, 50e3)(rng);
    return t;
}

// The MPDU a cell sends (without its FCS) and the PPDU's waveform.
struct Sent {
    std::vector<std::uint8_t> mpdu;
    std::vector<cf> wave;  // transmit antennas one after the other, unit scale
    std::string refusal;
};

inline constexpr int kOctets = 300;

inline Sent transmit(const Cell& c)
{
    Sent s;
    s.mpdu = tx_test::mpdu(kOctets, static_cast<std::uint8_t>(c.mcs + 11 * c.format));
    BasebandTxModulationParameters p = tx_test::params(c.format, c.mcs);
    p.numSTS = {c.streams};
    p.numTxAntennas = c.streams;
    p.coding = {c.coding};
    p.cbw = c.cbw;
    p.samplingRate = c.cbw * 1e6;
    p.txHEExtendedRange = c.extendedRange ? 1 : 0;
    if (c.format == 4) {
        p.allocationIndex = c.cbw == 20 ? std::vector<std::uint8_t>{192}
                                        : std::vector<std::uint8_t>{216, 115, 115, 115, 115, 115, 115, 115};
    } else if (c.format == 6) {
        p.allocationIndex =
            c.cbw == 20 ? std::vector<std::uint8_t>{64} : std::vector<std::uint8_t>{88, 30, 30, 30, 30, 30, 30, 30};
    }
    BasebandWrapper wrapper(0);
    wrapper.frame2BasebandSignal(std::vector<std::vector<std::vector<std::uint8_t>>>{{s.mpdu}}, p, &s.wave, nullptr,
                                 &s.refusal);
    if (s.refusal.empty() && s.wave.empty()) s.refusal = "no waveform";
    return s;
}

// The L-SIG of transmit antenna 0 of a waveform, read from the standard's
// layout (see above): RATE in bits R1..R4 as a number R1 R2 R3 R4, LENGTH,
// and whether parity and tail hold.
struct LSIG {
    int rate = -1;
    int length = -1;
    bool valid = false;
};

inline LSIG readLSIG(const std::vector<cf>& wave, std::uint16_t cbw)
{
    using sig_reader::cd;
    const int n20 = cbw / 20;
    const int n = 64 * n20;
    // Both DFTs start 8 samples per 20 MHz early in their guard intervals:
    // the phase slopes cancel in the ratio.
    std::vector<cd> twiddle(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) twiddle[static_cast<std::size_t>(i)] = std::polar(1.0, -2.0 * M_PI * i / n);
    auto bins = [&](int start) {
        std::vector<cd> out(static_cast<std::size_t>(n));
        for (int k = 0; k < n; ++k) {
            cd sum = 0.0;
            for (int t = 0; t < n; ++t) {
                sum += cd(wave[static_cast<std::size_t>(start + t)]) * twiddle[static_cast<std::size_t>(k * t % n)];
            }
            out[static_cast<std::size_t>(k)] = sum;
        }
        return out;
    };
    const std::vector<cd> ltf = bins((160 + 32 + 64 - 8) * n20);
    const std::vector<cd> sig = bins((320 + 16 - 8) * n20);
    static constexpr int kLLTF[53] = {1, 1,  -1, -1, 1,  1,  -1, 1,  -1, 1, 1, 1,  1,  1,  1,  -1, -1, 1,
                                      1, -1, 1,  -1, 1,  1,  1,  1,  0,  1, -1, -1, 1, 1,  -1, 1,  -1, 1,
                                      -1, -1, -1, -1, -1, 1,  1,  -1, -1, 1, -1, 1,  -1, 1,  1,  1,  1};
    std::vector<double> data;
    const int centre = -32 * n20 + 32;
    for (int k = -26; k <= 26; ++k) {
        if (k == 0 || std::abs(k) == 7 || std::abs(k) == 21) continue;
        const std::size_t bin = static_cast<std::size_t>((centre + k + n) % n);
        data.push_back((sig[bin] / ltf[bin]).real() * kLLTF[k + 26]);
    }
    sig_reader::Bits coded(48);
    for (int k = 0; k < 48; ++k) coded[static_cast<std::size_t>(k)] = data[3 * (k % 16) + k / 16] > 0 ? 1 : 0;
    const sig_reader::Bits b = sig_reader::viterbi(coded);
    LSIG l;
    l.rate = b[0] << 3 | b[1] << 2 | b[2] << 1 | b[3];
    l.length = 0;
    for (int i = 0; i < 12; ++i) l.length |= b[static_cast<std::size_t>(5 + i)] << i;
    int ones = 0;
    for (int i = 0; i < 18; ++i) ones += b[static_cast<std::size_t>(i)];
    bool tail = true;
    for (int i = 18; i < 24; ++i) tail = tail && b[static_cast<std::size_t>(i)] == 0;
    l.valid = ones % 2 == 0 && b[4] == 0 && tail;
    return l;
}

// Why the L-SIG disagrees with the cell and a reported PPDU length (in
// samples at the bandwidth's rate); empty when it agrees.
inline std::string lsigDisagreement(const Cell& c, const LSIG& l, std::int64_t ppduLength)
{
    std::ostringstream why;
    if (!l.valid) return "L-SIG parity, reserved bit or tail wrong";
    const double txTimeUs = static_cast<double>(ppduLength) / c.cbw;
    if (c.format == 0) {
        static constexpr int kRate[8] = {0b1101, 0b1111, 0b0101, 0b0111, 0b1001, 0b1011, 0b0001, 0b0011};
        static constexpr int kDataBits[8] = {24, 36, 48, 72, 96, 144, 192, 216};
        const int psdu = kOctets + 4;
        const double expectedUs = 20 + 4 * std::ceil((16.0 + 8 * psdu + 6) / kDataBits[c.mcs]);
        if (l.rate != kRate[c.mcs]) why << "L-SIG RATE " << l.rate << ", not " << kRate[c.mcs] << "; ";
        if (l.length != psdu) why << "L-SIG LENGTH " << l.length << ", not " << psdu << "; ";
        if (txTimeUs != expectedUs) why << "PPDU of " << txTimeUs << " us, TXTIME " << expectedUs << " us; ";
        return why.str();
    }
    const int m = c.format == 3 ? (c.extendedRange ? 1 : 2) : c.format == 4 ? 1 : 0;
    const int expected = static_cast<int>(std::ceil((txTimeUs - 20) / 4 - 1e-9)) * 3 - 3 - m;
    if (l.rate != 0b1101) why << "L-SIG RATE " << l.rate << ", not 13; ";
    if (l.length != expected) {
        why << "L-SIG LENGTH " << l.length << ", the reported " << txTimeUs << " us gives " << expected << "; ";
    }
    return why.str();
}

// Runs one trial: empty when the PPDU came out whole, else what went wrong.
inline std::string runTrial(BasebandWrapper& wrapper, const Cell& c, const Sent& sent, const Trial& t)
{
    rx_api_test::ChannelSpec spec;
    spec.txAntennas = c.streams;
    spec.rxAntennas = c.streams;
    spec.cbw = c.cbw;
    spec.snrDb = t.snrDb;
    spec.cfoHz = t.cfoHz;
    spec.delay = t.offset;
    std::mt19937 rng(t.seed);
    std::vector<cf> x = rx_api_test::channel(spec, sent.wave, rng);
    const std::size_t rows = x.size() / c.streams;
    if (t.dcOffset) {
        double power = 0;
        for (const cf& v : sent.wave) power += std::norm(v);
        power = power / static_cast<double>(sent.wave.size() / c.streams) * 6000.0 * 6000.0;
        const double level = std::sqrt(power / 100.0);
        std::uniform_real_distribution<double> phase(-M_PI, M_PI);
        for (int r = 0; r < c.streams; ++r) {
            const cf dc(std::polar(level, phase(rng)));
            for (std::size_t k = 0; k < rows; ++k) x[r * rows + k] += dc;
        }
    }
    BasebandRxDecodingParameters p = rx_api_test::rxParams(c.cbw, 0);
    p.resetDecoderState = 1;
    if (c.method != 0) p.ldpcDecodingMethod = c.method;
    const auto results =
        wrapper.basebandSignal2Frame(x.data(), static_cast<std::uint32_t>(rows), c.streams, p);
    const auto found = rx_api_test::reported(results);
    if (found.empty()) return "no PPDU reported";
    if (found.size() > 1) {
        std::ostringstream why;
        why << found.size() << " PPDUs reported (format and start:";
        for (const auto& r : found) why << " " << int(r->packetFormat) << " at " << r->packetStartHardwareIndex;
        why << ")";
        return why.str();
    }
    const BasebandRxDecodingResult& r = *found[0];
    if (!r.decodingFinished) return "reported undecoded";
    if (r.mpdus.size() != 1 || r.mpdus[0].size() != 1 || r.mpduFailed.size() != 1 || r.mpduFailed[0].size() != 1) {
        return "not one user with one MPDU";
    }
    if (r.mpduFailed[0][0]) return "MPDU fails its FCS";
    if (r.mpdus[0][0] != rx_api_test::withFCS(sent.mpdu)) return "MPDU differs from the one sent";
    return lsigDisagreement(c, readLSIG(sent.wave, c.cbw), r.ppduLength);
}

}  // namespace rx_invariant
