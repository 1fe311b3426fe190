#include "nic/tagged_thread_pool.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <set>

namespace {

using namespace std::chrono_literals;

// A gate that jobs wait at until the test opens it.
class Gate {
public:
    void wait() {
        std::unique_lock lock(mutex);
        condition.wait(lock, [this] { return open; });
    }
    void release() {
        // Notified under the lock: the waiter may destroy this object once it sees the change.
        std::lock_guard lock(mutex);
        open = true;
        condition.notify_all();
    }

private:
    std::mutex mutex;
    std::condition_variable condition;
    bool open = false;
};

std::string currentThreadName() {
    char name[32] = {};
    pthread_getname_np(pthread_self(), name, sizeof(name));
    return name;
}

// The names of `workers` threads of the pool, each job held at a gate until all have given their
// name so that no worker takes two; nothing when they do not all arrive in time. The jobs share
// their state, so one still running after the return touches nothing freed.
template <int N>
std::optional<std::set<std::string>> namesOfWorkers(TaggedThreadPool<N>& pool, int workers) {
    struct Roll {
        std::mutex mutex;
        std::set<std::string> names;
        std::atomic<int> arrived{0};
        Gate gate;
        std::promise<void> all;
    };
    const auto roll = std::make_shared<Roll>();
    for (int i = 0; i < workers; ++i) {
        pool.AddJob([roll, workers] {
            {
                std::lock_guard lock(roll->mutex);
                roll->names.insert(currentThreadName());
            }
            if (++roll->arrived == workers) roll->all.set_value();
            roll->gate.wait();
        });
    }
    const bool allArrived = roll->all.get_future().wait_for(2s) == std::future_status::ready;
    roll->gate.release();
    if (!allArrived) return std::nullopt;
    std::lock_guard lock(roll->mutex);
    return roll->names;
}

TEST(TaggedThreadPool, JobAddedBeforeWorkersRegisterStillRuns) {
    std::promise<void> ran;
    TaggedThreadPool<2> pool(2, "");
    pool.AddJob([&] { ran.set_value(); });
    EXPECT_EQ(ran.get_future().wait_for(2s), std::future_status::ready);
}

TEST(TaggedThreadPool, JobsLeaveTheQueueInTheOrderAdded) {
    std::vector<int> order;
    std::mutex orderMutex;
    std::promise<void> done;
    TaggedThreadPool<1> pool(1, "");
    for (int i = 0; i < 50; ++i) {
        pool.AddJob([&, i] {
            std::lock_guard lock(orderMutex);
            order.push_back(i);
            if (i == 49) done.set_value();
        });
    }
    ASSERT_EQ(done.get_future().wait_for(2s), std::future_status::ready);
    std::lock_guard lock(orderMutex);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(order[i], i);
}

TEST(TaggedThreadPool, JobBeyondTheBusyWorkersWaitsForOneToReturn) {
    constexpr int kWorkers = 3;
    TaggedThreadPool<kWorkers> pool(kWorkers, "");
    Gate gate;
    std::atomic<int> blocked{0};
    for (int i = 0; i < kWorkers; ++i) {
        pool.AddJob([&] {
            ++blocked;
            gate.wait();
        });
    }
    std::promise<void> extra;
    pool.AddJob([&] { extra.set_value(); });
    auto extraDone = extra.get_future();
    EXPECT_EQ(extraDone.wait_for(150ms), std::future_status::timeout);
    EXPECT_EQ(blocked.load(), kWorkers);
    gate.release();
    EXPECT_EQ(extraDone.wait_for(2s), std::future_status::ready);
}

// Workers start as jobs need them, up to the pool's size, and a free worker
// takes the next job instead of a new one starting.
TEST(TaggedThreadPool, WorkersStartAsTheWorkNeedsThem) {
    TaggedThreadPool<300> pool(300, "");
    EXPECT_EQ(pool.workerCount(), 0U);
    Gate gate;
    std::atomic<int> blocked{0};
    for (int i = 0; i < 2; ++i) {
        pool.AddJob([&] {
            ++blocked;
            gate.wait();
        });
    }
    EXPECT_EQ(pool.workerCount(), 2U);
    gate.release();
    for (int i = 0; i < 20 && blocked.load() < 2; ++i) std::this_thread::sleep_for(10ms);
    std::this_thread::sleep_for(100ms);  // both workers back among the free ones
    for (int round = 0; round < 5; ++round) {
        std::promise<void> ran;
        pool.AddJob([&] { ran.set_value(); });
        ASSERT_EQ(ran.get_future().wait_for(2s), std::future_status::ready);
    }
    EXPECT_EQ(pool.workerCount(), 2U);
}

TEST(TaggedThreadPool, WorkersAreNamedPrefixAndTagCutToFifteenCharacters) {
    struct Case {
        std::string prefix;
        std::set<std::string> expected;
    };
    const Case cases[] = {
        {"abc", {"abc0", "abc1", "abc2"}},
        {"fourteen_chars", {"fourteen_chars0", "fourteen_chars1", "fourteen_chars2"}},
        {"thirteen_char", {"thirteen_char0", "thirteen_char1", "thirteen_char2"}},
    };
    for (const auto& c : cases) {
        TaggedThreadPool<3> pool(3, c.prefix);
        const auto names = namesOfWorkers(pool, 3);
        ASSERT_TRUE(names) << c.prefix;
        EXPECT_EQ(*names, c.expected) << c.prefix;
    }
}

TEST(TaggedThreadPool, LongNamesAreCutNotRefused) {
    TaggedThreadPool<12> pool(12, "fourteen_chars");
    const auto names = namesOfWorkers(pool, 12);
    ASSERT_TRUE(names);
    // Tags 10 and 11 would need 16 characters: both are cut to "fourteen_chars1".
    EXPECT_EQ(names->size(), 10u);
    for (const auto& name : *names) EXPECT_LE(name.size(), 15u) << name;
}

TEST(TaggedThreadPool, EmptyPrefixLeavesTheThreadName) {
    const std::string before = currentThreadName();
    std::promise<std::string> name;
    TaggedThreadPool<1> pool(1, "");
    pool.AddJob([&] { name.set_value(currentThreadName()); });
    auto f = name.get_future();
    ASSERT_EQ(f.wait_for(2s), std::future_status::ready);
    // A new thread inherits the process name, never a prefix-and-tag name.
    EXPECT_EQ(f.get(), before);
}

TEST(TaggedThreadPool, PrefixOfFifteenCharactersIsRefused) {
    EXPECT_THROW((TaggedThreadPool<1>(1, "fifteen_charsXX")), std::invalid_argument);
    try {
        TaggedThreadPool<1> pool(1, std::string(20, 'x'));
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Thread name prefix MUST be shorter than 15 characters.");
    }
    EXPECT_NO_THROW((TaggedThreadPool<1>(1, "fourteen_chars")));
}

TEST(TaggedThreadPool, ZeroWorkersStartsNoThread) {
    TaggedThreadPool<0> pool(0, "");
    pool.AddJob([] { FAIL() << "no worker should run this"; });
}

TEST(TaggedThreadPool, ConcurrentFirstCallsShareOnePool) {
    std::vector<std::future<NICThreadPool*>> calls;
    for (int i = 0; i < 8; ++i)
        calls.push_back(std::async(std::launch::async, [] { return &nicThreadPool(); }));
    NICThreadPool* first = calls.front().get();
    for (std::size_t i = 1; i < calls.size(); ++i) EXPECT_EQ(calls[i].get(), first);
}

// Code outside the NIC library that asks Singleton for a pool (as the service
// library does) gets its own, never the NIC library's.
TEST(TaggedThreadPool, NicLibraryPoolIsNotSharedWithOtherLibraries) {
    EXPECT_NE(&Singleton<TaggedThreadPool<300>>::getInstance(), &nicThreadPool());
    EXPECT_EQ(&Singleton<TaggedThreadPool<300>>::getInstance(), &Singleton<TaggedThreadPool<300>>::getInstance());
}

}  // namespace
