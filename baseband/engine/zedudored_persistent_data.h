// The persistent state of one baseband engine: every variable that the
// baseband routines keep from one call to the next, as the state types of the
// folders that own them. The dsp states are its bases (their members are the
// engine's own); further members are declared in the order the engine
// constructs them and join in their places.
#pragma once

#include <cstdint>

#include "baseband/dsp/fftw_plan_cache.h"
#include "baseband/config/ru/ru_subcarrier_cache.h"
#include "baseband/fec/ldpc/ldpc_codec_cache.h"
#include "baseband/dsp/resample_filter_cache.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/engine/road_state_slot.h"

// The generator selector value for the Mersenne Twister.
inline constexpr std::int32_t kRandGeneratorMt19937ar = 7;

struct ZedudoredPersistentData {
    // Random-number states; only the Mersenne Twister is ever drawn from.
    std::int32_t randGenerator = 0;
    std::uint32_t mcg16807State = 0;
    std::uint32_t shr3congState[2] = {0, 0};
    ZD::coder::array<std::uint32_t, 1> mtState;

    // FFTW plan caches; their plans are destroyed by the engine's destructor.
    ZD::coder::internal::fft::fftw::PlanCache doublePlanCache;
    bool doubleCacheBuilt = false;
    ZD::coder::internal::fft::fftw::b_PlanCache singlePlanCache;
    bool singleCacheBuilt = false;
    ZD::coder::internal::fft::fftw::PlanCacheManager planCacheManager;

    // Anti-alias filters of the common resampling ratios.
    k_struct_T resampleFilters;
    ResampleDesignMemo resampleDesignMemo;

    // The RU last placed by the HE and by the EHT OFDM information.
    RuSubcarrierCache heRuCache;
    RuSubcarrierCache ehtRuCache;

    // LDPC encoder and decoder configurations and their work storage.
    ZD::wlan::internal::LdpcCodecCache ldpcCodec;

    // The transmit road's state (configuration templates, split filter,
    // scratch) and the CRC objects of MAC framing, shared by both roads.
    RoadStateSlot txRoad;
    RoadStateSlot macFraming;
};

struct ZedudoredStackData {
    ZedudoredPersistentData* pd = nullptr;
};
