#include "baseband/rx/frontend/int16_conversion_kernels.h"

namespace ZD {

void int16ToFloatGeneric(const std::int16_t* in, float* out, std::uint64_t count)
{
    for (std::uint64_t i = 0; i < count; ++i) {
        out[i] = static_cast<float>(in[i]);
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

const numeric::KernelRegistry<Int16ToFloatKernel, 2>& int16ToFloatAroundCachesKernels()
{
    static const auto registry = numeric::makeKernelRegistry<Int16ToFloatKernel>({
        {"generic", numeric::InstructionSet::generic, &int16ToFloatGeneric},
        {"avx2", numeric::InstructionSet::avx2, &int16ToFloatAroundCachesAvx2},
    });
    return registry;
}

}  // namespace ZD
