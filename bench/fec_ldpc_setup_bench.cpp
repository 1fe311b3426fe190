// First-use cost of each LDPC code: building its parity-check matrix and
// deriving the encoder configuration (GF(2) factorisation included), and
// building the decoder configuration (quasi-cyclic expansion, transpose and
// index tables). Argument: the code index (1/2 at 648, 1296, 1944, 672; 2/3 at
// 648, 1296, 1944; 3/4 at 648, 1296, 1944, 672; 5/6 at 648, 1296, 1944; 5/8 and
// 13/16 at 672).
#include <benchmark/benchmark.h>

#include "baseband/fec/ldpc/ldpc_decoder_config.h"
#include "baseband/fec/ldpc/ldpc_encoder.h"

namespace {

using namespace ZD::wlan::internal;

void BM_LdpcEncoderFirstUse(benchmark::State& state)
{
    const int index = static_cast<int>(state.range(0));
    for (auto _ : state) {
        LdpcEncoderCache cache;
        benchmark::DoNotOptimize(&ldpcEncoderConfigFor(cache, index));
    }
    state.SetLabel("N=" + std::to_string(ldpcCode(index).codewordLength) + " R=" +
                   std::to_string(ldpcCode(index).rateNum) + "/" + std::to_string(ldpcCode(index).rateDen));
}

void BM_LdpcDecoderFirstUse(benchmark::State& state)
{
    const auto& code = ldpcCode(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        LdpcDecoderCache cache;
        benchmark::DoNotOptimize(&ldpcDecoderConfigFor(cache, code.rate(), code.codewordLength));
    }
    state.SetLabel("N=" + std::to_string(code.codewordLength) + " R=" + std::to_string(code.rateNum) + "/" +
                   std::to_string(code.rateDen));
}

BENCHMARK(BM_LdpcEncoderFirstUse)->DenseRange(0, 15)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LdpcDecoderFirstUse)->DenseRange(0, 15)->Unit(benchmark::kMicrosecond);

}  // namespace
