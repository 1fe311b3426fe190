// The signal-processing routines in their engine-taking forms: each hands the
// engine's own state (plan caches, random-number state, resampling filters) to
// the routine of baseband/dsp/ that does the work, and behaves as that routine.
#pragma once

#include <fftw3.h>

#include "baseband/dsp/fft.h"
#include "baseband/dsp/fftw_plan_cache.h"
#include "baseband/dsp/random_numbers.h"
#include "baseband/dsp/resample_cached_filters.h"
#include "baseband/dsp/xcorr.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

class ZuvevuriruZedudored;

namespace ZD {

void fft(ZuvevuriruZedudored* inst, const coder::array<creal32_T, 1>& x, double nfft,
         coder::array<creal32_T, 1>& y);
void fft(ZuvevuriruZedudored* inst, const coder::array<creal32_T, 3>& x,
         coder::array<creal32_T, 3>& y);
void fft(ZuvevuriruZedudored* inst, const coder::array<creal_T, 2>& x, double nfft,
         coder::array<creal_T, 2>& y);
void b_ifft(ZuvevuriruZedudored* inst, const coder::array<creal_T, 3>& x,
            coder::array<creal_T, 3>& y);
void ifft(ZuvevuriruZedudored* inst, const coder::array<creal_T, 1>& x,
          coder::array<creal_T, 1>& y);
void ifft(ZuvevuriruZedudored* inst, const coder::array<creal_T, 3>& x,
          coder::array<creal_T, 3>& y);

void xcorr(ZuvevuriruZedudored* inst, const coder::array<creal32_T, 1>& x,
           const coder::array<creal32_T, 1>& y, coder::array<creal32_T, 1>& r);

double b_rand(ZuvevuriruZedudored* inst);
void b_rand(ZuvevuriruZedudored* inst, double rows, double cols, coder::array<double, 2>& out);
double randi(ZuvevuriruZedudored* inst);

}  // namespace ZD

namespace ZD::coder::internal::fft::fftw {

class PlanCacheManager {
public:
    static void getSingletonDoubleBoundedArrayCache_emx_init(ZuvevuriruZedudored* inst);
    static void getSingletonSingleBoundedArrayCache_emx_init(ZuvevuriruZedudored* inst);
    static void getSingletonDoubleBoundedArrayCache_init(ZuvevuriruZedudored* inst);
    static void getSingletonSingleBoundedArrayCache_init(ZuvevuriruZedudored* inst);
    // Destroys every cached plan of the engine, each under the planning lock.
    static void deallocateCacheManager(ZuvevuriruZedudored* inst);
};

class PlanCacheTraits {
public:
    static PlanCache& getSingletonDoubleBoundedArrayCache(ZuvevuriruZedudored* inst);
    static b_PlanCache& getSingletonSingleBoundedArrayCache(ZuvevuriruZedudored* inst);

    static fftw_plan getCachedPlan(ZuvevuriruZedudored* inst, int n, int howmanyN,
                                   int howmanyIs, int howmanyOs, int sign, unsigned flags,
                                   const coder::array<creal_T, 2>& in,
                                   coder::array<creal_T, 2>& out);
    static fftw_plan getCachedPlan(ZuvevuriruZedudored* inst, int n, int howmanyIs,
                                   int howmanyOs, int sign, unsigned flags,
                                   const coder::array<creal_T, 1>& in,
                                   coder::array<creal_T, 1>& out);
    static fftw_plan getCachedPlan(ZuvevuriruZedudored* inst, int n,
                                   const fftw_iodim* howmanyDims, int sign, unsigned flags,
                                   const coder::array<creal_T, 3>& in,
                                   coder::array<creal_T, 3>& out);
    static fftwf_plan getCachedPlan(ZuvevuriruZedudored* inst, int n, int howmanyIs,
                                    int howmanyOs, int sign, unsigned flags,
                                    const coder::array<creal32_T, 1>& in,
                                    coder::array<creal32_T, 1>& out);
    static fftwf_plan getCachedPlan(ZuvevuriruZedudored* inst, int n,
                                    const fftw_iodim* howmanyDims, int sign, unsigned flags,
                                    const coder::array<creal32_T, 3>& in,
                                    coder::array<creal32_T, 3>& out);
};

}  // namespace ZD::coder::internal::fft::fftw

// Initialisers of the random-number state.
void eml_rand_mt19937ar_stateful_emx_init(ZuvevuriruZedudored* inst);
void eml_rand_mt19937ar_stateful_init(ZuvevuriruZedudored* inst);
void eml_rand_init(ZuvevuriruZedudored* inst);
void eml_rand_mcg16807_stateful_init(ZuvevuriruZedudored* inst);
void eml_rand_shr3cong_stateful_init(ZuvevuriruZedudored* inst);

void resampleWithCachedFilters(ZuvevuriruZedudored* inst, const coder::array<creal32_T, 2>& x,
                               double ratio, coder::array<creal32_T, 2>& y);
void resampleWithCachedFilters(ZuvevuriruZedudored* inst, const coder::array<creal_T, 2>& x,
                               double ratio, coder::array<creal_T, 2>& y);
// Initialiser of the resampling filters: the engine views the shared ones.
void resampleWithCachedFilters_init(ZuvevuriruZedudored* inst);
