/*
 * Turns the equalised 52-tone symbols of a signalling content channel into decoded bits. The
 * public overloads gather the rate settings and the tone weights and pass them to one shared
 * routine. That routine demaps each symbol to soft values, adds the two DCM copies, scales by
 * channel state, deinterleaves and runs the Viterbi decoder. Buffers for the soft and ordered
 * values live in the work object, which the shorter overloads create for a single call.
 */
#include "baseband/rx/signalling_he/sig_content_channel_decode.h"

#include <algorithm>
#include <cmath>

#include "baseband/fec/bcc/bcc_decode.h"
#include "baseband/fec/bcc/interleaver_he_deinterleave.h"
#include "baseband/rx/demod/constellation_demap.h"
#include "baseband/rx/demod/rx_demod_state.h"
#include "baseband/rx/signalling/sig_symbol_tools.h"

namespace ZD::wlan::internal {

namespace {

constexpr int kTones = 52;
constexpr int kHalf = 26;

// Soft values of `count` tones (bits per tone, first bit first).
void demapTones(ZuvevuriruZedudored* instance, const creal32_T* tones, int count, int bitsPerSubcarrier, float noiseVar,
                float* out)
{
    if (bitsPerSubcarrier == 1) {
        demapBPSK(tones, count, noiseVar, true, out);
        return;
    }
    demapConstellation(rxDemodState(instance).approxLlr, {tones, static_cast<std::size_t>(count)}, bitsPerSubcarrier,
                       true, noiseVar, {out, static_cast<std::size_t>(count * bitsPerSubcarrier)});
}

// The DCM copy in the upper half back onto the points of the lower half: BPSK
// turned by (-1)^k, QPSK conjugated; 16-QAM keeps its points and swaps the
// bits of each pair after demapping.
creal32_T undoDcmCopy(creal32_T v, int k, int bitsPerSubcarrier)
{
    if (bitsPerSubcarrier == 1) return (k % 2 == 0) ? v : creal32_T{-v.re, -v.im};
    if (bitsPerSubcarrier == 2) return {v.re, -v.im};
    return v;
}

// The soft buffer is sized from bitsPerSubcarrier and dcm, while the deinterleaver is given
// codedBitsPerSymbol, so the three must agree: QPSK with DCM has 2 x 26 = 52 coded bits per
// symbol.
struct ChannelRate {
    double rate;
    int bitsPerSubcarrier;
    int codedBitsPerSymbol;
    bool dcm;
};

void decode(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 2>& symbols, const float* weights,
            float noiseVar, const ChannelRate& r, coder::array<signed char, 1>& bits, SIGContentChannelWork& work)
{
    const int rows = symbols.size(0);
    const int columns = symbols.size(1);
    const int nb = r.bitsPerSubcarrier;
    const int dataTones = r.dcm ? kHalf : kTones;
    const int perSymbol = nb * dataTones;
    coder::array<float, 1>& soft = work.soft;
    soft.set_size(perSymbol * columns);
    creal32_T tones[kTones];
    float first[kTones * 12];
    float second[kTones * 12];
    for (int s = 0; s < columns; ++s) {
        // Rows missing from a short input are filled with zeros, and rows beyond 52 are ignored.
        for (int k = 0; k < kTones; ++k) tones[k] = k < rows ? symbols[k + rows * s] : creal32_T{0.0f, 0.0f};
        float* out = soft.data() + perSymbol * s;
        if (!r.dcm) {
            demapTones(instance, tones, kTones, nb, noiseVar, out);
        } else {
            creal32_T copy[kHalf];
            for (int k = 0; k < kHalf; ++k) copy[k] = undoDcmCopy(tones[kHalf + k], k, nb);
            demapTones(instance, tones, kHalf, nb, noiseVar, first);
            demapTones(instance, copy, kHalf, nb, noiseVar, second);
            const bool swapPairs = nb == 4;
            // Adding the soft values of both copies combines their evidence for each bit. For
            // 16-QAM, i ^ 1 undoes the swap within a pair, so bit 4 is added to bit 5 of the copy
            // and bit 5 to bit 4.
            for (int i = 0; i < perSymbol; ++i) out[i] = first[i] + second[swapPairs ? (i ^ 1) : i];
        }
        if (weights != nullptr) {
            for (int k = 0; k < dataTones; ++k) {
                // Under DCM a bit comes from two tones, so it gets their mean weight: tone 3 pairs
                // with tone 29, and weights 1.0 and 0.5 give 0.75.
                const float w = r.dcm ? 0.5f * (weights[k] + weights[k + kHalf]) : weights[k];
                for (int b = 0; b < nb; ++b) out[nb * k + b] *= w;
            }
        }
    }
    coder::array<float, 1>& ordered = work.ordered;
    heBCCDeinterleave(work.interleaver, soft, nb, r.codedBitsPerSymbol, r.dcm ? 1.0 : 0.0, ordered);
    const int n = ordered.numel();
    if (n == 0) {
        bits.set_size(0);
        return;
    }
    BccDecodeSetup setup = bccDecodeSetup(r.rate);
    double kept = 0.0;
    for (int i = 0; i < setup.patternLength; ++i) kept += setup.pattern[i];
    const double meanKept = kept / setup.patternLength;
    // The traceback may not exceed the trellis steps available. Dividing by the kept share
    // restores the length before puncturing, and halving gives the steps: 52 values with two
    // thirds kept are 78 before puncturing, hence at most 39.
    setup.tracebackDepth = std::min(setup.tracebackDepth, std::floor(n / meanKept / 2.0));
    // Rounding keeps a product that falls just below a whole number in floating point from losing
    // a bit; 52 values at rate 3/4 give 39 bits.
    const int wanted = static_cast<int>(std::round(n * r.rate));
    bits.set_size(wanted);
    bccDecode(ViterbiMetric::soft, {ordered.data(), static_cast<std::size_t>(n)}, setup, work.viterbi,
              {bits.data(), static_cast<std::size_t>(wanted)});
}

}  // namespace

void heSIGBDecode(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 2>& symbols,
                  const coder::array<float, 2>& csi, float noiseVar, double rate, double bitsPerSubcarrier,
                  double codedBitsPerSymbol, double, double mcs, double dcm, coder::array<signed char, 1>& bits)
{
    SIGContentChannelWork work;
    heSIGBDecode(instance, symbols, csi, noiseVar, rate, bitsPerSubcarrier, codedBitsPerSymbol, mcs, dcm, bits, work);
}

void heSIGBDecode(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 2>& symbols,
                  const coder::array<float, 2>& csi, float noiseVar, double rate, double bitsPerSubcarrier,
                  double codedBitsPerSymbol, double, double dcm, coder::array<signed char, 1>& bits,
                  SIGContentChannelWork& work)
{
    // Channel state with fewer than 52 rows or no column leaves the soft values unweighted. Of a
    // larger array, only the first 52 rows of the first column are used.
    const float* weights = csi.size(0) >= kTones && csi.size(1) >= 1 ? csi.data() : nullptr;
    decode(instance, symbols, weights, noiseVar,
           {rate, static_cast<int>(bitsPerSubcarrier), static_cast<int>(codedBitsPerSymbol), dcm != 0.0}, bits,
           work);
}

void heSIGBDecode(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 2>& symbols, const double csi[52],
                  float noiseVar, double bitsPerSubcarrier, double codedBitsPerSymbol, double dataSubcarriers,
                  double mcs, coder::array<signed char, 1>& bits)
{
    SIGContentChannelWork work;
    heSIGBDecode(instance, symbols, csi, noiseVar, bitsPerSubcarrier, codedBitsPerSymbol, dataSubcarriers, mcs, bits,
                 work);
}

void heSIGBDecode(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 2>& symbols, const double csi[52],
                  float noiseVar, double bitsPerSubcarrier, double codedBitsPerSymbol, double, double mcs,
                  coder::array<signed char, 1>& bits, SIGContentChannelWork& work)
{
    float weights[kTones];
    for (int k = 0; k < kTones; ++k) weights[k] = static_cast<float>(csi[k]);
    // This form has no rate or DCM argument: the rate is fixed at one half, and DCM is switched on
    // by mcs 15 alone.
    decode(instance, symbols, weights, noiseVar,
           {0.5, static_cast<int>(bitsPerSubcarrier), static_cast<int>(codedBitsPerSymbol), mcs == 15.0}, bits,
           work);
}

}  // namespace ZD::wlan::internal
