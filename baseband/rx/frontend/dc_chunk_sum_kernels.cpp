/*
 * Gathers the sums of sample parts and of their squares in separate lanes, then folds the lanes
 * into sixteen totals per chunk. A caller with whole chunks uses the totals kernel, which does
 * both steps. One whose chunk comes in pieces calls the sum kernel for each, fresh only for the
 * first, and reduces at the end.
 */
#include "baseband/rx/frontend/dc_chunk_sum_kernels.h"

namespace ZD {

void dcChunkSumGeneric(const creal32_T* x, int groups, bool fresh, float sum[kDcChunkSums])
{
    // Local sums the compiler keeps in registers.
    float parts[kDcChunkLanes], squares[kDcChunkLanes];
    for (int k = 0; k < kDcChunkLanes; ++k) {
        parts[k] = fresh ? 0.0F : sum[k];
        squares[k] = fresh ? 0.0F : sum[kDcChunkLanes + k];
    }
    for (int g = 0; g < groups; ++g) {
        const float* v = &x[kDcGroupSamples * g].re;
        for (int k = 0; k < kDcChunkLanes; ++k) {
            parts[k] += v[k];
            // Product and sum are rounded separately, as in the AVX2 form; fusing them could
            // change the last bits.
            squares[k] += v[k] * v[k];
        }
    }
    for (int k = 0; k < kDcChunkLanes; ++k) {
        sum[k] = parts[k];
        sum[kDcChunkLanes + k] = squares[k];
    }
}

void dcChunkReduce(const float sum[kDcChunkSums], float totals[kDcChunkTotals])
{
    for (int half = 0; half < 2; ++half) {
        const float* lane = sum + half * kDcChunkLanes;
        // Lanes eight apart hold the same kind of part: totals[0] adds the real parts of samples
        // 0, 4, 8 and 12 of the groups. The bracketing must match the AVX2 form's.
        for (int k = 0; k < 8; ++k) totals[half * 8 + k] = (lane[k] + lane[k + 8]) + (lane[k + 16] + lane[k + 24]);
    }
}

void dcChunkTotalsGeneric(const creal32_T* x, int chunks, float* totals)
{
    for (int n = 0; n < chunks; ++n) {
        float sum[kDcChunkSums];
        // Fresh, so the uninitialised sums are not read.
        dcChunkSumGeneric(x + kDcChunkSamples * n, kDcChunkSamples / kDcGroupSamples, true, sum);
        dcChunkReduce(sum, totals + kDcChunkTotals * n);
    }
}

const numeric::KernelRegistry<DcChunkTotalsKernel, 2>& dcChunkTotalsKernels()
{
    static const auto registry = numeric::makeKernelRegistry<DcChunkTotalsKernel>({
        {"generic", numeric::InstructionSet::generic, &dcChunkTotalsGeneric},
        {"avx2", numeric::InstructionSet::avx2, &dcChunkTotalsAvx2},
    });
    return registry;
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
