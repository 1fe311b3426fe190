#include "baseband/rx/frontend/int16_conversion_kernels.h"

#include "baseband/rx/frontend/absolute_level_kernels.h"

namespace ZD {

void int16ToFloatGeneric(const std::int16_t* in, float* out, std::uint64_t count)
{
    for (std::uint64_t i = 0; i < count; ++i) {
        out[i] = static_cast<float>(in[i]);
    }
}

void int16ToFloatMeasuredGeneric(const std::int16_t* in, float* out, std::uint64_t count, std::uint32_t* runSums)
{
    int16ToFloatGeneric(in, out, count);
    for (std::uint64_t r = 0; r < count / kMeasuredRunParts; ++r) {
        runSums[r] = static_cast<std::uint32_t>(absoluteSumInt16Generic(in + kMeasuredRunParts * r, kMeasuredRunParts));
    }
}

const numeric::KernelRegistry<Int16ToFloatKernel, 2>& int16ToFloatKernels()
{
    static const auto registry = numeric::makeKernelRegistry<Int16ToFloatKernel>({
        {"generic", numeric::InstructionSet::generic, &int16ToFloatGeneric},
        {"avx2", numeric::InstructionSet::avx2, &int16ToFloatAvx2},
    });
    return registry;
}

const numeric::KernelRegistry<Int16ToFloatMeasuredKernel, 2>& int16ToFloatMeasuredKernels()
{
    static const auto registry = numeric::makeKernelRegistry<Int16ToFloatMeasuredKernel>({
        {"generic", numeric::InstructionSet::generic, &int16ToFloatMeasuredGeneric},
        {"avx2", numeric::InstructionSet::avx2, &int16ToFloatMeasuredAvx2},
    });
    return registry;
}

const numeric::KernelRegistry<Int16ToFloatMeasuredKernel, 2>& int16ToFloatMeasuredAroundCachesKernels()
{
    static const auto registry = numeric::makeKernelRegistry<Int16ToFloatMeasuredKernel>({
        {"generic", numeric::InstructionSet::generic, &int16ToFloatMeasuredGeneric},
        {"avx2", numeric::InstructionSet::avx2, &int16ToFloatMeasuredAroundCachesAvx2},
    });
    return registry;
}

}  // namespace ZD
