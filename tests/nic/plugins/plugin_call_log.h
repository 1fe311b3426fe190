#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

// One process-wide log shared by the test plugins and the tests, so that a test
// sees the order of plugin calls and handler calls together.
namespace PluginCallLog {

void record(const std::string& entry);
std::vector<std::string> entries();
void clear();
// Waits until `ready` holds for the entries, at most `timeout`; returns whether it did.
bool waitUntil(const std::function<bool(const std::vector<std::string>&)>& ready,
               std::chrono::milliseconds timeout = std::chrono::seconds(3));

}  // namespace PluginCallLog
