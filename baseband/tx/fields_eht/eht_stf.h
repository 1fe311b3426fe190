// The EHT-STF: the 0.8 us periodic short training sequence on the subcarriers
// of every RU that carries a user, on each of its space-time streams with the
// per-stream cyclic shifts, spatially mapped and power boosted per RU, at unit
// total power over all RUs; 4 us (five periods) without a cyclic prefix. The
// refusals are those of the training plan, and an RU that holds no sequence
// subcarrier.
#pragma once

#include "baseband/config/formats/config_eht.h"
#include "baseband/dsp/fftw_plan_cache.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"
#include "baseband/tx/fields_eht/eht_training_rus.h"

class ZuvevuriruZedudored;

namespace ZD::wlan::internal {

void ehtSTF(coder::internal::fft::fftw::FftPlanState& plans, const EHTMUConfig& cfg, coder::array<creal_T, 2>& y);
// The same with the configuration's training plan already made.
void ehtSTF(coder::internal::fft::fftw::FftPlanState& plans, const EhtTrainingPlan& training,
            coder::array<creal_T, 2>& y);
void ehtSTF(ZuvevuriruZedudored* inst, const c_wlanEHTMUConfig& cfg, coder::array<creal_T, 2>& y);
void ehtSTF(ZuvevuriruZedudored* inst, const d_wlanEHTMUConfig& cfg, coder::array<creal_T, 2>& y);

}  // namespace ZD::wlan::internal
