#include "baseband/rx/frontend/absolute_level_kernels.h"

#include <cmath>

namespace ZD {

void absoluteLevelGeneric(const float* parts, std::uint64_t runs, float lanes[kAbsoluteLevelLanes])
{
    float sums[kAbsoluteLevelLanes];
    for (int q = 0; q < kAbsoluteLevelLanes; ++q) sums[q] = lanes[q];
    for (std::uint64_t r = 0; r < runs; ++r) {
        const float* v = parts + kAbsoluteLevelLanes * r;
        for (int q = 0; q < kAbsoluteLevelLanes; ++q) sums[q] += std::fabs(v[q]);
    }
    for (int q = 0; q < kAbsoluteLevelLanes; ++q) lanes[q] = sums[q];
}

const numeric::KernelRegistry<AbsoluteLevelKernel, 2>& absoluteLevelKernels()
{
    static const auto registry = numeric::makeKernelRegistry<AbsoluteLevelKernel>({
        {"generic", numeric::InstructionSet::generic, &absoluteLevelGeneric},
        {"avx2", numeric::InstructionSet::avx2, &absoluteLevelAvx2},
    });
    return registry;
}

}  // namespace ZD
