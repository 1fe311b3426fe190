/*
 * Turns LLRs into bits through the registry's best kernel for the running processor, with the
 * scalar loop also finishing the last n mod 32 values of the AVX2 form.
 */
#include "baseband/fec/ldpc/ldpc_hard_decisions.h"

namespace ZD::comm::internal::ldpc {

void hardDecisionsGeneric(const float* llr, int n, signed char* bits)
{
    for (int r = 0; r < n; ++r) bits[r] = llr[r] <= 0.0f ? 1 : 0;
}

const numeric::KernelRegistry<HardDecisionKernel, 3>& hardDecisionKernels()
{
    static constexpr numeric::KernelRegistry<HardDecisionKernel, 3> registry({{
        {"generic", numeric::InstructionSet::generic, &hardDecisionsGeneric},
        {"avx2", numeric::InstructionSet::avx2, &hardDecisionsAvx2},
        {"avx512", numeric::InstructionSet::avx512, &hardDecisionsAvx512},
    }});
    return registry;
}

void hardDecisions(const float* llr, int n, signed char* bits)
{
    // Chosen on the first call and kept, so later calls skip the lookup.
    static HardDecisionKernel* const kernel = hardDecisionKernels().best().function;
    kernel(llr, n, bits);
}

}  // namespace ZD::comm::internal::ldpc
