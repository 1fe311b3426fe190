#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "baseband/engine/zuvevuriru_zedudored.h"
#include "baseband/rx/frontend/rx_stream_state.h"
#include "baseband/rx/frontend/sample_history.h"
#include "baseband/rx/road/rx_decoding_parameters.h"
#include "baseband/rx/road/rx_decoding_results.h"
#include "tests/baseband/rx/frontend/frontend_test_support.h"

namespace {

using namespace rx_test;

// A 20 MHz stream with a simulated sampling offset of 100 ppm (ratio
// 10001/10000), quiet enough never to trigger.
RxDecodingParameters sampleOffsetOptions(std::int64_t hw)
{
    RxDecodingParameters p;
    p.cbw = 20;
    p.samplingRate = 20e6;
    p.resampleRatio = 1.0;
    p.firstSampleHardwareIndex = hw;
    p.int16ScaledInput = 1;
    p.rxSensitivity = 10.0F;
    p.formatDetectionThreshold = 1e6F;
    p.rxSFO = 2000.0F;
    return p;
}

// The stream the history holds after taking `signal` in blocks of `cuts`.
std::vector<cf> historyAfter(const coder::array<creal32_T, 2>& signal, const std::vector<int>& cuts)
{
    ZuvevuriruZedudored engine;
    RxDecodingResults results;
    int first = 0;
    for (int n : cuts) {
        const RxDecodingParameters p = sampleOffsetOptions(first);
        engine.PPDUSignal2Frame(rows(signal, first, n), &p, &results);
        first += n;
    }
    const RxStateHolder& holder = rxStreamState(&engine).holder;
    coder::array<creal32_T, 2> out;
    accessHistoryBuffer(holder, 1, holder.numSamplesAppended, out);
    std::vector<cf> stream;
    for (int i = 0; i < out.size(0); ++i) stream.push_back(at(out, i));
    return stream;
}

TEST(StreamInput, SampleOffsetKeepsItsFilterStateAcrossBlocks)
{
    std::mt19937 rng(18);
    const int total = 6000;
    const coder::array<creal32_T, 2> signal = toArray(noise(total, 1.0, rng));
    const std::vector<cf> whole = historyAfter(signal, {total});
    // 100 ppm more samples than came in, less the filter's look-ahead.
    ASSERT_GT(whole.size(), static_cast<std::size_t>(total - 40));
    for (int trial = 0; trial < 3; ++trial) {
        const std::vector<cf> cut = historyAfter(signal, randomCuts(total, 1500, rng));
        ASSERT_EQ(cut.size(), whole.size()) << trial;
        for (std::size_t i = 0; i < whole.size(); ++i) {
            ASSERT_NEAR(std::abs(cut[i] - whole[i]), 0.0F, 1e-6F) << "trial " << trial << " sample " << i;
        }
    }
}

}  // namespace
