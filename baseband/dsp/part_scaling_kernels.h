// Single-precision values times one factor, as interchangeable kernels for the
// instruction sets the processor may offer. Every kernel takes the same one
// product per value, so all give the same values to the bit (but for the sign
// and payload of a not-a-number product, which follow the compiler's operand
// order).
#pragma once

#include "baseband/numeric/kernel_registry.h"

namespace ZD {

// y[i] = x[i] factor for i < n; y and x do not overlap.
using PartScalingKernel = void(const float* x, int n, float factor, float* y);

void scalePartsGeneric(const float* x, int n, float factor, float* y);
void scalePartsAvx2(const float* x, int n, float factor, float* y);

const numeric::KernelRegistry<PartScalingKernel, 2>& partScalingKernels();

}  // namespace ZD
