// Every form of the octets-to-bits step the processor runs lays bit j of
// octet i at element 8 i + j, over lengths around the eight-octet steps, with
// the elements past the end left alone.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "baseband/tx/road/octet_bits_kernels.h"

namespace {

using namespace ZD::wlan::internal;

TEST(OctetBitKernels, KnownOctetsLeastSignificantBitFirst)
{
    const std::uint8_t octets[] = {0x01, 0x80, 0xA5, 0x00, 0xFF, 0x3C, 0x4E, 0x12, 0xC3};
    const std::vector<signed char> expected = {
        1, 0, 0, 0, 0, 0, 0, 0,  0, 0, 0, 0, 0, 0, 0, 1,  1, 0, 1, 0, 0, 1, 0, 1,  0, 0, 0, 0, 0, 0, 0, 0,
        1, 1, 1, 1, 1, 1, 1, 1,  0, 0, 1, 1, 1, 1, 0, 0,  0, 1, 1, 1, 0, 0, 1, 0,  0, 1, 0, 0, 1, 0, 0, 0,
        1, 1, 0, 0, 0, 0, 1, 1};
    for (const auto& kernel : octetBitKernels().available()) {
        std::vector<signed char> bits(expected.size(), 7);
        kernel.function(octets, static_cast<int>(std::size(octets)), bits.data());
        EXPECT_EQ(bits, expected) << kernel.name;
    }
}

TEST(OctetBitKernels, EveryFormMatchesTheGenericOneAroundTheSteps)
{
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> octet(0, 255);
    for (const int n : {0, 1, 7, 8, 9, 15, 16, 17, 63, 64, 65, 4000, 4007}) {
        std::vector<std::uint8_t> octets(static_cast<std::size_t>(n));
        for (auto& o : octets) o = static_cast<std::uint8_t>(octet(rng));
        std::vector<signed char> expected(8 * static_cast<std::size_t>(n) + 64, 5);
        octetBitsGeneric(octets.data(), n, expected.data());
        for (const auto& kernel : octetBitKernels().available()) {
            std::vector<signed char> bits(expected.size(), 5);
            kernel.function(octets.data(), n, bits.data());
            EXPECT_EQ(bits, expected) << kernel.name << " n=" << n;
        }
    }
}

}  // namespace
