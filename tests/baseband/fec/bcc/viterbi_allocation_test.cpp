// With a warm workspace the Viterbi kernels (soft and hard, every kernel this
// processor runs, register and traceback depths), the BCC decoding span kernel
// and the block permutation allocate nothing on their second call.
#include "baseband/fec/bcc/bcc_decode.h"
#include "baseband/fec/bcc/interleaver_permutation.h"
#include "baseband/fec/bcc/viterbi_decoder.h"
#include "baseband/fec/bcc/viterbi_kernels.h"
#include "../../support/allocation_count.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using zdtest::allocationsOf;
using ZD::wlan::internal::ViterbiMetric;
using ZD::wlan::internal::ViterbiStream;
using ZD::wlan::internal::ViterbiWorkspace;

// The fixed seed repeats the same values from run to run, and their mixed signs give the hard
// metric both decisions.
std::vector<float> noise(std::size_t n)
{
    std::mt19937 rng(5);
    std::normal_distribution<float> g(0.0f, 1.0f);
    std::vector<float> v(n);
    for (float& x : v) x = g(rng);
    return v;
}

TEST(WarmViterbi, SecondCallOfEveryKernelAllocatesNothing)
{
    const std::vector<float> coded = noise(4000);
    const std::vector<double> pattern = {1, 1, 1, 0, 0, 1};
    const int steps = ZD::wlan::internal::viterbiStepCount(static_cast<int>(coded.size()), pattern.data(),
                                                           static_cast<int>(pattern.size()));
    // Sized before any counting starts, so the output buffer does not show up in the measured
    // allocations.
    std::vector<signed char> bits(static_cast<std::size_t>(steps));
    for (const auto& kernel : ZD::wlan::internal::viterbiKernels().available()) {
        for (ViterbiMetric metric : {ViterbiMetric::soft, ViterbiMetric::hard}) {
            for (double depth : {30.0, 90.0, 150.0}) {
                // A new workspace for each metric and depth keeps the first call cold. If it were
                // shared, memory grown for soft at depth 150 could serve hard at 150, and the
                // check for a cold allocation would fail.
                ViterbiWorkspace ws;
                const ViterbiStream in{coded, pattern, depth};
                // The workspace is captured by reference, so the second call finds what the first
                // one left in it.
                const auto call = [&] { kernel.function(metric, in, ws, std::span<signed char>(bits)); };
                const long cold = allocationsOf(call);
                // The traceback beyond the registers grows its survivor memory once.
                if (depth > 127) {
                    EXPECT_GT(cold, 0) << kernel.name;
                }
                EXPECT_EQ(allocationsOf(call), 0)
                    << kernel.name << (metric == ViterbiMetric::soft ? " soft" : " hard") << ", depth " << depth;
            }
        }
    }
}

TEST(WarmViterbi, BccDecodingAndBlockPermutationAllocateNothing)
{
    const std::vector<float> coded = noise(2400);
    const ZD::wlan::internal::BccDecodeSetup setup = ZD::wlan::internal::bccDecodeSetup(5.0 / 6.0);
    // 2400 coded values at rate 5/6 give 2400 x 5 / 6 = 2000 bits.
    std::vector<signed char> bits(2000);
    ViterbiWorkspace ws;
    const auto decode = [&] {
        ZD::wlan::internal::bccDecode(ViterbiMetric::soft, coded, setup, ws, std::span<signed char>(bits));
        ZD::wlan::internal::bccDecode(ViterbiMetric::hard, coded, setup, ws, std::span<signed char>(bits));
    };
    // This uncounted call warms the shared workspace for both metrics.
    decode();
    EXPECT_EQ(allocationsOf(decode), 0);

    namespace il = ZD::wlan::internal::interleave;
    // 13 columns x 16 rows make the block of 208.
    const il::Geometry g = il::makeGeometry(4.0, 208.0, 13.0, 16.0, 11.0);
    ASSERT_TRUE(g.valid);
    std::vector<float> block(208 * 2 * 3, 0.5f);
    il::InterleaverWorkspace iws;
    // Permutes in place, with one buffer as input and output: three blocks in each of two streams,
    // so a rotated stream is covered too.
    const auto permute = [&] { il::permuteBlocks(iws, block.data(), block.data(), 208 * 3, 2, 1, g, true); };
    permute();
    EXPECT_EQ(allocationsOf(permute), 0);
}

}  // namespace
