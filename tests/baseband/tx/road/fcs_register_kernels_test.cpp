// Every form of the frame check register against a bit-serial CRC-32 written
// here from the code's definition (direct register, polynomial 0x04C11DB7,
// each octet least significant bit first), itself held to the standard check
// value of "123456789"; over lengths on both sides of every step the vector
// form takes (64-octet groups, 16-octet lanes, the octets left over).
#include "baseband/tx/road/fcs_register_kernels.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string_view>
#include <vector>

namespace {

using ZD::commcodegen::fcsRegisterKernels;

// The direct register after the octets, from `direct`.
std::uint32_t bitSerial(std::uint32_t direct, const std::uint8_t* octets, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i) {
        for (int j = 0; j < 8; ++j) {
            const std::uint32_t bit = (octets[i] >> j) & 1U;
            const std::uint32_t differs = (direct >> 31) ^ bit;
            direct = (direct << 1) ^ (differs != 0 ? 0x04C11DB7U : 0U);
        }
    }
    return direct;
}

std::uint32_t reversed(std::uint32_t v)
{
    std::uint32_t r = 0;
    for (int i = 0; i < 32; ++i) r |= ((v >> i) & 1U) << (31 - i);
    return r;
}

TEST(FcsRegisterKernels, EveryFormGivesTheBitSerialRegister)
{
    const std::string_view check = "123456789";
    const std::vector<std::uint8_t> checkOctets(check.begin(), check.end());
    // The reference: CRC-32 of "123456789" is 0xCBF43926 (reflected output, complemented).
    ASSERT_EQ(~reversed(bitSerial(0xFFFFFFFFU, checkOctets.data(), checkOctets.size())), 0xCBF43926U);

    std::mt19937 rng(2024);
    std::vector<std::uint8_t> octets(8100);
    for (auto& o : octets) o = static_cast<std::uint8_t>(rng());
    const std::size_t lengths[] = {0,  1,  9,  15, 16, 63, 64, 65,  79,  80,  95,  112, 127,
                                   128, 129, 143, 191, 192, 193, 255, 1504, 1505, 8000, 8100};
    const std::uint32_t starts[] = {0xFFFFFFFFU, 0U, 0x80000001U, static_cast<std::uint32_t>(rng())};
    for (const auto& kernel : fcsRegisterKernels().available()) {
        SCOPED_TRACE(kernel.name);
        EXPECT_EQ(~kernel.function(0xFFFFFFFFU, checkOctets.data(), checkOctets.size()), 0xCBF43926U);
        for (const std::size_t n : lengths) {
            for (const std::size_t offset : {std::size_t{0}, std::size_t{3}}) {
                if (offset + n > octets.size()) continue;
                for (const std::uint32_t start : starts) {
                    const std::uint32_t expected = reversed(bitSerial(reversed(start), octets.data() + offset, n));
                    ASSERT_EQ(kernel.function(start, octets.data() + offset, n), expected)
                        << n << " octets from " << offset << ", register " << start;
                }
            }
        }
    }
}

}  // namespace
