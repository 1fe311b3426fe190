#include "baseband/rx/frontend/field_demodulate.h"

#include <algorithm>
#include <cmath>

#include "baseband/config/formats/channel_bandwidth.h"
#include "baseband/config/parameters/carrier_rotations.h"
#include "baseband/config/parameters/ltf_symbol_counts.h"
#include "baseband/config/tones/ofdm_info_legacy.h"
#include "baseband/dsp/fft.h"
#include "baseband/engine/zuvevuriru_zedudored.h"
#include "baseband/numeric/complex_division.h"
#include "baseband/numeric/option_words.h"
#include "baseband/rx/frontend/ofdm_demodulate.h"
#include "baseband/rx/frontend/rx_stream_state.h"

namespace ZD {

namespace {

creal32_T factorAt(const coder::array<creal_T, 1>& rotation, int position)
{
    const creal_T& f = rotation[position - 1];
    return {static_cast<float>(f.re), static_cast<float>(f.im)};
}

// The quotient of v by f; by a factor of exactly one (most subcarriers'
// rotation) the quotient's steps come down to zero parts made +0: a real
// part over one is itself, and the division's tests of the parts remain.
creal32_T dividedByFactor(creal32_T v, creal32_T f)
{
    if (f.re != 1.0F || f.im != 0.0F) return detail::divide(v, f);
    if (v.im == 0.0F) return {v.re, 0.0F};
    if (v.re == 0.0F) return {0.0F, v.im};
    return v;
}

// Rows first..first+count-1 (0-based) of every column, or false when the
// samples are too short.
bool leadingRows(const coder::array<creal32_T, 2>& samples, int count, coder::array<creal32_T, 2>& out)
{
    const int rows = samples.size(0);
    const int cols = samples.size(1);
    if (rows < count) {
        return false;
    }
    out.set_size(count, cols);
    for (int c = 0; c < cols; ++c) {
        std::copy_n(samples.data() + static_cast<std::size_t>(c) * rows, count,
                    out.data() + static_cast<std::size_t>(c) * count);
    }
    return true;
}

void scale(coder::array<creal32_T, 3>& values, int firstSymbol, int lastSymbol, float factor)
{
    const int tones = values.size(0);
    const int symbols = values.size(1);
    for (int r = 0; r < values.size(2); ++r) {
        for (int s = firstSymbol; s < lastSymbol; ++s) {
            creal32_T* v = values.data() + static_cast<std::size_t>(r * symbols + s) * tones;
            for (int k = 0; k < tones; ++k) {
                v[k] = {v[k].re * factor, v[k].im * factor};
            }
        }
    }
}

// HT and VHT training fields: the first `symbols` symbols of the occupied
// tones of the bandwidth, times sqrt(N_STS), rotation removed.
void trainingField(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 2>& samples,
                   const coder::array<char, 2>& bandwidth, int symbols, double numSpaceTimeStreams,
                   coder::array<creal32_T, 3>& out)
{
    FieldDemodulateWork& w = rxStreamState(instance).fieldDemodulation;
    coder::array<double, 1>& bins = w.bins;
    double rate = 0, cp = 0, subchannels = 0, tones = 0;
    const double n = wlan::internal::b_vhtOFDMInfo(bandwidth, w.active, bins, w.binsCopy, w.data, w.pilotPositions,
                                                   rate, cp, subchannels, tones);
    coder::array<creal32_T, 2>& field = w.field;
    const int cols = samples.size(1);
    if (samples.size(0) == 0 || symbols < 1 || !leadingRows(samples, symbols * static_cast<int>(n + cp), field)) {
        out.set_size(0, 0, cols);
        return;
    }
    wlan::internal::ofdmDemodulate(instance, field, n, cp, tones, bins, out);
    scale(out, 0, out.size(1), static_cast<float>(std::sqrt(numSpaceTimeStreams)));
    wlan::internal::vhtCarrierRotations(subchannels, w.rotation);
    binary_expand_op_94(out, w.rotation, bins);
}

}  // namespace

namespace {

// values(k, s, r) divided by the factor at 1-based position factor(k), over
// outRows rows; a values array of one row is repeated. Over as many rows as
// values has, every element is divided in place.
template <typename FactorPosition>
void divideByFactors(coder::array<creal32_T, 3>& values, const coder::array<creal_T, 1>& rotation, int outRows,
                     FactorPosition factor)
{
    const int rows = values.size(0);
    const int symbols = values.size(1);
    const int antennas = values.size(2);
    if (outRows == rows) {
        for (int block = 0; block < symbols * antennas; ++block) {
            creal32_T* v = values.data() + static_cast<std::size_t>(block) * rows;
            for (int k = 0; k < rows; ++k) {
                v[k] = dividedByFactor(v[k], factorAt(rotation, factor(k)));
            }
        }
        return;
    }
    coder::array<creal32_T, 3> result;
    result.set_size(outRows, symbols, antennas);
    for (int block = 0; block < symbols * antennas; ++block) {
        const creal32_T* v = values.data() + static_cast<std::size_t>(block) * rows;
        creal32_T* y = result.data() + static_cast<std::size_t>(block) * outRows;
        for (int k = 0; k < outRows; ++k) {
            y[k] = dividedByFactor(v[rows == 1 ? 0 : k], factorAt(rotation, factor(k)));
        }
    }
    values = std::move(result);
}

}  // namespace

void binary_expand_op_94(coder::array<creal32_T, 3>& values, const coder::array<creal_T, 1>& rotation,
                         const coder::array<double, 1>& toneIndices)
{
    const int listed = toneIndices.size(0);
    divideByFactors(values, rotation, listed == 1 ? values.size(0) : listed,
                    [&](int k) { return static_cast<int>(toneIndices[listed == 1 ? 0 : k]); });
}

void binary_expand_op_119(coder::array<creal32_T, 3>& values, const coder::array<creal_T, 1>& rotation)
{
    const int factors = rotation.size(0);
    divideByFactors(values, rotation, factors == 1 ? values.size(0) : factors,
                    [&](int k) { return factors == 1 ? 1 : k + 1; });
}

void wlanLLTFDemodulate(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 2>& samples,
                        const coder::array<char, 2>& cbw, coder::array<creal32_T, 3>& out)
{
    // The longest bandwidth word fits on the stack: completing takes nothing from the heap.
    char wordChars[8];
    coder::array<char, 2> word;
    word.set(wordChars, 1, 8);
    if (e_get_match(cbw, word) != 1) {
        word.set_size(1, 0);
    }
    const int rows = samples.size(0);
    const int cols = samples.size(1);
    double subchannels = 1.0;
    const double n = wlan::internal::cbw2nfft(word, subchannels);
    const int nfft = static_cast<int>(n);
    const int guardAndFirst = 3 * nfft / 2;
    if (rows == 0 || rows < guardAndFirst) {
        // Not even the guard interval and the first symbol.
        out.set_size(0, 0, cols);
        return;
    }
    FieldDemodulateWork& w = rxStreamState(instance).fieldDemodulation;
    coder::array<double, 1>& tones = w.tones;
    wlan::internal::nonHTToneIndices(subchannels, tones, w.pilots);
    for (int k = 0; k < tones.size(0); ++k) {
        tones[k] += n / 2.0 + 1.0;
    }
    // Symbol 1: guard interval and first symbol; symbol 2: the second half of
    // the first symbol as prefix, then the second symbol.
    const bool both = rows >= 5 * nfft / 2;
    const int fieldRows = both ? 3 * nfft : guardAndFirst;
    coder::array<creal32_T, 2>& field = w.field;
    field.set_size(fieldRows, cols);
    for (int c = 0; c < cols; ++c) {
        const creal32_T* x = samples.data() + static_cast<std::size_t>(c) * rows;
        creal32_T* y = field.data() + static_cast<std::size_t>(c) * fieldRows;
        std::copy_n(x, guardAndFirst, y);
        if (both) {
            std::copy_n(x + nfft, guardAndFirst, y + guardAndFirst);
        }
    }
    const double cp = n / 2.0;
    wlan::internal::ofdmDemodulate(instance, field, n, &cp, 52.0 * subchannels, tones, out);
    wlan::internal::vhtCarrierRotations(subchannels, w.rotation);
    binary_expand_op_94(out, w.rotation, tones);
}

void wlanHTLTFDemodulate(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 3>& samples,
                         const b_wlanHTConfig& cfg, coder::array<creal32_T, 3>& out)
{
    const int rows = samples.size(0);
    const int columns = samples.size(1) * samples.size(2);
    FieldDemodulateWork& w = rxStreamState(instance).fieldDemodulation;
    coder::array<creal32_T, 2>& flat = w.flat;
    flat.set_size(rows, columns);
    std::copy_n(samples.data(), samples.numel(), flat.data());
    const double sts = cfg.NumSpaceTimeStreams;
    const double extension =
        sts != cfg.NumTransmitAntennas && sts != 4.0 ? cfg.NumExtensionStreams : 0.0;
    const double dltf = wlan::internal::numDataLTFSymbols(sts);
    const double eltf = wlan::internal::numExtensionLTFSymbols(extension);
    const double symbols = dltf + eltf;
    if (!(symbols >= 1.0)) {
        out.set_size(0, 0, samples.size(1));
        return;
    }
    coder::array<char, 2>& bandwidth = w.bandwidth;
    bandwidth.set_size(1, static_cast<int>(cfg.ChannelBandwidth.size()));
    std::copy(cfg.ChannelBandwidth.begin(), cfg.ChannelBandwidth.end(), bandwidth.begin());
    trainingField(instance, flat, bandwidth, static_cast<int>(symbols), sts, out);
    if (out.size(1) == 0) {
        out.set_size(0, 0, samples.size(1));
        return;
    }
    if (extension > 0) {
        // HT-ELTFs carry N_STS / sqrt(N_ESS) in total against sqrt(N_STS).
        scale(out, static_cast<int>(dltf), static_cast<int>(symbols),
              static_cast<float>(std::sqrt(sts / extension)));
    }
}

void wlanVHTLTFDemodulate(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 2>& samples,
                          const b_wlanVHTConfig& cfg, coder::array<creal32_T, 3>& out)
{
    double sts = 0.0;
    for (int u = 0; u < cfg.NumSpaceTimeStreams.numel(); ++u) {
        sts += cfg.NumSpaceTimeStreams[u];
    }
    const double symbols = wlan::internal::numVHTLTFSymbols(sts);
    if (!(symbols >= 1.0)) {
        out.set_size(0, 0, samples.size(1));
        return;
    }
    trainingField(instance, samples, cfg.ChannelBandwidth, static_cast<int>(symbols), sts, out);
}

namespace wlan::internal {

void legacyOFDMDemodulate(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 2>& samples,
                          double fftLength, double cpLength, double numSubchannels, double numTones,
                          const coder::array<double, 1>& toneIndices, coder::array<creal32_T, 3>& out)
{
    ofdmDemodulate(instance, samples, fftLength, cpLength, numTones, toneIndices, out);
    coder::array<creal_T, 1>& rotation = rxStreamState(instance).fieldDemodulation.rotation;
    vhtCarrierRotations(numSubchannels, rotation);
    binary_expand_op_94(out, rotation, toneIndices);
}

void wlanOFDMDemodulate(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 2>& samples, double fftLength,
                        double cpLength, const coder::array<double, 1>& dataIndices,
                        const coder::array<double, 1>& pilotIndices, const coder::array<creal_T, 1>& rotation,
                        double normalisation, coder::array<creal32_T, 3>& data, coder::array<creal32_T, 3>& pilots)
{
    const int rows = samples.size(0);
    const int cols = samples.size(1);
    const int symbolLength = static_cast<int>(fftLength + cpLength);
    const int symbols = symbolLength > 0 ? rows / symbolLength : 0;
    // The time samples divided by the normalisation, then the core's window
    // and transform.
    FieldDemodulateWork& w = rxStreamState(instance).fieldDemodulation;
    coder::array<creal32_T, 2>& scaled = w.scaled;
    scaled.set_size(rows, cols);
    const creal32_T divisor{static_cast<float>(normalisation), 0.0F};
    for (int i = 0; i < samples.numel(); ++i) {
        scaled[i] = detail::divide(samples[i], divisor);
    }
    coder::array<creal32_T, 3>& bins = w.symbolBins;
    comm::internal::ofdm::demodulate(instance, scaled, cols, fftLength, symbols, std::round(0.75 * cpLength),
                                     cpLength, bins);
    binary_expand_op_119(bins, rotation);
    const int n = bins.size(0);
    auto select = [&](const coder::array<double, 1>& list, coder::array<creal32_T, 3>& result) {
        const int count = list.size(0);
        result.set_size(count, symbols, cols);
        for (int block = 0; block < symbols * cols; ++block) {
            for (int k = 0; k < count; ++k) {
                result[block * count + k] = bins[block * n + static_cast<int>(list[k]) - 1];
            }
        }
    };
    select(dataIndices, data);
    select(pilotIndices, pilots);
}

}  // namespace wlan::internal

}  // namespace ZD
