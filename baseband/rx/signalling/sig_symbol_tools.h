// Steps shared by the SIG-field recoveries: stacking of duplicated 20 MHz
// subchannels as extra receive branches, row selection and bit fields.
#pragma once

#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

namespace ZD {

namespace wlan::internal {

// tones x symbols x antennas -> (tones / n) x symbols x (antennas n), estimate
// likewise: merged(k, s, r + R b) = input(k + P b, s, r). The form without n
// treats the whole band as one subchannel (copies).
void mergeSubchannels(const coder::array<creal32_T, 3>& symbols, const coder::array<creal32_T, 3>& estimate,
                      coder::array<creal32_T, 3>& mergedSymbols, coder::array<creal32_T, 3>& mergedEstimate);
void mergeSubchannels(const coder::array<creal32_T, 3>& symbols, const coder::array<creal32_T, 3>& estimate,
                      double numSubchannels, coder::array<creal32_T, 3>& mergedSymbols,
                      coder::array<creal32_T, 3>& mergedEstimate);
void b_mergeSubchannels(const coder::array<creal32_T, 3>& symbols, const coder::array<creal32_T, 3>& estimate,
                        double numSubchannels, coder::array<creal32_T, 3>& mergedSymbols,
                        coder::array<creal32_T, 3>& mergedEstimate);
void c_mergeSubchannels(const coder::array<creal32_T, 3>& symbols, const coder::array<creal32_T, 3>& estimate,
                        double numSubchannels, coder::array<creal32_T, 3>& mergedSymbols,
                        coder::array<creal32_T, 3>& mergedEstimate);
void d_mergeSubchannels(const coder::array<creal32_T, 3>& symbols, const coder::array<creal32_T, 3>& estimate,
                        double numSubchannels, coder::array<creal32_T, 3>& mergedSymbols,
                        coder::array<creal32_T, 3>& mergedEstimate);

// The rows at the 1-based positions, every column and page kept.
void pickRows(const coder::array<creal32_T, 3>& in, const coder::array<double, 1>& positions,
              coder::array<creal32_T, 3>& out);
// Bits first .. first + count - 1 as an unsigned number, least significant first.
double bitField(const signed char* bits, int first, int count);

}  // namespace wlan::internal

}  // namespace ZD
