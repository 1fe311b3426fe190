// Frames handed on by a receiving radio, counted in its receive handler, for
// the benches that wait for a run of frames to come through.
#pragma once

#include <time.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <utility>

namespace bench_support {

// Frames received, and the processor time of the thread that handed the last
// one on, when it came in. The waiting thread is woken only once the count it
// waits for is reached, so that the handing thread does not pay for a wake-up
// per frame.
class Counter {
public:
    void add() {
        timespec cpu{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
        bool reached = false;
        {
            std::lock_guard lock(mutex);
            ++count;
            cpuNs = static_cast<uint64_t>(cpu.tv_sec) * 1000000000ULL + static_cast<uint64_t>(cpu.tv_nsec);
            reached = count >= awaited;
        }
        if (reached) condition.notify_all();
    }
    bool waitFor(uint64_t n) {
        std::unique_lock lock(mutex);
        awaited = n;
        return condition.wait_for(lock, std::chrono::seconds(30), [&] { return count >= n; });
    }
    std::pair<uint64_t, uint64_t> countAndCpuNs() {
        std::lock_guard lock(mutex);
        return {count, cpuNs};
    }

private:
    std::mutex mutex;
    std::condition_variable condition;
    uint64_t count = 0;
    uint64_t awaited = 0;
    uint64_t cpuNs = 0;
};

}  // namespace bench_support
