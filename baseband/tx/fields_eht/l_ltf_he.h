// The L-LTF of an HE PPDU: the legacy long training pattern on every 20 MHz
// subchannel through the pre-HE field map (HE SU with pre-HE precoding: over
// the space-time streams and the configured spatial mapping), a 1.6 us prefix
// and two symbols, normalised with the 56 tones per subchannel of the pre-HE
// signalling fields; 3 dB stronger in an extended-range SU PPDU. The refusals
// are those of the pre-HE field map.
#pragma once

#include "baseband/config/formats/config_hemu.h"
#include "baseband/config/formats/config_hesu.h"
#include "baseband/dsp/fftw_plan_cache.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

class ZuvevuriruZedudored;

namespace ZD::wlan::internal {

void heLLTF(coder::internal::fft::fftw::FftPlanState& plans, const wlanHEMUConfig& cfg, coder::array<creal_T, 2>& y);
void heLLTF(coder::internal::fft::fftw::FftPlanState& plans, const wlanHESUConfig& cfg, coder::array<creal_T, 2>& y);
void heLLTF(ZuvevuriruZedudored* inst, const wlanHEMUConfig& cfg, coder::array<creal_T, 2>& y);
void heLLTF(ZuvevuriruZedudored* inst, const wlanHESUConfig& cfg, coder::array<creal_T, 2>& y);

}  // namespace ZD::wlan::internal
