// The L-LTF as the receiver's symbol timing correlates against it, at the
// channel rate times F: the field of the template configuration with zero
// subcarriers added at both band edges before the inverse FFT, at the
// amplitude of the F = 1 field.
#pragma once

#include "baseband/config/formats/config_vht.h"
#include "baseband/dsp/fftw_plan_cache.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

class ZuvevuriruZedudored;

namespace ZD::wlan::internal {

void lltf(coder::internal::fft::fftw::FftPlanState& plans, const c_wlanVHTConfig& cfg,
          coder::array<creal_T, 2>& y);                                                         // F = 1
void lltf(ZuvevuriruZedudored* inst, const c_wlanVHTConfig& cfg, coder::array<creal_T, 2>& y);  // F = 1
void b_lltf(coder::internal::fft::fftw::FftPlanState& plans, const c_wlanVHTConfig& cfg,
            coder::array<creal_T, 2>& y);                                                         // F = 1.25
void b_lltf(ZuvevuriruZedudored* inst, const c_wlanVHTConfig& cfg, coder::array<creal_T, 2>& y);  // F = 1.25
void c_lltf(coder::internal::fft::fftw::FftPlanState& plans, const c_wlanVHTConfig& cfg,
            coder::array<creal_T, 2>& y);                                                         // F = 1.5
void c_lltf(ZuvevuriruZedudored* inst, const c_wlanVHTConfig& cfg, coder::array<creal_T, 2>& y);  // F = 1.5
void d_lltf(coder::internal::fft::fftw::FftPlanState& plans, const c_wlanVHTConfig& cfg,
            coder::array<creal_T, 2>& y);                                                         // F = 2
void d_lltf(ZuvevuriruZedudored* inst, const c_wlanVHTConfig& cfg, coder::array<creal_T, 2>& y);  // F = 2
void e_lltf(coder::internal::fft::fftw::FftPlanState& plans, const c_wlanVHTConfig& cfg,
            coder::array<creal_T, 2>& y);                                                         // F = 2.5
void e_lltf(ZuvevuriruZedudored* inst, const c_wlanVHTConfig& cfg, coder::array<creal_T, 2>& y);  // F = 2.5
void f_lltf(coder::internal::fft::fftw::FftPlanState& plans, const c_wlanVHTConfig& cfg,
            coder::array<creal_T, 2>& y);                                                         // F = 4
void f_lltf(ZuvevuriruZedudored* inst, const c_wlanVHTConfig& cfg, coder::array<creal_T, 2>& y);  // F = 4
void g_lltf(coder::internal::fft::fftw::FftPlanState& plans, const c_wlanVHTConfig& cfg,
            coder::array<creal_T, 2>& y);                                                         // F = 5
void g_lltf(ZuvevuriruZedudored* inst, const c_wlanVHTConfig& cfg, coder::array<creal_T, 2>& y);  // F = 5
void h_lltf(coder::internal::fft::fftw::FftPlanState& plans, const c_wlanVHTConfig& cfg,
            coder::array<creal_T, 2>& y);                                                         // F = 10
void h_lltf(ZuvevuriruZedudored* inst, const c_wlanVHTConfig& cfg, coder::array<creal_T, 2>& y);  // F = 10

}  // namespace ZD::wlan::internal
