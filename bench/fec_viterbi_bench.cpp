// Viterbi decoding speed: decoded (information) bits per second (items/s) of the
// rate entry points on noisy streams of about 1.2 million coded bits, hard and
// soft; of every kernel this processor runs, through the span kernel with a warm
// workspace; and of the per-step traceback decoder.
#include "baseband/fec/bcc/bcc_decode.h"
#include "baseband/fec/bcc/bcc_encoder.h"
#include "baseband/fec/bcc/viterbi_decoder.h"
#include "baseband/fec/bcc/viterbi_kernels.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

// Times Viterbi decoding over one shared set of synthetic streams. noisyStream builds each stream
// on first request, by rate, soft or hard values and noise level, and keeps it, so the timed loops
// hold decoding alone. decodeAtRate goes through the rate entry points, while decodeWithKernel and
// the traceback benchmark call the decoders directly with a puncturing pattern and an output
// buffer sized beforehand. The kernel benchmarks are registered by a lambda during static
// initialisation, because their list depends on the processor; the others use the BENCHMARK macro.
constexpr int kCodedBits = 1200000;  // a multiple of every rate's kept bits per period

double rateOf(int index)
{
    // The index is not checked. A fifth rate would also need a larger cache in noisyStream, a new
    // label in decodeAtRate, and wider kernel loops and DenseRange limits.
    static const double rates[] = {0.5, 2.0 / 3.0, 0.75, 5.0 / 6.0};
    return rates[index];
}

// Soft values of a random message through the encoder, with Gaussian noise of
// deviation 0.5, or 0.9 (below the waterfall, where the best state jumps between
// survivors that part far back).
const std::vector<float>& noisyStream(int rateIndex, bool soft, bool waterfall = false)
{
    // An entry is filled once and then left alone, so the returned references stay valid for the
    // whole run. Nothing locks the fill: two threads must not ask for the same missing stream at
    // once.
    static std::vector<float> cache[4][2][2];
    std::vector<float>& out = cache[rateIndex][soft ? 1 : 0][waterfall ? 1 : 0];
    if (!out.empty()) return out;
    const double rate = rateOf(rateIndex);
    // Rounded rather than truncated, since 2/3 and 5/6 have no exact double. The message is 600000
    // bits at rate 1/2 and 1000000 at 5/6.
    const int messageBits = static_cast<int>(std::lround(kCodedBits * rate));
    // The fixed seed gives the soft and hard streams of a rate the same message and the same noise
    // draws, so the hard values are sign decisions on the very samples the soft decoder sees.
    std::mt19937 rng(42);
    coder::array<signed char, 1> message;
    message.set_size(messageBits);
    for (int i = 0; i < messageBits; ++i) message[i] = static_cast<signed char>(rng() & 1);
    coder::array<double, 1> pattern;
    ZD::wlan::internal::bccEncodeParameters(rate, pattern);
    coder::array<signed char, 2> coded;
    ZD::convenc(message, pattern, coded);
    std::normal_distribution<float> noise(0.0f, waterfall ? 0.9f : 0.5f);
    for (int i = 0; i < coded.numel(); ++i) {
        // Bit 0 is sent as +1 and bit 1 as -1. A 1 with noise +0.3 becomes -0.7, which is hard 1;
        // with noise +1.2 it becomes 0.2, which is hard 0, a channel error.
        const float v = (coded[i] ? -1.0f : 1.0f) + noise(rng);
        out.push_back(soft ? v : (v < 0 ? 1.0f : 0.0f));
    }
    return out;
}

void decodeAtRate(benchmark::State& state, bool soft)
{
    const int rateIndex = static_cast<int>(state.range(0));
    const double rate = rateOf(rateIndex);
    const std::vector<float>& stream = noisyStream(rateIndex, soft);
    coder::array<float, 1> in;
    in.set_size(static_cast<int>(stream.size()));
    // Copied before the loop, because the entry points take a coder::array; the copy is not timed.
    for (std::size_t i = 0; i < stream.size(); ++i) in[static_cast<int>(i)] = stream[i];
    coder::array<signed char, 1> bits;
    for (auto _ : state) {
        if (soft) {
            ZD::b_wlanBCCDecode(in, rate, bits);
        } else {
            ZD::wlanBCCDecode(in, rate, bits);
        }
        benchmark::DoNotOptimize(bits.data());
    }
    // The length comes from the last decode, so this has to follow the loop.
    state.SetItemsProcessed(state.iterations() * bits.numel());
    state.SetLabel(rateIndex == 0 ? "1/2" : rateIndex == 1 ? "2/3" : rateIndex == 2 ? "3/4" : "5/6");
}

void BM_ViterbiSoft(benchmark::State& state) { decodeAtRate(state, true); }
void BM_ViterbiHard(benchmark::State& state) { decodeAtRate(state, false); }

