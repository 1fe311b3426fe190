/*
 * Pairs each division kernel with the instruction set it needs in a table built on the first call
 * and shared by reference afterwards; the generic kernel forwards to detail::divideByLength.
 */
#include "baseband/dsp/length_division_kernels.h"

#include "baseband/dsp/fft_scaling.h"

namespace ZD {

void divideByLengthGeneric(creal_T* y, int count, double n) { detail::divideByLength(y, count, n); }

const numeric::KernelRegistry<LengthDivisionKernel, 2>& lengthDivisionKernels()
{
    static const auto registry = numeric::makeKernelRegistry<LengthDivisionKernel>({
        {"generic", numeric::InstructionSet::generic, &divideByLengthGeneric},
        {"avx2", numeric::InstructionSet::avx2, &divideByLengthAvx2},
    });
    return registry;
}

}  // namespace ZD
