#include "baseband/rx/frontend/packet_detect_fast.h"
#include "baseband/rx/frontend/packet_detect_standard.h"
#include "baseband/rx/frontend/symbol_timing.h"

#include <gtest/gtest.h>

#include <random>

#include "baseband/engine/zuvevuriru_zedudored.h"
#include "tests/baseband/rx/frontend/frontend_test_support.h"

namespace {

using namespace rx_test;

constexpr int kSymbol = 80;  // S at 20 MHz

// Offset of each detector on a window, or -1 for none.
int fastOffset(const coder::array<creal32_T, 2>& window)
{
    coder::array<double, 2> offsets;
    FastPacketDetect(window, 0.9, offsets);
    return offsets.numel() == 0 ? -1 : static_cast<int>(offsets[0]);
}

int standardOffset(coder::array<creal32_T, 2> window, double oversampling = 1.0, const char* cbw = "CBW20")
{
    coder::array<double, 2> offsets;
    auto text = rx_test::text(cbw);
    ZD::wlanPacketDetect(window, text, oversampling, offsets);
    return offsets.numel() == 0 ? -1 : static_cast<int>(offsets[0]);
}

std::vector<cf> plus(std::vector<cf> a, const std::vector<cf>& b)
{
    for (std::size_t i = 0; i < a.size(); ++i) a[i] += b[i];
    return a;
}

TEST(PacketDetectionTest, PeriodicLstfIsAtOffsetZeroAndSilenceIsNothing)
{
    const auto window = toArray(lstf());
    EXPECT_EQ(fastOffset(window), 0);
    EXPECT_EQ(standardOffset(window), 0);
    coder::array<creal32_T, 2> zeros;
    zeros.set_size(2 * kSymbol, 2);
    for (creal32_T& v : zeros) v = {0.0F, 0.0F};
    EXPECT_EQ(fastOffset(zeros), -1);
    EXPECT_EQ(standardOffset(zeros), -1);
    // Two antennas of the same L-STF combine to the same decision.
    EXPECT_EQ(fastOffset(toArray({lstf(), lstf()})), 0);
    // 40 MHz: the period follows the window (fast) or the bandwidth (standard).
    EXPECT_EQ(fastOffset(toArray(lstf(2))), 0);
    EXPECT_EQ(standardOffset(toArray(lstf(2)), 1.0, "cbw4"), 0);
}

TEST(PacketDetectionTest, WindowsTooShortOrPaddedAreHandled)
{
    // A window below 20 rows has no lag to work with.
    EXPECT_EQ(fastOffset(rows(toArray(lstf()), 0, 19)), -1);
    // The standard detector pads a short window with zeros to one block.
    EXPECT_EQ(standardOffset(rows(toArray(lstf()), 0, 70)), 0);
}

struct SweepCase {
    const char* cbw;
    int mhz;
    bool fromTransmitRoad;  // else the standard's sequences written out in the test support
};

class PreambleSweep : public ::testing::TestWithParam<SweepCase> {
protected:
    int symbol() const { return 4 * GetParam().mhz; }

    // The preamble after `delay` zero samples, 8 S samples in all, at 25 dB.
    coder::array<creal32_T, 2> received(const std::vector<cf>& preamble, int delay, std::mt19937& rng) const
    {
        std::vector<cf> x(static_cast<std::size_t>(delay), cf(0, 0));
        x.insert(x.end(), preamble.begin(), preamble.end());
        x.resize(static_cast<std::size_t>(8 * symbol()), cf(0, 0));
        return toArray(plus(x, noise(x.size(), std::pow(10.0, -2.5), rng)));
    }

