// The layered min-sum decoders with eight layers at a time (AVX2). Eight
// consecutive checks of one degree that share no variable are updated
// together; lane l of every vector belongs to check first + l. Each lane runs
// the operations of the generic kernel in the same order (no fused or
// reassociated arithmetic), and a bundle in which any lane meets a zero or a
// NaN is finished lane by lane with the generic rule, so the results are the
// generic kernel's bit for bit. Checks outside a bundle take the generic path.
#include <immintrin.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "baseband/fec/ldpc/ldpc_decoders.h"

namespace ZD::comm::internal::ldpc {
namespace {

constexpr int kLanes = 8;

// The tables the bundles were built from, compared in full (a memcmp of a few
// kilobytes per call, far below the cost of one iteration).
bool builtFor(const DecoderTables& t, const LayerBundles& b)
{
    const auto same = [](const std::vector<int>& kept, const int* now, int count) {
        return static_cast<int>(kept.size()) == count &&
               (count == 0 || std::memcmp(kept.data(), now, sizeof(int) * static_cast<std::size_t>(count)) == 0);
    };
    return b.variables == t.n && same(b.checkStart, t.checkStart, t.m) && same(b.checkDegree, t.checkDegree, t.m) &&
           same(b.edgeColumn, t.edgeColumn, t.e);
}

// Groups the checks; bundles are rebuilt only when the tables change.
void buildBundles(const DecoderTables& t, LayerBundles& b)
{
    if (builtFor(t, b)) return;
    b.variables = t.n;
    b.checkStart.assign(t.checkStart, t.checkStart + t.m);
    b.checkDegree.assign(t.checkDegree, t.checkDegree + t.m);
    b.edgeColumn.assign(t.edgeColumn, t.edgeColumn + t.e);
    b.bundleAt.assign(static_cast<std::size_t>(t.m), -1);
    b.firstColumn.clear();
    b.columns.clear();
    std::vector<int> lastSeen(static_cast<std::size_t>(t.n), -1);
    int i = 0;
    while (i + kLanes <= t.m) {
        const int d = t.checkDegree[i];
        bool ok = d >= 2;
        for (int l = 1; ok && l < kLanes; ++l) ok = t.checkDegree[i + l] == d;
        // Pairwise disjoint: no column met twice among the eight checks.
        for (int l = 0; ok && l < kLanes; ++l) {
            const int* cols = t.edgeColumn + t.checkStart[i + l];
            for (int k = 0; ok && k < d; ++k) {
                ok = lastSeen[static_cast<std::size_t>(cols[k])] != i;
                lastSeen[static_cast<std::size_t>(cols[k])] = i;
            }
        }
        for (int l = 0; l < kLanes; ++l) {  // forget the marks of this attempt
            const int* cols = t.edgeColumn + t.checkStart[i + l];
            for (int k = 0; k < t.checkDegree[i + l]; ++k) lastSeen[static_cast<std::size_t>(cols[k])] = -1;
        }
        if (!ok) {
            ++i;
            continue;
        }
        b.bundleAt[static_cast<std::size_t>(i)] = static_cast<int>(b.firstColumn.size());
        b.firstColumn.push_back(static_cast<int>(b.columns.size()));
        for (int k = 0; k < d; ++k)
            for (int l = 0; l < kLanes; ++l) b.columns.push_back(t.edgeColumn[t.checkStart[i + l] + k]);
        i += kLanes;
    }
    b.messages.resize(b.columns.size());
}

// One layer of the generic kernel (messages kept in check order).
inline void scalarLayer(float* llr, const DecoderTables& t, int i, float* messages, float* v, float* m, float scale,
                        float offset)
{
    const int d = std::max(t.checkDegree[i], 0);
    const int* columns = t.edgeColumn + t.checkStart[i];
    float* stored = messages + t.checkStart[i];
    for (int k = 0; k < d; ++k) v[k] = llr[columns[k]] - stored[k];
    scaledMinSumCheckRule(v, m, d, scale, offset);
    for (int k = 0; k < d; ++k) {
        stored[k] = m[k];
        llr[columns[k]] = m[k] + v[k];
    }
}

[[gnu::target("avx2")]] void bundleLayer(float* llr, const int* cols, float* msg, int d, float scale, float offset,
                                         float* vb, float* mb)
{
    const __m256 signMask = _mm256_set1_ps(-0.0f);
    const __m256 zero = _mm256_setzero_ps();
    __m256 min1 = _mm256_set1_ps(INFINITY);
    __m256 min2 = min1;
    __m256i at = _mm256_setzero_si256();
    __m256 parity = zero;  // sign bits
    __m256 regular = _mm256_castsi256_ps(_mm256_set1_epi32(-1));
    for (int k = 0; k < d; ++k) {
        const __m256i idx = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(cols + k * kLanes));
        const __m256 v = _mm256_sub_ps(_mm256_i32gather_ps(llr, idx, 4), _mm256_loadu_ps(msg + k * kLanes));
        _mm256_storeu_ps(vb + k * kLanes, v);
        const __m256 a = _mm256_andnot_ps(signMask, v);
        regular = _mm256_and_ps(regular, _mm256_cmp_ps(a, zero, _CMP_GT_OQ));
        const __m256 above = _mm256_blendv_ps(min1, a, _mm256_cmp_ps(a, min1, _CMP_GT_OQ));
        min2 = _mm256_blendv_ps(min2, above, _mm256_cmp_ps(above, min2, _CMP_LT_OQ));
        const __m256 lower = _mm256_cmp_ps(a, min1, _CMP_LT_OQ);
        at = _mm256_castps_si256(
            _mm256_blendv_ps(_mm256_castsi256_ps(at), _mm256_castsi256_ps(_mm256_set1_epi32(k)), lower));
        min1 = _mm256_blendv_ps(min1, a, lower);
        parity = _mm256_xor_ps(parity, _mm256_and_ps(v, signMask));
    }
    if (_mm256_movemask_ps(regular) != 0xFF) {
        // Some lane met a zero or a NaN: the generic rule, lane by lane.
        float v[64];
        float m[64];
        for (int l = 0; l < kLanes; ++l) {
            for (int k = 0; k < d; ++k) v[k] = vb[k * kLanes + l];
            scaledMinSumCheckRule(v, m, d, scale, offset);
            for (int k = 0; k < d; ++k) mb[k * kLanes + l] = m[k];
        }
    } else {
        if (offset != 0.0f) {
            const __m256 off = _mm256_set1_ps(offset);
            const __m256 r1 = _mm256_sub_ps(min1, off);
            const __m256 r2 = _mm256_sub_ps(min2, off);
            min1 = _mm256_blendv_ps(r1, zero, _mm256_cmp_ps(r1, zero, _CMP_LT_OQ));
            min2 = _mm256_blendv_ps(r2, zero, _mm256_cmp_ps(r2, zero, _CMP_LT_OQ));
        }
        // Where min1 is 0 only the weakest edge hears anything (+0 elsewhere).
        const __m256 silent = _mm256_cmp_ps(min1, zero, _CMP_EQ_OQ);
        const __m256 scaleV = _mm256_set1_ps(scale);
        for (int k = 0; k < d; ++k) {
            const __m256 isAt = _mm256_castsi256_ps(_mm256_cmpeq_epi32(at, _mm256_set1_epi32(k)));
            const __m256 magnitude = _mm256_blendv_ps(min1, min2, isAt);
            const __m256 sign = _mm256_xor_ps(parity, _mm256_and_ps(_mm256_loadu_ps(vb + k * kLanes), signMask));
            __m256 m = _mm256_xor_ps(magnitude, sign);
            m = _mm256_andnot_ps(_mm256_andnot_ps(isAt, silent), m);
            if (scale != 1.0f) m = _mm256_mul_ps(scaleV, m);
            _mm256_storeu_ps(mb + k * kLanes, m);
        }
    }
    for (int k = 0; k < d; ++k) {
        const __m256 m = _mm256_loadu_ps(mb + k * kLanes);
        _mm256_storeu_ps(msg + k * kLanes, m);
        const __m256 updated = _mm256_add_ps(m, _mm256_loadu_ps(vb + k * kLanes));
        alignas(32) float out[kLanes];
        _mm256_store_ps(out, updated);
        const int* c = cols + k * kLanes;
        for (int l = 0; l < kLanes; ++l) llr[c[l]] = out[l];
    }
}

}  // namespace

