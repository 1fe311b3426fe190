// A test planner in place of FFTW's: it forwards to FFTW, counts every plan
// created and destroyed, checks that each call runs under the process-wide
// planning lock and that no plan is destroyed twice, and can be told to fail.
#pragma once

#include <fftw3.h>

#include <set>

#include "baseband/dsp/fft_planning_lock.h"
#include "baseband/dsp/fftw_planner.h"

namespace zdtest {

struct PlannerLedger {
    int created = 0;
    int destroyed = 0;
    int callsOutsideLock = 0;
    int unknownDestroyed = 0;
    bool failNext = false;
    std::set<const void*> live;
};

inline PlannerLedger& ledger()
{
    static PlannerLedger l;
    return l;
}

inline void notePlanCall()
{
    if (!isFFTPlanningProcessLockHeld()) ++ledger().callsOutsideLock;
}

inline fftw_plan countingPlanDouble(int rank, const fftw_iodim* dims, int howmanyRank,
                                    const fftw_iodim* howmanyDims, fftw_complex* in,
                                    fftw_complex* out, int sign, unsigned flags)
{
    notePlanCall();
    if (ledger().failNext) {
        ledger().failNext = false;
        return nullptr;
    }
    fftw_plan p = fftw_plan_guru_dft(rank, dims, howmanyRank, howmanyDims, in, out, sign, flags);
    ++ledger().created;
    ledger().live.insert(p);
    return p;
}

inline fftwf_plan countingPlanSingle(int rank, const fftwf_iodim* dims, int howmanyRank,
                                     const fftwf_iodim* howmanyDims, fftwf_complex* in,
                                     fftwf_complex* out, int sign, unsigned flags)
{
    notePlanCall();
    if (ledger().failNext) {
        ledger().failNext = false;
        return nullptr;
    }
    fftwf_plan p = fftwf_plan_guru_dft(rank, dims, howmanyRank, howmanyDims, in, out, sign, flags);
    ++ledger().created;
    ledger().live.insert(p);
    return p;
}

template <typename Plan>
void noteDestroy(Plan p)
{
    notePlanCall();
    ++ledger().destroyed;
    if (ledger().live.erase(p) == 0) ++ledger().unknownDestroyed;
}

inline void countingDestroyDouble(fftw_plan p)
{
    noteDestroy(p);
    fftw_destroy_plan(p);
}

inline void countingDestroySingle(fftwf_plan p)
{
    noteDestroy(p);
    fftwf_destroy_plan(p);
}

// Installs the counting planner for the lifetime of the object.
class CountingPlannerScope {
public:
    CountingPlannerScope()
    {
        ledger() = PlannerLedger{};
        ZD::coder::internal::fft::fftw::fftwPlanner() = {countingPlanDouble, countingDestroyDouble,
                                                         countingPlanSingle, countingDestroySingle};
    }
    ~CountingPlannerScope()
    {
        ZD::coder::internal::fft::fftw::fftwPlanner() =
            ZD::coder::internal::fft::fftw::defaultFftwPlanner();
    }
    CountingPlannerScope(const CountingPlannerScope&) = delete;
    CountingPlannerScope& operator=(const CountingPlannerScope&) = delete;
};

}  // namespace zdtest
