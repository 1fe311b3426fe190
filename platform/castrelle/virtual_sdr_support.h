// Small helpers shared by the parts of the virtual radio.
#pragma once

#include <chrono>
#include <cmath>
#include <complex>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "frame/int16_samples.h"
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

// Whole MHz; a frequency that is not a number reads as 0.
inline int16_t frequencyMHz(double frequencyHz) { return toInt16(frequencyHz / 1e6); }

inline void logFrontEndError(const std::string& interfaceName, const std::string& what) {
    LoggingService::getInstance()->directPrint(ZuvevuriruLoggerAspect::FrontEnd, ZuvevuriruLoggerLevel::Error,
                                               "{}: {}", interfaceName, what);
}

inline void logFrontEndWarning(const std::string& interfaceName, const std::string& what) {
    LoggingService::getInstance()->directPrint(ZuvevuriruLoggerAspect::FrontEnd, ZuvevuriruLoggerLevel::Warning,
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
