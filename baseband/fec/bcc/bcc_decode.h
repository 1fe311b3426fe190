// BCC decoding entry points of the receive stages. Hard members take 0/1 values,
// soft members values positive for bit 0; every member returns int8 bits 0/1.
#pragma once

#include "baseband/fec/bcc/viterbi_kernels.h"
#include "baseband/numeric/coder_array.h"

#include <span>

namespace ZD {

namespace wlan::internal {

// What the decoder needs of a code rate, built once per configuration: the
// puncturing pattern (1 1 at rate 1/2), the traceback depth and the rate.
struct BccDecodeSetup {
    double pattern[10];
    int patternLength = 0;
    double tracebackDepth = 0.0;
    double rate = 0.0;

    std::span<const double> puncturing() const { return {pattern, static_cast<std::size_t>(patternLength)}; }
};

BccDecodeSetup bccDecodeSetup(double rate);
// Unpunctured rate 1/2 with the given traceback depth.
BccDecodeSetup bccHalfRateSetup(double tracebackDepth);

// Decodes `coded` into bits.size() bits 0/1; bits past the decoded steps are 0.
void bccDecode(ViterbiMetric metric, std::span<const float> coded, const BccDecodeSetup& setup,
               ViterbiWorkspace& workspace, std::span<signed char> bits);

// Unpunctured rate 1/2 over all of `coded`, keeping the first
// min(bits.size(), round(N / 2)) decoded bits; the rest of `bits` is 0. A span
// of round(N / 2) bits is the whole decode; a shorter one needs no array.
void bccDecodeHalfRate(ViterbiMetric metric, std::span<const float> coded, double tracebackDepth,
                       std::span<signed char> bits);

}  // namespace wlan::internal

// Rate 1/2, traceback depth 24, round(N / 2) bits (L-SIG).
void wlanBCCDecode(const coder::array<float, 1>& coded, coder::array<signed char, 1>& bits);
void b_wlanBCCDecode(const coder::array<float, 1>& coded, coder::array<signed char, 1>& bits);

// Rate 1/2, traceback depth 30: the first 96 values into 48 bits of `bits`
// (HT-SIG, VHT-SIG-A). Missing values count as punctured positions.
void wlanBCCDecode(const coder::array<float, 1>& coded, signed char* bits);
void b_wlanBCCDecode(const coder::array<float, 1>& coded, signed char* bits);

// Rate 1/2, traceback depth 30, round(N / 2) bits (U-SIG, HE-SIG-A).
void d_wlanBCCDecode(const coder::array<float, 1>& coded, coder::array<signed char, 1>& bits);
void c_wlanBCCDecode(const coder::array<float, 1>& coded, coder::array<signed char, 1>& bits);

// The pattern and traceback depth of `rate`; round(N * rate) bits.
void wlanBCCDecode(const coder::array<float, 1>& coded, double rate, coder::array<signed char, 1>& bits);
void b_wlanBCCDecode(const coder::array<float, 1>& coded, double rate, coder::array<signed char, 1>& bits);

// Each column decoded on its own: round(rows * rate) x columns bits.
void wlanBCCDecode(const coder::array<float, 2>& coded, double rate, coder::array<signed char, 2>& bits);
void b_wlanBCCDecode(const coder::array<float, 2>& coded, double rate, coder::array<signed char, 2>& bits);

}  // namespace ZD
