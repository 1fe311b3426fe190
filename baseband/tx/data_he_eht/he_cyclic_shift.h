// Per-stream cyclic shift diversity of an HE-numerology OFDM symbol in the
// frequency domain: page s of x [subcarriers x symbols x streams] carries the
// 1-based stream number streamNumbers(s) and is multiplied on subcarrier k by
// exp(-j 2 pi d k / N), d the stream's shift in samples from the per-stream
// table of the stream count streamNumbers(end), N = 256 per 20 MHz.
// Every symbol column of a page gets the same ramp.
#pragma once

#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

namespace ZD::wlan::internal {

// k: HE subcarrier numbers relative to the channel centre, one per row of x
// or a single one for every row. Refused with std::invalid_argument naming
// the value: a bandwidth other than 20, 40, 80, 160 or 320 MHz, an empty
// stream list, one whose length differs from the page count, a stream count
// outside 1..8, and stream numbers that are not whole numbers in 1..count.
void heCyclicShift(const coder::array<creal_T, 3>& x, double bandwidthMHz, const coder::array<double, 1>& k,
                   const coder::array<double, 1>& streamNumbers, coder::array<creal_T, 3>& y);

// The factors of the last shifts, FFT length and subcarrier numbers, kept by
// a caller that shifts the same RU PPDU after PPDU.
struct HeShiftFactors {
    double fftLength = 0.0;
    coder::array<double, 1> shifts;       // per page
    coder::array<double, 1> subcarriers;  // one per row
    coder::array<creal_T, 2> factors;     // [rows x pages]
    coder::array<double, 1> table, asked;  // the shift table and the shifts of the call
};

// The factors of the shifts of `streams` pages of one row per subcarrier
// number in k: row i of page p is multiplied by factors[p * rows + i].
// Refused as heCyclicShift refuses; taken from `kept` when they are those of
// this shift (values compared by their bits), else built into it.
const creal_T* heCyclicShiftFactors(int streams, double bandwidthMHz, const coder::array<double, 1>& k,
                                    const coder::array<double, 1>& streamNumbers, HeShiftFactors& kept);

// The same with one subcarrier number per row, the factors taken from `kept`
// when they are those of this shift (values compared by their bits); x and y
// may be the same array.
void heCyclicShift(const coder::array<creal_T, 3>& x, double bandwidthMHz, const coder::array<double, 1>& k,
                   const coder::array<double, 1>& streamNumbers, HeShiftFactors& kept, coder::array<creal_T, 3>& y);

}  // namespace ZD::wlan::internal
