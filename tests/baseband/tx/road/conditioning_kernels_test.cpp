// Every form of the conditioning steps the processor runs gives the generic
// form's results to the bit, over parts around the rounding and saturation
// edges, lengths that leave tails and random parts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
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
    for (std::size_t n : {0u, 1u, 3u, 7u, 8u, 9u, 15u, 16u, 17u, 33u, 1001u}) {
        SCOPED_TRACE(n);
        const std::vector<double> parts = testParts(n);
        std::vector<std::int16_t> expected(n);
        partsToInt16Generic(parts.data(), expected.data(), static_cast<std::ptrdiff_t>(n));
        for (std::size_t i = 0; i < n; ++i) EXPECT_EQ(expected[i], partToInt16(parts[i])) << i;
        std::vector<double> divided = parts;
        for (double& d : divided) d /= 0.7310585786300049;
        std::vector<std::int16_t> dividedInt16(n);
        for (std::size_t i = 0; i < n; ++i) dividedInt16[i] = partToInt16(divided[i]);
        for (const auto& k : partsToInt16Kernels().available()) {
            SCOPED_TRACE(k.name);
            std::vector<std::int16_t> got(n);
            k.function(parts.data(), got.data(), static_cast<std::ptrdiff_t>(n));
            EXPECT_EQ(got, expected);
        }
        for (const auto& k : dividePartsKernels().available()) {
            SCOPED_TRACE(k.name);
            // Divided alone, and divided and converted in the same pass; in
            // place, and into another buffer with the parts left as they were.
            for (const bool convert : {false, true}) {
                for (const bool inPlace : {false, true}) {
                    std::vector<double> source = parts;
                    std::vector<double> other(n, 9.0);
                    std::vector<double>& got = inPlace ? source : other;
                    std::vector<std::int16_t> got16(n, 7);
                    const bool finite = k.function(source.data(), got.data(), static_cast<std::ptrdiff_t>(n),
                                                   0.7310585786300049, convert ? got16.data() : nullptr);
                    EXPECT_TRUE(finite);
                    // Bit for bit (an empty run has no buffer to compare).
                    EXPECT_TRUE(n == 0 || std::memcmp(got.data(), divided.data(), n * sizeof(double)) == 0);
                    if (!inPlace) {
                        EXPECT_TRUE(n == 0 || std::memcmp(source.data(), parts.data(), n * sizeof(double)) == 0);
                    }
                    EXPECT_EQ(got16, convert ? dividedInt16 : std::vector<std::int16_t>(n, 7));
                }
            }
        }
    }
}

// The 16-bit samples of every form, from parts whose scaled value is a half,
// a whole number or just beside one, over the whole range and beyond it on
// both sides, and the smallest parts: partToInt16's value, converted alone or
// in the division's pass (divided by 1, the parts themselves).
TEST(ConditioningKernels, SixteenBitSamplesRoundAsTheScalarConversionAtEveryHalf)
{
    std::vector<double> parts;
    // Seven parts on and beside `part` (a step of a part moves its scaled value by about a unit near 1/2).
    auto around = [&parts](double part) {
        for (int step = 0; step < 3; ++step) part = std::nextafter(part, -2.0);
        for (int step = 0; step < 7; ++step, part = std::nextafter(part, 2.0)) parts.push_back(part);
    };
    std::vector<int> wholes;
    for (int k = -32770; k <= 32770; k += 97) wholes.push_back(k);
    for (int k = -4; k <= 4; ++k) wholes.insert(wholes.end(), {k, 32767 + k, -32768 + k});
    for (const int k : wholes) {
        around((k + 0.5) / 32767.0);
        around(k / 32767.0);
    }
    around(0.49999999999999994 / 32767.0);
    around(-0.49999999999999994 / 32767.0);
    for (const double p : {std::numeric_limits<double>::denorm_min(), 1e-300, 0.0, 5.0, 1e300}) {
        parts.push_back(p);
        parts.push_back(-p);
    }
    // Parts whose scaled value is beyond the int32 range, and beside its
    // ends, in every lane of a vector step.
    for (const double p : {1e300, -1e300, 2147483647.0 / 32767.0, 2147483648.0 / 32767.0, -2147483649.0 / 32767.0,
                           -2147483648.0 / 32767.0, 65538.0, -65538.0}) {
        parts.insert(parts.end(), 9, p);
    }
    parts.push_back(0.0);
    const std::size_t n = parts.size();
    std::vector<std::int16_t> expected(n);
    for (std::size_t i = 0; i < n; ++i) expected[i] = partToInt16(parts[i]);
    for (const auto& k : partsToInt16Kernels().available()) {
        std::vector<std::int16_t> got(n);
        k.function(parts.data(), got.data(), static_cast<std::ptrdiff_t>(n));
        EXPECT_EQ(got, expected) << k.name;
    }
    for (const auto& k : dividePartsKernels().available()) {
        std::vector<double> divided = parts;
        std::vector<std::int16_t> got(n);
        EXPECT_TRUE(k.function(divided.data(), divided.data(), static_cast<std::ptrdiff_t>(n), 1.0, got.data()));
        EXPECT_EQ(got, expected) << k.name;
    }
}

