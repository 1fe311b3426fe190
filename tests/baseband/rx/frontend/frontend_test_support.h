// Test signals of the receive front end, built from the standard's legacy
// training sequences written out here (not from the code under test): the
// 20 MHz L-STF (ten 0.8 us periods) and L-LTF (1.6 us guard and two 3.2 us
// symbols) by a plain inverse DFT, replicated over 20 MHz subchannels
// without rotation for the wider preambles; the transmit road's legacy fields
// as the other side; seeded complex noise, tone offsets and block splitting.
#pragma once

#include <cmath>
#include <complex>
#include <random>
#include <vector>

#include "baseband/config/formats/config_eht.h"
#include "baseband/config/formats/config_nonht.h"
#include "baseband/engine/zuvevuriru_zedudored.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"
#include "baseband/tx/fields/l_ltf.h"
#include "baseband/tx/fields/l_stf.h"
#include "baseband/tx/fields_eht/eht_l_ltf.h"
#include "baseband/tx/fields_eht/eht_l_stf.h"
#include "tests/baseband/support/drawn_complex.h"

namespace rx_test {

using cf = std::complex<float>;
using cd = std::complex<double>;

// L-STF values of subcarriers -26 .. 26 before the sqrt(13/6) scaling
// (IEEE 802.11 legacy short training field).
inline std::vector<cd> lstfSequence()
{
    const cd p{1, 1}, m{-1, -1}, o{0, 0};
    return {o, o, p, o, o, o, m, o, o, o, p, o, o, o, m, o, o, o, m, o, o, o, p, o, o, o, o,
            o, o, o, m, o, o, o, m, o, o, o, p, o, o, o, p, o, o, o, p, o, o, o, p, o, o};
}

// L-LTF values of subcarriers -26 .. 26 (zero at DC).
inline std::vector<double> lltfSequence()
{
    return {1, 1, -1, -1, 1, 1, -1, 1, -1, 1, 1, 1, 1, 1, 1, -1, -1, 1, 1, -1, 1, -1, 1, 1, 1, 1, 0,
            1, -1, -1, 1, 1, -1, 1, -1, 1, -1, -1, -1, -1, -1, 1, 1, -1, -1, 1, -1, 1, -1, 1, 1, 1, 1};
}

// The 52 L-LTF values without DC, in increasing frequency.
inline std::vector<double> lltfKnownValues()
{
    std::vector<double> values;
    for (double v : lltfSequence()) {
        if (v != 0.0) values.push_back(v);
    }
    return values;
}

// One 64 n point symbol of a 53-value subcarrier spectrum repeated on n
// subchannels, unit mean power per occupied subcarrier over the 52 n tones.
inline std::vector<cd> legacySymbol(const std::vector<cd>& spectrum, int subchannels)
{
    const int n = 64 * subchannels;
    std::vector<cd> bins(static_cast<std::size_t>(n));
    for (int s = 0; s < subchannels; ++s) {
        const int centre = 64 * s - 32 * (subchannels - 1);
        for (int k = -26; k <= 26; ++k) {
            bins[static_cast<std::size_t>((centre + k + n) % n)] = spectrum[static_cast<std::size_t>(k + 26)];
        }
    }
    std::vector<cd> x(static_cast<std::size_t>(n));
    for (int t = 0; t < n; ++t) {
        cd acc = 0.0;
        for (int k = 0; k < n; ++k) acc += bins[static_cast<std::size_t>(k)] * std::polar(1.0, 2.0 * M_PI * k * t / n);
        x[static_cast<std::size_t>(t)] = acc / std::sqrt(52.0 * subchannels);
    }
    return x;
}

inline std::vector<cf> lstf(int subchannels = 1)
{
    std::vector<cd> spectrum = lstfSequence();
    for (cd& v : spectrum) v *= std::sqrt(13.0 / 6.0);
    const std::vector<cd> symbol = legacySymbol(spectrum, subchannels);
    const int n = 64 * subchannels;
    std::vector<cf> out(static_cast<std::size_t>(160 * subchannels));
    for (std::size_t t = 0; t < out.size(); ++t) out[t] = cf(symbol[t % static_cast<std::size_t>(n)]);
    return out;
}

inline std::vector<cf> lltf(int subchannels = 1)
{
    std::vector<cd> spectrum;
    for (double v : lltfSequence()) spectrum.emplace_back(v, 0.0);
    const std::vector<cd> symbol = legacySymbol(spectrum, subchannels);
    const int n = 64 * subchannels;
    std::vector<cf> out(static_cast<std::size_t>(160 * subchannels));
    for (std::size_t t = 0; t < out.size(); ++t) {
        out[t] = cf(symbol[(t + static_cast<std::size_t>(n / 2)) % static_cast<std::size_t>(n)]);
    }
    return out;
}

// The L-STF followed by the L-LTF.
inline std::vector<cf> legacyPreamble(int subchannels = 1)
{
    std::vector<cf> out = lstf(subchannels);
    const std::vector<cf> ltf = lltf(subchannels);
    out.insert(out.end(), ltf.begin(), ltf.end());
    return out;
}

// x(n) exp(j 2 pi f n / fs).
inline std::vector<cf> offsetTone(const std::vector<cf>& x, double f, double fs)
{
    std::vector<cf> out(x.size());
    for (std::size_t n = 0; n < x.size(); ++n) {
        out[n] = cf(cd(x[n]) * std::polar(1.0, 2.0 * M_PI * f * static_cast<double>(n) / fs));
    }
    return out;
}

// Circular complex Gaussian noise of the given power.
inline std::vector<cf> noise(std::size_t count, double power, std::mt19937& rng)
{
    std::normal_distribution<double> g(0.0, std::sqrt(power / 2.0));
    std::vector<cf> out(count);
    for (cf& v : out) v = drawn::complexOf<float>(g, rng);
    return out;
}

// rows x columns array of the given columns (each of `rows` samples).
inline coder::array<creal32_T, 2> toArray(const std::vector<std::vector<cf>>& columns)
{
    coder::array<creal32_T, 2> a;
    const int rows = columns.empty() ? 0 : static_cast<int>(columns[0].size());
    a.set_size(rows, static_cast<int>(columns.size()));
    for (std::size_t c = 0; c < columns.size(); ++c) {
        for (int r = 0; r < rows; ++r) {
            const cf v = columns[c][static_cast<std::size_t>(r)];
            a[static_cast<int>(c) * rows + r] = {v.real(), v.imag()};
        }
    }
    return a;
}

inline coder::array<creal32_T, 2> toArray(const std::vector<cf>& column) { return toArray(std::vector<std::vector<cf>>{column}); }

// Rows first .. first + count - 1 of a block.
inline coder::array<creal32_T, 2> rows(const coder::array<creal32_T, 2>& a, int first, int count)
{
    coder::array<creal32_T, 2> out;
    out.set_size(count, a.size(1));
    for (int c = 0; c < a.size(1); ++c) {
        for (int r = 0; r < count; ++r) out[c * count + r] = a[c * a.size(0) + first + r];
    }
    return out;
}

inline cf at(const coder::array<creal32_T, 2>& a, int row, int col = 0)
{
    const creal32_T v = a[col * a.size(0) + row];
    return {v.re, v.im};
}

inline coder::array<char, 2> text(const char* s)
{
    coder::array<char, 2> t;
    const int n = static_cast<int>(std::char_traits<char>::length(s));
    t.set_size(1, n);
    for (int i = 0; i < n; ++i) t[i] = s[i];
    return t;
}

// The transmit road's L-STF and L-LTF of a Non-HT PPDU of the bandwidth
// (first chain), in single precision.
inline void txLegacyFields(ZuvevuriruZedudored& engine, const char* cbw, std::vector<cf>& stf, std::vector<cf>& ltf)
{
    ZD::wlanNonHTConfig cfg;
    cfg.init();
    auto bandwidth = text(cbw);
    cfg.set_ChannelBandwidth(bandwidth);
    coder::array<creal_T, 2> y;
    auto single = [&](std::vector<cf>& out) {
        out.clear();
        for (int i = 0; i < y.size(0); ++i) out.emplace_back(static_cast<float>(y[i].re), static_cast<float>(y[i].im));
    };
    ZD::wlanLSTF(&engine, cfg, y);
    single(stf);
    ZD::wlanLLTF(&engine, cfg, y);
    single(ltf);
}

// The transmit road's L-STF and L-LTF of a 320 MHz EHT SU PPDU (one chain),
// in single precision.
inline void txEhtLegacyFields320(ZuvevuriruZedudored& engine, std::vector<cf>& stf, std::vector<cf>& ltf)
{
    ZD::d_wlanEHTMUConfig cfg;
    cfg.e_init(&engine, 3.2, 4.0, 1.0, 0.0, false);
    coder::array<creal_T, 2> y;
    auto single = [&](std::vector<cf>& out) {
        out.clear();
        for (int i = 0; i < y.size(0); ++i) out.emplace_back(static_cast<float>(y[i].re), static_cast<float>(y[i].im));
    };
    ZD::wlan::internal::ehtLSTF(&engine, cfg, y);
    single(stf);
    ZD::wlan::internal::ehtLLTF(&engine, cfg, y);
    single(ltf);
}

inline std::vector<cf> txPreamble(ZuvevuriruZedudored& engine, const char* cbw)
{
    std::vector<cf> stf, ltf;
    txLegacyFields(engine, cbw, stf, ltf);
    stf.insert(stf.end(), ltf.begin(), ltf.end());
    return stf;
}

// Random block sizes 1 .. maxBlock that cut `total` samples.
inline std::vector<int> randomCuts(int total, int maxBlock, std::mt19937& rng)
{
    std::uniform_int_distribution<int> size(1, maxBlock);
    std::vector<int> cuts;
    for (int done = 0; done < total;) {
        const int n = std::min(size(rng), total - done);
        cuts.push_back(n);
        done += n;
    }
    return cuts;
}

}  // namespace rx_test
