// The four LDPC decoders: flooding belief propagation and the layered schedule
// with the belief-propagation, normalised min-sum and offset min-sum check rules.
// LLRs are single precision, positive favouring bit 0; a hard decision is 1
// exactly when the value is <= 0.
//
// The kernels work on views of the caller's buffers and keep their message
// memory in a workspace that grows to the largest code once and is then reused.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "baseband/fec/ldpc/ldpc_decoder_config.h"
#include "baseband/fec/ldpc/ldpc_quasi_cyclic_layout.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/float_tanh_limit.h"

namespace ZD::comm::internal::ldpc {

// Zero-based views of a configuration's index tables.
struct DecoderTables {
    int n = 0;
    int m = 0;
    int e = 0;
    int maxCheckDegree = 0;
    const int* checkStart = nullptr;
    const int* checkDegree = nullptr;
    const int* varStart = nullptr;
    const int* varDegree = nullptr;
    const int* edgeColumn = nullptr;    // by check-order number
    const int* edgeVarOrder = nullptr;  // by check-order number
    // The block structure of a configuration's H, or null (tables given as arrays).
    const QuasiCyclicLayout* layout = nullptr;

    static DecoderTables of(const ldpcDecoderConfig& config);
    static DecoderTables of(int n, int m, int e, const coder::array<int, 1>& nodeTable,
                            const coder::array<int, 1>& edgeTable);
};

struct DecoderWorkspace {
    std::vector<float> messages;      // check-to-variable, one per edge
    std::vector<float> edgeValues;    // flooding: variable-to-check per edge
    std::vector<float> layerIn;       // layered: v(k) of one check
    std::vector<float> layerOut;      // layered: m(k) of one check
    std::vector<float> layerScratch;  // layered: tanh values of one check
    std::vector<float> codeword;      // one codeword being decoded
    std::vector<double> parity;       // parity-check results
    // Vector kernels within one codeword: per block column the Z LLRs twice over
    // and up to the lane multiple beyond (2 x lanes), the messages per circulant
    // (lanes each), and one vector's values and messages for each edge of a layer.
    std::vector<float> extended;
    std::vector<float> layerMessages;
    std::vector<float> laneValues;
    std::vector<float> laneMessages;
    // Vector kernels across codewords: LLRs and messages with the codewords'
    // values of one variable or edge side by side (kMaxLanes each). Messages
    // are kept compressed: per check two magnitudes (2 x kMaxLanes) and per
    // edge its sign bits and the lanes where it is at the smallest magnitude; a check
    // flagged exact keeps its edges' messages whole.
    std::vector<float> interleaved;
    std::vector<float> interleavedMessages;
    std::vector<float> checkMagnitudes;
    std::vector<std::uint16_t> edgeMessageBits;  // 2 per edge
    std::vector<unsigned char> checkExact;
    std::vector<unsigned> edgeOffsets;    // per edge (or circulant): where its values begin
    std::vector<float> posteriors;        // N x a run of codewords decoded across the lanes (at least kMaxLanes)
    std::vector<double> laneIterations;   // per codeword of that run

