// The one float-to-int16 conversion of the platform: rounding, saturation and
// the values that are not numbers, each counted.
#include "frame/int16_samples.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// The counts hold, in order, values that are not numbers, infinite values and finite values beyond
// the range. Infinity saturates like 1e300 does but is tallied in the second place, not the third.
constexpr double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::nan("");

TEST(Int16Samples, EachValueConvertsAndIsCountedByWhatItWas) {
    struct Case {
        double value;
        int16_t expected;
        Int16ConversionCounts counts;
    };
    // 0.49999999999999994 is the largest double below one half. Adding 0.5 to it already gives 1.0
    // in double arithmetic, so a conversion written as floor(x + 0.5) would return 1 here. The
    // range applies to the rounded value: 32767.49 becomes 32767 and is not counted, while 32767.5
    // would become 32768, so it is saturated and counted.
    const Case cases[] = {
        {0.0, 0, {}},
        {-0.0, 0, {}},
        {0.49999999999999994, 0, {}},
        {0.5, 1, {}},         // halves away from zero
        {-0.5, -1, {}},
        {2.5, 3, {}},
        {-2.5, -3, {}},
        {1.4999, 1, {}},
        {-1.5001, -2, {}},
        {32767.0, 32767, {}},
        {32767.49, 32767, {}},  // rounds into the range: exact enough
        {32767.5, 32767, {0, 0, 1}},
        {-32768.0, -32768, {}},
        {-32768.49, -32768, {}},
        {-32768.5, -32768, {0, 0, 1}},
        {1e300, 32767, {0, 0, 1}},
        {-1e300, -32768, {0, 0, 1}},
        {kInf, 32767, {0, 1, 0}},
        {-kInf, -32768, {0, 1, 0}},
        {kNaN, 0, {1, 0, 0}},
        {-kNaN, 0, {1, 0, 0}},
    };
    for (const auto& c : cases) {
        // Fresh counts for each value, because the conversion adds to what it is given.
        Int16ConversionCounts counts;
        EXPECT_EQ(toInt16(c.value, counts), c.expected) << c.value;
        EXPECT_EQ(counts, c.counts) << c.value;
        // The overload without counts must return the same number.
        EXPECT_EQ(toInt16(c.value), c.expected) << c.value;
    }
}

TEST(Int16Samples, SamplesCountBothPartsAndTheCountsAreDescribed) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Real and imaginary parts are tallied separately: three NaN parts, one infinity, and 4e4 as
    // the one finite part above 32767, which gives {3, 1, 1}.
    const std::vector<std::complex<float>> values = {{1.5F, -1.5F}, {nan, nan}, {inf, 4e4F}, {-7.0F, nan}};
    Int16ConversionCounts counts;
    const auto samples = toInt16Samples(values, counts);
    const std::vector<std::complex<int16_t>> expected = {{2, -2}, {0, 0}, {32767, 32767}, {-7, 0}};
    EXPECT_EQ(samples, expected);
    EXPECT_EQ(counts, (Int16ConversionCounts{3, 1, 1}));
    EXPECT_EQ(describeInt16Conversion(counts),
              "sample values: 3 not numbers (made 0), 1 infinite and 1 beyond the int16 range (saturated)");
    // Counts add up over calls, and each kind is named only when present.
    toInt16Samples(values, counts);
    EXPECT_EQ(counts, (Int16ConversionCounts{6, 2, 2}));
    EXPECT_EQ(describeInt16Conversion({2, 0, 0}), "sample values: 2 not numbers (made 0)");
    EXPECT_EQ(describeInt16Conversion({0, 0, 5}), "sample values: 5 beyond the int16 range (saturated)");
    EXPECT_EQ(describeInt16Conversion({0, 1, 0}), "sample values: 1 infinite (saturated)");
    EXPECT_EQ(describeInt16Conversion({}), "");
}

}  // namespace
