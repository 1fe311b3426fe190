// PSDU bits (one per element, any value other than 0 a 1) packed into octets,
// bit j of octet k from element 8 k + j.
#pragma once

#include <cstddef>
#include <cstdint>

#include "baseband/numeric/kernel_registry.h"

namespace ZD::wlan::internal {

// The first `octets` octets of `bits` (8 octets elements) into `out`. The
// kernels give the same octets: eight elements as one word at a time, 32 at a
// time with AVX2 and 64 with AVX-512 (one mask of the non-zero bytes).
using OctetPackingKernel = void(const signed char* bits, std::size_t octets, std::uint8_t* out);
void packOctetsGeneric(const signed char* bits, std::size_t octets, std::uint8_t* out);
void packOctetsAvx2(const signed char* bits, std::size_t octets, std::uint8_t* out);
void packOctetsAvx512(const signed char* bits, std::size_t octets, std::uint8_t* out);
const numeric::KernelRegistry<OctetPackingKernel, 3>& octetPackingKernels();
OctetPackingKernel* bestOctetPacking();

}  // namespace ZD::wlan::internal
