#include "baseband/dsp/fftw_plan_cache.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <future>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "baseband/dsp/fft_planning_lock.h"
#include "baseband/engine/dsp_forwarders.h"
#include "baseband/engine/zuvevuriru_zedudored.h"
#include "baseband/dsp/fft.h"
#include "tests/baseband/dsp/counting_fftw_planner.h"

namespace {

using ZD::coder::internal::fft::fftw::PlanCache;
using ZD::coder::internal::fft::fftw::PlanCacheTraits;
using zdtest::ledger;

// Runs one inverse transform of length n on arrays that persist between calls,
// so that repeated calls present the same data addresses.
class Transformer {
public:
    explicit Transformer(ZuvevuriruZedudored* inst) : inst_(inst) {}
    void run(int n)
    {
        auto& bufs = buffers_[n];
        bufs.first.set_size(n);
        ZD::ifft(inst_, bufs.first, bufs.second);
    }

private:
    ZuvevuriruZedudored* inst_;
    std::map<int, std::pair<coder::array<creal_T, 1>, coder::array<creal_T, 1>>> buffers_;
};

std::vector<int> slotLengths(ZuvevuriruZedudored& inst)
{
    PlanCache& cache = PlanCacheTraits::getSingletonDoubleBoundedArrayCache(&inst);
    std::vector<int> lengths;
    for (int i = 0; i < 8; ++i) {
        lengths.push_back(cache.entries[i].empty ? 0 : cache.entries[i].spec.dims.records[0].n);
    }
    return lengths;
}

TEST(PlanCache, FreshEngineHasEightEmptySlotsAndDestroysNothing)
{
    zdtest::CountingPlannerScope planner;
    {
        ZuvevuriruZedudored inst;
        EXPECT_EQ(inst.getStackData()->pd->doublePlanCache.entries.size(0), 8);
        EXPECT_EQ(inst.getStackData()->pd->singlePlanCache.entries.size(0), 8);
        EXPECT_FALSE(inst.getStackData()->pd->doubleCacheBuilt);
        EXPECT_FALSE(inst.getStackData()->pd->singleCacheBuilt);
    }
    EXPECT_EQ(ledger().created, 0);
    EXPECT_EQ(ledger().destroyed, 0);
}

TEST(PlanCache, FillsSlotsInOrderThenReplacesTheLeastRecentlyUsed)
{
    zdtest::CountingPlannerScope planner;
    {
        ZuvevuriruZedudored inst;
        Transformer t(&inst);
        for (int n = 2; n <= 9; ++n) t.run(n);
        EXPECT_EQ(slotLengths(inst), (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9}));
        EXPECT_EQ(ledger().created, 8);

        t.run(2);  // a hit protects slot 0
        EXPECT_EQ(ledger().created, 8);
        t.run(10);  // slot 1 (length 3) is now the oldest
        EXPECT_EQ(slotLengths(inst), (std::vector<int>{2, 10, 4, 5, 6, 7, 8, 9}));
        t.run(11);  // then slot 2
        EXPECT_EQ(slotLengths(inst), (std::vector<int>{2, 10, 11, 5, 6, 7, 8, 9}));
        EXPECT_EQ(ledger().destroyed, 2);
    }
    EXPECT_EQ(ledger().created, 10);
    EXPECT_EQ(ledger().destroyed, 10);
    EXPECT_TRUE(ledger().live.empty());
    EXPECT_EQ(ledger().unknownDestroyed, 0);
    EXPECT_EQ(ledger().callsOutsideLock, 0);
}

TEST(PlanCache, CounterWrapResetsEveryOccupiedSlot)
{
    zdtest::CountingPlannerScope planner;
    ZuvevuriruZedudored inst;
    Transformer t(&inst);
    for (int n = 2; n <= 9; ++n) t.run(n);
    PlanCache& cache = PlanCacheTraits::getSingletonDoubleBoundedArrayCache(&inst);
    cache.useCounter = 4294967295u;
    t.run(5);  // hit on slot 3 during the wrap
    EXPECT_EQ(cache.useCounter, 1u);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(cache.entries[i].lastUse, i == 3 ? 1u : 0u) << i;
    t.run(20);  // the lowest-indexed slot among the others
    EXPECT_EQ(slotLengths(inst), (std::vector<int>{20, 3, 4, 5, 6, 7, 8, 9}));
}

// Whether the library tells the alignment of `p` from that of `p + 1`: an
// FFTW without SIMD alignment in a precision gives every address of it
// alignment 0 (the arm64 build, in both precisions), so one plan serves
// every address there.
bool alignmentsDiffer(double* p) { return fftw_alignment_of(p) != fftw_alignment_of(p + 1); }
bool alignmentsDiffer(float* p) { return fftwf_alignment_of(p) != fftwf_alignment_of(p + 1); }

