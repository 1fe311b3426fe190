// VHT-SIG-A: 48 bits of VHT-SIG-A1 and A2 (SU or MU layout) with CRC-8 and
// tail, rate-1/2 BCC coded over a BPSK and a QBPSK symbol on the legacy tones
// of every 20 MHz subchannel, with the pre-VHT cyclic shifts per chain.
// User positions outside 0..3, more than four MU users, or two users on one
// position are refused with std::invalid_argument.
#pragma once

#include "baseband/config/formats/config_vht.h"
#include "baseband/dsp/fftw_plan_cache.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"
#include "baseband/tx/fields/sig_field_scratch.h"

class ZuvevuriruZedudored;

namespace ZD {

void wlanVHTSIGA(coder::internal::fft::fftw::FftPlanState& plans, const wlanVHTConfig& cfg,
                 coder::array<creal_T, 2>& y);
void wlanVHTSIGA(ZuvevuriruZedudored* inst, const wlanVHTConfig& cfg, coder::array<creal_T, 2>& y);
void wlanVHTSIGA(coder::internal::fft::fftw::FftPlanState& plans, const wlanVHTConfig& cfg,
                 wlan::internal::SigFieldScratch& scratch, coder::array<creal_T, 2>& y);
// The same field as `scratch` keeps it, built into `built` and kept first
// unless it was built from the same information bits, bandwidth, chains and
// cyclic shifts; read in place, it holds until the scratch builds another.
const coder::array<creal_T, 2>& keptVHTSIGA(coder::internal::fft::fftw::FftPlanState& plans, const wlanVHTConfig& cfg,
                                            wlan::internal::SigFieldScratch& scratch, coder::array<creal_T, 2>& built);

}  // namespace ZD
