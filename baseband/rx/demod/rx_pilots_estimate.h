// The pilots a receiver expects to see: the known transmitted pilot of each
// space-time stream through the estimated channel of that stream, summed over
// the streams, E(k, n, r) = sum_s P(k, n, s) H(k, s, r). No conjugation and no
// normalisation. A reference with one row serves every row of the channel and
// a channel with one row every row of the reference; a two-dimensional
// reference serves every stream; a three-dimensional one needs at least as
// many pages as the channel has streams (the first ones are used).
#pragma once

#include <span>

#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

namespace ZD::wlan::internal {

// The one estimate under every form. `reference` holds refRows x refColumns x
// refPages values (refPages 1: one pattern for every stream), of which the
// first numSymbols columns are used; `channel`
// chanRows x chanStreams x numAntennas, of which the first usedStreams
// streams are summed; `out` rows x numSymbols x numAntennas, rows being
// refRows unless that is 1, then chanRows. Allocates nothing.
template <typename Real>
void estimateReceivedPilots(std::span<const creal32_T> channel, int chanRows, int chanStreams, int numAntennas,
                            int usedStreams, std::span<const Real> reference, int refRows, int refColumns,
                            int refPages, int numSymbols, std::span<creal32_T> out);

// Nsp x Nsym reference (single or double), any stream count.
void rxPilotsEstimate(const coder::array<creal32_T, 3>& channel, const coder::array<float, 2>& reference,
                      coder::array<creal32_T, 3>& out);
void rxPilotsEstimate(const coder::array<creal32_T, 3>& channel, const coder::array<double, 2>& reference,
                      coder::array<creal32_T, 3>& out);
// Nsp x Nsym x Npage reference, one page per stream.
void rxPilotsEstimate(const coder::array<creal32_T, 3>& channel, const coder::array<double, 3>& reference,
                      coder::array<creal32_T, 3>& out);
// A one-stream channel (its second extent is not consulted).
void b_rxPilotsEstimate(const coder::array<creal32_T, 3>& channel, const coder::array<double, 2>& reference,
                        coder::array<creal32_T, 3>& out);

}  // namespace ZD::wlan::internal

// Per-stream products of a two-symbol reference (Nsp x 2) with the channel
// reordered to Nsp x 1 x Nsts x Nr: out(k, n, s, r) = P(k, n) Hp(k, 1, s, r),
// with pagesMinusOne + 1 pages (0: the one page serves every stream).
void binary_expand_op_121(coder::array<creal32_T, 4>& out, const coder::array<creal32_T, 4>& channel,
                          const coder::array<double, 2>& reference, int pagesMinusOne);
// In place for one symbol: Hp(k, 1, s, r) = P(k, 1, s) Hp(k, 1, s, r) over
// `pages` pages of an Nsp x 1 x Npage reference (1: it serves every stream).
void binary_expand_op_148(coder::array<creal32_T, 4>& channel, const coder::array<double, 3>& reference, int pages);
