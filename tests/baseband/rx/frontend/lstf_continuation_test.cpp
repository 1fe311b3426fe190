#include "baseband/rx/frontend/lstf_continuation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "tests/baseband/rx/frontend/frontend_test_support.h"

namespace {

using namespace rx_test;

constexpr int kPeriod = 16;
constexpr int kField = 160;  // the L-LTF begins at this sample of the preamble

// Two transmit antennas' L-STF and L-LTF as one receive antenna sees them:
// the first with gain `first`, the second cyclically shifted `shift` samples
// ahead in each field with gain `second`; then a path `delay` samples later at
// `echo`, a carrier offset of 200 kHz and noise `snrDb` below the field.
std::vector<cf> received(double first, double second, int shift, int delay, double echo, double snrDb,
                         std::mt19937& rng)
{
    const std::vector<cf> stf = lstf();
    const std::vector<cf> ltf = lltf();
    std::vector<cf> sent(2 * kField);
    for (std::size_t n = 0; n < kField; ++n) {
        // Both fields repeat their 64-sample symbol (the L-STF its period
        // too): the shifted field reads the field `shift` samples on, one
        // symbol back where that passes its end.
        const std::size_t on = n + static_cast<std::size_t>(shift);
        const std::size_t back = on < kField ? on : on - 64;
        sent[n] = cf(first * cd(stf[n]) + second * cd(stf[back]));
        sent[kField + n] = cf(first * cd(ltf[n]) + second * cd(ltf[back]));
    }
    std::vector<cf> x(sent.size());
    for (std::size_t n = 0; n < x.size(); ++n) {
        cd v = sent[n];
        if (n >= static_cast<std::size_t>(delay)) v += echo * cd(sent[n - static_cast<std::size_t>(delay)]);
        x[n] = cf(v);
    }
    x = offsetTone(x, 200e3, 20e6);
    const std::vector<cf> w = noise(x.size(), std::pow(10.0, -snrDb / 10.0), rng);
    for (std::size_t n = 0; n < x.size(); ++n) x[n] += w[n];
    return x;
}

bool repeats(const std::vector<cf>& x, int from, int to)
{
    return repeatsShortTraining(toArray({x}), kPeriod, from, to);
}

TEST(LstfContinuationTest, TheLstfRepeatsUpToTheFieldBoundaryAndNoFurther)
{
    std::mt19937 rng(3);
    // Where a cyclically shifted copy of the L-LTF peaks, 1-4 samples ahead of
    // the field, the samples up to the field still repeat the L-STF, at any
    // carrier offset and down to about 10 dB.
    for (int shift = 1; shift <= 4; ++shift) {
        for (double snr : {12.0, 30.0, 80.0}) {
            EXPECT_TRUE(repeats(received(0.6, 0.8, shift, 0, 0.0, snr, rng), kField - shift, kField))
                << shift << " " << snr;
        }
    }
    // A second path 1-4 samples late, up to as strong as the first: from the
    // first path's L-LTF on, the samples no longer repeat.
    for (int delay = 1; delay <= 4; ++delay) {
        for (double echo : {0.7, 0.9, 1.0}) {
            EXPECT_FALSE(repeats(received(1.0, 0.0, 0, delay, echo, 80.0, rng), kField, kField + delay))
                << delay << " " << echo;
            EXPECT_FALSE(repeats(received(1.0, 0.0, 0, delay, echo, 35.0, rng), kField, kField + delay))
                << delay << " " << echo;
        }
    }
    // Where noise swamps the L-STF nothing is taken to repeat.
    EXPECT_FALSE(repeats(received(1.0, 0.0, 0, 0, 0.0, 0.0, rng), kField - 4, kField));
}

}  // namespace
