// Every hard-decision form the processor runs against the decision rule, on
// values of every kind (zeros of either sign, denormals, infinities, NaNs of
// either sign) and on every length around the vector widths: a decision per
// value, nothing written past the last one.
#include "baseband/fec/ldpc/ldpc_hard_decisions.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace {

namespace ldpc = ZD::comm::internal::ldpc;

TEST(LdpcHardDecisions, EveryFormDecidesEveryValueAsTheRule)
{
    const float special[] = {0.0f,      -0.0f,     1e-45f,    -1e-45f,    FLT_MIN,   -FLT_MIN,
                             INFINITY,  -INFINITY, NAN,       -NAN,       FLT_MAX,   -FLT_MAX,
                             38.14f,    -38.14f,   1.0f,      -1.0f};
    std::mt19937 rng(41);
    std::vector<float> llr(300);
    for (std::size_t i = 0; i < llr.size(); ++i) {
        llr[i] = i % 3 == 0 ? special[rng() % std::size(special)] : std::bit_cast<float>(static_cast<std::uint32_t>(rng()));
    }
    for (const auto& kernel : ldpc::hardDecisionKernels().available()) {
        for (int n = 0; n <= 100; ++n) {
            const int at = n % 7;  // unaligned starts
            std::vector<signed char> bits(static_cast<std::size_t>(n) + 40, 7);
            kernel.function(llr.data() + at, n, bits.data());
            for (int r = 0; r < n; ++r) {
                ASSERT_EQ(bits[static_cast<std::size_t>(r)], llr[static_cast<std::size_t>(at + r)] <= 0.0f ? 1 : 0)
                    << kernel.name << " n " << n << " value " << llr[static_cast<std::size_t>(at + r)];
            }
            for (std::size_t r = static_cast<std::size_t>(n); r < bits.size(); ++r) {
                ASSERT_EQ(bits[r], 7) << kernel.name << " wrote past " << n;
            }
        }
    }
}

}  // namespace
