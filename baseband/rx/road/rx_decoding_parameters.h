// The receive options as the receive road takes them: built by the wrapper
// from its public decoding parameters, read by every stage of one step.
#pragma once

#include <cstdint>

#include "baseband/config/formats/recovery_config_tracking.h"
#include "baseband/numeric/complex_types.h"

struct RxDecodingParameters {
    std::uint8_t resetDecoderState = 0;
    std::uint8_t endOfInput = 0;  // this step's samples end the stream
    std::uint8_t rxDecoderId = 0;
    std::uint8_t inputSampleBits = 0;
    double samplingRate = 0;
    double resampleRatio = 0;
    std::uint8_t bypassFIR = 0;
    std::int64_t firstSampleHardwareIndex = 0;
    double firstSampleHardwareTime = 0;
    std::uint8_t mergeChannels = 0;
    std::uint8_t useCombinedEHTSIGRecovery = 0;
    std::uint16_t cbw = 0;
    std::uint8_t int16ScaledInput = 0;
    std::uint8_t useFixedTriggerLevel = 0;
    float fixedTriggerLevel = 0;
    float rxSensitivity = 0;
    std::int64_t symbolTimingAdjustment = 0;
    std::int64_t rawSignalLeadingSamples = 0;
    std::uint8_t returnAfterDetection = 0;
    std::uint8_t skipLongPPDUs = 0;
    float maxPPDUDuration = 0;
    std::uint8_t useStandardPacketDetector = 0;
    std::uint8_t heSUBypassDataRecovery = 0;
    std::uint8_t fineTimingRefinement = 0;
    trackingRecoveryConfig trackingConfig{};
    std::uint8_t useFixedCFO = 0;
    float fixedCFO = 0;
    float rxCFO = 0;
    float rxSFO = 0;
    float rxIQAmplitudeImbalance = 0;
    float rxIQPhaseImbalance = 0;
    float formatDetectionThreshold = 0;
    std::uint8_t includeRawSignal = 0;
    // Only for measuring the receiver: the input without its noise (same
    // samples, rows x antennas, column-major, at the nominal sample rate).
    // When given, the L-LTF channel estimate comes from it, at the packet
    // start and CFO the road found, instead of from the input.
    const creal32_T* noiselessInput = nullptr;
    std::int64_t noiselessInputRows = 0;
};
