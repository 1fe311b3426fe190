// Frame error rate of the four LDPC decoders over BPSK/AWGN for the 1944-bit
// codes of rates 1/2 and 5/6, at the receive defaults (6 iterations, early
// termination, scaling factor 0.75, offset 0.5). Each run decodes a fixed
// seeded set of codewords (400 in the sweep; 10^4 for the default method at
// three points of each waterfall, where the FER is known to within about
// +-0.01) and reports the FER as a counter; the time is only what the run took.
#include <benchmark/benchmark.h>

#include <vector>

#include "baseband/fec/ldpc/ldpc_codec_cache.h"
#include "baseband/fec/ldpc/ldpc_decode.h"
#include "tests/baseband/fec/ldpc_test_channel.h"

namespace {

using namespace ZD::wlan::internal;

constexpr int kIterations = 6;

void BM_LdpcFer(benchmark::State& state)
{
    const int algorithm = static_cast<int>(state.range(0));
    const double rate = state.range(1) == 1 ? 0.5 : 5.0 / 6.0;
    const double ebN0 = static_cast<double>(state.range(2)) / 4.0;
    const double parameter = algorithm == 2 ? 0.75 : algorithm == 3 ? 0.5 : 0.0;
    const int codewords = static_cast<int>(state.range(3));
    LdpcCodecCache cache;
    const auto words = ldpc_test::randomCodewords(cache.encoder, rate, 1944, codewords, 2024);
    const auto llr = ldpc_test::awgnLlrs(words, rate, ebN0, 99 + static_cast<unsigned>(state.range(2)));
    const ZD::ldpcDecoderConfig& config = ldpcDecoderConfigFor(cache.decoder, rate, 1944);
    const ZD::LdpcDecodeOptions options = ZD::ldpcDecodeOptions(algorithm, kIterations, "early", parameter, parameter);
    std::vector<signed char> bits(static_cast<std::size_t>(words.k) * codewords);
    std::vector<double> iterations(codewords);
    int errors = 0;
    for (auto _ : state) {
        ZD::decodeLdpcCodewords(llr, config, options, bits, iterations, cache.decoderWork);
        errors = 0;
        for (int c = 0; c < codewords; ++c) {
            for (int i = 0; i < words.k; ++i) {
                if (bits[static_cast<std::size_t>(c) * words.k + i] != words.bits[static_cast<std::size_t>(c) * 1944 + i]) {
                    ++errors;
                    break;
                }
            }
        }
    }
    state.counters["FER"] = static_cast<double>(errors) / codewords;
    state.counters["EbN0_dB"] = ebN0;
}

// Arguments: algorithm (0 bp, 1 layered-bp, 2 norm-min-sum, 3 offset-min-sum),
// rate (1 for 1/2, 5 for 5/6), Eb/N0 in quarter dB, codewords.
void sweep(benchmark::internal::Benchmark* b)
{
    for (int algorithm = 0; algorithm < 4; ++algorithm) {
        for (int q = 4; q <= 16; ++q) b->Args({algorithm, 1, q, 400});   // 1 .. 4 dB
        for (int q = 12; q <= 24; ++q) b->Args({algorithm, 5, q, 400});  // 3 .. 6 dB
    }
    for (int q = 6; q <= 8; ++q) b->Args({1, 1, q, 10000});    // 1.5 .. 2 dB
    for (int q = 13; q <= 15; ++q) b->Args({1, 5, q, 10000});  // 3.25 .. 3.75 dB
}

BENCHMARK(BM_LdpcFer)->Apply(sweep)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
