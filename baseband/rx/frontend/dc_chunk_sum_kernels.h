// The running sums of the DC offset tracker's chunks over whole groups of four
// samples, as interchangeable kernels for the instruction sets the processor
// may offer. Every kernel adds the same values to each sum in the same order,
// so all give the same sums to the bit.
#pragma once

#include "baseband/numeric/complex_types.h"
#include "baseband/numeric/kernel_registry.h"

namespace ZD {

// For g = 0 .. groups - 1 in order, the group x[4 g] .. x[4 g + 3]:
//   sum[2 q] += x[4 g + q].re and sum[2 q + 1] += x[4 g + q].im for q < 4,
//   sum[8] += x[4 g].re x[4 g].re + x[4 g].im x[4 g].im.
using DcChunkSumKernel = void(const creal32_T* x, int groups, float sum[9]);

void dcChunkSumGeneric(const creal32_T* x, int groups, float sum[9]);
void dcChunkSumAvx2(const creal32_T* x, int groups, float sum[9]);

const numeric::KernelRegistry<DcChunkSumKernel, 2>& dcChunkSumKernels();

}  // namespace ZD
