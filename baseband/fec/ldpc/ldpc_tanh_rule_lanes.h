// The vector form of layered belief propagation within one codeword, written
// once over a vector type `O` (ldpc_kernels_avx2.cpp, ldpc_kernels_avx512.cpp
// supply the instructions, with the operations of
// baseband/numeric/float_hyperbolic.h). A layer is one block row of the
// quasi-cyclic layout, O::W of its checks at a time, lane l on its own check
// (they share no variable, so together they give what one after another
// would). Each lane runs the generic rule's operations in its order: tanh of
// v/2 by the same function, the product over the edges from the first, the
// quotient by each edge's tanh, 2 atanh by the same function, +-38.14 for an
// infinite result, a zero edge's tanh taken as 1 and two zero edges silencing
// the check. The generic rule's shortcuts (a tanh of +-1 taken without the
// call, an exact quotient by +-1) give the same values by construction. A
// check that meets a NaN is finished lane by lane with the generic rule. The
// results are therefore the generic kernel's bit for bit.
//
// Include after the instruction set's target options: these templates are
// compiled for it.
#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <type_traits>

#include "baseband/fec/ldpc/ldpc_decoders.h"
#include "baseband/fec/ldpc/ldpc_kernel_registry.h"
#include "baseband/fec/ldpc/ldpc_min_sum_lanes.h"
#include "baseband/numeric/float_hyperbolic.h"

