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

namespace {

using namespace ZD::wlan::internal;

// Octets held as numbers: whole octet values, values past the octet range
// (their low eight bits), fractions (cut toward zero) and negative values.
TEST(ValueBitKernels, ValuesTakenAsTheLowOctetOfTheirCut)
{
    const double values[] = {0.0, 1.0, 255.0, 256.0, 257.0, 0xA5 + 0x300, -1.0, -256.0, 1.75,
                             -0.5, -1.5, 128.999, 4294967296.0 + 0x3C, -0.0, 65535.0, 511.0, 200.25};
    const std::uint8_t octets[] = {0x00, 0x01, 0xFF, 0x00, 0x01, 0xA5, 0xFF, 0x00, 0x01,
                                   0x00, 0xFF, 0x80, 0x3C, 0x00, 0xFF, 0xFF, 0xC8};
    static_assert(std::size(values) == std::size(octets));
    const int n = static_cast<int>(std::size(values));
    std::vector<signed char> expected(8 * std::size(octets) + 8, 3);
    octetBitsGeneric(octets, n, expected.data());
    for (const auto& kernel : valueBitKernels().available()) {
        std::vector<signed char> bits(expected.size(), 3);
        kernel.function(values, n, bits.data());
        EXPECT_EQ(bits, expected) << kernel.name;
    }
}

TEST(ValueBitKernels, EveryFormMatchesTheGenericOneAroundTheSteps)
{
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> whole(-300, 600);
    std::uniform_int_distribution<int> quarter(0, 3);
    for (const int n : {0, 1, 7, 8, 9, 15, 16, 17, 63, 64, 65, 1500, 1507}) {
        std::vector<double> values(static_cast<std::size_t>(n));
        for (auto& v : values) v = whole(rng) + 0.25 * quarter(rng);
        std::vector<signed char> expected(8 * static_cast<std::size_t>(n) + 64, 5);
        valueBitsGeneric(values.data(), n, expected.data());
        for (const auto& kernel : valueBitKernels().available()) {
            std::vector<signed char> bits(expected.size(), 5);
            kernel.function(values.data(), n, bits.data());
            EXPECT_EQ(bits, expected) << kernel.name << " n=" << n;
        }
    }
}

}  // namespace
