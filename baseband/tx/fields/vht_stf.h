// VHT-STF: the legacy short-training pattern on every 20 MHz subchannel with
// the subchannels' carrier rotation, on every space-time stream with its
// cyclic shift, spatially mapped, one symbol with a quarter-length CP, scaled
// by Nfft / sqrt(12 subchannels Nsts).
#pragma once

#include "baseband/config/formats/config_vht.h"
#include "baseband/dsp/fftw_plan_cache.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"
#include "baseband/tx/fields/stream_field_scratch.h"

namespace ZD {

void wlanVHTSTF(coder::internal::fft::fftw::FftPlanState& plans, const wlanVHTConfig& cfg,
                wlan::internal::StreamFieldScratch& scratch, coder::array<creal_T, 2>& y);
// The same field as `scratch` keeps it, built first unless it was built from
// a configuration alike in the members it comes from; read in place, it holds
// until the scratch builds another.
const coder::array<creal_T, 2>& keptVHTSTF(coder::internal::fft::fftw::FftPlanState& plans, const wlanVHTConfig& cfg,
                                           wlan::internal::StreamFieldScratch& scratch);

}  // namespace ZD
