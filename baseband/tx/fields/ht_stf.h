// HT-STF: the short training pattern on the HT space-time streams, one 4 us
// symbol per transmit chain, with the per-stream cyclic shifts and the spatial
// mapping. Bandwidths other than 20 and 40 MHz are refused with
// std::invalid_argument.
#pragma once

#include "baseband/config/formats/config_ht.h"
#include "baseband/dsp/fftw_plan_cache.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

class ZuvevuriruZedudored;

namespace ZD {

void wlanHTSTF(coder::internal::fft::fftw::FftPlanState& plans, const wlanHTConfig& cfg, coder::array<creal_T, 2>& y);
void wlanHTSTF(ZuvevuriruZedudored* inst, const wlanHTConfig& cfg, coder::array<creal_T, 2>& y);

}  // namespace ZD
