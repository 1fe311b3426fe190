// The two 80 MHz frequency segments of a 160 MHz field: lower half of the
// rows segment 1, upper half segment 2, along a fourth dimension.
#pragma once

#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

namespace ZD {

// Bandwidth completed in place; two segments for "CBW160" (and "CBW16").
void wlanSegmentParseSymbols(const coder::array<creal32_T, 3>& symbols, coder::array<char, 2>& cbw,
                             coder::array<creal32_T, 4>& segments);
// Real form: reads the first N x M values of an N x 1 x M array.
void wlanSegmentParseSymbols(const coder::array<float, 3>& values, coder::array<char, 2>& cbw,
                             coder::array<float, 4>& segments);

namespace wlan::internal {
// Completes the text in place against CBW1 .. CBW160 (an ambiguous prefix
// stays, no match gives four blanks); true when it is then "CBW160" or "CBW16".
bool completesToSegmentedBandwidth(coder::array<char, 2>& cbw);
void segmentParseSymbolsCore(const coder::array<creal32_T, 3>& symbols, coder::array<creal32_T, 4>& segments);
void segmentParseSymbolsCore(const coder::array<double, 3>& values, coder::array<double, 4>& segments);
// The same split into a known count of segments (1 or 2), for a caller that
// has completed its bandwidth once.
void segmentParseSymbols(const coder::array<creal32_T, 3>& symbols, int count, coder::array<creal32_T, 4>& segments);
void segmentParseSymbols(const coder::array<float, 3>& values, int count, coder::array<float, 4>& segments);
}  // namespace wlan::internal

}  // namespace ZD
