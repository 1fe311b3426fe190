// The Viterbi decoder as a traceback over the circular survivor memory of
// depth + 1 columns, following the predecessor links back at every step. It
// serves depths beyond the registers of the register-exchange form and is the
// reference the faster forms are checked against.
#pragma once

#include "baseband/fec/bcc/viterbi_exchange_state.h"
#include "baseband/fec/bcc/viterbi_kernels.h"
#include "baseband/fec/bcc/viterbi_metrics.h"

#include <cstddef>

namespace ZD::wlan::internal::viterbi {

template <class Kind, class Out>
void decodeWithTraceback(const ViterbiStream& s, ViterbiWorkspace& ws, DecisionSink<Out> decoded)
{
    using M = typename Kind::Metric;
    const int count = static_cast<int>(s.coded.size());
    const int patternLength = static_cast<int>(s.pattern.size());
    const int steps = viterbiStepCount(count, s.pattern.data(), patternLength);
    if (steps == 0) return;
    const int tb = wholeDepth(s.tracebackDepth);
    const std::size_t cells = static_cast<std::size_t>(tb + 1) * 64;
    ws.predecessors.assign(cells, 0);
    ws.decisions.assign(cells, 0);
    signed char* pred = ws.predecessors.data();
    signed char* dec = ws.decisions.data();
    M pm[64];
    pm[0] = 0;
    for (int i = 1; i < 64; ++i) pm[i] = Kind::preset;

    Depuncturer walk(s.coded.data(), count, s.pattern.data(), patternLength);
    long long positionsLeft = depuncturedLength(count, s.pattern.data(), patternLength);
    int column = 0;
    unsigned int lastBest = 0;
    int lastColumn = 0;
    M bm[4];
    for (int n = 0; n < steps; ++n) {
        nextBranchMetrics<Kind>(walk, positionsLeft, bm);
        signed char* colDec = dec + static_cast<std::size_t>(column) * 64;
        signed char* colPred = pred + static_cast<std::size_t>(column) * 64;
        const unsigned int best = addCompareSelect<M, signed char>(bm, pm, Kind::preset, colDec, colPred);
        if (n == steps - 1) {
            lastBest = best;
            lastColumn = column;
        }
        if (n >= tb) {
            int state = static_cast<int>(best);
            int col = column;
            for (int k = 0; k < tb; ++k) {
                state = pred[static_cast<std::size_t>(col) * 64 + static_cast<std::size_t>(state)];
                col = (col == 0) ? tb : col - 1;
            }
            decoded.put(n - tb, static_cast<unsigned>(dec[static_cast<std::size_t>(col) * 64 + static_cast<std::size_t>(state)]));
        }
        column = (column == tb) ? 0 : column + 1;
    }
    // Truncated end: the last min(tb, steps) bits come from the best state at the end.
    const int endBits = tb < steps ? tb : steps;
    int state = static_cast<int>(lastBest);
    int col = lastColumn;
    for (int k = 0; k < endBits; ++k) {
        decoded.put(steps - 1 - k, static_cast<unsigned>(dec[static_cast<std::size_t>(col) * 64 + static_cast<std::size_t>(state)]));
        state = pred[static_cast<std::size_t>(col) * 64 + static_cast<std::size_t>(state)];
        col = (col == 0) ? tb : col - 1;
    }
}

}  // namespace ZD::wlan::internal::viterbi
