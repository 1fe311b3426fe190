#pragma once

#include <utility>

// One lazily created, never destroyed instance of T per shared object.
//
// The class is hidden from the dynamic linker on purpose: every library (and
// program) that uses Singleton<T> holds its own instance, even when several of
// them instantiate the same T. The NIC library and the service library therefore
// keep separate thread pools, which must never share jobs.
template <typename T>
class __attribute__((visibility("hidden"))) Singleton {
public:
    // The first call creates the instance from `args`; later calls ignore their
    // arguments and return the same instance. Concurrent first calls create one.
    // (No lambda here: its helper symbols would not stay hidden.)
    template <typename... Args>
    static T& getInstance(Args&&... args) {
        static T* const instance = m_pInstance = new T(std::forward<Args>(args)...);
        return *instance;
    }

private:
    static inline T* m_pInstance = nullptr;
};
