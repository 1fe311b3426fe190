// The conversion of received 16-bit sample parts to single precision, as
// interchangeable kernels for the instruction sets the processor may offer.
// Every 16-bit integer is a float exactly, so every kernel gives the same
// values.
#pragma once

#include <cstdint>

#include "baseband/numeric/kernel_registry.h"

namespace ZD {

// out[i] = in[i] for i < count.
using Int16ToFloatKernel = void(const std::int16_t* in, float* out, std::uint64_t count);

void int16ToFloatGeneric(const std::int16_t* in, float* out, std::uint64_t count);
void int16ToFloatAvx2(const std::int16_t* in, float* out, std::uint64_t count);
// The same written around the caches (non-temporal stores), for a long run
// that is not read back from `out` soon; the generic form stores plainly.
void int16ToFloatAroundCachesAvx2(const std::int16_t* in, float* out, std::uint64_t count);

const numeric::KernelRegistry<Int16ToFloatKernel, 2>& int16ToFloatKernels();
const numeric::KernelRegistry<Int16ToFloatKernel, 2>& int16ToFloatAroundCachesKernels();

}  // namespace ZD
