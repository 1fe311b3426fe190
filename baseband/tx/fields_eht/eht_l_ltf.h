// The L-LTF of an EHT PPDU: the legacy long training pattern on every
// 20 MHz subchannel through the pre-EHT field map, a 1.6 us prefix and two
// symbols (160 samples per subchannel and transmit chain). The receiver's
// timing references are the same field of one chain without puncturing, at
// the nominal rate or oversampled: the 320 MHz one at 1 and 1.25 times, and
// that of any EHT bandwidth at any positive factor (one whose symbol is not a
// whole, even number of samples, or below 1, is evaluated at the sample
// times themselves, without the band beyond the rate's edge).
#pragma once

#include "baseband/config/formats/config_eht.h"
#include "baseband/dsp/fftw_plan_cache.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

class ZuvevuriruZedudored;

namespace ZD::wlan::internal {

// The field at `osf` (> 0) times the nominal rate: 2.5 x N x osf samples per
// chain, rounded.
void ehtLLTF(coder::internal::fft::fftw::FftPlanState& plans, const EHTMUConfig& cfg, double osf,
             coder::array<creal_T, 2>& y);

void ehtLLTF(ZuvevuriruZedudored* inst, const c_wlanEHTMUConfig& cfg, coder::array<creal_T, 2>& y);
void ehtLLTF(ZuvevuriruZedudored* inst, const d_wlanEHTMUConfig& cfg, coder::array<creal_T, 2>& y);
// 320 MHz timing references at the nominal rate and at 1.25 times it.
void ehtLLTF(ZuvevuriruZedudored* inst, const b_wlanEHTMUConfig& cfg, coder::array<creal_T, 2>& y);
void b_ehtLLTF(ZuvevuriruZedudored* inst, const b_wlanEHTMUConfig& cfg, coder::array<creal_T, 2>& y);
// Timing reference of the template's bandwidth at `osf` times the rate.
void ehtLLTF(ZuvevuriruZedudored* inst, const e_wlanEHTMUConfig& cfg, double osf, coder::array<creal_T, 2>& y);

}  // namespace ZD::wlan::internal
