#include "baseband/engine/zuvevuriru_zedudored.h"

#include <cblas.h>

#include "baseband/dsp/fft_planning_lock.h"
#include "baseband/config/ru/ru_subcarrier_cache.h"
#include "baseband/engine/dsp_forwarders.h"

using ZD::coder::internal::fft::fftw::PlanCacheManager;

ZuvevuriruZedudored::ZuvevuriruZedudored()
{
    // The baseband's matrix products are small: more BLAS threads than one
    // only spin.
    openblas_set_num_threads(1);
    SD_.pd = &pd_;

    // Storage first, then values, then the process-wide planning lock.
    eml_rand_mt19937ar_stateful_emx_init(this);
    PlanCacheManager::getSingletonDoubleBoundedArrayCache_emx_init(this);
    PlanCacheManager::getSingletonSingleBoundedArrayCache_emx_init(this);

    eml_rand_init(this);
    eml_rand_mcg16807_stateful_init(this);
    eml_rand_shr3cong_stateful_init(this);
    eml_rand_mt19937ar_stateful_init(this);
    PlanCacheManager::getSingletonDoubleBoundedArrayCache_init(this);
    PlanCacheManager::getSingletonSingleBoundedArrayCache_init(this);
    resampleWithCachedFilters_init(this);
    wlanHEOFDMInfo_init(this);
    wlanEHTOFDMInfo_init(this);
    ZD::wlan::internal::ldpcCodecCache_init(pd_.ldpcCodec);

    initFFTPlanningProcessLock();
}

ZuvevuriruZedudored::~ZuvevuriruZedudored()
{
    PlanCacheManager::deallocateCacheManager(this);
}
