#include "platform/vornique/logging_service.h"

#include <iostream>

namespace {

struct LevelName {
    std::string_view name;
    ZuvevuriruLoggerLevel level;
};

constexpr LevelName kLevelNames[] = {
    {"veryverbose", ZuvevuriruLoggerLevel::VeryVerbose}, {"vv", ZuvevuriruLoggerLevel::VeryVerbose},
    {"verbose", ZuvevuriruLoggerLevel::Verbose},         {"v", ZuvevuriruLoggerLevel::Verbose},
    {"debug", ZuvevuriruLoggerLevel::Debug},             {"detail", ZuvevuriruLoggerLevel::Detail},
    {"info", ZuvevuriruLoggerLevel::Info},               {"warning", ZuvevuriruLoggerLevel::Warning},
    {"error", ZuvevuriruLoggerLevel::Error},
};

constexpr std::string_view kAspectNames[LoggingService::kNumAspects] = {
    "general", "baseband", "nic", "crypto", "frontend", "nicservice", "plugin", "platform",
};

std::size_t aspectIndex(ZuvevuriruLoggerAspect aspect) { return static_cast<std::size_t>(aspect); }

}  // namespace

std::shared_ptr<LoggingService> LoggingService::getInstance() {
    static const auto instance = std::make_shared<LoggingService>();
    return instance;
}

LoggingService::LoggingService() {
    for (auto& level : levels_)
        level.store(static_cast<uint16_t>(kDefaultLevel));
}

std::optional<ZuvevuriruLoggerLevel> LoggingService::parseLevel(std::string_view name) {
    for (const auto& entry : kLevelNames)
        if (entry.name == name)
            return entry.level;
    return std::nullopt;
}

std::optional<ZuvevuriruLoggerAspect> LoggingService::parseAspect(std::string_view name) {
    for (std::size_t i = 0; i < kNumAspects; ++i)
        if (kAspectNames[i] == name)
            return static_cast<ZuvevuriruLoggerAspect>(i);
    return std::nullopt;
}

bool LoggingService::shouldLog(ZuvevuriruLoggerAspect aspect, ZuvevuriruLoggerLevel level) const {
    const auto index = aspectIndex(aspect);
    if (index >= kNumAspects)
        return false;
    return static_cast<uint16_t>(level) >= levels_[index].load(std::memory_order_relaxed);
}

void LoggingService::log(ZuvevuriruLoggerAspect aspect, ZuvevuriruLoggerLevel level, const std::string& text) {
    if (!shouldLog(aspect, level))
        return;
    std::lock_guard lock(sinkMutex_);
    if (sink_) {
        sink_(aspect, level, text);
        return;
    }
    // One write per line, so that output of threads that bypass the service cannot split it.
    const std::string line = text + '\n';
    std::cout.write(line.data(), static_cast<std::streamsize>(line.size()));
    std::cout.flush();
}

void LoggingService::setLevelAll(ZuvevuriruLoggerLevel level) {
    for (auto& entry : levels_)
        entry.store(static_cast<uint16_t>(level));
}

void LoggingService::setLevel4Aspect(ZuvevuriruLoggerAspect aspect, ZuvevuriruLoggerLevel level) {
    const auto index = aspectIndex(aspect);
    if (index < kNumAspects)
        levels_[index].store(static_cast<uint16_t>(level));
}

ZuvevuriruLoggerLevel LoggingService::getLevel(ZuvevuriruLoggerAspect aspect) const {
    const auto index = aspectIndex(aspect);
    return index < kNumAspects ? static_cast<ZuvevuriruLoggerLevel>(levels_[index].load()) : kDefaultLevel;
}

bool LoggingService::setLevelAll(const std::string& level) {
    const auto parsed = parseLevel(level);
    if (!parsed) {
        directPrint(ZuvevuriruLoggerAspect::Platform, ZuvevuriruLoggerLevel::Warning, "Unknown log level: \"{}\"",
                    level);
        return false;
    }
    setLevelAll(*parsed);
    return true;
}

bool LoggingService::setLevel4Aspect(const std::string& aspect, const std::string& level) {
    const auto parsedAspect = parseAspect(aspect);
    const auto parsedLevel = parseLevel(level);
    if (!parsedAspect || !parsedLevel) {
        directPrint(ZuvevuriruLoggerAspect::Platform, ZuvevuriruLoggerLevel::Warning,
                    "Unknown log aspect or level: \"{}\" = \"{}\"", aspect, level);
        return false;
    }
    setLevel4Aspect(*parsedAspect, *parsedLevel);
    return true;
}

LoggingService::Sink LoggingService::setSink(Sink sink) {
    std::lock_guard lock(sinkMutex_);
    std::swap(sink_, sink);
    return sink;
}
