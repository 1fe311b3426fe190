// The inner sums of fine symbol timing, sixteen window positions side by
// side, as interchangeable kernels for the instruction sets the processor may
// offer. Every kernel takes the steps of the direct sum in the same order in
// each lane, so all give the same sums to the bit.
#pragma once

#include "baseband/numeric/complex_types.h"
#include "baseband/numeric/kernel_registry.h"

namespace ZD::wlan::internal {

constexpr int kTimingLanes = 16;

// For g = 0 .. n - 1 in order and every lane l < 16:
//   re[l] += ref[g].re xr[g + l] + ref[g].im xi[g + l]
//   im[l] += ref[g].re xi[g + l] - ref[g].im xr[g + l]
// xr and xi hold the real and imaginary parts of n + 15 window samples.
using TimingLanesKernel = void(const creal32_T* ref, const float* xr, const float* xi, int n, float* re, float* im);

void timingLanesGeneric(const creal32_T* ref, const float* xr, const float* xi, int n, float* re, float* im);
void timingLanesAvx2(const creal32_T* ref, const float* xr, const float* xi, int n, float* re, float* im);
void timingLanesAvx512(const creal32_T* ref, const float* xr, const float* xi, int n, float* re, float* im);

const numeric::KernelRegistry<TimingLanesKernel, 3>& timingLanesKernels();

}  // namespace ZD::wlan::internal
