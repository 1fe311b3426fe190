// Channel estimates of an RU from its demodulated HE-LTF or EHT-LTF symbols
// [RU tones x LTF symbols x receive antennas] -> [RU tones x space-time
// streams x receive antennas], the per-stream cyclic shifts included. The P
// matrix of the symbols' count is undone by least squares; with several
// streams only data tones are estimated (every tone with a 1x EHT-LTF), the
// cyclic shifts removed, every tone interpolated in magnitude and unwrapped
// phase from the tones the LTF loads, and the shifts put back. One stream
// with a 1x or 2x LTF is interpolated the same way.
#pragma once

#include <limits>

#include "baseband/config/formats/recovery_config_eht.h"
#include "baseband/config/formats/recovery_config_he.h"
#include "baseband/numeric/cell_types.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"
#include "baseband/rx/data_he_eht/ltf_estimate_interpolate.h"
#include "baseband/rx/equalise/mimo_channel_estimate.h"

class ZuvevuriruZedudored;

namespace ZD {

// The arrays of one HE/EHT-LTF channel estimate, kept by the engine between
// calls: the RU's geometry and LTF values, the rows with streams and their
// values, the raw, unshifted and interpolated estimates.
struct HeEhtLtfWork {
    coder::array<double, 1> subcarriers, bins, dataPositions, ltf, pilots;
    coder::array<double, 1> positions, rowLtf, rowSubcarriers, shifts, negated;
    coder::array<creal32_T, 3> raw, rows, unshifted, interpolated;
    wlan::internal::LtfInterpolationWork interpolation;
    wlan::internal::MimoEstimateWork mimo;
    // The factors removing and restoring the cyclic shifts, kept for the next PPDU.
    wlan::internal::CyclicShiftFactors removeShifts, restoreShifts;
    // The HE and the EHT LTF sequence with their subcarriers, each that of
    // the bandwidth and LTF type it was built for and built again only when
    // either changes.
    struct KeptSequence {
        double bandwidthMHz = std::numeric_limits<double>::quiet_NaN();
        double ltfType = std::numeric_limits<double>::quiet_NaN();
        coder::array<double, 1> values, subcarriers;
    } heSequence, ehtSequence;
    // The EHT-LTF demodulation: the field's whole symbols and their FFT bins.
    coder::array<creal32_T, 2> ltfSamples;
    coder::array<creal32_T, 3> ltfBins;
};

// HE-SU and HE-EXT-SU estimate NumSpaceTimeStreams streams, HE-MU the RU's
// RUTotalSpaceTimeStreams; HE-EXT-SU is scaled by 1/sqrt(2). A block without
// symbols gives zeros. Refused with std::invalid_argument naming the value: a
// stream count outside 1..8, fewer LTF symbols than the streams need, or an
// input whose tones are not the RU's.
void heLTFChannelEstimate(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 3>& demod,
                          const wlanHERecoveryConfig* cfg, coder::array<creal32_T, 3>& estimate);

// EHT: RUTotalSpaceTimeStreams streams from every received EHT-LTF symbol
// (the P matrix of the PPDU's LTF count). The cell list holds one cell, the
// estimate itself: finite on every tone, every receive antenna. Refusals as
// for HE.
void wlanEHTLTFChannelEstimate_mod(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 3>& demod,
                                   const wlanEHTRecoveryConfig& cfg, coder::array<creal32_T, 3>& estimate,
                                   coder::array<SingleComplexCubeCell, 2>& cells);
void wlanEHTLTFChannelEstimate_mod(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 3>& demod,
                                   const wlanEHTRecoveryConfig* cfg, coder::array<creal32_T, 3>& estimate);

}  // namespace ZD
