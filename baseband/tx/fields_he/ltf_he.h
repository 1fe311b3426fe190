// HE-LTF of HE SU, extended-range SU and HE MU PPDUs: N_LTF symbols of the
// HE-LTF sequence of the LTF type on every RU, weighted per symbol and stream
// by the P matrix (pilots by its first row), with per-stream cyclic shifts,
// spatial mapping and per-RU power; 4x symbols use the full FFT, 2x and 1x
// the even or every fourth subcarrier on an FFT of half or a quarter the
// length, each followed... preceded by the configured guard interval:
// [(N/f + GI B) N_LTF x chains]. Refused with std::invalid_argument: a
// guard-interval/LTF pair the format's signalling cannot announce, stream
// counts outside 1..8.
#pragma once

#include "baseband/config/formats/config_hemu.h"
#include "baseband/config/formats/config_hesu.h"
#include "baseband/dsp/fftw_plan_cache.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

class ZuvevuriruZedudored;

namespace ZD::wlan::internal {

void heLTF(coder::internal::fft::fftw::FftPlanState& plans, const wlanHEMUConfig& cfg, coder::array<creal_T, 2>& y);
void heLTF(coder::internal::fft::fftw::FftPlanState& plans, const wlanHESUConfig& cfg, coder::array<creal_T, 2>& y);
void heLTF(ZuvevuriruZedudored* inst, const wlanHEMUConfig& cfg, coder::array<creal_T, 2>& y);
void heLTF(ZuvevuriruZedudored* inst, const wlanHESUConfig& cfg, coder::array<creal_T, 2>& y);

}  // namespace ZD::wlan::internal
