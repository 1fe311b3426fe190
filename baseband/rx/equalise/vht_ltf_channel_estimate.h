// MIMO channel estimate of a VHT PPDU from its demodulated VHT-LTFs. Several
// streams: data subcarriers de-mapped; pilots, which carry the first mapping
// row on every stream, interpolated in magnitude and unwrapped phase with the
// cyclic shifts removed, then the shifts put back. One stream: division by the
// LTF sequence. Beside it the pilots' channel seen by the sum of all streams,
// per LTF symbol.
#pragma once

#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

namespace ZD {

// What the estimate works in: the tone plan and the LTF sequence with its
// mapping matrix, the latter kept for the last bandwidth and stream count.
// An engine keeps one.
struct VhtLtfEstimateWork {
    coder::array<double, 1> frequencies, bins, binsCopy, dataPositions, pilotPositions;
    coder::array<double, 1> sequence;
    coder::array<creal_T, 2> mapping;
    bool sequenceKept = false;
    coder::array<char, 2> sequenceBandwidth;
    double sequenceSTS = 0.0, numLTFs = 0.0;
};

void wlanVHTLTFChannelEstimate(VhtLtfEstimateWork& work, const coder::array<creal32_T, 3>& demod,
                               const coder::array<char, 2>& cbw, const coder::array<double, 2>& streamsPerUser,
                               coder::array<creal32_T, 3>& estimate, coder::array<creal32_T, 3>& pilotEstimate);
// The same in arrays of its own.
void wlanVHTLTFChannelEstimate(const coder::array<creal32_T, 3>& demod, const coder::array<char, 2>& cbw,
                               const coder::array<double, 2>& streamsPerUser, coder::array<creal32_T, 3>& estimate,
                               coder::array<creal32_T, 3>& pilotEstimate);

namespace wlan::internal {
// Phase unwrapping along a column (non-finite values skipped).
void unwrapPhase(double* values, int count);
}  // namespace wlan::internal

}  // namespace ZD
