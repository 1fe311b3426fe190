/*
 * Turns punctured coded values into one decoded value per trellis step, and offers a single
 * add-compare-select step on arrays. The array entry points size the output from the step count
 * and pass raw pointers to the hard or soft decoder, which wraps them in a ViterbiStream and runs
 * the kernel with a workspace local to the call. The output size and the bound given to the kernel
 * both come from viterbiStepCount, so a change to its rounding moves both together.
 */
#include "baseband/fec/bcc/viterbi_decoder.h"

#include "baseband/fec/bcc/viterbi_kernels.h"
#include "baseband/fec/bcc/viterbi_metrics.h"
#include "baseband/fec/bcc/viterbi_traceback.h"

#include <climits>
#include <span>

namespace ZD {

namespace wlan::internal {

namespace viterbi {

// Scales the received count by pattern length over the pattern's sum: with pattern 1 1 1 0 0 1 and
// 8 values, 6 * 8 / 4 = 12 positions.
long long depuncturedLength(int count, const double* pattern, int patternLength)
{
    if (count <= 0 || patternLength <= 0) return 0;
    double kept = 0.0;
    for (int i = 0; i < patternLength; ++i) kept += pattern[i];
    // The product is formed in double, so a long stream cannot overflow int. A count that ends
    // inside a pattern period gives a fraction: 5 values under 1 1 1 0 give 20 / 3, rounded to 7.
    const double h = std::round(static_cast<double>(patternLength) * count / kept);
    // A pattern without transmitted positions (or with a non-finite sum) gives no steps.
    if (!std::isfinite(h) || h <= 0.0) return 0;
    // Clamping before the cast matters, since converting a double beyond the integer's range is
    // undefined.
    return h > static_cast<double>(INT_MAX) ? static_cast<long long>(INT_MAX) : static_cast<long long>(h);
}

}  // namespace viterbi

int viterbiStepCount(int count, const double* pattern, int patternLength)
{
    const long long h = viterbi::depuncturedLength(count, pattern, patternLength);
    // An odd length still needs a step for its last lone position: 7 positions give 4 steps. The
    // sum stays in long long because h may be INT_MAX, where h + 1 would overflow int.
    return static_cast<int>((h + 1) / 2);
}

namespace {

// The metric is fixed at compile time through Kind, while decodeBest takes it as a run-time value.
template <class Kind>
void decodeTraceback(const float* coded, int count, const double* pattern, int patternLength,
                     double tracebackDepth, float* decoded)
{
    const ViterbiStream stream{{coded, static_cast<std::size_t>(count)},
                               {pattern, static_cast<std::size_t>(patternLength)}, tracebackDepth};
    const int steps = viterbiStepCount(count, pattern, patternLength);
    ViterbiWorkspace workspace;
    // The sink drops any decision whose index is not below steps, so writes stay within that many
    // floats.
    viterbi::decodeWithTraceback<Kind>(stream, workspace,
                                       viterbi::DecisionSink<float>{decoded, static_cast<std::size_t>(steps)});
}

void decodeBest(ViterbiMetric metric, const float* coded, int count, const double* pattern, int patternLength,
                double tracebackDepth, float* decoded)
{
    // Neither length may be negative, as the cast to size_t would make it huge.
    const ViterbiStream stream{{coded, static_cast<std::size_t>(count)},
                               {pattern, static_cast<std::size_t>(patternLength)}, tracebackDepth};
    const int steps = viterbiStepCount(count, pattern, patternLength);
    ViterbiWorkspace workspace;
    viterbiDecode(metric, stream, workspace, std::span<float>(decoded, static_cast<std::size_t>(steps)));
}

}  // namespace

// The caller provides room for viterbiStepCount floats in decoded; nothing is resized at this
// level.
void viterbiDecodeHard(const float* coded, int count, const double* pattern, int patternLength,
                       double tracebackDepth, float* decoded)
{
    decodeBest(ViterbiMetric::hard, coded, count, pattern, patternLength, tracebackDepth, decoded);
}

void viterbiDecodeSoft(const float* coded, int count, const double* pattern, int patternLength,
                       double tracebackDepth, float* decoded)
{
    decodeBest(ViterbiMetric::soft, coded, count, pattern, patternLength, tracebackDepth, decoded);
}

void viterbiDecodeHardTraceback(const float* coded, int count, const double* pattern, int patternLength,
                                double tracebackDepth, float* decoded)
{
    decodeTraceback<viterbi::HardMetric>(coded, count, pattern, patternLength, tracebackDepth, decoded);
}

void viterbiDecodeSoftTraceback(const float* coded, int count, const double* pattern, int patternLength,
                                double tracebackDepth, float* decoded)
{
    decodeTraceback<viterbi::SoftMetric>(coded, count, pattern, patternLength, tracebackDepth, decoded);
}

}  // namespace wlan::internal

namespace {

using DecodeFn = void (*)(const float*, int, const double*, int, double, float*);

// Shared by the hard and soft entry points, which differ only in the decode function they pass.
void decodeStream(const coder::array<float, 1>& coded, double tracebackDepth, const coder::array<double, 1>& pattern,
                  coder::array<float, 2>& decoded, DecodeFn decode)
{
    const int count = coded.numel();
    // Returns before the pattern is looked at, so an empty input gives the same shape under every
    // pattern.
    if (count == 0) {
        decoded.set_size(0, 1);
        return;
    }
    const int steps = wlan::internal::viterbiStepCount(count, pattern.data(), pattern.numel());
    if (count == 1) {
        // One value can still span several steps: pattern 1 0 0 0 gives 4 positions, so the result
        // is 1 x 2.
        decoded.set_size(1, steps);
    } else {
        decoded.set_size(steps, 1);
    }
    // The data pointer is taken only after set_size, which may replace the storage.
    decode(coded.data(), count, pattern.data(), pattern.numel(), tracebackDepth, decoded.data());
}

// Nothing is resized here: pm needs 64 entries, and decisions and predecessors at least (column +
// 1) * 64.
template <class M>
unsigned int acsOnArrays(const M* bm, coder::array<M, 1>& pm, M preset, coder::array<unsigned int, 1>& decisions,
                         coder::array<unsigned int, 1>& predecessors, unsigned int column)
{
    // Widened before multiplying so a large column does not wrap in 32 bits. Column 3 covers
    // entries 192 to 255.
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
    // The preset must belong to the metric kind with the same path metric type, here int; the
    // double overload takes SoftMetric's.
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
