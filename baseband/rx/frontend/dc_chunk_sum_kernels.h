// The running sums of the DC offset tracker's chunks over whole groups of
// sixteen samples, as interchangeable kernels for the instruction sets the
// processor may offer. Every kernel adds the same values to each sum in the
// same order, so all give the same sums to the bit.
#pragma once

#include "baseband/numeric/complex_types.h"
#include "baseband/numeric/kernel_registry.h"

namespace ZD {

// The sums of a chunk: the 32 parts of a group of sixteen samples (re, im of
// each in turn) each in a lane of its own, and the squares of those parts in
// 32 lanes beside them; so many lanes that no lane's chain of additions holds
// the others up.
constexpr int kDcGroupSamples = 16;
constexpr int kDcChunkLanes = 2 * kDcGroupSamples;
constexpr int kDcChunkSums = 2 * kDcChunkLanes;

// For g = 0 .. groups - 1 in order, with p the parts of x[16 g] .. x[16 g + 15]:
//   sum[k] += p[k] and sum[32 + k] += p[k] p[k] for k < 32;
// with `fresh`, the sums start from 0 whatever sum holds (a new chunk: no
// sums to read back).
using DcChunkSumKernel = void(const creal32_T* x, int groups, bool fresh, float sum[kDcChunkSums]);

void dcChunkSumGeneric(const creal32_T* x, int groups, bool fresh, float sum[kDcChunkSums]);
void dcChunkSumAvx2(const creal32_T* x, int groups, bool fresh, float sum[kDcChunkSums]);

const numeric::KernelRegistry<DcChunkSumKernel, 2>& dcChunkSumKernels();

// A chunk's totals: the lane sums of parts, then of squares, with the lanes
// of places four apart added in float, totals[k] = (L[k] + L[k + 8]) +
// (L[k + 16] + L[k + 24]) for k < 8 from the parts' lanes L, and totals[8 + k]
// likewise from the squares' lanes.
constexpr int kDcChunkSamples = 4 * kDcGroupSamples;
constexpr int kDcChunkTotals = 16;
void dcChunkReduce(const float sum[kDcChunkSums], float totals[kDcChunkTotals]);

// For n = 0 .. chunks - 1: the totals of the chunk x[64 n] .. x[64 n + 63]
// (its sums from 0 over its four groups, reduced) at totals[16 n].
using DcChunkTotalsKernel = void(const creal32_T* x, int chunks, float* totals);

void dcChunkTotalsGeneric(const creal32_T* x, int chunks, float* totals);
void dcChunkTotalsAvx2(const creal32_T* x, int chunks, float* totals);

const numeric::KernelRegistry<DcChunkTotalsKernel, 2>& dcChunkTotalsKernels();

}  // namespace ZD
