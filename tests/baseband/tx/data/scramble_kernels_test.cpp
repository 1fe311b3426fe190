#include "baseband/tx/data/scramble_kernels.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// Every form the processor runs adds the sequence to the bits as the
// definition does, any non-zero bit counting as 1, over lengths around the
// vector widths, and writes nothing past the end.
TEST(ScrambleKernels, EveryFormAddsTheSequenceToEveryBit)
{
    const signed char kBits[] = {0, 1, 0, -128, 0, 7, 1, 127};
    std::mt19937 random(3);
    for (const auto& kernel : ZD::wlan::internal::sequenceBitKernels().available()) {
        for (const std::size_t count : {0, 1, 15, 16, 17, 31, 32, 33, 63, 64, 65, 2032}) {
            std::vector<signed char> x(count), s(count);
            for (signed char& b : x) b = kBits[random() % 8];
            for (signed char& b : s) b = static_cast<signed char>(random() & 1U);
            std::vector<signed char> y(count + 8, 9);
            kernel.function(x.data(), s.data(), count, y.data());
            for (std::size_t d = 0; d < count; ++d) {
                ASSERT_EQ(y[d], (x[d] != 0 ? 1 : 0) ^ s[d]) << kernel.name << " " << count << " bit " << d;
            }
            for (std::size_t d = count; d < y.size(); ++d) ASSERT_EQ(y[d], 9) << kernel.name << " " << count;
        }
    }
}

}  // namespace
