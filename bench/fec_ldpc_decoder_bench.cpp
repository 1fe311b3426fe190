// Decoded information throughput of the LDPC decoders on the 1944-bit codes at
// rates 1/2 and 5/6, 6 iterations with and without early termination, at an
// Eb/N0 near each code's waterfall (2.5 dB for rate 1/2, 4.5 dB for rate 5/6),
// single thread. The counter reports information Mbit/s.
//
// BM_LdpcDecode: one codeword per call through the dispatcher, each of the
// four methods (the min-sum methods on the best kernel within one codeword).
// BM_LdpcMinSumKernel: normalised min-sum (scale 0.75) on each kernel set the
// processor runs, within one codeword and across codewords (a full vector of
// them per call). BM_LayeredBPKernel: layered belief propagation on each
// kernel the processor runs, also at a high signal-to-noise ratio.
#include <benchmark/benchmark.h>
#include <cblas.h>

#include <vector>

#include "baseband/fec/ldpc/ldpc_codec_cache.h"
#include "baseband/fec/ldpc/ldpc_decode.h"
#include "baseband/fec/ldpc/ldpc_kernel_registry.h"
#include "tests/baseband/fec/ldpc_test_channel.h"

namespace {

namespace ldpc = ZD::comm::internal::ldpc;
using namespace ZD::wlan::internal;

constexpr int kPool = 64;

struct Channel {
    LdpcCodecCache cache;
    ldpc_test::Codewords words;
    std::vector<float> llr;

