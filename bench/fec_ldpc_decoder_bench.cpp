// Decoded information throughput of the four LDPC decoders on the 1944-bit
// codes at rates 1/2 and 5/6, 6 iterations with and without early
// termination, at an Eb/N0 near each code's waterfall (2.5 dB for rate 1/2,
// 4.5 dB for rate 5/6). One benchmark iteration decodes one codeword on one
// core; the counter reports information Mbit/s.
#include <benchmark/benchmark.h>

#include <vector>

#include "baseband/fec/ldpc/ldpc_codec_cache.h"
#include "baseband/fec/ldpc/ldpc_decode.h"
#include "tests/baseband/fec/ldpc_test_channel.h"

namespace {

using namespace ZD::wlan::internal;

constexpr int kPool = 64;

void BM_LdpcDecode(benchmark::State& state)
{
    const int algorithm = static_cast<int>(state.range(0));
    const bool halfRate = state.range(1) == 1;
    const bool early = state.range(2) != 0;
    const double rate = halfRate ? 0.5 : 5.0 / 6.0;
    const double ebN0 = halfRate ? 2.5 : 4.5;
    const double parameter = algorithm == 2 ? 0.75 : algorithm == 3 ? 0.5 : 0.0;
    LdpcCodecCache cache;
    const auto words = ldpc_test::randomCodewords(cache.encoder, rate, 1944, kPool, 31);
    const auto llr = ldpc_test::awgnLlrs(words, rate, ebN0, 57);
    const ZD::ldpcDecoderConfig& config = ldpcDecoderConfigFor(cache.decoder, rate, 1944);
    const ZD::LdpcDecodeOptions options = ZD::ldpcDecodeOptions(algorithm, 6, early ? "early" : "max", parameter,
                                                                parameter);
    std::vector<signed char> bits(static_cast<std::size_t>(words.k));
    double iterations = 0.0;
    double totalIterations = 0.0;
    int next = 0;
    for (auto _ : state) {
        ZD::decodeLdpcCodewords({llr.data() + static_cast<std::size_t>(next) * 1944, 1944}, config, options, bits,
                                {&iterations, 1}, cache.decoderWork);
        benchmark::DoNotOptimize(bits.data());
        totalIterations += iterations;
        next = (next + 1) % kPool;
    }
    state.counters["info_Mbit/s"] =
        benchmark::Counter(static_cast<double>(words.k) * 1e-6 * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
    state.counters["mean_iterations"] = totalIterations / static_cast<double>(state.iterations());
}

// Arguments: algorithm (0 bp, 1 layered-bp, 2 norm-min-sum, 3 offset-min-sum),
// rate (1 for 1/2, 5 for 5/6), early termination (1) or not (0).
BENCHMARK(BM_LdpcDecode)->ArgsProduct({{0, 1, 2, 3}, {1, 5}, {0, 1}})->Unit(benchmark::kMicrosecond);

}  // namespace
