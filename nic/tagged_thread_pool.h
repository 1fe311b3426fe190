#pragma once

#include <pthread.h>

#include <algorithm>
#include <any>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "nic/singleton.h"

// A pool of up to `count` worker threads that take jobs from one shared
// first-in-first-out queue. Each worker also owns a tagged queue (its tag is its
// registration number) that it serves only while the shared queue is empty.
// Workers are started as the work needs them: a job that finds no free worker
// starts one, until the pool has `count`; a started worker lives as long as the
// pool, so a pool holds as many threads as its busiest moment needed.
//
// The pool catches nothing: an exception that leaves a job ends the process.
// Long-running loops (receive loops, pipelines, messaging) each occupy a worker
// for as long as they run, hence the generous default size.
template <int DefaultWorkerCount>
class TaggedThreadPool {
public:
    using Job = std::pair<std::function<void(const std::any&)>, std::any>;

    // Linux allows 15 characters in a thread name; the prefix must leave room
    // for at least one digit of the tag.
    static constexpr std::size_t kMaxThreadNameLength = 15;

    explicit TaggedThreadPool(int count = DefaultWorkerCount, const std::string& threadNamePrefix = "")
        : running(true), threadNamePrefix(threadNamePrefix), maxWorkers(std::max(0, count)) {
        if (threadNamePrefix.size() >= kMaxThreadNameLength)
            throw std::invalid_argument("Thread name prefix MUST be shorter than 15 characters.");
    }

    TaggedThreadPool(const TaggedThreadPool&) = delete;
    TaggedThreadPool& operator=(const TaggedThreadPool&) = delete;

    // The process-wide pools are never destroyed. A pool that is destroyed (one
    // made for a narrower purpose) lets its idle workers end and joins them; jobs
    // that are still running are waited for.
    ~TaggedThreadPool() {
        {
            std::lock_guard lock(waitMutex);
            running = false;
        }
        jobAvailable.notify_all();
        for (auto& worker : workers) worker.join();
    }

    // Queues `job` on the shared queue and wakes the idle workers; starts a
    // worker when the queued jobs outnumber the free ones and the pool has room.
    void AddJob(const std::function<void()>& job) {
        std::lock_guard waitLock(waitMutex);
        std::size_t queued = 0;
        {
            std::lock_guard queueLock(sharedQueueMutex);
            sharedQueue.emplace_back([job](const std::any&) { job(); }, std::any{});
            queued = sharedQueue.size();
        }
        if (running && queued > freeWorkers && workers.size() < maxWorkers) addThread();
        jobAvailable.notify_all();
    }

    // Workers started so far.
    std::size_t workerCount() {
        std::lock_guard waitLock(waitMutex);
        return workers.size();
    }

private:
    // Called with waitMutex held.
    void addThread() {
        ++freeWorkers;
        workers.emplace_back([this] { workerBody(); });
    }

    void workerBody() {
        {
            std::unique_lock registryGuard(registryLock);
            const uint32_t tag = nextTag.load();
            tagOfWorker[std::this_thread::get_id()] = tag;
            if (taggedQueues.count(tag) != 0 || taggedQueueMutexes.count(tag) != 0)
                throw std::runtime_error("Duplicate sequence number for threads");
            taggedQueues[tag];
            taggedQueueMutexes[tag] = std::make_unique<std::mutex>();
            nextTag.fetch_add(1);
            setThreadNamePrefix(tag);
        }
        while (running) {
            auto job = getNextJob();
            if (!job) continue;
            job->first(job->second);
            std::lock_guard waitLock(waitMutex);
            ++freeWorkers;
        }
    }

    // The worker that called it leaves the free ones with `job`; waitMutex is held.
    std::optional<Job> taken(std::optional<Job> job) {
        if (job) --freeWorkers;
        return job;
    }

    std::optional<Job> takeSharedJob() {
        std::lock_guard queueLock(sharedQueueMutex);
        if (sharedQueue.empty()) return std::nullopt;
        Job job = std::move(sharedQueue.front());
        sharedQueue.pop_front();
        return job;
    }

    bool sharedQueueHasJob() {
        std::lock_guard queueLock(sharedQueueMutex);
        return !sharedQueue.empty();
    }

    std::optional<Job> getNextJob() {
        std::unique_lock waitLock(waitMutex);
        while (running) {
            if (auto job = takeSharedJob()) return taken(std::move(job));

            std::deque<Job>* ownQueue = nullptr;
            std::mutex* ownQueueMutex = nullptr;
            {
                std::shared_lock registryGuard(registryLock);
                const auto tag = tagOfWorker.find(std::this_thread::get_id());
                if (tag == tagOfWorker.end()) return std::nullopt;
                ownQueue = &taggedQueues.at(tag->second);
                ownQueueMutex = taggedQueueMutexes.at(tag->second).get();
            }
            bool ownQueueHasJob = false;
            {
                std::lock_guard ownLock(*ownQueueMutex);
                ownQueueHasJob = !ownQueue->empty();
            }
            if (ownQueueHasJob) {
                if (sharedQueueHasJob()) {
                    if (auto job = takeSharedJob()) return taken(std::move(job));
                }
                std::lock_guard ownLock(*ownQueueMutex);
                Job job = std::move(ownQueue->front());
                ownQueue->pop_front();
                return taken(std::move(job));
            }
            jobAvailable.wait(waitLock);
        }
        return std::nullopt;
    }

    // Names the calling worker prefix + tag, cut to the platform's limit.
    void setThreadNamePrefix(uint32_t tag) {
        if (threadNamePrefix.empty()) return;
        const std::string name = (threadNamePrefix + std::to_string(tag)).substr(0, kMaxThreadNameLength);
        if (pthread_setname_np(pthread_self(), name.c_str()) != 0)
            throw std::runtime_error("failed to set name for current thread...");
    }

    std::atomic<bool> running;
    std::string threadNamePrefix;
    const std::size_t maxWorkers;
    std::size_t freeWorkers = 0;  // started and not running a job; guarded by waitMutex
    std::atomic<uint32_t> nextTag{0};
    std::vector<std::thread> workers;
    std::unordered_map<std::thread::id, uint32_t> tagOfWorker;
    std::deque<Job> sharedQueue;
    std::unordered_map<uint32_t, std::deque<Job>> taggedQueues;
    std::mutex sharedQueueMutex;
    std::unordered_map<uint32_t, std::unique_ptr<std::mutex>> taggedQueueMutexes;
    std::shared_mutex registryLock;
    std::mutex waitMutex;
    std::condition_variable jobAvailable;
};

// The NIC library's pool: up to 300 workers with unnamed threads, created on first use.
// Defined out of line so that every caller, wherever its code was compiled,
// reaches the NIC library's own instance.
using NICThreadPool = TaggedThreadPool<300>;

NICThreadPool& nicThreadPool();
