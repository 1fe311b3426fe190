#include "baseband/dsp/fftw_plan_cache.h"

#include <cstdint>
#include <stdexcept>
#include <string>

#include "baseband/dsp/fft_planning_lock.h"
#include "baseband/dsp/fftw_planner.h"

namespace ZD::coder::internal::fft::fftw {

namespace {

constexpr std::uint32_t kCounterLimit = 4294967295u;

bool sameRecords(const BoundedArray& slot, const BoundedArray& key, int count)
{
    if (count == 1) return slot.b_isequal(key);
    if (slot.extents[0] != 1 || slot.extents[1] != count) return false;
    for (int i = 0; i < count; ++i) {
        const fftw_iodim& a = slot.records[i];
        const fftw_iodim& b = key.records[i];
        if (a.n != b.n || a.is != b.is || a.os != b.os) return false;
    }
    return true;
}

template <class Precision>
bool holdsKey(const BasicPlanCacheEntry<Precision>& slot, const PlanSpec& key)
{
    if (slot.empty) return false;
    const PlanSpec& s = slot.spec;
    return s.rank == key.rank && s.howmanyRank == key.howmanyRank && s.sign == key.sign &&
           s.flags == key.flags && s.inputAlignment == key.inputAlignment &&
           s.outputAlignment == key.outputAlignment && s.fixedFlag == key.fixedFlag &&
           s.dims.b_isequal(key.dims) && sameRecords(s.howmanyDims, key.howmanyDims, key.howmanyRank);
}

// The library's alignment of an address is the address modulo its SIMD
// alignment, a power of two. That modulus is found once per precision by
// asking the library about the offsets 4, 8, ..., 64 bytes from a 64-byte
// boundary; when none of them reads as aligned, every address is handed to
// the library.
template <typename Real, typename AlignmentOf>
std::uintptr_t probeModulus(AlignmentOf alignmentOf)
{
    alignas(64) static Real probe[32];
    auto* base = reinterpret_cast<unsigned char*>(probe);
    for (std::uintptr_t offset = 4; offset <= 64; offset *= 2) {
        if (alignmentOf(reinterpret_cast<Real*>(base + offset)) == 0) return offset;
    }
    return 0;
}

// The moduli of both precisions, probed while the program starts.
const std::uintptr_t doubleModulus = probeModulus<double>(fftw_alignment_of);
const std::uintptr_t singleModulus = probeModulus<float>(fftwf_alignment_of);

inline int alignmentOf(const creal_T* p)
{
    auto* address = const_cast<double*>(reinterpret_cast<const double*>(p));
    if (doubleModulus == 0) return fftw_alignment_of(address);
    return static_cast<int>(reinterpret_cast<std::uintptr_t>(address) & (doubleModulus - 1));
}
inline int alignmentOf(const creal32_T* p)
{
    auto* address = const_cast<float*>(reinterpret_cast<const float*>(p));
    if (singleModulus == 0) return fftwf_alignment_of(address);
    return static_cast<int>(reinterpret_cast<std::uintptr_t>(address) & (singleModulus - 1));
}

// Precision-specific FFTW calls, all through the planner table.

fftw_plan makePlan(const PlanSpec& key, const creal_T* in, creal_T* out)
{
    return fftwPlanner().planDouble(
        key.rank, key.dims.records, key.howmanyRank, key.howmanyDims.records,
        reinterpret_cast<fftw_complex*>(const_cast<creal_T*>(in)),
        reinterpret_cast<fftw_complex*>(out), key.sign, key.flags);
}
fftwf_plan makePlan(const PlanSpec& key, const creal32_T* in, creal32_T* out)
{
    return fftwPlanner().planSingle(
        key.rank, key.dims.records, key.howmanyRank, key.howmanyDims.records,
        reinterpret_cast<fftwf_complex*>(const_cast<creal32_T*>(in)),
        reinterpret_cast<fftwf_complex*>(out), key.sign, key.flags);
}

void destroyPlan(fftw_plan plan) { fftwPlanner().destroyDouble(plan); }
void destroyPlan(fftwf_plan plan) { fftwPlanner().destroySingle(plan); }

template <class Precision>
void destroyUnderLock(typename Precision::Plan plan)
{
    lockFFTPlanningProcess();
    destroyPlan(plan);
    unlockFFTPlanningProcess();
}

template <class Precision>
void build(BasicPlanCache<Precision>& cache, bool& built)
{
    for (int i = 0; i < kPlanCacheSlots; ++i) {
        cache.entries[i].empty = true;
        cache.entries[i].plan = nullptr;
        cache.entries[i].lastUse = 0;
    }
    cache.useCounter = 0;
    built = true;
}

template <class Precision>
inline BasicPlanCache<Precision>& built(BasicPlanCache<Precision>& cache, bool& isBuilt)
{
    if (!isBuilt) build(cache, isBuilt);
    return cache;
}

inline BasicPlanCache<DoubleFftw>& cacheOf(FftPlanState& plans, DoubleFftw)
{
    return built(plans.doublePlanCache, plans.doubleCacheBuilt);
}
inline BasicPlanCache<SingleFftw>& cacheOf(FftPlanState& plans, SingleFftw)
{
    return built(plans.singlePlanCache, plans.singleCacheBuilt);
}

template <class Precision>
void sizeEntries(BasicPlanCache<Precision>& cache)
{
    cache.entries.set_size(kPlanCacheSlots);
}

// The key of a plan for a request.
PlanSpec keyOf(const PlanRequest& request)
{
    PlanSpec key;
    key.rank = 1;
    key.howmanyRank = request.howmanyRank;
    key.sign = request.sign;
    key.flags = request.flags;
    key.inputAlignment = request.inputAlignment;
    key.outputAlignment = request.outputAlignment;
    key.fixedFlag = true;
    key.dims.extents[0] = 1;
    key.dims.extents[1] = 1;
    key.dims.records[0] = fftw_iodim{request.n, 1, 1};
    key.howmanyDims.extents[0] = 1;
    key.howmanyDims.extents[1] = request.howmanyRank;
    for (int i = 0; i < request.howmanyRank; ++i) key.howmanyDims.records[i] = request.howmany[i];
    return key;
}

// A lookup that is not a repeat of the last one: a search, else a plan made
// into the first empty slot or the least recently used one.
template <class Precision>
[[gnu::noinline]] typename Precision::Plan search(BasicPlanCache<Precision>& cache,
                                                  const PlanRequest& request,
                                                  const typename Precision::Complex* in,
                                                  typename Precision::Complex* out)
{
    const PlanSpec key = keyOf(request);
    const int hit = cache.findPlan(key);
    if (hit != 0) {
        BasicPlanCacheEntry<Precision>& slot = cache.entries[hit - 1];
        slot.lastUse = cache.useCounter;
        cache.lastRequest = request;
        cache.lastSlot = hit - 1;
        return slot.plan;
    }

    int chosen = -1;
    for (int i = 0; i < kPlanCacheSlots; ++i) {
        if (cache.entries[i].empty) {
            chosen = i;
            break;
        }
    }
    if (chosen < 0) {
        chosen = 0;
        for (int i = 1; i < kPlanCacheSlots; ++i) {
            if (cache.entries[i].lastUse < cache.entries[chosen].lastUse) chosen = i;
        }
    }

    BasicPlanCacheEntry<Precision>& slot = cache.entries[chosen];
    if (!slot.empty) {
        destroyUnderLock<Precision>(slot.plan);
        slot.empty = true;
        slot.plan = nullptr;
        slot.lastUse = 0;
    }

    lockFFTPlanningProcess();
    typename Precision::Plan plan = makePlan(key, in, out);
    unlockFFTPlanningProcess();
    if (plan == nullptr) {
        throw std::runtime_error("FFTW could not plan a transform of length " +
                                 std::to_string(request.n));
    }

    slot.empty = false;
    slot.plan = plan;
    slot.spec = key;
    slot.lastUse = cache.useCounter;
    cache.lastRequest = request;
    cache.lastSlot = chosen;
    return plan;
}

// The one lookup behind every overload: the use counter advances, then a
// repeat of the last lookup is answered from its slot and anything else is
// searched for.
template <class Precision>
[[gnu::always_inline]] inline typename Precision::Plan lookup(FftPlanState& plans, int n, int howmanyRank,
                                const fftw_iodim* howmany, int sign, unsigned flags,
                                const typename Precision::Complex* in,
                                typename Precision::Complex* out)
{
    BasicPlanCache<Precision>& cache = cacheOf(plans, Precision{});

    if (cache.useCounter == kCounterLimit) {
        cache.useCounter = 1;
        for (int i = 0; i < kPlanCacheSlots; ++i) {
            if (!cache.entries[i].empty) cache.entries[i].lastUse = 0;
        }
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

    PlanRequest request;
    request.n = n;
    request.howmanyRank = howmanyRank;
    for (int i = 0; i < howmanyRank; ++i) {
        request.howmany[i].n = howmany[i].n;
        request.howmany[i].is = howmany[i].is;
        request.howmany[i].os = howmany[i].os;
    }
    request.sign = sign;
    request.flags = flags;
    request.inputAlignment = inputAlignment;
    request.outputAlignment = outputAlignment;
    return search(cache, request, in, out);
}

template <class Precision>
void destroyAll(BasicPlanCache<Precision>& cache)
{
    for (int i = 0; i < kPlanCacheSlots; ++i) {
        if (!cache.entries[i].empty) destroyUnderLock<Precision>(cache.entries[i].plan);
    }
}

}  // namespace

template <class Precision>
int BasicPlanCache<Precision>::findPlan(const PlanSpec& key) const
{
    for (int i = 0; i < kPlanCacheSlots; ++i) {
        if (holdsKey(entries[i], key)) return i + 1;
    }
    return 0;
}

template class BasicPlanCache<DoubleFftw>;
template class BasicPlanCache<SingleFftw>;

void sizePlanCacheSlots(PlanCache& cache) { sizeEntries(cache); }

void sizePlanCacheSlots(b_PlanCache& cache) { sizeEntries(cache); }

void markPlanCacheUnbuilt(bool& built) { built = false; }

void destroyCachedPlans(FftPlanState& plans)
{
    destroyAll(doublePlanCache(plans));
    destroyAll(singlePlanCache(plans));
}

PlanCache& doublePlanCache(FftPlanState& plans) { return cacheOf(plans, DoubleFftw{}); }

b_PlanCache& singlePlanCache(FftPlanState& plans) { return cacheOf(plans, SingleFftw{}); }

fftw_plan cachedPlan(FftPlanState& plans, int n, std::span<const fftw_iodim> batch, int sign,
                     unsigned flags, const creal_T* in, creal_T* out)
{
    return lookup<DoubleFftw>(plans, n, static_cast<int>(batch.size()), batch.data(), sign, flags,
                              in, out);
}

fftwf_plan cachedPlan(FftPlanState& plans, int n, std::span<const fftw_iodim> batch, int sign,
                      unsigned flags, const creal32_T* in, creal32_T* out)
{
    return lookup<SingleFftw>(plans, n, static_cast<int>(batch.size()), batch.data(), sign, flags,
                              in, out);
}

fftw_plan getCachedPlan(FftPlanState& plans, int n, int howmanyN,
                                         int howmanyIs, int howmanyOs, int sign,
                                         unsigned flags, const coder::array<creal_T, 2>& in,
                                         coder::array<creal_T, 2>& out)
{
    const fftw_iodim batch{howmanyN, howmanyIs, howmanyOs};
    return lookup<DoubleFftw>(plans, n, 1, &batch, sign, flags, in.data(), out.data());
}

fftw_plan getCachedPlan(FftPlanState& plans, int n, int howmanyIs,
                                         int howmanyOs, int sign, unsigned flags,
                                         const coder::array<creal_T, 1>& in,
                                         coder::array<creal_T, 1>& out)
{
    const fftw_iodim batch{1, howmanyIs, howmanyOs};
    return lookup<DoubleFftw>(plans, n, 1, &batch, sign, flags, in.data(), out.data());
}

fftw_plan getCachedPlan(FftPlanState& plans, int n,
                                         const fftw_iodim* howmanyDims, int sign,
                                         unsigned flags, const coder::array<creal_T, 3>& in,
                                         coder::array<creal_T, 3>& out)
{
    return lookup<DoubleFftw>(plans, n, 2, howmanyDims, sign, flags, in.data(), out.data());
}

fftwf_plan getCachedPlan(FftPlanState& plans, int n, int howmanyIs,
                                          int howmanyOs, int sign, unsigned flags,
                                          const coder::array<creal32_T, 1>& in,
                                          coder::array<creal32_T, 1>& out)
{
    const fftw_iodim batch{1, howmanyIs, howmanyOs};
    return lookup<SingleFftw>(plans, n, 1, &batch, sign, flags, in.data(), out.data());
}

fftwf_plan getCachedPlan(FftPlanState& plans, int n,
                                          const fftw_iodim* howmanyDims, int sign,
                                          unsigned flags, const coder::array<creal32_T, 3>& in,
                                          coder::array<creal32_T, 3>& out)
{
    return lookup<SingleFftw>(plans, n, 2, howmanyDims, sign, flags, in.data(), out.data());
}

}  // namespace ZD::coder::internal::fft::fftw
