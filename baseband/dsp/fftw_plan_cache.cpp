/*
 * Finds or makes the FFTW plan for a transform request, keeping plans in slots stamped with a use
 * counter. The getCachedPlan overloads reduce their arguments to a length and a row of batch
 * records and go through lookupPlan, which answers a repeat of the last request itself and hands
 * the rest to searchPlan. There the request becomes a PlanSpec key that findPlan compares slot by
 * slot, and a miss fills or replaces a slot. The slots must be sized before the first lookup,
 * because the first access to a cache writes to them.
 */
#include "baseband/dsp/fftw_plan_cache.h"

#include <cstdint>
#include <stdexcept>
#include <string>

#include "baseband/dsp/fft_planning_lock.h"
#include "baseband/dsp/fftw_planner.h"

namespace ZD::coder::internal::fft::fftw {

namespace {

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
    // Tested first because eviction leaves the old spec in place: an emptied slot could otherwise
    // match its former key and hand out a null plan.
    if (slot.empty) return false;
    const PlanSpec& s = slot.spec;
    // The alignments belong to the key because FFTW lets a plan run on other arrays only if they
    // are aligned like those it was planned for. howmanyRank is compared before the batch records,
    // so one count serves both rows.
    return s.rank == key.rank && s.howmanyRank == key.howmanyRank && s.sign == key.sign &&
           s.flags == key.flags && s.inputAlignment == key.inputAlignment &&
           s.outputAlignment == key.outputAlignment && s.fixedFlag == key.fixedFlag &&
           s.dims.b_isequal(key.dims) && sameRecords(s.howmanyDims, key.howmanyDims, key.howmanyRank);
}

// Precision-specific FFTW calls, all through the planner table.
fftw_plan makePlan(const PlanSpec& key, const creal_T* in, creal_T* out)
{
    // The guru planner takes a non-const input, hence the cast. With FFTW_ESTIMATE in the flags
    // planning leaves both arrays unwritten; a measuring flag would overwrite the samples.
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
    // FFTW's planning and destroying routines share global state and are not thread-safe, so
    // destroying needs the lock too.
    lockFFTPlanningProcess();
    destroyPlan(plan);
    unlockFFTPlanningProcess();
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
    // One transform of n contiguous points, with the repeats left to the batch row. For 14
    // transforms of 1024 points stored one after another, dims is {1024, 1, 1} and howmanyDims is
    // {14, 1024, 1024}.
    key.dims.records[0] = fftw_iodim{request.n, 1, 1};
    key.howmanyDims.extents[0] = 1;
    key.howmanyDims.extents[1] = request.howmanyRank;
    // The row has room for four records, so howmanyRank must not exceed 4.
    for (int i = 0; i < request.howmanyRank; ++i) key.howmanyDims.records[i] = request.howmany[i];
    return key;
}

template <class Precision>
void destroyAll(BasicPlanCache<Precision>& cache)
{
    for (int i = 0; i < kPlanCacheSlots; ++i) {
        if (!cache.entries[i].empty) destroyUnderLock<Precision>(cache.entries[i].plan);
    }
}

}  // namespace

namespace detail {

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
    // Doubling from 4 finds the smallest offset that reads as aligned. With a 16-byte SIMD
    // alignment, 4 and 8 give non-zero, 16 gives 0 and is returned, and alignmentOf then masks
    // addresses with 15. Even as floats the array spans 128 bytes, so base + 64 stays inside it.
    for (std::uintptr_t offset = 4; offset <= 64; offset *= 2) {
        if (alignmentOf(reinterpret_cast<Real*>(base + offset)) == 0) return offset;
    }
    return 0;
}

const std::uintptr_t doubleAlignmentModulus = probeModulus<double>(fftw_alignment_of);
const std::uintptr_t singleAlignmentModulus = probeModulus<float>(fftwf_alignment_of);

int libraryAlignment(const creal_T* p)
{
    return fftw_alignment_of(const_cast<double*>(reinterpret_cast<const double*>(p)));
}

int libraryAlignment(const creal32_T* p)
{
    return fftwf_alignment_of(const_cast<float*>(reinterpret_cast<const float*>(p)));
}

// lastSlot is left alone: lookupPlan also checks that the slot is occupied, so an old index cannot
// answer once the slots are empty.
template <class Precision>
void buildPlanCache(BasicPlanCache<Precision>& cache, bool& built)
{
    for (int i = 0; i < kPlanCacheSlots; ++i) {
        cache.entries[i].empty = true;
        cache.entries[i].plan = nullptr;
        cache.entries[i].lastUse = 0;
    }
    cache.useCounter = 0;
    built = true;
}

// Restarting avoids a wrap to 0, after which new stamps would look older than the existing ones.
// The order among the cached plans is lost, but a slot used from now on gets at least 1 and ranks
// as newer than those left at 0.
template <class Precision>
void restartUseCounter(BasicPlanCache<Precision>& cache)
{
    cache.useCounter = 1;
    for (int i = 0; i < kPlanCacheSlots; ++i) {
        if (!cache.entries[i].empty) cache.entries[i].lastUse = 0;
    }
}

