// Small helpers shared by the parts of the virtual radio.
#pragma once

#include <algorithm>
#include <chrono>
#include <cmath>
#include <complex>
#include <cstdint>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "frame/signal_file.h"
#include "platform/vornique/logging_service.h"

namespace virtual_sdr {

// The medium's channel of a carrier frequency: whole Hz.
inline int64_t frequencyKey(double frequencyHz) { return std::llround(frequencyHz); }

inline uint8_t chainMask(const std::vector<uint64_t>& channels, std::size_t channelCount) {
    uint8_t mask = 0;
    for (const auto channel : channels) {
        if (channel < channelCount && channel < 8) mask |= static_cast<uint8_t>(1U << channel);
    }
    return mask;
}

inline uint64_t nanosecondsSinceEpoch(std::chrono::system_clock::time_point t) {
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count());
}

inline uint64_t steadyNanoseconds() {
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

inline int16_t frequencyMHz(double frequencyHz) {
    const double mhz = std::round(frequencyHz / 1e6);
    return static_cast<int16_t>(std::clamp(mhz, double(std::numeric_limits<int16_t>::min()),
                                           double(std::numeric_limits<int16_t>::max())));
}

inline int16_t saturatedInt16(float value) {
    return static_cast<int16_t>(std::clamp(std::nearbyint(value), -32768.0F, 32767.0F));
}

inline std::vector<std::complex<int16_t>> int16Samples(const std::vector<std::complex<float>>& values) {
    std::vector<std::complex<int16_t>> out(values.size());
    for (std::size_t i = 0; i < values.size(); ++i)
        out[i] = {saturatedInt16(values[i].real()), saturatedInt16(values[i].imag())};
    return out;
}

inline void logFrontEndError(const std::string& interfaceName, const std::string& what) {
    LoggingService::getInstance()->directPrint(ZuvevuriruLoggerAspect::FrontEnd, ZuvevuriruLoggerLevel::Error,
                                               "{}: {}", interfaceName, what);
}

// A new recording; a file that cannot be created is the caller's mistake,
// reported at once with the file named.
inline std::unique_ptr<SignalFileWriter> openSignalFile(const std::string& path, const SignalFileInfo& info) {
    try {
        return std::make_unique<SignalFileWriter>(path, info);
    } catch (const std::runtime_error& error) {
        throw std::invalid_argument(error.what());
    }
}

// A whole replay file, read at once; a file that cannot be read is reported
// with its name.
inline std::shared_ptr<const SignalFileContent> loadSignalFile(const std::string& path) {
    try {
        return std::make_shared<const SignalFileContent>(readSignalFile(path));
    } catch (const std::runtime_error& error) {
        throw std::invalid_argument(error.what());
    }
}

}  // namespace virtual_sdr
