// The Viterbi decoder as a family of span kernels, one per instruction set, all
// deciding every bit alike. The dispatcher uses the best kernel the processor
// runs; tests run every available one.
#pragma once

#include "baseband/fec/bcc/viterbi_workspace.h"
#include "baseband/numeric/kernel_registry.h"

#include <span>
#include <variant>

namespace ZD::wlan::internal {

enum class ViterbiMetric { hard, soft };

// Coded values A1 B1 A2 B2 ... with the punctured positions absent, the
// puncturing pattern (non-zero = transmitted) and the traceback depth.
struct ViterbiStream {
    std::span<const float> coded;
    std::span<const double> pattern;
    double tracebackDepth = 0.0;
};

// One decision 0/1 per trellis step (viterbiStepCount values), as float or int8.
// A shorter span keeps the first decisions only.
using ViterbiDecisions = std::variant<std::span<float>, std::span<signed char>>;

using ViterbiKernel = void(ViterbiMetric metric, const ViterbiStream& stream, ViterbiWorkspace& workspace,
                           ViterbiDecisions decisions);

using ViterbiKernelRegistry = numeric::KernelRegistry<ViterbiKernel, 3>;

// generic, avx2, avx512.
const ViterbiKernelRegistry& viterbiKernels();

// Decodes with the best kernel of this processor (chosen once).
void viterbiDecode(ViterbiMetric metric, const ViterbiStream& stream, ViterbiWorkspace& workspace,
                   ViterbiDecisions decisions);

}  // namespace ZD::wlan::internal
