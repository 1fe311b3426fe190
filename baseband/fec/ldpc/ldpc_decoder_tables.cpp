/*
 * Lays pointer views over the flat index tables, sizes the decoders' work storage and finds the
 * first parity check that a set of hard decisions breaks. Both ways of building the views split
 * the arrays alike, but only the one from a configuration can attach a block layout. That layout
 * adds storage in the vector and block-row reserve calls and lets the parity search work on packed
 * bits instead of single edges. The views own nothing, so the arrays or configuration behind them
 * must outlive them.
 */
#include <algorithm>
#include <bit>
#include <cstdint>

#include "baseband/fec/ldpc/ldpc_block_parity.h"
#include "baseband/fec/ldpc/ldpc_decoders.h"
#include "baseband/fec/ldpc/ldpc_kernel_registry.h"

namespace ZD::comm::internal::ldpc {

DecoderTables DecoderTables::of(int n, int m, int e, const coder::array<int, 1>& nodeTable,
                                const coder::array<int, 1>& edgeTable)
{
    DecoderTables t;
    t.n = n;
    t.m = m;
    t.e = e;
    // The four parts lie back to back: with M = 2 and N = 3 the check degrees begin at 2, the
    // variable starts at 4 and the variable degrees at 7. Nothing is tested here, so the lengths
    // must already fit.
    t.checkStart = nodeTable.data();
    t.checkDegree = t.checkStart + m;
    t.varStart = t.checkDegree + m;
    t.varDegree = t.varStart + n;
    t.edgeColumn = edgeTable.data();
    t.edgeVarOrder = t.edgeColumn + e;
    for (int i = 0; i < m; ++i) t.maxCheckDegree = std::max(t.maxCheckDegree, t.checkDegree[i]);
    return t;
}

DecoderTables DecoderTables::of(const ldpcDecoderConfig& config)
{
    // The configuration's tables were checked and measured when it was built.
    const int n = static_cast<int>(config.codewordLength);
    const int m = static_cast<int>(config.checkCount);
    DecoderTables t;
    t.n = n;
    t.m = m;
    t.e = config.edgeCount();
    t.checkStart = config.nodeTable.data();
    t.checkDegree = t.checkStart + m;
    t.varStart = t.checkDegree + m;
    t.varDegree = t.varStart + n;
    t.edgeColumn = config.edgeTable.data();
    t.edgeVarOrder = t.edgeColumn + t.e;
    t.maxCheckDegree = config.maxCheckDegree;
    // Points into config itself, so rebuilding or destroying the configuration invalidates the
    // layout as well as the tables.
    if (config.layeredLayout.present()) t.layout = &config.layeredLayout;
    return t;
}

void DecoderWorkspace::reserve(const DecoderTables& t)
{
    const int degree = t.maxCheckDegree;
    // Grows and never shrinks, so a vector may be longer than the current code needs. Old contents
    // stay; only added elements start at zero.
    const auto grow = [](auto& v, int size) {
        if (static_cast<int>(v.size()) < size) v.resize(static_cast<std::size_t>(size));
    };
    grow(messages, t.e);
    grow(edgeValues, t.e);
    grow(layerIn, degree);
    grow(layerOut, degree);
    grow(layerScratch, degree);
    grow(codeword, t.n);
    grow(parity, t.m);
}

void DecoderWorkspace::reserveVector(const DecoderTables& t)
{
    reserve(t);
    const int degree = t.maxCheckDegree;
    const auto grow = [](auto& v, std::size_t size) {
        if (v.size() < size) v.resize(size);
    };
    grow(laneValues, static_cast<std::size_t>(degree) * kMaxLanes);
    grow(laneMessages, static_cast<std::size_t>(degree) * (kMaxLanes + 2));
    grow(interleaved, static_cast<std::size_t>(t.n) * kMaxLanes);
    grow(interleavedMessages, static_cast<std::size_t>(t.e) * kMaxLanes);
    grow(checkMagnitudes, static_cast<std::size_t>(t.m) * 2 * kMaxLanes);
    grow(edgeMessageBits, static_cast<std::size_t>(t.e) * 2);
    grow(checkExact, static_cast<std::size_t>(t.m));
    grow(edgeOffsets, static_cast<std::size_t>(t.e));
    grow(posteriors, static_cast<std::size_t>(t.n) * kMaxLanes);
    grow(laneIterations, static_cast<std::size_t>(kMaxLanes));
    if (t.layout != nullptr) {
        const QuasiCyclicLayout& q = *t.layout;
        // Each block column takes two runs of lanes: 24 columns of 32 lanes need 1536 floats.
        grow(extended, static_cast<std::size_t>(q.blockCols) * 2 * q.lanes);
        grow(layerMessages, static_cast<std::size_t>(q.circulants()) * q.lanes);
    }
}

void DecoderWorkspace::reserveBlockRows(const DecoderTables& t)
{
    reserve(t);
    const auto grow = [](auto& v, std::size_t size) {
        if (v.size() < size) v.resize(size);
    };
    // Counts one vector per edge of the largest layer. As grow only enlarges, this call and
    // reserveVector can serve the same workspace in either order.
    const std::size_t perLayer = static_cast<std::size_t>(t.maxCheckDegree) * kMaxLanes;
    grow(laneValues, perLayer);
    grow(laneMessages, perLayer);
    grow(edgeOffsets, static_cast<std::size_t>(t.e));
    if (t.layout != nullptr) {
        const QuasiCyclicLayout& q = *t.layout;
        grow(layerMessages, static_cast<std::size_t>(q.circulants()) * q.lanes);
        grow(extended, static_cast<std::size_t>(q.blockCols) * 2 * q.lanes);
    }
}

int iterationLimit(double maxIterations)
{
    // Written as a negation so that NaN, for which every comparison is false, also gives 0.
    if (!(maxIterations >= 1.0)) return 0;
    // The upper bound is tested before the cast, because converting a double beyond the range of
    // int is undefined. 2.9 becomes 2.
    return maxIterations >= 2147483647.0 ? 2147483647 : static_cast<int>(maxIterations);
}

namespace {

// The hard decisions of one block column as bits, bit j for its variable j.
BlockBits blockDecisions(const float* x, int z)
{
    BlockBits bits = 0;
    int j = 0;
    // Eight decisions as bytes of 0 or 1, gathered into the top byte by one
    // multiplication (byte i lands on bit 56 + i; no two partial products meet).
    for (; j + 8 <= z; j += 8) {
        std::uint64_t bytes = 0;
        for (int q = 0; q < 8; ++q) bytes |= static_cast<std::uint64_t>(x[j + q] <= 0.0f) << (8 * q);
        // Bit 8i of bytes meets bit 56 - 7i of the multiplier. With decisions 0 and 3 set, the
        // products land on bits 56 and 59, the shift leaves 9, and that moves up to position j.
        bits |= static_cast<BlockBits>((bytes * 0x0102040810204080ull) >> 56) << j;
    }
    // Takes what is left when z is no multiple of 8: for z = 27 the last three variables.
    for (; j < z; ++j) bits |= static_cast<BlockBits>(x[j] <= 0.0f) << j;
    return bits;
}

}  // namespace

bool packedBlockCheckFits(const QuasiCyclicLayout& q)
{
    // A block column's decisions must fit one BlockBits and the column count the packed limit;
    // without a layout the answer is false before its sizes count.
    return q.present() && q.z <= kBlockBitsMax && q.blockCols <= kPackedBlockColsMax;
}

int firstFailingCheckGeneric(const float* llr, const DecoderTables& t)
{
    // Both paths must number checks alike, since parityFails uses the result as an index into
    // parity.
    if (t.layout != nullptr && packedBlockCheckFits(*t.layout)) {
        return firstFailingBlockCheck(llr, *t.layout, [](const float* x, int z) { return blockDecisions(x, z); });
    }
    for (int i = 0; i < t.m; ++i) {
        const int* columns = t.edgeColumn + t.checkStart[i];
        unsigned int sum = 0;
        for (int k = 0; k < t.checkDegree[i]; ++k) sum ^= llr[columns[k]] <= 0.0f ? 1u : 0u;
        if (sum != 0) return i;
    }
    // Reached when every check holds, and also when there are none.
    return -1;
}

bool parityFails(const float* llr, const DecoderTables& t, double* parity)
{
    // The search reports a single check, so clearing first leaves at most one entry at 1.
    std::fill(parity, parity + t.m, 0.0);
    const int failing = firstFailingCheck(llr, t);
    if (failing < 0) return false;
    parity[failing] = 1.0;
    return true;
}

}  // namespace ZD::comm::internal::ldpc
