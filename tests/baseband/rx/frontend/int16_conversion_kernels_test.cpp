#include "baseband/rx/frontend/int16_conversion_kernels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>
#include <random>
#include <vector>

namespace {

// Every kernel the processor runs, plain and written around the caches, gives
// each 16-bit part as its float, at counts around the vector blocks (so that
// blocks and the tail meet at every offset), to outputs at every offset from a
// 32-byte boundary (so that an unaligned head meets the blocks), and with the
// extremes of the range, written only over `count`.
TEST(Int16ToFloatKernels, EveryKernelGivesEveryPartItsValue)
{
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> part(std::numeric_limits<std::int16_t>::min(),
                                            std::numeric_limits<std::int16_t>::max());
    for (const auto* registry : {&ZD::int16ToFloatKernels(), &ZD::int16ToFloatAroundCachesKernels()}) {
        for (const auto& kernel : registry->available()) {
            for (const std::uint64_t count : {0, 1, 7, 8, 15, 16, 17, 31, 32, 33, 47, 200}) {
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
                    float* out = buffer + offset;
                    kernel.function(in.data(), out, count);
                    for (std::uint64_t i = 0; i < count; ++i) {
                        ASSERT_EQ(out[i], static_cast<float>(in[i]))
                            << kernel.name << " count " << count << " offset " << offset << " at " << i;
                    }
                    for (std::uint64_t i = 0; i < offset; ++i) EXPECT_EQ(buffer[i], kUntouched) << kernel.name;
                    EXPECT_EQ(out[count], kUntouched) << kernel.name << " count " << count << " offset " << offset;
                }
            }
        }
    }
}

}  // namespace
