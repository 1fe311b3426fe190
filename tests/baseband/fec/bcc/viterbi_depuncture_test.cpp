// The depunctured walk gives the same values and presence flags whether taken
// position by position or in runs of any length: patterns within and beyond the
// tabled period, punctured and NaN entries, runs that start inside a period
// and streams that end inside a run.
#include "baseband/fec/bcc/viterbi_metrics.h"
#include "tests/baseband/support/float_bits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

using zdtest::bitsOf;

using ZD::wlan::internal::viterbi::Depuncturer;

struct WalkCase {
    const char* name;
    std::vector<double> pattern;
};

const double kNaN = std::numeric_limits<double>::quiet_NaN();

const WalkCase kWalks[] = {
    {"everySent", {1, 1}},
    {"twoThirds", {1, 1, 1, 0}},
    {"threeQuarters", {1, 1, 1, 0, 0, 1}},
    {"fiveSixths", {1, 1, 1, 0, 0, 1, 1, 0, 0, 1}},
    // Lengths of the standard patterns with other entries.
    {"sixWithGapAndNaN", {0, 1, kNaN, 0, 1, 1}},
    {"fourMostlyGaps", {0, 0, 0, 1}},
    {"leadingGaps", {0, 0, 1}},
    {"nothingSent", {0, 0}},
    {"sixteenWithNaN", {1, 0, kNaN, 1, 1, 0, 0, 1, 0, 1, 1, 1, 0, kNaN, 0, 1}},
    {"seventeen", {1, 0, 1, 1, 0, 0, 1, 0, 1, 1, 1, 0, 1, 0, 0, 1, 1}},
};

TEST(ViterbiDepuncture, RunsGiveWhatSinglePositionsGive)
{
    for (const WalkCase& w : kWalks) {
        const int length = static_cast<int>(w.pattern.size());
        for (const int count : {0, 1, 37, 300}) {
            // Noisy values with a NaN, an infinity and a negative zero among them.
            std::vector<float> coded(static_cast<std::size_t>(count));
            for (int i = 0; i < count; ++i) coded[static_cast<std::size_t>(i)] = std::sin(0.7f * static_cast<float>(i));
            if (count > 5) {
                coded[3] = std::numeric_limits<float>::quiet_NaN();
                coded[4] = -0.0f;
                coded[5] = std::numeric_limits<float>::infinity();
            }
            for (const int run : {1, 7, 128}) {
                Depuncturer single(coded.data(), count, w.pattern.data(), length);
                Depuncturer runs(coded.data(), count, w.pattern.data(), length);
                const int positions = 2 * count + 40;  // well past the last value
                std::vector<float> values(static_cast<std::size_t>(run));
                std::vector<std::int32_t> present(static_cast<std::size_t>(run));
                for (int first = 0; first < positions; first += run) {
                    const int n = positions - first < run ? positions - first : run;
                    runs.take(n, values.data(), present.data());
                    for (int i = 0; i < n; ++i) {
                        float expected = 0.0f;
                        const bool sent = single.next(expected);
                        const std::string where = std::string(w.name) + " count " + std::to_string(count) + " run " +
                                                  std::to_string(run) + " position " + std::to_string(first + i);
                        ASSERT_EQ(present[static_cast<std::size_t>(i)], sent ? 1 : 0) << where;
                        ASSERT_EQ(bitsOf(values[static_cast<std::size_t>(i)]), sent ? bitsOf(expected) : 0U) << where;
                    }
                }
            }
        }
    }
}

}  // namespace
