// HT-LTF: the data HT-LTFs over the space-time streams, then the extension
// HT-LTFs over the extension streams, each symbol the HT-LTF sequence weighted
// by the mapping matrix P, with per-stream cyclic shifts and spatial mapping.
// Bandwidths other than 20 and 40 MHz are refused with std::invalid_argument.
#pragma once

#include "baseband/config/formats/config_ht.h"
#include "baseband/dsp/fftw_plan_cache.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

class ZuvevuriruZedudored;

namespace ZD {

void wlanHTLTF(coder::internal::fft::fftw::FftPlanState& plans, const wlanHTConfig& cfg, coder::array<creal_T, 2>& y);
void wlanHTLTF(ZuvevuriruZedudored* inst, const wlanHTConfig& cfg, coder::array<creal_T, 2>& y);

}  // namespace ZD
