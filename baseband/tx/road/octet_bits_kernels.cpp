#include "baseband/tx/road/octet_bits_kernels.h"

namespace ZD::wlan::internal {

void octetBitsGeneric(const std::uint8_t* octets, int n, signed char* bits)
{
    for (int i = 0; i < n; ++i) writeOctetBits(octets[i], bits + 8 * i);
}

const numeric::KernelRegistry<OctetBits, 2>& octetBitKernels()
{
    static constexpr numeric::KernelRegistry<OctetBits, 2> registry({{
        {"generic", numeric::InstructionSet::generic, &octetBitsGeneric},
        {"avx512", numeric::InstructionSet::avx512, &octetBitsAvx512},
    }});
    return registry;
}

}  // namespace ZD::wlan::internal
