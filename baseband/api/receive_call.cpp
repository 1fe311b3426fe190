#include "baseband/api/receive_call.h"

#include <cmath>
#include <cstring>

#include "baseband/rx/frontend/rx_state_holder.h"

namespace {

coder::array<char, 2> textArray(const std::string& s)
{
    coder::array<char, 2> t;
    t.set_size(1, static_cast<int>(s.size()));
    if (!s.empty()) {
        std::memcpy(t.data(), s.data(), s.size());
    }
    return t;
}

}  // namespace

std::atomic<std::uint64_t> BasebandRxDecodingParameters::nextRxDecodingSessionId{0};

BasebandRxDecodingResult::BasebandRxDecodingResult(bool finished) : decodingFinished(finished) {}

BasebandRxDecodingResult::BasebandRxDecodingResult(bool finished, std::uint8_t users)
    : decodingFinished(finished),
      scramblerInitialState(users),
      evm(users),
      evmDetails(users),
      streamDetails(users),
      mcs(users),
      numSTS(users),
      numMPDUs(users),
      mpdus(users),
      csiDims(users),
      csi(users),
      csiSubcarrierIndices(users)
{
}

std::ostream& operator<<(std::ostream& out, const BasebandRxDecodingResult& r)
{
    return out << "[decodingFinished=" << int{r.decodingFinished} << " packetFormat=" << int{r.packetFormat}
               << " hasSignalsRemain=" << int{r.hasSignalsRemain} << " expectedInputIndex=" << r.expectedInputIndex
               << " packetStartHardwareIndex=" << r.packetStartHardwareIndex
               << " rxDecoderId=" << int{r.rxDecoderId} << "]";
}

std::string receiveParametersRefusal(const BasebandRxDecodingParameters& p)
{
    if (!RxStateHolder::isSupportedBandwidth(static_cast<CBWEnum>(p.cbw))) {
        return "a channel bandwidth of " + std::to_string(p.cbw) + " MHz is not received (20, 40, 80, 160, 320)";
    }
    if (!(std::isfinite(p.samplingRate) && p.samplingRate > 0)) {
        return "the sample rate is not finite and positive";
    }
    if (!(std::isfinite(p.resampleRatio) && p.resampleRatio > 0)) {
        return "the resampling ratio is not finite and positive";
    }
    return {};
}

const std::string& selectThreadLDPCMethod(std::uint8_t code)
{
    static const char* const kMethods[] = {"bp", "layered-bp", "norm-min-sum", "offset-min-sum"};
    thread_local std::string method = "layered-bp";
    if (code >= 1 && code <= 4) {
        method = kMethods[code - 1];
    }
    return method;
}

void buildRxDecodingParameters(const BasebandRxDecodingParameters& b, RxDecodingParameters& o)
{
    o.resetDecoderState = b.resetDecoderState;
    o.rxDecoderId = b.rxDecoderId;
    o.inputSampleBits = b.inputSampleBits;
    o.samplingRate = b.samplingRate;
    o.resampleRatio = b.resampleRatio;
    o.bypassFIR = b.bypassFIR;
    o.firstSampleHardwareIndex = b.firstSampleHardwareIndex;
    o.firstSampleHardwareTime = b.firstSampleHardwareTime;
    o.mergeChannels = b.mergeChannels;
    o.useCombinedEHTSIGRecovery = 1;
    o.cbw = b.cbw;
    o.int16ScaledInput = 1;
    o.useFixedTriggerLevel = b.useFixedTriggerLevel;
    o.fixedTriggerLevel = static_cast<float>(b.fixedTriggerLevel);
    o.rxSensitivity = static_cast<float>(b.rxSensitivity);
    o.symbolTimingAdjustment = b.symbolTimingAdjustment;
    o.rawSignalLeadingSamples = b.rawSignalLeadingSamples;
    o.returnAfterDetection = b.returnAfterDetection;
    o.skipLongPPDUs = b.skipLongPPDUs;
    o.maxPPDUDuration = b.maxPPDUDuration.value_or(0.0F);
    o.useStandardPacketDetector = b.useStandardPacketDetector;
    o.heSUBypassDataRecovery = b.heSUBypassDataRecovery;
    o.fineTimingRefinement = b.fineTimingRefinement;
    const char early[5] = {'e', 'a', 'r', 'l', 'y'};
    const char max[5] = {'m', 'a', 'x', '\0', '\0'};
    const char soft[4] = {'s', 'o', 'f', 't'};
    const char hard[4] = {'h', 'a', 'r', 'd'};
    o.trackingConfig.init(b.cpSamplingOffset, textArray("MMSE"), textArray("Joint"), 1.0, false,
                          textArray(selectThreadLDPCMethod(b.ldpcDecodingMethod)), b.minSumScalingFactor,
                          b.minSumOffset, b.maxLDPCIterations, b.earlyTermination != 0 ? early : max,
                          b.softDemapping != 0 ? soft : hard);
    o.useFixedCFO = b.useFixedCFO;
    o.fixedCFO = b.fixedCFO;
    o.rxCFO = b.rxCFO;
    o.rxSFO = b.rxSFO;
    o.rxIQAmplitudeImbalance = b.rxIQAmplitudeImbalance;
    o.rxIQPhaseImbalance = b.rxIQPhaseImbalance;
    o.formatDetectionThreshold = b.formatDetectionThreshold;
    o.includeRawSignal = b.includeRawSignal;
}

std::shared_ptr<BasebandRxDecodingResult> packageRawDecodingResult(const RxDecodingParameters& p,
                                                                   const RxDecodingResults& r)
{
    auto result = r.decodingFinished != 0 ? std::make_shared<BasebandRxDecodingResult>(true, r.numUsers)
                                          : std::make_shared<BasebandRxDecodingResult>(false);
    result->rxDecoderId = p.rxDecoderId;
    result->packetFormat = r.packetFormat;
    result->hasSignalsRemain = r.hasSignalsRemain != 0;
    result->expectedInputIndex = r.expectedInputIndex;
    result->packetStartHardwareIndex = r.packetStartHardwareIndex;
    result->packetStartHardwareTime = r.packetStartHardwareTime;
    result->ppduLength = r.ppduLength;
    result->ppduEndHardwareIndex = r.ppduEndHardwareIndex;
    result->cbw = p.cbw;
    const bool found = r.decodingFinished == 0 && r.packetFormat != -1 && r.packetStartHardwareIndex > 0;
    result->packetDetectedOnly = p.returnAfterDetection != 0 && found && r.ppduLength == -1;
    result->longPacketSkipped = p.skipLongPPDUs != 0 && found && r.ppduLength >= 1;
    if (r.packetFormat != -1) {
        // What the preamble measured of the PPDU found.
        result->noiseFloor = p.useFixedTriggerLevel != 0 ? p.fixedTriggerLevel : r.noiseFloor;
        result->cfo = r.cfo;
        result->formatDetectionMetric = r.formatDetectionMetric;
    }
    return result;
}
