// Convolutional encoding of the BCC (rate 1/2 mother code) with puncturing to
// the rates 2/3, 3/4 and 5/6.
#pragma once

#include "baseband/numeric/coder_array.h"

namespace ZD {

namespace wlan::internal {

// Puncturing of a code rate: the pattern (empty at exactly 1/2, 1110 at exactly
// 2/3, 111001 at exactly 3/4, 1110011001 for every other value) and the Viterbi
// traceback depth (30, 45, 60, 90).
struct BccPuncturing {
    int length;
    double pattern[10];
    double tracebackDepth;
};
const BccPuncturing& bccPuncturing(double rate);

// The generators as taps on the register: bit d of a tap word is the input d
// bits back (bit 0 the current input), one word per coded bit of a step
// (first and second). Found once from the trellis' response to one 1.
struct BccGeneratorTaps {
    unsigned first = 0;
    unsigned second = 0;
};
BccGeneratorTaps bccGeneratorTaps();

// Writes the puncturing pattern of a code rate (empty at exactly 1/2, 1110 at
// exactly 2/3, 111001 at exactly 3/4, 1110011001 for every other value) and
// returns the rate unchanged.
double bccEncodeParameters(double rate, coder::array<double, 1>& pattern);
// The same, also writing the Viterbi traceback depth of the rate (30, 45, 60, 90).
double bccEncodeParameters(double rate, coder::array<double, 1>& pattern, double& tracebackDepth);

}  // namespace wlan::internal

// Encodes `message` (bits 0/1; any non-zero value counts as 1). The third
// argument is an initial state when it has exactly one element (rounded, taken
// modulo 64), a puncturing pattern when it has two or more, nothing when empty.
// One bit gives a 1 x 2 row, more bits a column; an empty message a 0 x 0 result.
void convenc(const coder::array<signed char, 1>& message, const coder::array<double, 1>& patternOrState,
             coder::array<signed char, 2>& coded);

// Rate-1/2 encoding from state 0 into a column of twice the input length.
void wlanBCCEncode(const coder::array<signed char, 1>& bits, coder::array<signed char, 1>& coded);
// Encodes every column on its own at `rate`: the result has round(rows / rate) rows.
void wlanBCCEncode(const coder::array<signed char, 2>& bits, double rate, coder::array<signed char, 2>& coded);

}  // namespace ZD
