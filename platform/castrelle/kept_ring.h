// A first-in first-out queue on a ring whose memory grows with the longest
// queue it has held and is then kept: a steady stream through it allocates
// nothing, where a deque takes and frees a block every few dozen entries.
#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

template <typename T>
class KeptRing {
public:
    std::size_t size() const { return count; }
    bool empty() const { return count == 0; }

    void push_back(T value) {
        if (count == slots.size()) grow();
        slots[(head + count) % slots.size()] = std::move(value);
        ++count;
    }

    // The oldest entry, taken out; the queue must not be empty.
    T takeFront() {
        T value = std::move(slots[head]);
        slots[head] = T{};
        head = (head + 1) % slots.size();
        --count;
        return value;
    }

    // Every entry let go; the memory stays.
    void clear() {
        while (!empty()) takeFront();
        head = 0;
    }

private:
    void grow() {
        std::vector<T> bigger(std::max<std::size_t>(8, 2 * slots.size()));
        for (std::size_t k = 0; k < count; ++k) bigger[k] = std::move(slots[(head + k) % slots.size()]);
        slots.swap(bigger);
        head = 0;
    }

    std::vector<T> slots;
    std::size_t head = 0;
    std::size_t count = 0;
};