    void reserve(const DecoderTables& t);
    // Also the storage of the layered belief-propagation kernels that take a
    // block row at a time: the blocks twice over (`extended`, as the vector
    // min-sum kernels keep them) with each circulant's run offset, the
    // messages per circulant (lanes each), and one vector's values and
    // messages for each edge of a layer.
    void reserveBlockRows(const DecoderTables& t);
    // Also the storage of the vector kernels.
    void reserveVector(const DecoderTables& t);
};

// The widest vector of the vector kernels, in floats.
constexpr int kMaxLanes = 16;

// The decoders return the number of iterations run; with early termination it
// includes the iteration after which every check held. parity receives M
// results (1 at the first failing check of the last test, 0 elsewhere).
// Flooding: posterior gets N values; with no iteration run it is the channel.
double floodingBP(const float* channel, float* posterior, int maxIterations, const DecoderTables& t, bool early,
                  double* parity, DecoderWorkspace& ws);
// Layered: llr (N values) is decoded in place.
double layeredBP(float* llr, int maxIterations, const DecoderTables& t, bool early, double* parity,
                 DecoderWorkspace& ws);
double layeredNormMinSum(float* llr, int maxIterations, const DecoderTables& t, bool early, float scale,
                         double* parity, DecoderWorkspace& ws);
double layeredOffsetMinSum(float* llr, int maxIterations, const DecoderTables& t, bool early, float offset,
                           double* parity, DecoderWorkspace& ws);

// The two min-sum decoders as one: magnitudes reduced by `offset`, messages
// multiplied by `scale` (1 for the offset decoder, exact). The generic kernel
// walks one check at a time; the vector kernels (ldpc_kernel_registry.h) give
// bit-identical results. The two decoders above take the best vector kernel
// the processor runs.
double layeredMinSumGeneric(float* llr, int maxIterations, const DecoderTables& t, bool early, float scale,
                            float offset, double* parity, DecoderWorkspace& ws);
// The best vector kernel within one codeword (the generic one where none runs).
double layeredMinSumVector(float* llr, int maxIterations, const DecoderTables& t, bool early, float scale,
                           float offset, double* parity, DecoderWorkspace& ws);
bool layeredVectorKernelAvailable();
// The min-sum decoders first clamp the channel LLRs to -1e10 .. 1e10.
void clampMinSumLlrs(float* llr, int n);

// True when at least one check fails on the hard decisions of llr; results
// are written up to the first failing check, the later ones stay 0.
bool parityFails(const float* llr, const DecoderTables& t, double* parity);
// The first check (in check order) that fails on the hard decisions of llr, or -1.
int firstFailingCheck(const float* llr, const DecoderTables& t);

// The iterations of a layered decoder: iteration() runs one over every
// layer; with early termination they stop after the first one whose hard
// decisions satisfy every check (firstFailing() gives the first failing check,
// as firstFailingCheck does, or -1). Returns their number and leaves parity
// (M results) as the decoders describe it.
template <class Iteration, class FirstFailing>
double iterateLayers(int maxIterations, int m, bool early, double* parity, Iteration iteration,
                     FirstFailing firstFailing)
{
    std::fill(parity, parity + m, 0.0);
    double iterations = 0.0;
    int marked = -1;  // the one failing check parity holds
    for (int it = 0; it < maxIterations; ++it) {
        iteration();
        iterations += 1.0;
        if (!early) continue;
        if (marked >= 0) parity[marked] = 0.0;
        marked = firstFailing();
        if (marked < 0) break;
        parity[marked] = 1.0;
    }
    return iterations;
}

// The check-node rules on one layer of degree d (exposed for their tests).
// The tanh rule evaluates tanh and atanh with the project's own functions
// (baseband/numeric/float_hyperbolic.h), the same bits on every processor and
// in every vector kernel. It takes tanh(v/2) as +-1 from this magnitude of v/2
// on, where that tanh itself is exactly +-1, and evaluates it only below.
constexpr float kTanhIsOne = numeric::hyperbolic::kTanhIsOne;
// The message 2 atanh(+-1) = +-infinity is replaced by.
constexpr float kSaturatedTanhMessage = 38.14f;
void tanhCheckRule(const float* v, float* m, float* scratch, int d);
// The rule's message from a product x of tanh values: 2 atanh(x), with
// kSaturatedTanhMessage for +-infinity.
float tanhRuleMessage(float x);
void minSumCheckRule(const float* v, float* m, int d, float offset);
// minSumCheckRule, then every message multiplied by scale (none when it is 1).
void scaledMinSumCheckRule(const float* v, float* m, int d, float scale, float offset);

// Iteration limit from its double form: truncated, none below 1.
int iterationLimit(double maxIterations);

// Named forms over coder arrays. E must be half the length of edgeTable.
double BPDecode(const coder::array<float, 1>& llr, double maxIterations, double n, double m, double e,
                const coder::array<int, 1>& nodeTable, const coder::array<int, 1>& edgeTable, signed char early,
                coder::array<float, 1>& posterior, coder::array<double, 1>& parity);
double LayeredBPDecode(coder::array<float, 1>& llr, double maxIterations, double m, double e,
                       const coder::array<int, 1>& nodeTable, const coder::array<int, 1>& edgeTable,
                       signed char early, coder::array<double, 1>& parity);
double LayeredBPNormMSDecode(coder::array<float, 1>& llr, double maxIterations, double m, double e,
                             const coder::array<int, 1>& nodeTable, const coder::array<int, 1>& edgeTable,
                             signed char early, double scale, coder::array<double, 1>& parity);
double LayeredBPOffsetMSDecode(coder::array<float, 1>& llr, double maxIterations, double m, double e,
                               const coder::array<int, 1>& nodeTable, const coder::array<int, 1>& edgeTable,
                               signed char early, double offset, coder::array<double, 1>& parity);
// Edge columns here are one-based, in check order.
bool computeParityChecks(const coder::array<float, 1>& llr, double m, const coder::array<int, 1>& checkDegree,
                         const coder::array<int, 1>& checkStart, const coder::array<int, 1>& edgeColumns,
                         coder::array<double, 1>& parity);

}  // namespace ZD::comm::internal::ldpc
