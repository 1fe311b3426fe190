// HE-STF of HE SU, extended-range SU and HE MU PPDUs: the HE-STF sequence
// (every 16th HE subcarrier) on every RU's subcarriers, the same on each of
// the RU's streams, per-stream cyclic shifts, spatial mapping and per-RU
// power; one inverse FFT gives a waveform of period 0.8 us whose first 4 us
// are the field, [4 B x chains] at B MHz.
#pragma once

#include "baseband/config/formats/config_hemu.h"
#include "baseband/config/formats/config_hesu.h"
#include "baseband/dsp/fftw_plan_cache.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

class ZuvevuriruZedudored;

namespace ZD::wlan::internal {

void heSTF(coder::internal::fft::fftw::FftPlanState& plans, const wlanHEMUConfig& cfg, coder::array<creal_T, 2>& y);
void heSTF(coder::internal::fft::fftw::FftPlanState& plans, const wlanHESUConfig& cfg, coder::array<creal_T, 2>& y);
void heSTF(ZuvevuriruZedudored* inst, const wlanHEMUConfig& cfg, coder::array<creal_T, 2>& y);
void heSTF(ZuvevuriruZedudored* inst, const wlanHESUConfig& cfg, coder::array<creal_T, 2>& y);

}  // namespace ZD::wlan::internal
