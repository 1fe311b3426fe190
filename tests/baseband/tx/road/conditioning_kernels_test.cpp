// Every form of the conditioning steps the processor runs gives the generic
// form's results to the bit, over parts around the rounding and saturation
// edges, lengths that leave tails and random parts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "baseband/tx/road/conditioning_kernels.h"

namespace {

using namespace ZD::wlan::internal;

std::vector<double> testParts(std::size_t n)
{
    // Parts whose scaled value sits on or next to a half, an integer or a limit.
    const double edges[] = {0.0, -0.0, 0.5 / 32767.0, -0.5 / 32767.0, 1.5 / 32767.0, -2.5 / 32767.0,
                            1.0, -1.0, 32767.5 / 32767.0, -32768.5 / 32767.0, 3.0, -3.0, 1e-300, -1e-300};
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(-1.2, 1.2);
    std::vector<double> parts(n);
    for (std::size_t i = 0; i < n; ++i) {
        parts[i] = i < std::size(edges) ? edges[i] : u(rng);
        if (i % 5 == 0 && i >= std::size(edges)) parts[i] = std::nextafter(std::round(parts[i] * 65534.0) / 65534.0, 2.0);
    }
    return parts;
}

TEST(ConditioningKernels, EveryFormMatchesTheGenericForm)
{
    for (std::size_t n : {0u, 1u, 3u, 7u, 8u, 9u, 15u, 1001u}) {
        SCOPED_TRACE(n);
        const std::vector<double> parts = testParts(n);
        std::vector<std::int16_t> expected(n);
        partsToInt16Generic(parts.data(), expected.data(), static_cast<std::ptrdiff_t>(n));
        for (std::size_t i = 0; i < n; ++i) EXPECT_EQ(expected[i], partToInt16(parts[i])) << i;
        std::vector<double> divided = parts;
        dividePartsGeneric(divided.data(), static_cast<std::ptrdiff_t>(n), 0.7310585786300049);
        for (const auto& k : partsToInt16Kernels().available()) {
            SCOPED_TRACE(k.name);
            std::vector<std::int16_t> got(n);
            k.function(parts.data(), got.data(), static_cast<std::ptrdiff_t>(n));
            EXPECT_EQ(got, expected);
        }
        for (const auto& k : dividePartsKernels().available()) {
            SCOPED_TRACE(k.name);
            std::vector<double> got = parts;
            k.function(got.data(), static_cast<std::ptrdiff_t>(n), 0.7310585786300049);
            // Bit for bit (an empty run has no buffer to compare).
            EXPECT_TRUE(n == 0 || std::memcmp(got.data(), divided.data(), n * sizeof(double)) == 0);
        }
    }
}

}  // namespace
