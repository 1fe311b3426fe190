/*
 * Gives each LDPC decoding routine a table of implementations by instruction set and picks among
 * them at run time. Each table is a function-local static, built on the first call, with the
 * generic kernel as its first entry. firstFailingCheck and ldpcMinSumKernels ask their table for
 * best() once and keep the answer in a static, so later calls cost only an indirect call. The
 * min-sum entries hold functions that return a whole kernel set, while the other tables hold the
 * kernels themselves.
 */
#include "baseband/fec/ldpc/ldpc_kernel_registry.h"

#include <algorithm>

namespace ZD::comm::internal::ldpc {
namespace {

void genericAcross(const float* llr, int codewords, int maxIterations, const DecoderTables& t, bool early, float scale,
                   float offset, float* posterior, double* iterations, DecoderWorkspace& ws)
{
    // Done once, ahead of the loop that passes ws.parity.data() on, since all codewords share the
    // same tables.
    ws.reserve(t);
    for (int c = 0; c < codewords; ++c) {
        // Codeword c starts at c * t.n, so with n = 648 codeword 2 starts at 1296. The cast comes
        // before the product to keep a large batch from overflowing int. The copy is needed
        // because the decoder works in place and llr is const.
        float* out = posterior + static_cast<std::size_t>(c) * t.n;
        std::copy(llr + static_cast<std::size_t>(c) * t.n, llr + static_cast<std::size_t>(c + 1) * t.n, out);
        iterations[c] = layeredMinSumGeneric(out, maxIterations, t, early, scale, offset, ws.parity.data(), ws);
    }
}

}  // namespace

const LdpcMinSumKernels& genericMinSumKernels()
{
    static const LdpcMinSumKernels kernels{layeredMinSumGeneric, genericAcross, 1};
    return kernels;
}

const LdpcMinSumRegistry& ldpcMinSumRegistry()
{
    static const LdpcMinSumRegistry registry = numeric::makeKernelRegistry<LdpcMinSumKernelSet>({
        {"generic", numeric::InstructionSet::generic, genericMinSumKernels},
        {"avx2", numeric::InstructionSet::avx2, avx2MinSumKernels},
        {"avx512", numeric::InstructionSet::avx512, avx512MinSumKernels},
    });
    return registry;
}

const CertainLayerRegistry& certainLayerRegistry()
{
    static const CertainLayerRegistry registry = numeric::makeKernelRegistry<CertainLayerKernel>({
        {"generic", numeric::InstructionSet::generic, certainLayerGeneric},
        {"avx512", numeric::InstructionSet::avx512, certainLayerAvx512},
    });
    return registry;
}

const LayeredBPRegistry& layeredBPRegistry()
{
    static const LayeredBPRegistry registry = numeric::makeKernelRegistry<LayeredBPKernel>({
        {"generic", numeric::InstructionSet::generic, layeredBPGeneric},
        {"avx2", numeric::InstructionSet::avx2, layeredBPAvx2},
        {"avx512", numeric::InstructionSet::avx512, layeredBPAvx512},
    });
    return registry;
}

const FirstFailingCheckRegistry& firstFailingCheckRegistry()
{
    static const FirstFailingCheckRegistry registry = numeric::makeKernelRegistry<FirstFailingCheckKernel>({
        {"generic", numeric::InstructionSet::generic, firstFailingCheckGeneric},
        {"avx512", numeric::InstructionSet::avx512, firstFailingCheckAvx512},
    });
    return registry;
}

int firstFailingCheck(const float* llr, const DecoderTables& t)
{
    static FirstFailingCheckKernel* const kernel = firstFailingCheckRegistry().best().function;
    return kernel(llr, t);
}

const LdpcMinSumKernels& ldpcMinSumKernels()
{
    // The entry is a function, hence the extra call; it returns a reference to a static set, so
    // keeping the reference is valid.
    static const LdpcMinSumKernels& chosen = ldpcMinSumRegistry().best().function();
    return chosen;
}

double layeredMinSumVector(float* llr, int maxIterations, const DecoderTables& t, bool early, float scale,
                           float offset, double* parity, DecoderWorkspace& ws)
{
    return ldpcMinSumKernels().withinCodeword(llr, maxIterations, t, early, scale, offset, parity, ws);
}

bool layeredVectorKernelAvailable()
{
    return ldpcMinSumRegistry().best().isa != numeric::InstructionSet::generic;
}

}  // namespace ZD::comm::internal::ldpc
