// L-STF of an HE PPDU: the legacy short training symbol on every 20 MHz
// subchannel through the pre-HE map, modulated once and read cyclically to
// 8 us ([2.5 N x chains]); boosted by sqrt(2) in an extended-range SU PPDU.
#pragma once

#include "baseband/config/formats/config_hemu.h"
#include "baseband/config/formats/config_hesu.h"
#include "baseband/dsp/fftw_plan_cache.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

class ZuvevuriruZedudored;

namespace ZD::wlan::internal {

void heLSTF(coder::internal::fft::fftw::FftPlanState& plans, const wlanHEMUConfig& cfg, coder::array<creal_T, 2>& y);
void heLSTF(coder::internal::fft::fftw::FftPlanState& plans, const wlanHESUConfig& cfg, coder::array<creal_T, 2>& y);
void heLSTF(ZuvevuriruZedudored* inst, const wlanHEMUConfig& cfg, coder::array<creal_T, 2>& y);
void heLSTF(ZuvevuriruZedudored* inst, const wlanHESUConfig& cfg, coder::array<creal_T, 2>& y);

}  // namespace ZD::wlan::internal
