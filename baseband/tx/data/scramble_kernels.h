// The step under the data scrambler: y[d] = (x[d] != 0) XOR s[d], the
// sequence bits s 0 or 1. A generic and an AVX2 form, listed in one registry,
// which give the same bits.
#pragma once

#include <cstddef>

#include "baseband/numeric/kernel_registry.h"

namespace ZD::wlan::internal {

using AddSequenceBits = void(const signed char* x, const signed char* s, std::size_t count, signed char* y);
void addSequenceBitsGeneric(const signed char* x, const signed char* s, std::size_t count, signed char* y);
void addSequenceBitsAvx2(const signed char* x, const signed char* s, std::size_t count, signed char* y);

const numeric::KernelRegistry<AddSequenceBits, 2>& sequenceBitKernels();

}  // namespace ZD::wlan::internal
