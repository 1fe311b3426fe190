// MPDU octets held as numbers into octets: a whole value from 0 to 255 as it
// stands, any other value rounded and held to 0..255 (not-a-number as 0). A
// generic, an AVX2 and an AVX-512 form, listed in one registry; the vector
// forms take eight values a step while all are whole octet values and hand
// the rest to the generic form.
#pragma once

#include <cstdint>

#include "baseband/numeric/kernel_registry.h"

namespace ZD::wlan::internal {

using MpduOctets = void(const double* values, int n, std::uint8_t* octets);
void mpduOctetsGeneric(const double* values, int n, std::uint8_t* octets);
void mpduOctetsAvx2(const double* values, int n, std::uint8_t* octets);
void mpduOctetsAvx512(const double* values, int n, std::uint8_t* octets);

const numeric::KernelRegistry<MpduOctets, 3>& mpduOctetKernels();

}  // namespace ZD::wlan::internal
