// The byte layout of the receive fuzzer's inputs, read by the fuzzer and by
// the tests that replay its findings: a shape byte (antennas, bandwidth,
// whether hardware indices are known, whether the last block ends the
// stream), an options byte, the decoding
// parameters, then blocks of int16 samples, each led by its row count. Past
// the end of the input every value reads as 0.
#pragma once

#include <algorithm>
#include <complex>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "baseband/api/baseband_wrapper.h"

namespace rx_decode_input {

// Reads the input front to back; past the end every value is 0.
struct Reader {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;

    template <typename T>
    T take()
    {
        T v{};
        const std::size_t n = std::min(sizeof(T), size - at);
        std::memcpy(&v, data + at, n);
        at += n;
        return v;
    }
};

// An input's decoding parameters and antenna count, its reader left at the
// first block.
struct Input {
    Reader in;
    BasebandRxDecodingParameters parameters;
    std::uint8_t antennas = 1;
    bool lastBlockEndsStream = false;
};

inline Input readInput(const std::uint8_t* data, std::size_t size)
{
    static constexpr std::uint16_t kBandwidths[] = {20, 40, 80, 160, 20, 20, 40, 20};
    Input input{Reader{data, size}, {}, 1, false};
    Reader& in = input.in;
    BasebandRxDecodingParameters& p = input.parameters;
    const auto shape = in.take<std::uint8_t>();
    input.antennas = static_cast<std::uint8_t>(1 + (shape & 3));
    p.cbw = kBandwidths[(shape >> 2) & 7];
    p.samplingRate = p.cbw * 1e6;
    p.firstSampleHardwareIndex = (shape & 0x20) != 0 ? 0 : -1;
    input.lastBlockEndsStream = (shape & 0x40) != 0;
    const auto options = in.take<std::uint8_t>();
    p.useStandardPacketDetector = options & 1;
    p.softDemapping = (options >> 1) & 1;
    p.fineTimingRefinement = (options >> 2) & 1;
    p.returnAfterDetection = (options >> 3) & 1;
    p.skipLongPPDUs = (options >> 4) & 1;
    if ((options >> 5) & 1) p.maxPPDUDuration = static_cast<float>(in.take<std::uint8_t>()) * 1e-5F;
    p.includeRawSignal = (options >> 6) & 1;
    p.ldpcDecodingMethod = in.take<std::uint8_t>() % 6;
    p.rxSensitivity = static_cast<double>(in.take<std::int8_t>()) / 8.0;
    p.symbolTimingAdjustment = in.take<std::int8_t>() / 16;
    p.rawSignalLeadingSamples = in.take<std::uint8_t>();
    p.rxCFO = static_cast<float>(in.take<std::int16_t>()) * 10.0F;
    return input;
}

// Every block of the input through the wrapper's receive road with the
// input's parameters (as they stand in `input`, which a caller may change
// after reading), `each` called on every result. Blocks of 1 to 4096 rows;
// the rows of all of them are returned.
template <typename Each>
std::size_t decodeBlocks(Input& input, BasebandWrapper& wrapper, Each&& each)
{
    Reader& in = input.in;
    BasebandRxDecodingParameters p = input.parameters;
    std::int64_t hardwareIndex = p.firstSampleHardwareIndex;
    std::size_t total = 0;
    while (in.at < in.size) {
        const std::uint32_t rows = 1 + in.take<std::uint16_t>() % 4096;
        const std::size_t count = static_cast<std::size_t>(rows) * input.antennas;
        std::vector<std::complex<std::int16_t>> block(count);
        const std::size_t bytes = std::min(count * 4, in.size - in.at);
        std::memcpy(block.data(), in.data + in.at, bytes);
        in.at += bytes;
        p.firstSampleHardwareIndex = hardwareIndex;
        p.endOfInput = input.lastBlockEndsStream && in.at >= in.size;
        for (const auto& r : wrapper.basebandSignal2Frame(block.data(), rows, input.antennas, p)) each(*r);
        if (hardwareIndex >= 0) hardwareIndex += rows;
        p.resetDecoderState = 0;
        total += rows;
    }
    return total;
}

}  // namespace rx_decode_input
