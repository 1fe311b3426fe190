// The running sums of the power trigger's level (the mean absolute value of
// the parts of a window) over whole runs of sixteen parts, and the exact sum
// of 16-bit parts' magnitudes, as interchangeable kernels for the instruction
// sets the processor may offer. Each lane is a chain of its own, so every
// kernel gives the same sums to the bit.
#pragma once

#include <cstdint>

#include "baseband/numeric/kernel_registry.h"

namespace ZD {

constexpr int kAbsoluteLevelLanes = 16;

// For r = 0 .. runs - 1 in order: lanes[q] += |parts[16 r + q]| for q < 16.
using AbsoluteLevelKernel = void(const float* parts, std::uint64_t runs, float lanes[kAbsoluteLevelLanes]);
// The same on 16-bit parts, each taken as the float it is exactly.
using AbsoluteLevelInt16Kernel = void(const std::int16_t* parts, std::uint64_t runs,
                                      float lanes[kAbsoluteLevelLanes]);

// The sum of |parts[i]| for i < n (at most kAbsoluteSumParts), exact: integer
// additions, so every order of adding gives it and each kernel may take its
// own. The bound keeps a vector form's 32-bit lanes and their total from
// overflowing.
constexpr std::uint64_t kAbsoluteSumParts = std::uint64_t{1} << 15;
using AbsoluteSumInt16Kernel = std::uint64_t(const std::int16_t* parts, std::uint64_t n);

void absoluteLevelGeneric(const float* parts, std::uint64_t runs, float lanes[kAbsoluteLevelLanes]);
void absoluteLevelAvx2(const float* parts, std::uint64_t runs, float lanes[kAbsoluteLevelLanes]);
void absoluteLevelInt16Generic(const std::int16_t* parts, std::uint64_t runs, float lanes[kAbsoluteLevelLanes]);
void absoluteLevelInt16Avx2(const std::int16_t* parts, std::uint64_t runs, float lanes[kAbsoluteLevelLanes]);
std::uint64_t absoluteSumInt16Generic(const std::int16_t* parts, std::uint64_t n);
std::uint64_t absoluteSumInt16Avx2(const std::int16_t* parts, std::uint64_t n);
std::uint64_t absoluteSumInt16Avx512(const std::int16_t* parts, std::uint64_t n);

const numeric::KernelRegistry<AbsoluteLevelKernel, 2>& absoluteLevelKernels();
const numeric::KernelRegistry<AbsoluteLevelInt16Kernel, 2>& absoluteLevelInt16Kernels();
const numeric::KernelRegistry<AbsoluteSumInt16Kernel, 3>& absoluteSumInt16Kernels();

}  // namespace ZD
