#include "baseband/rx/frontend/int16_conversion_kernels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <random>
#include <type_traits>
#include <vector>

namespace {

// Every kernel the processor runs, plain, measuring and written around the
// caches, gives each 16-bit part as its float, at counts around the vector
// blocks and runs (so that blocks, runs and the tail meet at every offset),
// to outputs at every offset from a 32-byte boundary (so that an unaligned
// head meets the blocks), and with the extremes of the range, written only
// over `count`; the measuring ones give each whole run of 32 parts the sum of
// its magnitudes (that of the most negative part included), and no more sums.
TEST(Int16ToFloatKernels, EveryKernelGivesEveryPartItsValueAndEveryRunItsSum)
{
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> part(std::numeric_limits<std::int16_t>::min(),
                                            std::numeric_limits<std::int16_t>::max());
    constexpr std::uint32_t kUntouchedSum = 7;
    const auto convert = [](const auto& kernel, const std::int16_t* in, float* out, std::uint64_t count,
                            std::uint32_t* sums) {
        if constexpr (std::is_same_v<std::decay_t<decltype(kernel.function)>, ZD::Int16ToFloatKernel*>) {
            kernel.function(in, out, count);
        } else {
            kernel.function(in, out, count, sums);
        }
    };
    const auto check = [&](const auto& registry, bool measures) {
        for (const auto& kernel : registry.available()) {
            for (const std::uint64_t count : {0, 1, 7, 8, 15, 16, 17, 31, 32, 33, 47, 63, 64, 65, 96, 200}) {
                for (const std::uint64_t offset : {0, 1, 3, 7}) {
                    std::vector<std::int16_t> in(count);
                    for (auto& v : in) v = static_cast<std::int16_t>(part(rng));
                    if (count > 2) {
                        in[0] = std::numeric_limits<std::int16_t>::min();
                        in[count / 2] = std::numeric_limits<std::int16_t>::max();
                        in[count - 1] = -1;
                    }
                    constexpr float kUntouched = 0.5F;
                    alignas(32) float buffer[216];
                    std::fill(std::begin(buffer), std::end(buffer), kUntouched);
                    std::vector<std::uint32_t> sums(count / 32 + 1, kUntouchedSum);
                    float* out = buffer + offset;
                    convert(kernel, in.data(), out, count, sums.data());
                    for (std::uint64_t i = 0; i < count; ++i) {
                        ASSERT_EQ(out[i], static_cast<float>(in[i]))
                            << kernel.name << " count " << count << " offset " << offset << " at " << i;
                    }
                    for (std::uint64_t i = 0; i < offset; ++i) EXPECT_EQ(buffer[i], kUntouched) << kernel.name;
                    EXPECT_EQ(out[count], kUntouched) << kernel.name << " count " << count << " offset " << offset;
                    if (!measures) continue;
                    for (std::uint64_t r = 0; r < count / 32; ++r) {
                        std::uint32_t sum = 0;
                        for (std::uint64_t i = 32 * r; i < 32 * r + 32; ++i) sum += static_cast<std::uint32_t>(std::abs(int{in[i]}));
                        EXPECT_EQ(sums[r], sum) << kernel.name << " count " << count << " run " << r;
                    }
                    EXPECT_EQ(sums[count / 32], kUntouchedSum) << kernel.name << " count " << count;
                }
            }
        }
    };
    static_assert(ZD::kMeasuredRunParts == 32, "the runs this test sums");
    check(ZD::int16ToFloatKernels(), false);
    check(ZD::int16ToFloatMeasuredKernels(), true);
    check(ZD::int16ToFloatMeasuredAroundCachesKernels(), true);
}

}  // namespace
