// Counts the global allocations made while an AllocationCount is alive. Every
// baseband test program replaces the global allocation functions (all of their
// forms, so that every block is taken and given back the same way) with ones
// that count while armed.
#pragma once

#include <functional>

namespace zdtest {

class AllocationCount {
public:
    AllocationCount();
    ~AllocationCount();
    AllocationCount(const AllocationCount&) = delete;
    AllocationCount& operator=(const AllocationCount&) = delete;

    // Allocations counted so far by this count.
    long value() const;

private:
    long start_;
};

// Allocations made by one call of f.
long allocationsOf(const std::function<void()>& f);

}  // namespace zdtest
