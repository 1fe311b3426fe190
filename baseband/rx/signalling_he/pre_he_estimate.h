// The modulated pre-HE symbols (L-SIG, RL-SIG, HE-SIG-A, U-SIG, HE-SIG-B,
// EHT-SIG) use 56 tones per 20 MHz: the channel estimate of all of them (52
// tones from the L-LTF, the four edge tones from L-SIG and RL-SIG, which
// carry -1, -1, -1, +1 there), the removal of every symbol's common phase
// error from its pilots, and their equalisation, with the subchannel copies
// of a repeated field as extra receive branches or as they are.
#pragma once

#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

class ZuvevuriruZedudored;

namespace ZD {

namespace wlan::internal {

// Symbols [56 N x S x R] (the first two L-SIG and RL-SIG), L-LTF estimate
// [52 N x 1 x R] -> [56 N x 1 x R].
void preHEChannelEstimate(const coder::array<creal32_T, 3>& symbols, const coder::array<creal32_T, 3>& lltfEstimate,
                          double numSubchannels, coder::array<creal32_T, 3>& estimate);

}  // namespace wlan::internal

// Pilots of symbol s carry the polarity of index s + 2.
void preHECommonPhaseErrorTracking(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 3>& symbols,
                                   const coder::array<creal32_T, 3>& estimate, const coder::array<char, 2>& bandwidth,
                                   coder::array<creal32_T, 3>& out);
// What the tracking works in: the pre-HE tone plan, the pilots and their
// estimate, the reference and expected pilots and the phases.
struct PreHETrackingWork {
    coder::array<double, 1> dataBins, pilotBins, dataPositions, pilotPositions;
    coder::array<creal32_T, 3> pilots, pilotEstimate, expected;
    coder::array<double, 2> reference;
    coder::array<float, 2> phases;
};
void preHECommonPhaseErrorTracking(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 3>& symbols,
                                   const coder::array<creal32_T, 3>& estimate, const coder::array<char, 2>& bandwidth,
                                   coder::array<creal32_T, 3>& out, PreHETrackingWork& work);

// The N subchannel blocks of the rows as branches, one stream: [T / N x S x 1].
void preHESymbolEqualize(const coder::array<creal32_T, 3>& symbols, const coder::array<creal32_T, 3>& estimate,
                         float noiseVar, double numSubchannels, coder::array<creal32_T, 3>& out);
// The same with the merged branches and the channel state in the caller's arrays.
void preHESymbolEqualize(const coder::array<creal32_T, 3>& symbols, const coder::array<creal32_T, 3>& estimate,
                         float noiseVar, double numSubchannels, coder::array<creal32_T, 3>& out,
                         coder::array<creal32_T, 3>& merged, coder::array<creal32_T, 3>& mergedEstimate,
                         coder::array<float, 2>& csi);
// As they are, with the channel state of every row: [T x S x 1], [T x 1].
void preHESymbolEqualize(const coder::array<creal32_T, 3>& symbols, const coder::array<creal32_T, 3>& estimate,
                         float noiseVar, coder::array<creal32_T, 3>& out, coder::array<float, 2>& csi);

}  // namespace ZD
