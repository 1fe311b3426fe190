#include "baseband/rx/frontend/dc_chunk_sum_kernels.h"

namespace ZD {

void dcChunkSumGeneric(const creal32_T* x, int groups, float sum[9])
{
    // Local sums the compiler keeps in registers.
    float r0 = sum[0], i0 = sum[1], r1 = sum[2], i1 = sum[3];
    float r2 = sum[4], i2 = sum[5], r3 = sum[6], i3 = sum[7], p = sum[8];
    for (int g = 0; g < groups; ++g) {
        const creal32_T* v = x + 4 * g;
        r0 += v[0].re;
        i0 += v[0].im;
        r1 += v[1].re;
        i1 += v[1].im;
        r2 += v[2].re;
        i2 += v[2].im;
        r3 += v[3].re;
        i3 += v[3].im;
        p += v[0].re * v[0].re + v[0].im * v[0].im;
    }
    const float lanes[9] = {r0, i0, r1, i1, r2, i2, r3, i3, p};
    for (int k = 0; k < 9; ++k) sum[k] = lanes[k];
}

const numeric::KernelRegistry<DcChunkSumKernel, 2>& dcChunkSumKernels()
{
    static const auto registry = numeric::makeKernelRegistry<DcChunkSumKernel>({
        {"generic", numeric::InstructionSet::generic, &dcChunkSumGeneric},
        {"avx2", numeric::InstructionSet::avx2, &dcChunkSumAvx2},
    });
    return registry;
}

}  // namespace ZD
