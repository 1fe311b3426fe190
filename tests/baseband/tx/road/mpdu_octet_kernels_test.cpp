// Every form of the numbers-to-octets step of A-MPDU building the processor
// runs: whole octet values as they stand, other values rounded half away from
// zero and held to 0..255, not-a-number as 0, wherever in a run of whole
// values such a value falls.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "baseband/tx/road/mpdu_octet_kernels.h"

namespace {

using namespace ZD::wlan::internal;

TEST(MpduOctetKernels, ValuesAroundTheOctetRange)
{
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double value;
        std::uint8_t octet;
    } cases[] = {
        {0.0, 0},       {-0.0, 0},       {1.0, 1},        {78.0, 78},   {255.0, 255},  {256.0, 255},
        {-1.0, 0},      {0.5, 1},        {2.5, 3},        {2.4999, 2},  {254.5, 255},  {254.4, 254},
        {-0.5, 0},      {1e300, 255},    {-1e300, 0},     {inf, 255},   {-inf, 0},     {4294967296.0, 255},
        {std::numeric_limits<double>::quiet_NaN(), 0},    {std::numeric_limits<double>::denorm_min(), 0},
    };
    for (const auto& kernel : mpduOctetKernels().available()) {
        for (const auto& c : cases) {
            // The value alone, and as the last of sixteen otherwise whole values.
            std::vector<double> values(16, 200.0);
            values[15] = c.value;
            std::vector<std::uint8_t> octets(17, 9);
            kernel.function(&c.value, 1, octets.data());
            EXPECT_EQ(octets[0], c.octet) << kernel.name << " value " << c.value;
            EXPECT_EQ(octets[1], 9) << kernel.name;
            kernel.function(values.data(), 16, octets.data());
            EXPECT_EQ(octets[14], 200) << kernel.name;
            EXPECT_EQ(octets[15], c.octet) << kernel.name << " value " << c.value;
            EXPECT_EQ(octets[16], 9) << kernel.name;
        }
    }
}

TEST(MpduOctetKernels, EveryFormMatchesTheGenericOneWhereverARoundingFalls)
{
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> octet(0, 255);
    for (const int n : {0, 1, 7, 8, 9, 16, 17, 31, 4000, 4003}) {
        for (const int odd : {-1, 0, 3, 7, 8, 12, n - 1}) {
            std::vector<double> values(static_cast<std::size_t>(n));
            for (auto& v : values) v = octet(rng);
            if (odd >= 0 && odd < n) values[static_cast<std::size_t>(odd)] = 17.5;
            if (n > 20) values[static_cast<std::size_t>(n - 3)] = -3.0;
            std::vector<std::uint8_t> expected(static_cast<std::size_t>(n) + 8, 1);
            mpduOctetsGeneric(values.data(), n, expected.data());
            for (const auto& kernel : mpduOctetKernels().available()) {
                std::vector<std::uint8_t> octets(expected.size(), 1);
                kernel.function(values.data(), n, octets.data());
                EXPECT_EQ(octets, expected) << kernel.name << " n=" << n << " odd=" << odd;
            }
        }
    }
}

}  // namespace
