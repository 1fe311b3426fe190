// The decoders over coder arrays, as the decoding dispatcher and the PPDU
// decoder name them. They are handed their tables as arrays, so each call
// checks them, and brings its own work storage (the codec state's decoding
// road reuses the workspace of its cache instead).
#include "baseband/fec/ldpc/ldpc_decoders.h"

#include <stdexcept>
#include <string>

namespace ZD::comm::internal::ldpc {
namespace {

// The tables of a configuration, checked against the sizes the caller gives so
// that no decoder reads outside them: E is half the edge table, every check's
// edges lie inside it and every edge's column inside the codeword.
DecoderTables tablesOf(double n, double m, double e, const coder::array<int, 1>& nodeTable,
                       const coder::array<int, 1>& edgeTable)
{
    const int vars = static_cast<int>(n);
    const int checks = static_cast<int>(m);
    const int edges = static_cast<int>(e);
    const auto refuse = [](const char* what) {
        throw std::invalid_argument(std::string("LDPC decoder tables do not fit: ") + what);
    };
    // Comes first because the sizes become pointer offsets and loop bounds below.
    if (vars < 0 || checks < 0 || edges < 0) refuse("negative size");
    // Equality is needed because the second half is found at offset E: with 10 entries E must be
    // 5, columns in 0 to 4 and variable-order numbers in 5 to 9.
    if (2 * edges != edgeTable.numel()) refuse("E is not half the edge table");
    if (nodeTable.numel() < 2 * checks + 2 * vars) refuse("node table too short");
    // Must follow the length tests, since building the views already reads all M check degrees.
    // The views point into the caller's arrays, which have to outlive them, and carry no block
    // layout.
    const DecoderTables t = DecoderTables::of(vars, checks, edges, nodeTable, edgeTable);
    for (int i = 0; i < checks; ++i) {
        // The end may equal E: start 4 with degree 2 uses entries 4 and 5 of 6 edges. A check of
        // degree 0 is accepted too.
        if (t.checkStart[i] < 0 || t.checkDegree[i] < 0 || t.checkStart[i] + t.checkDegree[i] > edges) {
            refuse("check outside the edge table");
        }
    }
    // Columns index the LLRs directly, so they are held to 0 .. N - 1. The variable side of the
    // tables is left to BPDecode, which tests it itself.
    for (int k = 0; k < edges; ++k) {
        if (t.edgeColumn[k] < 0 || t.edgeColumn[k] >= vars) refuse("edge column outside the codeword");
    }
    return t;
}

}  // namespace

double BPDecode(const coder::array<float, 1>& llr, double maxIterations, double n, double m, double e,
                const coder::array<int, 1>& nodeTable, const coder::array<int, 1>& edgeTable, signed char early,
                coder::array<float, 1>& posterior, coder::array<double, 1>& parity)
{
    // N comes from the caller here, so a buffer longer than N is accepted, whereas the layered
    // forms take N from the buffer's length.
    if (llr.numel() < static_cast<int>(n)) throw std::invalid_argument("LDPC decoder: fewer LLRs than N");
    const DecoderTables t = tablesOf(n, m, e, nodeTable, edgeTable);
    // tablesOf has tested only the check side; the variable ranges and the variable-order numbers
    // are tested here, before any output is resized.
    for (int j = 0; j < t.n; ++j) {
        if (t.varStart[j] < 0 || t.varDegree[j] < 0 || t.varStart[j] + t.varDegree[j] > t.e) {
            throw std::invalid_argument("LDPC decoder tables do not fit: variable outside the edge table");
        }
    }
    for (int k = 0; k < t.e; ++k) {
        if (t.edgeVarOrder[k] < 0 || t.edgeVarOrder[k] >= t.e) {
            throw std::invalid_argument("LDPC decoder tables do not fit: variable-order number outside the edges");
        }
    }
    posterior.set_size(t.n);
    parity.set_size(t.m);
    DecoderWorkspace ws;
    // The channel values stay as they are and the result goes to posterior. Any nonzero early
    // turns early termination on, and a limit below 1 runs no iteration.
    return floodingBP(llr.data(), posterior.data(), iterationLimit(maxIterations), t, early != 0, parity.data(), ws);
}

double LayeredBPDecode(coder::array<float, 1>& llr, double maxIterations, double m, double e,
                       const coder::array<int, 1>& nodeTable, const coder::array<int, 1>& edgeTable,
                       signed char early, coder::array<double, 1>& parity)
{
    // The length of llr serves as N and so fixes where the variable degrees begin in the node
    // table: the buffer must hold exactly one codeword. It is overwritten with the result, so a
    // caller who still needs the channel values must copy them first.
    const DecoderTables t = tablesOf(llr.numel(), m, e, nodeTable, edgeTable);
    parity.set_size(t.m);
    DecoderWorkspace ws;
    return layeredBP(llr.data(), iterationLimit(maxIterations), t, early != 0, parity.data(), ws);
}

double LayeredBPNormMSDecode(coder::array<float, 1>& llr, double maxIterations, double m, double e,
                             const coder::array<int, 1>& nodeTable, const coder::array<int, 1>& edgeTable,
                             signed char early, double scale, coder::array<double, 1>& parity)
{
    const DecoderTables t = tablesOf(llr.numel(), m, e, nodeTable, edgeTable);
    parity.set_size(t.m);
    DecoderWorkspace ws;
    // The scale multiplies the messages and is narrowed to single precision: 0.75 stays exact, 0.8
    // becomes the nearest float.
    return layeredNormMinSum(llr.data(), iterationLimit(maxIterations), t, early != 0, static_cast<float>(scale),
                             parity.data(), ws);
}

double LayeredBPOffsetMSDecode(coder::array<float, 1>& llr, double maxIterations, double m, double e,
                               const coder::array<int, 1>& nodeTable, const coder::array<int, 1>& edgeTable,
                               signed char early, double offset, coder::array<double, 1>& parity)
{
    const DecoderTables t = tablesOf(llr.numel(), m, e, nodeTable, edgeTable);
    parity.set_size(t.m);
    DecoderWorkspace ws;
    // Unlike the scale of the normalised form, the offset is subtracted from the magnitudes, so it
    // is in LLR units.
    return layeredOffsetMinSum(llr.data(), iterationLimit(maxIterations), t, early != 0, static_cast<float>(offset),
                               parity.data(), ws);
}

// Tests the hard decisions of llr against checks given as plain lists and returns true at the
// first one that fails. The starts count from 0 although the columns they lead to count from 1.
bool computeParityChecks(const coder::array<float, 1>& llr, double m, const coder::array<int, 1>& checkDegree,
                         const coder::array<int, 1>& checkStart, const coder::array<int, 1>& edgeColumns,
                         coder::array<double, 1>& parity)
{
    const int checks = static_cast<int>(m);
    if (checks < 0 || checkDegree.numel() < checks || checkStart.numel() < checks) {
        throw std::invalid_argument("LDPC parity check: fewer check entries than M");
    }
    // Every list is tested before parity is touched, so a refused call leaves the caller's earlier
    // results in place.
    for (int i = 0; i < checks; ++i) {
        if (checkStart[i] < 0 || checkDegree[i] < 0 || checkStart[i] + checkDegree[i] > edgeColumns.numel()) {
            throw std::invalid_argument("LDPC parity check: check outside the edge columns");
        }
        for (int k = 0; k < checkDegree[i]; ++k) {
            const int column = edgeColumns[checkStart[i] + k];
            if (column < 1 || column > llr.numel()) {
                throw std::invalid_argument("LDPC parity check: edge column outside the codeword");
            }
        }
    }
    parity.set_size(checks);
    // Cleared in full because the search below returns at the first failure and never reaches the
    // later entries.
    for (int i = 0; i < checks; ++i) parity[i] = 0.0;
    for (int i = 0; i < checks; ++i) {
        unsigned int sum = 0;
        // The sum is the parity of the decisions, with an LLR of exactly 0 counting as bit 1.
        // Values -1.5, 2.0, 0.0 give bits 1, 0, 1 and the check holds; with 0.5 in place of 0.0 a
        // single 1 is left and it fails.
        for (int k = 0; k < checkDegree[i]; ++k) sum ^= llr[edgeColumns[checkStart[i] + k] - 1] <= 0.0f ? 1u : 0u;
        if (sum != 0) {
            parity[i] = 1.0;
            return true;
        }
    }
    // Also the answer for M = 0, with parity empty.
    return false;
}

}  // namespace ZD::comm::internal::ldpc
