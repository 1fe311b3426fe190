// The layered schedule: each check is a layer; the LLRs of its variables are
// updated in place before the next layer, with one message per edge kept
// across iterations. The three decoders differ only in the check rule.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "baseband/fec/ldpc/ldpc_decoders.h"
#include "baseband/fec/ldpc/ldpc_kernel_registry.h"
#include "baseband/numeric/float_hyperbolic.h"

namespace ZD::comm::internal::ldpc {
namespace {

inline std::uint32_t signBit(float x)
{
    return std::bit_cast<std::uint32_t>(x) & 0x80000000u;
}

// magnitude with its sign bit flipped when `sign` holds the sign bit (no branch).
inline float flipSign(float magnitude, std::uint32_t sign)
{
    return std::bit_cast<float>(std::bit_cast<std::uint32_t>(magnitude) ^ sign);
}

inline float signOf(float x)
{
    if (x > 0.0f) return 1.0f;
    if (x < 0.0f) return -1.0f;
    return x;  // 0 stays 0, NaN stays NaN
}


// An edge whose tanh(v/2) is +-1 without the library call, and its message when
// every edge of its check is such.
inline bool certainEdge(float v)
{
    return std::fabs(0.5f * v) >= kTanhIsOne;
}

inline float certainLayerMessage(std::uint32_t signParity, float v)
{
    return flipSign(kSaturatedTanhMessage, signParity ^ signBit(v));
}

// A check's new messages m stored and added back to its LLRs, less the old ones (v).
inline void storeLayer(float* llr, const int* columns, float* stored, const float* v, const float* m, int d)
{
    for (int k = 0; k < d; ++k) {
        stored[k] = m[k];
        llr[columns[k]] = m[k] + v[k];
    }
}

// One check's layer: v = the LLRs less the check's stored messages, then the rule.
template <class Rule>
inline void ruleLayer(float* llr, const int* columns, float* stored, float* v, float* m, int d, Rule rule)
{
    for (int k = 0; k < d; ++k) v[k] = llr[columns[k]] - stored[k];
    rule(v, m, d);
    storeLayer(llr, columns, stored, v, m, d);
}

template <class Layer>
double runLayered(float* llr, int maxIterations, const DecoderTables& t, bool early, double* parity,
                  DecoderWorkspace& ws, Layer layer)
{
    ws.reserve(t);
    float* __restrict messages = ws.messages.data();
    float* __restrict v = ws.layerIn.data();
    float* __restrict m = ws.layerOut.data();
    std::fill(messages, messages + t.e, 0.0f);
    return iterateLayers(
        maxIterations, t.m, early, parity,
        [&] {
            for (int i = 0; i < t.m; ++i) {
                const int d = std::max(t.checkDegree[i], 0);
                const int first = t.checkStart[i];
                const int* columns = t.edgeColumn + first;
                layer(llr, columns, messages + first, v, m, d);
            }
        },
        [&] { return firstFailingCheck(llr, t); });
}

}  // namespace

void clampMinSumLlrs(float* llr, int n)
{
    constexpr float kLlrLimit = 1e10f;
    for (int j = 0; j < n; ++j) {
        if (llr[j] > kLlrLimit) {
            llr[j] = kLlrLimit;
        } else if (llr[j] < -kLlrLimit) {
            llr[j] = -kLlrLimit;
        }
    }
}

float tanhRuleMessage(float x)
{
    const float m = 2.0f * numeric::hyperbolic::atanhOf<numeric::hyperbolic::FloatOps>(x);
    if (m == INFINITY) return kSaturatedTanhMessage;
    if (m == -INFINITY) return -kSaturatedTanhMessage;
    return m;
}

void tanhCheckRule(const float* v, float* m, float* scratch, int d)
{
    // Every tanh +-1 (no zero, no NaN): the product is +-1, the sign-bit parity,
    // and each edge hears the saturated message with the sign of the others.
    bool allCertain = true;
    std::uint32_t parity = 0;
    for (int k = 0; k < d; ++k) {
        allCertain &= certainEdge(v[k]);
        parity ^= signBit(v[k]);
    }
    if (allCertain) {
        for (int k = 0; k < d; ++k) m[k] = certainLayerMessage(parity, v[k]);
        return;
    }
    int zeros = 0;
    int zeroAt = -1;
    // An edge whose half rounds to zero (the smallest denormals) has a tanh of 0
    // like an exact zero and is treated as one: dividing by it would give NaN.
    for (int k = 0; k < d && zeros < 2; ++k) {
        if (0.5f * v[k] == 0.0f) {
            if (zeros == 0) zeroAt = k;
            ++zeros;
        }
    }
    if (zeros >= 2) {
        std::fill(m, m + d, 0.0f);
        return;
    }
    float* th = scratch;
    bool anyCertain = false;
    for (int k = 0; k < d; ++k) {
        const float half = 0.5f * v[k];
        const bool certain = std::fabs(half) >= kTanhIsOne;
        th[k] = certain ? std::copysign(1.0f, half) : numeric::hyperbolic::tanhOf<numeric::hyperbolic::FloatOps>(half);
        anyCertain |= certain;
    }
    if (zeros == 1) {
        th[zeroAt] = 1.0f;
        float product = 1.0f;
        for (int k = 0; k < d; ++k) product *= th[k];
        std::fill(m, m + d, 0.0f);
        m[zeroAt] = tanhRuleMessage(product);
        return;
    }
    float product = 1.0f;
    for (int k = 0; k < d; ++k) product *= th[k];
    if (!anyCertain || std::isnan(product)) {
        for (int k = 0; k < d; ++k) m[k] = tanhRuleMessage(product / th[k]);
        return;
    }
    // Dividing by a tanh of +-1 is exact and the message odd in the quotient:
    // those edges all hear the message of |product|, each with the quotient's sign.
    const float shared = tanhRuleMessage(std::fabs(product));
    const std::uint32_t productSign = signBit(product);
    for (int k = 0; k < d; ++k)
        m[k] = std::fabs(th[k]) == 1.0f ? flipSign(shared, productSign ^ signBit(th[k])) : tanhRuleMessage(product / th[k]);
}

bool certainLayerGeneric(float* llr, const int* columns, float* stored, float* v, int d)
{
    bool allCertain = true;
    std::uint32_t signParity = 0;
    for (int k = 0; k < d; ++k) {
        const float x = llr[columns[k]] - stored[k];
        v[k] = x;
        allCertain &= certainEdge(x);
        signParity ^= signBit(x);
    }
    if (!allCertain) return false;
    for (int k = 0; k < d; ++k) {
        const float message = certainLayerMessage(signParity, v[k]);
        stored[k] = message;
        llr[columns[k]] = message + v[k];
    }
    return true;
}

namespace {

// Both magnitudes reduced by `offset` (0 for none) and floored at 0; NaN stays NaN.
inline void reduceByOffset(float& min1, float& min2, float offset)
{
    if (offset != 0.0f) {
        const float r1 = min1 - offset;
        const float r2 = min2 - offset;
        min1 = r1 < 0.0f ? 0.0f : r1;
        min2 = r2 < 0.0f ? 0.0f : r2;
    }
}

// The rule on any input, zeros and NaNs included, exactly as its definition
// reads: signs as -1, 0, +1 or NaN, the product over the other edges as a
// quotient of the full product.
void minSumExact(const float* v, float* m, int d, float offset)
{
    // Two smallest magnitudes, the first at its earliest position; NaN orders last.
    const auto less = [](float a, float b) { return a < b || (std::isnan(b) && !std::isnan(a)); };
    float min1 = std::fabs(v[0]);
    float min2 = 0.0f;
    int at = 0;
    if (d >= 2) {
        const float a1 = std::fabs(v[1]);
        if (less(a1, min1)) {
            min2 = min1;
            min1 = a1;
            at = 1;
        } else {
            min2 = a1;
        }
        for (int k = 2; k < d; ++k) {
            const float a = std::fabs(v[k]);
            if (less(a, min1)) {
                min2 = min1;
                min1 = a;
                at = k;
            } else if (less(a, min2)) {
                min2 = a;
            }
        }
    }
    reduceByOffset(min1, min2, offset);
    if (min1 != 0.0f) {
        float signs = 1.0f;
        for (int k = 0; k < d; ++k) signs *= signOf(v[k]);
        for (int k = 0; k < d; ++k) m[k] = min1 * (signs / signOf(v[k]));
        m[at] = (signs / signOf(v[at])) * min2;
    } else if (min2 == 0.0f) {
        std::fill(m, m + d, 0.0f);
    } else {
        float signs = 1.0f;
        for (int k = 0; k < d; ++k) signs *= k == at ? 1.0f : signOf(v[k]);
        std::fill(m, m + d, 0.0f);
        m[at] = signs * min2;
    }
}

// Min-sum over |v| with both magnitudes reduced by `offset` (0 for none).
// Layers without a zero or NaN (nearly all of them) take a branch-free pass:
// with every sign +-1, the product of the other signs is a sign-bit parity and
// each message is +-min1 or +-min2, the same values the exact rule gives.
[[gnu::always_inline]] inline void minSumLayer(const float* __restrict v, float* __restrict m, int d, float offset)
{
    if (d == 1) {
        minSumExact(v, m, d, offset);
        return;
    }
    float min1 = INFINITY;
    float min2 = INFINITY;
    int at = 0;
    std::uint32_t parity = 0;
    bool regular = true;
    for (int k = 0; k < d; ++k) {
        const float a = std::fabs(v[k]);
        regular &= a > 0.0f;  // false for a zero and for NaN
        const float above = a > min1 ? a : min1;
        min2 = above < min2 ? above : min2;
        at = a < min1 ? k : at;
        min1 = a < min1 ? a : min1;
        parity ^= signBit(v[k]);
    }
    if (!regular) {
        minSumExact(v, m, d, offset);
        return;
    }
    reduceByOffset(min1, min2, offset);
    if (min1 != 0.0f) {
        for (int k = 0; k < d; ++k) m[k] = flipSign(min1, parity ^ signBit(v[k]));
        m[at] = flipSign(min2, parity ^ signBit(v[at]));
    } else {
        // Only the weakest edge hears anything: the product of the other signs times min2.
        std::fill(m, m + d, 0.0f);
        if (min2 != 0.0f) m[at] = flipSign(min2, parity ^ signBit(v[at]));
    }
}

}  // namespace

void minSumCheckRule(const float* v, float* m, int d, float offset)
{
    if (d > 0) minSumLayer(v, m, d, offset);
}

void scaledMinSumCheckRule(const float* v, float* m, int d, float scale, float offset)
{
    if (d <= 0) return;
    minSumLayer(v, m, d, offset);
    if (scale != 1.0f)
        for (int k = 0; k < d; ++k) m[k] = scale * m[k];
}

double layeredBPByChecks(float* llr, int maxIterations, const DecoderTables& t, bool early, double* parity,
                         DecoderWorkspace& ws, CertainLayerKernel* certainLayer)
{
    ws.reserve(t);
    float* scratch = ws.layerScratch.data();
    const auto layer = [scratch, certainLayer](float* llr, const int* columns, float* stored, float* v, float* m,
                                               int d) {
        if (certainLayer(llr, columns, stored, v, d)) return;
        tanhCheckRule(v, m, scratch, d);
        storeLayer(llr, columns, stored, v, m, d);
    };
    return runLayered(llr, maxIterations, t, early, parity, ws, layer);
}

double layeredBPGeneric(float* llr, int maxIterations, const DecoderTables& t, bool early, double* parity,
                        DecoderWorkspace& ws)
{
    return layeredBPByChecks(llr, maxIterations, t, early, parity, ws, certainLayerGeneric);
}

double layeredBP(float* llr, int maxIterations, const DecoderTables& t, bool early, double* parity,
                 DecoderWorkspace& ws)
{
    static LayeredBPKernel* const kernel = layeredBPRegistry().best().function;
    return kernel(llr, maxIterations, t, early, parity, ws);
}

double layeredMinSumGeneric(float* llr, int maxIterations, const DecoderTables& t, bool early, float scale,
                            float offset, double* parity, DecoderWorkspace& ws)
{
    clampMinSumLlrs(llr, t.n);
    if (scale == 1.0f) {
        return runLayered(llr, maxIterations, t, early, parity, ws,
                          [offset](float* l, const int* columns, float* stored, float* v, float* m, int d) {
                              ruleLayer(l, columns, stored, v, m, d, [offset](const float* vk, float* mk, int dk) {
                                  minSumCheckRule(vk, mk, dk, offset);
                              });
                          });
    }
    return runLayered(llr, maxIterations, t, early, parity, ws,
                      [scale, offset](float* l, const int* columns, float* stored, float* v, float* m, int d) {
                          ruleLayer(l, columns, stored, v, m, d, [scale, offset](const float* vk, float* mk, int dk) {
                              scaledMinSumCheckRule(vk, mk, dk, scale, offset);
                          });
                      });
}

double layeredNormMinSum(float* llr, int maxIterations, const DecoderTables& t, bool early, float scale,
                         double* parity, DecoderWorkspace& ws)
{
    return ldpcMinSumKernels().withinCodeword(llr, maxIterations, t, early, scale, 0.0f, parity, ws);
}

double layeredOffsetMinSum(float* llr, int maxIterations, const DecoderTables& t, bool early, float offset,
                           double* parity, DecoderWorkspace& ws)
{
    return ldpcMinSumKernels().withinCodeword(llr, maxIterations, t, early, 1.0f, offset, parity, ws);
}

}  // namespace ZD::comm::internal::ldpc
