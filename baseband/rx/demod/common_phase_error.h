// Common phase error of OFDM symbols: per symbol the angle of the sum, over
// the pilots and the receive antennas, of rx(k, n, r) conj(E(k, n, r)), E the
// received pilot estimate of the channel and the reference pilots; and the
// correction that rotates every subcarrier of a symbol by minus its phase.
// A non-finite phase corrects to NaN.
#pragma once

#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

namespace ZD::wlan::internal {

// Y Nsp x Nsym x Nr, H Nsp x Nsts x Nr, P Nsp x Nsym (one pattern for every
// stream); phases 1 x Nsym.
void c_commonPhaseErrorEstimate(const coder::array<creal32_T, 3>& pilots, const coder::array<creal32_T, 3>& channel,
                                const coder::array<double, 2>& reference, coder::array<float, 2>& phases);
// The same with the expected pilots formed in the caller's array.
void c_commonPhaseErrorEstimate(const coder::array<creal32_T, 3>& pilots, const coder::array<creal32_T, 3>& channel,
                                const coder::array<double, 2>& reference, coder::array<float, 2>& phases,
                                coder::array<creal32_T, 3>& expected);
// Two symbols (P Nsp x 2; Y with one symbol serves both).
void c_commonPhaseErrorEstimate(const coder::array<creal32_T, 3>& pilots, const coder::array<creal32_T, 3>& channel,
                                const coder::array<double, 2>& reference, float phases[2]);
// A one-stream channel (Nsp x 1 x Nr).
void d_commonPhaseErrorEstimate(const coder::array<creal32_T, 3>& pilots, const coder::array<creal32_T, 3>& channel,
                                const coder::array<double, 2>& reference, coder::array<float, 2>& phases);
// The same with the expected pilots formed in the caller's array.
void d_commonPhaseErrorEstimate(const coder::array<creal32_T, 3>& pilots, const coder::array<creal32_T, 3>& channel,
                                const coder::array<double, 2>& reference, coder::array<float, 2>& phases,
                                coder::array<creal32_T, 3>& expected);

// out(k, n, r) = exp(-j phase(n)) X(k, n, r); a single phase serves every
// symbol, a single symbol is rotated by each phase in turn.
void commonPhaseErrorCorrect(const coder::array<creal32_T, 3>& symbols, const coder::array<float, 2>& phases,
                             coder::array<creal32_T, 3>& out);
// Two phases; the output always has two symbols.
void commonPhaseErrorCorrect(const coder::array<creal32_T, 3>& symbols, const float phases[2],
                             coder::array<creal32_T, 3>& out);

}  // namespace ZD::wlan::internal

// Per symbol and antenna, sum over k of X(idx(k), n, r) conj(E(k, 1, r)) (one
// estimated symbol for every symbol of X): out 1 x Nsym x Nr.
void binary_expand_op_147(coder::array<creal32_T, 3>& out, const coder::array<creal32_T, 3>& symbols,
                          const coder::array<double, 1>& pilotIndices, const coder::array<creal32_T, 3>& expected);
// The same with an estimate per symbol, E(k, n, r).
void binary_expand_op_170(coder::array<creal32_T, 3>& out, const coder::array<creal32_T, 3>& symbols,
                          const coder::array<double, 1>& pilotIndices, const coder::array<creal32_T, 3>& expected);
// X(k, n, r) <- c(k, n) X(k, n, r), singleton rows or columns of either side
// serving the other's extent.
void binary_expand_op_146(coder::array<creal32_T, 3>& symbols, const coder::array<creal32_T, 2>& phasors);
