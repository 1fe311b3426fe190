// MIMO channel estimate of an HT-mixed PPDU from its demodulated HT-LTFs:
// data LTFs de-mapped for the space-time streams, extension LTFs for the
// extension streams; the transmitter's cyclic shifts stay in the estimate.
#pragma once

#include "baseband/config/formats/config_ht.h"
#include "baseband/numeric/generated_names.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

namespace ZD::wlan::internal {

// What the estimate works in: the tone plan, the LTF sequence and its mapping
// matrix (kept for the last bandwidth and stream counts), the de-mapping
// matrix and denominators. An engine keeps one.
struct HtLtfEstimateWork {
    coder::array<double, 1> active, bins, binsCopy, dataPositions, pilotPositions;
    coder::array<double, 1> sequence, denominators;
    coder::array<creal_T, 2> mapping, demapping, single;
    bool sequenceKept = false;
    char sequenceBandwidth[5] = {};
    double sequenceSTS = 0.0, sequenceESS = 0.0, dataLTFs = 0.0, extensionLTFs = 0.0;
};

// Estimate (index rows) x (N_STS + N_ESS) x Nr.
void htltfEstimate(HtLtfEstimateWork& work, const coder::array<creal32_T, 3>& demod, const char* cbw, double numSTS,
                   double numESS, const coder::array<double, 1>& subcarrierIndices,
                   coder::array<creal32_T, 3>& estimate);

}  // namespace ZD::wlan::internal

// The estimate and the per-frame channel-state cells (one cell per LTF with a
// single stream and extension streams, else one cell holding the estimate).
void wlanHTLTFChannelEstimate_mod(const coder::array<creal32_T, 3>& demod, const ZD::b_wlanHTConfig& cfg,
                                  coder::array<creal32_T, 3>& estimate, coder::array<ZD::SingleComplexCubeCell, 2>& cells);
// The same in the caller's work arrays.
void wlanHTLTFChannelEstimate_mod(ZD::wlan::internal::HtLtfEstimateWork& work, const coder::array<creal32_T, 3>& demod,
                                  const ZD::b_wlanHTConfig& cfg, coder::array<creal32_T, 3>& estimate,
                                  coder::array<ZD::SingleComplexCubeCell, 2>& cells);
