/*
 * Holds the portable point-by-point EVM error kernel and the table that offers it beside the AVX2
 * and AVX-512 forms.
 */
#include "baseband/rx/demod/evm_error_kernels.h"

namespace ZD::wlan::internal {

void evmErrorsGeneric(const EvmGrid& g, const creal32_T* points, std::size_t n, float* errors)
{
    for (std::size_t i = 0; i < n; ++i) errors[i] = evmSquaredError(g, points[i]);
}

const numeric::KernelRegistry<EvmErrorKernel, 3>& evmErrorKernels()
{
    // Built once, on the first call; later calls return the same object.
    static const auto registry = numeric::makeKernelRegistry<EvmErrorKernel>({
        {"generic", numeric::InstructionSet::generic, &evmErrorsGeneric},
        {"avx2", numeric::InstructionSet::avx2, &evmErrorsAvx2},
        {"avx512", numeric::InstructionSet::avx512, &evmErrorsAvx512},
    });
    return registry;
}

}  // namespace ZD::wlan::internal
