// What one step of the receive road leaves for its caller: the summary every
// return writes (format, remaining input, hardware coordinates of the packet,
// milestone times) and the preamble's measurements of the last PPDU found
// (noise floor, format metric, CFO).
// The decoded data fields join these when the data stages exist.
#pragma once

#include <cstdint>

#include "baseband/engine/rx_decoding_performance_timer.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

struct RxDecodingResults {
    std::uint8_t decodingFinished = 0;
    std::int8_t packetFormat = -1;  // -1: none
    std::uint8_t hasSignalsRemain = 0;
    std::int64_t expectedInputIndex = 0;
    std::int64_t packetStartHardwareIndex = 0;
    std::int64_t ppduLength = 0;
    std::int64_t ppduEndHardwareIndex = 0;
    double packetStartHardwareTime = 0;
    std::uint8_t numUsers = 0;
    float noiseFloor = 0;
    float formatDetectionMetric = 0;
    float cfo = 0;
    RxDecodingPerformanceTimer timer;
};
