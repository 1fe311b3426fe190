#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "nic/tagged_thread_pool.h"

// An ordered queue with one consuming loop on the NIC library's thread pool.
// Producers append items from any thread and get a running sequence number; the
// loop hands each item, oldest first, to every consumer in ascending order of
// consumer name, and drops it once all of them have returned.
//
// A consumer that throws ends the loop's job, and the pool does not catch it:
// consumers handle their own errors. Consumers run with the consumer mutex held
// and must not register consumers on their own pipeline.
template <typename T>
class AsyncPipeline : public std::enable_shared_from_this<AsyncPipeline<T>> {
public:
    using Consumer = std::function<void(const T&)>;

    AsyncPipeline() = default;
    AsyncPipeline(const AsyncPipeline&) = delete;
    AsyncPipeline& operator=(const AsyncPipeline&) = delete;

    template <typename U>
    uint64_t send(U&& item) {
        return enqueue(std::forward<U>(item));
    }

    // Returns once every consumer has returned from the item, or at once when the
    // service is not running, or as soon as the service stops.
    template <typename U>
    uint64_t sendSync(U&& item) {
        const uint64_t sequence = enqueue(std::forward<U>(item));
        if (!running) return sequence;
        std::unique_lock syncLock(syncMutex);
        while (true) {
            syncCondition.wait_for(syncLock, std::chrono::milliseconds(1), [&] { return !isPending(sequence); });
            if (!isPending(sequence) || !running) return sequence;
        }
    }

    // A second registration under one name replaces the first.
    void registerConsumer(const std::string& name, const Consumer& consumer) {
        std::lock_guard lock(consumerMutex);
        consumers[name] = consumer;
    }

    AsyncPipeline& startService() {
        running = true;
        paused = false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // A pipeline owned by a shared pointer stays alive while its loop runs.
        std::shared_ptr<AsyncPipeline> keepAlive = this->weak_from_this().lock();
        nicThreadPool().AddJob([this, keepAlive] { serviceLoop(); });
        return *this;
    }

    // Ends the loop and discards every consumer and every queued item.
    void stopService() {
        if (!running) return;
        running = false;
        paused = false;
        {
            std::scoped_lock lock(consumerMutex, queueMutex);
            consumers.clear();
            items.clear();
            pendingSequences.clear();
        }
        pauseCondition.notify_all();
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }

    void pause() {
        paused = true;
        pauseCondition.notify_all();
    }

    void resume() {
        paused = false;
        pauseCondition.notify_all();
    }

    bool isRunning() const { return running; }

private:
    static constexpr std::chrono::milliseconds kWaitSlice{50};

    template <typename U>
    uint64_t enqueue(U&& item) {
        std::lock_guard lock(queueMutex);
        items.emplace_back(std::forward<U>(item));
        const uint64_t sequence = nextSequence++;
        pendingSequences.push_back(sequence);
        itemAvailable.notify_all();
        return sequence;
    }

    bool isPending(uint64_t sequence) {
        std::lock_guard lock(queueMutex);
        return std::find(pendingSequences.begin(), pendingSequences.end(), sequence) != pendingSequences.end();
    }

    bool hasItems() {
        std::lock_guard lock(queueMutex);
        return !items.empty();
    }

    void serviceLoop() {
        std::unique_lock loopLock(loopMutex);
        if (!running) return;
        while (true) {
            itemAvailable.wait_for(loopLock, kWaitSlice, [&] { return running && hasItems(); });
            if (paused) {
                // Taken only here, always after the loop mutex. Pause, resume and
                // stop wake this wait; the slice only bounds the delay of a
                // wake-up that falls between the test and the wait.
                std::unique_lock pauseLock(pauseMutex);
                while (paused && running) pauseCondition.wait_for(pauseLock, kWaitSlice);
            }
            if (!running) return;
            if (!hasItems()) continue;
            {
                std::lock_guard consumerLock(consumerMutex);
                const T* head = nullptr;
                {
                    std::lock_guard queueLock(queueMutex);
                    if (!items.empty()) head = &items.front();
                }
                // Appending never moves queued items, and only this loop (or a stop,
                // which needs the consumer mutex) removes them.
                if (head != nullptr) {
                    for (const auto& [name, consumer] : consumers) consumer(*head);
                }
                std::lock_guard queueLock(queueMutex);
                if (!items.empty()) {
                    items.pop_front();
                    pendingSequences.pop_front();
                }
            }
            if (!running) return;
        }
    }

    std::atomic<bool> running{false};
    std::atomic<bool> paused{false};
    std::mutex queueMutex;
    std::mutex consumerMutex;
    std::mutex loopMutex;
    std::mutex syncMutex;
    std::mutex pauseMutex;
    std::condition_variable itemAvailable;
    std::condition_variable syncCondition;
    std::condition_variable pauseCondition;
    std::deque<T> items;
    std::deque<uint64_t> pendingSequences;
    uint64_t nextSequence = 0;
    std::map<std::string, Consumer> consumers;
};
