// Packet detection on the periodicity of the L-STF: the delayed
// autocorrelation at a lag of one tenth of the window against the pair power,
// moving sums over one lag, antennas combined, less the same metric at half
// the lag (where a DC offset or a tone stays and the L-STF cancels) where that
// alone passes the threshold; a run of the metric above the threshold long
// enough, scored when several start, gives the packet offset.
#pragma once

#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"
#include "baseband/rx/frontend/lstf_autocorrelation.h"

// offsets: 0 x 0 for no packet, else 1 x 1 holding the 0-based offset into the
// window. A window shorter than 20 rows gives no packet.
void FastPacketDetect(const coder::array<creal32_T, 2>& window, double threshold, coder::array<double, 2>& offsets);
// The same on buffers the caller keeps (the receive stream state holds one).
void FastPacketDetect(const coder::array<creal32_T, 2>& window, double threshold, LstfMetricWorkspace& work,
                      coder::array<double, 2>& offsets);