template <class Precision>
typename Precision::Plan searchPlan(BasicPlanCache<Precision>& cache, int n, int howmanyRank,
                                    const fftw_iodim* howmany, int sign, unsigned flags,
                                    int inputAlignment, int outputAlignment,
                                    const typename Precision::Complex* in,
                                    typename Precision::Complex* out)
{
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
    const PlanSpec key = keyOf(request);
    const int hit = cache.findPlan(key);
    // findPlan counts slots from 1 so that 0 can mean a miss. lookupPlan has already advanced
    // useCounter, so the stamp given here is the newest.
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
    // With no empty slot, the smallest stamp loses its place. The strict comparison keeps the
    // lowest index on a tie, which can occur after a counter restart: stamps 5, 0, 0, 2 followed
    // by larger ones choose slot 1.
    if (chosen < 0) {
        chosen = 0;
        for (int i = 1; i < kPlanCacheSlots; ++i) {
            if (cache.entries[i].lastUse < cache.entries[chosen].lastUse) chosen = i;
        }
    }

    BasicPlanCacheEntry<Precision>& slot = cache.entries[chosen];
    // The old plan is destroyed and its slot marked empty before the new plan is made. If planning
    // then fails, the slot stays empty, so even a repeat of lastRequest that pointed here goes
    // back to a search.
    if (!slot.empty) {
        destroyUnderLock<Precision>(slot.plan);
        slot.empty = true;
        slot.plan = nullptr;
        slot.lastUse = 0;
    }

    lockFFTPlanningProcess();
    typename Precision::Plan plan = makePlan(key, in, out);
    // Unlocking before the null check keeps the throw below from leaving the planning lock held.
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

// The header only declares these templates, yet its inline functions call them from other
// translation units, so both precisions are instantiated here.
template void buildPlanCache(BasicPlanCache<DoubleFftw>&, bool&);
template void buildPlanCache(BasicPlanCache<SingleFftw>&, bool&);
template void restartUseCounter(BasicPlanCache<DoubleFftw>&);
template void restartUseCounter(BasicPlanCache<SingleFftw>&);
template fftw_plan searchPlan<DoubleFftw>(BasicPlanCache<DoubleFftw>&, int, int, const fftw_iodim*,
                                         int, unsigned, int, int, const creal_T*, creal_T*);
template fftwf_plan searchPlan<SingleFftw>(BasicPlanCache<SingleFftw>&, int, int,
                                           const fftw_iodim*, int, unsigned, int, int,
                                           const creal32_T*, creal32_T*);

}  // namespace detail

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

// The next access then overwrites the slots without destroying what they hold, so cached plans
// have to be destroyed before the flag is cleared.
void markPlanCacheUnbuilt(bool& built) { built = false; }

// The accessors build a cache that was not yet built, so its slots read as empty and nothing is
// destroyed for it.
void destroyCachedPlans(FftPlanState& plans)
{
    destroyAll(doublePlanCache(plans));
    destroyAll(singlePlanCache(plans));
}

PlanCache& doublePlanCache(FftPlanState& plans) { return detail::cacheOf(plans, DoubleFftw{}); }

b_PlanCache& singlePlanCache(FftPlanState& plans) { return detail::cacheOf(plans, SingleFftw{}); }

fftw_plan getCachedPlan(FftPlanState& plans, int n, int howmanyN,
                                         int howmanyIs, int howmanyOs, int sign,
                                         unsigned flags, const coder::array<creal_T, 2>& in,
                                         coder::array<creal_T, 2>& out)
{
    const fftw_iodim batch{howmanyN, howmanyIs, howmanyOs};
    return detail::lookupPlan<DoubleFftw>(plans, n, 1, &batch, sign, flags, in.data(), out.data());
}

fftw_plan getCachedPlan(FftPlanState& plans, int n, int howmanyIs,
                                         int howmanyOs, int sign, unsigned flags,
                                         const coder::array<creal_T, 1>& in,
                                         coder::array<creal_T, 1>& out)
{
    // A single transform is a batch of one. Its strides do not affect the result but still enter
    // the key, so calls that differ only there get separate plans.
    const fftw_iodim batch{1, howmanyIs, howmanyOs};
    return detail::lookupPlan<DoubleFftw>(plans, n, 1, &batch, sign, flags, in.data(), out.data());
}

fftw_plan getCachedPlan(FftPlanState& plans, int n,
                                         const fftw_iodim* howmanyDims, int sign,
                                         unsigned flags, const coder::array<creal_T, 3>& in,
                                         coder::array<creal_T, 3>& out)
{
    // howmanyDims must point to at least two records, since both enter the key.
    return detail::lookupPlan<DoubleFftw>(plans, n, 2, howmanyDims, sign, flags, in.data(), out.data());
}

fftwf_plan getCachedPlan(FftPlanState& plans, int n, int howmanyIs,
                                          int howmanyOs, int sign, unsigned flags,
                                          const coder::array<creal32_T, 1>& in,
                                          coder::array<creal32_T, 1>& out)
{
    const fftw_iodim batch{1, howmanyIs, howmanyOs};
    return detail::lookupPlan<SingleFftw>(plans, n, 1, &batch, sign, flags, in.data(), out.data());
}

fftwf_plan getCachedPlan(FftPlanState& plans, int n,
                                          const fftw_iodim* howmanyDims, int sign,
                                          unsigned flags, const coder::array<creal32_T, 3>& in,
                                          coder::array<creal32_T, 3>& out)
{
    return detail::lookupPlan<SingleFftw>(plans, n, 2, howmanyDims, sign, flags, in.data(), out.data());
}

}  // namespace ZD::coder::internal::fft::fftw
