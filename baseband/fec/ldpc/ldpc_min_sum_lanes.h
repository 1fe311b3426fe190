// The vector forms of the layered min-sum decoder, written once over a vector
// type `O` (ldpc_kernels_avx2.cpp, ldpc_kernels_avx512.cpp supply the
// instructions). Every lane runs the operations of the generic kernel on its
// own check in the same order: the same comparisons for the two smallest
// magnitudes (and the same message at the position of the smallest), the sign-bit parity, the
// offset floored at 0, the product with the scale, and message plus value. A
// vector in which some lane meets a zero or a NaN (the generic rule's exact
// branch) is finished lane by lane with the generic rule. The results are
// therefore the generic kernel's bit for bit.
//
// Include after the instruction set's target options: these templates are
// compiled for it.
#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "baseband/fec/ldpc/ldpc_block_parity.h"
#include "baseband/fec/ldpc/ldpc_decoders.h"

namespace ZD::comm::internal::ldpc::lanes {

// m with the lanes of `fresh` (a bit per lane) +0: the messages of a lane
// that has just taken a new codeword, read before they are first written.
template <class O>
[[gnu::always_inline]] inline typename O::V freshened(typename O::V m, unsigned fresh)
{
    return fresh == 0 ? m : O::select(O::maskOf(fresh), O::zero(), m);
}

// The messages of one check as kept between iterations, every edge's vector
// whole: old(k) reads edge k's messages, put(k, m, isAt) and putExact(k, m)
// write them (isAt: the lanes where edge k has the smallest magnitude), and
// the ends of a check (endRegular with the two message magnitudes, endExact)
// have nothing to add.
template <class O, class At>
struct WholeMessages {
    At at;  // at(k): where edge k's W messages live
    unsigned fresh = 0;  // lanes whose messages are all 0, whatever is kept

    typename O::V old(int k) const { return freshened<O>(O::loadu(at(k)), fresh); }
    void put(int k, typename O::V m, typename O::M) const { O::storeu(at(k), m); }
    void putExact(int k, typename O::V m) const { O::storeu(at(k), m); }
    void endRegular(typename O::V, typename O::V) const {}
    void endExact() const {}
};

template <class O, class At>
WholeMessages<O, At> wholeMessages(At at, unsigned fresh = 0)
{
    return {at, fresh};
}

// The messages of one check in compressed form. A check whose lanes took the
// fast rule gives every edge of the smallest magnitude one magnitude and the
// others another, each edge with its own sign: so a check keeps its two
// magnitudes (W floats each), and an edge its sign bits and the lanes where it
// is at the smallest (a 16-bit word each). A check with a lane finished by the
// generic rule keeps its messages whole instead, and says so with a flag.
template <class O>
struct CompressedMessages {
    using V = typename O::V;
    float* magnitudes;      // 2 x W: at the smallest, elsewhere
    std::uint16_t* edges;   // per edge: its sign bits, then the lanes where it is at the smallest
    float* whole;           // per edge W messages, valid while *exact is set
    unsigned char* exact;
    unsigned fresh;  // lanes whose messages are all 0, whatever is kept
    V atSmallest;
    V elsewhere;
    bool wasExact;

