#include "baseband/tx/road/octet_bits_kernels.h"

namespace ZD::wlan::internal {

void octetBitsGeneric(const std::uint8_t* octets, int n, signed char* bits)
{
    for (int i = 0; i < n; ++i) writeOctetBits(octets[i], bits + 8 * i);
}

void valueBitsGeneric(const double* values, int n, signed char* bits)
{
    for (int i = 0; i < n; ++i) writeOctetBits(static_cast<std::uint8_t>(static_cast<long long>(values[i])), bits + 8 * i);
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

const numeric::KernelRegistry<ValueBits, 3>& valueBitKernels()
{
    static constexpr numeric::KernelRegistry<ValueBits, 3> registry({{
        {"generic", numeric::InstructionSet::generic, &valueBitsGeneric},
        {"avx2", numeric::InstructionSet::avx2, &valueBitsAvx2},
        {"avx512", numeric::InstructionSet::avx512, &valueBitsAvx512},
    }});
    return registry;
}

}  // namespace ZD::wlan::internal
