// The cosine and sine of single-precision phases, as interchangeable kernels
// for the instruction sets the processor may offer. The vector forms give the
// values of the C library's single-precision sine and cosine on processors
// where that library takes its fused multiply-add form: the same reduction by
// quarter turns and the same polynomials in double precision, step for step,
// checked against the library over every phase of magnitude below 128.
// Phases of magnitude 120 or more and phases that are not finite take the
// library's routines.
#pragma once

#include "baseband/numeric/complex_types.h"
#include "baseband/numeric/kernel_registry.h"

namespace ZD {

// out[i] = {cos(phase[i]), sin(phase[i])} for i < n.
using SineCosineKernel = void(const float* phase, int n, creal32_T* out);

void sineCosineGeneric(const float* phase, int n, creal32_T* out);
void sineCosineAvx2(const float* phase, int n, creal32_T* out);

const numeric::KernelRegistry<SineCosineKernel, 2>& sineCosineKernels();

}  // namespace ZD
