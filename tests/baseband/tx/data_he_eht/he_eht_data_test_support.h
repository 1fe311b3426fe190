// Helpers of the HE and EHT data-field tests: configurations, PSDUs, the
// received grid of a data field (a plain DFT of every symbol, the CP dropped)
// and the receive steps the loop tests run through the decoders.
#pragma once

#include <algorithm>
#include <cmath>
#include <complex>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "baseband/config/formats/config_eht.h"
#include "baseband/config/formats/config_hemu.h"
#include "baseband/config/formats/config_hesu.h"
#include "baseband/config/formats/config_text.h"
#include "baseband/fec/bcc/bcc_encoder.h"
#include "baseband/fec/bcc/interleaver_he_deinterleave.h"
#include "baseband/fec/bcc/viterbi_decoder.h"
#include "baseband/fec/ldpc/ldpc_he_parameters.h"
#include "baseband/fec/ldpc/ldpc_ppdu_coding.h"
#include "baseband/numeric/cell_types.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"
#include "baseband/tx/data/scramble.h"
#include "tests/baseband/config/config_test_util.h"

namespace hedata {

using ZD::coder::array;
using Complex = std::complex<double>;

inline ZD::wlanHESUConfig heSU(const char* cbw, double mcs, double streams, const char* coding, double gi,
                               double apep, double antennas = 1.0)
{
    ZD::wlanHESUConfig cfg;
    cfg.b_init(zdtest::text(cbw), gi, zdtest::text(coding), 4, antennas, zdtest::row({mcs}), zdtest::row({streams}),
               false, false, 10, zdtest::text("Direct"), false);
    cfg.APEPLength = apep;
    return cfg;
}

// Users of MCS `mcs`, one stream, `coding`, APEP lengths apep + 7 u; Direct
// mapping per RU.
inline ZD::wlanHEMUConfig heMU(std::initializer_list<double> codes, double antennas, const char* coding, double mcs,
                               double apep)
{
    ZD::wlanHEMUConfig cfg;
    cfg.init(zdtest::row(codes), 3.2, antennas, 4, 0.0);
    for (int u = 0; u < cfg.User.numel(); ++u) {
        cfg.User[u].APEPLength = apep + 7.0 * u;
        cfg.User[u].MCS = mcs;
        cfg.User[u].NumSpaceTimeStreams = 1.0;
        cfg.User[u].set_ChannelCoding(zdtest::text(coding));
        cfg.User[u].STAID = u + 1.0;
    }
    for (int r = 0; r < cfg.RU.numel(); ++r) ZD::config::assign(cfg.RU[r].SpatialMapping, "Direct");
    return cfg;
}

// EHT single user, LDPC, Direct mapping, one antenna per stream.
inline ZD::d_wlanEHTMUConfig ehtSU(ZuvevuriruZedudored& engine, int mhz, double mcs, double apep, bool dup = false)
{
    ZD::d_wlanEHTMUConfig cfg;
    switch (mhz) {
    case 20: cfg.init(&engine, 3.2, 4, 1, 0, dup); break;
    case 40: cfg.b_init(&engine, 3.2, 4, 1, 0, dup); break;
    case 80: cfg.c_init(&engine, 3.2, 4, 1, 0, dup); break;
    case 160: cfg.d_init(&engine, 3.2, 4, 1, 0, dup); break;
    default: cfg.e_init(&engine, 3.2, 4, 1, 0, dup); break;
    }
    cfg.User[0].APEPLength = apep;
    if (!dup) cfg.User[0].MCS = mcs;
    cfg.User[0].ChannelCoding = ZD::wlan::type::ChannelCoding::LDPC;
    cfg.RU[0].SpatialMapping = 0;
    return cfg;
}

// EHT OFDMA from allocation codes with guard interval gi, LTF type ltf and
// `antennas` transmit antennas; users LDPC, one stream, MCS mcsOf(u), APEP
// lengths apep + 11 u, STA-ID u + 1.
inline ZD::c_wlanEHTMUConfig ehtOfdma(ZuvevuriruZedudored& engine, std::initializer_list<double> codes, double gi,
                                      double ltf, double antennas, double apep, const std::function<double(int)>& mcsOf)
{
    ZD::c_wlanEHTMUConfig cfg;
    cfg.init(&engine, zdtest::row(codes), gi, ltf, antennas, 0.0, false, 0.0);
    for (int u = 0; u < cfg.User.numel(); ++u) {
        cfg.User[u].APEPLength = apep + 11.0 * u;
        cfg.User[u].MCS = mcsOf(u);
        cfg.User[u].NumSpaceTimeStreams = 1.0;
        cfg.User[u].ChannelCoding = ZD::wlan::type::ChannelCoding::LDPC;
        cfg.User[u].STAID = u + 1.0;
    }
    return cfg;
}

// EHT OFDMA of guard interval 3.2 and LTF type 4 on one antenna, every user
// of MCS `mcs`; Direct mapping.
inline ZD::c_wlanEHTMUConfig ehtMU(ZuvevuriruZedudored& engine, std::initializer_list<double> codes, double mcs,
                                   double apep)
{
    ZD::c_wlanEHTMUConfig cfg = ehtOfdma(engine, codes, 3.2, 4, 1, apep, [mcs](int) { return mcs; });
    for (int r = 0; r < cfg.RU.numel(); ++r) cfg.RU[r].SpatialMapping = 0;
    return cfg;
}

// A PSDU of `octets` bytes of a pattern that differs per user; none when a
// broken configuration gives no length (negative, NaN or infinite).
inline array<signed char, 1> psduBits(double octets, int user)
{
    array<signed char, 1> bits;
    bits.set_size(octets >= 0.0 && std::isfinite(octets) ? static_cast<int>(8 * octets) : 0);
    for (int i = 0; i < bits.numel(); ++i) bits[i] = static_cast<signed char>(((i * 7 + user * 3) / 5 + i / 11) & 1);
    return bits;
}

inline array<ZD::cell_wrap_10, 2> psduList(std::initializer_list<double> octets)
{
    array<ZD::cell_wrap_10, 2> list;
    list.set_size(1, static_cast<int>(octets.size()));
    int u = 0;
    for (double o : octets) {
        list[u].f1 = psduBits(o, u);
        ++u;
    }
    return list;
}

// The grid value of subcarrier k in symbol n on antenna a: the DFT of the
// symbol's last nfft samples (the CP dropped), divided by `scale`.
inline Complex bin(const array<creal_T, 2>& y, int nfft, int cp, int n, int a, int k, double scale)
{
    const int start = n * (nfft + cp) + cp;
    Complex sum = 0.0;
    for (int t = 0; t < nfft; ++t) {
        const creal_T v = y.at(start + t, a);
        const double phase = -2.0 * M_PI * static_cast<double>(k) * t / nfft;
        sum += Complex(v.re, v.im) * Complex(std::cos(phase), std::sin(phase));
    }
    return sum / scale;
}

// All nfft bins of symbol n on antenna a, index k + nfft / 2.
inline std::vector<Complex> symbolBins(const array<creal_T, 2>& y, int nfft, int cp, int n, int a, double scale)
{
    std::vector<Complex> bins(static_cast<std::size_t>(nfft));
    for (int k = -nfft / 2; k < nfft / 2; ++k) bins[static_cast<std::size_t>(k + nfft / 2)] = bin(y, nfft, cp, n, a, k, scale);
    return bins;
}

// Soft values of BPSK or QPSK points in the standard's labelling (bit 0 on the
// negative axis), positive favouring 0: per point -Re, then -Im for QPSK.
inline void appendSoft(Complex point, int bitsPerPoint, std::vector<float>& soft)
{
    soft.push_back(static_cast<float>(-point.real()));
    if (bitsPerPoint == 2) soft.push_back(static_cast<float>(-point.imag()));
}

// The soft values of a user's BPSK or QPSK points, symbol after symbol: the
// points sit on the data subcarriers `data` (ascending), which form
// `segments` equal 80 MHz parts, each LDPC-tone-mapped with `map` (empty:
// in order); the parts' bits are dealt back one bit of each part in turn.
inline std::vector<float> softOfDataTones(const array<creal_T, 2>& y, int nfft, int cp, double scale, int nsym,
                                          const std::vector<int>& data, int segments,
                                          const array<double, 1>& map, int bitsPerPoint)
{
    const int perSegment = static_cast<int>(data.size()) / segments;
    std::vector<float> soft;
    for (int n = 0; n < nsym; ++n) {
        const std::vector<Complex> bins = symbolBins(y, nfft, cp, n, 0, scale);
        std::vector<std::vector<float>> parts(static_cast<std::size_t>(segments));
        for (int l = 0; l < segments; ++l) {
            for (int p = 0; p < perSegment; ++p) {
                const int d = l * perSegment + (map.numel() > 0 ? static_cast<int>(map[p]) - 1 : p);
                appendSoft(bins[static_cast<std::size_t>(data[static_cast<std::size_t>(d)] + nfft / 2)],
                           bitsPerPoint, parts[static_cast<std::size_t>(l)]);
            }
        }
        for (std::size_t j = 0; j < parts[0].size(); ++j) {
            for (int l = 0; l < segments; ++l) soft.push_back(parts[static_cast<std::size_t>(l)][j]);
        }
    }
    return soft;
}

// The data bits (with the tail) of BCC-coded soft values of one stream with
// the HE/EHT coding values: deinterleaved for an RU of `ruSize` tones, the
// post-FEC pad bits of the last symbol dropped, Viterbi-decoded.
template <typename Record>
std::vector<signed char> bccDecode(const std::vector<float>& soft, double ruSize, const Record& r)
{
    array<float, 3> in, out;
    in.set_size(static_cast<int>(soft.size()), 1, 1);
    std::copy(soft.begin(), soft.end(), in.begin());
    ZD::wlan::internal::heBCCDeinterleave(in, ruSize, r.BitsPerSubcarrier, r.CodedBitsPerSymbol, r.DCM ? 1.0 : 0.0,
                                          r.CodedBitsLastSymbol, out);
    array<float, 1> coded;
    coded.set_size(out.numel() - static_cast<int>(r.NumPostFECPadBits));
    std::copy(out.begin(), out.begin() + coded.numel(), coded.begin());
    array<double, 1> pattern;
    ZD::wlan::internal::bccEncodeParameters(r.CodeRate, pattern);
    if (pattern.numel() == 0) {  // rate 1/2: every coded bit sent
        pattern.set_size(2);
        pattern[0] = pattern[1] = 1.0;
    }
    array<float, 2> decoded;
    ZD::b_vitdec(coded, 60, pattern, decoded);
    return std::vector<signed char>(decoded.begin(), decoded.end());
}

// The data bits of LDPC-coded soft values with the HE/EHT coding values.
template <typename Record>
std::vector<signed char> ldpcDecode(ZD::wlan::internal::LdpcCodecCache& cache, const std::vector<float>& soft,
                                    const Record& r)
{
    ZD::LdpcCodewordLayout ldpc;
    ZD::wlan::internal::heLDPCParameters(r.NumDataSymbolsInit, r.STBCFactor, r.CodeRate, r.CodedBitsPerSymbol,
                                         r.DataBitsPerSymbol, r.CodedBitsPerShortSymbol, r.CodedBitsLastSymbolInit,
                                         r.DataBitsLastSymbolInit, r.PaddingFactorInit, r.LDPCExtraSymbol, ldpc);
    array<float, 1> in;
    in.set_size(static_cast<int>(soft.size()));
    for (int i = 0; i < in.numel(); ++i) in[i] = soft[static_cast<std::size_t>(i)];
    array<signed char, 1> decoded;
    ZD::wlan::internal::wlanLDPCDecode(cache, in, ldpc.PayloadBitsPerCodeword, r.CodeRate, ldpc.NumCodewords,
                                       ldpc.CodewordLength, ldpc.ShorteningBitsPerCodeword,
                                       ldpc.PuncturedBitsPerCodeword, ldpc.RepeatedBitsPerCodeword,
                                       zdtest::text("bp"), 0.75, 30, zdtest::text("early"), decoded);
    return std::vector<signed char>(decoded.begin(), decoded.end());
}

}  // namespace hedata
