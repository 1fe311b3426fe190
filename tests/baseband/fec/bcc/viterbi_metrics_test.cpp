// The soft branch metrics stay within [0, SoftMetric::largestBranch] for every
// value that is not NaN, and a value at the clip reaches the bound: the vector
// steps take the bound in place of the metrics' own range when they decide
// whether a run can go without the per-step check.
#include "baseband/fec/bcc/viterbi_metrics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

using ZD::wlan::internal::viterbi::runBranchMetrics;
using ZD::wlan::internal::viterbi::SoftMetric;

TEST(ViterbiSoftMetrics, StayWithinTheirBound)
{
    const float clip = 999999995904.0f;
    const float values[] = {0.0f,
                            1.0f,
                            -1.0f,
                            0.5f,
                            1.0e6f,
                            std::nextafter(clip, 0.0f),
                            clip,
                            -clip,
                            std::nextafter(clip, std::numeric_limits<float>::infinity()),
                            -std::nextafter(clip, std::numeric_limits<float>::infinity()),
                            std::numeric_limits<float>::max(),
                            -std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()};
    double largest = 0.0;
    for (const float a : values) {
        for (const float b : values) {
            for (const std::int32_t sentA : {0, 1}) {
                const float pair[2] = {a, b};
                const std::int32_t present[2] = {sentA, 1};
                double bm[4];
                runBranchMetrics<SoftMetric>(pair, present, 1, bm);
                for (const double m : bm) {
                    EXPECT_GE(m, 0.0) << a << ", " << b;
                    EXPECT_LE(m, SoftMetric::largestBranch) << a << ", " << b;
                    largest = m > largest ? m : largest;
                }
            }
        }
    }
    EXPECT_EQ(largest, SoftMetric::largestBranch);
}

}  // namespace
