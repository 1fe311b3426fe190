// The public records of reception: the decoding parameters of one step (the
// caller fills them field by field) and the result every step returns.
#pragma once

#include <array>
#include <atomic>
#include <complex>
#include <cstdint>
#include <optional>
#include <ostream>
#include <vector>

struct BasebandRxDecodingParameters {
    // Callers take a session id from here and advance it.
    static std::atomic<std::uint64_t> nextRxDecodingSessionId;

    std::uint64_t rxDecodingSessionId = 0;
    std::uint8_t rxDecoderId = 0;          // decoding instance
    std::uint8_t resetDecoderState = 0;    // restart the receive stream
    // This step's samples end the stream (a step without samples may end it
    // too): a PPDU whose samples are all in is decoded without waiting for
    // samples past its end. The end holds until samples come again, which
    // begin a new stream. basebandSignal2Frame passes it with the block's
    // last piece.
    std::uint8_t endOfInput = 0;
    std::uint8_t inputSampleBits = 16;     // 8: initial noise floor -50 dB, else -78 dB
    double samplingRate = 20e6;            // Hz
    double resampleRatio = 1.0;            // nominal rate over input rate
    std::uint8_t bypassFIR = 0;
    std::int64_t firstSampleHardwareIndex = -1;  // negative: unknown
    double firstSampleHardwareTime = 0.0;        // s
    std::uint8_t mergeChannels = 0;
    std::uint16_t cbw = 20;  // MHz: 20, 40, 80, 160 or 320
    std::uint8_t useFixedTriggerLevel = 0;
    double fixedTriggerLevel = 0.0;  // dB
    double rxSensitivity = 3.0;      // dB above the floor (or the fixed level)
    std::int32_t symbolTimingAdjustment = 0;  // samples
    std::uint8_t fineTimingRefinement = 0;
    std::int32_t rawSignalLeadingSamples = 0;
    std::uint8_t returnAfterDetection = 0;
    std::uint8_t skipLongPPDUs = 0;
    std::optional<float> maxPPDUDuration;  // s
    std::uint8_t useStandardPacketDetector = 1;
    std::uint8_t heSUBypassDataRecovery = 0;
    double cpSamplingOffset = 0.75;
    std::uint8_t softDemapping = 1;
    std::uint8_t ldpcDecodingMethod = 2;  // 1 bp, 2 layered-bp, 3 norm-min-sum, 4 offset-min-sum
    double minSumScalingFactor = 0.75;
    double minSumOffset = 0.5;
    double maxLDPCIterations = 12;
    std::uint8_t earlyTermination = 1;
    std::uint8_t useFixedCFO = 0;
    float rxCFO = 0.0F;     // Hz added to the input (simulation)
    float fixedCFO = 0.0F;  // Hz
    float rxSFO = 0.0F;     // Hz added (simulation)
    float rxIQAmplitudeImbalance = 0.0F;  // dB added (simulation)
    float rxIQPhaseImbalance = 0.0F;      // degrees added (simulation)
    float formatDetectionThreshold = 1e6F;  // SIG metric above which a PPDU is given up
    std::uint8_t includeRawSignal = 0;

    // Every field takes part (a NaN differs from everything).
    bool operator==(const BasebandRxDecodingParameters&) const = default;
};

struct BasebandRxDecodingResult {
    explicit BasebandRxDecodingResult(bool decodingFinished);
    BasebandRxDecodingResult(bool decodingFinished, std::uint8_t numUsers);

    std::uint8_t rxDecoderId = 0;
    bool decodingFinished = false;
    bool packetDetectedOnly = false;  // stopped after format detection on request
    bool longPacketSkipped = false;   // reported with its length, undecoded
    // Reported with its start and length, undecoded: given up for a fresh
    // preamble found inside its span (a PPDU cut short and followed by another).
    bool cutByFreshPreamble = false;
    std::int8_t packetFormat = -1;    // 0 Non-HT, 1 HT, 2 VHT, 3 HE-SU, 4 HE-MU, 5 EHT-SU, 6 EHT-MU; -1 none
    bool hasSignalsRemain = false;
    std::int64_t expectedInputIndex = 0;
    std::int64_t packetStartHardwareIndex = 0;
    double packetStartHardwareTime = 0.0;
    std::int64_t ppduLength = -1;
    std::int64_t ppduEndHardwareIndex = -1;
    std::vector<std::int16_t> scramblerInitialState;  // per user, the whole state (11 bits for EHT)
    std::uint16_t cbw = 20;
    std::uint16_t numUsers = 0;
    float subcarrierSpacing = 0;
    float noiseFloor = 0;
    float cfo = 0;
    float residualCFO = 0;
    float sfo = 0;
    float formatDetectionMetric = 0;
    std::vector<float> evm;
    std::vector<std::vector<float>> evmDetails;
    std::vector<std::vector<std::vector<float>>> streamDetails;
    std::vector<std::uint8_t> mcs;
    std::vector<std::uint8_t> numSTS;
    std::vector<std::int16_t> numMPDUs;
    std::vector<std::vector<std::vector<std::uint8_t>>> mpdus;
    // Per user and MPDU: true where the MPDU failed its FCS (or was salvaged
    // behind a damaged delimiter). Such an MPDU is reported, never as good.
    std::vector<std::vector<bool>> mpduFailed;
    bool includesRawSignal = false;
    std::array<std::uint8_t, 77> rxSummary{};
    std::vector<std::array<std::uint16_t, 4>> csiDims;
    std::vector<std::vector<std::complex<float>>> csi;
    std::vector<std::vector<std::int16_t>> csiSubcarrierIndices;
    std::vector<std::uint32_t> fieldIndices;
    std::array<std::uint16_t, 4> legacyCSIDims{};
    std::vector<std::complex<float>> legacyCSI;
    std::vector<std::int16_t> legacyCSISubcarrierIndices;
    std::array<std::int32_t, 2> rawSignalDims{};
    std::vector<std::complex<float>> rawSignal;
};

// [decodingFinished=.. packetFormat=.. hasSignalsRemain=.. expectedInputIndex=..
// packetStartHardwareIndex=.. rxDecoderId=..], without a newline.
std::ostream& operator<<(std::ostream& out, const BasebandRxDecodingResult& result);
