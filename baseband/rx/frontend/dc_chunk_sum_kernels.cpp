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
            squares[k] += v[k] * v[k];
        }
    }
    for (int k = 0; k < kDcChunkLanes; ++k) {
        sum[k] = parts[k];
        sum[kDcChunkLanes + k] = squares[k];
    }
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
