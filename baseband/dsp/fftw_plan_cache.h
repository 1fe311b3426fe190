// Caches of FFTW plans, one for double and one for single precision, eight
// plans each, replaced least recently used first; FftPlanState holds the pair
// an engine keeps. Plans are made and destroyed under the process-wide
// planning lock (fft_planning_lock.h); executing one never takes it.
#pragma once

#include <fftw3.h>

#include <cstdint>
#include <span>

#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

namespace ZD::coder::internal {

// A row of at most four FFTW dimension records, extents 1 x k.
struct BoundedArray {
    int extents[2] = {0, 0};
    fftw_iodim records[4] = {};

    // True when this row holds exactly one record and it equals the first
    // record of `other` (whose extents are not read).
    bool b_isequal(BoundedArray other) const
    {
        const int rows = extents[0] < 1 ? 0 : extents[0];
        const int cols = extents[1] < 1 ? 0 : extents[1];
        const fftw_iodim& a = records[0];
        const fftw_iodim& b = other.records[0];
        return rows == 1 && cols == 1 && a.n == b.n && a.is == b.is && a.os == b.os;
    }
};
using b_BoundedArray = BoundedArray;

}  // namespace ZD::coder::internal

namespace ZD::coder::internal::fft::fftw {

// The key a plan was made for.
struct PlanSpec {
    int rank = 0;
    int howmanyRank = 0;
    int sign = 0;
    unsigned flags = 0;
    int inputAlignment = 0;
    int outputAlignment = 0;
    bool fixedFlag = false;
    BoundedArray dims;
    BoundedArray howmanyDims;
};
using b_PlanSpec = PlanSpec;

// What differs between the double and the single precision interface.
struct DoubleFftw {
    using Plan = fftw_plan;
    using Complex = creal_T;
};
struct SingleFftw {
    using Plan = fftwf_plan;
    using Complex = creal32_T;
};

// What a lookup asks for: n-point transforms batched as the first
// howmanyRank records, in the direction `sign`, between arrays of the given
// alignments.
struct PlanRequest {
    int n = 0;
    int howmanyRank = 0;
    fftw_iodim howmany[4] = {};
    int sign = 0;
    unsigned flags = 0;
    int inputAlignment = 0;
    int outputAlignment = 0;

    // True when this is the request for these arguments.
    bool is(int n_, int howmanyRank_, const fftw_iodim* howmany_, int sign_, unsigned flags_,
            int inputAlignment_, int outputAlignment_) const
    {
        if (n != n_ || howmanyRank != howmanyRank_ || sign != sign_ || flags != flags_ ||
            inputAlignment != inputAlignment_ || outputAlignment != outputAlignment_) {
            return false;
        }
        for (int i = 0; i < howmanyRank; ++i) {
            const fftw_iodim& a = howmany[i];
            const fftw_iodim& b = howmany_[i];
            if (a.n != b.n || a.is != b.is || a.os != b.os) return false;
        }
        return true;
    }
};

template <class Precision>
struct BasicPlanCacheEntry {
    bool empty = true;
    typename Precision::Plan plan = nullptr;
    PlanSpec spec;
    std::uint32_t lastUse = 0;
};
using PlanCacheEntry = BasicPlanCacheEntry<DoubleFftw>;
using b_PlanCacheEntry = BasicPlanCacheEntry<SingleFftw>;

inline constexpr int kPlanCacheSlots = 8;

template <class Precision>
class BasicPlanCache {
public:
    coder::array<BasicPlanCacheEntry<Precision>, 1> entries;
    std::uint32_t useCounter = 0;
    // The last lookup and the 0-based slot it was given (-1: none yet). While
    // that slot is occupied it still holds the plan for that lookup, so a
    // repeat of it is answered from there without a search.
    PlanRequest lastRequest;
    int lastSlot = -1;