// A quotient that is not finite, in the vector lanes or in the tail, is
// reported, whatever its place.
TEST(ConditioningKernels, DividingReportsAQuotientThatIsNotFinite)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (std::size_t n : {1u, 5u, 8u, 11u, 16u, 21u, 35u}) {
        for (std::size_t at = 0; at < n; ++at) {
            for (const double bad : {inf, -inf, nan}) {
                for (const auto& k : dividePartsKernels().available()) {
                    SCOPED_TRACE(::testing::Message() << k.name << " n " << n << " at " << at << " " << bad);
                    std::vector<double> parts = testParts(n);
                    parts[at] = bad;
                    std::vector<std::int16_t> int16(n);
                    EXPECT_FALSE(k.function(parts.data(), parts.data(), static_cast<std::ptrdiff_t>(n), 0.5, int16.data()));
                    std::vector<double> finite = testParts(n);
                    EXPECT_TRUE(k.function(finite.data(), finite.data(), static_cast<std::ptrdiff_t>(n), 0.5, nullptr));
                }
            }
        }
        // A divisor of 0 makes 0/0 and x/0: neither is finite.
        for (const auto& k : dividePartsKernels().available()) {
            std::vector<double> zeros(n, 0.0);
            EXPECT_FALSE(k.function(zeros.data(), zeros.data(), static_cast<std::ptrdiff_t>(n), 0.0, nullptr)) << k.name;
        }
    }
}

// The peak of the squared samples, with a sample that is not a number (or
// whose square is not) in each place of the vector lanes and of the tail:
// what a plain comparison over every sample gives, and an empty run gives 0.
TEST(ConditioningKernels, PeakIsTheLargestSquareOfTheNumbersWherePlaced)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (std::size_t samples : {0u, 1u, 5u, 8u, 9u, 16u, 17u, 31u, 32u, 33u, 500u}) {
        const std::vector<double> clean = testParts(2 * samples);
        for (std::size_t bad = 0; bad <= samples; ++bad) {
            for (const double value : {nan, inf, -nan, -inf}) {
                std::vector<double> parts = clean;
                // bad == samples: none; the real part of a sample, or the imaginary one.
                const bool real = value < 0.0 || std::signbit(value);
                if (bad < samples) parts[2 * bad + (real ? 0 : 1)] = value;
                double expected = 0.0;
                for (std::size_t i = 0; i < samples; ++i) {
                    const double m = parts[2 * i] * parts[2 * i] + parts[2 * i + 1] * parts[2 * i + 1];
                    if (m > expected) expected = m;
                }
                if (std::isinf(value) && bad < samples) {
                    EXPECT_EQ(expected, inf);
                }
                for (const auto& k : peakSquaredKernels().available()) {
                    SCOPED_TRACE(::testing::Message() << k.name << " samples " << samples << " at " << bad);
                    const double got = k.function(parts.data(), static_cast<std::ptrdiff_t>(samples));
                    EXPECT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << got << " " << expected;
                }
            }
        }
    }
}

// Every form at every start within a cache line (the AVX-512 peak takes the
// samples before the first line one by one): the generic form's peak, with
// the largest sample and a sample that is not a number each in the head, in
// the loop or in the tail.
TEST(ConditioningKernels, PeakIsTheSameAtEveryStartInACacheLine)
{
    constexpr std::size_t samples = 45;
    const std::vector<double> clean = testParts(2 * samples);
    std::vector<double> buffer(2 * samples + 16);
    const auto misalignment = reinterpret_cast<std::uintptr_t>(buffer.data()) % 64;
    const std::size_t lineStart = misalignment == 0 ? 0 : (64 - misalignment) / sizeof(double);
    for (std::size_t offset = 0; offset < 8; ++offset) {
        for (const std::size_t big : {0, 1, 2, 3, 20, 44}) {
            for (const std::size_t bad : {std::size_t{0}, std::size_t{2}, std::size_t{20}, std::size_t{44}, samples}) {
                double* w = buffer.data() + lineStart + offset;
                std::copy(clean.begin(), clean.end(), w);
                w[2 * big + 1] = 100.0;
                if (bad < samples) w[2 * bad] = std::numeric_limits<double>::quiet_NaN();
                double expected = 0.0;
                for (std::size_t i = 0; i < samples; ++i) {
                    const double m = w[2 * i] * w[2 * i] + w[2 * i + 1] * w[2 * i + 1];
                    if (m > expected) expected = m;
                }
                for (const auto& k : peakSquaredKernels().available()) {
                    SCOPED_TRACE(::testing::Message() << k.name << " offset " << offset << " largest " << big << " bad "
                                                      << bad);
                    const double got = k.function(w, static_cast<std::ptrdiff_t>(samples));
                    EXPECT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << got << " " << expected;
                }
            }
        }
    }
}

}  // namespace