namespace ZD::comm::internal::ldpc::lanes {

// The storage of one iteration over the block rows.
struct TanhRowScratch {
    float* extended;        // per block column its Z LLRs twice over, and up to the lane multiple beyond
    const unsigned* runAt;  // per circulant, where its shifted run begins in `extended`
    float* messages;        // per circulant, check r of its row at r
    float* values;          // per edge of the layer, its W values
    float* tanhs;           // the same for their tanh(v/2)
    float* v;               // one check's values, messages and tanh values for the generic rule
    float* m;
    float* ruleScratch;
};

// The tanh rule on the W checks whose values are vb (W per edge), th
// receiving their tanh(v/2); message(k) gives edge k's W messages. Lanes
// with a NaN (in `valid`) are left to the caller, returned as a bit set.
template <class O, class Message>
[[gnu::always_inline]] inline unsigned tanhRuleVector(const float* vb, float* th, int d, unsigned valid,
                                                      Message message)
{
    using V = typename O::V;
    using M = typename O::M;
    namespace h = numeric::hyperbolic;
    constexpr int W = O::W;
    const V half = O::set1(0.5f);
    const V zero = O::zero();
    const V one = O::set1(1.0f);
    M oneZero = O::none();
    M twoZeros = O::none();
    M nan = O::none();
    V product = one;
    for (int k = 0; k < d; ++k) {
        const V x = O::loadu(vb + k * W);
        const V hx = O::mul(half, x);
        const M isZero = O::eq(hx, zero);
        twoZeros = O::mor(twoZeros, O::mand(oneZero, isZero));
        oneZero = O::mor(oneZero, isZero);
        nan = O::mor(nan, O::mnot(O::eq(x, x)));
        const V t = O::select(isZero, one, h::tanhOf<O>(hx));
        O::storeu(th + k * W, t);
        product = O::mul(product, t);
    }
    const V inf = O::set1(__builtin_inff());
    const V saturated = O::set1(kSaturatedTanhMessage);
    const V saturatedBelow = O::set1(-kSaturatedTanhMessage);
    const M lone = O::mand(oneZero, O::mnot(twoZeros));
    const auto messages = [&](auto zerosMet) {
        for (int k = 0; k < d; ++k) {
            const V t = O::loadu(th + k * W);
            V m = O::mul(O::set1(2.0f), h::atanhOf<O>(O::div(product, t)));
            m = O::select(O::eq(m, inf), saturated, O::select(O::eq(m, O::sub(zero, inf)), saturatedBelow, m));
            if constexpr (zerosMet()) {
                // A lone zero edge hears the others' product (divided by its tanh of 1), the rest nothing.
                const M zeroEdge = O::eq(O::mul(half, O::loadu(vb + k * W)), zero);
                m = O::select(O::mor(twoZeros, O::mand(lone, O::mnot(zeroEdge))), zero, m);
            }
            message(k, m);
        }
    };
    if ((O::bits(oneZero) & valid) != 0) {
        messages(std::true_type{});
    } else {
        messages(std::false_type{});
    }
    return O::bits(nan) & valid;
}

// One iteration over the block rows. Check r of a row meets variable
// (r + shift) mod Z of a circulant's block: with the block kept twice over in
// `extended`, W checks' variables are one plain run from the shift on. After
// a row, the copy of each block it wrote is made whole again. Fresh: the
// first iteration, whose stored messages are all 0 (read as such).
template <class O, bool Fresh>
void tanhRowIteration(const QuasiCyclicLayout& q, const TanhRowScratch& s)
{
    using V = typename O::V;
    using M = typename O::M;
    constexpr int W = O::W;
    const int z = q.z;
    const int lanes = q.lanes;
    float* const ext = s.extended;
    float* const vb = s.values;
    const V half = O::set1(0.5f);
    const V zero = O::zero();
    // |v/2| >= kTanhIsOne exactly when |v| >= 2 kTanhIsOne: halving is exact
    // for every magnitude near the threshold, and below it both sides fail.
    static_assert(0.5f * (2.0f * kTanhIsOne) == kTanhIsOne && kTanhIsOne > 1.0f);
    const V certainMagnitude = O::set1(2.0f * kTanhIsOne);
    const V noMagnitude = O::set1(std::bit_cast<float>(0x7FFFFFFFu));
    for (int b = 0; b < q.blockRows(); ++b) {
        const int e0 = q.rowStart[b];
        const int d = q.rowStart[b + 1] - e0;
        float* const rowMessages = s.messages + static_cast<std::size_t>(e0) * lanes;
        const unsigned* const runs = s.runAt + e0;
        for (int r0 = 0; r0 < z; r0 += W) {
            const unsigned valid = z - r0 >= W ? (1u << W) - 1u : (1u << (z - r0)) - 1u;
            // Edge k's values of these checks begin at at[runs[k]], its messages at held + k lanes.
            float* const at = ext + r0;
            float* const held = rowMessages + r0;
            // Lane l is check b Z + r0 + l. First only whether its edges are
            // all certain: the smallest and largest magnitude as bits (NaN
            // above infinity) and the XOR of the values, whose sign bit is
            // their sign-bit parity. In the first iteration the values are
            // the LLRs themselves, read again where needed instead of kept.
            V smallest = noMagnitude;
            V largest = O::zero();
            V folded = O::zero();
#pragma GCC unroll 2
            for (int k = 0; k < d; ++k) {
                V x = O::loadu(at + runs[k]);
                if constexpr (!Fresh) {
                    x = O::sub(x, O::loadu(held + k * lanes));
                    O::storeu(vb + k * W, x);
                }
                const V a = O::abs(x);
                smallest = O::smallerBits(smallest, a);
                largest = O::largerBits(largest, a);
                folded = O::bxor(folded, x);
            }
            const auto valueOf = [&](int k) { return Fresh ? O::loadu(at + runs[k]) : O::loadu(vb + k * W); };
            const auto store = [&](int k, V m) {
                O::storeu(held + k * lanes, m);
                O::storeu(at + runs[k], O::add(m, O::loadu(vb + k * W)));
            };
            // With every edge certain, each hears the saturated message with
            // the sign of the others' product.
            const M certain = O::mand(O::le(certainMagnitude, smallest), O::noNaNBits(largest));
            if ((O::bits(certain) & valid) == valid) {
                const V signedMessage = O::bxor(O::set1(kSaturatedTanhMessage), O::signs(folded));
#pragma GCC unroll 2
                for (int k = 0; k < d; ++k) {
                    float* const values = at + runs[k];
                    const V x = Fresh ? O::loadu(values) : O::loadu(vb + k * W);
                    const V m = O::bxor(signedMessage, O::signs(x));
                    O::storeu(held + k * lanes, m);
                    O::storeu(values, O::add(m, x));
                }
                continue;
            }
            if constexpr (Fresh) {
                for (int k = 0; k < d; ++k) O::storeu(vb + k * W, valueOf(k));
            }
            // The edges again, each lane's zero edges (v/2 = 0: exact zeros
            // and the smallest denormals): none, one or several, and whether
            // the edges other than zeros are all certain.
            M certainOrZero = O::allTrue();
            M oneZero = O::none();
            M twoZeros = O::none();
            for (int k = 0; k < d; ++k) {
                const V x = O::loadu(vb + k * W);
                const M isZero = O::eq(O::mul(half, x), zero);
                certainOrZero = O::mand(certainOrZero, O::mor(O::le(certainMagnitude, O::abs(x)), isZero));
                twoZeros = O::mor(twoZeros, O::mand(oneZero, isZero));
                oneZero = O::mor(oneZero, isZero);
            }
            // With two zeros a check is silent; with one among certain edges
            // (lone) the zero edge's tanh is taken as 1, so it hears 2 atanh
            // of the others' product, +-1: the saturated message with their
            // sign, as if it were certain, and the other edges hear nothing.
            const M silent = twoZeros;
            const M lone = O::mand(O::mand(oneZero, O::mnot(twoZeros)), certainOrZero);
            if ((O::bits(O::mor(certain, O::mor(silent, lone))) & valid) == valid) {
                const V signedMessage = O::bxor(O::set1(kSaturatedTanhMessage), O::signs(folded));
                for (int k = 0; k < d; ++k) {
                    const V x = O::loadu(vb + k * W);
                    const M otherEdge = O::mand(lone, O::mnot(O::eq(O::mul(half, x), zero)));
                    store(k, O::select(O::mor(silent, otherEdge), zero, O::bxor(signedMessage, O::signs(x))));
                }
                continue;
            }
            const unsigned withNaN = tanhRuleVector<O>(vb, s.tanhs, d, valid, store);
            for (unsigned rest = withNaN; rest != 0; rest &= rest - 1) {
                const int l = std::countr_zero(rest);
                for (int k = 0; k < d; ++k) s.v[k] = vb[k * W + l];
                tanhCheckRule(s.v, s.m, s.ruleScratch, d);
                for (int k = 0; k < d; ++k) {
                    held[k * lanes + l] = s.m[k];
                    at[runs[k] + l] = s.m[k] + s.v[k];
                }
            }
        }
        // The vector stores may alias anything: the row's tables are read through locals.
        const int* const shifts = q.shift.data() + e0;
        for (int k = 0; k < d; ++k) {
            const int sh = shifts[k];
            float* const block = ext + runs[k] - sh;
            copyFloats<O>(block, block + z, sh);
            copyFloats<O>(block + sh + z, block + sh, z - sh);
        }
    }
}

// Layered belief propagation on one codeword, as layeredBPGeneric. Tables
// without a quasi-cyclic layout are walked one check at a time with
// `certainLayer`.
template <class O>
double layeredBPRows(float* llr, int maxIterations, const DecoderTables& t, bool early, double* parity,
                     DecoderWorkspace& ws, CertainLayerKernel* certainLayer)
{
    if (t.layout == nullptr) return layeredBPByChecks(llr, maxIterations, t, early, parity, ws, certainLayer);
    const QuasiCyclicLayout& q = *t.layout;
    ws.reserveBlockRows(t);
    const int z = q.z;
    const int stride = 2 * q.lanes;
    float* ext = ws.extended.data();
    for (int j = 0; j < q.blockCols; ++j) twiceOver<O>(ext + j * stride, llr + j * z, z, stride);
    unsigned* runAt = ws.edgeOffsets.data();
    for (int e = 0; e < q.circulants(); ++e) runAt[e] = static_cast<unsigned>(q.blockCol[e] * stride + q.shift[e]);
    const TanhRowScratch scratch{ext,
                                 runAt,
                                 ws.layerMessages.data(),
                                 ws.laneValues.data(),
                                 ws.laneMessages.data(),
                                 ws.layerIn.data(),
                                 ws.layerOut.data(),
                                 ws.layerScratch.data()};
    bool fresh = true;
    const double iterations = iterateLayers(
        maxIterations, t.m, early, parity,
        [&] {
            // The first iteration writes every check's messages.
            if (fresh) {
                tanhRowIteration<O, true>(q, scratch);
            } else {
                tanhRowIteration<O, false>(q, scratch);
            }
            fresh = false;
        },
        [&] { return firstFailingExtendedCheck<O>(q, ext, runAt); });
    for (int j = 0; j < q.blockCols; ++j) copyFloats<O>(llr + j * z, ext + j * stride, z);
    return iterations;
}

}  // namespace ZD::comm::internal::ldpc::lanes
