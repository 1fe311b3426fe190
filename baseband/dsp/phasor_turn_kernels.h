// Samples turned by their phasors (one column of a frequency shift), as
// interchangeable kernels for the instruction sets the processor may offer;
// every kernel takes the generic kernel's products, sum and difference, with
// the same operands in the same order, so all give the same samples to the bit
// (but for the sign and payload of a not-a-number part where two not-a-number
// values meet, which follow the compiler's operand order even between builds
// of the generic kernel).
#pragma once

#include "baseband/numeric/complex_types.h"
#include "baseband/numeric/kernel_registry.h"

namespace ZD {

// For i < n: y[i] = {p.re x.re - x.im p.im, p.re x.im + p.im x.re} of
// p = p[i], x = x[i]. y may be x.
using PhasorTurnKernel = void(const creal32_T* p, const creal32_T* x, int n, creal32_T* y);

void phasorTurnGeneric(const creal32_T* p, const creal32_T* x, int n, creal32_T* y);
void phasorTurnAvx2(const creal32_T* p, const creal32_T* x, int n, creal32_T* y);
void phasorTurnAvx512(const creal32_T* p, const creal32_T* x, int n, creal32_T* y);

const numeric::KernelRegistry<PhasorTurnKernel, 3>& phasorTurnKernels();

}  // namespace ZD
