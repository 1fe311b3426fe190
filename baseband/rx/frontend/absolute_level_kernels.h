// The running sums of the power trigger's level (the mean absolute value of
// the parts of a window) over whole runs of sixteen parts, as interchangeable
// kernels for the instruction sets the processor may offer. Each lane is a
// chain of its own, so every kernel gives the same sums to the bit.
#pragma once

#include <cstdint>
#include <type_traits>

#include "baseband/numeric/kernel_registry.h"

namespace ZD {

constexpr int kAbsoluteLevelLanes = 16;

// For r = 0 .. runs - 1 in order: lanes[q] += |parts[16 r + q]| for q < 16.
using AbsoluteLevelKernel = void(const float* parts, std::uint64_t runs, float lanes[kAbsoluteLevelLanes]);
// The same on 16-bit parts, each taken as the float it is exactly.
using AbsoluteLevelInt16Kernel = void(const std::int16_t* parts, std::uint64_t runs,
                                      float lanes[kAbsoluteLevelLanes]);

// The same for up to kAbsoluteLevelWindows windows at once, each its own
// sums: for w < windows, the kernel above on parts[w] and lanes[w]. Their
// chains are independent, so a vector form runs them side by side.
constexpr int kAbsoluteLevelWindows = 4;
using AbsoluteLevelWindowsKernel = void(const std::int16_t* const* parts, int windows, std::uint64_t runs,
                                        float (*lanes)[kAbsoluteLevelLanes]);

// run(std::integral_constant<int, windows>{}) for a count of 1 ..
// kAbsoluteLevelWindows, so that a vector form keeps its window count in
// registers; any other count does nothing.
template <class Run>
void forWindowCount(int windows, Run&& run)
{
    static_assert(kAbsoluteLevelWindows == 4, "one case per count of windows");
    switch (windows) {
    case 1: run(std::integral_constant<int, 1>{}); break;
    case 2: run(std::integral_constant<int, 2>{}); break;
    case 3: run(std::integral_constant<int, 3>{}); break;
    case 4: run(std::integral_constant<int, 4>{}); break;
    default: break;
    }
}

void absoluteLevelGeneric(const float* parts, std::uint64_t runs, float lanes[kAbsoluteLevelLanes]);
void absoluteLevelAvx2(const float* parts, std::uint64_t runs, float lanes[kAbsoluteLevelLanes]);
void absoluteLevelInt16Generic(const std::int16_t* parts, std::uint64_t runs, float lanes[kAbsoluteLevelLanes]);
void absoluteLevelInt16Avx2(const std::int16_t* parts, std::uint64_t runs, float lanes[kAbsoluteLevelLanes]);
void absoluteLevelWindowsInt16Generic(const std::int16_t* const* parts, int windows, std::uint64_t runs,
                                      float (*lanes)[kAbsoluteLevelLanes]);
void absoluteLevelWindowsInt16Avx2(const std::int16_t* const* parts, int windows, std::uint64_t runs,
                                   float (*lanes)[kAbsoluteLevelLanes]);
void absoluteLevelWindowsInt16Avx512(const std::int16_t* const* parts, int windows, std::uint64_t runs,
                                     float (*lanes)[kAbsoluteLevelLanes]);

const numeric::KernelRegistry<AbsoluteLevelKernel, 2>& absoluteLevelKernels();
const numeric::KernelRegistry<AbsoluteLevelInt16Kernel, 2>& absoluteLevelInt16Kernels();
const numeric::KernelRegistry<AbsoluteLevelWindowsKernel, 3>& absoluteLevelWindowsInt16Kernels();

}  // namespace ZD
