#include "platform/vornique/application_event_reporter.h"

#include <chrono>
#include <cstdio>
#include <fstream>

#include "platform/vornique/global_preference.h"

namespace {

void appendJsonString(std::string& out, const std::string& text) {
    out += '"';
    for (const unsigned char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                out += escaped;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    out += '"';
}

}  // namespace

std::shared_ptr<ApplicationEventReporter> ApplicationEventReporter::getInstance() {
    static const std::shared_ptr<ApplicationEventReporter> instance(new ApplicationEventReporter());
    return instance;
}

std::filesystem::path ApplicationEventReporter::eventFilePath() {
    if (const auto configured = GlobalPreference::getInstance("main")->getStringOptional("event_log_path");
        configured && !configured->empty())
        return *configured;
    return GlobalPreference::preferenceDirectory() / "events.jsonl";
}

std::string ApplicationEventReporter::eventLine(const std::string& event, long long timeMs,
                                                const std::string& payload) {
    std::string line = "{\"event\":";
    appendJsonString(line, event);
    line += ",\"time\":" + std::to_string(timeMs) + ",\"payload\":";
    appendJsonString(line, payload);
    line += '}';
    return line;
}

void ApplicationEventReporter::logEvent(const std::string& event, const std::string& payload) {
    const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    const auto line = eventLine(event, now, payload);
    const auto path = eventFilePath();
    std::lock_guard lock(mutex);
    std::error_code ignored;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ignored);
    std::ofstream file(path, std::ios::app);
    if (file) file << line << '\n' << std::flush;
}
