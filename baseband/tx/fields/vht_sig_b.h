// VHT-SIG-B: one symbol carrying each user's A-MPDU length in 4-octet units
// (and its MCS in an MU PPDU), repeated to fill the bandwidth, rate-1/2 BCC
// coded, interleaved and BPSK mapped on the user's space-time streams, weighted
// by the first column of the VHT-LTF mapping matrix, with cyclic shifts and
// spatial mapping.
#pragma once

#include "baseband/config/formats/config_vht.h"
#include "baseband/dsp/fftw_plan_cache.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"
#include "baseband/tx/fields/stream_field_scratch.h"

class ZuvevuriruZedudored;

namespace ZD {

void wlanVHTSIGB(coder::internal::fft::fftw::FftPlanState& plans, const wlanVHTConfig& cfg,
                 coder::array<creal_T, 2>& y);
void wlanVHTSIGB(ZuvevuriruZedudored* inst, const wlanVHTConfig& cfg, coder::array<creal_T, 2>& y);
void wlanVHTSIGB(coder::internal::fft::fftw::FftPlanState& plans, const wlanVHTConfig& cfg,
                 wlan::internal::StreamFieldScratch& scratch, coder::array<creal_T, 2>& y);
// The same field as `scratch` keeps it, built first unless it was built from
// a configuration alike in the members it comes from; read in place, it holds
// until the scratch builds another.
const coder::array<creal_T, 2>& keptVHTSIGB(coder::internal::fft::fftw::FftPlanState& plans, const wlanVHTConfig& cfg,
                                            wlan::internal::StreamFieldScratch& scratch);

}  // namespace ZD
