#include "baseband/fec/bcc/bcc_decode.h"

#include "baseband/fec/bcc/bcc_encoder.h"
#include "baseband/fec/bcc/viterbi_decoder.h"

#include <algorithm>
#include <cmath>

namespace ZD {

namespace wlan::internal {

BccDecodeSetup bccDecodeSetup(double rate)
{
    const BccPuncturing& p = bccPuncturing(rate);
    BccDecodeSetup setup = bccHalfRateSetup(p.tracebackDepth);
    setup.rate = rate;
    if (p.length > 0) {
        setup.patternLength = p.length;
        std::copy(p.pattern, p.pattern + p.length, setup.pattern);
    }
    return setup;
}

BccDecodeSetup bccHalfRateSetup(double tracebackDepth)
{
    BccDecodeSetup setup{};
    setup.pattern[0] = 1.0;
    setup.pattern[1] = 1.0;
    setup.patternLength = 2;
    setup.tracebackDepth = tracebackDepth;
    setup.rate = 0.5;
    return setup;
}

void bccDecode(ViterbiMetric metric, std::span<const float> coded, const BccDecodeSetup& setup,
               ViterbiWorkspace& workspace, std::span<signed char> bits)
{
    const std::span<const double> pattern = setup.puncturing();
    const int steps = viterbiStepCount(static_cast<int>(coded.size()), pattern.data(), setup.patternLength);
    const std::size_t decided = std::min(bits.size(), static_cast<std::size_t>(steps));
    std::fill(bits.begin() + static_cast<std::ptrdiff_t>(decided), bits.end(), static_cast<signed char>(0));
    if (decided == 0) return;
    viterbiDecode(metric, ViterbiStream{coded, pattern, setup.tracebackDepth}, workspace, bits.first(decided));
}

void bccDecodeHalfRate(ViterbiMetric metric, std::span<const float> coded, double tracebackDepth,
                       std::span<signed char> bits)
{
    const std::size_t wanted = static_cast<std::size_t>(std::round(static_cast<double>(coded.size()) / 2.0));
    const std::size_t kept = std::min(bits.size(), wanted);
    std::fill(bits.begin() + static_cast<std::ptrdiff_t>(kept), bits.end(), static_cast<signed char>(0));
    if (kept == 0) return;
    ViterbiWorkspace workspace;
    bccDecode(metric, coded, bccHalfRateSetup(tracebackDepth), workspace, bits.first(kept));
}

}  // namespace wlan::internal

namespace {

using wlan::internal::BccDecodeSetup;
using wlan::internal::ViterbiMetric;

std::span<const float> valuesOf(const coder::array<float, 1>& a)
{
    return {a.data(), static_cast<std::size_t>(a.numel())};
}

void decodeHalfRate(const coder::array<float, 1>& coded, double tb, coder::array<signed char, 1>& bits,
                    ViterbiMetric metric)
{
    bits.set_size(static_cast<int>(std::round(coded.numel() / 2.0)));
    wlan::internal::bccDecodeHalfRate(metric, valuesOf(coded), tb, {bits.data(), static_cast<std::size_t>(bits.numel())});
}

void decodeSigBuffer(const coder::array<float, 1>& coded, signed char* bits, ViterbiMetric metric)
{
    const int count = coded.numel() < 96 ? coded.numel() : 96;
    wlan::internal::ViterbiWorkspace workspace;
    wlan::internal::bccDecode(metric, valuesOf(coded).first(static_cast<std::size_t>(count)),
                              wlan::internal::bccHalfRateSetup(30.0), workspace, {bits, 48});
}

void decodeAtRate(const coder::array<float, 1>& coded, double rate, coder::array<signed char, 1>& bits,
                  ViterbiMetric metric)
{
    const int count = coded.numel();
    if (count == 0) {
        bits.set_size(0);
        return;
    }
    const BccDecodeSetup setup = wlan::internal::bccDecodeSetup(rate);
    const int wanted = static_cast<int>(std::round(count * rate));
    bits.set_size(wanted);
    wlan::internal::ViterbiWorkspace workspace;
    wlan::internal::bccDecode(metric, valuesOf(coded), setup, workspace,
                              {bits.data(), static_cast<std::size_t>(wanted)});
}

void decodeColumnsAtRate(const coder::array<float, 2>& coded, double rate, coder::array<signed char, 2>& bits,
                         ViterbiMetric metric)
{
    const int rows = coded.size(0);
    const int cols = coded.size(1);
    if (rows == 0 || cols == 0) {
        bits.set_size(rows, cols);
        return;
    }
    const BccDecodeSetup setup = wlan::internal::bccDecodeSetup(rate);
    const int wanted = static_cast<int>(std::round(rows * rate));
    bits.set_size(wanted, cols);
    wlan::internal::ViterbiWorkspace workspace;
    for (int c = 0; c < cols; ++c) {
        wlan::internal::bccDecode(metric, {coded.data() + static_cast<std::size_t>(c) * rows, static_cast<std::size_t>(rows)},
                                  setup, workspace,
                                  {bits.data() + static_cast<std::size_t>(c) * wanted, static_cast<std::size_t>(wanted)});
    }
}

}  // namespace

void wlanBCCDecode(const coder::array<float, 1>& coded, coder::array<signed char, 1>& bits)
{
    decodeHalfRate(coded, 24.0, bits, ViterbiMetric::hard);
}

void b_wlanBCCDecode(const coder::array<float, 1>& coded, coder::array<signed char, 1>& bits)
{
    decodeHalfRate(coded, 24.0, bits, ViterbiMetric::soft);
}

void wlanBCCDecode(const coder::array<float, 1>& coded, signed char* bits)
{
    decodeSigBuffer(coded, bits, ViterbiMetric::hard);
}

void b_wlanBCCDecode(const coder::array<float, 1>& coded, signed char* bits)
{
    decodeSigBuffer(coded, bits, ViterbiMetric::soft);
}

void d_wlanBCCDecode(const coder::array<float, 1>& coded, coder::array<signed char, 1>& bits)
{
    decodeHalfRate(coded, 30.0, bits, ViterbiMetric::hard);
}

void c_wlanBCCDecode(const coder::array<float, 1>& coded, coder::array<signed char, 1>& bits)
{
    decodeHalfRate(coded, 30.0, bits, ViterbiMetric::soft);
}

void wlanBCCDecode(const coder::array<float, 1>& coded, double rate, coder::array<signed char, 1>& bits)
{
    decodeAtRate(coded, rate, bits, ViterbiMetric::hard);
}

void b_wlanBCCDecode(const coder::array<float, 1>& coded, double rate, coder::array<signed char, 1>& bits)
{
    decodeAtRate(coded, rate, bits, ViterbiMetric::soft);
}

void wlanBCCDecode(const coder::array<float, 2>& coded, double rate, coder::array<signed char, 2>& bits)
{
    decodeColumnsAtRate(coded, rate, bits, ViterbiMetric::hard);
}

void b_wlanBCCDecode(const coder::array<float, 2>& coded, double rate, coder::array<signed char, 2>& bits)
{
    decodeColumnsAtRate(coded, rate, bits, ViterbiMetric::soft);
}

}  // namespace ZD
