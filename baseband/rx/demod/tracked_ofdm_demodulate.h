// OFDM demodulation of a data field with pilot phase tracking. Symbol by
// symbol, the received pilots are compared with the pilots the channel
// estimate predicts; a least-squares line through the phase differences over
// the subcarrier index, each pilot weighted by the power the channel estimate
// gives it (summed over the antennas), measures the symbol's common phase
// and timing ramp. The common phase is the line's; the ramp applied is the
// timing slope that the pilot slope tracker (pilot_slope_tracker.h) estimates
// from the measurements of this and the earlier symbols, the line turned
// about the pilots' weighted centre frequency to it. Every subcarrier is
// rotated back by that line. The phases are read relative to the ramp the
// tracker predicts, so that a pilot in a notch cannot wrap the others; where
// the weights fix no line (no channel power) the phases are unwrapped across
// the pilots and fitted without weights, and that line is applied as it is.
// A slope of at least 0.9 of one sample's ramp (2 pi / N)
// moves the FFT window of every later symbol by one sample. The window never
// moves past the end of the block: when the last symbol's window would leave
// it, shifting towards the end stops there; rows beyond the block (a block
// shorter than its symbols) read as zero.
//
// Outputs: the corrected occupied subcarriers (Nocc x Nsym x Nr) and pilots
// (Nsp x Nsym x Nr), per symbol the phase by which the received pilots lead
// the predicted ones at subcarrier 0 and the slope of that lead in radians per
// subcarrier, and as result the noise variance the pilots show: the mean
// squared pilot error left after the correction (the pilots predicted divided
// by the mean reference magnitude), times 2M / (2M - 1) for the common phase
// each symbol takes from the 2M real dimensions of its M = Nsp Nr pilot
// values; NaN when there is no symbol. The soft values of the data field take
// it as their noise.
//
// Refused with std::invalid_argument, before anything is read: FFT bins or
// pilot positions outside the FFT or the occupied list, rotation factors not
// one per bin, a reference with fewer symbols, rows or stream pages than the
// field needs, a channel whose rows are neither the occupied nor the pilot
// subcarriers, and fewer channel or sample columns than antennas. The FFT
// length and prefix handed to the demodulator are those of the window
// arithmetic (the forms take them twice).
#pragma once

#include <span>
#include <vector>

#include "baseband/config/formats/recovery_config_tracking.h"
#include "baseband/dsp/fftw_plan_cache.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"
#include "baseband/numeric/decompositions.h"

class ZuvevuriruZedudored;

namespace ZD::wlan::internal {

// The arrays one tracked demodulation works in, kept between calls so that a
// warm demodulation of a field shape allocates nothing of its own.
struct TrackedDemodWorkspace {
    coder::array<creal32_T, 2> block;    // L x Nr samples of one symbol
    coder::array<creal32_T, 3> window;   // N x 1 x Nr, the FFT windows of the symbol
    coder::array<creal32_T, 3> bins;     // N x 1 x Nr
    coder::array<creal32_T, 3> pilotChannel;  // Nsp x Nsts x Nr
    coder::array<creal32_T, 3> expected;      // Nsp x Nsym x Nr
    coder::array<float, 1> pilotPhase;        // Nsp
    coder::array<double, 1> pilotFreq;        // Nsp
    std::vector<float> pilotWeight;           // Nsp, the channel power at each pilot
    std::vector<creal32_T> pilotCorrelation;  // Nsp, received times predicted conjugate
    std::vector<float> lineSlope, lineIntercept;
    std::vector<float> occupiedFreqSingle;    // Nocc, the frequency indices in single precision
    std::vector<float> angles;                // Nocc x Nsym, the derotation's
    std::vector<creal32_T> turns;             // their cosines and sines
    std::vector<int> occupiedBins;            // Nocc, 0-based
    std::vector<int> transformBins;           // Nocc, the same bins 0-based in the transform's own order
    std::vector<int> binRunStarts;            // positions in the occupied list where consecutive bins begin
    LineFit lineFit;                          // over the pilot frequencies
};

// Geometry and options of one tracked demodulation.
struct TrackedDemodGeometry {
    int fftLength = 0;         // N
    int cpLength = 0;          // CP
    double samplingOffset = 0; // samples into the prefix where the window starts
    double scale = 1;          // sqrt(tones x streams) / N, applied to every bin
    std::span<const double> occupiedFreq;   // f(k), Nocc
    std::span<const double> occupiedBins;   // 1-based FFT-shifted bins, Nocc
    std::span<const double> pilotPositions; // 1-based positions in the occupied list, Nsp
    std::span<const creal_T> rotation;      // N per-bin divisors, or empty
};

// The one algorithm under every form. `reference` is refRows x Nsym x
// refPages; `firstStreamOnly` predicts the pilots from the channel's first
// stream alone (a one-stream channel).
template <typename Real>
float trackedDemodulate(coder::internal::fft::fftw::FftPlanState& plans, TrackedDemodWorkspace& ws,
                        const TrackedDemodGeometry& geometry, const coder::array<creal32_T, 2>& samples,
                        int numAntennas, int numSymbols, const coder::array<creal32_T, 3>& channel,
                        std::span<const Real> reference, int refRows, int refPages, bool firstStreamOnly,
                        coder::array<creal32_T, 3>& subcarriers, coder::array<creal32_T, 3>& pilots,
                        coder::array<float, 1>& phase, coder::array<float, 1>& slope);

}  // namespace ZD::wlan::internal

