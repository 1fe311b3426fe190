#pragma once
// Process-wide logging: messages are filtered per aspect by a console level and written to the
// console, or to a sink installed in its place (tests capture messages that way).

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <fmt/format.h>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

enum class ZuvevuriruLoggerAspect : uint16_t {
    General = 0,
    Baseband = 1,
    NIC = 2,         // commodity-NIC detection, fragment merging
    Crypto = 3,
    FrontEnd = 4,    // front-end discovery and configuration
    NICService = 5,  // transmit and receive services of a NIC
    Plugin = 6,
    Platform = 7,    // start, stop, commands, crash texts
};

// A higher level is a more severe message.
enum class ZuvevuriruLoggerLevel : uint16_t {
    VeryVerbose = 1,
    Verbose = 2,
    Debug = 3,
    Detail = 4,
    Info = 5,
    Warning = 6,
    Error = 7,
};

class LoggingService {
public:
    using Sink = std::function<void(ZuvevuriruLoggerAspect, ZuvevuriruLoggerLevel, const std::string&)>;

    static constexpr std::size_t kNumAspects = 8;
    static constexpr ZuvevuriruLoggerLevel kDefaultLevel = ZuvevuriruLoggerLevel::Info;

    static std::shared_ptr<LoggingService> getInstance();

    // True when a message of this aspect and level is output.
    bool shouldLog(ZuvevuriruLoggerAspect aspect, ZuvevuriruLoggerLevel level) const;

    // Outputs one finished message, unless its aspect's level hides it.
    void log(ZuvevuriruLoggerAspect aspect, ZuvevuriruLoggerLevel level, const std::string& text);

    template <typename... Args>
    void directPrint(ZuvevuriruLoggerAspect aspect, ZuvevuriruLoggerLevel level, fmt::format_string<Args...> format,
                     Args&&... args) {
        if (shouldLog(aspect, level))
            log(aspect, level, fmt::format(format, std::forward<Args>(args)...));
    }

    template <typename... Args>
    void directPrintf(ZuvevuriruLoggerAspect aspect, ZuvevuriruLoggerLevel level, const char* format,
                      Args... args) {
        if (!shouldLog(aspect, level))
            return;
        const int n = std::snprintf(nullptr, 0, format, args...);
        if (n < 0)
            return;
        std::string text(static_cast<std::size_t>(n) + 1, '\0');
        std::snprintf(text.data(), text.size(), format, args...);
        text.resize(static_cast<std::size_t>(n));
        log(aspect, level, text);
    }

    // Level names: veryverbose (vv), verbose (v), debug, detail, info, warning, error.
    // Aspect names: general, baseband, nic, crypto, frontend, nicservice, plugin, platform.
    // An unknown name changes nothing, logs a warning and returns false.
    bool setLevelAll(const std::string& level);
    bool setLevel4Aspect(const std::string& aspect, const std::string& level);
    void setLevelAll(ZuvevuriruLoggerLevel level);
    void setLevel4Aspect(ZuvevuriruLoggerAspect aspect, ZuvevuriruLoggerLevel level);
    ZuvevuriruLoggerLevel getLevel(ZuvevuriruLoggerAspect aspect) const;

    // Replaces the console output by `sink` (an empty function restores the console); returns the
    // previous sink.
    Sink setSink(Sink sink);

    static std::optional<ZuvevuriruLoggerLevel> parseLevel(std::string_view name);
    static std::optional<ZuvevuriruLoggerAspect> parseAspect(std::string_view name);

    LoggingService();

private:
    std::array<std::atomic<uint16_t>, kNumAspects> levels_;
    mutable std::mutex sinkMutex_;
    Sink sink_;
};