// Two views of one buffer one real apart (same length, other alignment)
// looked up as 16-point inverse transforms, the first twice: the plans made.
template <class Complex, class Real>
int plansForTwoViews(ZuvevuriruZedudored& inst, std::vector<Real>& storage)
{
    coder::array<Complex, 1> in;
    coder::array<Complex, 1> out;
    out.set_size(16);
    in.set(reinterpret_cast<Complex*>(storage.data()), 16);
    PlanCacheTraits::getCachedPlan(&inst, 16, 16, 16, FFTW_BACKWARD, 80, in, out);
    PlanCacheTraits::getCachedPlan(&inst, 16, 16, 16, FFTW_BACKWARD, 80, in, out);
    EXPECT_EQ(ledger().created, 1) << "a second lookup of the same key made a plan";
    in.set(reinterpret_cast<Complex*>(storage.data() + 1), 16);
    PlanCacheTraits::getCachedPlan(&inst, 16, 16, 16, FFTW_BACKWARD, 80, in, out);
    return ledger().created;
}

TEST(PlanCache, KeysDifferingInAlignmentOrDirectionGetPlansOfTheirOwn)
{
    zdtest::CountingPlannerScope planner;
    ZuvevuriruZedudored inst;
    std::vector<double> storage(2 * 16 + 2, 0.0);
    const int viewPlans = alignmentsDiffer(storage.data()) ? 2 : 1;
    EXPECT_EQ((plansForTwoViews<creal_T>(inst, storage)), viewPlans);
    coder::array<creal_T, 1> in;
    coder::array<creal_T, 1> out;
    out.set_size(16);
    in.set(reinterpret_cast<creal_T*>(storage.data() + 1), 16);
    PlanCacheTraits::getCachedPlan(&inst, 16, 16, 16, FFTW_FORWARD, 80, in, out);
    EXPECT_EQ(ledger().created, viewPlans + 1);

    // The matrix lookup with one column shares the vector lookup's plan.
    coder::array<creal_T, 2> min;
    coder::array<creal_T, 2> mout;
    min.set(in.data(), 16, 1);
    mout.set(out.data(), 16, 1);
    PlanCacheTraits::getCachedPlan(&inst, 16, 1, 16, 16, FFTW_FORWARD, 80, min, mout);
    EXPECT_EQ(ledger().created, viewPlans + 1);
}

// The single-precision keys carry the alignment as well.
TEST(PlanCache, SinglePrecisionKeysDifferingInAlignmentGetPlansOfTheirOwn)
{
    zdtest::CountingPlannerScope planner;
    ZuvevuriruZedudored inst;
    std::vector<float> storage(2 * 16 + 2, 0.0F);
    EXPECT_EQ((plansForTwoViews<creal32_T>(inst, storage)), alignmentsDiffer(storage.data()) ? 2 : 1);
}

TEST(PlanCache, BothPrecisionsAreReleasedWithTheEngine)
{
    zdtest::CountingPlannerScope planner;
    {
        ZuvevuriruZedudored inst;
        coder::array<creal32_T, 1> xs;
        coder::array<creal32_T, 1> ys;
        xs.set_size(7);
        ZD::fft(&inst, xs, 16, ys);
        coder::array<creal_T, 2> xd;
        coder::array<creal_T, 2> yd;
        xd.set_size(5, 2);
        ZD::fft(&inst, xd, 4, yd);
        EXPECT_EQ(ledger().created, 2);
    }
    EXPECT_EQ(ledger().destroyed, 2);
    EXPECT_TRUE(ledger().live.empty());
    EXPECT_EQ(ledger().callsOutsideLock, 0);
}

TEST(PlanCache, HitsAndExecutionDoNotTakeThePlanningLock)
{
    ZuvevuriruZedudored inst;
    Transformer t(&inst);
    t.run(32);  // planned while the lock is free

    std::promise<void> locked;
    std::promise<void> release;
    std::thread holder([&] {
        lockFFTPlanningProcess();
        locked.set_value();
        release.get_future().wait();
        unlockFFTPlanningProcess();
    });
    locked.get_future().wait();
    auto done = std::async(std::launch::async, [&] { t.run(32); });
    const bool finished = done.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    release.set_value();
    holder.join();
    done.wait();
    EXPECT_TRUE(finished) << "a cached transform waited for the planning lock";
}

TEST(PlanCache, FailedPlanReachesTheCallerAndIsNotCached)
{
    zdtest::CountingPlannerScope planner;
    {
        ZuvevuriruZedudored inst;
        Transformer t(&inst);
        ledger().failNext = true;
        EXPECT_THROW(t.run(12), std::runtime_error);
        EXPECT_EQ(slotLengths(inst), std::vector<int>(8, 0));
        t.run(12);  // planned afresh, into slot 0
        EXPECT_EQ(slotLengths(inst)[0], 12);

        // A failure while replacing an occupied slot leaves that slot empty.
        for (int n = 2; n <= 8; ++n) t.run(n);
        ledger().failNext = true;
        EXPECT_THROW(t.run(30), std::runtime_error);
        EXPECT_EQ(slotLengths(inst), (std::vector<int>{0, 2, 3, 4, 5, 6, 7, 8}));
        t.run(30);
        EXPECT_EQ(slotLengths(inst)[0], 30);
    }
    EXPECT_EQ(ledger().created, ledger().destroyed);
    EXPECT_TRUE(ledger().live.empty());
    EXPECT_EQ(ledger().unknownDestroyed, 0);
}

}  // namespace
