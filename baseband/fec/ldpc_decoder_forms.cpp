// The decoders over coder arrays, as the decoding dispatcher and the PPDU
// decoder name them. Each thread keeps one workspace, so calls do not
// allocate once it has grown to the largest code.
#include "baseband/fec/ldpc_decoders.h"

namespace ZD::comm::internal::ldpc {
namespace {

// The four decoders below borrow the same object on a given thread, so whatever one decode leaves
// in it lasts only until the next decode there. Threads never share it, which is why no lock is
// taken.
DecoderWorkspace& threadWorkspace()
{
    thread_local DecoderWorkspace ws;
    return ws;
}

// Sizes arrive as doubles and are cut toward zero, so 648.9 becomes 648; they must fit an int.
DecoderTables tablesOf(double n, double m, double e, const coder::array<int, 1>& nodeTable,
                       const coder::array<int, 1>& edgeTable)
{
    return DecoderTables::of(static_cast<int>(n), static_cast<int>(m), static_cast<int>(e), nodeTable, edgeTable);
}

}  // namespace

// Leaves llr untouched and gives the result in posterior, one value per code bit. Both outputs are
// sized before the call because the decoder gets bare pointers. posterior must be a different
// array from llr, as it is resized first.
double BPDecode(const coder::array<float, 1>& llr, double maxIterations, double n, double m, double e,
                const coder::array<int, 1>& nodeTable, const coder::array<int, 1>& edgeTable, signed char early,
                coder::array<float, 1>& posterior, coder::array<double, 1>& parity)
{
    const DecoderTables t = tablesOf(n, m, e, nodeTable, edgeTable);
    posterior.set_size(t.n);
    parity.set_size(t.m);
    return floodingBP(llr.data(), posterior.data(), iterationLimit(maxIterations), t, early != 0, parity.data(),
                      threadWorkspace());
}

// There is no posterior array here: llr is handed over writable, so a caller that still needs the
// input values must keep a copy. The code length is taken from llr.numel(), so llr must hold
// exactly one codeword.
double LayeredBPDecode(coder::array<float, 1>& llr, double maxIterations, double m, double e,
                       const coder::array<int, 1>& nodeTable, const coder::array<int, 1>& edgeTable,
                       signed char early, coder::array<double, 1>& parity)
{
    const DecoderTables t = tablesOf(llr.numel(), m, e, nodeTable, edgeTable);
    parity.set_size(t.m);
    return layeredBP(llr.data(), iterationLimit(maxIterations), t, early != 0, parity.data(), threadWorkspace());
}

double LayeredBPNormMSDecode(coder::array<float, 1>& llr, double maxIterations, double m, double e,
                             const coder::array<int, 1>& nodeTable, const coder::array<int, 1>& edgeTable,
                             signed char early, double scale, coder::array<double, 1>& parity)
{
    const DecoderTables t = tablesOf(llr.numel(), m, e, nodeTable, edgeTable);
    parity.set_size(t.m);
    // The scale is narrowed to float, the type of the llr values: 0.75 passes exactly, 0.8 is
    // rounded.
    return layeredNormMinSum(llr.data(), iterationLimit(maxIterations), t, early != 0, static_cast<float>(scale),
                             parity.data(), threadWorkspace());
}

double LayeredBPOffsetMSDecode(coder::array<float, 1>& llr, double maxIterations, double m, double e,
                               const coder::array<int, 1>& nodeTable, const coder::array<int, 1>& edgeTable,
                               signed char early, double offset, coder::array<double, 1>& parity)
{
    const DecoderTables t = tablesOf(llr.numel(), m, e, nodeTable, edgeTable);
    parity.set_size(t.m);
    return layeredOffsetMinSum(llr.data(), iterationLimit(maxIterations), t, early != 0, static_cast<float>(offset),
                               parity.data(), threadWorkspace());
}

// Returns true when some check fails and false when all hold, also for m = 0.
bool computeParityChecks(const coder::array<float, 1>& llr, double m, const coder::array<int, 1>& checkDegree,
                         const coder::array<int, 1>& checkStart, const coder::array<int, 1>& edgeColumns,
                         coder::array<double, 1>& parity)
{
    const int checks = static_cast<int>(m);
    parity.set_size(checks);
    // Cleared up front because the loop below may return before it reaches every check.
    for (int i = 0; i < checks; ++i) parity[i] = 0.0;
    for (int i = 0; i < checks; ++i) {
        unsigned int sum = 0;
        // A value of zero or less counts as bit 1. The columns are 1-based, the starts 0-based. A
        // check over values 2, -1 and 0 sees bits 0, 1 and 1, whose sum is even, so it holds.
        for (int k = 0; k < checkDegree[i]; ++k) sum ^= llr[edgeColumns[checkStart[i] + k] - 1] <= 0.0f ? 1u : 0u;
        if (sum != 0) {
            // The first failure ends the search, so parity never holds more than one 1 and can't
            // be used to count failed checks.
            parity[i] = 1.0;
            return true;
        }
    }
    return false;
}

}  // namespace ZD::comm::internal::ldpc
