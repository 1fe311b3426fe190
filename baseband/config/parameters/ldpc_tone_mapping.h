// LDPC tone mapping: the 1-based positions to which consecutive constellation
// points of a segment or RU are spread.
#pragma once

#include "baseband/numeric/coder_array.h"

namespace ZD::wlan::internal {

void getToneMappingIndices(const coder::array<char, 2>& cbw, coder::array<double, 1>& indices);
void heLDPCToneMappingIndices(double ruSize, bool dcm, coder::array<double, 1>& indices);
void b_heLDPCToneMappingIndices(double ruSize, double dcm, coder::array<double, 1>& indices);
void ehtLDPCToneMappingIndices(double ruSize, bool dcm, coder::array<double, 1>& indices);

}  // namespace ZD::wlan::internal
