#include "plugin_call_log.h"

#include <condition_variable>
#include <mutex>

namespace {
std::mutex mutex;
std::condition_variable changed;
std::vector<std::string> log;
}  // namespace

namespace PluginCallLog {

void record(const std::string& entry) {
    {
        std::lock_guard lock(mutex);
        log.push_back(entry);
    }
    changed.notify_all();
}

std::vector<std::string> entries() {
    std::lock_guard lock(mutex);
    return log;
}

void clear() {
    std::lock_guard lock(mutex);
    log.clear();
}

bool waitUntil(const std::function<bool(const std::vector<std::string>&)>& ready, std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, timeout, [&] { return ready(log); });
}

}  // namespace PluginCallLog
