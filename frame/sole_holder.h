// Whether a record shared with others (handlers keep received segments as long
// as they like) is now held by the caller alone, so that it may be written
// again.
#pragma once

#include <atomic>
#include <memory>

// True when `held` is the only reference. The last other holder let go with a
// release; the copy's count step (acquire-release in the standard library, and
// one that thread checkers see) and the fence after the count order whatever
// that holder did with the record before the caller writes it.
template <typename T>
bool heldByCallerAlone(const std::shared_ptr<T>& held) {
    const std::shared_ptr<T> probe = held;
    if (probe.use_count() != 2) return false;
    std::atomic_thread_fence(std::memory_order_acquire);
    return true;
}
