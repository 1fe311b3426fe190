// Octets to bit elements: bit j of octet i into element 8 i + j (each octet
// least significant bit first, every element 0 or 1). A generic, an AVX2
// and an AVX-512 form, listed in one registry.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>

#include "baseband/numeric/kernel_registry.h"

namespace ZD::wlan::internal {

// The eight elements of every octet value, bit j in element j.
inline constexpr auto kOctetElements = [] {
    std::array<std::array<signed char, 8>, 256> table{};
    for (unsigned octet = 0; octet < 256; ++octet) {
        for (unsigned j = 0; j < 8; ++j) table[octet][j] = static_cast<signed char>((octet >> j) & 1u);
    }
    return table;
}();

// The eight elements of one octet value (its low eight bits), in one copy.
inline void writeOctetBits(unsigned octet, signed char* bits)
{
    std::memcpy(bits, kOctetElements[octet & 0xFFu].data(), 8);
}

// n octets into 8 n elements.
using OctetBits = void(const std::uint8_t* octets, int n, signed char* bits);
void octetBitsGeneric(const std::uint8_t* octets, int n, signed char* bits);
void octetBitsAvx2(const std::uint8_t* octets, int n, signed char* bits);
void octetBitsAvx512(const std::uint8_t* octets, int n, signed char* bits);

const numeric::KernelRegistry<OctetBits, 3>& octetBitKernels();

// n octets into 8 n elements by the best form this processor runs.
void bitsOfOctets(const std::uint8_t* octets, int n, signed char* bits);

}  // namespace ZD::wlan::internal
