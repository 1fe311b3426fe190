// Frequency-domain training sequences (HE-LTF, HE-STF, HT/VHT-LTF) and the
// LTF mapping matrix that spreads the LTFs over the space-time streams.
#pragma once

#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

namespace ZD::wlan::internal {

void heLTFSequence(double bandwidthMHz, double ltfType, coder::array<double, 1>& sequence,
                   coder::array<double, 1>& subcarriers);
void heSTFSequence(double bandwidthMHz, coder::array<creal_T, 1>& sequence, coder::array<double, 1>& subcarriers);
// Returns the data LTF symbols.
double vhtltfSequence(const coder::array<char, 2>& cbw, double numSTS, coder::array<double, 1>& sequence,
                      coder::array<creal_T, 2>& mapping);
double vhtltfSequence(const char cbw[5], double numSTS, double numESS, coder::array<double, 1>& sequence,
                      coder::array<creal_T, 2>& mapping, double& numExtensionLTFs);
// 4 x 4 for up to 4, 6 x 6 for 5 and 6, 8 x 8 otherwise.
void mappingMatrix(double n, coder::array<creal_T, 2>& p);

}  // namespace ZD::wlan::internal
