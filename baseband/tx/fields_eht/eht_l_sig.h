// The L-SIG of an EHT PPDU (sent twice: as L-SIG and as RL-SIG): the 6 Mb/s
// RATE and the LENGTH that spans the PPDU's TXTIME (always a multiple of 3),
// coded and interleaved as the legacy SIGNAL field, on 52 tones of every
// 20 MHz subchannel with -1, -1, -1, +1 on the extra tones -28, -27, 27, 28,
// through the pre-EHT field map: 80 samples per subchannel and transmit chain.
// A LENGTH outside 0 .. 4095 is refused with std::invalid_argument.
#pragma once

#include <array>

#include "baseband/config/formats/config_eht.h"
#include "baseband/dsp/fftw_plan_cache.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

class ZuvevuriruZedudored;

namespace ZD::wlan::internal {

// The L-SIG LENGTH of a TXTIME in microseconds.
double ehtLSIGLength(double txTime);
// The 24 information bits of a LENGTH (refused unless 0 .. 4095).
std::array<signed char, 24> ehtLSIGBits(double length);

void ehtLSIG(coder::internal::fft::fftw::FftPlanState& plans, const EHTMUConfig& cfg, coder::array<creal_T, 2>& y);
void ehtLSIG(ZuvevuriruZedudored* inst, const c_wlanEHTMUConfig& cfg, coder::array<creal_T, 2>& y);
void ehtLSIG(ZuvevuriruZedudored* inst, const d_wlanEHTMUConfig& cfg, coder::array<creal_T, 2>& y);

}  // namespace ZD::wlan::internal
