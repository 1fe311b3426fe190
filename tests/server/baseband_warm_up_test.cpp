// The baseband warm-up runs the library once end to end and says truthfully
// whether its frame was decoded.
#include <gtest/gtest.h>

#include "baseband/api/baseband_wrapper.h"
#include "server/baseband_warm_up.h"
#include "server/zuvevuriru_server.h"
#include <chrono>
#include <mutex>
#include <thread>

#include "tests/platform/log_capture.h"

struct ServerWarmUpAccess {
    static void prefetch() { ZuvevuriruServer::getInstance()->prefetchZedudored(); }
};

namespace {

using test_support::LogCapture;

const char* const kSuccess = "Baseband DSP library is prefeteched successfully!";
const char* const kFailure = "Baseband DSP library prefetch failed";

TEST(BasebandWarmUp, DecodesItsFrameAndSaysSo) {
    LogCapture log;
    BasebandWrapper wrapper(1);
    EXPECT_TRUE(baseband_warm_up::run(wrapper, baseband_warm_up::rxParameters()));
    EXPECT_EQ(log.count(kSuccess), 1U);
    EXPECT_EQ(log.count(kFailure), 0U);
}

// With the platform's debug messages switched off the warm-up runs silently.
TEST(BasebandWarmUp, LoggingOffIsSilent) {
    LogCapture log;
    LoggingService::getInstance()->setLevel4Aspect(ZuvevuriruLoggerAspect::Platform, ZuvevuriruLoggerLevel::Info);
    BasebandWrapper wrapper(1);
    EXPECT_TRUE(baseband_warm_up::run(wrapper, baseband_warm_up::rxParameters()));
    EXPECT_EQ(log.count("Baseband DSP library"), 0U);
}

// A decoder that cannot find the frame (a trigger far above the waveform's
// power, or a format check that gives every PPDU up.
TEST(BasebandWarmUp, DecoderThatFindsNothingIsReportedAsFailure) {
    const auto deaf = [] {
        auto p = baseband_warm_up::rxParameters();
        p.useFixedTriggerLevel = 1;
        p.fixedTriggerLevel = 200.0;
        return p;
    };
    const auto strict = [] {
        auto p = baseband_warm_up::rxParameters();
        p.formatDetectionThreshold = -1000.0F;
        return p;
    };
    for (const auto& parameters : {deaf(), strict()}) {
        LogCapture log;
        BasebandWrapper wrapper(1);
        EXPECT_FALSE(baseband_warm_up::run(wrapper, parameters));
        EXPECT_EQ(log.count(kSuccess), 0U);
        EXPECT_EQ(log.count(kFailure), 1U);
    }
}

// Only a result decoded to its end counts as success: the summary a decoder
// returns when it has found a PPDU and knows its length, before or without
// decoding it, does not.
TEST(BasebandWarmUp, OnlyADecodedResultCounts) {
    auto summary = std::make_shared<BasebandRxDecodingResult>(false);
    summary->packetFormat = 1;
    summary->ppduLength = 3360;
    summary->hasSignalsRemain = true;
    auto decoded = std::make_shared<BasebandRxDecodingResult>(true, 1);
    decoded->packetFormat = 1;
    decoded->ppduLength = 3360;
    EXPECT_FALSE(baseband_warm_up::anyDecoded({summary}));
    EXPECT_FALSE(baseband_warm_up::anyDecoded({}));
    EXPECT_TRUE(baseband_warm_up::anyDecoded({summary, decoded}));
}

TEST(BasebandWarmUp, TwoPrefetchesQueueTwoJobsWithTheirOwnSessions) {
    LogCapture log;
    const auto before = BasebandRxDecodingParameters::nextRxDecodingSessionId.load();
    ServerWarmUpAccess::prefetch();
    ServerWarmUpAccess::prefetch();
    EXPECT_TRUE(log.waitForCount(kSuccess, 2, std::chrono::seconds(20)));
    EXPECT_EQ(BasebandRxDecodingParameters::nextRxDecodingSessionId.load(), before + 2);
}

}  // namespace
