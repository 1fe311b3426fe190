// Steps every waveform generator shares: the window length and idle samples
// of a sample rate, per-user PSDU bit selection, cyclic extension of rows,
// and the placement of a packet into the zeroed output.
#pragma once

#include "baseband/numeric/cell_types.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

namespace ZD::wlan::internal {

// 2 * ceil(fs * 1e-7 * 0.5): a 100 ns transition in samples.
double windowLengthOfRate(double sampleRate);
// round(fs * idleTime); a count between 1 and windowLength - 1 becomes
// windowLength. A negative or non-finite idle time throws
// std::invalid_argument naming it.
double idleSamplesOfTime(double sampleRate, double idleTime, double windowLength);

// The three per-symbol lists of the unwindowed DSSS path: [0] each.
void dsssSymbolVectors(coder::array<double, 2>& symbolLengths, coder::array<double, 2>& cpLengths,
                       coder::array<double, 2>& appendedLengths);
// PSDU bit k = input bit (k mod N) for k < round(bitCount); empty when the
// input is empty or the count below 1.
void selectPSDUBits(const coder::array<signed char, 1>& in, double bitCount, coder::array<signed char, 1>& out);
// The same bits, read in place: a view (`view`, which must not outlive `in`)
// on the head of `in` when it holds them all, else selectPSDUBits' copy into `copy`.
const coder::array<signed char, 1>& psduBitsInPlace(const coder::array<signed char, 1>& in, double bitCount,
                                                    coder::array<signed char, 1>& view,
                                                    coder::array<signed char, 1>& copy);
// The PSDU bits of `users` users, 8 * psduOctets[u] for user u, from bits[u]
// (bits[0] for every user when it is the only vector): psdus[u] a view on
// the head of those bits where they hold them all, else on selectPSDUBits'
// copy in copies[u]. The views must not outlive `bits` nor `copies`.
void userPSDUBitsInPlace(const coder::array<cell_wrap_10, 1>& bits, const coder::array<double, 2>& psduOctets,
                         int users, coder::array<cell_wrap_10, 2>& psdus, coder::array<cell_wrap_10, 2>& copies);
// The same for one user of `bitCount` bits from bits[0]; further cells (one
// for every further vector in `bits`) hold the single bit [1].
void singleUserPSDUBitsInPlace(const coder::array<cell_wrap_10, 1>& bits, double bitCount,
                               coder::array<cell_wrap_10, 2>& psdus, coder::array<cell_wrap_10, 2>& copies);
// The first trunc(n) rows of the endless vertical repetition of source.
void cyclicExtendRows(const coder::array<creal_T, 2>& source, double n, coder::array<creal_T, 2>& out);

}  // namespace ZD::wlan::internal

namespace ZD {

// a = a .* b element by element; an operand of one element applies to all.
void b_times(coder::array<creal_T, 1>& a, const coder::array<creal_T, 1>& b);

}  // namespace ZD
