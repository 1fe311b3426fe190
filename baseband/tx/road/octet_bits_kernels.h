// Octets to bit elements: bit j of octet i into element 8 i + j (each octet
// least significant bit first, every element 0 or 1). A generic and an
// AVX-512 form, listed in one registry.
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

}  // namespace ZD::wlan::internal
