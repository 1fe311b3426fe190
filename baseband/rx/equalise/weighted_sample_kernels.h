// One antenna's samples of one symbol multiplied by their subcarriers'
// equaliser weights, as interchangeable kernels for the instruction sets the
// processor may offer. Every kernel takes the generic kernel's products, sums
// and differences with the same operands, so all give the same values to the
// bit: a result with a not-a-number part is zero in both parts, and no part
// is -0.
#pragma once

#include "baseband/numeric/complex_types.h"
#include "baseband/numeric/kernel_registry.h"

namespace ZD {

// For i < n: p = {w.re x.re - w.im x.im, w.re x.im + w.im x.re} of w = w[i],
// x = x[i]; y[i] = {0 + p.re, 0 + p.im}, or {0, 0} when either is not a
// number. y may be x.
using WeightedSampleKernel = void(const creal32_T* w, const creal32_T* x, int n, creal32_T* y);

void weightedSamplesGeneric(const creal32_T* w, const creal32_T* x, int n, creal32_T* y);
void weightedSamplesAvx2(const creal32_T* w, const creal32_T* x, int n, creal32_T* y);
void weightedSamplesAvx512(const creal32_T* w, const creal32_T* x, int n, creal32_T* y);

const numeric::KernelRegistry<WeightedSampleKernel, 3>& weightedSampleKernels();

}  // namespace ZD
