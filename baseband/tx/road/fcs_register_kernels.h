// The frame check sequence's CRC-32 register (x^32 + x^26 + ... + 1) in
// reflected form, bit k of the direct register in bit 31 - k: `reg` after
// `n` octets shifted through it, each octet least significant bit first. A
// generic form, sixteen octets a step through table slices, and an AVX2 form
// that folds 64 octets a step by carry-less products; both give the same
// register.
#pragma once

#include <cstddef>
#include <cstdint>

#include "baseband/numeric/kernel_registry.h"

namespace ZD::commcodegen {

using FcsRegisterKernel = std::uint32_t(std::uint32_t reg, const std::uint8_t* octets, std::size_t n);
std::uint32_t fcsRegisterGeneric(std::uint32_t reg, const std::uint8_t* octets, std::size_t n);
std::uint32_t fcsRegisterAvx2(std::uint32_t reg, const std::uint8_t* octets, std::size_t n);

const numeric::KernelRegistry<FcsRegisterKernel, 2>& fcsRegisterKernels();

}  // namespace ZD::commcodegen
