// A stream cut into blocks anywhere gives the receive stages the samples, and
// so the results, of the uncut stream: across the wrap of the history, through
// the input frequency shift and through the two-capture merge.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "baseband/engine/zuvevuriru_zedudored.h"
#include "baseband/rx/frontend/cfo_estimate.h"
#include "baseband/rx/frontend/frequency_shift.h"
#include "baseband/rx/frontend/packet_detect_fast.h"
#include "baseband/rx/frontend/packet_detect_standard.h"
#include "baseband/rx/frontend/sample_history.h"
#include "baseband/rx/frontend/symbol_timing.h"
#include "tests/baseband/rx/frontend/frontend_test_support.h"

namespace {

using namespace rx_test;

constexpr int kSymbol = 80;

struct StageResults {
    double fast = -1;
    double standard = -1;
    std::int64_t timing = -1;
    double coarse = 0;
    double fine = 0;
    std::int64_t hwStart = 0;

    bool operator==(const StageResults&) const = default;
};

// The stages on the stream around a packet starting at stream index `start`
// (1-based), as the receive road reads them: detection over [c - S + 1, c + S]
// with c = start + 10, timing, CFO over the L-STF and the L-LTF.
StageResults runStages(ZuvevuriruZedudored& engine, const std::function<void(std::int64_t, std::int64_t,
                                                                              coder::array<creal32_T, 2>&)>& read,
                       std::int64_t start)
{
    StageResults r;
    coder::array<creal32_T, 2> window;
    coder::array<double, 2> offsets;
    const std::int64_t c = start + 10;
    read(c - kSymbol + 1, c + kSymbol, window);
    FastPacketDetect(window, 0.9, offsets);
    r.fast = offsets.numel() ? offsets[0] : -1;
    auto cbw = text("CBW20");
    ZD::wlanPacketDetect(window, cbw, 1.0, offsets);
    r.standard = offsets.numel() ? offsets[0] : -1;
    read(start + 2 * kSymbol - 3, start + 4 * kSymbol + 3, window);
    coder::array<std::int64_t, 2> timing;
    fastSymbolTimingEstimate(&engine, window, text("CBW20"), 1.0, timing);
    r.timing = timing.numel() ? timing[0] : -1;
    read(start, start + 2 * kSymbol - 1, window);
    r.coarse = ZD::wlanCoarseCFOEstimate(window, cbw);
    read(start + 2 * kSymbol, start + 4 * kSymbol - 1, window);
    r.fine = ZD::wlanFineCFOEstimate(window, cbw);
    return r;
}

TEST(StreamContinuityTest, RandomBlocksAcrossTheWrapGiveTheResultsOfOneBlock)
{
    ZuvevuriruZedudored engine;
    RxStateHolder holder;
    constexpr std::int64_t firstHW = 1'000'000;
    ASSERT_TRUE(holder.init(&engine, CBWEnum::CBW20, 100.0, 2, 16, firstHW));  // 20,000 rows
    // 60,000 samples of noise with preambles at 50 kHz offset; one spans the
    // second wrap of the history (index 40,000).
    std::mt19937 rng(2024);
    const std::int64_t starts[] = {15001, 39901, 55001};
    std::vector<std::vector<cf>> columns(2);
    for (auto& column : columns) {
        column = noise(60000, 1e-3, rng);
        const auto preamble = offsetTone(legacyPreamble(), 50e3, 20e6);
        for (std::int64_t s : starts) {
            for (std::size_t i = 0; i < preamble.size(); ++i) column[static_cast<std::size_t>(s - 1) + i] += preamble[i];
        }
    }
    const auto stream = toArray(columns);
    // The receive road's optional input shift, applied block by block.
    constexpr float kInputShift = -12345.0F;

    coder::array<creal32_T, 2> shifted;
    frequencyShift(stream, 20e6, kInputShift, std::int64_t{0}, shifted);
    auto fromOneBlock = [&](std::int64_t first, std::int64_t last, coder::array<creal32_T, 2>& out) {
        out = rows(shifted, static_cast<int>(first - 1), static_cast<int>(last - first + 1));
    };
    auto fromHistory = [&](std::int64_t first, std::int64_t last, coder::array<creal32_T, 2>& out) {
        accessHistoryBuffer(holder, first, last, out);
    };

    std::size_t next = 0;
    std::int64_t done = 0;
    coder::array<creal32_T, 2> block;
    for (int n : randomCuts(60000, 5000, rng)) {
        // Consecutive hardware indices: the block's coordinates as the road records them.
        holder.blockStartIndex = done + 1;
        holder.blockStartHWIndex = firstHW + done;
        frequencyShift(rows(stream, static_cast<int>(done), n), 20e6, kInputShift, holder.inputShiftSamples, block);
        holder.inputShiftSamples += n;
        ASSERT_TRUE(appendSignal2HistoryCache(&engine, holder, block, 100.0, false));
        done += n;
        // Each packet is examined as soon as the history holds all of it.
        while (next < std::size(starts) && starts[next] + 4 * kSymbol + 3 <= done) {
            const std::int64_t start = starts[next++];
            ASSERT_GT(start - kSymbol, done - holder.historyLength) << "the test keeps packets inside the history";
            StageResults streamed = runStages(engine, fromHistory, start);
            StageResults whole = runStages(engine, fromOneBlock, start);
            holder.isPacketDetected = true;
            holder.packetStart = start;
            double time = 0;
            streamed.hwStart = computeHWPacketStart(holder, 20e6, time);
            whole.hwStart = firstHW + start - 1;
            EXPECT_EQ(streamed, whole) << "packet at " << start;
            EXPECT_NEAR(streamed.fast, kSymbol - 11, 1);  // the packet starts at window row S - 11
            EXPECT_EQ(streamed.timing, 3);
            EXPECT_NEAR(streamed.coarse, 50e3 + kInputShift, 2e3);
            EXPECT_NEAR(streamed.fine, 50e3 + kInputShift, 2e3);
        }
    }
    EXPECT_EQ(next, std::size(starts));
}

// The merged stream of two captures per antenna after `cuts`.
coder::array<creal32_T, 2> mergedStream(ZuvevuriruZedudored& engine, const coder::array<creal32_T, 2>& captures,
                                        double ratio, const std::vector<int>& cuts)
{
    RxStateHolder holder;
    EXPECT_TRUE(holder.init(&engine, CBWEnum::CBW20, 1.0, captures.size(1) / 2, 16, -1));
    int done = 0;
    for (int n : cuts) {
        EXPECT_TRUE(appendSignal2HistoryCache(&engine, holder, rows(captures, done, n), ratio, true));
        done += n;
    }
    coder::array<creal32_T, 2> out;
    accessHistoryBuffer(holder, 1, holder.numSamplesAppended, out);
    return out;
}

TEST(StreamContinuityTest, MergedCapturesDoNotDependOnTheBlockCuts)
{
    ZuvevuriruZedudored engine;
    std::mt19937 rng(77);
    const int total = 12000;
    const auto captures = toArray({noise(total, 1.0, rng), noise(total, 1.0, rng), noise(total, 1.0, rng),
                                   noise(total, 1.0, rng)});
    for (double ratio : {1.0, 0.8}) {
        const auto whole = mergedStream(engine, captures, ratio, {total});
        const auto cut = mergedStream(engine, captures, ratio, randomCuts(total, 1500, rng));
        ASSERT_EQ(whole.size(1), 2);
        // About twice the rate (times the ratio); the last filter half waits for more input.
        EXPECT_NEAR(whole.size(0), 2 * ratio * total, 60) << ratio;
        ASSERT_EQ(cut.size(0), whole.size(0)) << ratio;
        for (int i = 0; i < whole.numel(); ++i) {
            ASSERT_EQ(cut[i].re, whole[i].re) << ratio << " sample " << i;
            ASSERT_EQ(cut[i].im, whole[i].im) << ratio << " sample " << i;
        }
    }
}

TEST(StreamContinuityTest, MergeMovesEachCaptureByAQuarterOfTheRate)
{
    ZuvevuriruZedudored engine;
    // A +1 MHz tone at 10 MHz in the lower capture only: after doubling and the
    // -5 MHz shift it lies at -4 MHz of the 20 MHz stream.
    const int total = 4000;
    std::vector<cf> tone(total);
    for (int n = 0; n < total; ++n) tone[n] = std::polar(1.0F, static_cast<float>(2 * M_PI * 0.1 * n));
    const auto merged = mergedStream(engine, toArray({tone, std::vector<cf>(total)}), 1.0, {1000, 3000});
    cf acc = 0;
    for (int n = 1000; n < 7000; ++n) acc += at(merged, n) * std::conj(at(merged, n - 1));
    EXPECT_NEAR(std::arg(acc), 2 * M_PI * (-4.0 / 20.0), 1e-3);
}

}  // namespace
