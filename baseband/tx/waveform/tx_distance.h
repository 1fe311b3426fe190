// Time of flight over a transmit distance: every antenna column is delayed by
// distance / c * rate / ratio samples, the whole part as leading zeros and the
// fraction by band-limited interpolation.
#pragma once

#include "baseband/dsp/fftw_plan_cache.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

class ZuvevuriruZedudored;

using FftPlanState = ZD::coder::internal::fft::fftw::FftPlanState;

// y gets rows(x) + round(D) rows. A negative or non-finite distance, rate or
// ratio, or a non-positive rate or ratio, throws std::invalid_argument naming
// the value.
void simulateTxDistance(ZuvevuriruZedudored* inst, const ZD::coder::array<creal_T, 2>& x, double sampleRate,
                        double resampleRatio, double distance, ZD::coder::array<creal_T, 2>& y);
// The delay core: D samples, D finite and not negative.
void delayBySamples(ZuvevuriruZedudored* inst, const ZD::coder::array<creal_T, 2>& x, double delay,
                    ZD::coder::array<creal_T, 2>& y);

// The same on the FFT plans they use.
void simulateTxDistance(FftPlanState& plans, const ZD::coder::array<creal_T, 2>& x, double sampleRate,
                        double resampleRatio, double distance, ZD::coder::array<creal_T, 2>& y);
void delayBySamples(FftPlanState& plans, const ZD::coder::array<creal_T, 2>& x, double delay,
                    ZD::coder::array<creal_T, 2>& y);
