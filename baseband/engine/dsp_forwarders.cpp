#include "baseband/engine/dsp_forwarders.h"

#include "baseband/engine/zuvevuriru_zedudored.h"

namespace {

using ZD::coder::internal::fft::fftw::FftPlanState;

FftPlanState& plansOf(ZuvevuriruZedudored* inst) { return *inst->getStackData()->pd; }

ZD::RandomNumberState& rngOf(ZuvevuriruZedudored* inst) { return *inst->getStackData()->pd; }

ResampleFilterState& filtersOf(ZuvevuriruZedudored* inst) { return *inst->getStackData()->pd; }

}  // namespace

namespace ZD {

void fft(ZuvevuriruZedudored* inst, const coder::array<creal32_T, 1>& x, double nfft,
         coder::array<creal32_T, 1>& y)
{
    fft(plansOf(inst), x, nfft, y);
}

void fft(ZuvevuriruZedudored* inst, const coder::array<creal32_T, 3>& x,
         coder::array<creal32_T, 3>& y)
{
    fft(plansOf(inst), x, y);
}

void fft(ZuvevuriruZedudored* inst, const coder::array<creal_T, 2>& x, double nfft,
         coder::array<creal_T, 2>& y)
{
    fft(plansOf(inst), x, nfft, y);
}

void b_ifft(ZuvevuriruZedudored* inst, const coder::array<creal_T, 3>& x,
            coder::array<creal_T, 3>& y)
{
    b_ifft(plansOf(inst), x, y);
}

void ifft(ZuvevuriruZedudored* inst, const coder::array<creal_T, 1>& x,
          coder::array<creal_T, 1>& y)
{
    ifft(plansOf(inst), x, y);
}

void ifft(ZuvevuriruZedudored* inst, const coder::array<creal_T, 3>& x,
          coder::array<creal_T, 3>& y)
{
    ifft(plansOf(inst), x, y);
}

void xcorr(ZuvevuriruZedudored* inst, const coder::array<creal32_T, 1>& x,
           const coder::array<creal32_T, 1>& y, coder::array<creal32_T, 1>& r)
{
    xcorr(plansOf(inst), x, y, r);
}

double b_rand(ZuvevuriruZedudored* inst) { return b_rand(rngOf(inst)); }

void b_rand(ZuvevuriruZedudored* inst, double rows, double cols, coder::array<double, 2>& out)
{
    b_rand(rngOf(inst), rows, cols, out);
}

double randi(ZuvevuriruZedudored* inst) { return randi(rngOf(inst)); }

}  // namespace ZD

namespace ZD::coder::internal::fft::fftw {

void PlanCacheManager::getSingletonDoubleBoundedArrayCache_emx_init(ZuvevuriruZedudored* inst)
{
    sizePlanCacheSlots(plansOf(inst).doublePlanCache);
}

void PlanCacheManager::getSingletonSingleBoundedArrayCache_emx_init(ZuvevuriruZedudored* inst)
{
    sizePlanCacheSlots(plansOf(inst).singlePlanCache);
}

void PlanCacheManager::getSingletonDoubleBoundedArrayCache_init(ZuvevuriruZedudored* inst)
{
    markPlanCacheUnbuilt(plansOf(inst).doubleCacheBuilt);
}

void PlanCacheManager::getSingletonSingleBoundedArrayCache_init(ZuvevuriruZedudored* inst)
{
    markPlanCacheUnbuilt(plansOf(inst).singleCacheBuilt);
}

void PlanCacheManager::deallocateCacheManager(ZuvevuriruZedudored* inst)
{
    destroyCachedPlans(plansOf(inst));
}

PlanCache& PlanCacheTraits::getSingletonDoubleBoundedArrayCache(ZuvevuriruZedudored* inst)
{
    return doublePlanCache(plansOf(inst));
}

b_PlanCache& PlanCacheTraits::getSingletonSingleBoundedArrayCache(ZuvevuriruZedudored* inst)
{
    return singlePlanCache(plansOf(inst));
}

fftw_plan PlanCacheTraits::getCachedPlan(ZuvevuriruZedudored* inst, int n, int howmanyN,
                                         int howmanyIs, int howmanyOs, int sign,
                                         unsigned flags, const coder::array<creal_T, 2>& in,
                                         coder::array<creal_T, 2>& out)
{
    return fftw::getCachedPlan(plansOf(inst), n, howmanyN, howmanyIs, howmanyOs, sign, flags,
                               in, out);
}

fftw_plan PlanCacheTraits::getCachedPlan(ZuvevuriruZedudored* inst, int n, int howmanyIs,
                                         int howmanyOs, int sign, unsigned flags,
                                         const coder::array<creal_T, 1>& in,
                                         coder::array<creal_T, 1>& out)
{
    return fftw::getCachedPlan(plansOf(inst), n, howmanyIs, howmanyOs, sign, flags, in, out);
}

fftw_plan PlanCacheTraits::getCachedPlan(ZuvevuriruZedudored* inst, int n,
                                         const fftw_iodim* howmanyDims, int sign,
                                         unsigned flags, const coder::array<creal_T, 3>& in,
                                         coder::array<creal_T, 3>& out)
{
    return fftw::getCachedPlan(plansOf(inst), n, howmanyDims, sign, flags, in, out);
}

fftwf_plan PlanCacheTraits::getCachedPlan(ZuvevuriruZedudored* inst, int n, int howmanyIs,
                                          int howmanyOs, int sign, unsigned flags,
                                          const coder::array<creal32_T, 1>& in,
                                          coder::array<creal32_T, 1>& out)
{
    return fftw::getCachedPlan(plansOf(inst), n, howmanyIs, howmanyOs, sign, flags, in, out);
}

fftwf_plan PlanCacheTraits::getCachedPlan(ZuvevuriruZedudored* inst, int n,
                                          const fftw_iodim* howmanyDims, int sign,
                                          unsigned flags, const coder::array<creal32_T, 3>& in,
                                          coder::array<creal32_T, 3>& out)
{
    return fftw::getCachedPlan(plansOf(inst), n, howmanyDims, sign, flags, in, out);
}

}  // namespace ZD::coder::internal::fft::fftw

void eml_rand_mt19937ar_stateful_emx_init(ZuvevuriruZedudored* inst)
{
    ZD::sizeMersenneTwisterState(rngOf(inst));
}

void eml_rand_mt19937ar_stateful_init(ZuvevuriruZedudored* inst)
{
    ZD::startMersenneTwister(rngOf(inst));
}

void eml_rand_init(ZuvevuriruZedudored* inst) { ZD::selectMersenneTwister(rngOf(inst)); }

void eml_rand_mcg16807_stateful_init(ZuvevuriruZedudored* inst) { ZD::startMcg16807(rngOf(inst)); }

void eml_rand_shr3cong_stateful_init(ZuvevuriruZedudored* inst) { ZD::startShr3cong(rngOf(inst)); }

void resampleWithCachedFilters(ZuvevuriruZedudored* inst, const coder::array<creal32_T, 2>& x,
                               double ratio, coder::array<creal32_T, 2>& y)
{
    resampleWithCachedFilters(filtersOf(inst), x, ratio, y);
}

void resampleWithCachedFilters(ZuvevuriruZedudored* inst, const coder::array<creal_T, 2>& x,
                               double ratio, coder::array<creal_T, 2>& y)
{
    resampleWithCachedFilters(filtersOf(inst), x, ratio, y);
}

void resampleWithCachedFilters_init(ZuvevuriruZedudored* inst)
{
    shareCachedResampleFilters(filtersOf(inst));
}
