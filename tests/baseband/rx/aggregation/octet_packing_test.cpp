// Every octet-packing kernel gives each octet bit j from element 8 k + j, any
// value other than 0 (negative ones, -128, 127) a 1, for lengths around the
// vector kernels' 64-element steps, and writes no octet past the count.
#include "baseband/rx/aggregation/octet_packing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

using namespace ZD::wlan::internal;

TEST(OctetPacking, EveryKernelPacksEachOctetLeastSignificantBitFirst)
{
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> value(-128, 127);
    std::uniform_int_distribution<int> coin(0, 3);
    for (const auto& kernel : octetPackingKernels().available()) {
        for (const std::size_t octets : {0, 1, 7, 8, 9, 15, 16, 17, 63, 64, 65, 200}) {
            std::vector<signed char> bits(8 * octets);  // exactly: a read past the end shows under the sanitizers
            for (signed char& b : bits) b = static_cast<signed char>(coin(rng) == 0 ? 0 : value(rng));
            if (octets > 0) {
                bits[0] = -128;
                bits[1] = 127;
                bits[2] = 0;
                bits[8 * octets - 1] = -1;
            }
            std::vector<std::uint8_t> expected(octets + 4, 0xA5), out(octets + 4, 0xA5);
            for (std::size_t k = 0; k < octets; ++k) {
                unsigned o = 0;
                for (unsigned j = 0; j < 8; ++j) o |= (bits[8 * k + j] != 0 ? 1U : 0U) << j;
                expected[k] = static_cast<std::uint8_t>(o);
            }
            kernel.function(bits.data(), octets, out.data());
            EXPECT_EQ(out, expected) << kernel.name << " " << octets << " octets";
        }
    }
}

}  // namespace
