/*
 * Computes cosine and sine pairs one phase at a time with the standard library, and lists this
 * kernel beside two vector ones in a registry.
 */
#include "baseband/dsp/sine_cosine_kernels.h"

#include <cmath>

namespace ZD {

void sineCosineGeneric(const float* phase, int n, creal32_T* out)
{
    for (int i = 0; i < n; ++i) out[i] = {std::cos(phase[i]), std::sin(phase[i])};
}

// The registry is built on the first call and shared afterwards.
const numeric::KernelRegistry<SineCosineKernel, 3>& sineCosineKernels()
{
    static const auto registry = numeric::makeKernelRegistry<SineCosineKernel>({
        {"generic", numeric::InstructionSet::generic, &sineCosineGeneric},
        {"avx2", numeric::InstructionSet::avx2, &sineCosineAvx2},
        {"avx512", numeric::InstructionSet::avx512, &sineCosineAvx512},
    });
    return registry;
}

}  // namespace ZD
