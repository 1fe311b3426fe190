// Viterbi decoding of the 64-state BCC: depuncturing, a fixed traceback depth
// over a circular survivor memory of depth + 1 columns, and a truncated end (the
// stream is never assumed to end in state 0).
//
// Coded values arrive in the order A1 B1 A2 B2 ... with the punctured positions
// absent; a pattern element that is non-zero (NaN included) marks a transmitted
// position. Hard values are 0/1; soft values are positive for bit 0.
#pragma once

#include "baseband/numeric/coder_array.h"

namespace ZD {

// Hard decisions (integer path metrics). The output has one value 0/1 per trellis
// step: a column, or a row when the input has exactly one element; an empty input
// gives 0 x 1. A stream with fewer steps than the traceback depth decodes all its
// steps from the best state at the end.
void vitdec(const coder::array<float, 1>& coded, double tracebackDepth, const coder::array<double, 1>& pattern,
            coder::array<float, 2>& decoded);
// Soft decisions (double path metrics); values beyond +-1e12 are clipped.
void b_vitdec(const coder::array<float, 1>& coded, double tracebackDepth, const coder::array<double, 1>& pattern,
              coder::array<float, 2>& decoded);

// One add-compare-select step over the 64 states. `branchMetrics` holds the cost
// of the output symbols 0..3; the path metrics are replaced by the normalised new
// metrics; predecessor and decision bit of every reached state are written at
// column * 64 + state. Returns the best state (the highest-numbered state with the
// smallest metric).
unsigned int ACS(const int* branchMetrics, coder::array<int, 1>& pathMetrics, coder::array<unsigned int, 1>& decisions,
                 coder::array<unsigned int, 1>& predecessors, unsigned int column);
unsigned int ACS(const double* branchMetrics, coder::array<double, 1>& pathMetrics,
                 coder::array<unsigned int, 1>& decisions, coder::array<unsigned int, 1>& predecessors,
                 unsigned int column);

namespace wlan::internal {

// Number of trellis steps of `count` coded values under `pattern`.
int viterbiStepCount(int count, const double* pattern, int patternLength);

// The decoders behind vitdec / b_vitdec, writing viterbiStepCount(...) values into
// `decoded`. The plain forms run the best kernel of viterbi_kernels.h (every
// state's survivor bits in registers, no per-step traceback; no heap memory up to
// depth 127); the Traceback forms follow the predecessor links back at every step.
// Both give the same decisions for every input.
void viterbiDecodeHard(const float* coded, int count, const double* pattern, int patternLength,
                       double tracebackDepth, float* decoded);
void viterbiDecodeSoft(const float* coded, int count, const double* pattern, int patternLength,
                       double tracebackDepth, float* decoded);
void viterbiDecodeHardTraceback(const float* coded, int count, const double* pattern, int patternLength,
                                double tracebackDepth, float* decoded);
void viterbiDecodeSoftTraceback(const float* coded, int count, const double* pattern, int patternLength,
                                double tracebackDepth, float* decoded);

}  // namespace wlan::internal

}  // namespace ZD
