#include "baseband/tx/road/octet_bits_kernels.h"

namespace ZD::wlan::internal {

void octetBitsGeneric(const std::uint8_t* octets, int n, signed char* bits)
{
    for (int i = 0; i < n; ++i) writeOctetBits(octets[i], bits + 8 * i);
}

const numeric::KernelRegistry<OctetBits, 3>& octetBitKernels()
{
    static constexpr numeric::KernelRegistry<OctetBits, 3> registry({{
        {"generic", numeric::InstructionSet::generic, &octetBitsGeneric},
        {"avx2", numeric::InstructionSet::avx2, &octetBitsAvx2},
        {"avx512", numeric::InstructionSet::avx512, &octetBitsAvx512},
    }});
    return registry;
}

void bitsOfOctets(const std::uint8_t* octets, int n, signed char* bits)
{
    static OctetBits* const kernel = octetBitKernels().best().function;
    kernel(octets, n, bits);
}

}  // namespace ZD::wlan::internal
