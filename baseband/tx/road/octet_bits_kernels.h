// Octets to bit elements: bit j of octet i into element 8 i + j (each octet
// least significant bit first, every element 0 or 1). A generic and an
// AVX-512 form, listed in one registry; and the same for octets held as
// numbers, each taken as the low eight bits of its value cut to a whole
// number.
#pragma once

#include <cstdint>

#include "baseband/numeric/kernel_registry.h"

namespace ZD::wlan::internal {

// The eight elements of one octet value (its low eight bits).
inline void writeOctetBits(unsigned octet, signed char* bits)
{
    for (int j = 0; j < 8; ++j) bits[j] = static_cast<signed char>((octet >> j) & 1u);
}

// n octets into 8 n elements.
using OctetBits = void(const std::uint8_t* octets, int n, signed char* bits);
void octetBitsGeneric(const std::uint8_t* octets, int n, signed char* bits);
void octetBitsAvx512(const std::uint8_t* octets, int n, signed char* bits);

const numeric::KernelRegistry<OctetBits, 2>& octetBitKernels();

// n values into 8 n elements, value i read as the octet of the low eight bits
// of its 64-bit truncation (255.0 as 0xFF, 256.0 as 0, -1.0 as 0xFF).
using ValueBits = void(const double* values, int n, signed char* bits);
void valueBitsGeneric(const double* values, int n, signed char* bits);
void valueBitsAvx512(const double* values, int n, signed char* bits);

const numeric::KernelRegistry<ValueBits, 2>& valueBitKernels();

}  // namespace ZD::wlan::internal