bool layeredVectorKernelAvailable()
{
    static const bool available = __builtin_cpu_supports("avx2");
    return available;
}

double layeredMinSumVector(float* llr, int maxIterations, const DecoderTables& t, bool early, float scale,
                           float offset, double* parity, DecoderWorkspace& ws)
{
    if (!layeredVectorKernelAvailable()) {
        return layeredMinSumGeneric(llr, maxIterations, t, early, scale, offset, parity, ws);
    }
    ws.reserve(t);
    LayerBundles& b = ws.bundles;
    buildBundles(t, b);
    clampMinSumLlrs(llr, t.n);
    float* messages = ws.messages.data();
    std::fill(messages, messages + t.e, 0.0f);
    std::fill(b.messages.begin(), b.messages.end(), 0.0f);
    std::fill(parity, parity + t.m, 0.0);
    int degree = 0;
    for (int i = 0; i < t.m; ++i) degree = std::max(degree, t.checkDegree[i]);
    const std::size_t bundleScratch = static_cast<std::size_t>(degree) * kLanes;
    if (ws.layerIn.size() < bundleScratch) ws.layerIn.resize(bundleScratch);
    if (ws.layerOut.size() < bundleScratch) ws.layerOut.resize(bundleScratch);
    float* v = ws.layerIn.data();
    float* m = ws.layerOut.data();
    double iterations = 0.0;
    for (int it = 0; it < maxIterations; ++it) {
        int i = 0;
        while (i < t.m) {
            const int bundle = b.bundleAt[static_cast<std::size_t>(i)];
            if (bundle >= 0 && t.checkDegree[i] <= 64) {
                const int first = b.firstColumn[static_cast<std::size_t>(bundle)];
                bundleLayer(llr, b.columns.data() + first, b.messages.data() + first, t.checkDegree[i], scale,
                            offset, v, m);
                i += kLanes;
            } else {
                scalarLayer(llr, t, i, messages, v, m, scale, offset);
                ++i;
            }
        }
        iterations += 1.0;
        if (early && !parityFails(llr, t, parity)) break;
    }
    return iterations;
}

}  // namespace ZD::comm::internal::ldpc
