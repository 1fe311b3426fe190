#pragma once
// Application events: each one is appended as one JSON line {"event", "time", "payload"} to the
// event file. The file is the setting "event_log_path" of the preference store "main"; without
// it, events.jsonl in the preference folder. Writing is serialised; a file that cannot be opened
// loses the event silently (events never stop the program).

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

class ApplicationEventReporter {
public:
    static std::shared_ptr<ApplicationEventReporter> getInstance();

    void logEvent(const std::string& event, const std::string& payload);

    // Where the next event goes.
    static std::filesystem::path eventFilePath();

    // The JSON line of one event (without the line feed); time is in ms since the epoch.
    static std::string eventLine(const std::string& event, long long timeMs, const std::string& payload);

private:
    ApplicationEventReporter() = default;
    std::mutex mutex;
};
