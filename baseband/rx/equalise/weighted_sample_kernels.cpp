#include "baseband/rx/equalise/weighted_sample_kernels.h"

#include <cmath>

namespace ZD {

void weightedSamplesGeneric(const creal32_T* w, const creal32_T* x, int n, creal32_T* y)
{
    for (int i = 0; i < n; ++i) {
        const creal32_T a = w[i], b = x[i];
        const float re = 0.0F + (a.re * b.re - a.im * b.im);
        const float im = 0.0F + (a.re * b.im + a.im * b.re);
        const bool nan = std::isnan(re) || std::isnan(im);
        y[i] = {nan ? 0.0F : re, nan ? 0.0F : im};
    }
}

const numeric::KernelRegistry<WeightedSampleKernel, 3>& weightedSampleKernels()
{
    static const auto registry = numeric::makeKernelRegistry<WeightedSampleKernel>({
        {"generic", numeric::InstructionSet::generic, &weightedSamplesGeneric},
        {"avx2", numeric::InstructionSet::avx2, &weightedSamplesAvx2},
        {"avx512", numeric::InstructionSet::avx512, &weightedSamplesAvx512},
    });
    return registry;
}

}  // namespace ZD
