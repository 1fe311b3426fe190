#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "baseband/config/ru/ru_subcarrier_cache.h"
#include "baseband/engine/zuvevuriru_zedudored.h"
#include "baseband/rx/frontend/rx_stream_state.h"
#include "baseband/rx/road/ppdu_end.h"
#include "baseband/rx/road/preamble_stages.h"
#include "baseband/rx/road/result_acceleration_cache.h"
#include "baseband/rx/road/rx_decoding_parameters.h"
#include "baseband/rx/road/rx_decoding_results.h"

namespace {

RxDecodingParameters options(std::uint16_t cbw, std::int64_t hw)
{
    RxDecodingParameters p;
    p.cbw = cbw;
    p.samplingRate = cbw * 1e6;
    p.resampleRatio = 1.0;
    p.firstSampleHardwareIndex = hw;
    p.int16ScaledInput = 1;
    p.rxSensitivity = 10.0F;
    p.formatDetectionThreshold = 1e6F;
    return p;
}

coder::array<creal32_T, 2> constant(int rows, float value)
{
    coder::array<creal32_T, 2> x;
    x.set_size(rows, 1);
    for (creal32_T& v : x) v = {value, 0.0F};
    return x;
}

// Parts of equal size and alternating sign: a level without a DC offset,
// which the front end would take off.
coder::array<creal32_T, 2> alternating(int rows, float value)
{
    coder::array<creal32_T, 2> x = constant(rows, value);
    for (int i = 1; i < rows; i += 2) x[i].re = -value;
    return x;
}

struct Engine {
    ZuvevuriruZedudored engine;
    RxDecodingResults results;
    RxStateHolder& holder() { return rxStreamState(&engine).holder; }
    void step(const coder::array<creal32_T, 2>& x, const RxDecodingParameters& p)
    {
        engine.PPDUSignal2Frame(x, &p, &results);
    }
};

// Level of a window as the trigger measures it: 20 log10 of the mean of the
// 2 n absolute parts, referred to the int16 full scale.
double level(double sumOfParts, double parts) { return 20 * std::log10(sumOfParts / parts) - 20 * std::log10(32768.0); }

TEST(ReceiveStateMachine, NoiseFloorFallsAtOnceRisesSlowlyAndHoldsWhenTriggered)
{
    Engine e;
    const float a = 10.0F;
    // First window: stream indices -80 .. 240, of which 240 hold samples.
    e.step(alternating(240, a), options(20, 0));
    // Quieter than the start value: the floor falls to it at once.
    const float first = static_cast<float>(level(240 * a, 642));
    EXPECT_FLOAT_EQ(e.holder().noiseFloor, first);
    // Second window, 160 .. 480, all samples.
    e.step(alternating(240, a), options(20, 240));
    const float second = static_cast<float>(0.01 * level(321 * a, 642)) + 0.99F * first;
    EXPECT_FLOAT_EQ(e.holder().noiseFloor, second);
    EXPECT_FALSE(e.holder().isPowerTriggered);
    // A loud window fires: the floor stays.
    e.step(alternating(240, 5000.0F), options(20, 480));
    EXPECT_EQ(e.holder().noiseFloor, second);
    EXPECT_NE(e.results.timer.slots()[0], 0u);
}

TEST(ReceiveStateMachine, HardwareIndicesDropSeenRowsAndRestartAfterAGap)
{
    Engine e;
    RxDecodingParameters p = options(20, 100);
    p.firstSampleHardwareTime = 1.0;
    e.step(constant(500, 1.0F), p);
    EXPECT_EQ(e.holder().numSamplesAppended, 500);
    EXPECT_EQ(e.results.expectedInputIndex, 600);
    // Overlapping by 200 rows: only the last 100 are new.
    p.firstSampleHardwareIndex = 400;
    e.step(constant(300, 1.0F), p);
    EXPECT_EQ(e.holder().numSamplesAppended, 600);
    EXPECT_DOUBLE_EQ(e.holder().blockStartTime, 1.0 + 200 / 20e6);
    // Every row seen before: nothing appended.
    p.firstSampleHardwareIndex = 150;
    e.step(constant(100, 1.0F), p);
    EXPECT_EQ(e.holder().numSamplesAppended, 600);
    // An empty block neither resets nor appends.
    p.resetDecoderState = 1;
    e.step(constant(0, 1.0F), p);
    EXPECT_EQ(e.holder().numSamplesAppended, 600);
    // A gap restarts the stream at the new index.
    p.resetDecoderState = 0;
    p.firstSampleHardwareIndex = 5000;
    e.step(constant(50, 1.0F), p);
    EXPECT_EQ(e.holder().numSamplesAppended, 50);
    EXPECT_EQ(e.results.expectedInputIndex, 5050);
}

TEST(ReceiveStateMachine, RefusesBandwidthsItDoesNotReceive)
{
    for (std::uint16_t cbw : {0, 5, 10, 30, 640}) {
        Engine e;
        e.results.hasSignalsRemain = 1;
        e.step(constant(1000, 100.0F), options(cbw, 0));
        EXPECT_EQ(e.results.hasSignalsRemain, 0) << cbw;
        EXPECT_EQ(e.holder().numSamplesAppended, 0) << cbw;
    }
}

// 4 us symbols from the L-STF to the end of the data, by the standard's
// N_SYM = ceil((16 + 8 LENGTH + 6) / N_DBPS) after 5 preamble symbols.
TEST(ReceiveStateMachine, LSIGDurationFollowsTheStandardsSymbolCount)
{
    struct Case {
        double rate, length;
        std::int64_t symbols;
    } cases[] = {
        {0, 104, 5 + 36},   // 6 Mbit/s: 854 bits / 24
        {7, 1500, 5 + 56},  // 54 Mbit/s: 12022 / 216
        {4, 1, 5 + 1},      // 24 Mbit/s: 30 / 96
        {0, 0, 5 + 1},      // SERVICE and tail alone
        {8, 100, 0},        // no such rate
        {-1, 100, 0},
        {0, -3, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(legacyPPDUSymbols(c.rate, c.length), c.symbols) << c.rate << " " << c.length;
    }
}

TEST(ReceiveStateMachine, FormatTextsMapToPacketFormats)
{
    struct Case {
        const char* text;
        std::uint8_t code;
        bool extended;
    } cases[] = {{"Non-HT", 0, false}, {"HT-MF", 1, false},  {"VHT", 2, false},     {"HE-SU", 3, false},
                 {"HE-EXT-SU", 3, true}, {"HE-MU", 4, false}, {"EHT-SU", 5, false}, {"EHT-MU", 6, false},
                 {"HT-GF", 255, false},  {"HE-TB", 255, false}, {"Unknown", 255, false}, {"VHTX", 255, false}};
    for (const Case& c : cases) {
        coder::array<char, 2> t;
        const std::string s = c.text;
        t.set_size(1, static_cast<int>(s.size()));
        for (std::size_t i = 0; i < s.size(); ++i) t[static_cast<int>(i)] = s[i];
        bool extended = !c.extended;
        EXPECT_EQ(packetFormatOf(t, extended), c.code) << c.text;
        EXPECT_EQ(extended, c.extended) << c.text;
    }
}

TEST(ReceiveStateMachine, CacheStructuresGetTheirFirstShapesAgainOnRepeat)
{
    ZuvevuriruZedudored engine;
    ResultAccelerationCache cache;
    for (int round = 0; round < 2; ++round) {
        buildRxDecodingCacheStructs(&engine, cache);
        EXPECT_EQ(cache.levels.numel(), 0);
        EXPECT_EQ(cache.bytes.numel(), 0);
        ASSERT_EQ(cache.mpdus.numel(), 1);
        EXPECT_EQ(cache.mpdus[0].f1.numel(), 0);
        ASSERT_EQ(cache.channel.numel(), 1);
        ASSERT_EQ(cache.channelBlocks.numel(), 1);
        EXPECT_EQ(cache.channelBlocks[0].f1.numel(), 1);
        ASSERT_EQ(cache.userChannelBlocks.numel(), 1);
        ASSERT_EQ(cache.userChannelBlocks[0].f1.numel(), 1);
        EXPECT_EQ(cache.userChannelBlocks[0].f1[0].f1.numel(), 1);
        // The HE OFDM information of the default HE SU configuration is in the
        // engine's RU memo: the 242-tone RU of 20 MHz, 234 data and 8 pilot tones.
        const RuSubcarrierCache& memo = ZD::wlan::internal::heRuCache(&engine);
        coder::array<char, 2> key;
        ZD::wlan::internal::ruCacheKey(20, 242, 1, key);
        EXPECT_EQ(std::string(memo.key.begin(), memo.key.end()), std::string(key.begin(), key.end()));
        EXPECT_EQ(memo.dataTones.numel(), 234);
        EXPECT_EQ(memo.pilotTones.numel(), 8);
        cache.bytes.set_size(9);
    }
}

}  // namespace
