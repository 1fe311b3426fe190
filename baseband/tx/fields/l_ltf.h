// The legacy long training field: a double guard interval and two long
// training symbols on every 20 MHz subchannel, [2.5 N x chains] samples at
// unit total mean power.
#pragma once

#include "baseband/config/formats/config_ht.h"
#include "baseband/config/formats/config_nonht.h"
#include "baseband/config/formats/config_vht.h"
#include "baseband/dsp/fftw_plan_cache.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

#include <array>

class ZuvevuriruZedudored;

namespace ZD {

namespace wlan::internal {

// The L-LTF values of subcarriers -32 .. 31 (zero at DC and beyond +-26).
extern const std::array<signed char, 64> kLegacyLTFPattern;

}  // namespace wlan::internal

void wlanLLTF(coder::internal::fft::fftw::FftPlanState& plans, const wlanHTConfig& cfg, coder::array<creal_T, 2>& y);
void wlanLLTF(ZuvevuriruZedudored* inst, const wlanHTConfig& cfg, coder::array<creal_T, 2>& y);
void wlanLLTF(coder::internal::fft::fftw::FftPlanState& plans, const wlanNonHTConfig& cfg, coder::array<creal_T, 2>& y);
void wlanLLTF(ZuvevuriruZedudored* inst, const wlanNonHTConfig& cfg, coder::array<creal_T, 2>& y);
void wlanLLTF(coder::internal::fft::fftw::FftPlanState& plans, const wlanVHTConfig& cfg, coder::array<creal_T, 2>& y);
void wlanLLTF(ZuvevuriruZedudored* inst, const wlanVHTConfig& cfg, coder::array<creal_T, 2>& y);

}  // namespace ZD