    // At the waterfall's Eb/N0, or at `ebN0Db` where given.
    explicit Channel(bool halfRate, double ebN0Db = 0.0)
    {
        // As the engine does: the code setup's small matrix products leave
        // BLAS threads spinning beside the decoder otherwise.
        openblas_set_num_threads(1);
        const double rate = halfRate ? 0.5 : 5.0 / 6.0;
        words = ldpc_test::randomCodewords(cache.encoder, rate, 1944, kPool, 31);
        llr = ldpc_test::awgnLlrs(words, rate, ebN0Db != 0.0 ? ebN0Db : halfRate ? 2.5 : 4.5, 57);
    }
    const ZD::ldpcDecoderConfig& config() { return ldpcDecoderConfigFor(cache.decoder, halfRate() ? 0.5 : 5.0 / 6.0, 1944); }
    bool halfRate() const { return words.k == 972; }
};

void report(benchmark::State& state, int infoBits, long codewords, double totalIterations)
{
    state.counters["info_Mbit/s"] =
        benchmark::Counter(static_cast<double>(infoBits) * 1e-6 * static_cast<double>(codewords),
                           benchmark::Counter::kIsRate);
    state.counters["mean_iterations"] = totalIterations / static_cast<double>(codewords);
}

void BM_LdpcDecode(benchmark::State& state)
{
    const int algorithm = static_cast<int>(state.range(0));
    Channel ch(state.range(1) == 1);
    const double parameter = algorithm == 2 ? 0.75 : algorithm == 3 ? 0.5 : 0.0;
    const ZD::LdpcDecodeOptions options =
        ZD::ldpcDecodeOptions(algorithm, 6, state.range(2) != 0 ? "early" : "max", parameter, parameter);
    const ZD::ldpcDecoderConfig& config = ch.config();
    std::vector<signed char> bits(static_cast<std::size_t>(ch.words.k));
    double iterations = 0.0;
    double totalIterations = 0.0;
    int next = 0;
    for (auto _ : state) {
        ZD::decodeLdpcCodewords({ch.llr.data() + static_cast<std::size_t>(next) * 1944, 1944}, config, options, bits,
                                {&iterations, 1}, ch.cache.decoderWork);
        benchmark::DoNotOptimize(bits.data());
        totalIterations += iterations;
        next = (next + 1) % kPool;
    }
    report(state, ch.words.k, static_cast<long>(state.iterations()), totalIterations);
}

// Arguments: algorithm (0 bp, 1 layered-bp, 2 norm-min-sum, 3 offset-min-sum),
// rate (1 for 1/2, 5 for 5/6), early termination (1) or not (0).
BENCHMARK(BM_LdpcDecode)->ArgsProduct({{0, 1, 2, 3}, {1, 5}, {0, 1}})->Unit(benchmark::kMicrosecond);

// Normalised min-sum on a block of codewords through the dispatcher, as a PPDU
// decoder calls it (13 codewords: 1500 octets at rate 1/2; 20: 4000 octets at
// rate 5/6, one vector and four more on a 16-lane processor): the best kernel
// across codewords, a lane taking the next codeword when its own ends (early
// termination) or at the iteration limit.
void BM_LdpcDecodeBlock(benchmark::State& state)
{
    const int codewords = static_cast<int>(state.range(0));
    Channel ch(state.range(1) == 1);
    const ZD::LdpcDecodeOptions options =
        ZD::ldpcDecodeOptions(2, 6, state.range(2) != 0 ? "early" : "max", 0.75, 0.75);
    const ZD::ldpcDecoderConfig& config = ch.config();
    std::vector<signed char> bits(static_cast<std::size_t>(ch.words.k) * codewords);
    std::vector<double> iterations(static_cast<std::size_t>(codewords));
    double totalIterations = 0.0;
    int next = 0;
    for (auto _ : state) {
        ZD::decodeLdpcCodewords({ch.llr.data() + static_cast<std::size_t>(next) * 1944,
                                 static_cast<std::size_t>(1944) * codewords},
                                config, options, bits, iterations, ch.cache.decoderWork);
        benchmark::DoNotOptimize(bits.data());
        for (double i : iterations) totalIterations += i;
        next = (next + codewords) % (kPool - codewords + 1);
    }
    report(state, ch.words.k, static_cast<long>(state.iterations()) * codewords, totalIterations);
}

// Arguments: codewords, rate (1 for 1/2, 5 for 5/6), early termination.
BENCHMARK(BM_LdpcDecodeBlock)->ArgsProduct({{13, 20, 32}, {1, 5}, {0, 1}})->Unit(benchmark::kMicrosecond);

void BM_LdpcMinSumKernel(benchmark::State& state)
{
    const auto& entry = ldpc::ldpcMinSumRegistry().all()[static_cast<std::size_t>(state.range(0))];
    if (!ZD::numeric::instructionSetEnabled(entry.isa)) {
        state.SkipWithError("kernel above what this processor runs or ZUVEVURIRU_ISA admits");
        return;
    }
    const ldpc::LdpcMinSumKernels& kernels = entry.function();
    const bool across = state.range(1) != 0;
    Channel ch(state.range(2) == 1);
    const bool early = state.range(3) != 0;
    state.SetLabel(std::string(entry.name) + (across ? " across codewords" : " within one codeword"));
    const ldpc::DecoderTables t = ldpc::DecoderTables::of(ch.config());
    ldpc::DecoderWorkspace& ws = ch.cache.decoderWork;
    ws.reserveVector(t);
    const int group = across ? kernels.lanes : 1;
    std::vector<float> word(static_cast<std::size_t>(1944) * group);
    std::vector<double> parity(static_cast<std::size_t>(t.m));
    std::vector<double> iterations(static_cast<std::size_t>(group));
    double totalIterations = 0.0;
    int next = 0;
    for (auto _ : state) {
        const float* in = ch.llr.data() + static_cast<std::size_t>(next) * 1944;
        if (across) {
            kernels.acrossCodewords(in, group, 6, t, early, 0.75f, 0.0f, word.data(), iterations.data(), ws);
        } else {
            std::copy(in, in + 1944, word.begin());
            iterations[0] = kernels.withinCodeword(word.data(), 6, t, early, 0.75f, 0.0f, parity.data(), ws);
        }
        benchmark::DoNotOptimize(word.data());
        for (double i : iterations) totalIterations += i;
        next = (next + group) % (kPool - group + 1);
    }
    report(state, ch.words.k, static_cast<long>(state.iterations()) * group, totalIterations);
}

// Arguments: kernel (registry order: 0 generic, 1 avx2, 2 avx512), within one
// codeword (0) or across codewords (1), rate (1 or 5), early termination.
BENCHMARK(BM_LdpcMinSumKernel)->ArgsProduct({{0, 1, 2}, {0, 1}, {1, 5}, {0, 1}})->Unit(benchmark::kMicrosecond);

// Layered belief propagation on each kernel the processor runs, one codeword
// per call, 6 iterations: at the waterfall, at 10 dB, where most layers are
// certain after the first iteration, or on the strong values of a clean PPDU
// with a sixteenth of each codeword erased at its end, as punctured bits
// arrive (one iteration ends it with early termination).
void BM_LayeredBPKernel(benchmark::State& state)
{
    const auto& entry = ldpc::layeredBPRegistry().all()[static_cast<std::size_t>(state.range(0))];
    if (!ZD::numeric::instructionSetEnabled(entry.isa)) {
        state.SkipWithError("kernel above what this processor runs or ZUVEVURIRU_ISA admits");
        return;
    }
    const int channel = static_cast<int>(state.range(2));
    Channel ch(state.range(1) == 1, channel != 0 ? 10.0 : 0.0);
    if (channel == 2) {
        for (std::size_t i = 0; i < ch.llr.size(); ++i) {
            ch.llr[i] = i % 1944 >= 1944 - 1944 / 16 ? 0.0f : ch.words.bits[i] != 0 ? -400.0f : 400.0f;
        }
    }
    const bool early = state.range(3) != 0;
    const char* names[] = {" at the waterfall", " at 10 dB", " clean, erased bits"};
    state.SetLabel(std::string(entry.name) + names[channel]);
    const ldpc::DecoderTables t = ldpc::DecoderTables::of(ch.config());
    ldpc::DecoderWorkspace& ws = ch.cache.decoderWork;
    std::vector<float> word(1944);
    std::vector<double> parity(static_cast<std::size_t>(t.m));
    double totalIterations = 0.0;
    int next = 0;
    for (auto _ : state) {
        const float* in = ch.llr.data() + static_cast<std::size_t>(next) * 1944;
        std::copy(in, in + 1944, word.begin());
        totalIterations += entry.function(word.data(), 6, t, early, parity.data(), ws);
        benchmark::DoNotOptimize(word.data());
        next = (next + 1) % kPool;
    }
    report(state, ch.words.k, static_cast<long>(state.iterations()), totalIterations);
}

// Arguments: kernel (registry order: 0 generic, 1 avx2, 2 avx512), rate (1 or 5),
// channel (0 the waterfall, 1 10 dB, 2 clean with erased bits), early termination.
BENCHMARK(BM_LayeredBPKernel)->ArgsProduct({{0, 1, 2}, {1, 5}, {0, 1, 2}, {0, 1}})->Unit(benchmark::kMicrosecond);

}  // namespace
