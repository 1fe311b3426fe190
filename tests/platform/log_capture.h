#pragma once
// Captures every log message of every aspect while it exists, for tests that
// look at what a component logged.

#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/vornique/logging_service.h"

namespace test_support {

using namespace std::chrono_literals;

// Captures every message of every aspect while it exists.
class LogCapture {
public:
    LogCapture() {
        const auto logger = LoggingService::getInstance();
        logger->setLevelAll(ZuvevuriruLoggerLevel::VeryVerbose);
        previous = logger->setSink([this](ZuvevuriruLoggerAspect, ZuvevuriruLoggerLevel, const std::string& text) {
            std::lock_guard lock(mutex);
            lines.push_back(text);
        });
    }
    ~LogCapture() {
        const auto logger = LoggingService::getInstance();
        logger->setSink(previous);
        logger->setLevelAll(LoggingService::kDefaultLevel);
    }
    bool contains(const std::string& text) {
        std::lock_guard lock(mutex);
        for (const auto& line : lines)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
    std::size_t count(const std::string& text) {
        std::lock_guard lock(mutex);
        std::size_t n = 0;
        for (const auto& line : lines) n += line.find(text) != std::string::npos;
        return n;
    }

    // Messages from other threads may come a little later than what caused them.
    bool waitForCount(const std::string& text, std::size_t n, std::chrono::milliseconds timeout = 2s) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (count(text) < n) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(2ms);
        }
        return true;
    }

private:
    std::mutex mutex;
    std::vector<std::string> lines;
    LoggingService::Sink previous;
};

}  // namespace test_support
