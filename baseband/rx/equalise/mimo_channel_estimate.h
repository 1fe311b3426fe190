// Building blocks of the multi-stream LTF channel estimates: P-matrix
// de-mapping over the LTF symbols and the per-stream cyclic-shift phase ramp.
#pragma once

#include <vector>

#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

namespace ZD::wlan::internal {

// Estimate Nst x S x Nr: stream s = sum_l y(k, l, r) conj(P(s, l)) / (Nltf LTF(k)).
// A one-entry LTF vector divides every subcarrier.
void mimoChannelEstimate(const coder::array<creal32_T, 3>& demod, const coder::array<double, 1>& ltf,
                         double numSTS, coder::array<creal32_T, 3>& estimate);
// The P matrix, its de-mapping matrix and the denominators of one estimate,
// kept by a caller that estimates again and again.
struct MimoEstimateWork {
    coder::array<creal_T, 2> p, d;
    coder::array<double, 1> den;
};
void mimoChannelEstimate(MimoEstimateWork& w, const coder::array<creal32_T, 3>& demod,
                         const coder::array<double, 1>& ltf, double numSTS, coder::array<creal32_T, 3>& estimate);
// Column s times exp(-i 2 pi k cyclicShift(s) / N).
void cyclicShiftChannelEstimate(const coder::array<creal32_T, 3>& in, const coder::array<double, 1>& cyclicShift,
                                double fftLength, const coder::array<double, 1>& subcarriers,
                                coder::array<creal32_T, 3>& out);
// The factors of one such shift (shifts, FFT length, subcarriers and tone
// count), kept between calls: a shift asked for again is applied with the
// factors made before.
struct CyclicShiftFactors {
    bool made = false;
    double fftLength = 0;
    int tones = 0;
    std::vector<double> shifts, subcarriers;
    std::vector<creal32_T> values;  // tone j of stream s at j + tones s
};
// The same shift with the factors taken from `kept` when it holds this shift's,
// else made there: the same estimate to the bit.
void cyclicShiftChannelEstimate(const coder::array<creal32_T, 3>& in, const coder::array<double, 1>& cyclicShift,
                                double fftLength, const coder::array<double, 1>& subcarriers,
                                coder::array<creal32_T, 3>& out, CyclicShiftFactors& kept);

// De-mapping matrix D(l, s) = conj(P(s, l)) of the first `symbols` columns and
// `streams` rows of P, and the denominators symbols x LTF(k).
void demappingMatrix(const coder::array<creal_T, 2>& p, int symbols, int streams, coder::array<creal_T, 2>& d);
void demappingDenominators(const coder::array<double, 1>& ltf, const coder::array<double, 1>* indices, int symbols,
                           coder::array<double, 1>& den);
// Column `column` of antenna plane `antenna`: sum over l of demod(k, first + l)
// D(l, dColumn), divided by den(k). A one-entry denominator serves every row;
// a one-row demodulated array serves every row of the estimate.
void demapColumn(const coder::array<creal32_T, 3>& demod, int antenna, int firstSymbol,
                 const coder::array<creal_T, 2>& d, int dColumn, const coder::array<double, 1>& den, int column,
                 coder::array<creal32_T, 3>& estimate);

// Complex by real with exact zeros kept: a zero imaginary part stays 0, and a
// zero real part stays 0 when the imaginary part is not 0. Inline: the
// equalisers call it once per tone and antenna.
inline creal32_T divideByReal(creal32_T value, float d)
{
    if (value.im == 0.0f) return {value.re / d, 0.0f};
    if (value.re == 0.0f) return {0.0f, value.im / d};
    return {value.re / d, value.im / d};
}

}  // namespace ZD::wlan::internal

namespace ZD {
// One stream column of one antenna plane from LTF symbols 0 .. lastSymbol.
void binary_expand_op_130(coder::array<creal32_T, 3>& estimate, int stream, int antenna,
                          const coder::array<creal32_T, 3>& demod, int lastSymbol, const coder::array<creal_T, 2>& d,
                          const coder::array<double, 1>& den);
}  // namespace ZD
