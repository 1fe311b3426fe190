// The legacy short training field: ten 0.8 us short symbols on every 20 MHz
// subchannel, [2.5 N x chains] samples at unit total mean power.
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

// The short training values of subcarriers -32 .. 31: +-(1 + j)/sqrt(2) on
// every fourth subcarrier of -24 .. 24 but DC, zero elsewhere.
extern const std::array<creal_T, 64> kLegacySTFPattern;

}  // namespace wlan::internal

void wlanLSTF(coder::internal::fft::fftw::FftPlanState& plans, const wlanNonHTConfig& cfg, coder::array<creal_T, 2>& y);
void wlanLSTF(ZuvevuriruZedudored* inst, const wlanNonHTConfig& cfg, coder::array<creal_T, 2>& y);
void wlanLSTF(coder::internal::fft::fftw::FftPlanState& plans, const wlanHTConfig& cfg, coder::array<creal_T, 2>& y);
void wlanLSTF(ZuvevuriruZedudored* inst, const wlanHTConfig& cfg, coder::array<creal_T, 2>& y);
void wlanLSTF(coder::internal::fft::fftw::FftPlanState& plans, const wlanVHTConfig& cfg, coder::array<creal_T, 2>& y);
void wlanLSTF(ZuvevuriruZedudored* inst, const wlanVHTConfig& cfg, coder::array<creal_T, 2>& y);

}  // namespace ZD
