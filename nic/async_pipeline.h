#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "nic/tagged_thread_pool.h"

// An ordered queue with one consuming loop on the NIC library's thread pool.
// Producers append items from any thread and get a running sequence number; the
// loop hands each item, oldest first, to every consumer in ascending order of
// consumer name, and drops it once all of them have returned.
//
// Every wait is a handshake on the state mutex: the loop is woken by a new item,
// a resume or a stop; synchronous senders by the end of their item or a stop;
// start and stop by the loop announcing that it runs or has ended.
//
// A consumer that throws ends the loop's job, and the pool does not catch it:
// consumers handle their own errors. Consumers run with the consumer mutex held
// and must not register consumers on, start or stop their own pipeline.
template <typename T>
class AsyncPipeline : public std::enable_shared_from_this<AsyncPipeline<T>> {
public:
    using Consumer = std::function<void(const T&)>;

    AsyncPipeline() = default;
    AsyncPipeline(const AsyncPipeline&) = delete;
    AsyncPipeline& operator=(const AsyncPipeline&) = delete;

    template <typename U>
    uint64_t send(U&& item) {
        std::lock_guard lock(stateMutex);
        return enqueue(std::forward<U>(item));
    }

    // Returns once every consumer has returned from the item, or at once when the
    // service is not running, or as soon as the service stops.
    template <typename U>
    uint64_t sendSync(U&& item) {
        std::unique_lock lock(stateMutex);
        const uint64_t sequence = enqueue(std::forward<U>(item));
        itemFinished.wait(lock, [&] { return !running || sequence < firstPendingSequence; });
        return sequence;
    }

    // A second registration under one name replaces the first.
    void registerConsumer(const std::string& name, const Consumer& consumer) {
        std::lock_guard lock(consumerMutex);
        consumers[name] = consumer;
    }

    // Returns once the loop runs. Starting a running pipeline only resumes it.
    AsyncPipeline& startService() {
        std::lock_guard lifecycle(lifecycleMutex);
        std::unique_lock lock(stateMutex);
        paused = false;
        if (running) {
            workChanged.notify_all();
            return *this;
        }
        running = true;
        // A pipeline owned by a shared pointer stays alive while its loop runs.
        std::shared_ptr<AsyncPipeline> keepAlive = this->weak_from_this().lock();
        nicThreadPool().AddJob([this, keepAlive] { serviceLoop(); });
        loopPresence.wait(lock, [&] { return loopRunning; });
        return *this;
    }

    // Ends the loop and discards every consumer and every queued item. Waits for
    // the consumers of the item in progress, and returns once the loop has ended.
    void stopService() {
        std::lock_guard lifecycle(lifecycleMutex);
        {
            std::lock_guard lock(stateMutex);
            if (!running) return;
            running = false;
            paused = false;
        }
        workChanged.notify_all();
        itemFinished.notify_all();
        {
            std::scoped_lock lock(consumerMutex, stateMutex);
            consumers.clear();
            items.clear();
            firstPendingSequence = nextSequence;
        }
        std::unique_lock lock(stateMutex);
        loopPresence.wait(lock, [&] { return !loopRunning; });
    }

    // The item in progress finishes; the next waits for a resume.
    void pause() {
        std::lock_guard lock(stateMutex);
        paused = true;
    }

    void resume() {
        {
            std::lock_guard lock(stateMutex);
            paused = false;
        }
        workChanged.notify_all();
    }

    bool isRunning() const { return running; }

private:
    // Called with the state mutex held.
    template <typename U>
    uint64_t enqueue(U&& item) {
        items.emplace_back(std::forward<U>(item));
        workChanged.notify_all();
        return nextSequence++;
    }

    void serviceLoop() {
        std::unique_lock consumerLock(consumerMutex, std::defer_lock);
        std::unique_lock stateLock(stateMutex);
        loopRunning = true;
        loopPresence.notify_all();
        while (true) {
            workChanged.wait(stateLock, [&] { return !running || (!paused && !items.empty()); });
            if (!running) break;
            // The consumer mutex is always taken before the state mutex; the state
            // may change while the loop is between the two.
            stateLock.unlock();
            consumerLock.lock();
            stateLock.lock();
            if (!running) break;
            if (paused || items.empty()) {
                consumerLock.unlock();
                continue;
            }
            // Appending never moves queued items, and only this loop (or a stop,
            // which needs the consumer mutex) removes them.
            const T& head = items.front();
            stateLock.unlock();
            for (const auto& [name, consumer] : consumers) consumer(head);
            stateLock.lock();
            items.pop_front();
            ++firstPendingSequence;
            itemFinished.notify_all();
            consumerLock.unlock();
        }
        loopRunning = false;
        loopPresence.notify_all();
    }

    std::mutex lifecycleMutex;  // serialises start and stop
    std::mutex consumerMutex;   // guards the consumers; held while they run
    std::mutex stateMutex;      // guards everything below
    std::condition_variable workChanged;   // an item, a resume or a stop, for the loop
    std::condition_variable itemFinished;  // an item consumed or discarded, or a stop
    std::condition_variable loopPresence;  // the loop has started or ended
    std::atomic<bool> running{false};      // written under the state mutex
    bool paused = false;
    bool loopRunning = false;
    std::deque<T> items;
    uint64_t nextSequence = 0;
    uint64_t firstPendingSequence = 0;  // the sequence number of items.front()
    std::map<std::string, Consumer> consumers;
};
