// L-SIG (and RL-SIG) of an HE PPDU: 6 Mb/s and the LENGTH that spans the
// PPDU's TXTIME, LENGTH mod 3 telling HE SU (1) from extended-range SU and
// HE MU (2); BCC coded, interleaved and BPSK mapped on 52 tones and 4 pilots
// of every 20 MHz subchannel (the four outer tones at +-sqrt(2) in an
// extended-range SU PPDU), through the pre-HE map: [1.25 N x chains].
// A LENGTH of 4096 or more is refused with std::invalid_argument.
#pragma once

#include <array>

#include "baseband/config/formats/config_hemu.h"
#include "baseband/config/formats/config_hesu.h"
#include "baseband/dsp/fftw_plan_cache.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

class ZuvevuriruZedudored;

namespace ZD::wlan::internal {

// LENGTH = ceil((TXTIME - 20 us) / 4 us) x 3 - 3 - m, TXTIME in ns.
double heLSIGLength(double txTimeNs, int m);
// TXTIME (ns) and LENGTH of a configuration.
double heLSIGLength(const wlanHESUConfig& cfg, double& txTimeNs);
double heLSIGLength(const wlanHEMUConfig& cfg, double& txTimeNs);
// The 24 L-SIG bits for a LENGTH (refused above 4095).
std::array<signed char, 24> heLSIGBits(double length);

void heLSIG(coder::internal::fft::fftw::FftPlanState& plans, const wlanHEMUConfig& cfg, coder::array<creal_T, 2>& y);
void heLSIG(coder::internal::fft::fftw::FftPlanState& plans, const wlanHESUConfig& cfg, coder::array<creal_T, 2>& y);
void heLSIG(ZuvevuriruZedudored* inst, const wlanHEMUConfig& cfg, coder::array<creal_T, 2>& y);
void heLSIG(ZuvevuriruZedudored* inst, const wlanHESUConfig& cfg, coder::array<creal_T, 2>& y);

}  // namespace ZD::wlan::internal
