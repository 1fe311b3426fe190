// The conversion of received 16-bit sample parts to single precision, as
// interchangeable kernels for the instruction sets the processor may offer.
// Every 16-bit integer is a float exactly, and the measured forms' sums are
// integer sums, so every kernel gives the same values.
#pragma once

#include <cstdint>

#include "baseband/numeric/kernel_registry.h"

namespace ZD {

// out[i] = in[i] for i < count.
using Int16ToFloatKernel = void(const std::int16_t* in, float* out, std::uint64_t count);
// The same, measuring on the way: runSums[r] = the sum of |in[32 r + i]| for
// i < 32 over each whole run of kMeasuredRunParts parts (count / 32 sums).
constexpr std::uint64_t kMeasuredRunParts = 32;
using Int16ToFloatMeasuredKernel = void(const std::int16_t* in, float* out, std::uint64_t count,
                                        std::uint32_t* runSums);

void int16ToFloatGeneric(const std::int16_t* in, float* out, std::uint64_t count);
void int16ToFloatAvx2(const std::int16_t* in, float* out, std::uint64_t count);
void int16ToFloatMeasuredGeneric(const std::int16_t* in, float* out, std::uint64_t count, std::uint32_t* runSums);
void int16ToFloatMeasuredAvx2(const std::int16_t* in, float* out, std::uint64_t count, std::uint32_t* runSums);
// The measured conversion written around the caches (non-temporal stores),
// for a long run that is not read back from `out` soon; the generic form
// stores plainly.
void int16ToFloatMeasuredAroundCachesAvx2(const std::int16_t* in, float* out, std::uint64_t count,
                                          std::uint32_t* runSums);

const numeric::KernelRegistry<Int16ToFloatKernel, 2>& int16ToFloatKernels();
const numeric::KernelRegistry<Int16ToFloatMeasuredKernel, 2>& int16ToFloatMeasuredKernels();
const numeric::KernelRegistry<Int16ToFloatMeasuredKernel, 2>& int16ToFloatMeasuredAroundCachesKernels();

}  // namespace ZD
