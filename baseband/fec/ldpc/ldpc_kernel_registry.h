// The kernels of the layered min-sum decoders, one set per instruction set,
// in one registry: the decoders take the best set the processor runs (chosen
// once), the tests run every available set against the generic one.
#pragma once

#include "baseband/fec/ldpc/ldpc_decoders.h"
#include "baseband/numeric/kernel_registry.h"

namespace ZD::comm::internal::ldpc {

struct LdpcMinSumKernels {
    // One codeword, llr decoded in place, as layeredMinSumGeneric.
    double (*withinCodeword)(float* llr, int maxIterations, const DecoderTables& t, bool early, float scale,
                             float offset, double* parity, DecoderWorkspace& ws);
    // Any number of codewords (llr and posterior: N x codewords, column-major),
    // up to `lanes` of them at once, a lane taking the next codeword when its
    // own ends; each codeword's posterior and iteration count are those the
    // within-codeword kernel gives it.
    void (*acrossCodewords)(const float* llr, int codewords, int maxIterations, const DecoderTables& t, bool early,
                            float scale, float offset, float* posterior, double* iterations, DecoderWorkspace& ws);
    int lanes;
};

using LdpcMinSumKernelSet = const LdpcMinSumKernels&();
using LdpcMinSumRegistry = numeric::KernelRegistry<LdpcMinSumKernelSet, 3>;

const LdpcMinSumRegistry& ldpcMinSumRegistry();

// The best set this processor runs, chosen on first use.
const LdpcMinSumKernels& ldpcMinSumKernels();

// A layer of layered belief propagation whose edges may all be certain (their
// tanh(v/2) +-1 without the library call, see kTanhIsOne): the check's values v
// (its LLRs less its stored messages) are always written; when every edge is
// certain, its saturated messages (the sign of the other edges' product) are
// stored and added back to the LLRs and the result is true; otherwise nothing
// else is written.
using CertainLayerKernel = bool(float* llr, const int* columns, float* stored, float* v, int d);
using CertainLayerRegistry = numeric::KernelRegistry<CertainLayerKernel, 2>;

const CertainLayerRegistry& certainLayerRegistry();
bool certainLayerGeneric(float* llr, const int* columns, float* stored, float* v, int d);
bool certainLayerAvx512(float* llr, const int* columns, float* stored, float* v, int d);

// Layered belief propagation on one codeword, as layeredBP (which takes the
// best kernel the processor runs). The generic kernel walks one check at a
// time; the vector kernels take the Z checks of a block row of the
// quasi-cyclic layout together, as they share no variable, and give the same
// bits (each check's values, rule and messages as the generic kernel's).
using LayeredBPKernel = double(float* llr, int maxIterations, const DecoderTables& t, bool early, double* parity,
                               DecoderWorkspace& ws);
using LayeredBPRegistry = numeric::KernelRegistry<LayeredBPKernel, 3>;

const LayeredBPRegistry& layeredBPRegistry();
double layeredBPGeneric(float* llr, int maxIterations, const DecoderTables& t, bool early, double* parity,
                        DecoderWorkspace& ws);
double layeredBPAvx2(float* llr, int maxIterations, const DecoderTables& t, bool early, double* parity,
                     DecoderWorkspace& ws);
double layeredBPAvx512(float* llr, int maxIterations, const DecoderTables& t, bool early, double* parity,
                       DecoderWorkspace& ws);
// One check at a time, the all-certain layers taken by `certainLayer`.
double layeredBPByChecks(float* llr, int maxIterations, const DecoderTables& t, bool early, double* parity,
                         DecoderWorkspace& ws, CertainLayerKernel* certainLayer);

// The first check (in check order) that fails on the hard decisions of llr,
// or -1, as firstFailingCheck (which takes the best kernel the processor runs).
using FirstFailingCheckKernel = int(const float* llr, const DecoderTables& t);
using FirstFailingCheckRegistry = numeric::KernelRegistry<FirstFailingCheckKernel, 2>;

const FirstFailingCheckRegistry& firstFailingCheckRegistry();
int firstFailingCheckGeneric(const float* llr, const DecoderTables& t);
int firstFailingCheckAvx512(const float* llr, const DecoderTables& t);

// The sets of each instruction set (ldpc_kernels_*.cpp).
const LdpcMinSumKernels& genericMinSumKernels();
const LdpcMinSumKernels& avx2MinSumKernels();
const LdpcMinSumKernels& avx512MinSumKernels();

}  // namespace ZD::comm::internal::ldpc
