// The L-STF of an EHT PPDU: the legacy short training pattern on every
// 20 MHz subchannel through the pre-EHT field map, ten 0.8 us periods
// (160 samples per subchannel and transmit chain).
#pragma once

#include "baseband/config/formats/config_eht.h"
#include "baseband/dsp/fftw_plan_cache.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

class ZuvevuriruZedudored;

namespace ZD::wlan::internal {

void ehtLSTF(coder::internal::fft::fftw::FftPlanState& plans, const EHTMUConfig& cfg, coder::array<creal_T, 2>& y);
void ehtLSTF(ZuvevuriruZedudored* inst, const c_wlanEHTMUConfig& cfg, coder::array<creal_T, 2>& y);
void ehtLSTF(ZuvevuriruZedudored* inst, const d_wlanEHTMUConfig& cfg, coder::array<creal_T, 2>& y);

}  // namespace ZD::wlan::internal
