// Division of double-precision inverse-transform output by the transform
// length, in place, by the zero rules of fft_scaling.h, as interchangeable
// kernels for the instruction sets the processor may offer. Every kernel gives
// the generic kernel's bits.
#pragma once

#include "baseband/numeric/complex_types.h"
#include "baseband/numeric/kernel_registry.h"

namespace ZD {

// y[i] = y[i] / n for i < count.
using LengthDivisionKernel = void(creal_T* y, int count, double n);

void divideByLengthGeneric(creal_T* y, int count, double n);
void divideByLengthAvx2(creal_T* y, int count, double n);

const numeric::KernelRegistry<LengthDivisionKernel, 2>& lengthDivisionKernels();

}  // namespace ZD
