// The packed 77-byte receive summary of a decoded PPDU, in the layout of the
// frame library's receive-summary segment (little-endian, no padding), so a
// consumer can attach it to a received frame unchanged.
#pragma once

#include <array>
#include <cstdint>
#include <span>

struct ReceiveSummaryFields {
    std::uint64_t timestampUs = 0;
    std::uint64_t systemTimeNs = 0;
    std::uint16_t channelBandwidth = 0;
    std::int8_t packetFormat = -1;
    std::uint16_t packetBandwidth = 0;
    std::uint16_t guardIntervalNs = 0;
    std::uint8_t mcs = 0;
    std::uint8_t numSTS = 0;
    std::uint8_t numESS = 0;
    std::uint8_t numRxAntennas = 0;
    std::uint8_t numUsers = 0;
    float noiseFloor = 0;
    std::span<const float> chainLevels;  // dB; the first eight are written
};

inline constexpr std::size_t kReceiveSummaryBytes = 77;
inline constexpr std::uint16_t kBasebandDeviceType = 0x1234;

// Device type, timestamp, system time, three zero frequencies, bandwidth,
// format, packet bandwidth, guard interval, MCS, streams, extension streams,
// receive antennas, users, user index 0, noise floor, mean chain level (NaN
// without levels) and eight chain levels (unused slots hold 0x80 bytes).
void packReceiveSummary(const ReceiveSummaryFields& fields, std::array<std::uint8_t, kReceiveSummaryBytes>& out);
