// Hard decisions on decoded LLRs: bit r is 1 where llr[r] <= 0 (an ordered
// comparison: -0 and +0 decide 1, NaN decides 0), else 0. One generic form and
// vector forms giving the same bits, behind one registry.
#pragma once

#include "baseband/numeric/kernel_registry.h"

namespace ZD::comm::internal::ldpc {

using HardDecisionKernel = void(const float* llr, int n, signed char* bits);
void hardDecisionsGeneric(const float* llr, int n, signed char* bits);
void hardDecisionsAvx2(const float* llr, int n, signed char* bits);
void hardDecisionsAvx512(const float* llr, int n, signed char* bits);

const numeric::KernelRegistry<HardDecisionKernel, 3>& hardDecisionKernels();

// The best form the processor runs.
void hardDecisions(const float* llr, int n, signed char* bits);

}  // namespace ZD::comm::internal::ldpc
