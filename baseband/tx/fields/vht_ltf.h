// VHT-LTF: N_VHTLTF symbols of the VHT-LTF sequence spread over all users'
// space-time streams by the mapping matrix P (data tones by the stream's own
// row, pilot tones by the first row), with per-stream cyclic shifts and the
// spatial mapping.
#pragma once

#include "baseband/config/formats/config_vht.h"
#include "baseband/dsp/fftw_plan_cache.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"
#include "baseband/tx/fields/stream_field_scratch.h"

class ZuvevuriruZedudored;

namespace ZD {

void wlanVHTLTF(coder::internal::fft::fftw::FftPlanState& plans, const wlanVHTConfig& cfg, coder::array<creal_T, 2>& y);
void wlanVHTLTF(ZuvevuriruZedudored* inst, const wlanVHTConfig& cfg, coder::array<creal_T, 2>& y);
void wlanVHTLTF(coder::internal::fft::fftw::FftPlanState& plans, const wlanVHTConfig& cfg,
                wlan::internal::StreamFieldScratch& scratch, coder::array<creal_T, 2>& y);
// The same field as `scratch` keeps it, built first unless it was built from
// a configuration alike in the members it comes from; read in place, it holds
// until the scratch builds another.
const coder::array<creal_T, 2>& keptVHTLTF(coder::internal::fft::fftw::FftPlanState& plans, const wlanVHTConfig& cfg,
                                           wlan::internal::StreamFieldScratch& scratch);

}  // namespace ZD
