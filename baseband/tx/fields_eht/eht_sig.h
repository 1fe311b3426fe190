// EHT-SIG: every content channel rate-1/2 coded, interleaved per symbol and
// mapped at the EHT-SIG MCS (BPSK, QPSK, 16-QAM or BPSK with DCM), placed on
// the 52 data tones of its 20 MHz subchannels with the legacy pilots, through
// the pre-EHT field map: Nsig symbols of 80 samples per subchannel and
// transmit chain. With DCM the upper 26 tones of a subchannel carry the lower
// 26 points turned by (-1)^k. The refusals are those of the content bits
// and of the pre-EHT field map.
#pragma once

#include "baseband/config/formats/config_eht.h"
#include "baseband/dsp/fftw_plan_cache.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

class ZuvevuriruZedudored;

namespace ZD::wlan::internal {

void ehtSIG(coder::internal::fft::fftw::FftPlanState& plans, const EHTMUConfig& cfg, coder::array<creal_T, 2>& y);
void ehtSIG(ZuvevuriruZedudored* inst, const c_wlanEHTMUConfig& cfg, coder::array<creal_T, 2>& y);
void ehtSIG(ZuvevuriruZedudored* inst, const d_wlanEHTMUConfig& cfg, coder::array<creal_T, 2>& y);

}  // namespace ZD::wlan::internal
