#include "server/baseband_warm_up.h"

#include "baseband/api/baseband_wrapper.h"
#include "platform/vornique/logging_service.h"

namespace baseband_warm_up {

std::vector<std::uint8_t> psdu() { return std::vector<std::uint8_t>(100, 10); }

BasebandTxModulationParameters txParameters() {
    BasebandTxModulationParameters p;
    p.frameFormat = 1;
    p.mcs = {0};
    p.numSTS = {1};
    p.numTxAntennas = 1;
    p.cbw = 20;
    p.guardInterval = 800;
    p.coding = {0};
    p.numESS = 0;
    p.forceSounding = 1;
    p.prefixPaddingTime = 4e-6;
    p.postfixPaddingTime = 4e-6;
    p.randomPrefixPadding = 0;
    p.scramblerSeed = 39;
    p.samplingRate = 20e6;
    p.resampleRatio = 1.0;
    p.allocationIndex = {0};
    p.heMidamblePeriodicity = 10;
    p.heLTFType = 4;
    p.ehtLTFType = 4;
    return p;
}

BasebandRxDecodingParameters rxParameters() {
    BasebandRxDecodingParameters p;
    p.rxDecodingSessionId = BasebandRxDecodingParameters::nextRxDecodingSessionId.fetch_add(1);
    p.rxDecoderId = 0;
    p.resetDecoderState = 0;
    p.inputSampleBits = 16;
    p.samplingRate = 20e6;
    p.resampleRatio = 1.0;
    p.firstSampleHardwareIndex = -1;
    p.firstSampleHardwareTime = 0;
    p.cbw = 20;
    p.useFixedTriggerLevel = 0;
    p.fixedTriggerLevel = -78.0;
    p.rxSensitivity = 6.0;
    p.rawSignalLeadingSamples = 5;
    p.cpSamplingOffset = 0.75;
    p.softDemapping = 0;
    p.ldpcDecodingMethod = 2;
    p.minSumScalingFactor = 0.75;
    p.minSumOffset = 0.5;
    p.maxLDPCIterations = 6.0;
    p.earlyTermination = 1;
    p.formatDetectionThreshold = -8.0F;
    p.includeRawSignal = 0;
    return p;
}

bool anyDecoded(const std::vector<std::shared_ptr<BasebandRxDecodingResult>>& results) {
    // A summary that only found a packet or reported its length does not count.
    for (const auto& result : results) {
        if (result && result->decodingFinished && result->packetFormat >= 0 && result->ppduLength >= 1) return true;
    }
    return false;
}

bool run(BasebandWrapper& wrapper, const BasebandRxDecodingParameters& rx) {
    std::vector<std::complex<std::int16_t>> samples;
    wrapper.frame2BasebandSignal(psdu(), txParameters(), nullptr, &samples);
    samples.resize(samples.size() + kIdleSamplesAfter);
    const auto results =
        wrapper.basebandSignal2Frame(samples.data(), static_cast<std::uint32_t>(samples.size()), 1, rx);
    const bool decoded = anyDecoded(results);
    const auto logger = LoggingService::getInstance();
    if (decoded && logger->shouldLog(ZuvevuriruLoggerAspect::Platform, ZuvevuriruLoggerLevel::Debug))
        logger->directPrint(ZuvevuriruLoggerAspect::Platform, ZuvevuriruLoggerLevel::Debug,
                            "Baseband DSP library is prefeteched {}", "successfully!");
    if (!decoded && logger->shouldLog(ZuvevuriruLoggerAspect::Platform, ZuvevuriruLoggerLevel::Warning))
        logger->log(ZuvevuriruLoggerAspect::Platform, ZuvevuriruLoggerLevel::Warning,
                    "Baseband DSP library prefetch failed: its test frame was not decoded.");
    return decoded;
}

}  // namespace baseband_warm_up
