// The SIG symbols in the legacy numerology of an HE PPDU (L-SIG, HE-SIG-A,
// HE-SIG-B): tone values into a symbol's subchannel, and the grid of symbols
// through the pre-HE map, modulated with a quarter-symbol prefix and scaled:
// [symbols x 1.25 N x chains].
#pragma once

#include "baseband/config/formats/config_hemu.h"
#include "baseband/config/formats/config_hesu.h"
#include "baseband/dsp/fftw_plan_cache.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

namespace ZD::wlan::internal {

// The 52 tone values and the 4 pilots (column `symbol` of `pilots`, or
// 1, 1, 1, -1 when `pilots` is empty) of one symbol in subchannel j.
void placePreHESigSymbol(coder::array<creal_T, 2>& grid, int symbol, int subchannel, const creal_T* values,
                         const coder::array<double, 2>& pilots);

void modulatePreHESigGrid(coder::internal::fft::fftw::FftPlanState& plans, const coder::array<creal_T, 2>& grid,
                          const wlanHESUConfig& cfg, coder::array<creal_T, 2>& y);
void modulatePreHESigGrid(coder::internal::fft::fftw::FftPlanState& plans, const coder::array<creal_T, 2>& grid,
                          const wlanHEMUConfig& cfg, coder::array<creal_T, 2>& y);

}  // namespace ZD::wlan::internal
