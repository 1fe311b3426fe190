#include "baseband/dsp/phase_ramp_kernels.h"

namespace ZD {

bool phaseRampGeneric(int first, int n, float rate, float omega, float zeroRate, float zeroTurn, float* re, float* im)
{
    // Whether a real part is other than zero, gathered on the vectors that
    // form the parts.
    int realParts = 0;
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(first + i) / rate;
        re[i] = t * zeroRate - zeroTurn;
        im[i] = t * omega + t * 0.0F;
        realParts |= re[i] != 0.0F ? 1 : 0;
    }
    return realParts != 0;
}

const numeric::KernelRegistry<PhaseRampKernel, 2>& phaseRampKernels()
{
    static const auto registry = numeric::makeKernelRegistry<PhaseRampKernel>({
        {"generic", numeric::InstructionSet::generic, &phaseRampGeneric},
        {"avx2", numeric::InstructionSet::avx2, &phaseRampAvx2},
    });
    return registry;
}

}  // namespace ZD
