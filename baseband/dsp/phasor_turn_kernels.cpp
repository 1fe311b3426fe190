/*
 * Turns samples by phasors one complex product at a time and lists this loop beside the vector
 * forms in a table built on first request.
 */
#include "baseband/dsp/phasor_turn_kernels.h"

namespace ZD {

void phasorTurnGeneric(const creal32_T* p, const creal32_T* x, int n, creal32_T* y)
{
    for (int i = 0; i < n; ++i) {
        const creal32_T a = x[i];
        // With p = 1 + 2i and x = 3 + 4i this gives 3 - 8 = -5 and 4 + 6 = 10.
        y[i] = {p[i].re * a.re - a.im * p[i].im, p[i].re * a.im + p[i].im * a.re};
    }
}

const numeric::KernelRegistry<PhasorTurnKernel, 3>& phasorTurnKernels()
{
    static const auto registry = numeric::makeKernelRegistry<PhasorTurnKernel>({
        {"generic", numeric::InstructionSet::generic, &phasorTurnGeneric},
        {"avx2", numeric::InstructionSet::avx2, &phasorTurnAvx2},
        {"avx512", numeric::InstructionSet::avx512, &phasorTurnAvx512},
    });
    return registry;
}

}  // namespace ZD