    // The packet start that fine timing gives after a detection at `detected`,
    // searching the L-LTF 2 S later within +-margin samples.
    std::int64_t timedStart(ZuvevuriruZedudored& engine, const coder::array<creal32_T, 2>& x, int detected,
                            int margin) const
    {
        coder::array<std::int64_t, 2> offsets;
        fastSymbolTimingEstimate(&engine, rows(x, detected + 2 * symbol() - margin, 2 * symbol() + 2 * margin + 1),
                                 text(GetParam().cbw), 1.0, offsets);
        if (offsets.numel() == 0) return -1000;
        std::int64_t offset = offsets[0];
        if (offset < 0 || offset > 2 * margin) offset = margin;  // as the receive road replaces it
        return detected - margin + offset;
    }
};

TEST_P(PreambleSweep, BothDetectorsFindTheStartOverEveryDelayOfASymbol)
{
    ZuvevuriruZedudored engine;
    std::mt19937 rng(25);
    const SweepCase& c = GetParam();
    const std::vector<cf> preamble = c.fromTransmitRoad ? txPreamble(engine, c.cbw) : legacyPreamble();
    const int s = symbol();
    const int m = (s + 12) / 25;  // round(S / 25)
    const int lag = s / 5;        // one L-STF period
    for (int delay = 0; delay < s; ++delay) {
        const auto x = received(preamble, delay, rng);
        const auto window = rows(x, 0, 2 * s);
        const int fast = fastOffset(window);
        const int standard = standardOffset(window, 1.0, c.cbw);
        // The fast detector scores the rising edge of a run of metrics above
        // 0.9, which comes when about a tenth of a period still holds noise.
        EXPECT_GE(fast, delay - lag / 10 - 1) << "delay " << delay;
        EXPECT_LE(fast, delay + 1) << "delay " << delay;
        EXPECT_NEAR(static_cast<double>(timedStart(engine, x, fast, m)), delay, 1) << "delay " << delay;
        // The standard one takes the first metric above 0.5, which comes while
        // about 7 of the 16 lags of a period still hold noise: up to half a
        // period early.
        EXPECT_GE(standard, delay - lag / 2) << "delay " << delay;
        EXPECT_LE(standard, delay + 1) << "delay " << delay;
        // Fine timing recovers the start when its search covers that lead.
        EXPECT_NEAR(static_cast<double>(timedStart(engine, x, std::max(standard, 0), m + lag / 2)), delay, 1)
            << "delay " << delay;
    }
}

INSTANTIATE_TEST_SUITE_P(Preambles, PreambleSweep,
                         ::testing::Values(SweepCase{"CBW20", 20, false}, SweepCase{"CBW20", 20, true},
                                           SweepCase{"CBW80", 80, true}),
                         [](const auto& info) {
                             return std::string(info.param.cbw) + (info.param.fromTransmitRoad ? "_tx" : "_standard");
                         });

TEST(PacketDetectionTest, FlagsFarAheadOfTheLstfAreNoiseNotAReasonToGiveTheWindowUp)
{
    // Two L-STF periods at the window's start raise a few flags, more than 3 L
    // before those of an L-STF at `start`: the standard detector finds the
    // L-STF in this window, up to half a period early, not in the next one.
    std::mt19937 rng(3);
    const std::vector<cf> stf = lstf();
    const int lag = kSymbol / 5;
    for (int start : {60, 70, 80}) {
        std::vector<cf> x = noise(2 * kSymbol, 1e-4, rng);
        for (int i = 0; i < 2 * lag; ++i) x[static_cast<std::size_t>(i)] += stf[static_cast<std::size_t>(i)];
        for (int i = start; i < 2 * kSymbol; ++i) x[static_cast<std::size_t>(i)] += stf[static_cast<std::size_t>(i - start)];
        const int standard = standardOffset(toArray(x));
        EXPECT_GE(standard, start - lag / 2) << start;
        EXPECT_LE(standard, start) << start;
    }
    // Two such bursts 3.5 L apart pass the count together, but the later
    // one's flags alone do not: no packet.
    std::vector<cf> x = noise(2 * kSymbol, 1e-4, rng);
    for (int burst : {0, 7 * lag / 2}) {
        for (int i = 0; i < 2 * lag; ++i) x[static_cast<std::size_t>(burst + i)] += stf[static_cast<std::size_t>(i)];
    }
    EXPECT_EQ(standardOffset(toArray(x)), -1);
}

TEST(PacketDetectionTest, NoiseAloneIsNeverAPacket)
{
    std::mt19937 rng(7);
    for (int trial = 0; trial < 200; ++trial) {
        const auto window = toArray({noise(2 * kSymbol, 1e-3, rng), noise(2 * kSymbol, 1e-3, rng)});
        EXPECT_EQ(fastOffset(window), -1) << trial;
        EXPECT_EQ(standardOffset(window), -1) << trial;
    }
}

}  // namespace
