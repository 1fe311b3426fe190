// The arrays of the search for a fresh preamble inside a waiting PPDU's span,
// kept apart from the stage arrays the waiting PPDU still needs.
#pragma once

#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

struct FreshPreambleWork {
    ZD::coder::array<creal32_T, 2> span;       // the span searched, first antenna's repetitions read from it
    ZD::coder::array<creal32_T, 2> window;     // around one candidate L-LTF, then its preamble and signalling
    ZD::coder::array<creal32_T, 2> lstf;
    ZD::coder::array<creal32_T, 2> lltf;
    ZD::coder::array<creal32_T, 2> scratch;
    ZD::coder::array<creal32_T, 2> afterLSTF;  // L-LTF onwards, CFO removed
    ZD::coder::array<creal32_T, 2> signalling;  // the L-SIG and the three symbols after it
    ZD::coder::array<creal32_T, 3> demodulated;
    ZD::coder::array<creal32_T, 3> channel;
    ZD::coder::array<creal32_T, 4> perSymbol;
    ZD::coder::array<std::int64_t, 2> timing;
    ZD::coder::array<char, 2> bandwidthText;
    ZD::coder::array<char, 2> formatText;
    ZD::coder::array<signed char, 1> lsigBits;
};
