/*
 * Gives the scalar product loop, which the AVX2 form also uses for its tail, and a table of both
 * kernels, built once on first request.
 */
#include "baseband/dsp/part_scaling_kernels.h"

namespace ZD {

void scalePartsGeneric(const float* x, int n, float factor, float* y)
{
    for (int i = 0; i < n; ++i) y[i] = x[i] * factor;
}

const numeric::KernelRegistry<PartScalingKernel, 2>& partScalingKernels()
{
    static const auto registry = numeric::makeKernelRegistry<PartScalingKernel>({
        {"generic", numeric::InstructionSet::generic, &scalePartsGeneric},
        {"avx2", numeric::InstructionSet::avx2, &scalePartsAvx2},
    });
    return registry;
}

}  // namespace ZD