    CompressedMessages(float* m, std::uint16_t* e, float* w, unsigned char* x, unsigned f)
        : magnitudes(m), edges(e), whole(w), exact(x), fresh(f), atSmallest(O::loadu(m)),
          elsewhere(O::loadu(m + O::W)), wasExact(*x != 0)
    {
    }
    V old(int k) const
    {
        if (wasExact) return freshened<O>(O::loadu(whole + k * O::W), fresh);
        const V m = O::bor(O::select(O::maskOf(edges[2 * k + 1]), atSmallest, elsewhere), O::signsOf(edges[2 * k]));
        return freshened<O>(m, fresh);
    }
    void put(int k, V m, typename O::M isAt) const
    {
        edges[2 * k] = static_cast<std::uint16_t>(O::signBits(m));
        edges[2 * k + 1] = static_cast<std::uint16_t>(O::bits(isAt));
    }
    void putExact(int k, V m) const { O::storeu(whole + k * O::W, m); }
    void endRegular(V at, V other) const
    {
        O::storeu(magnitudes, at);
        O::storeu(magnitudes + O::W, other);
        *exact = 0;
    }
    void endExact() const { *exact = 1; }
};

// One vector of O::W checks of degree d. in(k) points at the W values of edge
// k (lane l belongs to check l), msg keeps their messages (WholeMessages,
// CompressedMessages); values are updated in place to message plus variable
// value. Lanes outside `valid` (a bit per lane) compute but need not be
// meaningful. vb holds d x W floats, mb d x W + 2 d. Scaled and Offset say
// whether scale differs from 1 and offset from 0 (fixed per decoding, so the
// loops carry no test of them).
template <class O, bool Scaled, bool Offset, class In, class Msg>
[[gnu::always_inline]] inline void minSumVector(In in, const Msg& msg, int d, float scale, float offset,
                                                unsigned valid, float* vb, float* mb)
{
    using V = typename O::V;
    using M = typename O::M;
    constexpr int W = O::W;
    const V zero = O::zero();
    V min1 = O::set1(__builtin_inff());
    V min2 = min1;
    V parity = zero;
    V widest = zero;
    for (int k = 0; k < d; ++k) {
        const V v = O::sub(O::loadu(in(k)), msg.old(k));
        O::storeu(vb + k * W, v);
        const V a = O::abs(v);
        // The largest magnitude as an integer: above the bits of infinity only
        // where a NaN was met.
        widest = O::largerBits(widest, a);
        // With no zero and no NaN in a lane, max and min are the generic
        // rule's comparisons: above = a > min1 ? a : min1, and so on.
        min2 = O::min(O::max(a, min1), min2);
        min1 = O::min(a, min1);
        parity = O::bxor(parity, O::signs(v));
    }
    // With a finite non-zero scale no product is NaN, and a product changes
    // only its sign with its factor's sign: scale x (a magnitude with a sign)
    // is the scaled magnitude with that sign, bit for bit (0 and infinity
    // included). So the scale goes on the two magnitudes once.
    const bool scaledOnce = Scaled && scale != 0.0f && std::isfinite(scale);
    // A zero magnitude is taken here too, but where the scale goes on once and
    // is negative (the generic rule then gives -0 to the silent edges) or the
    // offset is not at least 0 (a negative one lifts min1 off 0, where the
    // generic rule's product of signs is 0).
    const bool zerosTaken = !(scaledOnce && scale < 0.0f) && (!Offset || offset >= 0.0f);
    // No NaN (min1 is a minimum that passes a NaN over), and every magnitude
    // above 0 unless zeros are taken.
    const M noNaN = O::noNaNBits(widest);
    const M regular = zerosTaken ? noNaN : O::mand(O::gt(min1, zero), noNaN);
    if (d < 2 || (O::bits(regular) & valid) != valid) {
        // Some lane met a NaN (or a zero not taken, or a check of one edge): the generic rule, lane by lane.
        float* v = mb + d * W;
        float* m = v + d;
        for (int l = 0; l < W; ++l) {
            if (((valid >> l) & 1u) == 0) continue;
            for (int k = 0; k < d; ++k) v[k] = vb[k * W + l];
            scaledMinSumCheckRule(v, m, d, scale, offset);
            for (int k = 0; k < d; ++k) mb[k * W + l] = m[k];
        }
        for (int k = 0; k < d; ++k) {
            const V mk = O::loadu(mb + k * W);
            msg.putExact(k, mk);
            O::storeu(in(k), O::add(mk, O::loadu(vb + k * W)));
        }
        msg.endExact();
        return;
    }
    // The generic rule gives min2 to the first edge of magnitude min1 and min1
    // to the others; where two edges share the smallest magnitude, min2 equals
    // min1, so every edge of magnitude min1 may take min2.
    const V smallest = min1;
    // Where min1 is 0 (a zero met, or the offset took it all) only the edges
    // at the smallest magnitude hear anything, and only when min2 is not 0:
    // the generic rule's exact branch. With one zero that edge is the zero
    // itself, and the sign-bit parity without its own sign bit is the product
    // of the other signs; with two zeros min2 is 0 and every message +0.
    const bool zerosMet = (O::bits(O::eq(min1, zero)) & valid) != 0;
    M silent = O::none();
    M min2Zero = O::none();
    if constexpr (Offset) {
        const V off = O::set1(offset);
        const V r1 = O::sub(min1, off);
        const V r2 = O::sub(min2, off);
        min1 = O::select(O::lt(r1, zero), zero, r1);
        min2 = O::select(O::lt(r2, zero), zero, r2);
    }
    const bool silenced = Offset || zerosMet;
    if (silenced) {
        silent = O::eq(min1, zero);
        min2Zero = O::eq(min2, zero);
    }
    const V scaleV = O::set1(scale);
    if (scaledOnce) {
        min1 = O::mul(scaleV, min1);
        min2 = O::mul(scaleV, min2);
    }
    const auto messages = [&](auto scaleEach) {
        // The message of an edge at the smallest magnitude (isAt) or not, its
        // magnitude given the sign bits `sign`.
        const auto message = [&](M isAt, V sign) {
            V m = O::bxor(O::select(isAt, min2, min1), sign);
            if (silenced) m = O::select(O::mand(silent, O::mor(O::mnot(isAt), min2Zero)), zero, m);
            if constexpr (scaleEach()) m = O::mul(scaleV, m);
            return m;
        };
        for (int k = 0; k < d; ++k) {
            const V v = O::loadu(vb + k * W);
            const M isAt = O::eq(O::abs(v), smallest);
            const V m = message(isAt, O::bxor(parity, O::signs(v)));
            msg.put(k, m, isAt);
            O::storeu(in(k), O::add(m, v));
        }
        // A message's sign changes only its sign bit: its magnitude is one of these two.
        msg.endRegular(O::abs(message(O::allTrue(), zero)), O::abs(message(O::none(), zero)));
    };
    if (Scaled && !scaledOnce) {
        messages(std::true_type{});
    } else {
        messages(std::false_type{});
    }
}

// f(std::bool_constant<scale != 1>, std::bool_constant<offset != 0>).
template <class F>
decltype(auto) withRule(float scale, float offset, F f)
{
    if (scale != 1.0f) {
        return offset != 0.0f ? f(std::true_type{}, std::true_type{}) : f(std::true_type{}, std::false_type{});
    }
    return offset != 0.0f ? f(std::false_type{}, std::true_type{}) : f(std::false_type{}, std::false_type{});
}

// n floats between regions that do not overlap.
template <class O>
[[gnu::always_inline]] inline void copyFloats(float* __restrict to, const float* __restrict from, int n)
{
    if (n < O::W) {
        for (int i = 0; i < n; ++i) to[i] = from[i];
        return;
    }
#pragma GCC unroll 2
    for (int i = 0; i + O::W < n; i += O::W) O::storeu(to + i, O::loadu(from + i));
    O::storeu(to + n - O::W, O::loadu(from + n - O::W));  // the last vector may overlap the one before
}

// The first failing check (in check order) on the decisions of the blocks
// kept twice over in `extended` (x <= 0, ordered: NaN decides 0). Where the
// blocks fit the packed check, each one's 2Z decisions are packed into bytes,
// W a comparison, and a block row's Z sums are the XOR of its circulants'
// runs of Z bits from their shift on, read 56 bits (7 bytes) at a time by
// unaligned 64-bit loads. Otherwise W checks of a block row at a time, each
// one's sum the XOR of its variables' decisions, read as the row walk reads
// its values.
template <class O>
int firstFailingExtendedCheck(const QuasiCyclicLayout& q, const float* ext, const unsigned* runAt)
{
    constexpr int W = O::W;
    const int z = q.z;
    const typename O::V zero = O::zero();
    if (packedBlockCheckFits(q)) {
        constexpr int kChunkBits = 56;
        constexpr int kMostChunks = (kBlockBitsMax + kChunkBits - 1) / kChunkBits;
        // A block's decisions (2 lanes at most) and the bytes the last chunk's load reads beyond.
        constexpr int kPitch = 2 * (kBlockBitsMax + kLayoutLaneMultiple) / 8 + 8 * kMostChunks;
        unsigned char packed[kPackedBlockColsMax * kPitch];
        const int stride = 2 * q.lanes;
        const int chunks = (z + kChunkBits - 1) / kChunkBits;
        // A block's Z decisions from its first copy, as two 64-bit words (the
        // bits of the last vector past Z dropped), then laid out twice over,
        // d | d << Z, in four words.
        const int groups = (z + W - 1) / W;
        const int words = z > 64 ? 2 : 1;
        const int whole = z / 64, part = z % 64;
        const std::uint64_t last = z % 64 == 0 ? ~std::uint64_t{0} : (std::uint64_t{1} << (z % 64)) - 1;
        for (int c = 0; c < q.blockCols; ++c) {
            const float* x = ext + static_cast<std::ptrdiff_t>(c) * stride;
            std::uint64_t d[2] = {0, 0};
            unsigned char* bytes = reinterpret_cast<unsigned char*>(d);
            static_assert(std::endian::native == std::endian::little, "bytes laid out as the words' bits");
#pragma GCC unroll 2
            for (int g = 0; g < groups; ++g) {
                const unsigned ones = O::bits(O::le(O::loadu(x + g * W), zero));
                std::memcpy(bytes + g * (W / 8), &ones, W / 8);
            }
            d[words - 1] &= last;
            std::uint64_t twice[4] = {d[0], d[1], 0, 0};
            for (int i = 0; i < words; ++i) {
                twice[i + whole] |= d[i] << part;
                if (part != 0) twice[i + whole + 1] |= d[i] >> (64 - part);
            }
            unsigned char* at = packed + c * kPitch;
            std::memcpy(at, twice, sizeof twice);
            std::memset(at + sizeof twice, 0, 8 * kMostChunks);  // read, and masked off, by the last chunks
        }
        for (int b = 0; b < q.blockRows(); ++b) {
            std::uint64_t odd[kMostChunks] = {};
            for (int e = q.rowStart[b]; e < q.rowStart[b + 1]; ++e) {
                const unsigned s = static_cast<unsigned>(q.shift[e]);
                const unsigned char* run = packed + q.blockCol[e] * kPitch + s / 8;
                for (int i = 0; i < chunks; ++i) {
                    std::uint64_t w;
                    std::memcpy(&w, run + 7 * i, sizeof w);
                    odd[i] ^= w >> (s % 8);
                }
            }
            for (int i = 0; i < chunks; ++i) {
                const int n = std::min(kChunkBits, z - kChunkBits * i);
                const std::uint64_t held = odd[i] & ((std::uint64_t{1} << n) - 1);
                if (held != 0) return b * z + kChunkBits * i + std::countr_zero(held);
            }
        }
        return -1;
    }
    for (int b = 0; b < q.blockRows(); ++b) {
        const int e0 = q.rowStart[b];
        const int d = q.rowStart[b + 1] - e0;
        const unsigned* const runs = runAt + e0;
        for (int r0 = 0; r0 < z; r0 += W) {
            const unsigned valid = z - r0 >= W ? (1u << W) - 1u : (1u << (z - r0)) - 1u;
            unsigned odd = 0;
            for (int k = 0; k < d; ++k) odd ^= O::bits(O::le(O::loadu(ext + runs[k] + r0), zero));
            odd &= valid;
            if (odd != 0) return b * z + r0 + std::countr_zero(odd);
        }
    }
    return -1;
}

// A block's Z values twice over at `block`, then zeros up to `stride` (at
// least 2 Z): each vector read once and stored twice.
template <class O>
[[gnu::always_inline]] inline void twiceOver(float* __restrict block, const float* __restrict from, int z, int stride)
{
    constexpr int W = O::W;
    if (z < W) {
        for (int p = 0; p < z; ++p) block[p] = block[z + p] = from[p];
    } else {
        const auto put = [&](int at) {
            const typename O::V x = O::loadu(from + at);
            O::storeu(block + at, x);
            O::storeu(block + z + at, x);
        };
#pragma GCC unroll 2
        for (int p = 0; p + W < z; p += W) put(p);
        put(z - W);  // the last vector may overlap the one before
    }
    if (stride - 2 * z < W) {
        std::fill(block + 2 * z, block + stride, 0.0f);
        return;
    }
    for (int p = 2 * z; p + W < stride; p += W) O::storeu(block + p, O::zero());
    O::storeu(block + stride - W, O::zero());  // the last vector may overlap the one before
}

// Within one codeword: a layer is one block row of the quasi-cyclic layout.
// Every block column lives in `extended` as its Z values twice over (and up to
// the lane multiple beyond), so the cyclically shifted run of a circulant is
// one plain read from its shift on; after a layer, the copy of each block it
// wrote is made whole again.
template <class O>
double layeredRows(float* llr, int maxIterations, const DecoderTables& t, bool early, float scale, float offset,
                   double* parity, DecoderWorkspace& ws)
{
    constexpr int W = O::W;
    if (t.layout == nullptr) return layeredMinSumGeneric(llr, maxIterations, t, early, scale, offset, parity, ws);
    const QuasiCyclicLayout& q = *t.layout;
    ws.reserveVector(t);
    const int z = q.z;
    const int lanes = q.lanes;
    const int stride = 2 * lanes;
    float* ext = ws.extended.data();
    // The channel clamped to -1e10 .. 1e10 as clampMinSumLlrs does (max and
    // min in this order keep a NaN), each block twice over.
    const typename O::V limit = O::set1(1e10f);
    const typename O::V lowest = O::set1(-1e10f);
    for (int j = 0; j < q.blockCols; ++j) {
        float* block = ext + j * stride;
        const float* in = llr + j * z;
        int p = 0;
        for (; p + W <= z; p += W) O::storeu(block + p, O::min(limit, O::max(lowest, O::loadu(in + p))));
        for (; p < z; ++p) block[p] = in[p] > 1e10f ? 1e10f : in[p] < -1e10f ? -1e10f : in[p];
        copyFloats<O>(block + z, block, z);
        std::fill(block + 2 * z, block + stride, 0.0f);
    }
    float* messages = ws.layerMessages.data();
    std::fill(messages, messages + static_cast<std::size_t>(q.circulants()) * lanes, 0.0f);
    std::fill(parity, parity + t.m, 0.0);
    float* vb = ws.laneValues.data();
    float* mb = ws.laneMessages.data();
    // Where each circulant's shifted run begins in `extended`.
    unsigned* runAt = ws.edgeOffsets.data();
    for (int e = 0; e < q.circulants(); ++e) runAt[e] = static_cast<unsigned>(q.blockCol[e] * stride + q.shift[e]);
    const auto toCodeword = [&] {
        for (int j = 0; j < q.blockCols; ++j) std::memcpy(llr + j * z, ext + j * stride, sizeof(float) * z);
    };
    double iterations = 0.0;
    const auto layer = [&](auto scaled, auto offsetOn) {
        for (int b = 0; b < q.blockRows(); ++b) {
            const int e0 = q.rowStart[b];
            const int d = q.rowStart[b + 1] - e0;
            const int* cols = q.blockCol.data() + e0;
            const int* shifts = q.shift.data() + e0;
            const unsigned* runs = runAt + e0;
            for (int r0 = 0; r0 < z; r0 += W) {
                const unsigned valid = r0 + W <= z ? (1u << W) - 1u : (1u << (z - r0)) - 1u;
                minSumVector<O, scaled(), offsetOn()>(
                    [&](int k) { return ext + runs[k] + r0; },
                    wholeMessages<O>([&](int k) { return messages + (e0 + k) * lanes + r0; }), d, scale, offset,
                    valid, vb, mb);
            }
            for (int k = 0; k < d; ++k) {
                float* block = ext + cols[k] * stride;
                const int s = shifts[k];
                copyFloats<O>(block, block + z, s);
                copyFloats<O>(block + s + z, block + s, z - s);
            }
        }
    };
    // parityFails on the blocks, the first failing check marked.
    const auto fails = [&] {
        std::fill(parity, parity + t.m, 0.0);
        const int failing = firstFailingExtendedCheck<O>(q, ext, runAt);
        if (failing < 0) return false;
        parity[failing] = 1.0;
        return true;
    };
    for (int it = 0; it < maxIterations; ++it) {
        withRule(scale, offset, layer);
        iterations += 1.0;
        if (early && !fails()) break;
    }
    toCodeword();
    return iterations;
}

// Across codewords: lane l of every vector belongs to one codeword, and the
// checks are walked one by one in the generic kernel's order. A codeword whose
// checks all hold after an iteration (with early termination) or that has run
// its iterations is written out then, and its lane takes the next codeword
// with fresh messages. Lanes left without a codeword run on beside the others
// (fewer than W codewords fill them with the first one).
template <class O>
void acrossCodewords(const float* llr, int codewords, int maxIterations, const DecoderTables& t, bool early,
                     float scale, float offset, float* posterior, double* iterations, DecoderWorkspace& ws)
{
    using V = typename O::V;
    constexpr int W = O::W;
    if (codewords <= 0) return;
    ws.reserveVector(t);
    float* x = ws.interleaved.data();
    // The checks' messages in compressed form, whole where the generic rule made them.
    float* magnitudes = ws.checkMagnitudes.data();
    std::uint16_t* edgeBits = ws.edgeMessageBits.data();
    float* whole = ws.interleavedMessages.data();
    unsigned char* exact = ws.checkExact.data();
    const auto channelOf = [&](int c) { return llr + static_cast<std::size_t>(c) * t.n; };
    const auto out = [&](int c) { return posterior + static_cast<std::size_t>(c) * t.n; };
    // The channel clamped to -1e10 .. 1e10 as clampMinSumLlrs does (max and
    // min in this order keep a NaN), W variables of the W codewords at a time
    // turned into W vectors of one variable each.
    int lane[W];  // the codeword in each lane
    const float* word[W];
    for (int l = 0; l < W; ++l) {
        lane[l] = l < codewords ? l : 0;
        word[l] = channelOf(lane[l]);
    }
    const V limit = O::set1(1e10f);
    const V lowest = O::set1(-1e10f);
    const int blocked = t.n / W * W;  // variables moved W at a time
    for (int j0 = 0; j0 < blocked; j0 += W) {
        V r[W];
        for (int l = 0; l < W; ++l) r[l] = O::min(limit, O::max(lowest, O::loadu(word[l] + j0)));
        O::transpose(r);
        for (int c = 0; c < W; ++c) O::storeu(x + static_cast<std::size_t>(j0 + c) * W, r[c]);
    }
    const auto clamped = [](float v) { return v > 1e10f ? 1e10f : v < -1e10f ? -1e10f : v; };
    for (int j = blocked; j < t.n; ++j) {
        for (int l = 0; l < W; ++l) x[j * W + l] = clamped(word[l][j]);
    }
    std::fill(magnitudes, magnitudes + static_cast<std::size_t>(t.m) * 2 * W, 0.0f);
    std::fill(edgeBits, edgeBits + 2 * t.e, static_cast<std::uint16_t>(0));
    std::fill(exact, exact + t.m, static_cast<unsigned char>(0));
    if constexpr (!O::kCompressedMessages) std::fill(whole, whole + static_cast<std::size_t>(t.e) * W, 0.0f);
    float* vb = ws.laneValues.data();
    float* mb = ws.laneMessages.data();
    // Where each edge's variable begins in `interleaved`.
    unsigned* at = ws.edgeOffsets.data();
    for (int e = 0; e < t.e; ++e) at[e] = static_cast<unsigned>(t.edgeColumn[e] * W);
    const unsigned all = (1u << W) - 1u;
    // The codewords of `lanesDone` written out: a few lane by lane, more W variables at a time.
    const auto writeOut = [&](unsigned lanesDone) {
        if (__builtin_popcount(lanesDone) <= 2) {
            for (unsigned rest = lanesDone; rest != 0; rest &= rest - 1) {
                const int l = __builtin_ctz(rest);
                float* to = out(lane[l]);
                for (int j = 0; j < t.n; ++j) to[j] = x[j * W + l];
            }
            return;
        }
        for (int j0 = 0; j0 < blocked; j0 += W) {
            V r[W];
            for (int c = 0; c < W; ++c) r[c] = O::loadu(x + static_cast<std::size_t>(j0 + c) * W);
            O::transpose(r);
            for (unsigned rest = lanesDone; rest != 0; rest &= rest - 1) {
                const int l = __builtin_ctz(rest);
                O::storeu(out(lane[l]) + j0, r[l]);
            }
        }
        for (unsigned rest = lanesDone; rest != 0; rest &= rest - 1) {
            const int l = __builtin_ctz(rest);
            for (int j = blocked; j < t.n; ++j) out(lane[l])[j] = x[j * W + l];
        }
    };
    // Lanes that took a new codeword since the last iteration: their messages
    // read as 0 through the next iteration, which writes every one of them.
    unsigned fresh = 0;
    // Codeword c into lane l.
    const auto load = [&](int l, int c) {
        lane[l] = c;
        const float* in = channelOf(c);
        for (int j = 0; j < t.n; ++j) x[j * W + l] = clamped(in[j]);
        fresh |= 1u << l;
    };
    int next = codewords < W ? codewords : W;  // the first codeword not yet in a lane
    unsigned active = codewords >= W ? all : (1u << codewords) - 1u;
    int run[W] = {};  // iterations of each lane's codeword
    // The codewords of `lanesDone` leave their lanes, the next ones come in.
    const auto retire = [&](unsigned lanesDone) {
        writeOut(lanesDone);
        for (unsigned rest = lanesDone; rest != 0; rest &= rest - 1) {
            const int l = __builtin_ctz(rest);
            iterations[lane[l]] = run[l];
            run[l] = 0;
            if (next < codewords) {
                load(l, next++);
            } else {
                active &= ~(1u << l);
            }
        }
    };
    while (active != 0) {
        unsigned finished = 0;
        for (unsigned rest = active; rest != 0; rest &= rest - 1) {
            if (run[__builtin_ctz(rest)] >= maxIterations) finished |= rest & -rest;
        }
        if (finished != 0) {
            retire(finished);
            continue;
        }
        withRule(scale, offset, [&](auto scaled, auto offsetOn) {
            for (int i = 0; i < t.m; ++i) {
                const int d = std::max(t.checkDegree[i], 0);
                if (d == 0) continue;
                const int first = t.checkStart[i];
                const unsigned* vars = at + first;
                if constexpr (O::kCompressedMessages) {
                    const CompressedMessages<O> msg(magnitudes + static_cast<std::size_t>(i) * 2 * W,
                                                    edgeBits + 2 * first, whole + static_cast<std::size_t>(first) * W,
                                                    exact + i, fresh);
                    minSumVector<O, scaled(), offsetOn()>([&](int k) { return x + vars[k]; }, msg, d, scale, offset,
                                                          all, vb, mb);
                } else {
                    float* own = whole + static_cast<std::size_t>(first) * W;
                    minSumVector<O, scaled(), offsetOn()>([&](int k) { return x + vars[k]; },
                                                          wholeMessages<O>([&](int k) { return own + k * W; }, fresh),
                                                          d, scale, offset, all, vb, mb);
                }
            }
        });
        fresh = 0;
        for (unsigned rest = active; rest != 0; rest &= rest - 1) ++run[__builtin_ctz(rest)];
        if (early) {
            unsigned failing = 0;
            const V zero = O::zero();
            for (int i = 0; i < t.m && (failing & active) != active; ++i) {
                const unsigned* vars = at + t.checkStart[i];
                unsigned sum = 0;
                for (int k = 0; k < t.checkDegree[i]; ++k) sum ^= O::bits(O::le(O::loadu(x + vars[k]), zero));
                failing |= sum;
            }
            retire(active & ~failing);
        }
    }
}

}  // namespace ZD::comm::internal::ldpc::lanes
