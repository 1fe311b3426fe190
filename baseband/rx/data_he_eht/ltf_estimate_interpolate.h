// Completion of an LTF channel estimate over every tone of an RU: the tones
// whose FFT bin lies on the LTF's grid (every N-th bin from bin 1) are known;
// every tone of the RU is rebuilt from the linear interpolation, over FFT-bin
// position, of the magnitude and of the unwrapped phase of the known tones
// (linear extrapolation beyond the first and last known tone).
#pragma once

#include <vector>

#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

namespace ZD::wlan::internal {

// The arrays of one interpolation, kept by a caller that interpolates again
// and again: the known rows and their bins, magnitudes and phases at the known
// tones and at every tone, one phase run.
struct LtfInterpolationWork {
    coder::array<int, 1> knownRows;
    coder::array<double, 2> knownBins;
    // What found the known rows last (the row count, FFT length, spacing,
    // bins and selection, to the bit): the same again finds the same rows.
    struct KnownKey {
        bool valid = false;
        int rows = 0;
        double fftLength = 0, spacing = 0;
        bool selected = false;
        std::vector<double> bins, selection;
    } knownKey;
    coder::array<float, 4> polar, at;
    coder::array<float, 1> run;
};

// The first two forms below in the caller's work.
void heInterpolateChannelEstimate(const coder::array<creal32_T, 3>& estimate, double fftLength, double spacing,
                                  const coder::array<double, 1>& bins, const coder::array<double, 1>& selection,
                                  coder::array<creal32_T, 3>& out, LtfInterpolationWork& work);
void heInterpolateChannelEstimate(const coder::array<creal32_T, 3>& estimate, double fftLength, double spacing,
                                  const coder::array<double, 1>& bins, coder::array<creal32_T, 3>& out,
                                  LtfInterpolationWork& work);

// estimate: rows x streams x antennas; row j belongs to tone selection(j)
// (1-based position in `bins`), or to tone j without a selection. Output:
// bins.size() x streams x antennas. Refused with std::invalid_argument when
// fewer than two known tones remain, a spacing that is not a positive whole
// number, or a selection outside the tone list.
void heInterpolateChannelEstimate(const coder::array<creal32_T, 3>& estimate, double fftLength, double spacing,
                                  const coder::array<double, 1>& bins, const coder::array<double, 1>& selection,
                                  coder::array<creal32_T, 3>& out);
void heInterpolateChannelEstimate(const coder::array<creal32_T, 3>& estimate, double fftLength, double spacing,
                                  const coder::array<double, 1>& bins, coder::array<creal32_T, 3>& out);

// HE forms: the tone list is that of the RU (size, index) of the bandwidth.
void heInterpolateChannelEstimate(const coder::array<creal32_T, 3>& estimate, double bandwidthMHz, double spacing,
                                  double ruSize, double ruIndex, const coder::array<double, 1>& selection,
                                  coder::array<creal32_T, 3>& out);
void heInterpolateChannelEstimate(const coder::array<creal32_T, 3>& estimate, double bandwidthMHz, double spacing,
                                  double ruSize, double ruIndex, coder::array<creal32_T, 3>& out);

}  // namespace ZD::wlan::internal
