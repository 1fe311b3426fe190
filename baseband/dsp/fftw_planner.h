// The FFTW planner entry points that the plan caches call. They are reached
// through one process-wide table so that a test can put counting or failing
// planners in place of the library's own; by default they are FFTW's.
#pragma once

#include <fftw3.h>

namespace ZD::coder::internal::fft::fftw {

struct FftwPlannerFunctions {
    fftw_plan (*planDouble)(int rank, const fftw_iodim* dims, int howmanyRank,
                            const fftw_iodim* howmanyDims, fftw_complex* in,
                            fftw_complex* out, int sign, unsigned flags);
    void (*destroyDouble)(fftw_plan plan);
    fftwf_plan (*planSingle)(int rank, const fftwf_iodim* dims, int howmanyRank,
                             const fftwf_iodim* howmanyDims, fftwf_complex* in,
                             fftwf_complex* out, int sign, unsigned flags);
    void (*destroySingle)(fftwf_plan plan);
};

// FFTW's own planner functions.
FftwPlannerFunctions defaultFftwPlanner();

// The table in use; replacing an entry affects every engine of the process.
FftwPlannerFunctions& fftwPlanner();

}  // namespace ZD::coder::internal::fft::fftw
