// The phases of a run of samples of a frequency shift, as interchangeable
// kernels for the instruction sets the processor may offer. Every kernel takes
// the generic kernel's conversion, quotient, products, sum and difference in
// its order in each lane, so all give the same phases to the bit (but for the
// sign and payload of a not-a-number phase, which follow the compiler's
// operand order).
#pragma once

#include "baseband/numeric/kernel_registry.h"

namespace ZD {

// For i < n, with t = (first + i) / rate (the sample's time, the index
// converted to single precision):
//   re[i] = t zeroRate - zeroTurn and im[i] = t omega + t 0,
// zeroRate and zeroTurn being the offset and the turn rate times zero (zeros
// unless those are not finite). True when some re[i] is other than zero.
using PhaseRampKernel = bool(int first, int n, float rate, float omega, float zeroRate, float zeroTurn, float* re,
                             float* im);

bool phaseRampGeneric(int first, int n, float rate, float omega, float zeroRate, float zeroTurn, float* re, float* im);
bool phaseRampAvx2(int first, int n, float rate, float omega, float zeroRate, float zeroTurn, float* re, float* im);

const numeric::KernelRegistry<PhaseRampKernel, 2>& phaseRampKernels();

}  // namespace ZD
