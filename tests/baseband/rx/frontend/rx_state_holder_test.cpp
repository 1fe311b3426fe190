#include "baseband/rx/frontend/rx_state_holder.h"

#include <gtest/gtest.h>

#include "baseband/engine/zuvevuriru_zedudored.h"
#include "baseband/rx/frontend/rx_stream_state.h"
#include "baseband/rx/frontend/sample_history.h"
#include "tests/baseband/rx/frontend/frontend_test_support.h"

namespace {

TEST(RxStateHolderTest, InitSizesTheStreamForBandwidthAndRate)
{
    ZuvevuriruZedudored engine;
    struct Case {
        CBWEnum cbw;
        double ratio;
        std::int64_t symbol;
        std::int64_t history;
        double fft;
    };
    const Case cases[] = {
        {CBWEnum::CBW20, 2.0, 80, 1'000'000, 64},
        {CBWEnum::CBW40, 1.0, 160, 4'000'000, 128},
        {CBWEnum::CBW160, 1.0, 640, 16'000'000, 512},
        {CBWEnum::CBW20, 0.8, 80, 2'500'000, 64},
    };
    for (const Case& c : cases) {
        RxStateHolder holder;
        ASSERT_TRUE(holder.init(&engine, c.cbw, c.ratio, 1, 16, 5));
        EXPECT_EQ(holder.symbolLength, c.symbol);
        EXPECT_EQ(holder.historyLength, c.history);
        EXPECT_EQ(holder.historyBuffer.size(0), 0);  // allocated as the stream fills it
        EXPECT_EQ(holder.historyBuffer.size(1), 1);
        EXPECT_EQ(holder.legacyFFTLength, c.fft);
        EXPECT_EQ(holder.legacyCPLength, c.fft / 4);
        EXPECT_EQ(holder.numLegacyTones, 56 * c.fft / 64);  // the pre-EHT legacy tones, +-28 per subchannel
        EXPECT_EQ(holder.preambleBuffer.size(0), 10 * c.symbol);
        EXPECT_EQ(std::string(holder.channelBandwidthText.begin(), holder.channelBandwidthText.end()),
                  "CBW" + std::to_string(static_cast<int>(c.cbw)));
        EXPECT_EQ(holder.blockStartHWIndex, 5);
        EXPECT_EQ(holder.writePosition, 1);
        EXPECT_EQ(holder.demandEnd, -1);
        EXPECT_EQ(holder.packetFormat, 255);
        EXPECT_EQ(holder.lltfChannelEstimate.size(0), 100);
    }
}

TEST(RxStateHolderTest, RefusesBandwidthsRatesAndAntennaCountsItCannotServe)
{
    ZuvevuriruZedudored engine;
    RxStateHolder holder;
    EXPECT_FALSE(holder.init(&engine, CBWEnum::CBW5, 1.0, 1, 16, 0));
    EXPECT_FALSE(holder.init(&engine, static_cast<CBWEnum>(33), 1.0, 1, 16, 0));
    EXPECT_FALSE(holder.init(&engine, CBWEnum::CBW20, 0.0, 1, 16, 0));
    EXPECT_FALSE(holder.init(&engine, CBWEnum::CBW20, std::nan(""), 1, 16, 0));
    EXPECT_FALSE(holder.init(&engine, CBWEnum::CBW20, 1.0, 0, 16, 0));
    EXPECT_FALSE(holder.init(&engine, CBWEnum::CBW20, 1e-6, 1, 16, 0));  // a history beyond any array
    EXPECT_EQ(holder.historyLength, 0);
    ASSERT_TRUE(holder.init(&engine, CBWEnum::CBW320, 100.0, 1, 16, 0));
    EXPECT_EQ(holder.symbolLength, 1280);
    EXPECT_EQ(holder.numSubchannels, 16);
    // A refused reset leaves the working stream as it was.
    EXPECT_FALSE(holder.reset(&engine, CBWEnum::CBW10, 1.0, 1, 16, 0));
    EXPECT_EQ(holder.channelBandwidth, CBWEnum::CBW320);
}

TEST(RxStateHolderTest, ShallowResetRestartsTheStreamAndKeepsTheHistory)
{
    ZuvevuriruZedudored engine;
    RxStateHolder holder;
    ASSERT_TRUE(holder.init(&engine, CBWEnum::CBW20, 2000.0, 2, 8, -1));  // 1000 rows
    EXPECT_EQ(holder.noiseFloor, -50.0F);
    EXPECT_EQ(holder.initialNoiseFloor, -50.0F);
    auto block = rx_test::toArray({std::vector<rx_test::cf>(300, {1, 2}), std::vector<rx_test::cf>(300, {3, 4})});
    ASSERT_TRUE(appendSignal2HistoryCache(&engine, holder, block, 2000.0, false));
    holder.consumedIndex = 120;
    holder.cfo = 5;
    const creal32_T* storage = holder.historyBuffer.data();

    holder.reset(&engine, CBWEnum::CBW20, 2000.0, 2, 16, 77);
    EXPECT_EQ(holder.historyBuffer.data(), storage);
    EXPECT_EQ(holder.historyBuffer[0].re, 1.0F);  // contents kept
    EXPECT_EQ(holder.numSamplesAppended, 0);
    EXPECT_EQ(holder.consumedIndex, 0);
    EXPECT_EQ(holder.writePosition, 1);
    EXPECT_EQ(holder.cfo, 0.0F);
    EXPECT_EQ(holder.noiseFloor, -78.0F);
    EXPECT_EQ(holder.blockStartHWIndex, 77);
    EXPECT_EQ(holder.packetDetectionThreshold, 0.9);

    // Another antenna count starts a new, empty history.
    holder.reset(&engine, CBWEnum::CBW20, 2000.0, 1, 16, 0);
    EXPECT_EQ(holder.historyBuffer.size(1), 1);
    EXPECT_EQ(holder.historyBuffer.size(0), 0);
}

TEST(RxStateHolderTest, PrepareForNewFrameClearsOnlyThePacket)
{
    ZuvevuriruZedudored engine;
    RxStateHolder holder;
    ASSERT_TRUE(holder.init(&engine, CBWEnum::CBW20, 1.0, 1, 16, 0));
    holder.isPacketDetected = true;
    holder.isVHTSIGADecoded = true;
    holder.packetFormat = 2;
    holder.hwPacketStart = 99;
    holder.packetStart = 400;
    holder.consumedIndex = 1234;
    holder.demandStart = 1200;
    holder.demandEnd = 1300;
    holder.cfo = 1e3F;
    holder.prepareForNewFrame();
    EXPECT_FALSE(holder.isPacketDetected);
    EXPECT_FALSE(holder.isVHTSIGADecoded);
    EXPECT_EQ(holder.packetFormat, 255);
    EXPECT_EQ(holder.hwPacketStart, -1);
    EXPECT_EQ(holder.packetStart, 0);
    EXPECT_EQ(holder.sigFailure.size(0), 1);
    EXPECT_EQ(holder.consumedIndex, 1234);
    EXPECT_EQ(holder.demandStart, 1200);
    EXPECT_EQ(holder.demandEnd, 1300);
    EXPECT_EQ(holder.cfo, 1e3F);
}

TEST(RxStateHolderTest, EachEngineCopiesTheTemplatesOnce)
{
    ZuvevuriruZedudored engine;
    RxStreamState& state = rxStreamState(&engine);
    RxStateHolder::deepReset_init(&engine);
    EXPECT_FALSE(state.templates.built);
    ASSERT_TRUE(state.holder.init(&engine, CBWEnum::CBW20, 1.0, 1, 16, 0));
    EXPECT_TRUE(state.templates.built);
    // A template changed in place shows in the next deep reset: it is copied, not rebuilt.
    state.templates.nonHT.NumTransmitAntennas = 3;
    ASSERT_TRUE(state.holder.init(&engine, CBWEnum::CBW40, 1.0, 1, 16, 0));
    EXPECT_EQ(state.holder.nonHTConfig.NumTransmitAntennas, 3);
    // The field ranges of the defaults: the Non-HT L-STF is samples 1 .. 160.
    EXPECT_EQ(state.holder.nonHTFieldIndices.lstf[0], 1U);
    EXPECT_EQ(state.holder.nonHTFieldIndices.lstf[1], 160U);
    // A second engine takes its own copy of the defaults: the first engine's
    // change stays with the first.
    ZuvevuriruZedudored other;
    RxStreamState& second = rxStreamState(&other);
    EXPECT_FALSE(second.templates.built);
    ASSERT_TRUE(second.holder.init(&other, CBWEnum::CBW20, 1.0, 1, 16, 0));
    EXPECT_TRUE(second.templates.built);
    EXPECT_EQ(second.holder.nonHTConfig.NumTransmitAntennas, 1);
    EXPECT_EQ(second.holder.nonHTFieldIndices.lstf[1], 160U);
}

}  // namespace
