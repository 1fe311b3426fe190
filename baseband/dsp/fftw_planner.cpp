/*
 * Supplies the table of planner functions, filled with FFTW's own on first use and shared by
 * reference afterwards.
 */
#include "baseband/dsp/fftw_planner.h"

namespace ZD::coder::internal::fft::fftw {

FftwPlannerFunctions defaultFftwPlanner()
{
    return {fftw_plan_guru_dft, fftw_destroy_plan, fftwf_plan_guru_dft, fftwf_destroy_plan};
}

FftwPlannerFunctions& fftwPlanner()
{
    static FftwPlannerFunctions planner = defaultFftwPlanner();
    return planner;
}

}  // namespace ZD::coder::internal::fft::fftw
