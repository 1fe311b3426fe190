// Packet detection on the L-STF period given by the bandwidth and an
// oversampling factor: moving averages of the delayed autocorrelation and of
// the pair power, a fixed metric threshold of 0.5, the first block whose metric
// stays above it for 1.5 periods detects, at the first value above it whose
// next L - 1 such values lie within 3 periods (earlier values above it, apart
// from those, are passed over as noise).
#pragma once

#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

namespace ZD {

// window is zero-padded in place and cbw completed in place. offsets: empty,
// or one 0-based offset into the window.
void wlanPacketDetect(coder::array<creal32_T, 2>& window, coder::array<char, 2>& cbw, double oversampling,
                      coder::array<double, 2>& offsets);

namespace wlan::internal {

// One block (rows x 1 x antennas), period L and length T: start offsets
// (empty or one) and the metric.
void detectPackets(const coder::array<creal32_T, 3>& block, double period, double length,
                   coder::array<double, 1>& startOffsets, coder::array<float, 1>& metric);

}  // namespace wlan::internal

}  // namespace ZD
