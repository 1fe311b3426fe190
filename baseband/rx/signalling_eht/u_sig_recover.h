// U-SIG: the copies of every 80 MHz subblock folded into diversity branches
// for the equaliser, and the bits of every subblock (two BPSK symbols of 52
// data tones, rate-1/2 coded, interleaved per symbol) with their check flags.
#pragma once

#include "baseband/config/formats/recovery_config_tracking.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

namespace ZD::wlan::internal {

// The arrays of one U-SIG recovery, kept by a caller that recovers again and
// again: one subblock's symbols and estimate before and after their merge, and
// the deinterleaved coded values of one subblock.
struct UsigRecoveryWork {
    coder::array<creal32_T, 3> blockSymbols, blockEstimate, outSymbols, outEstimate;
    coder::array<float, 1> coded;
};

// [52 N x S x R] symbols and [52 N x 1 x R] estimate into [52 B x S x R P] and
// [52 B x 1 x R P], B = ceil(N / 4) subblocks of P = min(N, 4) subchannels.
void ehtMergeUSIGSubchannels(const coder::array<creal32_T, 3>& symbols, const coder::array<creal32_T, 3>& estimate,
                             const coder::array<char, 2>& bandwidth, coder::array<creal32_T, 3>& mergedSymbols,
                             coder::array<creal32_T, 3>& mergedEstimate);
void ehtMergeUSIGSubchannels(UsigRecoveryWork& w, const coder::array<creal32_T, 3>& symbols,
                             const coder::array<creal32_T, 3>& estimate, const coder::array<char, 2>& bandwidth,
                             coder::array<creal32_T, 3>& mergedSymbols, coder::array<creal32_T, 3>& mergedEstimate);

}  // namespace ZD::wlan::internal

// Equalised [52 B x S (x 1)] symbols into bits [52 x B] and flags [1 x B];
// rows past the last whole block of 52 are ignored. The decision text of the
// options chooses hard decoding when it begins with h or H, else soft.
void ehtUSIGBitRecover_mod(const coder::array<creal32_T, 3>& symbols, float noiseVar,
                           const trackingRecoveryConfig& options, coder::array<signed char, 2>& bits,
                           coder::array<bool, 2>& failed);
void ehtUSIGBitRecover_mod(ZD::wlan::internal::UsigRecoveryWork& w, const coder::array<creal32_T, 3>& symbols,
                           float noiseVar, const trackingRecoveryConfig& options, coder::array<signed char, 2>& bits,
                           coder::array<bool, 2>& failed);
