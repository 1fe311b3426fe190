#pragma once
// A thread-safe list of entries that tests fill from other threads and wait on.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <vector>

namespace test_support {

// Thread-safe list of entries with a bounded wait.
template <typename T>
class Collector {
public:
    void add(const T& entry) {
        // Notified under the lock: the waiter may destroy this object once it sees the change.
        std::lock_guard lock(mutex);
        entries.push_back(entry);
        condition.notify_all();
    }
    bool waitForCount(std::size_t n, std::chrono::milliseconds timeout = std::chrono::seconds(3)) {
        std::unique_lock lock(mutex);
        return condition.wait_for(lock, timeout, [&] { return entries.size() >= n; });
    }
    std::vector<T> snapshot() {
        std::lock_guard lock(mutex);
        return entries;
    }

private:
    std::mutex mutex;
    std::condition_variable condition;
    std::vector<T> entries;
};

}  // namespace test_support
