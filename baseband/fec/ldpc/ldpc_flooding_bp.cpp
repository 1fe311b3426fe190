// Flooding belief propagation: every check is updated from the messages of the
// previous iteration, then every variable.
#include <algorithm>
#include <cmath>

#include "baseband/fec/ldpc/ldpc_decoders.h"
#include "baseband/numeric/float_hyperbolic.h"

namespace ZD::comm::internal::ldpc {
namespace {

constexpr float kSaturatedMessage = 38.14f;

// 2 atanh(v) in the form log((v + 1) / (1 - v)), saturated at exactly +-1; tanh and log are the
// project's own, the same bits on every processor.
inline float checkMessage(float v)
{
    if (v == 1.0f) return kSaturatedMessage;
    if (v == -1.0f) return -kSaturatedMessage;
    return numeric::hyperbolic::logOf<numeric::hyperbolic::FloatOps>((v + 1.0f) / (1.0f - v));
}

}  // namespace

double floodingBP(const float* channel, float* posterior, int maxIterations, const DecoderTables& t, bool early,
                  double* parity, DecoderWorkspace& ws)
{
    ws.reserve(t);
    float* toCheck = ws.edgeValues.data();  // check order
    float* toVariable = ws.messages.data();  // variable order
    for (int e = 0; e < t.e; ++e) toCheck[e] = channel[t.edgeColumn[e]];
    std::fill(toVariable, toVariable + t.e, 0.0f);
    std::fill(parity, parity + t.m, 0.0);
    // With no iteration run the decision is the channel's own.
    std::copy(channel, channel + t.n, posterior);

    double iterations = 0.0;
    for (int it = 0; it < maxIterations; ++it) {
        iterations += 1.0;
        for (int i = 0; i < t.m; ++i) {
            const int first = t.checkStart[i];
            const int last = first + t.checkDegree[i];
            float product = 1.0f;
            int zeros = 0;
            int zeroEdge = -1;
            for (int e = first; e < last; ++e) {
                // A message whose half rounds to zero counts as zero (its tanh is 0).
                const float half = 0.5f * toCheck[e];
                if (half != 0.0f || std::isnan(half)) {
                    const float th = numeric::hyperbolic::tanhOf<numeric::hyperbolic::FloatOps>(half);
                    toCheck[e] = th;
                    product *= th;
                } else {
                    toCheck[e] = 1.0f;
                    if (zeros == 0) zeroEdge = e;
                    if (++zeros == 2) product = 0.0f;
                }
            }
            if (zeros == 0) {
                for (int e = first; e < last; ++e) toVariable[t.edgeVarOrder[e]] = checkMessage(product / toCheck[e]);
            } else {
                for (int e = first; e < last; ++e) toVariable[t.edgeVarOrder[e]] = 0.0f;
                if (zeros == 1) toVariable[t.edgeVarOrder[zeroEdge]] = checkMessage(product);
            }
        }
        for (int j = 0; j < t.n; ++j) {
            float sum = channel[j];
            const float* in = toVariable + t.varStart[j];
            for (int k = 0; k < t.varDegree[j]; ++k) sum += in[k];
            posterior[j] = sum;
        }
        for (int e = 0; e < t.e; ++e) toCheck[e] = posterior[t.edgeColumn[e]] - toVariable[t.edgeVarOrder[e]];
        if (early && !parityFails(posterior, t, parity)) break;
    }
    return iterations;
}

}  // namespace ZD::comm::internal::ldpc
