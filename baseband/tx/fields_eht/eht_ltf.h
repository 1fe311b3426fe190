// The EHT-LTF: N_LTF symbols of the EHT-LTF sequence of the configured type
// (1x, 2x, 4x) on the subcarriers of every RU that carries a user, spread over
// its space-time streams by the rows of the LTF mapping matrix (pilots by its
// first row, except in 1x), with per-stream cyclic shifts, spatially mapped and
// power boosted per RU, at unit total power; each symbol with its guard
// interval. Refused with std::invalid_argument, besides the refusals of the
// training plan: N_LTF beyond the eight columns of the mapping matrix or an
// extra-symbol count that is not a whole number, and the 2x and 4x EHT-LTF
// of 320 MHz, whose sequences are not held.
#pragma once

#include "baseband/config/formats/config_eht.h"
#include "baseband/dsp/fftw_plan_cache.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"
#include "baseband/tx/fields_eht/eht_training_rus.h"

class ZuvevuriruZedudored;

namespace ZD::wlan::internal {

// EHT-LTF symbols: those the largest RU stream count needs plus the extra ones.
int ehtLTFSymbolCount(const EHTMUConfig& cfg, int maxStreams);

void ehtLTF(coder::internal::fft::fftw::FftPlanState& plans, const EHTMUConfig& cfg, coder::array<creal_T, 2>& y);
// The same with the configuration's training plan already made.
void ehtLTF(coder::internal::fft::fftw::FftPlanState& plans, const EHTMUConfig& cfg, const EhtTrainingPlan& training,
            coder::array<creal_T, 2>& y);
void ehtLTF(ZuvevuriruZedudored* inst, const c_wlanEHTMUConfig& cfg, coder::array<creal_T, 2>& y);
void ehtLTF(ZuvevuriruZedudored* inst, const d_wlanEHTMUConfig& cfg, coder::array<creal_T, 2>& y);

}  // namespace ZD::wlan::internal
