#include "baseband/fec/bcc/viterbi_decoder.h"

#include "baseband/fec/bcc/viterbi_metrics.h"

#include <climits>
#include <vector>

namespace ZD {

namespace wlan::internal {

namespace viterbi {

long long depuncturedLength(int count, const double* pattern, int patternLength)
{
    if (count <= 0 || patternLength <= 0) return 0;
    double kept = 0.0;
    for (int i = 0; i < patternLength; ++i) kept += pattern[i];
    const double h = std::round(static_cast<double>(patternLength) * count / kept);
    // A pattern without transmitted positions (or with a non-finite sum) gives no steps.
    if (!std::isfinite(h) || h <= 0.0) return 0;
    return h > static_cast<double>(INT_MAX) ? static_cast<long long>(INT_MAX) : static_cast<long long>(h);
}

}  // namespace viterbi

int viterbiStepCount(int count, const double* pattern, int patternLength)
{
    const long long h = viterbi::depuncturedLength(count, pattern, patternLength);
    return static_cast<int>((h + 1) / 2);
}

namespace {

// The decoder as a traceback over the circular survivor memory.
template <class Kind>
void decodeWithTraceback(const float* coded, int count, const double* pattern, int patternLength,
                         double tracebackDepth, float* decoded)
{
    using M = typename Kind::Metric;
    const int steps = viterbiStepCount(count, pattern, patternLength);
    if (steps == 0) return;
    const int tb = viterbi::wholeDepth(tracebackDepth);
    const int columns = tb + 1;
    std::vector<signed char> pred(static_cast<std::size_t>(columns) * 64, 0);
    std::vector<signed char> dec(static_cast<std::size_t>(columns) * 64, 0);
    M pm[64];
    pm[0] = 0;
    for (int s = 1; s < 64; ++s) pm[s] = Kind::preset;

    viterbi::Depuncturer walk(coded, count, pattern, patternLength);
    long long positionsLeft = viterbi::depuncturedLength(count, pattern, patternLength);
    int column = 0;
    unsigned int lastBest = 0;
    int lastColumn = 0;
    M bm[4];
    for (int n = 0; n < steps; ++n) {
        viterbi::nextBranchMetrics<Kind>(walk, positionsLeft, bm);
        signed char* colDec = &dec[static_cast<std::size_t>(column) * 64];
        signed char* colPred = &pred[static_cast<std::size_t>(column) * 64];
        const unsigned int best = viterbi::addCompareSelect<M, signed char>(bm, pm, Kind::preset, colDec, colPred);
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
            decoded[n - tb] = static_cast<float>(dec[static_cast<std::size_t>(col) * 64 + static_cast<std::size_t>(state)]);
        }
        column = (column == tb) ? 0 : column + 1;
    }
    // Truncated end: the last min(tb, steps) bits come from the best state at the end.
    const int endBits = tb < steps ? tb : steps;
    int state = static_cast<int>(lastBest);
    int col = lastColumn;
    for (int k = 0; k < endBits; ++k) {
        decoded[steps - 1 - k] = static_cast<float>(dec[static_cast<std::size_t>(col) * 64 + static_cast<std::size_t>(state)]);
        state = pred[static_cast<std::size_t>(col) * 64 + static_cast<std::size_t>(state)];
        col = (col == 0) ? tb : col - 1;
    }
}

}  // namespace

void viterbiDecodeHardTraceback(const float* coded, int count, const double* pattern, int patternLength,
                                double tracebackDepth, float* decoded)
{
    decodeWithTraceback<viterbi::HardMetric>(coded, count, pattern, patternLength, tracebackDepth, decoded);
}

void viterbiDecodeSoftTraceback(const float* coded, int count, const double* pattern, int patternLength,
                                double tracebackDepth, float* decoded)
{
    decodeWithTraceback<viterbi::SoftMetric>(coded, count, pattern, patternLength, tracebackDepth, decoded);
}

}  // namespace wlan::internal

namespace {

using DecodeFn = void (*)(const float*, int, const double*, int, double, float*);

void decodeStream(const coder::array<float, 1>& coded, double tracebackDepth, const coder::array<double, 1>& pattern,
                  coder::array<float, 2>& decoded, DecodeFn decode)
{
    const int count = coded.numel();
    if (count == 0) {
        decoded.set_size(0, 1);
        return;
    }
    const int steps = wlan::internal::viterbiStepCount(count, pattern.data(), pattern.numel());
    if (count == 1) {
        decoded.set_size(1, steps);
    } else {
        decoded.set_size(steps, 1);
    }
    decode(coded.data(), count, pattern.data(), pattern.numel(), tracebackDepth, decoded.data());
}

template <class M>
unsigned int acsOnArrays(const M* bm, coder::array<M, 1>& pm, M preset, coder::array<unsigned int, 1>& decisions,
                         coder::array<unsigned int, 1>& predecessors, unsigned int column)
{
    const std::size_t base = static_cast<std::size_t>(column) * 64;
    return wlan::internal::viterbi::addCompareSelect<M, unsigned int>(bm, pm.data(), preset, decisions.data() + base,
                                                                      predecessors.data() + base);
}

}  // namespace

void vitdec(const coder::array<float, 1>& coded, double tracebackDepth, const coder::array<double, 1>& pattern,
            coder::array<float, 2>& decoded)
{
    decodeStream(coded, tracebackDepth, pattern, decoded, wlan::internal::viterbiDecodeHard);
}

void b_vitdec(const coder::array<float, 1>& coded, double tracebackDepth, const coder::array<double, 1>& pattern,
              coder::array<float, 2>& decoded)
{
    decodeStream(coded, tracebackDepth, pattern, decoded, wlan::internal::viterbiDecodeSoft);
}

unsigned int ACS(const int* branchMetrics, coder::array<int, 1>& pathMetrics, coder::array<unsigned int, 1>& decisions,
                 coder::array<unsigned int, 1>& predecessors, unsigned int column)
{
    return acsOnArrays<int>(branchMetrics, pathMetrics, wlan::internal::viterbi::HardMetric::preset, decisions,
                            predecessors, column);
}

unsigned int ACS(const double* branchMetrics, coder::array<double, 1>& pathMetrics,
                 coder::array<unsigned int, 1>& decisions, coder::array<unsigned int, 1>& predecessors,
                 unsigned int column)
{
    return acsOnArrays<double>(branchMetrics, pathMetrics, wlan::internal::viterbi::SoftMetric::preset, decisions,
                               predecessors, column);
}

}  // namespace ZD