void BM_ViterbiSoftTraceback(benchmark::State& state)
{
    const int rateIndex = static_cast<int>(state.range(0));
    const double rate = rateOf(rateIndex);
    const std::vector<float>& stream = noisyStream(rateIndex, true);
    coder::array<double, 1> pattern;
    double depth = 0;
    ZD::wlan::internal::bccEncodeParameters(rate, pattern, depth);
    // An empty pattern means no puncturing. The decoder takes a pointer and a length, so it gets
    // the equivalent 1, 1, which keeps both coded bits of every step.
    if (pattern.numel() == 0) {
        pattern.set_size(2);
        pattern[0] = pattern[1] = 1.0;
    }
    const int steps = ZD::wlan::internal::viterbiStepCount(static_cast<int>(stream.size()), pattern.data(),
                                                           pattern.numel());
    // The decoder receives only a raw pointer, so the buffer must already hold one value per step.
    std::vector<float> decoded(static_cast<std::size_t>(steps));
    for (auto _ : state) {
        ZD::wlan::internal::viterbiDecodeSoftTraceback(stream.data(), static_cast<int>(stream.size()), pattern.data(),
                                                       pattern.numel(), depth, decoded.data());
        benchmark::DoNotOptimize(decoded.data());
    }
    state.SetItemsProcessed(state.iterations() * steps);
}

// One kernel of the family on the stream of a rate, into int8 decisions.
void decodeWithKernel(benchmark::State& state, const ZD::numeric::Kernel<ZD::wlan::internal::ViterbiKernel>& kernel,
                      ZD::wlan::internal::ViterbiMetric metric, int rateIndex, bool waterfall)
{
    // The metric also picks the stream: signed values for soft, 0 or 1 for hard. Mixing them would
    // feed the kernel the wrong kind of input.
    const bool soft = metric == ZD::wlan::internal::ViterbiMetric::soft;
    const std::vector<float>& stream = noisyStream(rateIndex, soft, waterfall);
    const ZD::wlan::internal::BccDecodeSetup setup = ZD::wlan::internal::bccDecodeSetup(rateOf(rateIndex));
    const int steps = ZD::wlan::internal::viterbiStepCount(static_cast<int>(stream.size()), setup.pattern,
                                                           setup.patternLength);
    std::vector<signed char> bits(static_cast<std::size_t>(steps));
    // Declared outside the loop so that every iteration reuses it; inside, each decode would start
    // from a fresh workspace.
    ZD::wlan::internal::ViterbiWorkspace workspace;
    const ZD::wlan::internal::ViterbiStream in{stream, setup.puncturing(), setup.tracebackDepth};
    for (auto _ : state) {
        kernel.function(metric, in, workspace, std::span<signed char>(bits));
        benchmark::DoNotOptimize(bits.data());
    }
    state.SetItemsProcessed(state.iterations() * steps);
}

// BM_ViterbiKernel/<kernel>/<soft|hard>/<rate index>, for every available kernel,
// and BM_ViterbiKernelWaterfall/<kernel>/soft/<rate index> on the noisier streams.
const bool kernelBenchmarks = [] {
    for (const auto& kernel : ZD::wlan::internal::viterbiKernels().available()) {
        for (const auto metric : {ZD::wlan::internal::ViterbiMetric::soft, ZD::wlan::internal::ViterbiMetric::hard}) {
            for (int rateIndex = 0; rateIndex < 4; ++rateIndex) {
                const std::string name = std::string("BM_ViterbiKernel/") + kernel.name + "/" +
                                         (metric == ZD::wlan::internal::ViterbiMetric::soft ? "soft/" : "hard/") +
                                         std::to_string(rateIndex);
                // Captured by value, since the benchmark runs long after these loop variables are
                // gone.
                benchmark::RegisterBenchmark(name.c_str(), [kernel, metric, rateIndex](benchmark::State& state) {
                    decodeWithKernel(state, kernel, metric, rateIndex, false);
                })->Unit(benchmark::kMillisecond);
            }
        }
        for (int rateIndex = 0; rateIndex < 4; ++rateIndex) {
            const std::string name =
                std::string("BM_ViterbiKernelWaterfall/") + kernel.name + "/soft/" + std::to_string(rateIndex);
            benchmark::RegisterBenchmark(name.c_str(), [kernel, rateIndex](benchmark::State& state) {
                decodeWithKernel(state, kernel, ZD::wlan::internal::ViterbiMetric::soft, rateIndex, true);
            })->Unit(benchmark::kMillisecond);
        }
    }
    return true;
}();

// DenseRange includes both ends, so 0 to 3 covers all four rates.
BENCHMARK(BM_ViterbiSoft)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ViterbiHard)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ViterbiSoftTraceback)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace
