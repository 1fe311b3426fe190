/*
 * Builds a 56-tone channel estimate per 20 MHz subchannel, then uses such an estimate to correct
 * the phase of received symbols and to equalise them. The estimate joins L-LTF values for the
 * inner tones with averages over known edge tones. Phase tracking compares the pilots with their
 * reference and turns whole symbols, and equalisation follows either on merged subchannel copies
 * or on the rows as given. The overloads that take work arrays do the computing, and the shorter
 * ones supply temporaries.
 */
#include "baseband/rx/signalling_he/pre_he_estimate.h"

#include <algorithm>

#include "baseband/config/parameters/pilot_sequences.h"
#include "baseband/config/tones/ofdm_config_prehe.h"
#include "baseband/rx/demod/common_phase_error.h"
#include "baseband/rx/equalise/equalize_front_ends.h"
#include "baseband/rx/signalling/sig_symbol_tools.h"

namespace ZD {

namespace wlan::internal {

void preHEChannelEstimate(const coder::array<creal32_T, 3>& symbols, const coder::array<creal32_T, 3>& lltfEstimate,
                          double numSubchannels, coder::array<creal32_T, 3>& estimate)
{
    const int rows = symbols.size(0), nsym = symbols.size(1), nr = symbols.size(2);
    const int n = static_cast<int>(numSubchannels);
    const int m = std::min(nsym, 2);
    const int lltfRows = lltfEstimate.size(0);
    estimate.set_size(rows, 1, nr);
    // Tones whose 56-tone block or L-LTF rows are missing keep this zero, because the loops below
    // stop at the end of either input.
    for (creal32_T& v : estimate) v = {0.0f, 0.0f};
    constexpr int kEdges[4] = {0, 1, 54, 55};
    constexpr float kSigns[4] = {-1.0f, -1.0f, -1.0f, 1.0f};
    for (int r = 0; r < nr; ++r) {
        for (int j = 0; j < n && 56 * j + 55 < rows; ++j) {
            const int u = 56 * j;
            for (int e = 0; e < 4; ++e) {
                float re = 0.0f, im = 0.0f;
                for (int s = 0; s < m; ++s) {
                    const creal32_T v = symbols[u + kEdges[e] + rows * (s + nsym * r)];
                    re += v.re;
                    im += v.im;
                }
                // The edge tones were sent as plus or minus one, so multiplying by the same sign
                // removes the data: an average of 0.5 on edge tone 0 becomes an estimate of -0.5.
                estimate[u + kEdges[e] + rows * r] = {kSigns[e] * re / m, kSigns[e] * im / m};
            }
            for (int k = 0; k < 52 && 52 * j + k < lltfRows; ++k) {
                // Tones 2 to 53 of a block come from the L-LTF. Blocks have 56 rows here and 52
                // there, so subchannel 1 with k = 0 copies row 52 to row 58.
                estimate[u + 2 + k + rows * r] = lltfEstimate[52 * j + k + lltfRows * r];
            }
        }
    }
}

}  // namespace wlan::internal

void preHECommonPhaseErrorTracking(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 3>& symbols,
                                   const coder::array<creal32_T, 3>& estimate, const coder::array<char, 2>& bandwidth,
                                   coder::array<creal32_T, 3>& out)
{
    PreHETrackingWork work;
    preHECommonPhaseErrorTracking(instance, symbols, estimate, bandwidth, out, work);
}

void preHECommonPhaseErrorTracking(ZuvevuriruZedudored*, const coder::array<creal32_T, 3>& symbols,
                                   const coder::array<creal32_T, 3>& estimate, const coder::array<char, 2>& bandwidth,
                                   coder::array<creal32_T, 3>& out, PreHETrackingWork& work)
{
    using namespace wlan::internal;
    double n = 0.0, cp = 0.0, scaling = 0.0, tones = 0.0;
    hePreHEOFDMConfig(bandwidth, work.dataBins, work.pilotBins, work.dataPositions, work.pilotPositions, n, cp,
                      scaling, tones);
    pickRows(symbols, work.pilotPositions, work.pilots);
    // An estimate with as many rows as there are pilots is taken to hold the pilots already;
    // picking pilot rows from it again would index by full-band positions.
    if (estimate.size(0) == work.pilotPositions.numel()) {
        work.pilotEstimate = estimate;
    } else {
        pickRows(estimate, work.pilotPositions, work.pilotEstimate);
    }
    nonHTPilots(symbols.size(1), 2.0, bandwidth, work.reference);
    c_commonPhaseErrorEstimate(work.pilots, work.pilotEstimate, work.reference, work.phases, work.expected);
    // The phases come from the pilots alone, but the correction is applied to the full symbols,
    // data tones included.
    commonPhaseErrorCorrect(symbols, work.phases, out);
}

void preHESymbolEqualize(const coder::array<creal32_T, 3>& symbols, const coder::array<creal32_T, 3>& estimate,
                         float noiseVar, double numSubchannels, coder::array<creal32_T, 3>& out)
{
    coder::array<creal32_T, 3> merged, mergedEstimate;
    coder::array<float, 2> csi;
    preHESymbolEqualize(symbols, estimate, noiseVar, numSubchannels, out, merged, mergedEstimate, csi);
}

void preHESymbolEqualize(const coder::array<creal32_T, 3>& symbols, const coder::array<creal32_T, 3>& estimate,
                         float noiseVar, double numSubchannels, coder::array<creal32_T, 3>& out,
                         coder::array<creal32_T, 3>& merged, coder::array<creal32_T, 3>& mergedEstimate,
                         coder::array<float, 2>& csi)
{
    // Merging must come first, so that the equaliser can combine the copies of a tone as receive
    // branches; csi then has one row per merged tone.
    wlan::internal::c_mergeSubchannels(symbols, estimate, numSubchannels, merged, mergedEstimate);
    ofdmEqualize(merged, mergedEstimate, noiseVar, out, csi);
}

void preHESymbolEqualize(const coder::array<creal32_T, 3>& symbols, const coder::array<creal32_T, 3>& estimate,
                         float noiseVar, coder::array<creal32_T, 3>& out, coder::array<float, 2>& csi)
{
    ofdmEqualize(symbols, estimate, noiseVar, out, csi);
}

}  // namespace ZD