// Form a: one single-precision pattern for every stream, rotation factors.
float demodulateWithPhaseTrackingCore(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 2>& samples,
                                      const coder::array<creal32_T, 3>& channel,
                                      const coder::array<float, 2>& reference, double fftLength, double cpLength,
                                      double numTones, const coder::array<double, 1>& occupiedFreq,
                                      const coder::array<double, 1>& occupiedBins,
                                      const coder::array<double, 1>& pilotPositions, double numAntennas,
                                      double demodFftLength, double numSymbols, double samplingOffset,
                                      double demodCpLength, const coder::array<creal_T, 1>& rotation,
                                      coder::array<creal32_T, 3>& subcarriers, coder::array<creal32_T, 3>& pilots,
                                      coder::array<float, 1>& phase, coder::array<float, 1>& slope);
// Form b: a one-stream channel, a stream count in the scale, rotation factors.
float demodulateWithPhaseTrackingCore(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 2>& samples,
                                      const coder::array<creal32_T, 3>& channel,
                                      const coder::array<double, 2>& reference, double fftLength, double cpLength,
                                      double numTones, const coder::array<double, 1>& occupiedFreq,
                                      const coder::array<double, 1>& occupiedBins,
                                      const coder::array<double, 1>& pilotPositions, double numAntennas,
                                      double demodFftLength, double numSymbols, double samplingOffset,
                                      double demodCpLength, double numStreams, const coder::array<creal_T, 1>& rotation,
                                      coder::array<creal32_T, 3>& subcarriers, coder::array<creal32_T, 3>& pilots,
                                      coder::array<float, 1>& phase, coder::array<float, 1>& slope);
// Form c: one reference page per stream, no rotation factors.
float demodulateWithPhaseTrackingCore(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 2>& samples,
                                      const coder::array<creal32_T, 3>& channel,
                                      const coder::array<double, 3>& reference, double fftLength, double cpLength,
                                      double numTones, const coder::array<double, 1>& occupiedFreq,
                                      const coder::array<double, 1>& occupiedBins,
                                      const coder::array<double, 1>& pilotPositions, double numAntennas,
                                      double demodFftLength, double numSymbols, double samplingOffset,
                                      double demodCpLength, coder::array<creal32_T, 3>& subcarriers,
                                      coder::array<creal32_T, 3>& pilots, coder::array<float, 1>& phase,
                                      coder::array<float, 1>& slope);
// Form d: one reference page per stream, a stream count, rotation factors.
float demodulateWithPhaseTrackingCore(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 2>& samples,
                                      const coder::array<creal32_T, 3>& channel,
                                      const coder::array<double, 3>& reference, double fftLength, double cpLength,
                                      double numTones, const coder::array<double, 1>& occupiedFreq,
                                      const coder::array<double, 1>& occupiedBins,
                                      const coder::array<double, 1>& pilotPositions, double numAntennas,
                                      double demodFftLength, double numSymbols, double samplingOffset,
                                      double demodCpLength, double numStreams, const coder::array<creal_T, 1>& rotation,
                                      coder::array<creal32_T, 3>& subcarriers, coder::array<creal32_T, 3>& pilots,
                                      coder::array<float, 1>& phase, coder::array<float, 1>& slope);

// The noise a data field's soft values take: the noise the pilots showed
// (`tracked`), or, when the options carry a known noise variance per input
// sample, that variance at the tones' scale (the bins scaled by
// sqrt(tones x streams) / N hold N times a sample's noise, scaled).
float dataFieldNoise(float tracked, const trackingRecoveryConfig& options, double fftLength, double numTones,
                     double numStreams);