    // 1-based slot of the plan made for `key`, or 0 when none matches. Keys
    // with one and with two batch records are searched by the same rules.
    int findPlan(const PlanSpec& key) const;
    int b_findPlan(const PlanSpec& key) const { return findPlan(key); }
};
using PlanCache = BasicPlanCache<DoubleFftw>;
using b_PlanCache = BasicPlanCache<SingleFftw>;

// Buffers the transforms work in between calls: the zero-padded input of a
// padded transform, and the spectra of a correlation. They only grow.
struct FftWorkspace {
    coder::array<creal_T, 1> doublePadded;
    coder::array<creal32_T, 1> singlePadded;
    coder::array<creal32_T, 1> spectrumX;
    coder::array<creal32_T, 1> spectrumY;
    coder::array<creal32_T, 1> lags;
    // OFDM symbol windows gathered for a batched transform, and their bins.
    coder::array<creal32_T, 3> symbolWindows;
    coder::array<creal32_T, 3> symbolBins;
};

// The plan caches of one engine. A cache is built (its slots emptied) on its
// first use after its flag was cleared; its plans are destroyed by
// destroyCachedPlans.
struct FftPlanState {
    PlanCache doublePlanCache;
    bool doubleCacheBuilt = false;
    b_PlanCache singlePlanCache;
    bool singleCacheBuilt = false;
    FftWorkspace workspace;
};

// Gives a cache its eight slots, and marks it to be built on its next use.
void sizePlanCacheSlots(PlanCache& cache);
void sizePlanCacheSlots(b_PlanCache& cache);
void markPlanCacheUnbuilt(bool& built);
// Destroys every cached plan of both caches, each under the planning lock.
void destroyCachedPlans(FftPlanState& plans);

// The caches, built first when needed.
PlanCache& doublePlanCache(FftPlanState& plans);
b_PlanCache& singlePlanCache(FftPlanState& plans);

namespace detail {

// The library's SIMD alignment modulus of each precision, probed at start-up
// (0 until then, or when the probe finds none: the library is then asked).
extern const std::uintptr_t doubleAlignmentModulus;
extern const std::uintptr_t singleAlignmentModulus;
int libraryAlignment(const creal_T* p);
int libraryAlignment(const creal32_T* p);

// The alignment offset of an address as the library computes it.
inline int alignmentOf(const creal_T* p)
{
    if (doubleAlignmentModulus == 0) return libraryAlignment(p);
    return static_cast<int>(reinterpret_cast<std::uintptr_t>(p) & (doubleAlignmentModulus - 1));
}
inline int alignmentOf(const creal32_T* p)
{
    if (singleAlignmentModulus == 0) return libraryAlignment(p);
    return static_cast<int>(reinterpret_cast<std::uintptr_t>(p) & (singleAlignmentModulus - 1));
}

// Empties every slot and marks the cache built.
template <class Precision>
void buildPlanCache(BasicPlanCache<Precision>& cache, bool& built);
// The use counter once it has reached its limit: 1, every occupied slot last
// used at 0.
template <class Precision>
void restartUseCounter(BasicPlanCache<Precision>& cache);
// A lookup that is not a repeat of the last one: a search, else a plan made
// into the first empty slot or the least recently used one.
template <class Precision>
typename Precision::Plan searchPlan(BasicPlanCache<Precision>& cache, int n, int howmanyRank,
                                    const fftw_iodim* howmany, int sign, unsigned flags,
                                    int inputAlignment, int outputAlignment,
                                    const typename Precision::Complex* in,
                                    typename Precision::Complex* out);

inline BasicPlanCache<DoubleFftw>& cacheOf(FftPlanState& plans, DoubleFftw)
{
    if (!plans.doubleCacheBuilt) buildPlanCache(plans.doublePlanCache, plans.doubleCacheBuilt);
    return plans.doublePlanCache;
}
inline BasicPlanCache<SingleFftw>& cacheOf(FftPlanState& plans, SingleFftw)
{
    if (!plans.singleCacheBuilt) buildPlanCache(plans.singlePlanCache, plans.singleCacheBuilt);
    return plans.singlePlanCache;
}

// The one lookup behind every form: the use counter advances, then a repeat of
// the last lookup is answered from its slot and anything else is searched for.
// Inlined at each caller, whose registers then carry the arguments.
template <class Precision>
[[gnu::always_inline]] inline typename Precision::Plan lookupPlan(
    FftPlanState& plans, int n, int howmanyRank, const fftw_iodim* howmany, int sign,
    unsigned flags, const typename Precision::Complex* in, typename Precision::Complex* out)
{
    BasicPlanCache<Precision>& cache = cacheOf(plans, Precision{});
    if (cache.useCounter == 4294967295u) {
        restartUseCounter(cache);
    } else {
        ++cache.useCounter;
    }
    const int inputAlignment = alignmentOf(in);
    const int outputAlignment = alignmentOf(out);
    const int last = cache.lastSlot;
    if (last >= 0 && !cache.entries[last].empty &&
        cache.lastRequest.is(n, howmanyRank, howmany, sign, flags, inputAlignment,
                             outputAlignment)) {
        BasicPlanCacheEntry<Precision>& slot = cache.entries[last];
        slot.lastUse = cache.useCounter;
        return slot.plan;
    }
    return searchPlan(cache, n, howmanyRank, howmany, sign, flags, inputAlignment,
                      outputAlignment, in, out);
}

}  // namespace detail

// Plan lookups. Each returns a plan that belongs to the cache: callers execute
// it on the arrays they passed (or on others of the same alignments and
// layout) and never destroy it. A plan that FFTW cannot make raises
// std::runtime_error; nothing is cached for it.
// The plan for n-point transforms batched as `batch` (one or two records)
// from `in` to `out`; every lookup below is this one.
inline fftw_plan cachedPlan(FftPlanState& plans, int n, std::span<const fftw_iodim> batch,
                            int sign, unsigned flags, const creal_T* in, creal_T* out)
{
    return detail::lookupPlan<DoubleFftw>(plans, n, static_cast<int>(batch.size()), batch.data(),
                                          sign, flags, in, out);
}
inline fftwf_plan cachedPlan(FftPlanState& plans, int n, std::span<const fftw_iodim> batch,
                             int sign, unsigned flags, const creal32_T* in, creal32_T* out)
{
    return detail::lookupPlan<SingleFftw>(plans, n, static_cast<int>(batch.size()), batch.data(),
                                          sign, flags, in, out);
}
fftw_plan getCachedPlan(FftPlanState& plans, int n, int howmanyN, int howmanyIs, int howmanyOs,
                        int sign, unsigned flags, const coder::array<creal_T, 2>& in,
                        coder::array<creal_T, 2>& out);
fftw_plan getCachedPlan(FftPlanState& plans, int n, int howmanyIs, int howmanyOs, int sign,
                        unsigned flags, const coder::array<creal_T, 1>& in,
                        coder::array<creal_T, 1>& out);
fftw_plan getCachedPlan(FftPlanState& plans, int n, const fftw_iodim* howmanyDims, int sign,
                        unsigned flags, const coder::array<creal_T, 3>& in,
                        coder::array<creal_T, 3>& out);
fftwf_plan getCachedPlan(FftPlanState& plans, int n, int howmanyIs, int howmanyOs, int sign,
                         unsigned flags, const coder::array<creal32_T, 1>& in,
                         coder::array<creal32_T, 1>& out);
fftwf_plan getCachedPlan(FftPlanState& plans, int n, const fftw_iodim* howmanyDims, int sign,
                         unsigned flags, const coder::array<creal32_T, 3>& in,
                         coder::array<creal32_T, 3>& out);

// The planner flags every transform uses: FFTW_ESTIMATE | FFTW_PRESERVE_INPUT.
inline constexpr unsigned kPlannerFlags = FFTW_ESTIMATE | FFTW_PRESERVE_INPUT;

}  // namespace ZD::coder::internal::fft::fftw

namespace ZD::useMyFFTW {
// Hook that every FFT routine calls before its plan lookup; FFTW needs no
// set-up of its own here.
inline void init() {}
}  // namespace ZD::useMyFFTW
