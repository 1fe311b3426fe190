// Cyclic shift diversity in the frequency domain: page p of an OFDM grid
// [subcarriers x symbols x pages] is multiplied on subcarrier k by
// exp(-j 2 pi c_p k / N), which delays the page's time-domain symbols
// cyclically by c_p samples (the shifts of 802.11 are negative: an advance).
#pragma once

#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

namespace ZD::wlan::internal {

// Explicit subcarrier numbers k, one per row (or one for every row); any
// number of symbols.
void cyclicShift(const coder::array<creal_T, 3>& x, const coder::array<double, 1>& shifts, double fftLength,
                 const coder::array<double, 1>& subcarriers, coder::array<creal_T, 3>& y);
// Default subcarrier numbers -N/2 .. N/2 - 1; exactly one symbol.
void cyclicShift(const coder::array<creal_T, 3>& x, const coder::array<double, 1>& shifts, double fftLength,
                 coder::array<creal_T, 3>& y);
// Default subcarrier numbers; any number of symbols.
void b_cyclicShift(const coder::array<creal_T, 3>& x, const coder::array<double, 1>& shifts, double fftLength,
                   coder::array<creal_T, 3>& y);
// The factors of rows 0 .. rows-1 for a shift of `shift` samples (default
// subcarrier numbers) into `phase`: b_cyclicShift gives complexProduct(phase[i], v)
// for the value v of row i.
void cyclicShiftFactors(double shift, double fftLength, int rows, creal_T* phase);
// The same for the explicit subcarrier numbers subcarriers[0 .. rows-1]: the
// explicit form of cyclicShift gives complexProduct(phase[i], v).
void cyclicShiftFactors(double shift, double fftLength, const double* subcarriers, int rows, creal_T* phase);
// The same factors as the calling thread keeps them for the explicit form of
// cyclicShift (found once per shift, numbers and length): valid until the
// thread's next cyclic shift.
const creal_T* keptCyclicShiftFactors(double shift, double fftLength, const double* subcarriers, int rows);
// The product of two values as the shift takes it: {a.re b.re - a.im b.im, a.re b.im + a.im b.re}.
inline creal_T complexProduct(creal_T a, creal_T b)
{
    return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}

// Default subcarrier numbers; exactly two symbols.
void c_cyclicShift(const coder::array<creal_T, 3>& x, const coder::array<double, 1>& shifts, double fftLength,
                   coder::array<creal_T, 3>& y);

}  // namespace ZD::wlan::internal

namespace ZD {

// The broadcasting product of a grid viewed as [rows x (symbols * pages)] with
// a phase column: out(m, c) = symbols(m or 0, c) * phase(m or 0), a one-entry
// operand serving every row. `out` is already sized.
void binary_expand_op_7(coder::array<creal_T, 3>& out, int column, const coder::array<creal_T, 3>& symbols,
                        const coder::array<creal_T, 1>& phase);

}  // namespace ZD
