/*
 * Adds up the absolute values of float or 16-bit parts in plain scalar loops and offers them
 * beside the vector forms. The two level kernels share one template, so they differ only in the
 * type they read. Their sums carry on from what lanes already holds, so a window can be fed in
 * pieces as long as its runs come in order. The vector forms fall back on these functions where
 * vector code is not built.
 */
#include "baseband/rx/frontend/absolute_level_kernels.h"

#include <cmath>
#include <cstdlib>

namespace ZD {

namespace {

template <typename Part>
void absoluteLevelRuns(const Part* parts, std::uint64_t runs, float lanes[kAbsoluteLevelLanes])
{
    // A local copy, since float parts and lanes might overlap as far as the compiler can tell.
    float sums[kAbsoluteLevelLanes];
    for (int q = 0; q < kAbsoluteLevelLanes; ++q) sums[q] = lanes[q];
    for (std::uint64_t r = 0; r < runs; ++r) {
        const Part* v = parts + kAbsoluteLevelLanes * r;
        // Every 16-bit value is exact in a float, so -32768 becomes 32768 without loss.
        for (int q = 0; q < kAbsoluteLevelLanes; ++q) sums[q] += std::fabs(static_cast<float>(v[q]));
    }
    for (int q = 0; q < kAbsoluteLevelLanes; ++q) lanes[q] = sums[q];
}

}  // namespace

void absoluteLevelGeneric(const float* parts, std::uint64_t runs, float lanes[kAbsoluteLevelLanes])
{
    absoluteLevelRuns(parts, runs, lanes);
}

void absoluteLevelInt16Generic(const std::int16_t* parts, std::uint64_t runs, float lanes[kAbsoluteLevelLanes])
{
    absoluteLevelRuns(parts, runs, lanes);
}

std::uint64_t absoluteSumInt16Generic(const std::int16_t* parts, std::uint64_t n)
{
    std::uint64_t sum = 0;
    // Widened before the sign is dropped, because 32768 does not fit in 16 bits.
    for (std::uint64_t i = 0; i < n; ++i) sum += static_cast<std::uint64_t>(std::abs(std::int32_t{parts[i]}));
    return sum;
}

const numeric::KernelRegistry<AbsoluteLevelKernel, 2>& absoluteLevelKernels()
{
    static const auto registry = numeric::makeKernelRegistry<AbsoluteLevelKernel>({
        {"generic", numeric::InstructionSet::generic, &absoluteLevelGeneric},
        {"avx2", numeric::InstructionSet::avx2, &absoluteLevelAvx2},
    });
    return registry;
}

const numeric::KernelRegistry<AbsoluteLevelInt16Kernel, 2>& absoluteLevelInt16Kernels()
{
    static const auto registry = numeric::makeKernelRegistry<AbsoluteLevelInt16Kernel>({
        {"generic", numeric::InstructionSet::generic, &absoluteLevelInt16Generic},
        {"avx2", numeric::InstructionSet::avx2, &absoluteLevelInt16Avx2},
    });
    return registry;
}

const numeric::KernelRegistry<AbsoluteSumInt16Kernel, 3>& absoluteSumInt16Kernels()
{
    // Built once, on the first call.
    static const auto registry = numeric::makeKernelRegistry<AbsoluteSumInt16Kernel>({
        {"generic", numeric::InstructionSet::generic, &absoluteSumInt16Generic},
        {"avx2", numeric::InstructionSet::avx2, &absoluteSumInt16Avx2},
        {"avx512", numeric::InstructionSet::avx512, &absoluteSumInt16Avx512},
    });
    return registry;
}

}  // namespace ZD
