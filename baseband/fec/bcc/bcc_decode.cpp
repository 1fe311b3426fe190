#include "baseband/fec/bcc/bcc_decode.h"

#include "baseband/fec/bcc/bcc_encoder.h"
#include "baseband/fec/bcc/viterbi_decoder.h"

#include <cmath>
#include <vector>

namespace ZD {

namespace {

using DecodeFn = void (*)(const float*, int, const double*, int, double, float*);

constexpr double kNoPuncturing[2] = {1.0, 1.0};

// Per-thread scratch for the decoded values, grown once and reused.
std::vector<float>& decodedScratch(int steps)
{
    thread_local std::vector<float> scratch;
    if (scratch.size() < static_cast<std::size_t>(steps)) scratch.resize(static_cast<std::size_t>(steps));
    return scratch;
}

// Decodes `count` values and writes `wanted` bits; bits beyond the decoded
// steps (a length outside the contract) are 0.
void decodeInto(const float* coded, int count, const double* pattern, int patternLength, double tb, int wanted,
                signed char* bits, DecodeFn decode)
{
    const int steps = wlan::internal::viterbiStepCount(count, pattern, patternLength);
    std::vector<float>& decoded = decodedScratch(steps);
    decode(coded, count, pattern, patternLength, tb, decoded.data());
    for (int k = 0; k < wanted; ++k) {
        bits[k] = k < steps ? static_cast<signed char>(std::round(decoded[static_cast<std::size_t>(k)])) : 0;
    }
}

void decodeHalfRate(const coder::array<float, 1>& coded, double tb, coder::array<signed char, 1>& bits,
                    DecodeFn decode)
{
    const int count = coded.numel();
    const int wanted = static_cast<int>(std::round(count / 2.0));
    bits.set_size(wanted);
    if (count == 0) return;
    decodeInto(coded.data(), count, kNoPuncturing, 2, tb, wanted, bits.data(), decode);
}

void decodeSigBuffer(const coder::array<float, 1>& coded, signed char* bits, DecodeFn decode)
{
    const int count = coded.numel() < 96 ? coded.numel() : 96;
    decodeInto(coded.data(), count, kNoPuncturing, 2, 30.0, 48, bits, decode);
}

struct RateSetup {
    coder::array<double, 1> pattern;
    double tracebackDepth = 0.0;
    double rate = 0.0;
};

void setupRate(double rate, RateSetup& setup)
{
    setup.rate = wlan::internal::bccEncodeParameters(rate, setup.pattern, setup.tracebackDepth);
    if (setup.rate == 0.5) {
        setup.pattern.set_size(2);
        setup.pattern[0] = 1.0;
        setup.pattern[1] = 1.0;
    }
}

void decodeAtRate(const coder::array<float, 1>& coded, double rate, coder::array<signed char, 1>& bits,
                  DecodeFn decode)
{
    const int count = coded.numel();
    if (count == 0) {
        bits.set_size(0);
        return;
    }
    thread_local RateSetup setup;
    setupRate(rate, setup);
    const int wanted = static_cast<int>(std::round(count * rate));
    bits.set_size(wanted);
    decodeInto(coded.data(), count, setup.pattern.data(), setup.pattern.numel(), setup.tracebackDepth, wanted,
               bits.data(), decode);
}

void decodeColumnsAtRate(const coder::array<float, 2>& coded, double rate, coder::array<signed char, 2>& bits,
                         DecodeFn decode)
{
    const int rows = coded.size(0);
    const int cols = coded.size(1);
    if (rows == 0 || cols == 0) {
        bits.set_size(rows, cols);
        return;
    }
    thread_local RateSetup setup;
    setupRate(rate, setup);
    const int wanted = static_cast<int>(std::round(rows * rate));
    bits.set_size(wanted, cols);
    for (int c = 0; c < cols; ++c) {
        decodeInto(coded.data() + static_cast<std::size_t>(c) * rows, rows, setup.pattern.data(),
                   setup.pattern.numel(), setup.tracebackDepth, wanted,
                   bits.data() + static_cast<std::size_t>(c) * wanted, decode);
    }
}

}  // namespace

void wlanBCCDecode(const coder::array<float, 1>& coded, coder::array<signed char, 1>& bits)
{
    decodeHalfRate(coded, 24.0, bits, wlan::internal::viterbiDecodeHard);
}

void b_wlanBCCDecode(const coder::array<float, 1>& coded, coder::array<signed char, 1>& bits)
{
    decodeHalfRate(coded, 24.0, bits, wlan::internal::viterbiDecodeSoft);
}

void wlanBCCDecode(const coder::array<float, 1>& coded, signed char* bits)
{
    decodeSigBuffer(coded, bits, wlan::internal::viterbiDecodeHard);
}

void b_wlanBCCDecode(const coder::array<float, 1>& coded, signed char* bits)
{
    decodeSigBuffer(coded, bits, wlan::internal::viterbiDecodeSoft);
}

void d_wlanBCCDecode(const coder::array<float, 1>& coded, coder::array<signed char, 1>& bits)
{
    decodeHalfRate(coded, 30.0, bits, wlan::internal::viterbiDecodeHard);
}

void c_wlanBCCDecode(const coder::array<float, 1>& coded, coder::array<signed char, 1>& bits)
{
    decodeHalfRate(coded, 30.0, bits, wlan::internal::viterbiDecodeSoft);
}

void wlanBCCDecode(const coder::array<float, 1>& coded, double rate, coder::array<signed char, 1>& bits)
{
    decodeAtRate(coded, rate, bits, wlan::internal::viterbiDecodeHard);
}

void b_wlanBCCDecode(const coder::array<float, 1>& coded, double rate, coder::array<signed char, 1>& bits)
{
    decodeAtRate(coded, rate, bits, wlan::internal::viterbiDecodeSoft);
}

void wlanBCCDecode(const coder::array<float, 2>& coded, double rate, coder::array<signed char, 2>& bits)
{
    decodeColumnsAtRate(coded, rate, bits, wlan::internal::viterbiDecodeHard);
}

void b_wlanBCCDecode(const coder::array<float, 2>& coded, double rate, coder::array<signed char, 2>& bits)
{
    decodeColumnsAtRate(coded, rate, bits, wlan::internal::viterbiDecodeSoft);
}

}  // namespace ZD
